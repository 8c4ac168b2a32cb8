#pragma once
#include "design/designfiles.h"
#include "editors/core/linkrecords.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantMap>

namespace ladora {

class TDM;
class TFieldsList;

// A VAT rate of table ust; id -1 until it is stored.
struct VatRate
{
    int id = -1;
    QString name;
    double value = 0; // per cent
    bool operator==(const VatRate&) const = default;
};

// A shipping method of table versand; id -1 until it is stored.
struct ShippingMethod
{
    int id = -1;
    QString name;
    double cost = 0;
    int vatId = 0;
    bool free = false; // no costs from freeFrom on
    double freeFrom = 0;
    bool operator==(const ShippingMethod&) const = default;
};

struct CreditCard
{
    QString name;
    bool offered = false;
    bool operator==(const CreditCard&) const = default;
};

// An entry of the order form's check lists with its key part ("ADRESS_" + key + "_VISIBLE").
struct OrderFieldEntry
{
    const char* caption;
    const char* key;
};
const QList<OrderFieldEntry>& shownFieldEntries();    // "Eingabe anzeigen": Strasse ... Bemerkung
const QList<OrderFieldEntry>& requiredFieldEntries(); // "Eingabe erforderlich": Vorname/Nachname ... Bemerkung

// The order form's input fields as fields.dat keeps them.
struct OrderFormSettings
{
    QSet<QString> orderShown; // key parts of the order address ("ADRESS_") that are shown
    QSet<QString> orderRequired;
    QSet<QString> deliveryShown; // the same for the delivery address ("LIEFERADRESS_")
    QSet<QString> deliveryRequired;
    bool agreementVisible = false;
    QString agreementText; // CR LF line breaks

    // A missing _VISIBLE key counts as shown, a missing _MUST key as not required.
    static OrderFormSettings fromFields(const TFieldsList& fields);
    // Sets the keys of the two check lists and the agreement; other keys stay.
    void writeTo(TFieldsList* fields) const;
    bool operator==(const OrderFormSettings&) const = default;
};

// Columns of the shop row that the setup edits, with how they are shown.
enum class SetupValueKind { Text, Memo, Flag, Money, Id };
struct SetupColumn
{
    const char* name;
    SetupValueKind kind;
};
const QList<SetupColumn>& setupShopColumns();
// The design variables of the header and the notes.
const QStringList&
setupDesignVariables(); // Logo, ShopTitel, ShopUntertitel, ShopUntertitel2, SideBottom, CopyrightBottom

// Everything the shop setup edits.
struct ShopSetupData
{
    QVariantMap shop;              // the columns of setupShopColumns(), by their names
    QMap<QString, QString> design; // the variables of setupDesignVariables()
    QList<VatRate> vat;            // every rate but the permanent one (id 0)
    QList<ShippingMethod> domestic;
    QList<ShippingMethod> foreign;
    QList<CreditCard> cards;
    LinkRecord orderSent;   // kennung 70
    LinkRecord orderFailed; // kennung 80
    OrderFormSettings orderForm;
    bool operator==(const ShopSetupData&) const = default;
};

// A refused value: the German message and the name of the field it concerns (a column, a design
// variable or one of the names the dialogs use).
struct SetupProblem
{
    QString message;
    QString field;
    bool isEmpty() const { return message.isEmpty(); }
};

// "19,00 %".
QString percentText(double value);
// A money field as the user typed it, named in the message; empty counts as 0; no negative amounts.
SetupProblem readMoneyField(const QString& label, const QString& field, const QString& text, double* value);
// The VAT rate dialog's values: a name and a rate between 0 and 100.
SetupProblem checkVatRate(const QString& name, const QString& rateText, double* rate,
                          const QString& emptyMessage = QStringLiteral("Geben Sie eine Bezeichnung an!"));
// The shipping method dialog's values: a name, costs and a threshold that are amounts of at least 0.
SetupProblem checkShippingMethod(const QString& name, const QString& costText, const QString& freeFromText,
                                 ShippingMethod* method);

// The state behind the shop setup: what was loaded, what is edited, the checks and the write.
class ShopSetup
{
public:
    // The shop of the data module; designs and the shop folder as the data module names them.
    explicit ShopSetup(TDM* dm);
    ShopSetup(TDM* dm, const DesignPlaces& places);

    // Reads the shop row, the rates, shipping methods, cards, result windows, fields.dat and the
    // design variables. False with a German message.
    bool load(QString* error = nullptr);

    ShopSetupData data;
    const ShopSetupData& loaded() const { return m_loaded; }
    bool modified() const { return !(data == m_loaded); }
    // Back to what was loaded (or saved last).
    void discard() { data = m_loaded; }

    // Every stored rate, the permanent one first (the choices of shipping methods and the fee).
    QList<VatRate> storedRates() const { return m_storedRates; }
    QString rateName(int id) const;
    double rateValue(int id) const;

    // The shop row's values that must hold before anything is written.
    SetupProblem validate() const;
    // Who still uses the stored rate (a product, a shipping method, the cash-on-delivery fee): the
    // refusal message naming the rate, or an empty text when it may go.
    QString vatInUse(const VatRate& rate) const;

    // Writes everything: the shop row, the rates, both shipping lists, the cards and the two result
    // windows in one transaction, then fields.dat and, when a variable changed, the design. A failure
    // leaves the tables as they were. False with a German message.
    bool save(QString* error = nullptr);
    // The order form fields as the default for new shops, into the empty shop template's fields.dat.
    bool saveOrderFormAsDefault(const QString& emptyTemplateDir, QString* error = nullptr) const;

private:
    bool readRates(QString* error);
    bool writeTables(QString* error);

    TDM* m_dm;
    DesignPlaces m_places;
    ShopSetupData m_loaded;
    QList<VatRate> m_storedRates;
};

} // namespace ladora
