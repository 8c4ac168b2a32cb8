#pragma once
// A temporary installation with one shop made from the empty (or demo) template, the explorer on it
// with the editors wired, and helpers to drive modal dialogs and to compare what the shop holds.
#include "app/editorcommands.h"
#include "app/shopexplorer.h"
#include "common/testfolders.h"
#include "data/datamodule.h"
#include "data/schema.h"
#include "generator/run.h"
#include "support/appstate.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"
#include "support/win1252.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

namespace ladora::test {

class EditorFixture
{
public:
    // source: "" for the empty template, "DemoShop" for the demo template.
    bool create(const QString& source = QString())
    {
        const QString tree = qEnvironmentVariable("LADORA_TREE");
        if (!QFileInfo::exists(tree + QStringLiteral("/global/db/empty/db/shop.db")))
            return false;
        for (const char* sub : {"global", "shopvorlagen"})
            if (!copyTree(tree + QLatin1Char('/') + QLatin1String(sub), m_dir.filePath(QLatin1String(sub))))
                return false;
        QDir().mkpath(m_dir.filePath(QStringLiteral("shops")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("dll")));
        appState() = AppState();
        appState().installDir = m_dir.path();
        shopRegister().clear();
        Messages::clearNextAnswers();
        Messages::resetLog();
        if (!createShop(QStringLiteral("Gartenshop"), source))
            return false;
        explorer = std::make_unique<TShopExplorerForm>();
        TDM::setTerminateHook([] {});
        wireEditorCommands(explorer.get());
        return explorer->loadShop();
    }

    ~EditorFixture()
    {
        explorer.reset();
        appState() = AppState();
        shopRegister().clear();
    }

    QString installDir() const { return m_dir.path(); }
    TDM* dm() const { return TDM::instance(); }

    // Every row of every table and the shop's text files, for "nothing changed" comparisons.
    QStringList dump() const
    {
        QStringList all;
        dm()->openConnection();
        for (const QString& table : shopTableNames()) {
            all << QStringLiteral("== ") + table;
            QSqlQuery q(dm()->database());
            q.exec(QStringLiteral("select * from %1 order by rowid").arg(table));
            while (q.next()) {
                QStringList values;
                for (int c = 0; c < q.record().count(); ++c)
                    values << q.value(c).toString();
                all << values.join(QLatin1Char('|'));
            }
        }
        for (const char* file : {"fields.dat", "globals.dat", "design.dat", "Tree.dat"}) {
            QFile f(QDir(shopDir()).filePath(QLatin1String(file)));
            all << QStringLiteral("== ") + QLatin1String(file)
                << QString::fromLatin1(f.open(QIODevice::ReadOnly) ? f.readAll().toHex() : QByteArray());
        }
        return all;
    }

    QVariant value(const QString& sql, const QVariantList& binds = {}) const { return dm()->singleValue(sql, binds); }

    // A preview run of the generator over the shop as it is now.
    RunResult generate(QString* error)
    {
        explorer->saveTree();
        GenerationRun run(RunConfig::forCurrentShop(explorer->currentTree(), true));
        RunObserver observer;
        const RunResult result = run.run(observer);
        *error = run.errorMessage();
        m_export = run.exportDir();
        return result;
    }
    QString exportDir() const { return m_export; }
    QString exported(const QString& rel) const
    {
        QFile f(m_export + QLatin1Char('/') + rel);
        return f.open(QIODevice::ReadOnly) ? fromWin1252(f.readAll()) : QString();
    }

    std::unique_ptr<TShopExplorerForm> explorer;

private:
    QTemporaryDir m_dir;
    QString m_export;
};

// Runs work on the modal dialog of type T as soon as it is shown. A modal window of another type, or
// the dialog still open after work, is rejected, so that a failing test ends instead of waiting for
// a click forever.
template <class T> void whenModal(std::function<void(T*)> work, bool* ran = nullptr)
{
    QTimer::singleShot(0, [work, ran] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* form = qobject_cast<T*>(modal)) {
            if (ran)
                *ran = true;
            work(form);
            if (form->isVisible())
                form->QDialog::reject();
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            other->reject();
        }
    });
}

} // namespace ladora::test
