/*
 * Shows the pictures of a TPicturePool in a single-selection table with navigation, insert and
 * delete buttons, and keeps the picture preview window on the current row's file while the dialog
 * is visible. Each change of the current row, each removal of pool rows and each showing of the
 * dialog runs rowChanged, which enables the buttons and then requests or closes the preview.
 * Insert and delete change only the pool object handed in. editPicturePool loads that pool from
 * the data module, runs the dialog modally and saves the pool only when the dialog is accepted.
 * The dialog's geometry is kept in the settings file between runs.
 */
#include "design/ui/poolselector.h"

#include "data/datamodule.h"
#include "design/picturepool.h"
#include "editors/picturechooser.h"
#include "editors/picturepreview.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/tools.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

namespace {
// Settings group of the saved geometry: the constructor reads the key kGroup + "/Geometry" and the
// destructor writes it.
const QString kGroup = QStringLiteral("TPoolSelectorForm");
} // namespace

TPoolSelectorForm::TPoolSelectorForm(QWidget* parent, const QString& title, TPicturePool* pool)
    : QDialog(parent), m_pool(pool)
{
    setObjectName(QStringLiteral("TPoolSelectorForm"));
    setWindowTitle(title);

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The pool is the table's model, so rows added or removed through m_pool show up without a
    // reload.
    Grid->setModel(pool);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setTabKeyNavigation(false);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    // Insert and Delete pressed in the table are caught by eventFilter and act like the + and −
    // buttons.
    Grid->installEventFilter(this);

    auto* navigator = new QHBoxLayout;
    navigator->setSpacing(1);
    // Builds an auto-raised tool button, adds it to the navigator row in call order and returns it
    // so the caller can set its arrow or text.
    auto navButton = [this, navigator](const char* name, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        navigator->addWidget(b);
        return b;
    };
    NavFirst = navButton("NavFirst", QStringLiteral("Erste Abbildung"));
    NavFirst->setArrowType(Qt::UpArrow);
    NavPrior = navButton("NavPrior", QStringLiteral("Vorherige Abbildung"));
    NavPrior->setArrowType(Qt::LeftArrow);
    NavNext = navButton("NavNext", QStringLiteral("Nächste Abbildung"));
    NavNext->setArrowType(Qt::RightArrow);
    NavLast = navButton("NavLast", QStringLiteral("Letzte Abbildung"));
    NavLast->setArrowType(Qt::DownArrow);
    NavInsert = navButton("NavInsert", QStringLiteral("Abbildung einfügen"));
    NavInsert->setText(QStringLiteral("+"));
    NavDelete = navButton("NavDelete", QStringLiteral("Abbildung löschen"));
    NavDelete->setText(QStringLiteral("\u2212"));
    navigator->addStretch();

    OkBtn = new QPushButton(QStringLiteral("&Nehmen"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(navigator, 1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);
    setTabOrder(Grid, NavFirst);
    setTabOrder(NavFirst, NavPrior);
    setTabOrder(NavPrior, NavNext);
    setTabOrder(NavNext, NavLast);
    setTabOrder(NavLast, NavInsert);
    setTabOrder(NavInsert, NavDelete);
    setTabOrder(NavDelete, OkBtn);
    setTabOrder(OkBtn, CancelBtn);

    connect(NavFirst, &QToolButton::clicked, this, [this] { setCurrentRow(0); });
    // Prior and Next clamp to the first and last row, and setCurrentRow also ignores any row
    // outside 0..count-1.
    connect(NavPrior, &QToolButton::clicked, this, [this] { setCurrentRow(qMax(0, currentRow() - 1)); });
    connect(NavNext, &QToolButton::clicked, this,
            [this] { setCurrentRow(qMin(m_pool->count() - 1, currentRow() + 1)); });
    // With an empty pool count-1 is -1, which setCurrentRow rejects, so Last then does nothing.
    connect(NavLast, &QToolButton::clicked, this, [this] { setCurrentRow(m_pool->count() - 1); });
    connect(NavInsert, &QToolButton::clicked, this, &TPoolSelectorForm::InsertClick);
    connect(NavDelete, &QToolButton::clicked, this, &TPoolSelectorForm::DeleteClick);
    connect(OkBtn, &QPushButton::clicked, this, &TPoolSelectorForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TPoolSelectorForm::rowChanged);
    // The buttons and preview are also refreshed when rows go away, not only when the current row
    // moves.
    connect(pool, &QAbstractItemModel::rowsRemoved, this, &TPoolSelectorForm::rowChanged);

    // 320×360 is the size used when no geometry has been saved; restoreGeometry replaces it
    // otherwise.
    resize(320, 360);
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    restoreGeometry(settings.value(kGroup + QStringLiteral("/Geometry")).toByteArray());
    // Selects the first picture if there is one. The explicit rowChanged covers an empty pool,
    // where no current-row signal fires. While the dialog is still hidden it closes the preview,
    // and showEvent repeats it once the dialog is visible.
    setCurrentRow(0);
    rowChanged();
}

TPoolSelectorForm::~TPoolSelectorForm()
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(kGroup + QStringLiteral("/Geometry"), saveGeometry());
    // The preview follows the selection shown here, so it is closed together with the dialog.
    TPicturePreviewForm::closePreview();
}

int TPoolSelectorForm::currentRow() const
{
    // -1 when the table has no current index, for example on an empty pool.
    return Grid->currentIndex().isValid() ? Grid->currentIndex().row() : -1;
}

void TPoolSelectorForm::setCurrentRow(int row)
{
    if (row < 0 || row >= m_pool->count())
        return;
    // ClearAndSelect with Rows keeps the single whole-row selection in step with the current
    // index.
    Grid->selectionModel()->setCurrentIndex(m_pool->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Grid->scrollTo(m_pool->index(row, 0));
}

// A missing picture closes the preview instead of showing something else.
void TPoolSelectorForm::rowChanged()
{
    const int row = currentRow();
    const bool any = m_pool->count() > 0;
    // First and Prior need a row above the current one, Next and Last a row below it. With no
    // current row (-1), Next and Last stay enabled while the pool has rows, and Next then goes to
    // row 0.
    NavFirst->setEnabled(any && row > 0);
    NavPrior->setEnabled(any && row > 0);
    NavNext->setEnabled(any && row < m_pool->count() - 1);
    NavLast->setEnabled(any && row < m_pool->count() - 1);
    NavDelete->setEnabled(row >= 0);
    const QString file = m_pool->file(row);
    // With an empty file name, or while the dialog is hidden, the preview is closed rather than
    // asked for a picture.
    if (file.isEmpty() || !isVisible())
        TPicturePreviewForm::closePreview();
    else
        TPicturePreviewForm::instance()->request(file);
}

void TPoolSelectorForm::showEvent(QShowEvent* event)
{
    // rowChanged runs after the base class, so isVisible() is true and the preview is requested
    // for the current row.
    QDialog::showEvent(event);
    rowChanged();
}

void TPoolSelectorForm::hideEvent(QHideEvent* event)
{
    // The preview is closed before the base hide, so it does not stay open behind the hidden
    // dialog.
    TPicturePreviewForm::closePreview();
    QDialog::hideEvent(event);
}

bool TPoolSelectorForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the table are taken; returning true keeps the table from handling Insert
    // and Delete itself.
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            InsertClick();
            return true;
        }
        if (key == Qt::Key_Delete) {
            DeleteClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPoolSelectorForm::InsertClick()
{
    // the chooser starts at the current row's picture; a pool picture is never copied into the shop
    QString reference = m_pool->file(currentRow());
    // When the chooser returns false, the pool is left as it is.
    if (!choosePictureReference(this, &reference, false, [] { return false; }))
        return;
    // A reference that resolves to a file is added by that file; an empty resolution falls back to
    // the reference text itself.
    const QString file = resolvePictureReference(reference);
    QString error;
    // add returns the new row, or a negative number with error filled in; the error is then shown
    // and the insert ends.
    const int row = m_pool->add(file.isEmpty() ? reference : file, &error);
    if (row < 0) {
        message(error, MsgType::Error);
        return;
    }
    setCurrentRow(row);
    // rowChanged is called explicitly because selecting the row that is already current emits no
    // change.
    rowChanged();
}

void TPoolSelectorForm::DeleteClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString question =
        QStringLiteral("Abbildung entfernen\r\rAbbildung '%1' soll aus dem Grafikpool entfernt werden!\r\rHinweis:\r"
                       "Wenn Sie die Änderung abschließend übernehmen,\rsteht diese Abbildung in diesem Shop nicht "
                       "mehr zur Verfügung!\r\rSind Sie sicher?")
            .arg(m_pool->name(row));
    // The confirmation names the picture and defaults to No; any answer but Yes leaves the pool
    // untouched.
    if (Messages::show({MsgType::Confirmation, MsgButtons::YesNo, MsgAnswer::No, QStringLiteral("Datensatz löschen"),
                        question, 0, false}) != MsgAnswer::Yes)
        return;
    m_pool->remove(row);
    // After the removal the same row number holds the next picture. qMin moves to the new last row
    // when the last one was removed, and on an empty pool -1 selects nothing.
    setCurrentRow(qMin(row, m_pool->count() - 1));
    rowChanged();
}

void TPoolSelectorForm::OkBtnClick()
{
    // Accepting only closes the dialog; the pool is written by editPicturePool after exec returns
    // Accepted.
    accept();
}

bool editPicturePool(QWidget* parent, const QString& title)
{
    TDM* dm = TDM::instance();
    // Without a data module or an open shop there is no pool to edit, so false is returned and no
    // dialog opens.
    if (!dm || !dm->hasShop())
        return false;
    TPicturePool pool(poolDir());
    if (!pool.load(*dm))
        return false; // the data module has shown the error
    // The pool lives in this stack frame and is the dialog's model; the dialog is declared later
    // and so destroyed first, so its table never outlives its model.
    TPoolSelectorForm dialog(parent, title, &pool);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The result is that of the save, so a failing save also returns false.
    return pool.save(*dm);
}

} // namespace ladora
