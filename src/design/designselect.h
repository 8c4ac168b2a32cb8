#pragma once
#include <QList>
#include <QString>

namespace ladora {

class TDM;

// A design template of the installation as the design selection and the designer list them.
struct DesignTemplate
{
    QString name;             // the folder's name as it is on disk
    QString folder;           // full path
    bool isProtected = false; // may be neither overwritten nor deleted
    // The template's preview.jpg (found without regard to case); empty when it has none.
    QString previewFile() const;
};

// The design templates below designsDir (the design list: folders with a design.dat, not beginning
// with '.', sorted by name), each with its protection.
QList<DesignTemplate> designTemplates(const QString& designsDir);

// Why a template may not be deleted, as the German message the user sees; empty when it may go.
// Protected templates never go, nor the template the open shop uses (currentDesign, any case).
QString designDeletionRefusal(const QString& name, const QString& currentDesign);

// Deletes the template's folder with all its content after the refusal check above. False with a
// German message; a folder that could only partly be removed is reported, what is left stays.
bool deleteDesignTemplate(const QString& designsDir, const QString& name, const QString& currentDesign, QString* error);

enum class DesignChange {
    Unchanged, // the shop already uses that design
    Changed,
    Failed
};

// Switches the open shop to another design template: the name goes into the shop's settings row,
// the shop's own design.dat is deleted (the template applies unchanged) and the design is loaded.
// Choosing the design the shop has (any case) changes nothing.
DesignChange changeShopDesign(TDM& dm, const QString& design, QString* error);

} // namespace ladora
