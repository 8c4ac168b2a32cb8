#pragma once
#include "editors/core/shopsetup.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ladora {

class TMoneyEdit;

// "Umsatzsteuer - …": name and rate of a VAT rate. "&Nehmen" refuses a blank name with the given
// message and a rate outside 0 to 100.
class TShopEditUmsatzsteuerForm : public QDialog
{
    Q_OBJECT
public:
    TShopEditUmsatzsteuerForm(QWidget* parent, const QString& caption, const QString& emptyMessage);
    void setRate(const VatRate& rate);
    VatRate rate() const { return m_rate; }

    void OkBtnClick();

    QLineEdit* BezeichnungEdit = nullptr;
    TMoneyEdit* WertEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    QString m_emptyMessage;
    VatRate m_rate;
};

// "Versandart Inland - …" / "Versandart Ausland - …": one shipping method. The VAT choice lists the
// stored rates and starts on the method's rate, else on the first.
class TShopEditVersandartForm : public QDialog
{
    Q_OBJECT
public:
    TShopEditVersandartForm(QWidget* parent, const QString& caption, const QList<VatRate>& rates);
    void setMethod(const ShippingMethod& method);
    ShippingMethod method() const { return m_method; }

    void OkBtnClick();

    QLineEdit* BezeichnungEdit = nullptr;
    TMoneyEdit* KostenEdit = nullptr;
    QComboBox* UstCombo = nullptr;
    QCheckBox* EntfallCheck = nullptr;
    TMoneyEdit* EntfallAbEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    ShippingMethod m_method;
};

} // namespace ladora
