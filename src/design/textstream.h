#pragma once
#include "design/renderfill.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace ladora {

// A text handed on in pieces, for a page too large to be held in memory: it goes through the same
// steps as the whole text would, piece by piece, into its file. Each step gives exactly the result of
// its whole-text form, wherever the pieces are cut.
class TextSink
{
public:
    virtual ~TextSink() = default;
    virtual void put(QStringView piece) = 0;
    // The text is complete: what a step still holds goes on, then the next step finishes.
    virtual void finish() = 0;
};

// Collects the text.
class TextCollector : public TextSink
{
public:
    void put(QStringView piece) override { m_text.append(piece); }
    void finish() override {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// fillFirst() or fillAll() of one placeholder; also QString::replace() of a text by another.
class FillStep : public TextSink
{
public:
    FillStep(QString token, QString value, FillMode mode, TextSink& next);
    void put(QStringView piece) override;
    void finish() override;

private:
    void pass(bool last);
    QString m_token;
    QString m_value;
    FillMode m_mode;
    TextSink& m_next;
    QString m_held;
    bool m_done = false;
};

// stripCommentLines(). A line is judged once its first characters are certain; a long line (a
// sitemap is one) then goes on in pieces, only its last blanks wait.
class CommentLineStep : public TextSink
{
public:
    explicit CommentLineStep(TextSink& next) : m_next(next) {}
    void put(QStringView piece) override;
    void finish() override;

private:
    void take(QStringView part);
    void endLine();
    enum class State { Start, Kept, Dropped };
    TextSink& m_next;
    State m_state = State::Start;
    QString m_head;   // the line from its first non-blank character, while it is not judged yet
    QString m_blanks; // blanks at the end of a kept line so far
    QString m_out;
    bool m_first = true;
};

// The design placeholders of a table (PlaceholderTable::apply()).
class PlaceholderStep : public TextSink
{
public:
    PlaceholderStep(const PlaceholderTable& table, TextSink& next);
    void put(QStringView piece) override;
    void finish() override;

private:
    void pass(bool last);
    const PlaceholderTable& m_table;
    TextSink& m_next;
    std::vector<char> m_used;
    QString m_held;
    QString m_out;
};

// Lists as browsers and screen readers read them: a list that follows an entry ("</li><ul>") moves
// into that entry, a list straight inside a list gets an entry of its own, and "<dt>" entries of a
// list become "<li>". Only these bare lower-case tags are looked at; all other text passes as it is.
class ListNestingStep : public TextSink
{
public:
    explicit ListNestingStep(TextSink& next) : m_next(next) {}
    void put(QStringView piece) override;
    void finish() override;

private:
    void tag(QStringView t);
    void flushEnd();
    TextSink& m_next;
    QString m_held; // an unfinished tag at the end of a piece
    QString m_out;
    bool m_endHeld = false; // a "</li>" that waits for what follows it
    struct List
    {
        bool closesEntry = false; // it was moved into an entry (or got one): "</li>" follows its end
        bool entryOpen = false;
    };
    QList<List> m_lists;
};

// Hands the pieces on but not the end: a part of a text that goes on after it.
class PartOfText : public TextSink
{
public:
    explicit PartOfText(TextSink& next) : m_next(next) {}
    void put(QStringView piece) override { m_next.put(piece); }
    void finish() override {}

private:
    TextSink& m_next;
};

// The same text into two steps.
class TextTee : public TextSink
{
public:
    TextTee(TextSink& a, TextSink& b) : m_a(a), m_b(b) {}
    void put(QStringView piece) override
    {
        m_a.put(piece);
        m_b.put(piece);
    }
    void finish() override
    {
        m_a.finish();
        m_b.finish();
    }

private:
    TextSink& m_a;
    TextSink& m_b;
};

} // namespace ladora
