/*
 * Reads and writes the design text files, which are key=value lines in a template folder and in
 * the shop folder. Loading resolves the shop's stored design name to a template folder, falling
 * back to "!Standard". It then fills the variables from globalsBegin() onward from the shop's
 * globals.dat, reads the start pages from the template's defaults.dat, and fills the lower
 * variables from the shop's design.dat, or from the template's when that is blank. Saving takes
 * the template's design.dat as the key list and order, writes the current values into it, then
 * rewrites globals.dat. The overloads without DesignVars use the global designVars() and the
 * current shop.
 */
#include "design/designfiles.h"

#include "design/designvars.h"
#include "support/appstate.h"
#include "support/errors.h"
#include "support/fileio.h"
#include "support/installation.h"
#include "support/win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace ladora {

namespace {

const QString kDesignFile = QStringLiteral("design.dat");
const QString kDefaultsFile = QStringLiteral("defaults.dat");
const QString kGlobalsFile = QStringLiteral("globals.dat");
const QString kDesignBackup = QStringLiteral("design.old");
const QString kCrLf = QStringLiteral("\r\n");

// A text holding only whitespace counts as having no lines.
bool hasLines(const QString& text)
{
    return !text.trimmed().isEmpty();
}

// The name is lowered to match the keys stored by parseKeyValues, and decodeCrlf turns the stored
// value back into its in-memory form.
QString lookup(const QHash<QString, QString>& values, const QString& name)
{
    return decodeCrlf(values.value(name.toLower()));
}

// Each line with '=' becomes key=current value (coded); other lines stay as they are. Keeps the
// file's own keys and order.
QString rewriteLines(const DesignVars& vars, const QString& text)
{
    // Example: "Farbe=rot" with the variable holding "blau" gives "Farbe=blau\r\n". A key with no
    // variable is written with an empty value, and every output line ends in CR LF whatever the
    // input used.
    QString out;
    for (const QString& line : splitLines(text)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            out += line + kCrLf;
            continue;
        }
        const QStringView key = QStringView(line).left(eq);
        const QString* value = vars.find(key);
        out += key.toString() + u'=' + (value ? encodeCrlf(*value) : QString()) + kCrLf;
    }
    return out;
}

// Like removeFile, it adds owner-write permission first, but it reports a failure as a German
// message in error.
bool removeIfExists(const QString& path, QString* error)
{
    if (!QFileInfo::exists(path))
        return true;
    QFile file(path);
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    if (file.remove())
        return true;
    *error = QStringLiteral("Die Datei '%1' kann nicht gelöscht werden.").arg(QDir::toNativeSeparators(path));
    return false;
}

} // namespace

DesignPlaces currentDesignPlaces()
{
    return DesignPlaces{designsDir(), shopDir()};
}

// Hidden folders are listed, but names beginning with '.' are skipped. The design.dat found must
// be a file, not a folder. Ties in the case-insensitive order fall back to a case-sensitive
// compare, so "ABC" sorts before "abc".
QStringList designList(const QString& designsDir)
{
    QStringList list;
    if (designsDir.isEmpty())
        return list;
    const QDir dir(designsDir);
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    for (const QString& name : folders) {
        if (name.startsWith(u'.'))
            continue;
        if (resolveCaseInsensitive(dir.filePath(name), kDesignFile).isEmpty())
            continue;
        if (!QFileInfo(resolveCaseInsensitive(dir.filePath(name), kDesignFile)).isFile())
            continue;
        list << name;
    }
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return list;
}

bool designList(QStringList* list)
{
    *list = designList(designsDir());
    return !list->isEmpty();
}

// The comparison ignores case, so "EXTENDED RED" is protected too.
bool isProtectedDesign(const QString& name)
{
    static const QStringList kProtected{
        QStringLiteral("!Standard"),
        QStringLiteral("extended auto"),
        QStringLiteral("extended black"),
        QStringLiteral("extended blue"),
        QStringLiteral("extended brown"),
        QStringLiteral("extended gray green"),
        QStringLiteral("extended green blue"),
        QStringLiteral("extended lightblue"),
        QStringLiteral("extended orange green"),
        QStringLiteral("extended orange red"),
        QStringLiteral("extended orange yellow"),
        QStringLiteral("extended red"),
        QStringLiteral("extended sport"),
        QStringLiteral("extended teal"),
    };
    return kProtected.contains(name, Qt::CaseInsensitive);
}

