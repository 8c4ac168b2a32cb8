// The seven pages of the shop setup and their controls.
#include "editors/dialogparts.h"
#include "editors/moneyedit.h"
#include "editors/shopsetupform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ladora {

namespace {

// Prefix of the settings keys given to each TWrapMemo, with the toggle name appended:
// "WrapUntertitel" gives "TShopEditEinrichtungForm/WrapUntertitel", and a result window with
// prefix "Sent" gives "TShopEditEinrichtungForm/SentWrap".
const char* kSettingsGroup = "TShopEditEinrichtungForm/";

// Object names stay ASCII: "Nachnahmegebühr" becomes "DBNachnahmegebuehr".
QString objectNameFor(const char* column)
{
    // Only the object name is transliterated, and only "ü" is replaced, so a column with another
    // non-ASCII letter keeps it. The lookup hashes are keyed by the untouched UTF-8 column name
    // instead.
    QString n = QStringLiteral("DB") + QString::fromUtf8(column);
    n.replace(QStringLiteral("ü"), QStringLiteral("ue"));
    return n;
}

// Auto-default is turned off so that focusing one of these buttons never makes it the dialog's
// default, and Return in a field does not press it. A tooltip is set only when a hint is given, so
// "Aufrufen" and "als Standard..." get none.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// Passing the widget as parent installs the layout on it. A widget takes only one layout, so this
// is called once per widget, on a page or group that has none yet.
QVBoxLayout* column(QWidget* w)
{
    auto* l = new QVBoxLayout(w);
    return l;
}

// Each entry becomes a checkable row that shows its caption and carries its key in Qt::UserRole.
// The key, not the caption or row order, identifies the field. Every row starts unchecked.
QListWidget* checkList(QWidget* parent, const char* name, const QList<OrderFieldEntry>& entries)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (const OrderFieldEntry& e : entries) {
        auto* item = new QListWidgetItem(QString::fromUtf8(e.caption), list);
        item->setData(Qt::UserRole, QString::fromLatin1(e.key));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

} // namespace

// Returns the wrapper so the caller lays it out, but registers its inner memo under the UTF-8
// column name. Each text edit in it marks the dialog changed. The wrapper gets the ASCII object
// name, and its settings key is built from the toggle name.
QWidget* TShopEditEinrichtungForm::memoField(const char* columnName, const char* toggle)
{
    auto* w = new TWrapMemo(this, objectNameFor(columnName), QString::fromLatin1(toggle),
                            QString::fromLatin1(kSettingsGroup) + QString::fromLatin1(toggle));
    memos.insert(QString::fromUtf8(columnName), w->memo());
    connect(w->memo(), &QPlainTextEdit::textChanged, this, &TShopEditEinrichtungForm::markChanged);
    return w;
}

// A maxLength of 0, the default, takes the limit from columnLength for the column in table "shop";
// "Logo" and "ShopTitel" pass 255 instead. The object name is turned into Latin-1 bytes because
// lineEdit takes a const char* name.
QLineEdit* TShopEditEinrichtungForm::lineField(const char* columnName, int maxLength)
{
    QLineEdit* e =
        lineEdit(this, objectNameFor(columnName).toLatin1().constData(),
                 maxLength > 0 ? maxLength : columnLength(QStringLiteral("shop"), QString::fromUtf8(columnName)));
    lines.insert(QString::fromUtf8(columnName), e);
    connect(e, &QLineEdit::textChanged, this, &TShopEditEinrichtungForm::markChanged);
    return e;
}

// The box is registered under its column name, and every toggle marks the dialog changed.
QCheckBox* TShopEditEinrichtungForm::checkField(const char* columnName, const QString& caption)
{
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(objectNameFor(columnName));
    checks.insert(QString::fromUtf8(columnName), c);
    connect(c, &QCheckBox::toggled, this, &TShopEditEinrichtungForm::markChanged);
    return c;
}

// TMoneyEdit is connected through QLineEdit::textChanged, so it is a line edit. Its width is
// capped at the advance of "000.000.000,00" in its own font plus 16 pixels of margin.
TMoneyEdit* TShopEditEinrichtungForm::moneyField(const char* columnName)
{
    auto* e = new TMoneyEdit(this);
    e->setObjectName(objectNameFor(columnName));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 16);
    amounts.insert(QString::fromUtf8(columnName), e);
    connect(e, &QLineEdit::textChanged, this, &TShopEditEinrichtungForm::markChanged);
    return e;
}

