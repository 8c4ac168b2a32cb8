#pragma once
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
    // their folder deleted and go once it is gone (else they stay, to be retried next time); the
    // cleaned list is written back (an empty one deletes the file). A missing file is an empty
    // register. Does nothing while the fatal-error flag is set. On a read or write error: false, the
    // message, and the fatal-error flag set; the caller shows the message and ends the program.
    bool load(QString* error = nullptr);
    // Writes the list enciphered and atomically; an empty list deletes the file. Never throws.
    bool save(QString* error = nullptr) const;

    const QList<ShopLine>& lines() const { return m_lines; }
    void setLines(const QList<ShopLine>& lines) { m_lines = lines; }
    void clear() { m_lines.clear(); }

    // Number of the first live line with that name (any case) as text; empty when none.
    QString folderName(const QString& name) const;
    // "DemoShop" for 0, else the name of the live line with that number; empty when none.
    QString shopName(int number) const;
    // Number of the first line, live or not, whose name equals name exactly; 0 when none.
    int numberOf(const QString& name) const;
    // Number of the last line; 0 for an empty register.
    int lastNumber() const;
    // Names of the live lines whose shop folder exists, in register order.
    QStringList liveShops() const;
    // True when a live line carries that name (any case).
    bool hasLive(const QString& name) const;

    // Appends a line with the next number and saves. When the save fails the line is taken back and
    // the fatal-error flag is set: a shop must not live without its line.
    bool add(const QString& name, QString* error = nullptr);
    // Renames the first live line with oldName (any case) and saves. A "kill" line of that name is a
    // deleted shop waiting for its folder to go: renaming it would leave the open shop unrenamed.
    bool rename(const QString& oldName, const QString& newName, QString* error = nullptr);
    // Marks the first live line with that name (any case) "kill" and saves; the folder goes at the
    // next load.
    bool remove(const QString& name, QString* error = nullptr);

private:
    int indexOfLive(const QString& name) const;

    QList<ShopLine> m_lines;
};

// The register of this run.
ShopRegister& shopRegister();

} // namespace ladora
