/*
 * Builds the "Neuen Shop anlegen" dialog and checks its input before a shop is created. The three
 * radio buttons sit in one button group whose ids 0, 1 and 2 are the tags that selectedTag()
 * returns and OkBtnClick() turns into a source: none, the demo shop, or the shop picked through
 * the shop selector into the read-only import field. OkBtnClick() checks in a fixed order: a name
 * is given, it is not the demo shop's name, checkShopDuplicate() passes, and a shop to import is
 * chosen. Only a successful createShop() accepts the dialog, which run() reports as true.
 */
#include "app/shopnew.h"
#include "app/shopselector.h"
#include "support/appstate.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/namecheck.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ladora {

TShopNewForm::TShopNewForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShopNewForm"));
    setWindowTitle(QStringLiteral("Neuen Shop anlegen"));

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("NameEdit"));
    auto* nameLabel = new QLabel(QStringLiteral("Name des neuen Shops:"), this);
    nameLabel->setBuddy(m_name);

    const char* const captions[3] = {"Leeren Shop anlegen", "Shop mit Daten aus Demoshop",
                                     "Shop mit Daten aus anderem Shop importieren"};
    auto* group = new QButtonGroup(this);
    for (int tag = 0; tag < 3; ++tag) {
        m_radios[tag] = new QRadioButton(QString::fromUtf8(captions[tag]), this);
        m_radios[tag]->setObjectName(QStringLiteral("RadioButton%1").arg(tag));
        group->addButton(m_radios[tag], tag);
    }
    // Demo data is the default source; the register check below may replace it with the import
    // option.
    m_radios[1]->setChecked(true);

    m_import = new QLineEdit(this);
    m_import->setObjectName(QStringLiteral("ImportEdit"));
    m_import->setReadOnly(true);
    auto* importLabel = new QLabel(QStringLiteral("Name des zu importierenden Shops:"), this);
    m_importBtn = new QPushButton(QStringLiteral("Importieren..."), this);
    m_importBtn->setObjectName(QStringLiteral("ImportBtn"));

    auto* ok = new QPushButton(QStringLiteral("&Wählen"), this);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    for (QRadioButton* r : m_radios)
        layout->addWidget(r);
    layout->addWidget(importLabel);
    auto* importRow = new QHBoxLayout;
    importRow->addWidget(m_import, 1);
    importRow->addWidget(m_importBtn);
    layout->addLayout(importRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // With no live shop to import from, the import option is disabled and demo data stays checked;
    // otherwise the import option becomes the preselected source.
    if (shopRegister().liveShops().isEmpty())
        m_radios[2]->setEnabled(false);
    else
        m_radios[2]->setChecked(true);

    // idToggled fires for both the button losing and the button gaining the check;
    // updateImportButton only reads the import radio, so each call leaves the right state.
    connect(group, &QButtonGroup::idToggled, this, &TShopNewForm::updateImportButton);
    connect(m_importBtn, &QPushButton::clicked, this, &TShopNewForm::ImportBtnClick);
    connect(ok, &QPushButton::clicked, this, &TShopNewForm::OkBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Needed once by hand: the setChecked calls above ran before this connection, so no toggle
    // reached updateImportButton.
    updateImportButton();
}

int TShopNewForm::selectedTag() const
{
    for (int tag = 0; tag < 3; ++tag) {
        if (m_radios[tag]->isChecked())
            return tag;
    }
    // Fallback when no radio is checked; it matches the demo default.
    return 1;
}

void TShopNewForm::updateImportButton()
{
    m_importBtn->setEnabled(m_radios[2]->isChecked());
}

void TShopNewForm::ImportBtnClick()
{
    // The list starts on the open shop, as every shop list does.
    QString name = appState().currentShop;
    // The open shop goes in as the proposal, and the field only changes when the user picks a
    // shop; a cancelled selection leaves the earlier choice.
    if (TShopSelectorForm::select(this, QStringLiteral("Shop importieren"), &name))
        m_import->setText(name);
}

void TShopNewForm::OkBtnClick()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        message(QStringLiteral("Geben Sie einen Namen an!"), MsgType::Information);
        m_name->setFocus();
        return;
    }
    // The demo shop has no register line, but its name is taken all the same.
    if (isDemoShopName(name)) {
        // A copy is needed because name is const and QString::replace changes its own string; for
        // example, 'A&B' goes into the message text as 'A&&B'.
        QString shown = name;
        message(
            QStringLiteral("Shop '%1' existiert bereits!").arg(shown.replace(QLatin1Char('&'), QLatin1String("&&"))),
            MsgType::Warning);
        m_name->setFocus();
        return;
    }
    // A false result only puts focus back on the name field; nothing is reported here.
    if (!checkShopDuplicate(name)) {
        m_name->setFocus();
        return;
    }
    const int tag = selectedTag();
    // Only the import source needs a picked shop; focus stays where it is because the import field
    // is read-only and filled by the button.
    if (tag == 2 && m_import->text().isEmpty()) {
        message(QStringLiteral("Wählen Sie einen zu importierenden Shop!"), MsgType::Information);
        return;
    }
    // For example, tag 0 passes an empty source, tag 1 the demo shop's fixed name, and tag 2 with
    // "Alt" in the field calls createShop(name, "Alt").
    const QString source = tag == 0 ? QString() : (tag == 1 ? QString::fromLatin1(kDemoShopName) : m_import->text());
    if (createShop(name, source)) {
        accept();
        return;
    }
    // After an ordinary failure the dialog stays open for another try; after a fatal error it is
    // rejected, so run() returns false.
    if (appState().fatalError)
        reject();
}

bool TShopNewForm::run(QWidget* parent)
{
    TShopNewForm form(parent);
    // exec() blocks until the dialog closes; Accepted comes only from OkBtnClick after createShop
    // succeeded.
    return form.exec() == QDialog::Accepted;
}

} // namespace ladora