// --- Kopfdaten -----------------------------------------------------------------------------------------

QWidget* TShopEditEinrichtungForm::buildHeaderPage()
{
    // The grid uses column 0 for labels and column 1 for the stretching fields. Column 2 holds
    // only the logo picker, so every other row spans columns 1 and 2.
    auto* page = new QWidget(this);
    auto* group = new QGroupBox(QStringLiteral("Kopfdaten"), page);
    auto* grid = new QGridLayout(group);
    QLineEdit* title = lineField("Browsertitel");
    grid->addWidget(fieldLabel(QStringLiteral("Browsertitel:"), title), 0, 0);
    grid->addWidget(title, 0, 1, 1, 2);
    QLineEdit* logo = lineField("Logo", 255);
    auto* choose = button(group, "LogoBtn", QStringLiteral("..."), QStringLiteral("Abbildung wählen"));
    choose->setFixedWidth(40);
    // The lambda captures the logo edit by pointer. Both are children of the dialog, so the edit
    // outlives the connection.
    connect(choose, &QPushButton::clicked, this, [this, logo] { ChoosePictureClick(logo); });
    // Besides the markChanged connection made in lineField, logo edits also refresh the preview.
    connect(logo, &QLineEdit::textChanged, this, &TShopEditEinrichtungForm::updatePreview);
    grid->addWidget(fieldLabel(QStringLiteral("Logo:"), logo), 1, 0);
    grid->addWidget(logo, 1, 1);
    grid->addWidget(choose, 1, 2);
    QLineEdit* heading = lineField("ShopTitel", 255);
    grid->addWidget(fieldLabel(QStringLiteral("Überschrift:"), heading), 2, 0);
    grid->addWidget(heading, 2, 1, 1, 2);
    // Memo rows align their labels to the top because the memo is taller than one line.
    QWidget* subtitle = memoField("ShopUntertitel", "WrapUntertitel");
    grid->addWidget(fieldLabel(QStringLiteral("Untertitel:"), subtitle), 3, 0, Qt::AlignTop);
    grid->addWidget(subtitle, 3, 1, 1, 2);
    QWidget* extra = memoField("ShopUntertitel2", "WrapZusatz");
    grid->addWidget(fieldLabel(QStringLiteral("Zusatz:"), extra), 4, 0, Qt::AlignTop);
    grid->addWidget(extra, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    column(page)->addWidget(group);
    return page;
}

// --- Währung/Steuer ------------------------------------------------------------------------------------

QWidget* TShopEditEinrichtungForm::buildTaxPage()
{
    auto* page = new QWidget(this);
    auto* vat = new QGroupBox(QStringLiteral("Umsatzsteuer"), page);
    auto* grid = new QGridLayout(vat);
    // Events of the list first pass through this dialog's eventFilter override. Column 0 takes the
    // spare width, and the VAT column is not stretched.
    VatList = new QTreeWidget(vat);
    VatList->setObjectName(QStringLiteral("VatList"));
    VatList->setRootIsDecorated(false);
    VatList->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("Umsatzsteuer")});
    VatList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    VatList->header()->setStretchLastSection(false);
    VatList->installEventFilter(this);
    // The double-clicked item is ignored; VatEditClick works from the list's own selection, which
    // the double-click has just set.
    connect(VatList, &QTreeWidget::itemDoubleClicked, this, [this] { VatEditClick(); });
    // Only the edit and delete buttons are stored in members. The add button is reachable only
    // through its connection.
    auto* add = button(vat, "VatAddBtn", QStringLiteral("Hinzufügen"), QStringLiteral("Hinzufügen"));
    VatEditBtn = button(vat, "VatEditBtn", QStringLiteral("Bearbeiten"), QStringLiteral("Bearbeiten"));
    VatDeleteBtn = button(vat, "VatDeleteBtn", QStringLiteral("Löschen"), QStringLiteral("Löschen"));
    connect(add, &QPushButton::clicked, this, &TShopEditEinrichtungForm::VatAddClick);
    connect(VatEditBtn, &QPushButton::clicked, this, &TShopEditEinrichtungForm::VatEditClick);
    connect(VatDeleteBtn, &QPushButton::clicked, this, &TShopEditEinrichtungForm::VatDeleteClick);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(VatEditBtn);
    buttons->addWidget(VatDeleteBtn);
    buttons->addStretch();
    grid->addWidget(VatList, 0, 0);
    grid->addLayout(buttons, 0, 1);
    // Both visibility boxes span the list's column and the button column beneath the list.
    grid->addWidget(checkField("Umsatzsteuer_Sichtbar", QStringLiteral("Umsatzsteuer bei der Bestellung anzeigen")), 1,
                    0, 1, 2);
    grid->addWidget(
        checkField("Ohne_MWSt_Sichtbar", QStringLiteral("Produktpreis zusätzlich ohne Umsatzsteuer anzeigen")), 2, 0, 1,
        2);

    auto* currency = new QGroupBox(QStringLiteral("Währung"), page);
    auto* row = new QHBoxLayout(currency);
    QLineEdit* symbol = lineField("Waehrung");
    // The currency symbol field is capped at twelve average character widths plus 16 pixels.
    symbol->setMaximumWidth(symbol->fontMetrics().averageCharWidth() * 12 + 16);
    row->addWidget(fieldLabel(QStringLiteral("Währungssymbol:"), symbol));
    row->addWidget(symbol);
    row->addStretch();

    auto* layout = column(page);
    // Stretch factor 1 gives all spare height to the VAT group; the currency row keeps its natural
    // height.
    layout->addWidget(vat, 1);
    layout->addWidget(currency);
    return page;
}

