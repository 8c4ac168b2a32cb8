#pragma once
#include "data/unitprice.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ladora {

class TMoneyEdit;

// One order number with its three price tiers.
struct PriceValues
{
    QString bestellNr;
    double betrag = 0;
    double betrag2 = 0;
    int anzahl2 = 0;
    double betrag3 = 0;
    int anzahl3 = 0;
    QString variante; // tells this order number apart from the product's others ("Größe XL")
    UnitContent content;
};

// The order-number dialog: "BestellNr.:", "Preis:" and two lines "Preis:" with "ab Anzahl:".
class TShopPreisForm : public QDialog
{
    Q_OBJECT
public:
    explicit TShopPreisForm(QWidget* parent = nullptr);

    void setValues(const PriceValues& values);
    // The trimmed order number and the five values; valid after "&Nehmen".
    PriceValues values() const { return m_result; }

    // Modal run centred on parent; true on "&Nehmen" with values replaced.
    static bool execute(QWidget* parent, const QString& caption, PriceValues* values);

    // Test hook: the next dialog is not shown; the texts (order number, price, price 2, quantity 2,
    // price 3, quantity 3, and optionally variant, content, unit, reference such as "100 g") are typed
    // or chosen in it and "&Nehmen" is pressed. An empty list: "Abbruch".
    // When "&Nehmen" refuses the input the dialog counts as cancelled.
    static void setNextInput(const QStringList& texts);
    static void clearNextInputs();

    // Fills the six fields from texts as a user would type them (for the hook and tests).
    void typeTexts(const QStringList& texts);
    void OkBtnClick();
    // "Grundpreis: 0,20 / 1 l" for the values in the fields; empty without content data.
    QString unitPriceText() const;

private:
    QLineEdit* BestellNrEdit;
    TMoneyEdit* BetragEdit;
    TMoneyEdit* Betrag2Edit;
    QLineEdit* Anzahl2Edit;
    TMoneyEdit* Betrag3Edit;
    QLineEdit* Anzahl3Edit;
    QLineEdit* VarianteEdit;
    QLineEdit* InhaltEdit;
    QComboBox* EinheitCombo;
    QComboBox* BezugCombo;
    QLabel* GrundpreisLabel;
    PriceValues m_result;

    void fillReferences();
    bool readContent(UnitContent* c, QString* error, QWidget** field) const;
    void updateUnitPrice();
};

} // namespace ladora
