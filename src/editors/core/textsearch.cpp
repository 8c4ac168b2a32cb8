/*
 * Keeps the editor's search options and histories in one program-wide object, loaded from and
 * saved to settings, and runs find and replace on any SearchDocument. findOccurrence matches on a
 * plain string. TextSearcher derives the scope and starting offset from the state and the caret,
 * then selects or replaces through the document. replace reads the document's text afresh on each
 * pass, so offsets always refer to the current text.
 */
#include "editors/core/textsearch.h"

#include <QSettings>

namespace ladora {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool flag(const QSettings& s, const char* key, bool fallback)
{
    // Booleans are stored as 1 or 0; a missing key yields the fallback, and any nonzero stored
    // number counts as true.
    return s.value(QLatin1String(key), fallback ? 1 : 0).toInt() != 0;
}

} // namespace

TextSearchState& TextSearchState::shared()
{
    static TextSearchState state;
    return state;
}

void TextSearchState::read(const QSettings& s)
{
    backwards = flag(s, "SearchBackwards", false);
    caseSensitive = flag(s, "SearchCaseSensitive", false);
    fromCaret = flag(s, "SearchFromCaret", false);
    selectionOnly = flag(s, "SearchSelectionOnly", false);
    textAtCaret = flag(s, "SearchTextAtCaret", true);
    wholeWords = flag(s, "SearchWholeWords", false);
    confirmation = flag(s, "SearchConfirmation", true);
    searchText = s.value(QStringLiteral("SearchText")).toString();
    searchHistory = decodeHistory(s.value(QStringLiteral("SearchTextHistory")).toString());
    replaceText = s.value(QStringLiteral("ReplaceText")).toString();
    replaceHistory = decodeHistory(s.value(QStringLiteral("ReplaceTextHistory")).toString());
}

void TextSearchState::write(QSettings& s) const
{
    s.setValue(QStringLiteral("SearchBackwards"), backwards ? 1 : 0);
    s.setValue(QStringLiteral("SearchCaseSensitive"), caseSensitive ? 1 : 0);
    s.setValue(QStringLiteral("SearchFromCaret"), fromCaret ? 1 : 0);
    s.setValue(QStringLiteral("SearchSelectionOnly"), selectionOnly ? 1 : 0);
    s.setValue(QStringLiteral("SearchTextAtCaret"), textAtCaret ? 1 : 0);
    s.setValue(QStringLiteral("SearchWholeWords"), wholeWords ? 1 : 0);
    s.setValue(QStringLiteral("SearchConfirmation"), confirmation ? 1 : 0);
    s.setValue(QStringLiteral("SearchText"), searchText);
    s.setValue(QStringLiteral("SearchTextHistory"), encodeHistory(searchHistory));
    s.setValue(QStringLiteral("ReplaceText"), replaceText);
    s.setValue(QStringLiteral("ReplaceTextHistory"), encodeHistory(replaceHistory));
}

void TextSearchState::remember(QStringList& history, const QString& text)
{
    // Empty text never enters a history. Example: remembering "a" in [b, a, c] removes the old "a"
    // and gives [a, b, c]; an eleventh distinct entry pushes the oldest one out.
    if (text.isEmpty())
        return;
    history.removeAll(text);
    history.prepend(text);
    while (history.size() > kHistorySize)
        history.removeLast();
}

QString TextSearchState::encodeHistory(const QStringList& history)
{
    return history.join(QChar(1));
}

QStringList TextSearchState::decodeHistory(const QString& value)
{
    // Empty parts are dropped, and extra entries beyond kHistorySize are cut from the end.
    QStringList list = value.split(QChar(1), Qt::SkipEmptyParts);
    while (list.size() > kHistorySize)
        list.removeLast();
    return list;
}

