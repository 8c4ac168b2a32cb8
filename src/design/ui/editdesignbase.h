#pragma once
#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace ladora {

class TColorButton;

// The frame every element property dialog shares: the title is the element's caption, the fields are
// loaded from the design variables when shown, any change enables "Änderungen verwerfen" (which
// loads them again), "&Nehmen" writes the fields when something changed and closes, "Abbruch" closes
// without writing.
class TEditDesignBaseForm : public QDialog
{
    Q_OBJECT
public:
    TEditDesignBaseForm(QWidget* parent, const QString& title);

    // Loads the fields from the variables (also done when the dialog is first shown).
    void load();
    bool changed() const;

    virtual void OkBtnClick();
    void RevertBtnClick();

    QToolButton* RevertBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    // The dialog's own controls go here, above the button row.
    QVBoxLayout* body() const { return m_body; }
    virtual void loadFields() = 0;
    virtual void writeFields() = 0;
    // Field changes after loading count as changes.
    void markChanged();
    void watch(QAbstractButton* button);
    void watch(QSpinBox* spin);
    void watch(QComboBox* combo);
    void watch(QLineEdit* edit);
    void watch(TColorButton* button);
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_body;
    bool m_loading = false;
    bool m_loaded = false;
};

} // namespace ladora
