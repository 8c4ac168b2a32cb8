// Order numbers with their price tiers and the properties of each number, edited in the memory
// tables of the data module and written back only when the product is saved.
#include "data/datamodule.h"
#include "data/schema.h"
#include "editors/pricedialog.h"
#include "editors/producteditor.h"
#include "support/messages.h"
#include "support/ui/editstring.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace ladora {

// The properties of the selected order number: the memory property table is a detail of the
// memory price table by preis_id.
class PropertyFilter : public QSortFilterProxyModel
{
public:
    // Shows only the property rows of the memory property table. The price table is only read, in
    // filterAcceptsRow, to find the master id. Neither table is owned by the filter.
    PropertyFilter(TMemTable* prices, TMemTable* properties, QObject* parent)
        : QSortFilterProxyModel(parent), m_prices(prices), m_properties(properties)
    {
        setSourceModel(properties);
    }
    // The proxy does not watch the price table, so this must be called whenever the current price
    // record moves or rows are added or removed. Without it the grid keeps the previous order
    // number's properties.
    void masterChanged() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override
    {
        // A row is accepted when its preis_id equals the id of the price table's current record.
        // Both are compared as strings, so an id of 7 matches a preis_id of "7". A null on either
        // side rejects the row.
        const int master = m_prices->recNo();
        // No current price record, as in an empty table, shows no properties at all.
        if (master < 0)
            return false;
        const QVariant id = m_prices->value(master, QStringLiteral("id"));
        const QVariant own = m_properties->value(row, QStringLiteral("preis_id"));
        return !id.isNull() && !own.isNull() && id.toString() == own.toString();
    }
    // columns are not filtered, so a section is the source column
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal display caption of the Bezeichnung column is renamed. Every other
        // header passes through unchanged.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole &&
            section == m_properties->fieldIndex(QStringLiteral("Bezeichnung")))
            return QStringLiteral("Eigenschaft");
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }

private:
    TMemTable* m_prices;
    TMemTable* m_properties;
};

namespace {

// Appended to the "existiert bereits" messages of PreisInsert and PreisEdit; \r breaks the lines.
const QString kTakenHint = QStringLiteral("\r\rHinweis:\rDaten werden zurückgesetzt.");

// The name limit is 50, or the declared length of eigenschaft.Bezeichnung when that is positive
// and smaller. A column of length 40 gives 40, one of 80 gives 50, and a missing or zero length
// gives 50.
int propertyNameLength()
{
    int length = 50;
    if (const TableDef* t = shopTableDef(QStringLiteral("eigenschaft")))
        if (const ColumnDef* c = t->column(QStringLiteral("Bezeichnung")); c && c->length > 0)
            length = qMin(length, c->length);
    return length;
}

// The property name dialog; the name is taken trimmed.
bool askPropertyName(QWidget* owner, const QString& caption, QString* name)
{
    // Returns false when the dialog is not accepted. Trimming happens only after acceptance, so a
    // stored name never carries leading or trailing blanks.
    if (!TShopEditStringForm::ask(owner, caption, QStringLiteral("Bezeichnung:"), 0, name,
                                  QStringLiteral("Geben Sie eine Bezeichnung an!"), propertyNameLength()))
        return false;
    *name = name->trimmed();
    return true;
}

// Grids are read-only and select whole single rows. Values change only through the price and name
// dialogs.
void prepareGrid(QTableView* grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // rows are chosen with the arrow keys; Tab goes on to the next control
    grid->setTabKeyNavigation(false);
    // Row height is the font height plus 4 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->verticalHeader()->hide();
}

} // namespace

