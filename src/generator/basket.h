#pragma once
#include <QHash>
#include <QString>

namespace ladora {

struct RunState;

// The order logic script "js_basket.js": the shop's shipping methods, payment methods, VAT rates and
// the order form's field checks as script statements. Built only when the cart is present.
void buildBasketScript(RunState& state);

// The order form field settings of "fields.dat" (keys without regard to case).
class OrderFields
{
public:
    static OrderFields load(const QString& shopDir);
    QString value(const QString& key) const;
    int number(const QString& key, int fallback) const;
    // G_VISIBLE is 1 unless it holds another number; G_MUST is 1 only when it says so.
    bool visible(const QString& group) const { return number(group + QStringLiteral("_VISIBLE"), 1) == 1; }
    bool mandatory(const QString& group) const { return number(group + QStringLiteral("_MUST"), 0) == 1; }

    QHash<QString, QString> values; // lower-case keys
};

} // namespace ladora
