#pragma once
#include <QString>
#include <QStringView>

#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ladora {

// Placeholders are brace tokens matched as exact, case-sensitive text ("{WAEHRUNG}").
enum class FillMode { First, All };

// Replaces the first occurrence (an empty value deletes the placeholder); false when there is none.
bool fillFirst(QString& text, QStringView placeholder, const QString& value);
// Replaces every occurrence in one pass; the inserted values are never searched again.
int fillAll(QString& text, QStringView placeholder, const QString& value);
inline void fill(QString& text, QStringView placeholder, const QString& value, FillMode mode)
{
    if (mode == FillMode::First)
        fillFirst(text, placeholder, value);
    else
        fillAll(text, placeholder, value);
}

// Cuts a block: when the first start marker comes before the first end marker, the text from the
// start marker up to (not including) the end marker is removed and the text between the markers is
// returned. The end marker stays for the caller to remove. Otherwise nothing changes and the result
// is empty.
QString cutBlock(QString& text, QStringView startMarker, QStringView endMarker);
// Keeps a block: removes every start and end marker.
void keepBlock(QString& text, QStringView startMarker, QStringView endMarker);

// Every text from a '{' to the next '}' is replaced by insert (the insert itself is not searched).
QString removeBraceTokens(const QString& text, const QString& insert = QString());

// Many placeholders filled in one pass over the text, with the result of filling them one after the
// other in the order they were added: a value is searched only for placeholders added after its own,
// "first" placeholders are replaced once per fill, and nothing inserted is searched again by its own
// step. Values may be computed on first use and kept for the life of the table (one table per
// generation run), so that pictures are looked up and copied only when a page needs them.
class PlaceholderTable
{
public:
    // A producer returning nullopt leaves the placeholder in the text.
    using Producer = std::function<std::optional<QString>()>;

    void add(const QString& token, const QString& value, FillMode mode = FillMode::All);
    // cache: compute once and keep; otherwise the producer runs at every occurrence.
    void addLazy(const QString& token, Producer producer, FillMode mode = FillMode::All, bool cache = true);
    bool contains(QStringView token) const { return m_index.find(token) != m_index.end(); }
    int size() const { return int(m_entries.size()); }

    QString apply(const QString& text) const;
    void applyInPlace(QString& text) const { text = apply(text); }
    // apply() of a text given in parts, appended to out: used carries the "first" placeholders
    // already filled (one flag per entry). A part must not end inside a brace text that the next
    // part could close into a placeholder (see PlaceholderStep).
    void applyPart(QStringView text, QString& out, std::vector<char>& used) const { process(text, -1, out, used); }
    // Brace texts longer than this are never placeholders.
    qsizetype longestToken() const { return m_longestToken; }

private:
    struct Entry
    {
        QString token;
        FillMode mode = FillMode::All;
        Producer producer;
        bool cache = true;
        mutable bool computed = false;
        mutable std::optional<QString> value;
    };
    struct Hash
    {
        std::size_t operator()(QStringView s) const noexcept;
    };
    void addEntry(Entry e);
    void process(QStringView src, int after, QString& out, std::vector<char>& used) const;
    std::optional<QString> valueOf(const Entry& e) const;

    std::deque<Entry> m_entries; // stable addresses: the index holds views into the tokens
    std::unordered_map<QStringView, int, Hash> m_index;
    qsizetype m_longestToken = 0; // longer brace texts (script code) are not looked up
};

} // namespace ladora
