/*
 * Converts a block of HTML meta lines into MetaTagFields and back. Each tag is described by a
 * LineForm, the fixed text before and after its value. Reading matches each line's prefix against
 * kForms and strips the prefix, the suffix and the quotes; writing wraps each value in the same
 * prefix and suffix. Choice fields are kept as indexes into static lists and written as the
 * entry's code or text. MetaTagModel keeps the normalised input and the unknown lines, so the
 * dialog can throw away edits by reading the input again, and so the result can append the unknown
 * lines after the generated ones.
 */
#include "support/metatags.h"

namespace ladora {

namespace {

// The tag numbers bind a line form to a field of the dialog.
enum Tag {
    TagTitle = 1,
    TagDescription = 2,
    TagKeywords = 3,
    TagAuthor = 4,
    TagPublisher = 5,
    TagCopyright = 6,
    TagDate = 7,
    TagReplyTo = 8,
    TagRevisit = 9,
    TagLanguage = 10,
    TagCharset = 11,
    TagRobots = 12,
    TagAudience = 13,
    TagPageType = 14,
    TagPageTopic = 15,
    TagPragma = 16,
    TagCacheControl = 17,
};

// The value sits between prefix and suffix. For revisit-after the suffix holds " days", so only
// the number is stored: from CONTENT="10 days"> the value is "10".
struct LineForm
{
    int tag;
    const char* prefix;
    const char* suffix;
};

// In the order in which a line is matched against them.
constexpr LineForm kForms[] = {
    {TagCharset, "<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; ", "\">"},
    {TagPragma, "<META HTTP-EQUIV=\"pragma\" CONTENT=\"", "\">"},
    {TagCacheControl, "<META HTTP-EQUIV=\"cache-control\" CONTENT=\"", "\">"},
    {TagLanguage, "<META HTTP-EQUIV=\"content-language\" CONTENT=\"", "\">"},
    {TagDescription, "<META NAME=\"description\" CONTENT=\"", "\">"},
    {TagKeywords, "<META NAME=\"keywords\" CONTENT=\"", "\">"},
    {TagAuthor, "<META NAME=\"author\" CONTENT=\"", "\">"},
    {TagPublisher, "<META NAME=\"publisher\" CONTENT=\"", "\">"},
    {TagCopyright, "<META NAME=\"copyright\" CONTENT=\"", "\">"},
    {TagDate, "<META NAME=\"creation-date\" CONTENT=\"", "\">"},
    {TagRevisit, "<META NAME=\"revisit-after\" CONTENT=\"", " days\">"},
    {TagRobots, "<META NAME=\"robots\" CONTENT=\"", "\">"},
    {TagAudience, "<META NAME=\"audience\" CONTENT=\"", "\">"},
    {TagPageType, "<META NAME=\"page-type\" CONTENT=\"", "\">"},
    {TagPageTopic, "<META NAME=\"page-topic\" CONTENT=\"", "\">"},
    {TagReplyTo, "<META HTTP-EQUIV=\"reply-to\" CONTENT=\"", "\">"},
    {TagTitle, "<TITLE>", "</TITLE>"},
};

// An unknown tag falls back to the first form (charset); every tag passed in this file has an
// entry in kForms.
const LineForm& form(int tag)
{
    for (const LineForm& f : kForms)
        if (f.tag == tag)
            return f;
    return kForms[0];
}

QString line(int tag, const QString& value)
{
    const LineForm& f = form(tag);
    return QString::fromLatin1(f.prefix) + value + QString::fromLatin1(f.suffix);
}

// CR LF is replaced before lone CR, so "a\r\nb" splits into two lines and not into three with an
// empty one between them.
QStringList splitBlockLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// Compares the shown text exactly; a text that is not in the list gives index 0.
int indexOf(const QList<MetaChoice>& list, const char* text)
{
    for (int i = 0; i < list.size(); ++i)
        if (qstrcmp(list.at(i).text, text) == 0)
            return i;
    return 0;
}

// The entry whose code (or, for lists without codes, text) equals the value; the first one otherwise.
int choiceFor(const QList<MetaChoice>& list, const QString& value)
{
    // The comparison ignores case, and an unmatched value gives 0: an unknown language code such
    // as "sv" reads as the first entry "de" and is written back as "de".
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).value().compare(value, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

QString choiceValue(const QList<MetaChoice>& list, int index)
{
    // An out-of-range index is clamped to the first entry, so a generated line always carries a
    // value from the list.
    return list.value(index < 0 || index >= list.size() ? 0 : index).value();
}

} // namespace

QString MetaChoice::value() const
{
    // A null code marks lists whose shown text is itself written into the block; the literal is
    // decoded as UTF-8 because of the umlauts.
    return QString::fromUtf8(code ? code : text);
}

const QList<MetaChoice>& metaLanguages()
{
    static const QList<MetaChoice> list = {
        {"de", "Deutsch"},     {"en", "Englisch"},   {"fr", "Französisch"}, {"nl", "Niederländisch"},
        {"it", "Italienisch"}, {"es", "Spanisch"},   {"no", "Norwegisch"},  {"dk", "Dänisch"},
        {"pl", "Polnisch"},    {"ru", "Russisch"},   {"bg", "Bulgarisch"},  {"jp", "Japanisch"},
        {"fi", "Finnisch"},    {"ko", "Koreanisch"},
    };
    return list;
}

const QList<MetaChoice>& metaCharsets()
{
    // The codes include "charset=" because the charset line's prefix ends at "text/html; ", so the
    // code follows it directly.
    static const QList<MetaChoice> list = {
        {"charset=iso-8859-1", "western iso-8859-1"},
        {"charset=iso-8859-2", "mitteleuropa iso-8859-2"},
        {"charset=windows-1250", "mitteleuropa windows 1250"},
        {"charset=iso-8859-5", "kyrillisch iso-8859-5"},
        {"charset=iso-8859-7", "griechisch iso-8859-7"},
        {"charset=iso-8859-9", "türkisch iso-8859-9"},
        {"charset=us-ascii", "us-ascii"},
        {"charset=utf-8", "utf-8"},
    };
    return list;
}

const QList<MetaChoice>& metaRobots()
{
    static const QList<MetaChoice> list = {
        {"INDEX,FOLLOW", "Seite indexieren, Links folgen"},
        {"INDEX,NOFOLLOW", "Seite indexieren, Links nicht folgen"},
        {"NOINDEX,FOLLOW", "Seite nicht indexieren, Links folgen"},
        {"NOINDEX,NOFOLLOW", "Seite nicht indexieren, Links nicht folgen"},
    };
    return list;
}

const QList<MetaChoice>& metaAudiences()
{
    static const QList<MetaChoice> list = {
        {nullptr, "Alle"},        {nullptr, "Anfänger"},  {nullptr, "Azubis"},           {nullptr, "Erwachsene"},
        {nullptr, "Experten"},    {nullptr, "Fans"},      {nullptr, "Fortgeschrittene"}, {nullptr, "Frauen"},
        {nullptr, "Jugendliche"}, {nullptr, "Kinder"},    {nullptr, "Männer"},           {nullptr, "Profis"},
        {nullptr, "Schüler"},     {nullptr, "Studenten"},
    };
    return list;
}

const QList<MetaChoice>& metaPageTypes()
{
    static const QList<MetaChoice> list = {
        {nullptr, "Anleitung"},
        {nullptr, "Anzeige Kleinanzeige"},
        {nullptr, "Bericht Reportage"},
        {nullptr, "Bild Foto"},
        {nullptr, "Buch"},
        {nullptr, "Email-Archiv"},
        {nullptr, "FAQ"},
        {nullptr, "Forschungsbericht"},
        {nullptr, "HTML-Formular"},
        {nullptr, "Karte Plan"},
        {nullptr, "Katalog Verzeichnis"},
        {nullptr, "Link-Liste"},
        {nullptr, "Private Homepage"},
        {nullptr, "Produktinfo"},
        {nullptr, "Software Download"},
        {nullptr, "Sound"},
        {nullptr, "Statistik"},
        {nullptr, "Video"},
    };
    return list;
}

const QList<MetaChoice>& metaPageTopics()
{
    static const QList<MetaChoice> list = {
        {nullptr, "Bauen Wohnen"},
        {nullptr, "Bildung"},
        {nullptr, "Branche Produkt"},
        {nullptr, "Dienstleistung"},
        {nullptr, "Erotik Sexualität"},
        {nullptr, "Forschung Technik"},
        {nullptr, "Gesellschaft"},
        {nullptr, "Kultur"},
        {nullptr, "Medien"},
        {nullptr, "Medizin"},
        {nullptr, "Politik"},
        {nullptr, "Recht"},
        {nullptr, "Reise Tourismus"},
        {nullptr, "Religion"},
        {nullptr, "Spiel"},
        {nullptr, "Sport"},
        {nullptr, "Umwelt"},
        {nullptr, "Verwaltung"},
        {nullptr, "Wirtschaft"},
        {nullptr, "Wissenschaft"},
        {nullptr, "Computer"},
    };
    return list;
}

// The two indexes are looked up by text, so they stay right if the lists change order; with the
// lists as they are they are 13 and 2.
MetaTagFields MetaTagFields::cleared()
{
    MetaTagFields f;
    f.pageType = indexOf(metaPageTypes(), "Produktinfo");
    f.pageTopic = indexOf(metaPageTopics(), "Branche Produkt");
    return f;
}

// Even without offerAutomatic the date is set to the automatic placeholder and revisit to 10 days;
// only description and keywords depend on the flag.
MetaTagFields MetaTagFields::defaults(bool offerAutomatic)
{
    MetaTagFields f = cleared();
    if (offerAutomatic) {
        f.description = QString::fromLatin1(kAutoDescriptions);
        f.autoDescription = true;
        f.keywords = QString::fromLatin1(kAutoKeywords);
        f.autoKeywords = true;
    }
    f.date = QString::fromLatin1(kAutoDate);
    f.autoDate = true;
    f.revisitDays = QStringLiteral("10");
    return f;
}

// Example: the lines <META NAME="keywords" CONTENT="a, and b, c"> become one line ending in
// CONTENT="a,b,c">. The continuation is added after a blank, and then ", " is collapsed over the
// whole joined line. A line is only joined when an earlier line exists. Empty lines, and lines
// that begin with '<', are kept untrimmed as they came.
QString normalizeMetaBlock(const QString& block)
{
    const QString trimmed = block.trimmed();
    if (trimmed.isEmpty())
        return {};
    QStringList out;
    for (const QString& l : splitBlockLines(trimmed)) {
        const QString t = l.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1Char('<')) && !out.isEmpty()) {
            QString& last = out.last();
            last += QLatin1Char(' ') + t;
            last.replace(QLatin1String("  "), QLatin1String(" "));
            last.replace(QLatin1String(", "), QLatin1String(","));
        } else {
            out.append(l);
        }
    }
    return out.join(QLatin1String("\r\n"));
}

