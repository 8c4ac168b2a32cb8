/*
 * Routes ladora::Messages requests to modal QMessageBox dialogs. installWidgetMessageHandler
 * registers showBox, which picks a parent window, lets prepareMessageBox set icon, caption, text,
 * German button texts, default and escape buttons and an optional F1 help shortcut, runs the box
 * and maps the clicked button back to a MsgAnswer. The help callback lives in a function-local
 * static set by setMessageHelpHandler and is looked up only when F1 is pressed, so it may be set
 * after boxes were prepared.
 */
#include "support/ui/messagebox.h"
#include "support/appstate.h"
#include "support/messages.h"
#include "support/ui/opendocument.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpacerItem>
#include <QStyle>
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
    // MsgAnswer::Ok falls through to this common return.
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
        // Any other button value gives Ok for an Ok-only box and the request's default answer
        // otherwise.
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
    // Parent preference: the active modal dialog, then the active window, then the first visible
    // top-level window that is not itself a message box; nullptr leaves the box without parent.
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* w : tops)
        if (w->isVisible() && !w->parentWidget() && w->isWindow() && !qobject_cast<QMessageBox*>(w))
            return w;
    return nullptr;
}

// The title bar shows the caption beside the window's icon and buttons; the box keeps room for all
// of it (the box's own allowance of 50 pixels cut captions under window managers).
void keepRoomForTitle(QMessageBox* box)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // Five title-bar heights are the allowance for icon and buttons. Example: a 200-pixel caption
    // with a 20-pixel title bar needs 300 pixels, capped at the screen's available width less 40.
    const int buttonsAndIcon = 5 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
    int needed = QFontMetrics(font).horizontalAdvance(box->windowTitle()) + buttonsAndIcon;
    if (const QScreen* screen = box->screen())
        needed = qMin(needed, screen->availableGeometry().width() - 40);
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid || needed <= 0)
        return;
    const QMargins m = grid->contentsMargins();
    // A zero-height spacer in a new bottom row spanning all columns forces the grid to that width
    // minus its margins.
    grid->addItem(new QSpacerItem(needed - m.left() - m.right(), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Dresses the box for the request and returns the button that Escape stands for.
QMessageBox::StandardButton prepareMessageBox(QMessageBox* box, const MessageRequest& r)
{
    box->setIcon(toIcon(r.type));
    QString caption = r.caption;
    if (caption.isEmpty())
        caption = appState().title.isEmpty() ? QString::fromLatin1(kDefaultTitle) : appState().title;
    box->setWindowTitle(caption);
    QString text = r.text;
    // "\r\n" is replaced first, so a pair becomes one line break rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (r.link.isEmpty()) {
        box->setText(text);
    } else {
        // the address can be clicked, and selected and copied like the text around it
        box->setTextFormat(Qt::RichText);
        // Text and address are HTML-escaped because the label shows rich text; line breaks become
        // "<br>".
        box->setText(
            text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")) +
            QStringLiteral("<br><br><a href=\"%1\">%2</a>").arg(r.link.toHtmlEscaped(), r.link.toHtmlEscaped()));
        box->setTextInteractionFlags(Qt::TextBrowserInteraction);
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            // Links go to openDocument instead of Qt's own opener, so web addresses and local
            // documents take the same path.
            label->setOpenExternalLinks(false);
            QObject::connect(label, &QLabel::linkActivated, box, [](const QString& link) { openDocument(link); });
        }
    }
    box->setProperty("helpId", r.helpId);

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
    box->setStandardButtons(buttons);
    // German captions whatever the Qt translation loaded.
    if (auto* b = box->button(QMessageBox::Yes))
        b->setText(QStringLiteral("&Ja"));
    if (auto* b = box->button(QMessageBox::No))
        b->setText(QStringLiteral("&Nein"));
    if (auto* b = box->button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Abbrechen"));
    if (auto* b = box->button(QMessageBox::Ok))
        b->setText(QStringLiteral("OK"));
    const QMessageBox::StandardButton def = toButton(r.defaultAnswer);
    // A default answer whose button is not in the box, such as Cancel on a Yes/No box, leaves the
    // box without a default button.
    box->setDefaultButton(box->button(def) ? def : QMessageBox::NoButton);
    box->setEscapeButton(escape);
    keepRoomForTitle(box);

    if (r.helpId != 0) {
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), box);
        // The id is captured by value; when no handler is set at the moment F1 is pressed, nothing
        // happens.
        QObject::connect(f1, &QShortcut::activated, box, [id = r.helpId] {
            if (helpHandler())
                helpHandler()(id);
        });
    }
    return escape;
}

MsgAnswer showBox(const MessageRequest& r)
{
    QMessageBox box(restoreApplicationWindow());
    const QMessageBox::StandardButton escape = prepareMessageBox(&box, r);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Without a clicked button the escape button computed in prepareMessageBox stands in, so a
    // Yes/No box yields No.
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