// Creates m_propertyView, which priceSelectionChanged, selectPropertyRow and currentPropertyRow
// dereference. Those methods therefore need setupGrids to have run before any table is loaded or
// scrolled.
void TShopEditProductForm::setupGrids()
{
    TMemTable* prices = m_dm->MemPreisTable;
    TMemTable* properties = m_dm->MemEigenschaftTable;
    prepareGrid(BetragGrid);
    prepareGrid(BezeichnungGrid);
    BetragGrid->setModel(prices);
    m_propertyView = new PropertyFilter(prices, properties, this);
    BezeichnungGrid->setModel(m_propertyView);
    BezeichnungGrid->horizontalHeader()->setStretchLastSection(true);

    // A reset of either table, as on reload, reapplies the visible columns, their order, the price
    // format and the widths.
    connect(prices, &QAbstractItemModel::modelReset, this, &TShopEditProductForm::showPriceColumns);
    connect(properties, &QAbstractItemModel::modelReset, this, &TShopEditProductForm::showPriceColumns);
    // The grid and the property filter follow the price cursor whenever it scrolls. They also
    // follow a removal, since removing a row can move the current record.
    connect(prices, &TMemTable::afterScroll, this, &TShopEditProductForm::priceSelectionChanged);
    connect(prices, &QAbstractItemModel::rowsRemoved, this, &TShopEditProductForm::priceSelectionChanged);
    connect(properties, &TMemTable::afterScroll, this, &TShopEditProductForm::propertySelectionChanged);
    connect(BetragGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, prices](const QModelIndex& current) {
                // Grid to cursor: the recNo check breaks the loop. moveTo leads back through
                // afterScroll to selectPriceRow, which sets the index only when it differs.
                if (current.isValid() && current.row() != prices->recNo())
                    prices->moveTo(current.row());
            });
    connect(BezeichnungGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, properties](const QModelIndex& current) {
                // The proxy row is mapped to the source row. When that row is already current,
                // moveTo would not scroll, so the options memo is refreshed directly. The same
                // happens for an invalid index, which clears the memo.
                const QModelIndex source = m_propertyView->mapToSource(current);
                if (source.isValid() && source.row() != properties->recNo())
                    properties->moveTo(source.row());
                else
                    propertySelectionChanged();
            });
    connect(BetragGrid, &QTableView::doubleClicked, this, &TShopEditProductForm::PreisEdit);
    connect(BezeichnungGrid, &QTableView::doubleClicked, this, &TShopEditProductForm::EigenschaftEdit);
    // Filters catch Insert/Delete/Enter on both grids, resizes of BetragGrid, and typing in
    // DBOptionen while no property is selected.
    BetragGrid->installEventFilter(this);
    BezeichnungGrid->installEventFilter(this);
    DBOptionen->installEventFilter(this);
    // Each edit of the memo is written into the current property's Optionen field. m_loading skips
    // this while the code itself sets the text.
    connect(DBOptionen, &QPlainTextEdit::textChanged, this, [this, properties] {
        if (m_loading)
            return;
        const int row = currentPropertyRow();
        // pasted text has no property to go to either: it would be lost silently
        if (row < 0 && !DBOptionen->toPlainText().isEmpty()) {
            m_loading = true;
            DBOptionen->clear();
            m_loading = false;
            message(QStringLiteral("Geben Sie eine Eigenschaft an!"), MsgType::Information);
            return;
        }
        // Writing only on a real difference keeps an unchanged text from touching the row.
        if (row >= 0 && properties->value(row, QStringLiteral("Optionen")).toString() != DBOptionen->toPlainText())
            properties->setValue(row, QStringLiteral("Optionen"), DBOptionen->toPlainText());
    });
}

