/*
 * Keeps the shop register, one "number;name[;kill]" line per shop, in a file with a backup copy,
 * and matches it against the numbered shop folders. load decodes the file, drops live lines
 * without a folder, deletes the folders of killed lines, and saves again when something changed. A
 * file that fails decoding marks the register damaged. While it is damaged, save refuses to write,
 * until replaceDamaged moves the file aside and puts in lines from the backup or from the folders.
 * add, rename and remove change the in-memory lines, save at once, and undo the change when saving
 * fails.
 */
#include "support/shopregister.h"
#include "support/appstate.h"
#include "support/fileio.h"
#include "support/installation.h"
#include "support/namecheck.h"
#include "support/shopmanager.h"
#include "support/stringcrypt.h"
#include "support/win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <exception>

namespace ladora {

namespace {

// The third field of a deleted shop's line; ShopLine::parse sets killed only on an exact match.
constexpr QLatin1StringView kKill("kill");

// Empty without an installation folder: never a path below the file system root.
QString folderOfNumber(int number)
{
    const QString shops = shopsDir();
    return shops.isEmpty() ? QString() : shops + QLatin1Char('/') + QString::number(number);
}

bool folderExists(int number)
{
    const QString folder = folderOfNumber(number);
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// Cuts every character with code 32 or below from both ends, control characters included;
// QString::trimmed cuts only whitespace. For example, "\x01 3;A\r\n" becomes "3;A".
QString trimmedText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString readNameFile(int number)
{
    QByteArray bytes;
    // A name file over 1024 bytes is treated as missing, so the caller falls back to a generated
    // name.
    if (!readFileBytes(shopNameFile(number), &bytes) || bytes.size() > 1024)
        return {};
    return QString::fromUtf8(bytes).trimmed();
}

} // namespace

QString ShopLine::text() const
{
    // For example, number 3 and name "Laden" give "3;Laden"; a killed shop gives "3;Laden;kill".
    QString s = QString::number(number) + QLatin1Char(';') + name;
    if (killed)
        s += QLatin1Char(';') + kKill;
    return s;
}

bool ShopLine::parse(const QString& text, ShopLine* line)
{
    const QStringList fields = text.split(QLatin1Char(';'));
    const QString& nr = fields.at(0);
    // At most nine digits keeps the value below 10^9, within int. The number must also be at least
    // 1, so 0 (the demo number) never appears in the register.
    if (nr.isEmpty() || nr.size() > 9)
        return false;
    for (QChar c : nr) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const int number = nr.toInt();
    if (number < 1)
        return false;
    // *line is written only on success; a missing name field leaves the name empty, which decode
    // refuses.
    line->number = number;
    line->name = fields.value(1);
    line->killed = fields.value(2) == kKill;
    return true;
}

// A single bad line makes the whole file invalid: no partial register is ever used.
bool ShopRegister::decode(const QByteArray& bytes, QList<ShopLine>* lines)
{
    lines->clear();
    const QString text = fromWin1252(TStringListCrypt::cipher(bytes));
    // every line is written with its line break: a file without one at the end was cut
    if (!text.endsWith(QLatin1Char('\n')))
        return false;
    QSet<int> numbers;
    for (const QString& raw : TStringListCrypt::splitLines(trimmedText(text))) {
        if (raw.isEmpty())
            continue;
        ShopLine line;
        // More than two ';' would make the name ambiguous. Exactly two are allowed only when the
        // third field is "kill", which the next check enforces.
        if (raw.count(QLatin1Char(';')) > 2 || !ShopLine::parse(raw, &line) || line.name.trimmed().isEmpty())
            return false;
        if (raw.count(QLatin1Char(';')) == 2 && !line.killed)
            return false;
        for (QChar c : raw) {
            // Control characters, including the C1 range 0x7F to 0x9F, mark the bytes as garbled.
            if (c.unicode() < 32 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
                return false;
        }
        // Two lines with the same number would share one folder, so duplicate numbers invalidate
        // the file.
        if (numbers.contains(line.number))
            return false;
        numbers.insert(line.number);
        lines->append(line);
    }
    // An empty register counts as invalid. save deletes the file instead of writing it empty, so
    // an empty file never comes from here.
    return !lines->isEmpty();
}

bool ShopRegister::load(QString* error, bool learn)
{
    const QString file = registerFile();
    if (!QFileInfo::exists(file)) {
        m_lines.clear();
        // shops but no register: it was lost, and an empty one would hide them and hand out their numbers
        m_damaged = learn && (QFileInfo::exists(registerBackupFile()) || !linesFromFolders().isEmpty());
        if (m_damaged && error)
            *error = QStringLiteral("Das Shopregister %1 fehlt, obwohl Shops vorhanden sind.")
                         .arg(QDir::toNativeSeparators(file));
        return !m_damaged;
    }
    // After a fatal error the register is neither read nor changed again.
    if (appState().fatalError)
        return true;

    QByteArray bytes;
    QString readError;
    if (!readFileBytes(file, &bytes, &readError)) {
        appState().fatalError = true;
        if (error)
            *error = readError;
        return false;
    }
    QList<ShopLine> lines;
    if (!decode(bytes, &lines)) {
        m_lines.clear();
        m_damaged = true;
        if (error)
            *error = QStringLiteral("Das Shopregister %1 ist beschädigt: es enthält keine gültigen Einträge.")
                         .arg(QDir::toNativeSeparators(file));
        return false;
    }
    m_damaged = false;

    QList<ShopLine> kept;
    for (const ShopLine& line : std::as_const(lines)) {
        // A live line without its folder is dropped, and the change is saved below.
        if (line.live()) {
            if (folderExists(line.number)) {
                kept.append(line);
                // older shops learn their name, so the register can be rebuilt from the folders
                if (learn && readNameFile(line.number) != line.name)
                    writeShopNameFile(line.number, line.name);
            }
        } else {
            // The killed folder is deleted here; a line stays only while its folder resists
            // deletion.
            deleteFolderTree(folderOfNumber(line.number));
            if (folderExists(line.number))
                kept.append(line); // still locked: retried at the next start
        }
    }
    m_lines = kept;
    // The file is rewritten only when lines were dropped, or when learn is set and the backup is
    // missing.
    if (kept.size() == lines.size() && (!learn || QFileInfo::exists(registerBackupFile())))
        return true;
    if (!save(error)) {
        appState().fatalError = true;
        return false;
    }
    return true;
}

bool ShopRegister::save(QString* error) const
{
    // A damaged file is kept as it is, so lines that may still be recovered are not overwritten.
    if (m_damaged) {
        if (error)
            *error = QStringLiteral("Das beschädigte Shopregister %1 wird nicht überschrieben.")
                         .arg(QDir::toNativeSeparators(registerFile()));
        return false;
    }
    const QString file = registerFile();
    if (m_lines.isEmpty()) {
        // With no lines, both files are removed instead of being written empty. Removal is retried
        // once after making the file read/write for its owner.
        for (const QString& f : {registerBackupFile(), file}) {
            if (QFileInfo::exists(f) && !QFile::remove(f)) {
                QFile(f).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
                if (!QFile::remove(f)) {
                    if (error)
                        *error = QStringLiteral("Datei %1 kann nicht gelöscht werden.").arg(f);
                    return false;
                }
            }
        }
        return true;
    }
    TStringListCrypt list;
    for (const ShopLine& line : m_lines)
        list.append(line.text());
    try {
        // The backup is written first, so a failure while writing the main file leaves the new
        // content in the backup. Failures arrive as std::exception.
        list.SaveToFile(registerBackupFile());
        list.SaveToFile(file);
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

bool ShopRegister::readBackup(QList<ShopLine>* lines, QDateTime* written)
{
    QByteArray bytes;
    if (!readFileBytes(registerBackupFile(), &bytes) || !decode(bytes, lines))
        return false;
    if (written)
        *written = QFileInfo(registerBackupFile()).lastModified();
    return true;
}

QList<ShopLine> ShopRegister::linesFromFolders()
{
    QList<ShopLine> lines;
    const QString shops = shopsDir();
    if (shops.isEmpty())
        return lines;
    for (const QString& entry : QDir(shops).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // a shop's folder is its number as written by the program, and holds its tables
        ShopLine line;
        // Only a folder named exactly the way the program writes numbers counts, for example "12"
        // but not "012" or "0". The ';' check keeps "3;x" from parsing as number 3. The folder
        // must also hold db.
        if (entry.startsWith(QLatin1Char('0')) || entry.contains(QLatin1Char(';')) || !ShopLine::parse(entry, &line) ||
            !QFileInfo(shops + QLatin1Char('/') + entry + QLatin1String("/db")).isDir())
            continue;
        lines.append(line);
    }
    // entryList orders by name, so "10" would come before "9"; the sort makes numbers ascend.
    std::sort(lines.begin(), lines.end(), [](const ShopLine& a, const ShopLine& b) { return a.number < b.number; });
    QSet<QString> taken;
    for (ShopLine& line : lines) {
        QString name = readNameFile(line.number);
        // An unusable or demo name becomes "Shop <number>". A case-insensitive clash gets "
        // (<number>)": folders 3 and 7 both named "Laden" give "Laden" and "Laden (7)".
        if (name.isEmpty() || invalidShopNameChar(name) >= 0 || isDemoShopName(name))
            name = QStringLiteral("Shop %1").arg(line.number);
        if (taken.contains(name.toLower()))
            name += QStringLiteral(" (%1)").arg(line.number);
        taken.insert(name.toLower());
        line.name = name;
    }
    return lines;
}

bool ShopRegister::replaceDamaged(const QList<ShopLine>& lines, QString* error)
{
    const QString file = registerFile();
    // kept for whoever wants to look at it; a later damage gets a file of its own
    const QString stamp =
        file + QStringLiteral(".defekt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stamp + QLatin1Char('-') + QString::number(n);
    if (QFileInfo::exists(file) && !QFile::rename(file, aside)) {
        if (error)
            *error = QStringLiteral("Datei %1 kann nicht nach %2 umbenannt werden.")
                         .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(aside));
        return false;
    }
    // The damaged flag is cleared before save, which would otherwise refuse. load then checks the
    // new lines against the folders.
    m_damaged = false;
    m_lines = lines;
    return save(error) && load(error);
}

bool ShopRegister::restoreBackup(QString* error)
{
    QList<ShopLine> lines;
    if (!readBackup(&lines)) {
        if (error)
            *error = QStringLiteral("Die Sicherungskopie %1 ist nicht lesbar.")
                         .arg(QDir::toNativeSeparators(registerBackupFile()));
        return false;
    }
    return replaceDamaged(lines, error);
}

bool ShopRegister::rebuildFromFolders(QString* error)
{
    return replaceDamaged(linesFromFolders(), error);
}

int ShopRegister::indexOfLive(const QString& name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // Killed lines are ignored, so a deleted shop's name can be given to a new shop.
        if (m_lines.at(i).live() && m_lines.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString ShopRegister::folderName(const QString& name) const
{
    const int i = indexOfLive(name);
    return i < 0 ? QString() : QString::number(m_lines.at(i).number);
}

QString ShopRegister::shopName(int number) const
{
    // Number 0 is the demo shop, which has no register line.
    if (number == 0)
        return QString::fromLatin1(kDemoShopName);
    for (const ShopLine& line : m_lines) {
        if (line.live() && line.number == number)
            return line.name;
    }
    return {};
}

int ShopRegister::numberOf(const QString& name) const
{
    for (const ShopLine& line : m_lines) {
        // Unlike indexOfLive, this compares case-sensitively and also finds killed lines; 0 means
        // not found.
        if (line.name == name)
            return line.number;
    }
    return 0;
}

int ShopRegister::lastNumber() const
{
    // add appends, so the most recently added number is last; 0 when there are no lines.
    return m_lines.isEmpty() ? 0 : m_lines.constLast().number;
}

QStringList ShopRegister::liveShops() const
{
    QStringList names;
    for (const ShopLine& line : m_lines) {
        // A live line is listed only while its folder exists.
        if (line.live() && folderExists(line.number))
            names.append(line.name);
    }
    return names;
}

bool ShopRegister::hasLive(const QString& name) const
{
    return indexOfLive(name) >= 0;
}

int ShopRegister::nextNumber() const
{
    int number = lastNumber() + 1;
    // Numbers whose folder exists are skipped: with last number 4 and folder 5 present, the result
    // is 6.
    while (QFileInfo::exists(folderOfNumber(number)))
        ++number;
    return number;
}

bool ShopRegister::add(const QString& name, int number, QString* error)
{
    ShopLine line;
    line.number = number;
    line.name = name;
    m_lines.append(line);
    // If saving fails, the appended line is taken back and the fatal flag is set, so no in-memory
    // line outlives a failed write.
    if (!save(error)) {
        m_lines.removeLast();
        appState().fatalError = true;
        return false;
    }
    return true;
}

bool ShopRegister::rename(const QString& oldName, const QString& newName, QString* error)
{
    const int i = indexOfLive(oldName);
    if (i < 0) {
        if (error)
            *error = QStringLiteral("Shop '%1' nicht gefunden!").arg(oldName);
        return false;
    }
    const QString previous = m_lines.at(i).name;
    m_lines[i].name = newName;
    // If saving fails, the old name is restored. The name file is written only after the register
    // has been saved, and a failure there does not undo the rename.
    if (!save(error)) {
        m_lines[i].name = previous;
        return false;
    }
    writeShopNameFile(m_lines.at(i).number, newName);
    return true;
}

bool ShopRegister::remove(const QString& name, QString* error)
{
    const int i = indexOfLive(name);
    if (i < 0) {
        if (error)
            *error = QStringLiteral("Shop '%1' nicht gefunden!").arg(name);
        return false;
    }
    // Only the marker is set; load deletes the folder at the next start.
    m_lines[i].killed = true;
    if (!save(error)) {
        m_lines[i].killed = false;
        return false;
    }
    return true;
}

QString shopNameFile(int number)
{
    const QString folder = folderOfNumber(number);
    return folder.isEmpty() ? QString() : folder + QLatin1String("/shopname.txt");
}

bool writeShopNameFile(int number, const QString& name)
{
    const QString file = shopNameFile(number);
    // The name is written as UTF-8 with a closing newline; without an installation folder the path
    // is empty and the result is false.
    return !file.isEmpty() && writeFileAtomic(file, name.toUtf8() + '\n');
}

ShopRegister& shopRegister()
{
    // A function-local static: every caller shares one register.
    static ShopRegister r;
    return r;
}

} // namespace ladora
