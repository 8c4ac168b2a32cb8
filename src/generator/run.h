#pragma once
#include "data/shoptree.h"
#include "generator/runobserver.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace ladora {

// Everything a generation run needs, handed over by its caller (the explorer, "-start", tests,
// benchmarks); the run reaches no window and no global tree.
struct RunConfig
{
    bool preview = true;
    // Node ids: the home page id followed by a category path; empty: the whole shop.
    QStringList categoryPreviewPath;
    QString installDir;
    QString shopDir;
    int shopNr = 0;
    QString shopName;
    // The shop database connection (the tables reached by their plain names); empty: the run opens
    // the shop's db folder for itself (it only reads).
    QString connectionName;
    TShopTree tree;
    // Tree indexes of the nodes the explorer shows expanded (the site tree opens them too).
    QSet<int> expandedNodes;
    // Web address of the program, for the generator meta tag.
    QString generatorUrl;
    // Loads the design into the registry; empty: the design of the current shop.
    std::function<bool(QString* error)> loadDesign;
    // Publish mode: the upload of the generated files (paths relative to the export folder). A false
    // result ends the run without success.
    std::function<bool(const QStringList& files, RunObserver& observer)> upload;

    // The current shop of the program: its folders, number, name, database and tree.
    static RunConfig forCurrentShop(const TShopTree& tree, bool preview);
};

enum class RunResult { Success, Failed, Cancelled, Busy };

// One generation run: steps 1 to 16 from the run flags through the tree walk to the finishing
// steps (and the upload in publish mode). Errors end the run with their message in the error
// display; the files written so far stay.
class GenerationRun
{
public:
    explicit GenerationRun(RunConfig config);
    ~GenerationRun();

    RunResult run(RunObserver& observer);
    // The Abbruch button: the run stops at its next poll.
    void requestCancel() { m_cancelRequested = true; }

    // True while any run is active (one run at a time).
    static bool isRunning();
    // The previous export folder is removed beside the program after a run; this waits for it.
    // False when something of it was left behind.
    static bool waitForCleanup();

    QString errorMessage() const { return m_error; }
    // Files written, relative to the export folder, in writing order.
    const QStringList& writtenFiles() const { return m_written; }
    QString exportDir() const;

private:
    RunConfig m_config;
    bool m_cancelRequested = false;
    QString m_error;
    QStringList m_written;
};

// The file the browser opens after a successful preview: the category page of a category preview,
// else the entry page when it was written, else "index.html".
QString previewStartFile(const QString& exportDir, const QStringList& categoryPreviewPath, const QString& entryPage);

} // namespace ladora