qsizetype findOccurrence(const QString& text, const QString& what, qsizetype from, qsizetype scopeStart,
                         qsizetype scopeEnd, bool backwards, bool caseSensitive, bool wholeWords)
{
    if (what.isEmpty())
        return -1;
    // The scope is clamped into the text and never ends before it starts.
    scopeStart = qBound<qsizetype>(0, scopeStart, text.size());
    scopeEnd = qBound(scopeStart, scopeEnd, text.size());
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto fits = [&](qsizetype at) {
        if (at < scopeStart || at + what.size() > scopeEnd)
            return false;
        if (!wholeWords)
            return true;
        // Neighbours are checked in the whole text, not just the scope: searching "foo" in
        // "foo_bar" fails the after test because '_' is a word character.
        const bool before = at > 0 && isWordChar(text[at - 1]);
        const bool after = at + what.size() < text.size() && isWordChar(text[at + what.size()]);
        return !before && !after;
    };
    if (!backwards) {
        // Forward candidates start at max(from, scopeStart) and step one character, so overlapping
        // candidates are tried too.
        for (qsizetype at = text.indexOf(what, qMax(from, scopeStart), cs); at >= 0 && at + what.size() <= scopeEnd;
             at = text.indexOf(what, at + 1, cs)) {
            if (fits(at))
                return at;
        }
        return -1;
    }
    // Backwards the occurrence must end at or before from. Example: from 10 and a three-character
    // search text give start 7, and lastIndexOf finds a match beginning at 7 or earlier.
    qsizetype start = qMin(from, scopeEnd) - what.size();
    while (start >= scopeStart) {
        const qsizetype at = text.lastIndexOf(what, start, cs);
        if (at < scopeStart)
            return -1;
        if (fits(at))
            return at;
        start = at - 1;
    }
    return -1;
}

bool TextSearcher::find(SearchDocument& doc, qsizetype caret, qsizetype selStart, qsizetype selEnd) const
{
    const QString text = doc.text();
    const bool inSelection = m_state.selectionOnly && selEnd > selStart;
    const qsizetype scopeStart = inSelection ? selStart : 0;
    const qsizetype scopeEnd = inSelection ? selEnd : text.size();
    // Without from-caret the search begins at the scope edge for its direction: the end when
    // searching backwards, the start otherwise.
    qsizetype from = m_state.fromCaret ? caret : (m_state.backwards ? scopeEnd : scopeStart);
    const qsizetype at = findOccurrence(text, m_state.searchText, from, scopeStart, scopeEnd, m_state.backwards,
                                        m_state.caseSensitive, m_state.wholeWords);
    if (at < 0)
        return false;
    doc.select(at, m_state.searchText.size());
    return true;
}

int TextSearcher::replace(SearchDocument& doc, qsizetype caret, qsizetype selStart, qsizetype selEnd, bool all,
                          const std::function<ReplaceAnswer(qsizetype start, qsizetype length)>& confirm) const
{
    const QString& what = m_state.searchText;
    const QString& with = m_state.replaceText;
    if (what.isEmpty())
        return 0;
    const bool inSelection = m_state.selectionOnly && selEnd > selStart;
    qsizetype scopeStart = inSelection ? selStart : 0;
    qsizetype scopeEnd = inSelection ? selEnd : doc.text().size();
    qsizetype from = m_state.fromCaret ? caret : (m_state.backwards ? scopeEnd : scopeStart);
    // Equal texts still walk and select every occurrence but never replace one, so the count stays
    // 0.
    const bool same = what == with;
    bool ask = m_state.confirmation;
    int count = 0;
    for (;;) {
        const QString text = doc.text();
        const qsizetype at = findOccurrence(text, what, from, scopeStart, scopeEnd, m_state.backwards,
                                            m_state.caseSensitive, m_state.wholeWords);
        if (at < 0)
            break;
        doc.select(at, what.size());
        bool doReplace = !same;
        bool stop = false;
        if (doReplace && ask) {
            // Without a confirm callback the answer is Cancel, which ends the run with the
            // replacements so far.
            switch (confirm ? confirm(at, what.size()) : ReplaceAnswer::Cancel) {
            case ReplaceAnswer::Yes:
                stop = !all;
                break;
            case ReplaceAnswer::No:
                doReplace = false;
                break;
            case ReplaceAnswer::All:
                ask = false;
                all = true;
                break;
            case ReplaceAnswer::Cancel:
                return count;
            }
        } else if (doReplace && !all) {
            stop = true;
        }
        if (doReplace) {
            doc.replace(at, what.size(), with);
            ++count;
            // The scope end moves by the length difference so it stays on the same text; replacing
            // "ab" with "xyz" moves it one character right.
            scopeEnd += with.size() - what.size();
            // Forward search resumes after the inserted text, so a replacement that contains the
            // search text (a with aa) is not matched again.
            from = m_state.backwards ? at : at + with.size();
            doc.select(at, with.size());
        } else {
            // A skipped occurrence is passed over: backwards the next match must start at least
            // one character before at, forwards it starts after the occurrence.
            from = m_state.backwards ? at + what.size() - 1 : at + what.size();
        }
        if (stop)
            break;
        if (m_state.backwards && from <= scopeStart)
            break;
    }
    return count;
}

} // namespace ladora
