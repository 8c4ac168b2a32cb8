/*
 * Shows the live shops from the shop register in a list, sorted case-insensitively with German
 * collation, preselects a proposed name and returns the chosen one. The OK button is enabled only
 * while a row is selected. Both it and a double click go through OkBtnClick, which accepts only
 * with a non-empty selection. Window placement is restored in the constructor and saved in the
 * destructor under one fixed key, so every instance shares it.
 */
#include "app/shopselector.h"
#include "app/appsettings.h"
#include "support/shopregister.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ladora {

namespace {
// One key for all selector dialogs, so each opens where the last one was closed.
const QString kPlacementKey = QStringLiteral("TShopSelectorForm");
}

TShopSelectorForm::TShopSelectorForm(const QString& caption, const QString& proposal, QWidget* parent, int helpId)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ShopSelectorForm"));
    setWindowTitle(caption);
    setProperty("helpContext", helpId);
    resize(300, 320);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ShopList"));
    m_ok = new QPushButton(QStringLiteral("&Wählen"), this);
    m_ok->setObjectName(QStringLiteral("OkBtn"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    QStringList names = shopRegister().liveShops();
    // German collation sorts umlauts next to their base letters, so "Ärmel" comes before
    // "Zubehör"; with case ignored, "demo" and "Demo" sort together.
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    m_list->addItems(names);
    // The proposal must match exactly. If it doesn't, the first row is taken; an empty list keeps
    // row -1, so nothing is current and OK stays disabled.
    int row = names.indexOf(proposal);
    if (row < 0 && !names.isEmpty())
        row = 0;
    // In the list's default single-selection mode this also selects the row, which updateButtons()
    // below reads.
    m_list->setCurrentRow(row);

    connect(m_list, &QListWidget::itemSelectionChanged, this, &TShopSelectorForm::updateButtons);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TShopSelectorForm::OkBtnClick);
    connect(m_ok, &QPushButton::clicked, this, &TShopSelectorForm::OkBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    updateButtons();
    // This runs after the default resize, so a saved placement overrides the 300×320 size.
    restorePlacement(this, kPlacementKey);
}

TShopSelectorForm::~TShopSelectorForm()
{
    // Saved on every close, accepted or cancelled.
    savePlacement(this, kPlacementKey);
}

QString TShopSelectorForm::selectedName() const
{
    const auto items = m_list->selectedItems();
    // The first selected entry, or an empty string when nothing is selected.
    return items.isEmpty() ? QString() : items.constFirst()->text();
}

void TShopSelectorForm::updateButtons()
{
    m_ok->setEnabled(!m_list->selectedItems().isEmpty());
}

void TShopSelectorForm::OkBtnClick()
{
    if (!selectedName().isEmpty())
        accept();
}

bool TShopSelectorForm::select(QWidget* parent, const QString& caption, QString* name, int helpId)
{
    TShopSelectorForm form(caption, *name, parent, helpId);
    if (form.exec() != QDialog::Accepted)
        return false;
    *name = form.selectedName();
    // An empty selection counts as no choice, even after the dialog was accepted.
    return !name->isEmpty();
}

} // namespace ladora
