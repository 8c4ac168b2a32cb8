#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace ladora {

class TProductListModel;
class TSqlDataSet;

// "Suchergebnis": the products a search found, sorted and filtered without regard to case; the
// focused one is taken with "&Wählen" (or a double click, Enter), "Neue &Suche" goes back to the options.
class TSuchergebnisForm : public QDialog
{
    Q_OBJECT
public:
    enum Answer { Abbruch = QDialog::Rejected, Waehlen = QDialog::Accepted, NeueSuche = 2 };

    // fieldText and searchText as the search ran; on the option page the field reads "alle" and the
    // search text line goes.
    TSuchergebnisForm(QWidget* parent, TSqlDataSet* results, const QString& fieldText, const QString& searchText,
                      bool optionPage);
    ~TSuchergebnisForm() override;

    // The product id of the focused row; empty when no row is focused.
    QString focusedId() const;
    int focusedRow() const;
    void focusRow(int row);

    void WaehlenBtnClick();
    void NeueSucheBtnClick();

    QLabel* FieldLabel = nullptr;
    QLineEdit* FieldEdit = nullptr;
    QLabel* TextLabel = nullptr;
    QLineEdit* TextEdit = nullptr;
    QLineEdit* FilterEdit = nullptr;
    QLabel* RecordLabel = nullptr;
    QTableView* Grid = nullptr;
    TProductListModel* List = nullptr;
    QToolButton* NavFirst = nullptr;
    QToolButton* NavPrior = nullptr;
    QToolButton* NavNext = nullptr;
    QToolButton* NavLast = nullptr;
    QPushButton* WaehlenBtn = nullptr;
    QPushButton* NeueSucheBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateRecordLabel();
};

} // namespace ladora
