#pragma once
#include "design/mockup.h"

#include <QVariant>
#include <QVector>

namespace ladora {

class TMemTable;

// The window designer without its window: the mock-up of one of the small windows the shop opens
// (service, contact, imprint, own links, the note after a product went into the cart), its
// elements and names, and the texts kept in the special link records (the designer's in-memory copy).
class WindowDesigner : public MockupCore
{
public:
    enum Kind { Service = 0, Kontakt = 1, Impressum = 3, Eigene = 6, BasketOk = 1000 };

    // links may be null when no record is at hand; kinds 0, 1 and 3 then edit nothing of a record.
    WindowDesigner(DesignVars& vars, int kind, TMemTable* links);

    int kind() const { return m_kind; }
    QString suffix() const;
    QString buttonTextName() const;
    // The row of the kind's link record in the in-memory table, -1 when it has none.
    int linkRow() const { return m_row; }

    const QList<DesignElement>& elements() const override { return m_elements; }
    QString resolveName(const DesignElement& element, const QString& key) const override;
    QList<MockItem> layout(const QSize& area) const override;
    bool additionalDesignAvailable() const override { return m_kind != BasketOk; }
    bool detailsAvailable() const override { return m_kind != Eigene; }
    bool isVariable(const QString& name) const override;

    // The window's size from its variables (630 x 510 when they are no numbers).
    QSize windowSize() const;
    // The record's values as they were when the designer opened; cancel puts them back.
    void restoreRecord();

    // Names that address the window texts instead of design variables.
    static bool isWindowText(const QString& name);

protected:
    QString get(const QString& name) const override;
    bool store(const QString& name, const QString& value) override;

private:
    QString fieldOrVariable(const QString& name) const; // a window text: its link field (lower case) or variable
    QString sample(const QString& name) const;

    int m_kind;
    TMemTable* m_links;
    int m_row = -1;
    QVector<QVariant> m_saved;
    QList<DesignElement> m_elements;
};

// vars.dat: every design variable as name=value ({crlf} coded), kept while the window designer is open.
bool writeVarsBackup(const DesignVars& vars, const QString& path, QString* error);
// Sets every variable of the file; a missing file leaves the variables as they are.
bool restoreVarsBackup(DesignVars& vars, const QString& path);

} // namespace ladora
