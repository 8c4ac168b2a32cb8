/*
 * Streaming forms of text steps: each is a TextSink that takes pieces through put(), passes its
 * output to the next sink and holds back only what a later piece could still change. That held
 * text is the tail that might begin a token (FillStep, PlaceholderStep), the unjudged start and
 * trailing blanks of a line (CommentLineStep), or a cut tag and a pending "</li>"
 * (ListNestingStep). Steps are chained by reference, so a sink must outlive the steps that feed
 * it. finish() releases what is held and then finishes the next sink, so it comes after the last
 * put().
 */
#include "design/textstream.h"

#include "design/render.h"
#include "design/textappend.h"

namespace ladora {

FillStep::FillStep(QString token, QString value, FillMode mode, TextSink& next)
    : m_token(std::move(token)), m_value(std::move(value)), m_mode(mode), m_next(next)
{
}

void FillStep::put(QStringView piece)
{
    // Once First mode has replaced its token and nothing waits, pieces go on untouched and are not
    // copied into m_held.
    if (m_done && m_held.isEmpty()) {
        m_next.put(piece);
        return;
    }
    m_held.append(piece);
    pass(false);
}

void FillStep::finish()
{
    pass(true);
    m_next.finish();
}

void FillStep::pass(bool last)
{
    const QStringView text(m_held);
    QString out;
    qsizetype from = 0;
    // An empty token never matches. In First mode the loop ends after the first replacement.
    while (!m_done && !m_token.isEmpty()) {
        const qsizetype at = findText(text, from, m_token);
        if (at < 0)
            break;
        out.append(text.mid(from, at - from));
        out.append(m_value);
        from = at + m_token.size();
        m_done = m_mode == FillMode::First;
    }
    // The end may be the start of a placeholder the next piece completes.
    qsizetype keep = text.size();
    // Holds at most the token's size minus one characters, and never any before from, which are
    // already replaced. With token "{X}" and held "ab{", keep is 3 - 2 = 1, so "a" goes on and
    // "b{" waits.
    if (!last && !m_done)
        keep = qMax(from, text.size() - qMax<qsizetype>(0, m_token.size() - 1));
    out.append(text.mid(from, keep - from));
    // Removed only after out is built, because text is a view of m_held.
    m_held.remove(0, keep);
    if (!out.isEmpty())
        m_next.put(out);
}

namespace {

// Judged as stripCommentLines() judges a trimmed line.
bool droppedLine(QStringView line)
{
    // kJudged is the length of "// -->", so its first six characters are all this test ever reads
    // of a line.
    return line.isEmpty() || line.startsWith(u"///") || (line.startsWith(u"// ") && !line.startsWith(u"// -->"));
}

// Enough of the start of a trimmed line to judge it.
constexpr qsizetype kJudged = 6;

qsizetype lastNonBlank(QStringView text)
{
    // Index of the last non-space character; -1 for an empty or all-blank text.
    qsizetype i = text.size() - 1;
    while (i >= 0 && text[i].isSpace())
        --i;
    return i;
}

} // namespace

void CommentLineStep::put(QStringView piece)
{
    // Each put() emits at most one piece, built here. Kept lines are joined by LF whatever their
    // own ending was, and no line end follows the last line.
    m_out.clear();
    qsizetype from = 0;
    while (from < piece.size()) {
        const qsizetype end = findLineEnd(piece, from);
        take(piece.mid(from, end - from));
        // No line end in the rest: the line goes on in the next piece, so it is not ended here.
        if (end == piece.size())
            break;
        endLine();
        // CR LF split between two pieces makes an empty line here, which is dropped like any other.
        from = end + ((piece[end] == u'\r' && end + 1 < piece.size() && piece[end + 1] == u'\n') ? 2 : 1);
    }
    if (!m_out.isEmpty())
        m_next.put(m_out);
}

void CommentLineStep::take(QStringView part)
{
    switch (m_state) {
    case State::Dropped:
        return;
    case State::Start: {
        // Leading blanks are skipped only until the line's first non-blank, because the trimmed
        // line starts there.
        if (m_head.isEmpty()) {
            qsizetype i = 0;
            while (i < part.size() && part[i].isSpace())
                ++i;
            part = part.mid(i);
        }
        m_head.append(part);
        // The first characters are certain once a non-blank follows them.
        const qsizetype last = lastNonBlank(m_head);
        // With fewer than kJudged characters up to a non-blank, trailing blanks could still be
        // trimmed away, so the verdict waits. A head "// a" (last non-blank at 3) waits.
        if (last < kJudged - 1)
            return;
        if (droppedLine(QStringView(m_head).left(kJudged))) {
            m_state = State::Dropped;
        } else {
            m_state = State::Kept;
            if (!m_first)
                m_out.append(u'\n');
            m_first = false;
            m_out.append(QStringView(m_head).left(last + 1));
            // Blanks after the last non-blank wait in m_blanks and go out only if more text
            // follows on this line.
            m_blanks = m_head.mid(last + 1);
        }
        m_head.clear();
        return;
    }
    case State::Kept: {
        const qsizetype last = lastNonBlank(part);
        // An all-blank part may be the line's end, so it only joins the waiting blanks.
        if (last < 0) {
            m_blanks.append(part);
            return;
        }
        m_out.append(m_blanks);
        m_blanks.clear();
        m_out.append(part.left(last + 1));
        m_blanks.append(part.mid(last + 1));
        return;
    }
    }
}

void CommentLineStep::endLine()
{
    // A line that ended before it could be judged is judged whole, trimmed, here. A Kept line is
    // already written and a Dropped one never is.
    if (m_state == State::Start) {
        const QStringView line = QStringView(m_head).trimmed();
        if (!droppedLine(line)) {
            if (!m_first)
                m_out.append(u'\n');
            m_first = false;
            m_out.append(line);
        }
    }
    m_head.clear();
    // The blanks still waiting on a kept line are its trailing blanks and are lost, as trimming
    // would lose them.
    m_blanks.clear();
    m_state = State::Start;
}

void CommentLineStep::finish()
{
    m_out.clear();
    // Ends the last line even without a line end. After a final newline the head is empty, and
    // that empty line is dropped.
    endLine();
    if (!m_out.isEmpty())
        m_next.put(m_out);
    m_next.finish();
}

// m_used has one zero entry per table row and is handed to every applyPart() call, so it spans all
// pieces of the text.
PlaceholderStep::PlaceholderStep(const PlaceholderTable& table, TextSink& next)
    : m_table(table), m_next(next), m_used(std::size_t(table.size()), 0)
{
}

void PlaceholderStep::put(QStringView piece)
{
    m_held.append(piece);
    pass(false);
}

void PlaceholderStep::finish()
{
    pass(true);
    m_next.finish();
}

void PlaceholderStep::pass(bool last)
{
    // A brace the text has not closed yet may open a placeholder; it waits, unless it is already
    // too far back to be one.
    qsizetype cut = m_held.size();
    if (!last) {
        const qsizetype open = m_held.lastIndexOf(QLatin1Char('{'));
        // Example: held "ab{pr" with a longest token of 8. The brace is 3 from the end and
        // unclosed, so "ab" is applied and "{pr" waits. A brace 8 or more characters from the end
        // goes through.
        if (open >= 0 && findChar(m_held, open, u'}') < 0 && m_held.size() - open < m_table.longestToken())
            cut = open;
    }
    m_out.clear();
    m_table.applyPart(QStringView(m_held).left(cut), m_out, m_used);
    m_held.remove(0, cut);
    if (!m_out.isEmpty())
        m_next.put(m_out);
}

// ---- list nesting --------------------------------------------------------------------------------

namespace {

const QStringView kListTags[] = {u"<ul>", u"</ul>", u"<li>", u"</li>", u"<dt>", u"</dt>"};

} // namespace

void ListNestingStep::put(QStringView piece)
{
    m_out.clear();
    QString joined;
    // A tag cut at the end of the previous piece is joined with this one, so the scan sees it
    // whole.
    if (!m_held.isEmpty()) {
        joined = m_held;
        joined.append(piece);
        m_held.clear();
        piece = joined;
    }
    qsizetype from = 0;
    qsizetype at = 0;
    while ((at = piece.indexOf(u'<', at)) >= 0) {
        const QStringView rest = piece.mid(at);
        QStringView found;
        bool maybe = false;
        for (QStringView t : kListTags) {
            if (rest.startsWith(t)) {
                found = t;
                break;
            }
            // maybe means the rest is shorter than a tag and could still become it, as "<u" or
            // "</l" at the end of a piece does.
            maybe = maybe || (rest.size() < t.size() && t.startsWith(rest));
        }
        // Held until the next piece; the text before it still goes out below.
        if (found.isEmpty() && maybe) {
            m_held = rest.toString();
            break;
        }
        if (found.isEmpty()) {
            ++at;
            continue;
        }
        if (at > from) {
            const QStringView text = piece.mid(from, at - from);
            // Text between tags releases a pending "</li>" only when it is not blank, so
            // "</li>\n<ul>" still puts the list into the entry.
            if (!text.trimmed().isEmpty())
                flushEnd();
            m_out.append(text);
        }
        tag(found);
        at += found.size();
        from = at;
    }
    // A held tag start is cut from the rest that goes out now.
    const qsizetype end = m_held.isEmpty() ? piece.size() : piece.size() - m_held.size();
    if (end > from) {
        const QStringView text = piece.mid(from, end - from);
        if (!text.trimmed().isEmpty())
            flushEnd();
        m_out.append(text);
    }
    // One piece on for each piece in: the steps after this one pay per piece, not per character.
    if (!m_out.isEmpty())
        m_next.put(m_out);
}

void ListNestingStep::flushEnd()
{
    if (m_endHeld) {
        m_out.append(u"</li>");
        m_endHeld = false;
    }
}

void ListNestingStep::tag(QStringView t)
{
    // "<dt>" opens an entry like "<li>" and is written as "<li>". An earlier pending "</li>" goes
    // out first.
    if (t == u"<li>" || t == u"<dt>") {
        flushEnd();
        m_out.append(u"<li>");
        if (!m_lists.isEmpty())
            m_lists.last().entryOpen = true;
    } else if (t == u"</li>" || t == u"</dt>") {
        flushEnd();
        // The end waits: a "<ul>" right after it (blanks aside) keeps the entry open around that
        // list.
        m_endHeld = true;
        if (!m_lists.isEmpty())
            m_lists.last().entryOpen = false;
    } else if (t == u"<ul>") {
        List list;
        // Example: "<li>a</li> <ul>" becomes "<li>a <ul>", and the entry's "</li>" is written
        // after the list's "</ul>".
        if (m_endHeld) {
            m_endHeld = false; // the entry before stays open around this list
            list.closesEntry = true;
        } else if (!m_lists.isEmpty() && !m_lists.last().entryOpen) {
            m_out.append(u"<li>");
            list.closesEntry = true;
        }
        if (!m_lists.isEmpty())
            m_lists.last().entryOpen = true;
        m_out.append(u"<ul>");
        m_lists.append(list);
    } else { // </ul>
        // The last entry of the closing list ends before its "</ul>". An "</ul>" with no open list
        // is written and changes nothing else.
        flushEnd();
        m_out.append(u"</ul>");
        if (!m_lists.isEmpty()) {
            const List list = m_lists.takeLast();
            if (list.closesEntry) {
                m_out.append(u"</li>");
                if (!m_lists.isEmpty())
                    m_lists.last().entryOpen = false;
            }
        }
    }
}

void ListNestingStep::finish()
{
    m_out.clear();
    // An unfinished tag left at the end goes out as plain text. Lists still open are not closed.
    if (!m_held.isEmpty()) {
        flushEnd();
        m_out.append(m_held);
        m_held.clear();
    }
    flushEnd();
    if (!m_out.isEmpty())
        m_next.put(m_out);
    m_next.finish();
}

} // namespace ladora
