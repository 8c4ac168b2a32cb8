#pragma once
#include "editors/core/shopsetup.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace ladora {

class TDM;
class TMoneyEdit;

// The shop setup ("Einrichtung") on one of its seven pages (0 "Kopfdaten" … 6 "Suchmaschine").
// True when it was closed with "&Nehmen".
bool editShopSetup(QWidget* parent, const QString& caption, int page);

// Header, currency and VAT, shipping, payment, order windows and fields, notes and meta tags.
class TShopEditEinrichtungForm : public QDialog
{
    Q_OBJECT
public:
    TShopEditEinrichtungForm(QWidget* parent, const QString& caption, int page);
    ~TShopEditEinrichtungForm() override;

    // False with the message already shown when loading failed; the dialog is then not shown.
    bool loaded() const { return m_loaded; }
    ShopSetup& setup() { return m_setup; }
    bool pending() const { return m_dirty; }
    // The help context of the page (or sub-page) in front.
    int currentHelpContext() const;

    void OkBtnClick();
    void reject() override; // "Abbruch", Escape and the window's close button
    void PostBtnClick();    // the navigator's post button
    void DiscardBtnClick(); // the navigator's cancel button
    void VatAddClick();
    void VatEditClick();
    void VatDeleteClick();
    void ShippingAddClick(bool domestic);
    void ShippingEditClick(bool domestic);
    void ShippingDeleteClick(bool domestic);
    void MetatagGeneratorClick();
    void DefaultFieldsClick(); // "als Standard..."
    void ChoosePictureClick(QLineEdit* target);

    // "Aktuelle Änderungen übernehmen?" while something is pending: Yes saves (false when refused or
    // failed), No discards, Cancel gives false.
    bool saveQuestion(bool offerCancel);
    // Takes the controls, checks and writes; refusals and failures are shown. True when written.
    bool saveAll();

    QTabWidget* PageControl = nullptr;
    QTabWidget* PaymentPages = nullptr;
    QTabWidget* OrderPages = nullptr;
    QTabWidget* WindowPages = nullptr;
    QTabWidget* InputPages = nullptr;
    // Controls of the shop row and the design variables, by column or variable name.
    QHash<QString, QLineEdit*> lines;
    QHash<QString, QPlainTextEdit*> memos;
    QHash<QString, QCheckBox*> checks;
    QHash<QString, TMoneyEdit*> amounts;
    QComboBox* NachnahmeUstCombo = nullptr;
    QTreeWidget* VatList = nullptr;
    QTreeWidget* DomesticList = nullptr;
    QTreeWidget* ForeignList = nullptr;
    QPushButton* VatEditBtn = nullptr;
    QPushButton* VatDeleteBtn = nullptr;
    QPushButton* DomesticEditBtn = nullptr;
    QPushButton* DomesticDeleteBtn = nullptr;
    QPushButton* ForeignEditBtn = nullptr;
    QPushButton* ForeignDeleteBtn = nullptr;
    QListWidget* CardList = nullptr;
    QPushButton* ScriptCallBtn = nullptr;
    // Result windows (70, 80): "Bezeichnung", "Untertitel", "Abbildung", "Beschreibung" and the alignment.
    QHash<QString, QLineEdit*> sentLines;
    QHash<QString, QLineEdit*> failedLines;
    QPlainTextEdit* SentText = nullptr;
    QPlainTextEdit* FailedText = nullptr;
    QComboBox* SentAlign = nullptr;
    QComboBox* FailedAlign = nullptr;
    // Order form fields: the check lists of both addresses, the agreement.
    QListWidget* OrderShownList = nullptr;
    QListWidget* OrderRequiredList = nullptr;
    QListWidget* DeliveryShownList = nullptr;
    QListWidget* DeliveryRequiredList = nullptr;
    QCheckBox* AgreementCheck = nullptr;
    QPlainTextEdit* AgreementText = nullptr;
    QToolButton* PostBtn = nullptr;
    QToolButton* DiscardBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pages (shopsetupform_pages.cpp).
    QWidget* buildHeaderPage();
    QWidget* buildTaxPage();
    QWidget* buildShippingPage();
    QWidget* buildPaymentPage();
    QWidget* buildOrderPage();
    QWidget* buildNotesPage();
    QWidget* buildSearchPage();
    QWidget* resultWindowPage(QHash<QString, QLineEdit*>* lines, QPlainTextEdit** text, QComboBox** align,
                              const char* prefix);
    QWidget* addressPage(QListWidget** shown, QListWidget** required, const char* prefix);
    QWidget* memoField(const char* column, const char* toggle);
    QLineEdit* lineField(const char* column, int maxLength = 0);
    QCheckBox* checkField(const char* column, const QString& caption);
    TMoneyEdit* moneyField(const char* column);
    QTreeWidget* shippingList(const char* name, bool domestic);

    // Data (shopsetupform.cpp).
    void showData();
    SetupProblem takeData();
    void showVat();
    void showShipping();
    void fillRateChoice();
    void markChanged();
    void pageChanging(int index);
    void updatePreview();
    void updateButtons();
    void focusField(const QString& field);
    int selectedRow(QTreeWidget* list) const;

    TDM* m_dm;
    ShopSetup m_setup;
    bool m_loaded = false;
    bool m_filling = false;
    bool m_dirty = false;
    bool m_switching = false;
    int m_page = 0;
};

} // namespace ladora