void readMetaBlock(const QString& normalized, MetaTagFields* f, QStringList* unknown, bool offerAutomatic)
{
    // This is decided before the early return. Because unknown is filled only when it is empty on
    // entry, discard() can read the same block again without adding the unknown lines a second
    // time.
    const bool collect = unknown->isEmpty();
    if (normalized.trimmed().isEmpty())
        return;
    for (const QString& l : splitBlockLines(normalized)) {
        const LineForm* match = nullptr;
        for (const LineForm& form : kForms) {
            if (l.startsWith(QLatin1String(form.prefix), Qt::CaseInsensitive)) {
                match = &form;
                break;
            }
        }
        // A TITLE line goes to the unknown lines because generateMetaBlock never writes a title;
        // this way it is kept and appended unchanged.
        if (!match || match->tag == TagTitle) {
            if (collect && !l.trimmed().isEmpty())
                unknown->append(l);
            continue;
        }
        // Everything after the prefix is kept, then as many trailing characters as the suffix has
        // are cut off and every double quote is removed. The charset line thus yields
        // "charset=utf-8".
        QString value = l.mid(qstrlen(match->prefix));
        value.chop(qMin(value.size(), qsizetype(qstrlen(match->suffix))));
        value.remove(QLatin1Char('"'));
        switch (match->tag) {
        case TagDescription:
            f->description = value;
            // The description switches to automatic only when that is offered; otherwise the
            // placeholder stays as plain, editable text.
            f->autoDescription = offerAutomatic && value == QLatin1String(kAutoDescriptions);
            break;
        case TagKeywords:
            f->keywords = value;
            f->autoKeywords = offerAutomatic && value == QLatin1String(kAutoKeywords);
            break;
        case TagDate:
            f->date = value;
            // The date turns automatic whenever it holds the placeholder, whether or not automatic
            // values are offered.
            f->autoDate = value == QLatin1String(kAutoDate);
            break;
        case TagAuthor:
            f->author = value;
            break;
        case TagPublisher:
            f->publisher = value;
            break;
        case TagCopyright:
            f->copyright = value;
            break;
        case TagReplyTo:
            f->replyTo = value;
            break;
        case TagRevisit:
            f->revisitDays = value;
            break;
        case TagLanguage:
            f->language = choiceFor(metaLanguages(), value);
            break;
        case TagCharset:
            f->charset = choiceFor(metaCharsets(), value);
            break;
        case TagRobots:
            f->robots = choiceFor(metaRobots(), value);
            break;
        case TagAudience:
            f->audience = choiceFor(metaAudiences(), value);
            break;
        case TagPageType:
            f->pageType = choiceFor(metaPageTypes(), value);
            break;
        case TagPageTopic:
            f->pageTopic = choiceFor(metaPageTopics(), value);
            break;
        case TagPragma:
            f->noCache = value.toLower() == QLatin1String("no-cache");
            break;
        default: // cache-control is only written
            break;
        }
    }
}

