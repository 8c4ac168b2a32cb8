/*
 * Implements the single-line text dialog and its test hooks. The static ask() either consumes
 * answers queued by setNextText without showing anything, or builds a modal dialog, fills it from
 * its arguments and copies the edited text back when it is accepted. Three function-local statics
 * hold the hook state shared by all calls: the queue of answers, the log of proposals and the last
 * request; clearHooks resets all three. The dialog refuses a blank text only when an empty-text
 * message was set.
 */
#include "support/ui/editstring.h"
#include "support/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QQueue>
#include <QVBoxLayout>

namespace ladora {

namespace {

// Function-local statics are created on first use, so the hooks work before any dialog exists and
// keep their content across all calls of ask().
QQueue<QString>& nextTexts()
{
    static QQueue<QString> queue;
    return queue;
}

// Every proposal passed to ask(), in call order, shown or not, until clearHooks.
QStringList& shownLog()
{
    static QStringList log;
    return log;
}

// Overwritten by every ask(); clearHooks resets it to a default Request.
TShopEditStringForm::Request& lastAsked()
{
    static TShopEditStringForm::Request request;
    return request;
}

// The rounded info shape behind label and text box.
class InfoShape : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(160, 160, 160), 1.0));
        p.setBrush(QColor(215, 215, 215));
        // The half-pixel inset keeps the one-pixel antialiased border inside the widget's
        // rectangle; the corners have a radius of 10.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

} // namespace

TShopEditStringForm::TShopEditStringForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ShopEditStringForm"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 251, 255));
    setPalette(pal);

    auto* shape = new InfoShape(this);
    shape->setObjectName(QStringLiteral("InfoShape"));
    Label = new QLabel(QStringLiteral("Bezeichnung:"), shape);
    Label->setObjectName(QStringLiteral("Label"));
    Edit = new QLineEdit(shape);
    Edit->setObjectName(QStringLiteral("Edit"));
    // Matches ask()'s default; ask() replaces it through setMaxLength.
    Edit->setMaxLength(50);
    Edit->setMinimumWidth(280);
    Label->setBuddy(Edit);
    auto* shapeLayout = new QVBoxLayout(shape);
    shapeLayout->setContentsMargins(14, 10, 14, 12);
    shapeLayout->addWidget(Label);
    shapeLayout->addWidget(Edit);

    OkBtn = new QPushButton(QStringLiteral("&Nehmen"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    // As default button it lets Enter in the edit go through OkBtnClick and its blank check.
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(shape);
    layout->addLayout(buttons);

    connect(OkBtn, &QPushButton::clicked, this, &TShopEditStringForm::OkBtnClick);
    // Cancel rejects directly, without any check.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TShopEditStringForm::OkBtnClick()
{
    // A text of only blanks is refused only when emptyMessage is set; focus goes back to the edit
    // and the dialog stays open because accept() is not reached.
    if (!emptyMessage.isEmpty() && Edit->text().trimmed().isEmpty()) {
        Edit->setFocus();
        message(emptyMessage, MsgType::Information);
        return;
    }
    accept();
}

void TShopEditStringForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred after the base class has shown it, when width() and height() are final; without an
    // owner Qt's own placement stands.
    if (parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    // Selecting the whole proposal lets the first keystroke replace it.
    Edit->setFocus();
    Edit->selectAll();
}

bool TShopEditStringForm::ask(QWidget* owner, const QString& caption, const QString& label, int helpContext,
                              QString* text, const QString& emptyMessage, int maxLength)
{
    // Logged before any branch, so cancelled and queued calls appear as well.
    shownLog().append(*text);
    lastAsked() = {caption, label, helpContext, emptyMessage, maxLength};
    // With a non-empty queue the dialog is never shown, even if the answers run out inside the
    // loop.
    if (!nextTexts().isEmpty()) {
        // Queued answers are typed into the box: cut at its length, blanks refused like the button does.
        while (!nextTexts().isEmpty()) {
            const QString answer = nextTexts().dequeue();
            // A null QString, not merely an empty one, acts as "Abbruch".
            if (answer.isNull())
                return false;
            // Example: maxLength 5 and the answer "Kategorie" give "Kateg"; maxLength 0 keeps the
            // answer whole.
            const QString typed = maxLength > 0 ? answer.left(maxLength) : answer;
            if (!emptyMessage.isEmpty() && typed.trimmed().isEmpty()) {
                message(emptyMessage, MsgType::Information);
                continue;
            }
            *text = typed;
            return true;
        }
        // All remaining answers were blank and refused, which counts as a cancel.
        return false;
    }
    TShopEditStringForm form(owner);
    form.setWindowTitle(caption);
    form.Label->setText(label);
    // Stored as the dynamic property "helpContext"; zero or a negative value sets nothing.
    if (helpContext > 0)
        form.setProperty("helpContext", helpContext);
    form.setMaxLength(maxLength);
    form.Edit->setText(*text);
    form.emptyMessage = emptyMessage;
    // On cancel *text keeps the proposal; on acceptance it receives the text untrimmed.
    if (form.exec() != QDialog::Accepted)
        return false;
    *text = form.Edit->text();
    return true;
}

void TShopEditStringForm::setMaxLength(int maxLength)
{
    constexpr int kNoLimit = 32767; // QLineEdit's own default
    // Zero or a negative value maps to kNoLimit.
    Edit->setMaxLength(maxLength > 0 ? maxLength : kNoLimit);
}

void TShopEditStringForm::setNextText(const QString& text)
{
    nextTexts().enqueue(text);
}

void TShopEditStringForm::clearHooks()
{
    nextTexts().clear();
    shownLog().clear();
    lastAsked() = {};
}

QStringList TShopEditStringForm::shownTexts()
{
    return shownLog();
}

TShopEditStringForm::Request TShopEditStringForm::lastRequest()
{
    return lastAsked();
}

} // namespace ladora
