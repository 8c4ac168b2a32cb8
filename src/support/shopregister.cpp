#include "support/shopregister.h"
#include "support/appstate.h"
#include "support/installation.h"
#include "support/shopmanager.h"
#include "support/stringcrypt.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

namespace ladora {

namespace {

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

} // namespace

QString ShopLine::text() const
{
    QString s = QString::number(number) + QLatin1Char(';') + name;
    if (killed)
        s += QLatin1Char(';') + kKill;
    return s;
}

bool ShopLine::parse(const QString& text, ShopLine* line)
{
    const QStringList fields = text.split(QLatin1Char(';'));
    const QString& nr = fields.at(0);
    if (nr.isEmpty() || nr.size() > 9)
        return false;
    for (QChar c : nr) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const int number = nr.toInt();
    if (number < 1)
        return false;
    line->number = number;
    line->name = fields.value(1);
    line->killed = fields.value(2) == kKill;
    return true;
}

bool ShopRegister::load(QString* error)
{
    const QString file = registerFile();
    if (!QFileInfo::exists(file)) {
        m_lines.clear();
        return true;
    }
    if (appState().fatalError)
        return true;

    QStringList raw;
    try {
        TStringListCrypt list;
        list.LoadFromFile(file);
        raw = TStringListCrypt::splitLines(trimmedText(list.join(QLatin1String("\r\n"))));
    } catch (const std::exception& e) {
        appState().fatalError = true;
        if (error)
            *error = QString::fromUtf8(e.what()); // the list throws its German message as UTF-8
        return false;
    }

    QList<ShopLine> kept;
    for (const QString& text : raw) {
        ShopLine line;
        if (!ShopLine::parse(text, &line))
            continue; // not a register line: a damaged file or one written with other constants
        if (line.live()) {
            if (folderExists(line.number))
                kept.append(line);
        } else {
            deleteFolderTree(folderOfNumber(line.number));
            if (folderExists(line.number))
                kept.append(line); // still locked: retried at the next start
        }
    }
    m_lines = kept;
    if (!save(error)) {
        appState().fatalError = true;
        return false;
    }
    return true;
}

bool ShopRegister::save(QString* error) const
{
    const QString file = registerFile();
    if (m_lines.isEmpty()) {
        if (QFileInfo::exists(file) && !QFile::remove(file)) {
            QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
            if (!QFile::remove(file)) {
                if (error)
                    *error = QStringLiteral("Datei %1 kann nicht gelöscht werden.").arg(file);
                return false;
            }
        }
        return true;
    }
    TStringListCrypt list;
    for (const ShopLine& line : m_lines)
        list.append(line.text());
    try {
        list.SaveToFile(file);
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

int ShopRegister::indexOfLive(const QString& name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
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
        if (line.name == name)
            return line.number;
    }
    return 0;
}

int ShopRegister::lastNumber() const
{
    return m_lines.isEmpty() ? 0 : m_lines.constLast().number;
}

QStringList ShopRegister::liveShops() const
{
    QStringList names;
    for (const ShopLine& line : m_lines) {
        if (line.live() && folderExists(line.number))
            names.append(line.name);
    }
    return names;
}

bool ShopRegister::hasLive(const QString& name) const
{
    return indexOfLive(name) >= 0;
}

bool ShopRegister::add(const QString& name, QString* error)
{
    ShopLine line;
    line.number = lastNumber() + 1;
    line.name = name;
    m_lines.append(line);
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
    if (!save(error)) {
        m_lines[i].name = previous;
        return false;
    }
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
    m_lines[i].killed = true;
    if (!save(error)) {
        m_lines[i].killed = false;
        return false;
    }
    return true;
}

ShopRegister& shopRegister()
{
    static ShopRegister r;
    return r;
}

} // namespace ladora
