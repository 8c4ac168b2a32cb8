/*
 * Plans the upgrade of design files and product templates in memory, without touching the disk.
 * Each file is read as Windows-1252 text, edited, and the new bytes or a deletion are queued on a
 * FileChanges to be applied later. IniLines splits the text into lines that keep their own line
 * ends, so lines it does not touch are written back unchanged. Its edits set a changed flag, and a
 * write is queued only when that flag is set. planDesignFileUpgrade adds missing keys, takes over
 * an old werbung.inc and erases obsolete sections; planTemplatePatch rewrites the price line and
 * one table id of the product templates.
 */
#include "upgrade/designupgrade.h"
#include "support/fileio.h"
#include "support/win1252.h"
#include "upgrade/filechanges.h"

#include <QDir>
#include <QFileInfo>

namespace ladora {

namespace {

// Every line added by insertLine, and every last line that gets an ending there, ends in CR LF,
// whatever endings the rest of the file uses.
const QString kCrLf = QStringLiteral("\r\n");

struct Entry
{
    const char* key;
    const char* value;
};

// Added to [Text] one by one, each only when no line of the file defines the key yet.
const Entry kTextKeys[] = {
    {"TextButtonContinue", "Weiter >>"},
    {"TextButtonSendBestellung", "Abschicken"},
    {"TextOhneMWSt", "ohne MWSt"},
};

// Added only when the file has no [Tree] section at all, so a design that has one keeps its own
// values.
const Entry kTreeKeys[] = {
    {"TreeIdent", "8"},
    {"TreeSpacing", "2"},
    {"TreeFolderAlign", "middle"},
};

// Like the tree keys, these are added only when [Cart] is missing entirely.
const Entry kCartKeys[] = {
    {"TextCart", "Warenkorb"},
    {"WidthCart", "150"},
    {"SpacingCart", "2"},
    {"VisibleCart", "0"},
    {"PosCart", "header"},
    {"PosCartLeft", "650"},
    {"PosCartTop", "20"},
    {"AlignCartHead", "center"},
    {"AlignCart", "center"},
    {"BorderCart", "solid 1px #000000"},
    {"FontCartHead", "verdana,arial,helvetica,sans-serif"},
    {"FontCart", "arial,helvetica,sans-serif"},
    {"FontColorCartHead", "#000000"},
    {"FontColorCart", "#000000"},
    {"FontSizeCartHead", "10px"},
    {"FontSizeCart", "10px"},
    {"FontWeightCartHead", "bold"},
    {"FontWeightCart", "normal"},
    {"FontStyleCartHead", "normal"},
    {"FontStyleCart", "normal"},
    {"FontUnderlineCartHead", "none"},
    {"FontUnderlineCart", "none"},
    {"ColorCartHead", "#CCCCCC"},
    {"ColorCart", "#FFFFFF"},
};

// Each is erased whole: its header and every line up to the next header.
const char* const kRemovedSections[] = {"Ein/Ausblenden", "Subinfo", "Produktlinks", "WidthBezeichnung",
                                        "WidthVoranzeige"};

// Looked up case-insensitively in the folder; a name containing "_free" selects the free variant
// of the price line.
const char* const kPriceTemplates[] = {"produkt.inc", "produkt_free.inc", "produktdetail.inc",
                                       "produktdetail_free.inc"};

void addMissing(IniLines& ini, const QString& section, const QString& key, const QString& value)
{
    // hasEntry searches every line regardless of section, so a key defined under another section
    // also counts and nothing is added.
    if (!ini.hasEntry(key))
        ini.addEntry(section, key, value);
}

bool readText(const QString& path, QString* text, QString* error)
{
    QByteArray bytes;
    if (!readFileBytes(path, &bytes, error))
        return false;
    *text = fromWin1252(bytes);
    return true;
}

// A file of the folder under its real name, found without regard to case; empty when there is none.
QString existingFile(const QString& folder, const QString& name)
{
    const QString path = resolveCaseInsensitive(folder, name);
    // A directory that happens to carry the name counts as no file.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

} // namespace

// Splits on CR LF, a lone CR or a lone LF, keeping each ending with its line: "a\r\nb\nc" gives
// ("a","\r\n"), ("b","\n"), ("c",""); the last line then has an empty end.
IniLines::IniLines(const QString& text)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype endLength = c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n' ? 2 : 1;
        m_lines.append({text.mid(start, i - start), text.mid(i, endLength)});
        // Skips the LF of a CR LF pair so it is not read as an extra empty line.
        i += endLength - 1;
        start = i + 1;
    }
    if (start < n)
        m_lines.append({text.mid(start), QString()});
}

QString IniLines::text() const
{
    QString out;
    // Bodies and ends are joined as stored, so an unedited IniLines gives back its input exactly.
    for (const Line& l : m_lines)
        out += l.body + l.end;
    return out;
}

