#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;

namespace ladora {

// The shop list: the live shops whose folder exists, sorted alphabetically. "&Wählen" (or a double
// click) returns the selected name. Placement is kept in the program settings file.
class TShopSelectorForm : public QDialog
{
    Q_OBJECT
public:
    TShopSelectorForm(const QString& caption, const QString& proposal, QWidget* parent = nullptr, int helpId = 0);
    ~TShopSelectorForm() override;

    // Shows the list; true and the chosen name when the user chose one. name in: the entry to select.
    static bool select(QWidget* parent, const QString& caption, QString* name, int helpId = 0);

    QString selectedName() const;
    QListWidget* shopList() const { return m_list; }

private:
    void OkBtnClick();
    void updateButtons();

    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace ladora
