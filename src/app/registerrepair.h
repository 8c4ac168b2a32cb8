#pragma once
#include <QDialog>

class QLabel;
class QRadioButton;

namespace ladora {

// Shown at start when the shop register does not decode: the owner restores the last good copy,
// rebuilds the register from the shop folders, or ends the program. The damaged file is never
// overwritten; nothing is changed before a choice is made.
class TRegisterRepairForm : public QDialog
{
    Q_OBJECT
public:
    explicit TRegisterRepairForm(const QString& problem, QWidget* parent = nullptr);

    // True when the register is usable afterwards. Under "-start" nobody answers: the problem goes
    // to standard error and the run fails.
    static bool run(const QString& problem, QWidget* parent = nullptr);

    QRadioButton* backupRadio() const { return m_backup; }
    QRadioButton* rebuildRadio() const { return m_rebuild; }

    void OkBtnClick();

private:
    QRadioButton* m_backup = nullptr;
    QRadioButton* m_rebuild = nullptr;
};

} // namespace ladora