// --- Versandart ----------------------------------------------------------------------------------------

QTreeWidget* TShopEditEinrichtungForm::shippingList(const char* name, bool domestic)
{
    // Builds one of the two shipping lists, which share five columns. Their fourth headers differ
    // only by a space, "...ab" against "... ab".
    auto* list = new QTreeWidget(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("Versandart"), QStringLiteral("Versandkosten"), QStringLiteral("keine"),
                           domestic ? QStringLiteral("...ab") : QStringLiteral("... ab"),
                           QStringLiteral("Umsatzsteuer")});
    // Every column first fits its contents, then column 0 is switched to stretch. With
    // last-section stretching off, "Umsatzsteuer" does not grab the rest.
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setStretchLastSection(false);
    list->installEventFilter(this);
    // domestic is captured by value, so each list opens the editor for its own side.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, domestic] { ShippingEditClick(domestic); });
    return list;
}

QWidget* TShopEditEinrichtungForm::buildShippingPage()
{
    auto* page = new QWidget(this);
    auto* layout = column(page);
    // shown near the cart button of every product that has no delivery time of its own
    auto* delivery = new QHBoxLayout;
    QLineEdit* deliveryEdit = lineField("Lieferzeit");
    deliveryEdit->setPlaceholderText(QStringLiteral("z. B. Lieferzeit: 2–3 Werktage"));
    delivery->addWidget(fieldLabel(QStringLiteral("Lieferzeit:"), deliveryEdit));
    delivery->addWidget(deliveryEdit, 1);
    layout->addLayout(delivery);
    // The loop runs twice, first for the domestic group and then for the foreign group. Each pass
    // stores its list and buttons in the matching members.
    for (const bool domestic : {true, false}) {
        auto* group = new QGroupBox(
            domestic ? QStringLiteral("Versandart Inland ") : QStringLiteral("Versandart Ausland      "), page);
        group->setObjectName(domestic ? QStringLiteral("DomesticGroup") : QStringLiteral("ForeignGroup"));
        auto* grid = new QGridLayout(group);
        QTreeWidget* list = shippingList(domestic ? "DomesticList" : "ForeignList", domestic);
        (domestic ? DomesticList : ForeignList) = list;
        const char* prefix = domestic ? "Domestic" : "Foreign";
        // Object names become "DomesticAddBtn", "ForeignEditBtn" and so on. The temporary
        // QByteArray lives until the end of the full expression, which covers button's copy of the
        // name.
        auto* add = button(group, (QByteArray(prefix) + "AddBtn").constData(), QStringLiteral("Hinzufügen"),
                           QStringLiteral("Hinzufügen"));
        auto* edit = button(group, (QByteArray(prefix) + "EditBtn").constData(), QStringLiteral("Bearbeiten"),
                            QStringLiteral("Bearbeiten"));
        auto* remove = button(group, (QByteArray(prefix) + "DeleteBtn").constData(), QStringLiteral("Löschen"),
                              QStringLiteral("Löschen"));
        (domestic ? DomesticEditBtn : ForeignEditBtn) = edit;
        (domestic ? DomesticDeleteBtn : ForeignDeleteBtn) = remove;
        connect(add, &QPushButton::clicked, this, [this, domestic] { ShippingAddClick(domestic); });
        connect(edit, &QPushButton::clicked, this, [this, domestic] { ShippingEditClick(domestic); });
        connect(remove, &QPushButton::clicked, this, [this, domestic] { ShippingDeleteClick(domestic); });
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(edit);
        buttons->addWidget(remove);
        buttons->addStretch();
        grid->addWidget(list, 0, 0, 1, 2);
        grid->addLayout(buttons, 0, 2);
        // The shipping notes are stored under "VText_Inland" and "VText_Ausland", with their own
        // wrap toggles.
        QWidget* note = memoField(domestic ? "VText_Inland" : "VText_Ausland",
                                  domestic ? "WrapVersandInland" : "WrapVersandAusland");
        grid->addWidget(fieldLabel(QStringLiteral("Zusatztext:"), note), 1, 0, Qt::AlignTop);
        grid->addWidget(note, 1, 1, 1, 2);
        // Only the foreign group gets a "bei der Bestellung anzeigen" box, on row 2 under the
        // memo.
        if (!domestic)
            grid->addWidget(checkField("VText_Ausland_Sichtbar", QStringLiteral("bei der Bestellung anzeigen")), 2, 1,
                            1, 2);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(0, 1);
        // Both groups have stretch factor 1, so they share the spare height equally below the
        // delivery row.
        layout->addWidget(group, 1);
    }
    return page;
}