QString generateMetaBlock(const MetaTagFields& f)
{
    QStringList lines;
    lines << line(TagCharset, choiceValue(metaCharsets(), f.charset));
    if (f.noCache)
        lines << line(TagPragma, QStringLiteral("no-cache")) << line(TagCacheControl, QStringLiteral("no-cache"));
    lines << line(TagLanguage, choiceValue(metaLanguages(), f.language));
    const std::pair<int, const QString*> optional[] = {
        {TagDescription, &f.description}, {TagKeywords, &f.keywords},   {TagAuthor, &f.author},
        {TagPublisher, &f.publisher},     {TagCopyright, &f.copyright}, {TagDate, &f.date},
        {TagRevisit, &f.revisitDays},
    };
    // A text made only of blanks is left out, but a text that is kept is written untrimmed.
    for (const auto& [tag, text] : optional)
        if (!text->trimmed().isEmpty())
            lines << line(tag, *text);
    lines << line(TagRobots, choiceValue(metaRobots(), f.robots))
          << line(TagAudience, choiceValue(metaAudiences(), f.audience))
          << line(TagPageType, choiceValue(metaPageTypes(), f.pageType))
          << line(TagPageTopic, choiceValue(metaPageTopics(), f.pageTopic));
    if (!f.replyTo.trimmed().isEmpty())
        lines << line(TagReplyTo, f.replyTo);
    return lines.join(QLatin1String("\r\n"));
}

