/*
 * Asks for a single line of text. ask either takes the next text from a static queue filled by
 * setNextText or shows a TEditLineForm. On both paths the result is trimmed and a blank text is
 * refused with emptyMessage.
 */
#include "editors/lineinput.h"

#include "support/messages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QVBoxLayout>

namespace ladora {

namespace {
QQueue<QString>& nextTexts()
{
    // A function-local static, so every ask call shares one first-in, first-out queue, created on
    // first use.
    static QQueue<QString> q;
    return q;
}
} // namespace

TEditLineForm::TEditLineForm(QWidget* parent, const QString& caption, const QString& label, const QString& emptyMessage,
                             int maxLength)
    : QDialog(parent), m_emptyMessage(emptyMessage)
{
    setObjectName(QStringLiteral("TEditLineForm"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(label, this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit"));
    // A limit of zero or less keeps QLineEdit's default length.
    if (maxLength > 0)
        m_edit->setMaxLength(maxLength);
    m_label->setBuddy(m_edit);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&Nehmen"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(ok, &QPushButton::clicked, this, &TEditLineForm::OkBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

void TEditLineForm::setText(const QString& text)
{
    m_edit->setText(text);
    m_edit->selectAll();
}

QString TEditLineForm::text() const
{
    return m_edit->text().trimmed();
}

void TEditLineForm::OkBtnClick()
{
    // A blank entry leaves the dialog open with the focus back in the edit.
    if (text().isEmpty()) {
        message(m_emptyMessage, MsgType::Information);
        m_edit->setFocus();
        return;
    }
    accept();
}

bool TEditLineForm::ask(QWidget* parent, const QString& caption, const QString& label, const QString& emptyMessage,
                        int maxLength, QString* text)
{
    // A null queued text counts as cancel. Cutting happens before trimming: with maxLength 3, "
    // abcd" becomes " ab" and then "ab". A blank result shows the message and returns false, where
    // the dialog would stay open.
    if (!nextTexts().isEmpty()) {
        const QString next = nextTexts().dequeue();
        if (next.isNull())
            return false;
        // the hook types into the box like a user would: cut at the length, blank refused
        const QString cut = maxLength > 0 ? next.left(maxLength) : next;
        if (cut.trimmed().isEmpty()) {
            message(emptyMessage, MsgType::Information);
            return false;
        }
        *text = cut.trimmed();
        return true;
    }
    TEditLineForm form(parent, caption, label, emptyMessage, maxLength);
    // *text is shown preselected as the start value; on cancel it is left unchanged.
    form.setText(*text);
    if (form.exec() != QDialog::Accepted)
        return false;
    *text = form.text();
    return true;
}

void TEditLineForm::setNextText(const QString& text)
{
    nextTexts().enqueue(text);
}

void TEditLineForm::clearNextTexts()
{
    nextTexts().clear();
}

} // namespace ladora
