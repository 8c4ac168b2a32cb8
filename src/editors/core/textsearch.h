#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QSettings;

namespace ladora {

// The text editor's search settings, kept for the whole run and in the program settings file.
struct TextSearchState
{
    bool backwards = false;
    bool caseSensitive = false;
    bool fromCaret = false;
    bool selectionOnly = false;
    bool textAtCaret = true;
    bool wholeWords = false;
    bool confirmation = true;
    QString searchText;
    QStringList searchHistory;
    QString replaceText;
    QStringList replaceHistory;

    static constexpr int kHistorySize = 10;

    // The program-wide state.
    static TextSearchState& shared();
    void read(const QSettings& settings);
    void write(QSettings& settings) const;
    // Moves text to the top of a history (inserting it when new); at most kHistorySize entries.
    static void remember(QStringList& history, const QString& text);
    // A history as one settings value: the entries separated by the character with code 1.
    static QString encodeHistory(const QStringList& history);
    static QStringList decodeHistory(const QString& value);
};

// A text and its selection, as the search and replace loop sees it.
class SearchDocument
{
public:
    virtual ~SearchDocument() = default;
    virtual QString text() const = 0;
    virtual void select(qsizetype start, qsizetype length) = 0;
    virtual void replace(qsizetype start, qsizetype length, const QString& with) = 0;
};

// One occurrence of the search text in [scopeStart, scopeEnd), searched from `from` forwards or
// backwards (then the occurrence ends at or before `from`). -1 when there is none.
qsizetype findOccurrence(const QString& text, const QString& what, qsizetype from, qsizetype scopeStart,
                         qsizetype scopeEnd, bool backwards, bool caseSensitive, bool wholeWords);

// What the user answers for one occurrence while replacing with confirmation.
enum class ReplaceAnswer { Yes, No, Cancel, All };

// The search and replace of the text editor on a document.
class TextSearcher
{
public:
    explicit TextSearcher(const TextSearchState& state) : m_state(state) {}

    // Searches once from `caret` (the whole text or the selection [selStart, selEnd) as the state
    // says); selects the occurrence and returns true, or returns false when there is none.
    bool find(SearchDocument& doc, qsizetype caret, qsizetype selStart, qsizetype selEnd) const;

    // Replaces as the dialog was closed: with "&Alles ersetzen" (all) or "OK". Without confirmation
    // "OK" replaces the next occurrence, all every one; with confirmation every occurrence is asked
    // about (Yes replaces it and, after "OK", stops). Equal search and replacement texts skip every
    // occurrence. Returns the number of replacements.
    int replace(SearchDocument& doc, qsizetype caret, qsizetype selStart, qsizetype selEnd, bool all,
                const std::function<ReplaceAnswer(qsizetype start, qsizetype length)>& confirm) const;

private:
    const TextSearchState& m_state;
};

} // namespace ladora
