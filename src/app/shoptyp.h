#pragma once
#include <QDialog>

class QPushButton;
class QRadioButton;

namespace ladora {

// The start dialog: open the demo shop, create a shop or open one. It closes only when the chosen
// action succeeded; cancelling asks whether the program should end.
class TShopTypForm : public QDialog
{
    Q_OBJECT
public:
    explicit TShopTypForm(QWidget* parent = nullptr);

    // Skipped (true) when the command line named a shop; else shows the dialog. True when a shop is
    // open afterwards; false when the user ended the program or a fatal error occurred.
    static bool run(QWidget* parent = nullptr);

    QRadioButton* demoRadio() const { return m_demo; }
    QRadioButton* newRadio() const { return m_new; }
    QRadioButton* openRadio() const { return m_open; }

    void OkBtnClick();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool confirmQuit();

    QRadioButton* m_demo = nullptr;
    QRadioButton* m_new = nullptr;
    QRadioButton* m_open = nullptr;
};

} // namespace ladora