// --- Zahlungsweise -------------------------------------------------------------------------------------

QWidget* TShopEditEinrichtungForm::buildPaymentPage()
{
    // The tab widget itself is the page, so it is created with the dialog as parent and returned
    // without a wrapper.
    PaymentPages = new QTabWidget(this);
    PaymentPages->setObjectName(QStringLiteral("PaymentPages"));
    // Each row gives a tab caption, a column stem and a help context number; for all six, the
    // caption equals the stem.
    const struct
    {
        const char* caption;
        const char* column;
        int help;
    } methods[] = {{"Lastschrift", "Lastschrift", 11241}, {"Nachnahme", "Nachnahme", 11242},
                   {"Rechnung", "Rechnung", 11243},       {"Vorkasse", "Vorkasse", 11244},
                   {"Treuhand", "Treuhand", 11245},       {"Kreditkarte", "Kreditkarte", 11246}};
    for (const auto& m : methods) {
        auto* sub = new QWidget(PaymentPages);
        // Each sub-page carries its own number, 11241 to 11246, as the dynamic "helpContext"
        // property.
        sub->setProperty("helpContext", m.help);
        auto* grid = new QGridLayout(sub);
        // For "Nachnahme" this builds the check column "Nachnahme_Sichtbar", the memo column
        // "Nachnahme" and the toggle "WrapNachnahme".
        const QByteArray visible = QByteArray(m.column) + "_Sichtbar";
        grid->addWidget(checkField(visible.constData(), QStringLiteral("bei der Bestellung anzeigen")), 0, 1);
        QWidget* memo = memoField(m.column, (QByteArray("Wrap") + m.column).constData());
        grid->addWidget(fieldLabel(QStringLiteral("Zusatztext:"), memo), 1, 0, Qt::AlignTop);
        grid->addWidget(memo, 1, 1, 1, 3);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(1, 1);
        // The stem is wrapped in a QByteArray so that == compares text rather than pointers.
        if (QByteArray(m.column) == "Nachnahme") {
            // The fee is keyed "Nachnahmegebühr" in amounts, while objectNameFor turns its object
            // name into "DBNachnahmegebuehr".
            TMoneyEdit* fee = moneyField("Nachnahmegebühr");
            auto* feeLabel = fieldLabel(QStringLiteral("Nachnahme-\ngebühr:"), fee);
            // The VAT choice is kept in its own member rather than a hash. Its object name is set
            // by hand to follow the "DB" scheme.
            NachnahmeUstCombo = new QComboBox(sub);
            NachnahmeUstCombo->setObjectName(QStringLiteral("DBNachnahmegebuehr_Ust_Id"));
            // QComboBox::activated fires only on a user's choice, so filling or setting the combo
            // from code does not mark the dialog changed.
            connect(NachnahmeUstCombo, &QComboBox::activated, this, &TShopEditEinrichtungForm::markChanged);
            auto* feeRow = new QHBoxLayout;
            feeRow->addWidget(fee);
            feeRow->addSpacing(12);
            feeRow->addWidget(fieldLabel(QStringLiteral("Umsatzsteuer:"), NachnahmeUstCombo));
            feeRow->addWidget(NachnahmeUstCombo);
            feeRow->addStretch();
            grid->addWidget(feeLabel, 2, 0);
            grid->addLayout(feeRow, 2, 1, 1, 3);
            QCheckBox* none =
                checkField("Nachnahme_Entfall", QStringLiteral("Keine Nachnahmegebühr ab einem Warenwert von:"));
            TMoneyEdit* from = moneyField("Nachnahme_Entfall_Ab");
            // The amount follows only later toggles of the box; toggled fires on change, so this
            // line does not set the amount's starting enabled state.
            connect(none, &QCheckBox::toggled, from, &QWidget::setEnabled);
            auto* freeRow = new QHBoxLayout;
            freeRow->addWidget(none);
            freeRow->addWidget(from);
            freeRow->addStretch();
            grid->addLayout(freeRow, 3, 1, 1, 3);
        }
        if (QByteArray(m.column) == "Kreditkarte") {
            // Check changes of the card rows arrive through itemChanged, which also fires on text
            // or data changes of a row.
            CardList = new QListWidget(sub);
            CardList->setObjectName(QStringLiteral("CardList"));
            // The card list is capped at seven text lines of height.
            CardList->setMaximumHeight(CardList->fontMetrics().height() * 7);
            connect(CardList, &QListWidget::itemChanged, this, &TShopEditEinrichtungForm::markChanged);
            grid->addWidget(fieldLabel(QStringLiteral("Kreditkarten-\naktivierung:"), CardList), 2, 0, Qt::AlignTop);
            grid->addWidget(CardList, 2, 1, 1, 3);
        }
        PaymentPages->addTab(sub, QString::fromLatin1(m.caption));
    }
    return PaymentPages;
}

