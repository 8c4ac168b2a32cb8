#pragma once
#include "design/windowdesigner.h"

#include "design/ui/designerbase.h"

class QPushButton;
class QToolButton;

namespace ladora {

// The window designer: the look and the texts of one of the small windows the shop opens. Changes go
// into the design variables and the designer's copy of the link records at once; "Abbruch" puts back
// what vars.dat and the record held when the window opened.
class TDesignWindowForm : public TDesignerBase
{
    Q_OBJECT
public:
    TDesignWindowForm(QWidget* parent, const QString& caption, int kind, DesignVars& vars, TMemTable* links,
                      const QString& shopDir, const QString& pictureFolder);
    ~TDesignWindowForm() override;

    // Writes vars.dat and builds the mock-up; false with a German message.
    bool open(QString* error);
    WindowDesigner& designer() { return m_designer; }
    QString backupPath() const;

    void OkBtnClick();
    void RevertBtnClick();

    QToolButton* RevertBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

public slots:
    void reject() override;

protected:
    void refreshCommands() override;
    QSize area() const override;

private:
    void restore();

    DesignVars& m_vars;
    WindowDesigner m_designer;
    QString m_shopDir;
};

// Opens the window designer modally; true when the user took the changes over with "&Nehmen".
bool openWindowDesigner(QWidget* owner, const QString& caption, int kind, DesignVars& vars, TMemTable* links,
                        const QString& shopDir, const QString& pictureFolder);

} // namespace ladora