QString IniLines::sectionOf(const Line& line) const
{
    const QString t = line.body.trimmed();
    if (!t.startsWith(u'['))
        return {};
    const qsizetype close = t.indexOf(u']');
    // "[ Cart ] x" gives "Cart": the trimmed text between '[' and the first ']'; "[]" gives an
    // empty name.
    return close < 0 ? QString() : t.mid(1, close - 1).trimmed();
}

bool IniLines::isHeader(const Line& line) const
{
    const QString t = line.body.trimmed();
    // '[' is at index 0 after trimming, so "> 0" just means some ']' follows it.
    return t.startsWith(u'[') && t.indexOf(u']') > 0;
}

bool IniLines::hasSection(const QString& name) const
{
    for (const Line& l : m_lines)
        if (isHeader(l) && sectionOf(l).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IniLines::hasEntry(const QString& key) const
{
    for (const Line& l : m_lines) {
        const qsizetype eq = l.body.indexOf(u'=');
        // The text before the first '=' is compared without trimming; a line starting with '='
        // defines no key.
        if (eq > 0 && QStringView(l.body).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void IniLines::insertLine(qsizetype at, const QString& body)
{
    // the line before must end, else the new one would run into it
    if (at > 0 && m_lines.at(at - 1).end.isEmpty())
        m_lines[at - 1].end = kCrLf;
    m_lines.insert(at, {body, kCrLf});
    m_changed = true;
}

void IniLines::addEntry(const QString& section, const QString& key, const QString& value)
{
    const QString line = key + u'=' + value;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!isHeader(m_lines.at(i)) || sectionOf(m_lines.at(i)).compare(section, Qt::CaseInsensitive) != 0)
            continue;
        // Trailing blank lines of the section stay after the new entry. For
        // "[Text]\r\nA=1\r\n\r\n[Tree]" the line goes right after "A=1", and the blank line before
        // "[Tree]" is kept.
        qsizetype last = i; // the header or the last line of the section with text on it
        for (qsizetype j = i + 1; j < m_lines.size() && !isHeader(m_lines.at(j)); ++j)
            if (!m_lines.at(j).body.trimmed().isEmpty())
                last = j;
        // Only the first section with that name gets the entry, because of the return.
        insertLine(last + 1, line);
        return;
    }
    // Without such a section, a header and the entry are appended; insertLine first gives the old
    // last line an ending if it had none.
    insertLine(m_lines.size(), u'[' + section + u']');
    insertLine(m_lines.size(), line);
}

void IniLines::deleteKey(const QString& section, const QString& key)
{
    bool inSection = false;
    // The index advances only when no line was removed, so the line that moves up into the slot is
    // checked too. Every matching line in every section of that name goes.
    for (qsizetype i = 0; i < m_lines.size();) {
        const Line& l = m_lines.at(i);
        if (isHeader(l)) {
            inSection = sectionOf(l).compare(section, Qt::CaseInsensitive) == 0;
        } else if (inSection) {
            const qsizetype eq = l.body.indexOf(u'=');
            // Unlike hasEntry, the key text is trimmed here, so "TreeBranch = x" matches.
            if (eq > 0 && l.body.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
                m_lines.removeAt(i);
                m_changed = true;
                continue;
            }
        }
        ++i;
    }
}

void IniLines::eraseSection(const QString& name)
{
    bool erasing = false;
    for (qsizetype i = 0; i < m_lines.size();) {
        // Only headers switch the mode: a matching header starts erasing and the next non-matching
        // header stops it. Lines before the first header are never erased.
        if (isHeader(m_lines.at(i)))
            erasing = sectionOf(m_lines.at(i)).compare(name, Qt::CaseInsensitive) == 0;
        if (erasing) {
            m_lines.removeAt(i);
            m_changed = true;
        } else {
            ++i;
        }
    }
}

QString generatorLink(const QString& webAddress)
{
    const QString address = webAddress.trimmed();
    const QString href = address.contains(QLatin1String("://")) ? address : QStringLiteral("http://") + address;
    return QStringLiteral("<a href=\"%1\" target=\"_blank\" class=\"werbung\" "
                          "title=\"Diese Seiten wurden erstellt mit %2\">%2</a>")
        .arg(href.toHtmlEscaped(), address.toHtmlEscaped());
}

bool planDesignFileUpgrade(const QString& designFile, const QString& webAddress, FileChanges* changes, QString* error)
{
    // A missing design is not an error: true with nothing queued.
    if (!QFileInfo::exists(designFile))
        return true;
    QString text;
    if (!readText(designFile, &text, error))
        return false;
    if (text.trimmed().isEmpty())
        return true; // the main program reads the template instead; keys here would hide all of it

    IniLines ini(text);
    for (const Entry& e : kTextKeys)
        addMissing(ini, QStringLiteral("Text"), QString::fromLatin1(e.key), QString::fromUtf8(e.value));

    const QString tree = QStringLiteral("Tree");
    if (!ini.hasSection(tree))
        for (const Entry& e : kTreeKeys)
            addMissing(ini, tree, QString::fromLatin1(e.key), QString::fromUtf8(e.value));
    // Runs whether or not the section was just added, so an old "TreeBranch" key always goes.
    ini.deleteKey(tree, QStringLiteral("TreeBranch"));

    const QString cart = QStringLiteral("Cart");
    if (!ini.hasSection(cart))
        for (const Entry& e : kCartKeys)
            addMissing(ini, cart, QString::fromLatin1(e.key), QString::fromUtf8(e.value));

    const QString werbung = QStringLiteral("Werbung");
    if (!ini.hasSection(werbung)) {
        QString colour = QStringLiteral("#CCCCCC");
        // Looked for in the design file's own folder, without regard to case.
        const QString inc = existingFile(QFileInfo(designFile).absolutePath(), QStringLiteral("werbung.inc"));
        if (!inc.isEmpty()) {
            QString old;
            if (!readText(inc, &old, error))
                return false;
            const qsizetype at = old.indexOf(QLatin1String("color:"));
            if (at >= 0)
                colour = old.mid(at + 6, 7);
            // Removal is queued only when the file was found; a read failure returns false before
            // anything is queued for this design.
            changes->remove(inc);
        }
        const QList<QPair<QString, QString>> keys = {
            {QStringLiteral("TextWerbung"), generatorLink(webAddress)},
            {QStringLiteral("PosWerbungBottom"), QStringLiteral("1")},
            {QStringLiteral("PosWerbungRight"), QStringLiteral("3")},
            {QStringLiteral("FontWerbung"), QStringLiteral("arial,helvetica,sans-serif")},
            {QStringLiteral("FontColorWerbung"), colour},
            {QStringLiteral("FontSizeWerbung"), QStringLiteral("10px")},
            {QStringLiteral("FontWeightWerbung"), QStringLiteral("normal")},
            {QStringLiteral("FontStyleWerbung"), QStringLiteral("normal")},
            {QStringLiteral("FontUnderlineWerbung"), QStringLiteral("none")},
        };
        for (const auto& [key, value] : keys)
            addMissing(ini, werbung, key, value);
    }

    // Runs after the additions, which never touch these sections.
    for (const char* section : kRemovedSections)
        ini.eraseSection(QString::fromUtf8(section));

    // An up-to-date design makes no edit, so it is not rewritten.
    if (ini.changed())
        changes->write(designFile, toWin1252(ini.text()));
    return true;
}

QString newPriceLine(bool freeTemplate)
{
    const QString suffix = freeTemplate ? QStringLiteral("_free") : QString();
    // arg replaces every "%1", so the free variant gets both classes "waehrung_free" and
    // "options_free".
    return QStringLiteral("<table cellpadding=0 cellspacing=0><tr><td class=waehrung%1>{WAEHRUNG} {PREIS}&nbsp;</td>"
                          "{OHNE_MWST_START}<td class=options%1>{TEXT_OHNE_MWST} {PREIS_OHNE_MWST}</td>"
                          "{OHNE_MWST_ENDE}</tr></table>")
        .arg(suffix);
}

bool planTemplatePatch(const QString& folder, FileChanges* changes, QString* error)
{
    for (const char* name : kPriceTemplates) {
        const QString fileName = QString::fromLatin1(name);
        const QString path = existingFile(folder, fileName);
        if (path.isEmpty())
            continue;
        QString text;
        if (!readText(path, &text, error))
            return false;
        const QString before = text;
        const QString placeholder = QStringLiteral("{OPTIONEN}");
        // Only the first placeholder counts, found without regard to case. The line runs from just
        // after it to the next CR LF; with no CR LF after it, nothing is replaced.
        const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
        const qsizetype start = at < 0 ? -1 : at + placeholder.size();
        const qsizetype end = start < 0 ? -1 : text.indexOf(kCrLf, start);
        if (end >= 0) {
            const QString line = text.mid(start, end - start);
            const QString wanted = newPriceLine(fileName.contains(QLatin1String("_free")));
            // The inequality check keeps an already-patched template unchanged, so a second run
            // queues nothing for it.
            if (line != wanted && line.contains(QLatin1String("{PREIS}"), Qt::CaseInsensitive))
                text.replace(start, end - start, wanted);
        }
        // Compares the table's own name, not the path found on disk, so the match does not depend
        // on the file's case there.
        if (fileName == QLatin1String("produktdetail_free.inc")) {
            const QString oldId = QStringLiteral("<table id=tab1 ");
            // Case-sensitive, first occurrence only. The new id no longer contains "<table id=tab1
            // " (with its space), so a rerun changes nothing.
            const qsizetype id = text.indexOf(oldId);
            if (id >= 0)
                text.replace(id, oldId.size(), QStringLiteral("<table id=tab1_free "));
        }
        if (text != before)
            changes->write(path, toWin1252(text));
    }
    return true;
}

} // namespace ladora
