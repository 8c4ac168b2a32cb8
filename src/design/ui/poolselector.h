#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class QTableView;
class QToolButton;

namespace ladora {

class TPicturePool;

// "Grafikpool bearbeiten": the pictures of the installation's pool that this shop may use, with the
// selected one in the picture preview. Nothing is written before "&Nehmen".
class TPoolSelectorForm : public QDialog
{
    Q_OBJECT
public:
    TPoolSelectorForm(QWidget* parent, const QString& title, TPicturePool* pool);
    ~TPoolSelectorForm() override;

    int currentRow() const;
    void setCurrentRow(int row);

    void InsertClick();
    void DeleteClick();
    void OkBtnClick();

    QTableView* Grid = nullptr;
    QToolButton* NavFirst = nullptr;
    QToolButton* NavPrior = nullptr;
    QToolButton* NavNext = nullptr;
    QToolButton* NavLast = nullptr;
    QToolButton* NavInsert = nullptr;
    QToolButton* NavDelete = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rowChanged();

    TPicturePool* m_pool;
};

// Opens the shop's pool for editing; true when it was closed with "&Nehmen" and the table written.
// A pool table that cannot be read shows the error and no dialog.
bool editPicturePool(QWidget* parent, const QString& title);

} // namespace ladora
