#pragma once
#include "data/memtable.h"
#include "design/designfiles.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ladora {

class DesignVars;
class TDM;

// The files and records behind an open designer: the backups of the shop's design and globals
// files, taking the changes over (design files and the special link records), reverting, resetting
// the shop to its template and saving the look as a design template. Nothing reaches the shop's
// files before save().
class DesignerSession
{
public:
    DesignerSession(TDM& dm, DesignVars& vars, const DesignPlaces& places);
    ~DesignerSession();
    DesignerSession(const DesignerSession&) = delete;
    DesignerSession& operator=(const DesignerSession&) = delete;

    // Copies globals.dat to globals.old, loads the design and the link records. False with a German
    // message (the backups are removed again).
    bool open(QString* error);
    // Removes design.old and globals.old; called when the designer closes, in every case.
    void close();

    // The shop's design template as its folder is called.
    QString designName() const { return m_design; }
    QString shopDir() const { return m_places.shopDir; }
    // The folder of the shop's design template.
    QString templateFolder() const;
    bool hasShopDesignFile() const;

    // Writes the shop's design and globals files, then the link records. Errors are shown in the
    // error box; false leaves everything to be saved again.
    bool save();
    // Back to the files as they were: design.old returns as design.dat, globals.old as globals.dat
    // unless one exists, the link records are read again. The caller then reloads the design.
    void revert();
    bool reloadDesign(QString* error);
    // "Standardeinstellungen": the shop's design.dat becomes design.old and the template design is
    // loaded; revert brings the shop's file back.
    bool resetToTemplate(QString* error);

    // The menu entries of the main menu (linktext of the visible links of position 1, in menu order).
    QStringList menuEntries() const { return m_menu; }
    // The in-memory copy of the special link records (kennung 0, 1, 2, 3 and 70).
    TMemTable& links() { return *m_links; }
    bool loadLinks(QString* error);
    // Writes every row back into the link record of the same kennung (every field but the id).
    bool saveLinks(QString* error);

    // "Speichern...": the current look as a design template, with the questions and messages of the
    // designer. askName is the single-line prompt (false: cancelled); preview captures the mock-up.
    struct TemplateHooks
    {
        std::function<bool(QString* name)> askName;
        std::function<QImage()> preview;
    };
    bool saveAsTemplate(const TemplateHooks& hooks);
    // The preview picture of a template: scaled to fit 600 x 400, JPEG of quality 80.
    static bool writePreview(const QString& folder, const QImage& capture, QString* error);

private:
    bool writeTemplate(const QString& folder, const TemplateHooks& hooks);
    QString shopFile(const QString& name) const;

    TDM& m_dm;
    DesignVars& m_vars;
    DesignPlaces m_places;
    QString m_stored; // the design name as the shop's settings hold it
    QString m_design;
    QStringList m_menu;
    std::unique_ptr<TMemTable> m_links;
};

} // namespace ladora