// Of the price columns only BestellNr and Betrag stay visible. When both exist and BestellNr has
// the lower index, its section is moved to visual position 0. Only the Bezeichnung column of the
// properties stays visible.
void TShopEditProductForm::showPriceColumns()
{
    TMemTable* prices = m_dm->MemPreisTable;
    TMemTable* properties = m_dm->MemEigenschaftTable;
    const int nr = prices->fieldIndex(QStringLiteral("BestellNr"));
    const int betrag = prices->fieldIndex(QStringLiteral("Betrag"));
    for (int c = 0; c < prices->fieldCount(); ++c)
        BetragGrid->setColumnHidden(c, c != nr && c != betrag);
    if (nr >= 0 && betrag > nr)
        BetragGrid->horizontalHeader()->moveSection(BetragGrid->horizontalHeader()->visualIndex(nr), 0);
    prices->setDisplayFormat(QStringLiteral("Betrag"), DisplayFormat::Price);
    const int name = properties->fieldIndex(QStringLiteral("Bezeichnung"));
    for (int c = 0; c < properties->fieldCount(); ++c)
        BezeichnungGrid->setColumnHidden(c, c != name);
    resizeGrids();
}

// Splits BetragGrid's width, less 31 pixels, into 58 % for BestellNr and 42 % for Betrag with
// integer division. A width of 331 leaves 300, giving 174 and 126.
void TShopEditProductForm::resizeGrids()
{
    TMemTable* prices = m_dm->MemPreisTable;
    const int nr = prices->fieldIndex(QStringLiteral("BestellNr"));
    const int betrag = prices->fieldIndex(QStringLiteral("Betrag"));
    const int width = BetragGrid->width() - 31;
    if (nr >= 0)
        BetragGrid->setColumnWidth(nr, width * 58 / 100);
    if (betrag >= 0)
        BetragGrid->setColumnWidth(betrag, width * 42 / 100);
}

void TShopEditProductForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    resizeGrids();
}

void TShopEditProductForm::reloadMemTables(bool fromSnapshots)
{
    // After a fatal data error nothing is reloaded.
    if (TDM::fatal())
        return;
    // Copy buffers are kept only for a duplicate; otherwise they are cleared first so old
    // snapshots cannot be pasted into another product.
    if (!fromSnapshots)
        m_dm->clearCopyBuffers();
    if (!m_dm->openPreisQuery(true) || !m_dm->openEigenschaftQuery(true))
        return;
    QString error;
    // A failed load is turned into a fatal error of the data module rather than a message.
    if (!m_dm->loadMemTables(&error)) {
        m_dm->fatalError(error);
        return;
    }
    // For a duplicate the snapshots are pasted into the freshly loaded tables, so the copy starts
    // with the source product's prices and properties.
    if (fromSnapshots)
        m_dm->pasteVariantCopies();
    showPriceColumns();
    // The cursor goes to the first price row, then grid selection, property filter and memo are
    // brought in line.
    m_dm->MemPreisTable->moveTo(0);
    priceSelectionChanged();
}

void TShopEditProductForm::selectPriceRow(int row)
{
    // Out-of-range rows, including recNo -1, leave the grid selection as it is.
    if (row < 0 || row >= m_dm->MemPreisTable->recordCount())
        return;
    const int col = m_dm->MemPreisTable->fieldIndex(QStringLiteral("BestellNr"));
    const QModelIndex idx = m_dm->MemPreisTable->index(row, qMax(0, col));
    // Sets the index only on a change, to avoid a second currentRowChanged round.
    if (BetragGrid->currentIndex().row() != row)
        BetragGrid->setCurrentIndex(idx);
}

void TShopEditProductForm::selectPropertyRow(int row)
{
    // The source row is mapped through the filter. A row belonging to another order number maps to
    // an invalid index and leaves the selection alone, but the memo is refreshed in every case.
    const int col = m_dm->MemEigenschaftTable->fieldIndex(QStringLiteral("Bezeichnung"));
    const QModelIndex view = m_propertyView->mapFromSource(m_dm->MemEigenschaftTable->index(row, qMax(0, col)));
    if (view.isValid())
        BezeichnungGrid->setCurrentIndex(view);
    propertySelectionChanged();
}

// Order matters: select the price row, refilter, and only then map proxy row 0. The first property
// of the new number is selected, or the memo is cleared when it has none.
void TShopEditProductForm::priceSelectionChanged()
{
    selectPriceRow(m_dm->MemPreisTable->recNo());
    m_propertyView->masterChanged();
    if (m_propertyView->rowCount() > 0)
        selectPropertyRow(m_propertyView->mapToSource(m_propertyView->index(0, 0)).row());
    else
        propertySelectionChanged();
}