// The checks for separators, ':' and a leading dot refuse names such as "../x", "C:x" and
// ".hidden".
bool isSafeDesignName(const QString& name)
{
    return isPlainName(name) && !name.contains(u'\\') && !name.contains(u'/') && !name.contains(u':') &&
           !QDir::isAbsolutePath(name) && !name.startsWith(u'.');
}

QString designFolder(const QString& designsDir, const QString& name)
{
    if (!isSafeDesignName(name) || designsDir.isEmpty())
        return QString();
    const QString real = resolveCaseInsensitive(designsDir, name);
    return QFileInfo(real).isDir() ? real : QString();
}

// Example: "a\r\nb\rc\n" gives ["a","b","c"] and "a\n\nb" gives ["a","","b"]. A CR LF pair ends
// only one line, and a final line end adds no empty line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

// Lines with no '=' or with an empty key ("=x") are skipped. The value is everything after the
// first '=', so it may contain '=' itself. Example: "Farbe=rot\r\nfarbe=blau" gives
// {"farbe":"rot"}.
QHash<QString, QString> parseKeyValues(const QString& text)
{
    QHash<QString, QString> values;
    for (const QString& line : splitLines(text)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).toLower();
        if (!values.contains(key))
            values.insert(key, line.mid(eq + 1));
    }
    return values;
}

// The "!Standard" fallback is only tried when the list is not empty. Example: a missing "Alt" with
// "!Standard" present resolves to "!Standard"; when both are missing, the error names "!Standard".
// design must not be null, but error may be.
bool resolveDesignName(const QString& designsDir, const QString& stored, QString* design, QString* error)
{
    const QStringList list = designList(designsDir);
    const auto find = [&](const QString& name) {
        for (const QString& d : list) {
            if (d.compare(name, Qt::CaseInsensitive) == 0)
                return d;
        }
        return QString();
    };
    QString name = stored;
    QString real = find(name);
    if (real.isEmpty() && !list.isEmpty()) {
        name = QString::fromLatin1(kStandardDesign);
        real = find(name);
    }
    if (real.isEmpty()) {
        if (error)
            *error = QStringLiteral("Design '%1' nicht gefunden!").arg(name);
        return false;
    }
    *design = real;
    return true;
}

bool readShopDesignName(const QString& shopDbDir, QString* name, QString* error)
{
    const QString file = resolveCaseInsensitive(shopDbDir, QStringLiteral("shop.db"));
    if (file.isEmpty()) {
        if (error)
            *error = QStringLiteral("Die Shopdatenbank wurde nicht gefunden.");
        return false;
    }
    // A unique connection name keeps this read-only connection apart from any other. The inner
    // block destroys the QSqlDatabase handle before removeDatabase, as Qt requires. Only the first
    // row's design column is read.
    const QString connection = QStringLiteral("ladora-design-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("select design from shop")) && query.next()) {
                *name = query.value(0).toString();
                ok = true;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!ok && error)
        *error = QStringLiteral("Das Design des Shops kann nicht gelesen werden.");
    return ok;
}

// When the file exists, every global is overwritten, and keys missing from the file become empty
// strings. When the file is missing, vars are not touched.
bool loadGlobals(DesignVars& vars, const QString& shopDir)
{
    const QString path = resolveCaseInsensitive(shopDir, kGlobalsFile);
    if (shopDir.isEmpty() || path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const QHash<QString, QString> values = parseKeyValues(readTextFile(path));
    for (int i = DesignVars::globalsBegin(); i < vars.size(); ++i)
        vars.setValueAt(i, lookup(values, vars.nameAt(i)));
    return true;
}

bool loadGlobals()
{
    return loadGlobals(designVars(), shopDir());
}

// Globals are loaded before the defaults check, so they stay loaded even when a later step returns
// false. The result of loadGlobals is ignored. The variables below globalsBegin() are set from the
// chosen design text, and keys missing from it become empty.
bool loadDesign(DesignVars& vars, const QString& storedDesignName, const DesignPlaces& places, QString* error)
{
    if (error)
        error->clear();
    QString design;
    if (!resolveDesignName(places.designsDir, storedDesignName, &design, error))
        return false;
    const QString folder = QDir(places.designsDir).filePath(design);

    loadGlobals(vars, places.shopDir);

    const QString defaultsText = readTextFile(fileInFolder(folder, kDefaultsFile));
    if (!hasLines(defaultsText))
        return false;
    const QHash<QString, QString> defaults = parseKeyValues(defaultsText);
    vars.entryPage = lookup(defaults, QStringLiteral("Eingangsseite"));
    vars.startPage = lookup(defaults, QStringLiteral("Startseite"));

    QString designText;
    if (!places.shopDir.isEmpty())
        designText = readTextFile(fileInFolder(places.shopDir, kDesignFile));
    if (!hasLines(designText))
        designText = readTextFile(fileInFolder(folder, kDesignFile));
    if (!hasLines(designText))
        return false;
    const QHash<QString, QString> values = parseKeyValues(designText);
    for (int i = 0; i < DesignVars::globalsBegin(); ++i)
        vars.setValueAt(i, lookup(values, vars.nameAt(i)));
    return true;
}

bool loadDesign(QString* error)
{
    if (error)
        error->clear();
    if (appState().currentShop.isEmpty())
        return false;
    QString stored;
    if (!readShopDesignName(shopDbDir(), &stored, error))
        return false;
    return loadDesign(designVars(), stored, currentDesignPlaces(), error);
}

// The file must already exist. rewriteLines keeps only the file's own keys, so a global with no
// line in the file is not added. The bytes are decoded as Windows-1252.
bool saveGlobals(const DesignVars& vars, const QString& shopDir)
{
    const QString path = shopDir.isEmpty() ? QString() : resolveCaseInsensitive(shopDir, kGlobalsFile);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        showError(QStringLiteral("Die Datei '%1' existiert nicht.")
                      .arg(QDir::toNativeSeparators(QDir(shopDir).filePath(kGlobalsFile))));
        return false;
    }
    QByteArray bytes;
    QString error;
    if (!readFileBytes(path, &bytes, &error) || !writeTextFile(path, rewriteLines(vars, fromWin1252(bytes)), &error)) {
        showError(error);
        return false;
    }
    return true;
}

