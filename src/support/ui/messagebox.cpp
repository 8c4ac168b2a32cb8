#include "support/ui/messagebox.h"
#include "support/appstate.h"
#include "support/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace ladora {
namespace {

std::function<void(int)>& helpHandler()
{
    static std::function<void(int)> h;
    return h;
}

QMessageBox::StandardButton toButton(MsgAnswer a)
{
    switch (a) {
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

MsgAnswer toAnswer(int button, const MessageRequest& r)
{
    switch (button) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    default:
        return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : r.defaultAnswer;
    }
}

QMessageBox::Icon toIcon(MsgType t)
{
    switch (t) {
    case MsgType::Warning:
        return QMessageBox::Warning;
    case MsgType::Error:
        return QMessageBox::Critical;
    case MsgType::Confirmation:
        return QMessageBox::Question;
    case MsgType::Information:
        break;
    }
    return QMessageBox::Information;
}

// Restores a minimised application window and returns the window the box belongs to.
QWidget* restoreApplicationWindow()
{
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (w->isMinimized())
            w->showNormal();
    }
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* w : tops)
        if (w->isVisible() && !w->parentWidget() && w->isWindow() && !qobject_cast<QMessageBox*>(w))
            return w;
    return nullptr;
}

MsgAnswer showBox(const MessageRequest& r)
{
    QWidget* owner = restoreApplicationWindow();
    QMessageBox box(owner);
    box.setIcon(toIcon(r.type));
    QString caption = r.caption;
    if (caption.isEmpty())
        caption = appState().title.isEmpty() ? QString::fromLatin1(kDefaultTitle) : appState().title;
    box.setWindowTitle(caption);
    QString text = r.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    box.setProperty("helpId", r.helpId);

    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (r.buttons) {
    case MsgButtons::Ok:
        break;
    case MsgButtons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        escape = QMessageBox::No;
        break;
    case MsgButtons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(buttons);
    // German captions whatever the Qt translation loaded.
    if (auto* b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("&Ja"));
    if (auto* b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("&Nein"));
    if (auto* b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Abbrechen"));
    if (auto* b = box.button(QMessageBox::Ok))
        b->setText(QStringLiteral("OK"));
    const QMessageBox::StandardButton def = toButton(r.defaultAnswer);
    box.setDefaultButton(box.button(def) ? def : QMessageBox::NoButton);
    box.setEscapeButton(escape);

    if (r.helpId != 0) {
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &box);
        QObject::connect(f1, &QShortcut::activated, &box, [id = r.helpId] {
            if (helpHandler())
                helpHandler()(id);
        });
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    return toAnswer(clicked ? box.standardButton(clicked) : static_cast<int>(escape), r);
}

} // namespace

void installWidgetMessageHandler()
{
    Messages::setHandler(&showBox);
}

void setMessageHelpHandler(std::function<void(int)> handler)
{
    helpHandler() = std::move(handler);
}

} // namespace ladora
