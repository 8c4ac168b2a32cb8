/*
 * Routes every message box through one shared state: an optional handler, a queue of answers for
 * tests, the last request and a counter. show() records each request and echoes it to standard
 * error when asked to, or when no handler is set. It then answers from the queue first, otherwise
 * with the default button when there is no handler, and otherwise through the handler. The free
 * functions only fill in a request and map its answer.
 */
#include "support/messages.h"

#include <QList>
#include <cstdio>

namespace ladora {
namespace {

struct State
{
    Messages::Handler handler;
    QList<MsgAnswer> queued;
    MessageRequest last;
    int count = 0;
    bool echo = false;
};

State& state()
{
    // A single instance is created on first use and shared by every caller, so a handler or queued
    // answer set anywhere affects all later boxes.
    static State s;
    return s;
}

} // namespace

void Messages::setHandler(Handler handler)
{
    state().handler = std::move(handler);
}
void Messages::setEchoToStderr(bool on)
{
    state().echo = on;
}
void Messages::setNextAnswer(MsgAnswer answer)
{
    state().queued.append(answer);
}
void Messages::clearNextAnswers()
{
    state().queued.clear();
}
const MessageRequest& Messages::last()
{
    return state().last;
}
int Messages::count()
{
    return state().count;
}

void Messages::resetLog()
{
    state().last = MessageRequest();
    state().count = 0;
}

MsgAnswer Messages::show(const MessageRequest& request)
{
    State& s = state();
    s.last = request;
    ++s.count;
    // Without a handler the text always goes to standard error, so an unattended run still leaves
    // a trace; the "\r" paragraph breaks become "\n" for the terminal.
    if (s.echo || !s.handler) {
        QString text = request.text;
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (!request.link.isEmpty())
            text += QLatin1String("\n") + request.link;
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    // Queued answers win even over an installed handler and are used first in, first out, one per
    // box: two setNextAnswer() calls answer the next two boxes.
    if (!s.queued.isEmpty())
        return s.queued.takeFirst();
    if (!s.handler)
        return request.defaultAnswer;
    return s.handler(request);
}

bool confirm(const QString& text, int helpId)
{
    // Only Yes counts as agreement, and the default is Yes, so an unattended run confirms.
    return Messages::show({MsgType::Confirmation, MsgButtons::YesNo, MsgAnswer::Yes, {}, text, helpId, false}) ==
           MsgAnswer::Yes;
}

MsgAnswer confirmOrCancel(const QString& text, int helpId)
{
    return Messages::show({MsgType::Confirmation, MsgButtons::YesNoCancel, MsgAnswer::Yes, {}, text, helpId, false});
}

bool warningQuestion(const QString& caption, const QString& text)
{
    // The default is No, so an unattended run declines a warning question.
    return Messages::show({MsgType::Warning, MsgButtons::YesNo, MsgAnswer::No, caption, text, 0, true}) ==
           MsgAnswer::Yes;
}

void warning(const QString& caption, const QString& text)
{
    Messages::show({MsgType::Warning, MsgButtons::Ok, MsgAnswer::Ok, caption, text, 0, true});
}

MsgAnswer warningWithCancel(const QString& caption, const QString& text)
{
    // Here the default is Cancel, so an unattended run backs out.
    return Messages::show({MsgType::Warning, MsgButtons::YesNoCancel, MsgAnswer::Cancel, caption, text, 0, true});
}

void message(const QString& text, MsgType type, int helpId)
{
    Messages::show({type, MsgButtons::Ok, MsgAnswer::Ok, {}, text, helpId, false});
}

} // namespace ladora