// --- Bestellung ----------------------------------------------------------------------------------------

QWidget* TShopEditEinrichtungForm::resultWindowPage(QHash<QString, QLineEdit*>* fields, QPlainTextEdit** text,
                                                    QComboBox** align, const char* prefix)
{
    // Builds one result window page. The fields are keyed by unprefixed names such as
    // "Bezeichnung", while the object names get the prefix, as in "SentBezeichnung". Lengths come
    // from the "link" table's columns.
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    // The lambda captures by reference but is used only inside this call, while page, fields and
    // prefix are alive.
    const auto field = [&](const char* name, int length) {
        QLineEdit* e = lineEdit(page, (QByteArray(prefix) + name).constData(), length);
        fields->insert(QString::fromLatin1(name), e);
        connect(e, &QLineEdit::textChanged, this, &TShopEditEinrichtungForm::markChanged);
        return e;
    };
    QLineEdit* heading = field("Bezeichnung", columnLength(QStringLiteral("link"), QStringLiteral("Bezeichnung")));
    QLineEdit* subtitle = field("Untertitel", columnLength(QStringLiteral("link"), QStringLiteral("Untertitel")));
    QLineEdit* picture = field("Abbildung", columnLength(QStringLiteral("link"), QStringLiteral("Abbildung")));
    // A picture change also refreshes the preview, on top of the markChanged connection in the
    // lambda.
    connect(picture, &QLineEdit::textChanged, this, &TShopEditEinrichtungForm::updatePreview);
    auto* choose = button(page, (QByteArray(prefix) + "PictureBtn").constData(), QStringLiteral("..."),
                          QStringLiteral("Abbildung wählen"));
    choose->setFixedWidth(40);
    connect(choose, &QPushButton::clicked, this, [this, picture] { ChoosePictureClick(picture); });
    *align = new QComboBox(page);
    (*align)->setObjectName(QByteArray(prefix) + "Ausrichtung");
    fillAlignmentCombo(*align);
    connect(*align, &QComboBox::activated, this, &TShopEditEinrichtungForm::markChanged);
    // For prefix "Failed" this names the memo "FailedBeschreibung", its toggle "FailedWrap", and
    // its settings key "TShopEditEinrichtungForm/FailedWrap".
    auto* memo =
        new TWrapMemo(page, QString::fromLatin1(prefix) + QStringLiteral("Beschreibung"),
                      QString::fromLatin1(prefix) + QStringLiteral("Wrap"),
                      QString::fromLatin1(kSettingsGroup) + QString::fromLatin1(prefix) + QStringLiteral("Wrap"));
    *text = memo->memo();
    connect(*text, &QPlainTextEdit::textChanged, this, &TShopEditEinrichtungForm::markChanged);
    grid->addWidget(fieldLabel(QStringLiteral("Überschrift:"), heading), 0, 0);
    grid->addWidget(heading, 0, 1, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Untertitel:"), subtitle), 1, 0);
    grid->addWidget(subtitle, 1, 1, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Abbildung:"), picture), 2, 0);
    grid->addWidget(picture, 2, 1);
    grid->addWidget(choose, 2, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Ausrichtung:"), *align), 3, 0);
    grid->addWidget(*align, 3, 1, Qt::AlignLeft);
    grid->addWidget(fieldLabel(QStringLiteral("Beschreibung:"), memo), 4, 0, Qt::AlignTop);
    grid->addWidget(memo, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    // Only the description row grows vertically, and column 1 takes the extra width.
    grid->setRowStretch(4, 1);
    return page;
}

// Builds two check lists side by side, with the fields that can be shown on the left and those
// that can be required on the right. The lists are returned through the out-pointers and named by
// prefix, as in "OrderShownList".
QWidget* TShopEditEinrichtungForm::addressPage(QListWidget** shown, QListWidget** required, const char* prefix)
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    *shown = checkList(page, (QByteArray(prefix) + "ShownList").constData(), shownFieldEntries());
    *required = checkList(page, (QByteArray(prefix) + "RequiredList").constData(), requiredFieldEntries());
    for (QListWidget* list : {*shown, *required}) {
        connect(list, &QListWidget::itemChanged, this, &TShopEditEinrichtungForm::markChanged);
        auto* box = new QVBoxLayout;
        // The caption is chosen by comparing the list pointer with the one just stored in *shown.
        box->addWidget(new QLabel(
            list == *shown ? QStringLiteral("Eingabe anzeigen") : QStringLiteral("Eingabe erforderlich"), page));
        box->addWidget(list);
        row->addLayout(box);
    }
    return page;
}

// The order page nests tab widgets. OrderPages holds "Fenster", which is the four-tab WindowPages,
// and "Eingabefelder", whose InputPages holds both addresses and the agreement.
QWidget* TShopEditEinrichtungForm::buildOrderPage()
{
    OrderPages = new QTabWidget(this);
    OrderPages->setObjectName(QStringLiteral("OrderPages"));

    WindowPages = new QTabWidget(OrderPages);
    WindowPages->setObjectName(QStringLiteral("WindowPages"));
    // The four window tabs share help context 11251, while the input-field page carries 11252.
    WindowPages->setProperty("helpContext", 11251);
    auto* articles = new QWidget(WindowPages);
    auto* al = column(articles);
    // These four boxes are the order page's only check columns and sit on the "Artikelanzeige"
    // tab.
    al->addWidget(checkField("ArtikelNrHint_Sichtbar",
                             QStringLiteral("ArtikelNr. als Hinweistext bei der Preisangabe anzeigen")));
    al->addWidget(checkField("BestellNrHint_Sichtbar",
                             QStringLiteral("BestellNr. als Hinweistext bei der Preisangabe anzeigen")));
    al->addWidget(
        checkField("ArtikelNr_Sichtbar", QStringLiteral("ArtikelNr. hinter Bezeichnung im Warenkorb anzeigen")));
    al->addWidget(
        checkField("BestellNr_Sichtbar", QStringLiteral("BestellNr. hinter Bezeichnung im Warenkorb anzeigen")));
    al->addStretch();
    WindowPages->addTab(articles, QStringLiteral("Artikelanzeige"));

    auto* order = new QWidget(WindowPages);
    auto* og = new QGridLayout(order);
    QWidget* above = memoField("Bestellung_oben", "WrapOben");
    QWidget* below = memoField("Bestellung_unten", "WrapUnten");
    og->addWidget(fieldLabel(QStringLiteral("Text\noberhalb:"), above), 0, 0, Qt::AlignTop);
    og->addWidget(above, 0, 1, 1, 2);
    og->addWidget(fieldLabel(QStringLiteral("Text\nunterhalb:"), below), 1, 0, Qt::AlignTop);
    og->addWidget(below, 1, 1, 1, 2);
    QLineEdit* mail = lineField("Email_Bestellung");
    og->addWidget(fieldLabel(QStringLiteral("Ziel EMail:"), mail), 2, 0);
    og->addWidget(mail, 2, 1, 1, 2);
    // The script URL feeds two connections: markChanged from lineField and updateButtons here.
    // updateButtons runs on every keystroke in the field.
    QLineEdit* script = lineField("Bestellung_Action");
    ScriptCallBtn = button(order, "ScriptCallBtn", QStringLiteral("Aufrufen"));
    connect(script, &QLineEdit::textChanged, this, &TShopEditEinrichtungForm::updateButtons);
    // The lambda reads the field at click time, so the call uses whatever URL is typed, saved or
    // not.
    connect(ScriptCallBtn, &QPushButton::clicked, this, [script] { openLinkTarget(script->text()); });
    og->addWidget(fieldLabel(QStringLiteral("Script-URL:"), script), 3, 0);
    og->addWidget(script, 3, 1);
    og->addWidget(ScriptCallBtn, 3, 2);
    og->setColumnStretch(1, 1);
    WindowPages->addTab(order, QStringLiteral("Bestellfenster"));
    WindowPages->addTab(resultWindowPage(&sentLines, &SentText, &SentAlign, "Sent"), QStringLiteral("Erfolgfenster"));
    WindowPages->addTab(resultWindowPage(&failedLines, &FailedText, &FailedAlign, "Failed"),
                        QStringLiteral("Fehlerfenster"));
    // Switching among the four window tabs refreshes the preview.
    connect(WindowPages, &QTabWidget::currentChanged, this, &TShopEditEinrichtungForm::updatePreview);
    OrderPages->addTab(WindowPages, QStringLiteral("Fenster"));

    auto* inputs = new QWidget(OrderPages);
    inputs->setProperty("helpContext", 11252);
    auto* il = column(inputs);
    InputPages = new QTabWidget(inputs);
    InputPages->setObjectName(QStringLiteral("InputPages"));
    InputPages->addTab(addressPage(&OrderShownList, &OrderRequiredList, "Order"), QStringLiteral("Bestelladresse"));
    InputPages->addTab(addressPage(&DeliveryShownList, &DeliveryRequiredList, "Delivery"),
                       QStringLiteral("Lieferadresse"));
    auto* agreement = new QWidget(InputPages);
    auto* ag = new QGridLayout(agreement);
    // The agreement box and text stay out of the hashes and are reached only through
    // AgreementCheck and AgreementText. Their changes still mark the dialog changed.
    AgreementCheck = new QCheckBox(QStringLiteral("im Bestellfenster anzeigen"), agreement);
    AgreementCheck->setObjectName(QStringLiteral("AgreementCheck"));
    connect(AgreementCheck, &QCheckBox::toggled, this, &TShopEditEinrichtungForm::markChanged);
    auto* agreementMemo = new TWrapMemo(agreement, QStringLiteral("AgreementText"), QStringLiteral("WrapAgreement"),
                                        QString::fromLatin1(kSettingsGroup) + QStringLiteral("WrapAgreement"));
    AgreementText = agreementMemo->memo();
    connect(AgreementText, &QPlainTextEdit::textChanged, this, &TShopEditEinrichtungForm::markChanged);
    ag->addWidget(AgreementCheck, 0, 1);
    ag->addWidget(fieldLabel(QStringLiteral("Text:"), agreementMemo), 1, 0, Qt::AlignTop);
    ag->addWidget(agreementMemo, 1, 1);
    ag->setColumnStretch(1, 1);
    InputPages->addTab(agreement, QStringLiteral("Einverständniserklärung"));
    // Stretch factor 1 lets the inner tabs take the height, keeping the "als Standard..." row at
    // the bottom.
    il->addWidget(InputPages, 1);
    auto* asDefault = button(inputs, "DefaultFieldsBtn", QStringLiteral("als Standard..."));
    connect(asDefault, &QPushButton::clicked, this, &TShopEditEinrichtungForm::DefaultFieldsClick);
    auto* defaultRow = new QHBoxLayout;
    defaultRow->addStretch();
    defaultRow->addWidget(asDefault);
    il->addLayout(defaultRow);
    OrderPages->addTab(inputs, QStringLiteral("Eingabefelder"));
    return OrderPages;
}

// --- Hinweise, Suchmaschine --------------------------------------------------------------------------------

QWidget* TShopEditEinrichtungForm::buildNotesPage()
{
    auto* page = new QWidget(this);
    auto* group = new QGroupBox(QStringLiteral("Hinweise"), page);
    auto* grid = new QGridLayout(group);
    QWidget* footer = memoField("SideBottom", "WrapSideBottom");
    QWidget* copyright = memoField("CopyrightBottom", "WrapCopyright");
    grid->addWidget(fieldLabel(QStringLiteral("Fußzeile auf den\nProduktseiten:"), footer), 0, 0, Qt::AlignTop);
    grid->addWidget(footer, 0, 1);
    grid->addWidget(fieldLabel(QStringLiteral("© Copyright\nVermerk auf den\nProduktseiten:"), copyright), 1, 0,
                    Qt::AlignTop);
    grid->addWidget(copyright, 1, 1);
    grid->setColumnStretch(1, 1);
    column(page)->addWidget(group);
    return page;
}

QWidget* TShopEditEinrichtungForm::buildSearchPage()
{
    auto* page = new QWidget(this);
    auto* group = new QGroupBox(QStringLiteral("Suchmaschineneinträge"), page);
    auto* layout = column(group);
    // The meta tag memo gets stretch factor 1, so it takes the group's height above the generator
    // button row.
    layout->addWidget(memoField("Metatags", "WrapMetatags"), 1);
    auto* generator = button(group, "MetatagGeneratorBtn", QStringLiteral("Metatag Generator"));
    connect(generator, &QPushButton::clicked, this, &TShopEditEinrichtungForm::MetatagGeneratorClick);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(generator);
    layout->addLayout(row);
    column(page)->addWidget(group);
    return page;
}

} // namespace ladora
