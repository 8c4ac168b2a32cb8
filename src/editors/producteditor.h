#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace ladora {

class TDM;
class PropertyFilter;

// What the explorer hands the product editor: the node it was opened from (its id, cell 4, and
// its plain caption; an empty id for none) and the help context (11510 new, 11521 edit, 11520
// duplicate).
struct ProductEditRequest
{
    QString nodeId;
    QString nodeCaption;
    int helpContext = 11521;
};

// Opens the product editor on the editing data set (TDM::ActionQuery) as the caller positioned it:
// on a product, on a newly inserted row, or on a duplicate prepared with prepareProductDuplicate().
// True when something was stored (product, prices, properties, a link, a deletion). The id of the
// product shown last after a save lands in savedId. The duplication snapshots are cleared, the
// picture preview closed and the cursor reset before it returns; closing ActionQuery is the
// caller's business.
bool editProduct(QWidget* parent, const ProductEditRequest& request, QString* savedId = nullptr);
// Before the explorer's "Duplizieren...": copies prices and properties of ActionQuery's current
// product into the duplication snapshots. False when that is impossible (the command ends).
bool prepareProductDuplicate();
// The product search ("Suchen..."), supplied by the explorer's side; without it the button stays
// disabled. Returns whether it moved to a found product.
void setProductSearch(std::function<bool(QWidget* parent)> search);

// "Produkt bearbeiten": one product of table produkt with its order numbers, price tiers and
// properties, and its link to the node it was opened from.
class TShopEditProductForm : public QDialog
{
    Q_OBJECT
public:
    TShopEditProductForm(QWidget* parent, const ProductEditRequest& request);
    ~TShopEditProductForm() override;

    bool somethingStored() const { return m_stored; }
    QString savedId() const { return m_savedId; }

    // Handlers of the buttons (public so the explorer's keys and tests reach them).
    void OkBtnClick();
    void CancelBtnClick();
    void DuplicateBtnClick();
    void SearchBtnClick();
    void NavFirst();
    void NavPrior();
    void NavNext();
    void NavLast();
    void NavInsert();
    void NavDelete();
    void NavPost();
    void NavCancel();
    void ChoosePictureClick(bool detail);
    void CopyPictureClick(bool toDetail);
    // Order numbers and properties (the price and property navigators, keys and double clicks).
    void PreisInsert();
    void PreisEdit();
    void PreisDelete();
    void EigenschaftInsert();
    void EigenschaftEdit();
    void EigenschaftDelete();

    // Runs "Aktuelle Änderungen übernehmen?" when the row has pending changes. False when the editor
    // must stay on the row (Cancel, a refused or failed save).
    bool saveQuestion(bool offerCancel);
    // Validates and stores the row with its prices, properties and link. False when refused.
    bool storeProduct();
    // Every order number of the memory price table is free; else the first taken one.
    bool orderNumbersFree(QString* taken);

    void reject() override; // "Abbruch" and Escape

protected:
    void closeEvent(class QCloseEvent* event) override;
    void resizeEvent(class QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildShortPage();
    QWidget* buildDetailPage();
    QWidget* buildBottomBar();
    QWidget* memoWithWrap(QPlainTextEdit** memo, const char* memoName, const char* toggleName, const char* field);
    void bindLine(QLineEdit* edit, const char* field);
    void bindAlignment(QComboBox* combo, const char* field);
    void fillVatChoice();
    void setupGrids();
    void showPriceColumns();
    void selectPriceRow(int row);
    void selectPropertyRow(int row);

    void loadRow();                     // controls from the current row
    void updateState();                 // caption, enabled buttons
    void afterMove(bool fromSnapshots); // link box, memory tables, preview after the row changed
    void reloadMemTables(bool fromSnapshots);
    void discardChanges();
    void rememberLinkState();
    bool linkExists(const QString& produktId);
    void setField(const QString& field, const QVariant& value);
    QString field(const QString& field) const;
    bool isNewRow() const;
    bool isModified() const;
    bool moveGuarded(const std::function<void()>& move);
    void showPreview(const QString& reference);
    void showActivePagePreview();
    void resizeGrids();
    void priceSelectionChanged();
    void propertySelectionChanged();
    int currentPropertyRow() const;
    bool orderNumberTaken(const QString& nr, bool anyProduct, int skipMemRow);

    TDM* m_dm;
    ProductEditRequest m_request;
    bool m_loading = false;
    bool m_stored = false;
    QString m_savedId;
    bool m_linkChecked = true;

public:
    // Controls by their names (the object names match).
    QLineEdit* DBArtikelNr = nullptr;
    QLineEdit* DBBezeichnung = nullptr;
    QLineEdit* DBUntertitel = nullptr;
    QLineEdit* DBLieferzeit = nullptr;
    QCheckBox* DBSichtbar = nullptr;
    QCheckBox* DBSichtbar_Detail = nullptr;
    QTabWidget* PageControl = nullptr;
    QTabWidget* DetailPages = nullptr;
    QPlainTextEdit* DBKuerzbeschreibung = nullptr;
    QLineEdit* DBAbbildung = nullptr;
    QComboBox* DBAusrichtung = nullptr;
    QToolButton* Design2CheckKurz = nullptr;
    QComboBox* DBUmsatzsteuer_Id = nullptr;
    QTableView* BetragGrid = nullptr;
    QTableView* BezeichnungGrid = nullptr;
    QPlainTextEdit* DBOptionen = nullptr;
    QLineEdit* DBAbbildung_Detail = nullptr;
    QLineEdit* DBHersteller = nullptr;
    QComboBox* DBAusrichtung_Detail = nullptr;
    QPlainTextEdit* DBDetailbeschreibung = nullptr;
    QPlainTextEdit* DBBesonderheiten = nullptr;
    QPlainTextEdit* DBAnhang = nullptr;
    QToolButton* Design2CheckLang = nullptr;
    QCheckBox* InfoBox = nullptr;
    QPushButton* CopyToDetailBtn = nullptr;
    QPushButton* CopyToShortBtn = nullptr;
    QPushButton* DuplicateBtn = nullptr;
    QPushButton* SearchBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QToolButton* NavPostBtn = nullptr;
    QToolButton* NavCancelBtn = nullptr;
    QLabel* RecordLabel = nullptr;

private:
    PropertyFilter* m_propertyView = nullptr;
};

} // namespace ladora
