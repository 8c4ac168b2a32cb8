#pragma once
#include "data/productsearch.h"

#include <QDialog>
#include <QList>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace ladora {

// "Produkt suchen": a text in a chosen field, or one of the fixed options. Reopens as it was left.
class TSuchauswahlForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSuchauswahlForm(QWidget* parent = nullptr);
    ~TSuchauswahlForm() override;

    ProductSearchRequest request() const;
    void setRequest(const ProductSearchRequest& request);
    void showPage(bool optionPage);

    void SuchenBtnClick();

    QPushButton* TextPageBtn = nullptr;
    QPushButton* OptionPageBtn = nullptr;
    QStackedWidget* Pages = nullptr;
    QLineEdit* SuchEdit = nullptr;
    QList<QRadioButton*> FieldButtons;
    QCheckBox* SichtbarCheck = nullptr;
    QCheckBox* UnsichtbarCheck = nullptr;
    QList<QRadioButton*> OptionButtons;
    QPushButton* SuchenBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QButtonGroup* m_fields = nullptr;
    QButtonGroup* m_options = nullptr;
};

// The search loop on a data set of products: the options dialog, the search, the result list when more
// than one product matches. locate moves the caller's data set to a product id and says whether that
// product is there. True when it moved.
bool searchProduct(QWidget* parent, const std::function<bool(const QString& id)>& locate);

} // namespace ladora