QString metaTagValue(const QString& name, const QString& block)
{
    if (name.isEmpty())
        return {};
    // The name may occur anywhere in the line. The value is the text between the first two double
    // quotes after the first "content" found in that line, so <META NAME="keywords" CONTENT="a,b">
    // gives "a,b" for "keywords".
    for (const QString& l : splitBlockLines(normalizeMetaBlock(block))) {
        if (!l.contains(name, Qt::CaseInsensitive))
            continue;
        const qsizetype c = l.indexOf(QLatin1String("content"), 0, Qt::CaseInsensitive);
        if (c < 0)
            continue;
        const qsizetype q1 = l.indexOf(QLatin1Char('"'), c);
        const qsizetype q2 = q1 < 0 ? -1 : l.indexOf(QLatin1Char('"'), q1 + 1);
        if (q2 < 0)
            continue;
        return l.mid(q1 + 1, q2 - q1 - 1);
    }
    return {};
}

// --- the dialog's state ----------------------------------------------------------------------------

void MetaTagModel::open(const QString& block, bool offerAutomatic)
{
    // The input is stored normalised because discard() reads it again.
    m_offerAutomatic = offerAutomatic;
    m_input = normalizeMetaBlock(block);
    m_unknown.clear();
    discardEnabled = false;
    // An empty block starts from the defaults, and "Standardeinstellungen" stays disabled because
    // the fields already hold them.
    if (m_input.isEmpty()) {
        fields = MetaTagFields::defaults(offerAutomatic);
        standardEnabled = false;
        return;
    }
    // For a non-empty block, tags that are missing from it keep their cleared values and not the
    // defaults.
    fields = MetaTagFields::cleared();
    readMetaBlock(m_input, &fields, &m_unknown, offerAutomatic);
    standardEnabled = true;
}

void MetaTagModel::changed()
{
    // Any edit enables both buttons, including "Standardeinstellungen" after a reset to the
    // defaults.
    discardEnabled = true;
    standardEnabled = true;
}

void MetaTagModel::setDefaults()
{
    // The unknown lines are kept, so result() still appends them after a reset to the defaults.
    fields = MetaTagFields::defaults(m_offerAutomatic);
    standardEnabled = false;
    discardEnabled = true;
}

void MetaTagModel::discard()
{
    // m_unknown is not cleared; since it is not empty, readMetaBlock() leaves it as it is and does
    // not add the lines twice.
    fields = MetaTagFields::cleared();
    readMetaBlock(m_input, &fields, &m_unknown, m_offerAutomatic);
    discardEnabled = false;
    // "Standardeinstellungen" is enabled by the same rule as in open(): only when a block was
    // given.
    standardEnabled = !m_input.isEmpty();
}

void MetaTagModel::setAutoDescription(bool on)
{
    fields.autoDescription = on;
    fields.description = on ? QString::fromLatin1(kAutoDescriptions) : QString();
}

void MetaTagModel::setAutoKeywords(bool on)
{
    fields.autoKeywords = on;
    fields.keywords = on ? QString::fromLatin1(kAutoKeywords) : QString();
}

void MetaTagModel::setAutoDate(bool on, const QDate& today)
{
    fields.autoDate = on;
    // Unchecking puts today's date in yyyy-MM-dd form into the field instead of leaving it empty.
    fields.date = on ? QString::fromLatin1(kAutoDate) : today.toString(QStringLiteral("yyyy-MM-dd"));
}

QString MetaTagModel::result() const
{
    QStringList lines{generateMetaBlock(fields)};
    lines << m_unknown;
    // When there are no unknown lines, the joined text is just the generated block.
    return lines.join(QLatin1String("\r\n")).trimmed();
}

} // namespace ladora
