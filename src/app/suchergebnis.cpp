/*
 * Implements the "Suchergebnis" dialog. It wraps the search data set in a TProductListModel, shows
 * it in a sortable, row-selecting table and filters it through the model as the filter line
 * changes. The table's current row is the only selection state. The navigator buttons, the filter
 * and focusRow move it, and updateRecordLabel reports it as "Datensatz n/m". "Wählen", a double
 * click or Enter accepts only when the current row has a product id, and "Neue Suche" ends the
 * dialog with the value 2. searchProduct reads focusedId() after exec(). The window geometry is
 * saved when the dialog is destroyed.
 */
#include "app/suchergebnis.h"

#include "app/productlist.h"
#include "data/dataset.h"
#include "support/tools.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

namespace {
const QString kGroup = QStringLiteral("TSuchergebnisForm");
} // namespace

TSuchergebnisForm::TSuchergebnisForm(QWidget* parent, TSqlDataSet* results, const QString& fieldText,
                                     const QString& searchText, bool optionPage)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TSuchergebnisForm"));
    setWindowTitle(QStringLiteral("Suchergebnis"));
    setProperty("helpContext", 11522);

    auto* info = new QGridLayout;
    // On the option page the field line reads "alle" and no search-text row is built, so TextLabel
    // and TextEdit stay null.
    FieldLabel = new QLabel(optionPage ? QStringLiteral("Suche:") : QStringLiteral("Suchfeld:"), this);
    FieldLabel->setObjectName(QStringLiteral("FieldLabel"));
    FieldEdit = new QLineEdit(optionPage ? QStringLiteral("alle") : fieldText, this);
    FieldEdit->setObjectName(QStringLiteral("FieldEdit"));
    FieldEdit->setReadOnly(true);
    // Read-only and disabled: these lines only show what was searched and are skipped by the tab
    // key.
    FieldEdit->setEnabled(false);
    info->addWidget(FieldLabel, 0, 0);
    info->addWidget(FieldEdit, 0, 1);
    if (!optionPage) {
        TextLabel = new QLabel(QStringLiteral("Suchtext:"), this);
        TextLabel->setObjectName(QStringLiteral("TextLabel"));
        TextEdit = new QLineEdit(searchText, this);
        TextEdit->setObjectName(QStringLiteral("TextEdit"));
        TextEdit->setReadOnly(true);
        TextEdit->setEnabled(false);
        info->addWidget(TextLabel, 1, 0);
        info->addWidget(TextEdit, 1, 1);
    }
    info->setColumnStretch(1, 1);

    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
    FilterEdit = new QLineEdit(this);
    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FilterEdit->setClearButtonEnabled(true);
    filterLabel->setBuddy(FilterEdit);
    RecordLabel = new QLabel(QStringLiteral("Datensatz"), this);
    RecordLabel->setObjectName(QStringLiteral("RecordLabel"));
    RecordLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(FilterEdit, 1);
    filterRow->addSpacing(12);
    filterRow->addWidget(RecordLabel);

    List = new TProductListModel(this);
    List->setDataSet(results);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(List);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next widget instead of moving from cell to cell.
    Grid->setTabKeyNavigation(false);
    Grid->setSortingEnabled(true);
    Grid->setWordWrap(false);
    // Rows have a fixed height of the font height plus 6 pixels.
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setFixedWidth(14); // the row indicator
    Grid->horizontalHeader()->setSectionsMovable(false);
    Grid->horizontalHeader()->setHighlightSections(false);
    Grid->horizontalHeader()->setStretchLastSection(true);
    // The filter on the grid turns Return and Enter into "Wählen".
    Grid->installEventFilter(this);
    const struct
    {
        const char* field;
        int width;
    } widths[] = {{"ArtikelNr", 80}, {"BestellNr", 80}, {"Produktbezeichnung", 160}, {"Untertitel", 100}};
    // Widths apply only to columns the model has; column() below 0 means the column is absent.
    for (const auto& w : widths)
        if (const int column = List->column(QString::fromLatin1(w.field)); column >= 0)
            Grid->setColumnWidth(column, w.width);
    // The id column is hidden but still read through productId().
    if (List->idColumn() >= 0)
        Grid->setColumnHidden(List->idColumn(), true);
    // The initial sort is by ArtikelNr ascending, or by column 0 when that column is missing.
    Grid->sortByColumn(qMax(0, List->artikelNrColumn()), Qt::AscendingOrder);

    auto* navigator = new QHBoxLayout;
    navigator->setSpacing(1);
    const struct
    {
        QToolButton** button;
        const char* name;
        Qt::ArrowType arrow;
    } nav[] = {{&NavFirst, "NavFirst", Qt::UpArrow},
               {&NavPrior, "NavPrior", Qt::LeftArrow},
               {&NavNext, "NavNext", Qt::RightArrow},
               {&NavLast, "NavLast", Qt::DownArrow}};
    // The four navigator buttons are created through the pointer table, each with its arrow and an
    // object name such as "NavFirst".
    for (const auto& n : nav) {
        *n.button = new QToolButton(this);
        (*n.button)->setObjectName(QString::fromLatin1(n.name));
        (*n.button)->setArrowType(n.arrow);
        (*n.button)->setAutoRaise(true);
        navigator->addWidget(*n.button);
    }
    navigator->addStretch();
    WaehlenBtn = new QPushButton(QStringLiteral("&Wählen"), this);
    WaehlenBtn->setObjectName(QStringLiteral("WaehlenBtn"));
    WaehlenBtn->setDefault(true);
    NeueSucheBtn =
        new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Neue &Suche"), this);
    NeueSucheBtn->setObjectName(QStringLiteral("NeueSucheBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    navigator->addWidget(WaehlenBtn);
    navigator->addWidget(NeueSucheBtn);
    navigator->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(info);
    layout->addLayout(filterRow);
    layout->addWidget(Grid, 1);
    layout->addLayout(navigator);
    setTabOrder(FilterEdit, Grid);
    setTabOrder(Grid, NavFirst);
    setTabOrder(NavFirst, NavPrior);
    setTabOrder(NavPrior, NavNext);
    setTabOrder(NavNext, NavLast);
    setTabOrder(NavLast, WaehlenBtn);
    setTabOrder(WaehlenBtn, NeueSucheBtn);
    setTabOrder(NeueSucheBtn, CancelBtn);

    connect(NavFirst, &QToolButton::clicked, this, [this] { focusRow(0); });
    // Both steps clamp at the ends. With no current row (-1), "prior" and "next" both go to row 0,
    // and on an empty list focusRow ignores the result.
    connect(NavPrior, &QToolButton::clicked, this, [this] { focusRow(qMax(0, focusedRow() - 1)); });
    connect(NavNext, &QToolButton::clicked, this, [this] { focusRow(qMin(List->rowCount() - 1, focusedRow() + 1)); });
    connect(NavLast, &QToolButton::clicked, this, [this] { focusRow(List->rowCount() - 1); });
    connect(Grid, &QTableView::doubleClicked, this, &TSuchergebnisForm::WaehlenBtnClick);
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TSuchergebnisForm::updateRecordLabel);
    // After filtering, the first remaining row becomes current. The label is refreshed explicitly
    // because the count changes even when row 0 stays current and no row-change signal fires.
    connect(FilterEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        List->setFilterText(text);
        if (List->rowCount() > 0)
            focusRow(0);
        updateRecordLabel();
    });
    connect(WaehlenBtn, &QPushButton::clicked, this, &TSuchergebnisForm::WaehlenBtnClick);
    connect(NeueSucheBtn, &QPushButton::clicked, this, &TSuchergebnisForm::NeueSucheBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // This is the default size, used when no stored geometry can be restored.
    resize(560, 380);
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    restoreGeometry(settings.value(kGroup + QStringLiteral("/Geometry")).toByteArray());
    // The dialog opens with the first row current and the grid focused.
    focusRow(0);
    Grid->setFocus();
}