bool saveGlobals()
{
    return saveGlobals(designVars(), shopDir());
}

bool saveDesign(const DesignVars& vars, const QString& storedDesignName, const DesignPlaces& places,
                const QString& targetPath)
{
    QString error;
    QString design;
    if (!resolveDesignName(places.designsDir, storedDesignName, &design, &error)) {
        showError(error);
        return false;
    }
    if (targetPath.isEmpty() && places.shopDir.isEmpty()) {
        showError(QStringLiteral("Es ist kein Shop geöffnet."));
        return false;
    }
    // Without the template's lines there is no key list; the shop's own file must then stay as it is
    // (an empty output would equal the empty template and delete it).
    const QString templatePath = fileInFolder(QDir(places.designsDir).filePath(design), kDesignFile);
    QByteArray templateBytes;
    if (!readFileBytes(templatePath, &templateBytes, &error)) {
        showError(error.isEmpty() ? QStringLiteral("Die Datei '%1' kann nicht gelesen werden.")
                                        .arg(QDir::toNativeSeparators(templatePath))
                                  : error);
        return false;
    }
    const QString templateText = fromWin1252(templateBytes);
    if (!hasLines(templateText)) {
        showError(QStringLiteral("Die Designvorlage '%1' enthält keine Einträge.").arg(design));
        return false;
    }
    const QString output = rewriteLines(vars, templateText);

    // With a target path the whole output is written there. For the shop, design.old is removed
    // first, and design.dat is deleted when the output equals the template. Example: a template
    // "a=1\nb=2" and an output "a=1\r\nb=2\r\n" both become "a=1\r\nb=2" after joining and
    // trimming, so design.dat is deleted and later loads use the template.
    bool ok = true;
    if (!targetPath.isEmpty()) {
        ok = writeTextFile(targetPath, output, &error);
    } else {
        const QString shopFile = fileInFolder(places.shopDir, kDesignFile);
        ok = removeIfExists(fileInFolder(places.shopDir, kDesignBackup), &error);
        if (ok) {
            // Compared line by line, so a template with other line ends still counts as unchanged.
            if (output.trimmed() == splitLines(templateText).join(kCrLf).trimmed())
                ok = removeIfExists(shopFile, &error);
            else
                ok = writeTextFile(shopFile, output, &error);
        }
    }
    if (!ok) {
        showError(error);
        return false;
    }
    // The globals are saved in both cases, and their result becomes the result of the whole save.
    return saveGlobals(vars, places.shopDir);
}

// It reads the stored design name from the shop database on every call, then saves with
// designVars() and the current places.
bool saveDesign(const QString& targetPath)
{
    if (appState().currentShop.isEmpty()) {
        showError(QStringLiteral("Es ist kein Shop geöffnet."));
        return false;
    }
    QString stored;
    QString error;
    if (!readShopDesignName(shopDbDir(), &stored, &error)) {
        showError(error);
        return false;
    }
    return saveDesign(designVars(), stored, currentDesignPlaces(), targetPath);
}

} // namespace ladora
