#pragma once
#include "design/designselect.h"

#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;
class QPushButton;
class QToolButton;

namespace ladora {

// The design selection: the installation's design templates with the preview of the selected one,
// choosing one ("&Wählen", double click) and deleting templates (the button, the Del key).
class TDesignSelectorForm : public QDialog
{
    Q_OBJECT
public:
    // currentDesign is preselected and, as the open shop's design, cannot be deleted.
    TDesignSelectorForm(QWidget* parent, const QString& title, const QString& currentDesign);
    ~TDesignSelectorForm() override;

    QString selectedDesign() const;
    bool selectDesign(const QString& name); // any case; false when not listed

    void DeleteBtnClick();
    void OkBtnClick();

    QListWidget* DesignList = nullptr;
    QToolButton* DeleteBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList();
    void selectionChanged();

    QString m_designsDir;
    QString m_current;
    QList<DesignTemplate> m_templates;
};

// Shows the selection; true when a design was chosen, which then is in design (in: the shop's design).
// Templates deleted in the dialog stay deleted when it is cancelled.
bool selectDesign(QWidget* parent, const QString& title, QString* design);

} // namespace ladora
