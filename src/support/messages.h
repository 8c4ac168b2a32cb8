#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace ladora {

// Every message box of both programs goes through here. The core only describes the box; the
// windowed library installs a handler that shows it. Tests queue answers with setNextAnswer() so a
// modal box never blocks, and unattended runs (no handler, or the automatic-start handler) answer
// with the box's default button.
enum class MsgType { Warning, Error, Information, Confirmation };
enum class MsgAnswer { Ok, Yes, No, Cancel };
enum class MsgButtons { Ok, YesNo, YesNoCancel };

struct MessageRequest
{
    MsgType type = MsgType::Information;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
    QString caption; // empty: the application title
    QString text;
    int helpId = 0;
    bool systemBox = false; // the "warning question/warning" family: a system box with its own caption
    QString link{};         // an address shown below the text, to be clicked or copied
};

class Messages
{
public:
    using Handler = std::function<MsgAnswer(const MessageRequest&)>;

    // The handler that shows the box (the windowed library sets one at start).
    static void setHandler(Handler handler);
    // Also copy every message to standard error (unattended runs).
    static void setEchoToStderr(bool on);
    // Test hook: the next box is not shown and returns this answer.
    static void setNextAnswer(MsgAnswer answer);
    static void clearNextAnswers();
    // What was asked or shown last, and how many boxes were shown so far (tests read these).
    static const MessageRequest& last();
    static int count();
    static void resetLog();

    static MsgAnswer show(const MessageRequest& request);
};

// The message functions every window uses.
bool confirm(const QString& text, int helpId = 0);
MsgAnswer confirmOrCancel(const QString& text, int helpId = 0);
bool warningQuestion(const QString& caption, const QString& text);
void warning(const QString& caption, const QString& text);
MsgAnswer warningWithCancel(const QString& caption, const QString& text);
void message(const QString& text, MsgType type, int helpId = 0);

} // namespace ladora
