#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

namespace ladora {

class DesignVars;

// The folders the design files live in: the installation's design templates ("shopvorlagen") and
// the folder of the open shop.
struct DesignPlaces
{
    QString designsDir;
    QString shopDir;
};
// The places of the installation and the current shop.
DesignPlaces currentDesignPlaces();

inline constexpr const char* kStandardDesign = "!Standard";

// Sub-folders of designsDir that hold a design.dat and do not begin with '.', sorted by name
// without regard to case (the order a Windows file system lists them).
QStringList designList(const QString& designsDir);
// Fills list from the installation's designs; true when at least one design was found.
bool designList(QStringList* list);
// Protected designs may be neither overwritten nor deleted (any case).
bool isProtectedDesign(const QString& name);
// A design name must be one plain folder name: never "..", a path or an absolute name.
bool isSafeDesignName(const QString& name);
// The real folder of an existing design (found without regard to case); empty when the name is not
// safe or no such folder exists.
QString designFolder(const QString& designsDir, const QString& name);

// key=value lines: key before the first '=', keys compared without case (stored lower case), the first
// line of a key counts, lines without '=' carry nothing. Values stay coded ("{crlf}").
QHash<QString, QString> parseKeyValues(const QString& text);
// The lines of a text file as a string list sees them: CR LF, CR or LF end a line.
QStringList splitLines(const QString& text);

// The design template that applies for a shop's stored design name: the name itself (as its folder is
// really called) when it is in the design list, else "!Standard". False with "Design '%s' nicht
// gefunden!" when neither exists.
bool resolveDesignName(const QString& designsDir, const QString& stored, QString* design, QString* error);

// The shop's design name from its database ("select design from shop"); false with a German message.
bool readShopDesignName(const QString& shopDbDir, QString* name, QString* error);

// Loads globals, template defaults and the design into vars (steps 2 to 8 of loading a design).
// False when the design is missing (error set) or the template has no defaults or design lines
// (error empty: not an error, the variables keep their values).
bool loadDesign(DesignVars& vars, const QString& storedDesignName, const DesignPlaces& places,
                QString* error = nullptr);
// The same for the current shop and the registry; false when no shop is open.
bool loadDesign(QString* error = nullptr);

// Sets every global from <shopDir>/globals.dat; a missing file leaves them alone and gives false.
bool loadGlobals(DesignVars& vars, const QString& shopDir);
bool loadGlobals();

// Writes the design with the key set and order of the template's design.dat. An empty targetPath
// writes the shop's design.dat (deleted instead when it would equal the template) and removes
// design.old; a targetPath gets the complete file. Then saves the globals and returns that result.
// Errors are shown in the error box.
bool saveDesign(const DesignVars& vars, const QString& storedDesignName, const DesignPlaces& places,
                const QString& targetPath = QString());
bool saveDesign(const QString& targetPath = QString());

// Rewrites <shopDir>/globals.dat with its own keys and order; fails (error box) when it is missing.
bool saveGlobals(const DesignVars& vars, const QString& shopDir);
bool saveGlobals();

} // namespace ladora