TSuchergebnisForm::~TSuchergebnisForm()
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(kGroup + QStringLiteral("/Geometry"), saveGeometry());
}

int TSuchergebnisForm::focusedRow() const
{
    const QModelIndex current = Grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString TSuchergebnisForm::focusedId() const
{
    return List->productId(focusedRow());
}

void TSuchergebnisForm::focusRow(int row)
{
    // Out-of-range rows are ignored, so the navigator does nothing on an empty list.
    if (row < 0 || row >= List->rowCount())
        return;
    // The current cell is set in the ArtikelNr column (or column 0), and the whole row is selected
    // alone.
    const QModelIndex index = List->index(row, qMax(0, List->artikelNrColumn()));
    Grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Grid->scrollTo(index);
}

bool TSuchergebnisForm::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter are handled here before the table view gets the key.
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            WaehlenBtnClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSuchergebnisForm::updateRecordLabel()
{
    const int rows = List->rowCount();
    const int row = focusedRow();
    // For example, current row 2 of 7 rows shows "Datensatz 3/7". An empty list or no current row
    // shows the bare word.
    RecordLabel->setText(rows == 0 || row < 0 ? QStringLiteral("Datensatz")
                                              : QStringLiteral("Datensatz %1/%2").arg(row + 1).arg(rows));
}

void TSuchergebnisForm::WaehlenBtnClick()
{
    // Without a product id on the current row the dialog stays open.
    if (!focusedId().isEmpty())
        accept();
}

void TSuchergebnisForm::NeueSucheBtnClick()
{
    // exec() then returns 2, which searchProduct takes as a request for a new search.
    done(NeueSuche);
}

} // namespace ladora
