#pragma once
#include <QString>
#include <QStringList>

namespace ladora {

// The order-form field settings ("fields.dat"): name=value lines, names compared without regard
// to case, order kept. Field names are "ADRESS_" or "LIEFERADRESS_" followed by NAME, FIRMENNAME,
// STRASSE, PLZORT, LAND, TELEFON, FAX, EMAIL or BEMERKUNG.
class TFieldsList
{
public:
    QStringList lines;

    // A missing file gives an empty list (every field shown and optional) and true.
    bool load(const QString& path, QString* error = nullptr);
    bool save(const QString& path, QString* error = nullptr) const;

    QString value(const QString& name) const;
    bool contains(const QString& name) const;
    void setValue(const QString& name, const QString& value);

    bool isVisible(const QString& field) const;   // F_VISIBLE, "1" when missing
    bool isMandatory(const QString& field) const; // F_MUST, "0" when missing
    void setVisible(const QString& field, bool on);
    void setMandatory(const QString& field, bool on);
    bool agreementVisible() const; // AGREEMENT_VISIBLE, "0" when missing
    QString agreementText() const; // AGREEMENT_TEXT, escape tokens as stored

    static QStringList addressFields(); // NAME ... BEMERKUNG
};

} // namespace ladora
