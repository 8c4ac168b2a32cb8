/*
 * Start dialog that lets the user open the demo shop, create a shop or pick an existing one, and
 * accepts only once the chosen action has succeeded. OkBtnClick dispatches on the checked radio
 * button, while every other way out goes through reject, which asks before ending unless a fatal
 * error is already set. run skips the dialog entirely when a shop was requested and no fatal error
 * occurred.
 */
#include "app/shoptyp.h"
#include "app/appsettings.h"
#include "app/shopnew.h"
#include "app/shopselector.h"
#include "support/appstate.h"
#include "support/messages.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ladora {

TShopTypForm::TShopTypForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShopTypForm"));
    setWindowTitle(titleWithVersion());
    setMinimumWidth(320); // the caption must fit

    m_demo = new QRadioButton(QStringLiteral("Demo Shop öffnen"), this);
    m_demo->setObjectName(QStringLiteral("DemoRadio"));
    m_new = new QRadioButton(QStringLiteral("Neuen Shop anlegen"), this);
    m_new->setObjectName(QStringLiteral("NewRadio"));
    m_open = new QRadioButton(QStringLiteral("Shop öffnen"), this);
    m_open->setObjectName(QStringLiteral("OpenRadio"));
    m_demo->setChecked(true);
    // Demo is checked first as the fallback; with at least one live shop the open choice replaces
    // it as the default, and with none the open choice cannot be picked at all.
    if (shopRegister().liveShops().isEmpty())
        m_open->setEnabled(false);
    else
        m_open->setChecked(true);

    auto* ok = new QPushButton(QStringLiteral("&Wählen"), this);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_demo);
    layout->addWidget(m_new);
    layout->addWidget(m_open);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TShopTypForm::OkBtnClick);
    connect(cancel, &QPushButton::clicked, this, &TShopTypForm::reject);
}

void TShopTypForm::OkBtnClick()
{
    bool done = false;
    if (m_demo->isChecked()) {
        done = openDemoShop();
    } else if (m_open->isChecked()) {
        // The current shop is passed in as the starting value and written back only when the
        // selector returns true.
        QString name = appState().currentShop;
        if (TShopSelectorForm::select(this, QStringLiteral("Shop öffnen"), &name)) {
            appState().currentShop = name;
            done = true;
        }
    } else if (m_new->isChecked()) {
        done = TShopNewForm::run(this);
    }
    // A failed action without a fatal error keeps the dialog open for another choice; with a fatal
    // error it closes through the base reject, so no quit question is asked.
    if (done)
        accept();
    else if (appState().fatalError)
        QDialog::reject();
}

bool TShopTypForm::confirmQuit()
{
    return confirm(QStringLiteral("Wollen Sie das Programm wirklich beenden?"));
}

void TShopTypForm::reject()
{
    if (appState().fatalError || confirmQuit())
        QDialog::reject();
}

void TShopTypForm::closeEvent(QCloseEvent* event)
{
    // The close button and Escape both end up in reject(), which asks.
    event->ignore();
    reject();
}

bool TShopTypForm::run(QWidget* parent)
{
    if (appState().shopRequested && !appState().fatalError)
        return true;
    TShopTypForm form(parent);
    // A fatal error raised during exec counts as failure even when the dialog was accepted.
    return form.exec() == QDialog::Accepted && !appState().fatalError;
}

} // namespace ladora