int TShopEditProductForm::currentPropertyRow() const
{
    // Returns the source row of the property grid's current index, or -1 when nothing is current.
    const QModelIndex current = BezeichnungGrid->currentIndex();
    if (!current.isValid())
        return -1;
    return m_propertyView->mapToSource(current).row();
}

void TShopEditProductForm::propertySelectionChanged()
{
    const int row = currentPropertyRow();
    const QString options =
        row >= 0 ? m_dm->MemEigenschaftTable->value(row, QStringLiteral("Optionen")).toString() : QString();
    // The memo is set only when its text differs, keeping cursor and undo history. m_loading keeps
    // the textChanged handler from writing the value back.
    if (DBOptionen->toPlainText() != options) {
        m_loading = true;
        DBOptionen->setPlainText(options);
        m_loading = false;
    }
}

bool TShopEditProductForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == BetragGrid && event->type() == QEvent::Resize)
        resizeGrids();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // For the property grid, Return and Enter open the name dialog rather than moving the row.
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == DBOptionen) {
        // Counts as typing when the key yields a printable first character, or is Return or Enter.
        // Navigation keys and Backspace pass on. Swallowing the key keeps options from being
        // written with no property selected.
        const bool typing = !key->text().isEmpty() && (key->text().at(0).isPrint() || key->key() == Qt::Key_Return ||
                                                       key->key() == Qt::Key_Enter);
        if (typing && currentPropertyRow() < 0) {
            message(QStringLiteral("Geben Sie eine Eigenschaft an!"), MsgType::Information);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    const bool prices = watched == BetragGrid;
    if (!prices && watched != BezeichnungGrid)
        return QDialog::eventFilter(watched, event);
    // Insert, Delete, Return and Enter go to the price or the property handler depending on which
    // grid has focus. All other keys pass on.
    switch (key->key()) {
    case Qt::Key_Insert:
        prices ? PreisInsert() : EigenschaftInsert();
        return true;
    case Qt::Key_Delete:
        prices ? PreisDelete() : EigenschaftDelete();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        prices ? PreisEdit() : EigenschaftEdit();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// --- order numbers --------------------------------------------------------------------------------------

bool TShopEditProductForm::orderNumberTaken(const QString& nr, bool anyProduct, int skipMemRow)
{
    // With anyProduct every stored price counts, as for a new number. Otherwise the rows of this
    // product are excluded, a new row using -1 as its id. Then the memory table is scanned,
    // skipping skipMemRow. When row 2 keeps "A-1" while being edited, the database count of other
    // products is 0 and the scan skips row 2, so the number is free.
    int found;
    if (anyProduct) {
        found = m_dm->singleValue(QStringLiteral("select count(*) from preis where bestellnr=?"), {nr}).toInt();
    } else {
        const QVariant own = isNewRow() ? QVariant(-1) : m_dm->ActionQuery->value(QStringLiteral("id"));
        found = m_dm->singleValue(QStringLiteral("select count(*) from preis where produkt_id<>? and bestellnr=?"),
                                  {own.isNull() ? QVariant(-1) : own, nr})
                    .toInt();
    }
    if (found > 0)
        return true;
    TMemTable* prices = m_dm->MemPreisTable;
    for (int r = 0; r < prices->recordCount(); ++r)
        if (r != skipMemRow && prices->value(r, QStringLiteral("BestellNr")).toString() == nr)
            return true;
    return false;
}

// Checks only the database; duplicates within the memory table are already refused by PreisInsert
// and PreisEdit. A new row or a null id counts all products. Stops at the first taken number and
// returns it in taken. An empty table is free.
bool TShopEditProductForm::orderNumbersFree(QString* taken)
{
    TMemTable* prices = m_dm->MemPreisTable;
    const bool fresh = isNewRow();
    const QVariant own = m_dm->ActionQuery->value(QStringLiteral("id"));
    for (int r = 0; r < prices->recordCount(); ++r) {
        const QString nr = prices->value(r, QStringLiteral("BestellNr")).toString();
        const int found =
            fresh || own.isNull()
                ? m_dm->singleValue(QStringLiteral("select count(*) from preis where bestellnr=?"), {nr}).toInt()
                : m_dm->singleValue(QStringLiteral("select count(*) from preis where produkt_id<>? and bestellnr=?"),
                                    {own, nr})
                      .toInt();
        if (found > 0) {
            *taken = nr;
            return false;
        }
    }
    return true;
}

void TShopEditProductForm::PreisInsert()
{
    // A cancelled dialog changes nothing.
    PriceValues v;
    if (!TShopPreisForm::execute(this, QStringLiteral("Neue Bestellnummer"), &v))
        return;
    if (orderNumberTaken(v.bestellNr, true, -1)) {
        message(QStringLiteral("Produkt mit BestellNr.: '%1' existiert bereits!").arg(v.bestellNr) + kTakenHint,
                MsgType::Information);
        return;
    }
    TMemTable* prices = m_dm->MemPreisTable;
    // The row is built by field name. Names missing from the table are skipped, and unset columns
    // stay null.
    QVector<QVariant> row(prices->fieldCount());
    auto put = [&](const char* name, const QVariant& value) {
        const int c = prices->fieldIndex(QString::fromLatin1(name));
        if (c >= 0)
            row[c] = value;
    };
    put("BestellNr", v.bestellNr);
    put("Betrag", v.betrag);
    put("Betrag2", v.betrag2);
    put("Betrag3", v.betrag3);
    put("Anzahl2", v.anzahl2);
    put("Anzahl3", v.anzahl3);
    put("Variante", v.variante);
    put("Inhalt", v.content.inhalt);
    put("Einheit", v.content.einheit);
    put("Bezugsmenge", v.content.bezugsmenge);
    put("Bezugseinheit", v.content.bezugseinheit);
    // appendRow returns the new row's index. Selecting it moves the cursor there, and the property
    // grid then shows that number's properties.
    const int r = prices->appendRow(row);
    selectPriceRow(r);
    priceSelectionChanged();
    updateState();
}

void TShopEditProductForm::PreisEdit()
{
    TMemTable* prices = m_dm->MemPreisTable;
    // Without a current price record there is nothing to edit.
    const int r = prices->recNo();
    if (r < 0)
        return;
    PriceValues v;
    v.bestellNr = prices->value(r, QStringLiteral("BestellNr")).toString();
    v.betrag = prices->value(r, QStringLiteral("Betrag")).toDouble();
    v.betrag2 = prices->value(r, QStringLiteral("Betrag2")).toDouble();
    v.anzahl2 = prices->value(r, QStringLiteral("Anzahl2")).toInt();
    v.betrag3 = prices->value(r, QStringLiteral("Betrag3")).toDouble();
    v.anzahl3 = prices->value(r, QStringLiteral("Anzahl3")).toInt();
    v.variante = prices->value(r, QStringLiteral("Variante")).toString();
    v.content = {prices->value(r, QStringLiteral("Inhalt")).toDouble(),
                 prices->value(r, QStringLiteral("Einheit")).toString(),
                 prices->value(r, QStringLiteral("Bezugsmenge")).toDouble(),
                 prices->value(r, QStringLiteral("Bezugseinheit")).toString()};
    if (!TShopPreisForm::execute(this, QStringLiteral("Bestellnummer bearbeiten"), &v))
        return;
    // The number may stay the same: this product's stored rows and its own memory row are
    // excluded. When refused, nothing is written and every change made in the dialog is dropped.
    if (orderNumberTaken(v.bestellNr, false, r)) {
        message(QStringLiteral("Produkt mit BestellNr.: '%1' existiert bereits!").arg(v.bestellNr) + kTakenHint,
                MsgType::Information);
        return;
    }
    prices->setValue(r, QStringLiteral("BestellNr"), v.bestellNr);
    prices->setValue(r, QStringLiteral("Betrag"), v.betrag);
    prices->setValue(r, QStringLiteral("Betrag2"), v.betrag2);
    prices->setValue(r, QStringLiteral("Betrag3"), v.betrag3);
    prices->setValue(r, QStringLiteral("Anzahl2"), v.anzahl2);
    prices->setValue(r, QStringLiteral("Anzahl3"), v.anzahl3);
    prices->setValue(r, QStringLiteral("Variante"), v.variante);
    prices->setValue(r, QStringLiteral("Inhalt"), v.content.inhalt);
    prices->setValue(r, QStringLiteral("Einheit"), v.content.einheit);
    prices->setValue(r, QStringLiteral("Bezugsmenge"), v.content.bezugsmenge);
    prices->setValue(r, QStringLiteral("Bezugseinheit"), v.content.bezugseinheit);
    updateState();
}

void TShopEditProductForm::PreisDelete()
{
    TMemTable* prices = m_dm->MemPreisTable;
    // Without a current record this does nothing. Otherwise the selection and property filter are
    // brought in line after the removal.
    if (prices->recNo() < 0)
        return;
    prices->removeRowAt(prices->recNo());
    priceSelectionChanged();
    updateState();
}

// --- properties -------------------------------------------------------------------------------------------

void TShopEditProductForm::EigenschaftInsert()
{
    TMemTable* prices = m_dm->MemPreisTable;
    // A property needs an order number as master. When none is current, the first price row
    // becomes current.
    if (prices->recordCount() == 0) {
        message(QStringLiteral("Geben Sie einen Betrag an!"), MsgType::Information);
        return;
    }
    if (prices->recNo() < 0)
        prices->moveTo(0);
    QString name;
    if (!askPropertyName(this, QStringLiteral("Neue Eigenschaft"), &name))
        return;
    TMemTable* properties = m_dm->MemEigenschaftTable;
    QVector<QVariant> row(properties->fieldCount());
    const int preisCol = properties->fieldIndex(QStringLiteral("preis_id"));
    const int nameCol = properties->fieldIndex(QStringLiteral("Bezeichnung"));
    // Links the new property to the current price row through that row's id.
    if (preisCol >= 0)
        row[preisCol] = prices->value(prices->recNo(), QStringLiteral("id"));
    if (nameCol >= 0)
        row[nameCol] = name;
    const int r = properties->appendRow(row);
    // Refiltered before selecting, so mapFromSource finds the new row.
    m_propertyView->masterChanged();
    selectPropertyRow(r);
    updateState();
}

void TShopEditProductForm::EigenschaftEdit()
{
    // Only the name is edited here; the options are edited directly in DBOptionen.
    const int r = currentPropertyRow();
    if (r < 0)
        return;
    TMemTable* properties = m_dm->MemEigenschaftTable;
    QString name = properties->value(r, QStringLiteral("Bezeichnung")).toString();
    if (!askPropertyName(this, QStringLiteral("Eigenschaft bearbeiten"), &name))
        return;
    properties->setValue(r, QStringLiteral("Bezeichnung"), name);
    updateState();
}

void TShopEditProductForm::EigenschaftDelete()
{
    const int r = currentPropertyRow();
    if (r < 0)
        return;
    m_dm->MemEigenschaftTable->removeRowAt(r);
    // After refiltering, the first remaining property of the same number is selected, or the memo
    // is cleared.
    m_propertyView->masterChanged();
    if (m_propertyView->rowCount() > 0)
        selectPropertyRow(m_propertyView->mapToSource(m_propertyView->index(0, 0)).row());
    else
        propertySelectionChanged();
    updateState();
}

} // namespace ladora
