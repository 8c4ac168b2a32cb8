/*
 * Builds the "Positionierung" tool window from three checkable tool buttons in one exclusive
 * group. Each button's group id is its position value (1, 2 or 4), and clicking it emits
 * positionClicked with that value. The constructor fetches the buttons back from the group by
 * those ids, so value, setValue and clear all work on the same three pointers. The user cannot
 * close the window: closeEvent accepts only while closeByOwner holds m_closing raised around
 * close().
 */
#include "editors/linkpositionform.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

TLinkPositionForm::TLinkPositionForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TLinkPositionForm"));
    setWindowTitle(QStringLiteral("Positionierung"));
    setProperty("helpContext", 18106);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Auf die gewünschte\nPosition klicken"), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    const struct
    {
        const char* name;
        const char* caption;
        int value;
    } buttons[] = {
        {"MenuBtn", "Menü", 1}, {"AboveBtn", "Oberhalb Kategorien", 2}, {"BelowBtn", "Unterhalb Kategorien", 4}};
    for (const auto& b : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf8(b.caption));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(button, b.value);
        layout->addWidget(button);
        const int value = b.value;
        // The value is copied into a local because the lambda outlives the constructor. Capturing
        // b, a reference into the local array, would leave it pointing at a destroyed element.
        connect(button, &QToolButton::clicked, this, [this, value] { emit positionClicked(value); });
    }
    MenuBtn = qobject_cast<QToolButton*>(group->button(1));
    AboveBtn = qobject_cast<QToolButton*>(group->button(2));
    BelowBtn = qobject_cast<QToolButton*>(group->button(4));
    // A fresh form starts with "Unterhalb Kategorien" (4) pressed.
    BelowBtn->setChecked(true);
}

int TLinkPositionForm::value() const
{
    return (MenuBtn->isChecked() ? 1 : 0) + (AboveBtn->isChecked() ? 2 : 0) + (BelowBtn->isChecked() ? 4 : 0);
}

void TLinkPositionForm::setValue(int posi)
{
    if (posi == 1)
        MenuBtn->setChecked(true);
    else if (posi == 2)
        AboveBtn->setChecked(true);
    else if (posi == 4)
        BelowBtn->setChecked(true);
}

void TLinkPositionForm::clear()
{
    for (QToolButton* b : {MenuBtn, AboveBtn, BelowBtn}) {
        // An exclusive group refuses setChecked(false) on its checked button, so exclusivity is
        // lifted for that one call and then restored.
        b->group()->setExclusive(false);
        b->setChecked(false);
        b->group()->setExclusive(true);
    }
}

void TLinkPositionForm::placeAtScreenCorner()
{
    // adjustSize runs first so that frameGeometry's width matches the laid-out buttons before the
    // position is derived from it.
    adjustSize();
    QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // right() is left + width - 1, so on a 1920-wide screen with a 200-pixel frame, x = 1919 - 200
    // = 1719 and the frame ends at pixel 1918, one pixel in from the edge; the window also sits
    // one pixel below the top.
    move(area.right() - frameGeometry().width(), area.top() + 1);
}

void TLinkPositionForm::closeByOwner()
{
    m_closing = true;
    // The flag drops again once close() returns, so later closes by the user are refused as
    // before.
    close();
    m_closing = false;
}

void TLinkPositionForm::closeEvent(QCloseEvent* event)
{
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

} // namespace ladora
