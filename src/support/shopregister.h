#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace ladora {

// One line of the shop register: "<number>;<name>" or "<number>;<name>;kill".
struct ShopLine
{
    int number = 0;
    QString name;
    bool killed = false;

    bool live() const { return !killed; }
    QString text() const;
    // False for a line that is not a register line (no number of 1 or more in front).
    static bool parse(const QString& text, ShopLine* line);
};

// The shop register kept enciphered in dll/metafilter.dll: shop numbers and the names the user gave.
// Lines stay in the order they were added; a new shop takes the last number plus one, so a number is
// never reused while its line exists. The demo shop has no line.
class ShopRegister
{
public:
    // Reads the file and cleans it up: live lines whose shop folder vanished go, "kill" lines have
    // their folder deleted and go once it is gone (else they stay, to be retried next time); a changed
    // list is written back (an empty one deletes the file). A missing file is an empty register. Does
    // nothing while the fatal-error flag is set. On a read or write error: false, the message, and the
    // fatal-error flag set; the caller shows the message and ends the program. A file that does not
    // decode to register lines, or a missing one while shop folders or its copy exist, is left as
    // it is: false, damaged() and the message naming the file;
    // the register stays empty and refuses to save until it is restored or rebuilt. With learn set,
    // shop folders learn their names and the copy is written if missing; the upgrade program reads
    // without leaving either behind.
    bool load(QString* error = nullptr, bool learn = true);
    // Writes the copy beside the file first, then the file, both enciphered and atomically, so one
    // of them is always whole; an empty list deletes both. Never throws.
    bool save(QString* error = nullptr) const;

    bool damaged() const { return m_damaged; }
    // The lines of an enciphered register file's bytes; false when they are not all register lines
    // (cut, random or written with other constants): every line ends with a line break, has a number,
    // a name without control characters and at most "kill" after it, and no number comes twice.
    static bool decode(const QByteArray& bytes, QList<ShopLine>* lines);
    // The copy's lines and when it was written; false when there is no usable copy.
    static bool readBackup(QList<ShopLine>* lines, QDateTime* written = nullptr);
    // One live line per numbered shop folder, named as the folder's name file says (else "Shop <n>"),
    // names made unique, in number order.
    static QList<ShopLine> linesFromFolders();
    // Mends a damaged register from the copy or from the shop folders: the damaged file is set aside
    // (never deleted), the new list written and loaded as at start.
    bool restoreBackup(QString* error = nullptr);
    bool rebuildFromFolders(QString* error = nullptr);

    const QList<ShopLine>& lines() const { return m_lines; }
    void setLines(const QList<ShopLine>& lines) { m_lines = lines; }
    void clear()
    {
        m_lines.clear();
        m_damaged = false;
    }

    // Number of the first live line with that name (any case) as text; empty when none.
    QString folderName(const QString& name) const;
    // "DemoShop" for 0, else the name of the live line with that number; empty when none.
    QString shopName(int number) const;
    // Number of the first line, live or not, whose name equals name exactly; 0 when none.
    int numberOf(const QString& name) const;
    // Number of the last line; 0 for an empty register.
    int lastNumber() const;
    // The number a new shop gets: the last one plus one, or the next after it whose folder is free,
    // so that no existing folder is ever replaced.
    int nextNumber() const;
    // Names of the live lines whose shop folder exists, in register order.
    QStringList liveShops() const;
    // True when a live line carries that name (any case).
    bool hasLive(const QString& name) const;

    // Appends a line with that number (nextNumber() as it was before the folder was made) and saves.
    // When the save fails the line is taken back and the fatal-error flag is set: a shop must not
    // live without its line.
    bool add(const QString& name, int number, QString* error = nullptr);
    // Renames the first live line with oldName (any case) and saves. A "kill" line of that name is a
    // deleted shop waiting for its folder to go: renaming it would leave the open shop unrenamed.
    bool rename(const QString& oldName, const QString& newName, QString* error = nullptr);
    // Marks the first live line with that name (any case) "kill" and saves; the folder goes at the
    // next load.
    bool remove(const QString& name, QString* error = nullptr);

private:
    int indexOfLive(const QString& name) const;
    bool replaceDamaged(const QList<ShopLine>& lines, QString* error);

    QList<ShopLine> m_lines;
    bool m_damaged = false;
};

// The shop's own record of its name in its folder, read when the register is rebuilt.
QString shopNameFile(int number);
bool writeShopNameFile(int number, const QString& name);

// The register of this run.
ShopRegister& shopRegister();

} // namespace ladora
