/*
 * Provides the shared frame of the element property dialogs. Subclasses put their controls into
 * body(), register them with watch(), and implement loadFields and writeFields. The Revert
 * button's enabled state is the only change flag: markChanged sets it for signals that arrive
 * outside load(), load() clears it, and OkBtnClick writes only when it is set. The first showEvent
 * moves the button row to the end of the tab order and then loads the fields.
 */
#include "design/ui/editdesignbase.h"

#include "design/ui/colorbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

TEditDesignBaseForm::TEditDesignBaseForm(QWidget* parent, const QString& title) : QDialog(parent)
{
    setWindowTitle(title);
    m_body = new QVBoxLayout;
    RevertBtn = new QToolButton(this);
    RevertBtn->setObjectName(QStringLiteral("RevertBtn"));
    RevertBtn->setAutoRaise(true);
    RevertBtn->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    RevertBtn->setToolTip(QStringLiteral("Änderungen verwerfen"));
    RevertBtn->setAccessibleName(QStringLiteral("Änderungen verwerfen"));
    RevertBtn->setEnabled(false);
    OkBtn = new QPushButton(QStringLiteral("&Nehmen"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RevertBtn);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_body);
    layout->addStretch();
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint as a fixed size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(RevertBtn, &QToolButton::clicked, this, &TEditDesignBaseForm::RevertBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TEditDesignBaseForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TEditDesignBaseForm::load()
{
    // The flag is set around loadFields so that the change signals fired by its setters do not
    // count as edits.
    m_loading = true;
    loadFields();
    m_loading = false;
    // Marks the first load as done, so later shows do not reload over the user's edits.
    m_loaded = true;
    // Right after a load the fields match the variables, so there is nothing to revert.
    RevertBtn->setEnabled(false);
}

bool TEditDesignBaseForm::changed() const
{
    // There is no separate flag: a change is whatever enabled the Revert button since the last
    // load.
    return RevertBtn->isEnabled();
}

void TEditDesignBaseForm::markChanged()
{
    if (!m_loading)
        RevertBtn->setEnabled(true);
}

void TEditDesignBaseForm::OkBtnClick()
{
    // Unchanged fields are not written, so a plain OK leaves the variables exactly as they were;
    // the dialog is accepted either way.
    if (changed())
        writeFields();
    accept();
}

void TEditDesignBaseForm::RevertBtnClick()
{
    load();
}

void TEditDesignBaseForm::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        // The button row was made before the dialog's own fields; Tab reaches it last.
        QWidget* last = nullptr;
        // Walks the whole focus chain once, back round to the dialog, keeping the last descendant
        // that takes Tab focus and is not one of the three buttons.
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (w != RevertBtn && w != OkBtn && w != CancelBtn && isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
                last = w;
        }
        // When no such field exists, the tab order is left as it is.
        if (last) {
            setTabOrder(last, RevertBtn);
            setTabOrder(RevertBtn, OkBtn);
            setTabOrder(OkBtn, CancelBtn);
        }
        // Loads before the base class shows the dialog, so the fields are already filled when it
        // appears.
        load();
    }
    QDialog::showEvent(event);
}

void TEditDesignBaseForm::watch(QAbstractButton* button)
{
    // Each watch overload connects the control's change signal to markChanged and drops the
    // signal's argument.
    connect(button, &QAbstractButton::toggled, this, &TEditDesignBaseForm::markChanged);
}

void TEditDesignBaseForm::watch(QSpinBox* spin)
{
    connect(spin, &QSpinBox::valueChanged, this, &TEditDesignBaseForm::markChanged);
}

void TEditDesignBaseForm::watch(QComboBox* combo)
{
    connect(combo, &QComboBox::currentIndexChanged, this, &TEditDesignBaseForm::markChanged);
}

void TEditDesignBaseForm::watch(QLineEdit* edit)
{
    connect(edit, &QLineEdit::textChanged, this, &TEditDesignBaseForm::markChanged);
}

void TEditDesignBaseForm::watch(TColorButton* button)
{
    connect(button, &TColorButton::colorChanged, this, &TEditDesignBaseForm::markChanged);
}

} // namespace ladora
