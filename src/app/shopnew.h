#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ladora {

// "Neuen Shop anlegen": name, the source (empty shop, demo data, another shop) and, for another shop,
// the shop to import. Closes only when the shop was created and made current.
class TShopNewForm : public QDialog
{
    Q_OBJECT
public:
    explicit TShopNewForm(QWidget* parent = nullptr);

    // Shows the dialog; true when a shop was created and is now the current shop.
    static bool run(QWidget* parent);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* importEdit() const { return m_import; }
    QRadioButton* radio(int tag) const { return m_radios[tag]; }
    QPushButton* importButton() const { return m_importBtn; }
    int selectedTag() const;

    void OkBtnClick();
    void ImportBtnClick();

private:
    void updateImportButton();

    QLineEdit* m_name = nullptr;
    QLineEdit* m_import = nullptr;
    QRadioButton* m_radios[3] = {};
    QPushButton* m_importBtn = nullptr;
};

} // namespace ladora
