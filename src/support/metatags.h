#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace ladora {

// The search-engine meta tags of the shop, the home page and the categories are kept as a plain
// block of HTML lines. The meta-tag dialog turns such a block into fields and back; lines it does
// not understand are kept and appended unchanged.

inline constexpr const char* kAutoDescriptions = "{AUTOMATIC_DESCRIPTIONS}";
inline constexpr const char* kAutoKeywords = "{AUTOMATIC_KEYWORDS}";
inline constexpr const char* kAutoDate = "{AUTOMATIC_DATE}";

// An entry of a choice list: the code written into the block (empty: the text itself) and the text
// shown in the list.
struct MetaChoice
{
    const char* code;
    const char* text;
    QString value() const; // what is written: the code, else the text
};
const QList<MetaChoice>& metaLanguages();  // "Sprache:"
const QList<MetaChoice>& metaCharsets();   // "Zeichensatz:"
const QList<MetaChoice>& metaRobots();     // "Linkverfolgung:"
const QList<MetaChoice>& metaAudiences();  // "Zielgruppe:"
const QList<MetaChoice>& metaPageTypes();  // "Seitentyp:"
const QList<MetaChoice>& metaPageTopics(); // "Seiten-Thema:"

// The fields of the dialog. The choices are indexes into the lists above.
struct MetaTagFields
{
    QString description;
    bool autoDescription = false;
    QString keywords;
    bool autoKeywords = false;
    QString author;
    QString publisher;
    QString copyright;
    QString date;
    bool autoDate = false;
    QString replyTo;
    QString revisitDays;
    int language = 0;
    int charset = 0;
    int robots = 0;
    int audience = 0;
    int pageType = 0;
    int pageTopic = 0;
    bool noCache = false;

    bool operator==(const MetaTagFields&) const = default;

    // Every text empty, every box unchecked, the lists on their first entry, page type "Produktinfo",
    // page topic "Branche Produkt": the state before a block is read.
    static MetaTagFields cleared();
    // "Standardeinstellungen": the automatic description and keywords only when offered.
    static MetaTagFields defaults(bool offerAutomatic);
};

// Trims the block and joins tags that were broken over several lines: a non-empty line that does
// not begin with '<' continues the line before it. Lines are joined with CR LF.
QString normalizeMetaBlock(const QString& block);
// Reads the lines of a normalised block into fields. Lines of no known tag (and a <TITLE> line) go
// to unknown, but only when unknown is empty at the start. Without offerAutomatic the description
// and keywords never switch to automatic, so their text stays editable.
void readMetaBlock(const QString& normalized, MetaTagFields* fields, QStringList* unknown, bool offerAutomatic = true);
// The block of the fields, without the unknown lines.
QString generateMetaBlock(const MetaTagFields& fields);

// The content of the first line of the block that names the tag and has "content" followed by two
// double quotes: the text between them. Empty when no line qualifies. Both compared without case.
QString metaTagValue(const QString& name, const QString& block);

// The state behind the meta-tag dialog: the block it was given, the fields, the unknown lines and
// the two flat buttons.
class MetaTagModel
{
public:
    // Opening: an empty block gives the defaults; any other is read into cleared fields.
    void open(const QString& block, bool offerAutomatic);

    MetaTagFields fields;
    bool standardEnabled = false;
    bool discardEnabled = false;

    bool offerAutomatic() const { return m_offerAutomatic; }
    const QString& inputBlock() const { return m_input; }
    const QStringList& unknownLines() const { return m_unknown; }

    // A field changed by the user.
    void changed();
    // "Standardeinstellungen".
    void setDefaults();
    // "Änderungen verwerfen": the input block read again into cleared fields.
    void discard();
    // An "Auto" box: checked shows the placeholder, unchecked empties the text (the date gets today).
    void setAutoDescription(bool on);
    void setAutoKeywords(bool on);
    void setAutoDate(bool on, const QDate& today = QDate::currentDate());

    // "&Nehmen": the generated lines followed by the unknown lines, trimmed.
    QString result() const;

private:
    QString m_input; // normalised
    QStringList m_unknown;
    bool m_offerAutomatic = true;
};

} // namespace ladora
