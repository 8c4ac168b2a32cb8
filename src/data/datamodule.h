#pragma once
#include <QColor>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "data/dataset.h"
#include "data/fields.h"
#include "data/memtable.h"
#include "data/productlistquery.h"
#include "data/shopdb.h"

namespace ladora {

class TShopTree;

// What a colour choice asks for: its owner (a window, the colour button that was clicked, or none),
// the title, and whether "no colour" may be chosen; the chosen colour then comes back invalid.
struct ColorRequest
{
    QObject* owner = nullptr;
    QString title;
    bool allowNone = false;
};

// The data module: every dataset of the shop database and the data operations of the program.
// It owns the one shop connection. Without a database folder (no current shop) every dataset
// stays closed. Once the fatal-error flag is set every operation returns at once; database errors
// inside the module go to fatalError(), which closes everything, shows the message and ends the
// program through the terminate hook. Operations of several statements run in one transaction.
// Product and category ids are passed as decimal text and bound as numbers.
class TDM : public QObject
{
    Q_OBJECT

public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;
    // The module of the running program (the last one created), nullptr when there is none.
    static TDM* instance();

    // --- connection ------------------------------------------------------------------------
    // The current shop's db folder; an empty text means no current shop. A change closes all.
    // A folder that is not a complete shop database is refused (no current shop afterwards).
    bool setDatabaseFolder(const QString& dbDir, QString* error = nullptr);
    QString databaseFolder() const { return m_folder; }
    QString shopFolder() const; // parent of the db folder
    bool hasShop() const { return !m_folder.isEmpty(); }
    // Opens the connection when needed; false without a shop or on failure (fatal).
    bool openConnection();
    QSqlDatabase database() const { return m_db.database(); }
    ShopDb& shopDb() { return m_db; }
    // Closes both memory tables, every dataset and the connection. Always true.
    bool closeAll();

    // --- datasets ----------------------------------------------------------------------------
    TProductListQuery* ProductQuery;
    TSqlDataSet* ActionQuery;
    TSqlDataSet* PreisQuery;
    TSqlDataSet* EigenschaftQuery;
    TSqlDataSet* ZuordnungQuery;
    TSqlDataSet* IndexerQuery;
    TSqlDataSet* LinkQuery;
    TSqlDataSet* ShopQuery;
    TSqlDataSet* UstQuery;
    TSqlDataSet* UstQuery1;
    TSqlDataSet* UstQuery2;
    TSqlDataSet* UstQuery3;
    TSqlDataSet* VersandQuery;
    TSqlDataSet* KreditkarteQuery;
    TSqlDataSet* PoolQuery;
    TSqlDataSet* SuchQuery;
    TSqlDataSet* TempQuery;
    TMemTable* MemPreisTable;
    TMemTable* MemEigenschaftTable;
    TMemTable* MemTable;

    // Open operations: nothing happens when the dataset already is in the wanted state (for the
    // detail sets: on the same product; for LinkQuery/SuchQuery: with the same statement).
    bool openActionQuery(bool open);
    bool openPreisQuery(bool open);       // detail of ActionQuery's current product
    bool openEigenschaftQuery(bool open); // detail of ActionQuery's current product
    bool openZuordnungQuery(bool open, const QString& kategorieId = QString()); // empty: all rows
    bool openIndexerQuery(bool open);
    bool openLinkQuery(bool open, const QString& statement = QString(), const QVariantList& binds = {});
    bool openShopQuery(bool open);
    bool openUstQuery(bool open);
    bool openUstQuery1(bool open);
    bool openUstQuery2(bool open);
    bool openUstQuery3(bool open);
    // After the rates were rewritten: the open VAT queries read them again, so open choices list them.
    void refreshVatQueries();
    bool openVersandQuery(bool open);
    bool openKreditkarteQuery(bool open);
    bool openPoolQuery(bool open);
    bool openSuchQuery(bool open, const QString& statement = QString(), const QVariantList& binds = {});

    // The product list statement of a tree node with its bound values (ORDER BY from cells 5/6).
    static QString productListStatement(const TShopTree& tree, int node, QVariantList* binds);
    // The same in parts: from " from" on, and the order.
    static QString productListRows(const TShopTree& tree, int node, QVariantList* binds, QList<ListOrder>* order);
    // Opens ProductQuery for the node (and the VAT lookup UstQuery); emits productListOpened().
    bool openProductList(const TShopTree& tree, int node, bool open = true);

    // On TempQuery: execute (true when it ran) or open (true when at least one row); closed afterwards.
    bool runStatement(const QString& statement, bool execute, const QVariantList& binds = {});
    // First column of the first row, invalid without a row (scratch lookups on TempQuery).
    QVariant singleValue(const QString& statement, const QVariantList& binds = {});

    QString shopUrl();
    QString bestellungAction();
    QString emailBestellung();
    QString kontaktName();
    QString kontaktEmail();
    QString warenkorbLinktext();
    QString designName();
    bool writeDesignName(const QString& design);

    int newCategoryId(); // -1 without a shop or after a failure
    bool categoryHasNoProducts(const QString& kategorieId);

    // Passwords of the shop row (ftp_passwort, HTTP_ProxyPasswort), readable form. The stored form
    // is protected; every post of ShopQuery protects a plain value it finds.
    QString shopPassword(const QString& field);
    bool setShopPassword(const QString& field, const QString& plain);

    // --- product operations --------------------------------------------------------------------
    bool assign(const QString& kategorieId, const QString& produktId);
    bool removeAssignment(const QString& kategorieId, const QString& produktId);
    bool deleteProduct(const QString& produktId);
    // Under a link holder (category, home page, buffer) only the link goes; under "Produkte" or
    // no node (-1) the product is deleted with its links, variants and properties.
    bool deleteSelection(const TShopTree& tree, int node, const QStringList& produktIds);
    bool copyProducts(const QStringList& produktIds);
    bool cutProducts(const QStringList& produktIds);
    // Returns the pasted ids; they are linked to the node when it is a link holder.
    QStringList pasteProducts(const TShopTree& tree, int node);
    bool pastedMany() const { return m_pastedMany; }
    bool copyBufferFilled();
    bool cutBufferFilled();
    bool emptyCutBuffer();
    // Node kinds as the explorer sees them.
    static bool isLinkHolder(const TShopTree& tree, int node);
    QString selectedCategory() const { return m_zuordnungCategory; }

    // The save-mark rewrite of a small table (ust, versand, pool) from an edited copy, in one
    // transaction: rows matching markWhere are marked -1, every given row is updated in place when
    // its key (id; Name for pool) exists or appended, with Spezial 0, and rows still marked go.
    // "ust" never marks the permanent row 0. Column names of the rows must be columns of the table.
    bool saveMarkedRows(const QString& table, const QList<QVariantMap>& rows, const QString& markWhere = QString(),
                        const QVariantList& markBinds = {});

    // --- variant editing -----------------------------------------------------------------------
    // Errors are returned as German messages (the texts of the closed-table cases).
    bool loadMemTables(QString* error = nullptr);
    bool saveMemTables(const QString& produktId, QString* error = nullptr);
    // Posts ActionQuery and saves the memory tables for it in one transaction.
    bool saveProduct(QString* error = nullptr);
    bool editGuard() const { return m_editGuard; }
    void takeRecordCopy();
    void applyRecordCopy();
    bool pasteVariantCopies();
    void clearCopyBuffers();
    QString recordCopyBuffer() const { return m_recordCopy; }
    QString variantCopyBuffer() const { return m_variantCopy; }
    QString propertyCopyBuffer() const { return m_propertyCopy; }
    // Tests interrupt a save here: called between the statements of saveMemTables.
    void setSaveStepHook(std::function<void(int step)> hook) { m_saveStep = std::move(hook); }

    // --- colours ----------------------------------------------------------------------------------
    // The window part supplies the dialog; the module keeps the rules. (Pictures are chosen and
    // previewed by the editors' picture chooser and preview window.)
    using ColorRequest = ladora::ColorRequest;
    using ColorDialog = std::function<bool(const ColorRequest& request, const QColor& current, QColor* chosen)>;
    void setColorDialog(ColorDialog dialog) { m_colorDialog = std::move(dialog); }
    // Every colour button of the program asks here. An invalid current colour means none. While Ctrl
    // is held and the colour library is in the installation's dll folder it picks; else the dialog.
    bool chooseColor(const QColor& current, QColor* chosen, const ColorRequest& request = {});
    // The same with the Ctrl state and the library folder given.
    bool chooseColor(const QColor& current, QColor* chosen, const ColorRequest& request, bool ctrlHeld,
                     const QString& dllDir);
    static bool pickColorFromLibrary(const QString& dllDir, QColor* chosen, bool* available = nullptr);
    // The colour library's file in dllDir, empty when there is none.
    static QString colorLibraryPath(const QString& dllDir);

    // --- fields.dat ------------------------------------------------------------------------------
    TFieldsList& fields() { return m_fields; }
    bool loadFields();
    bool saveFields();
    bool saveFieldsAsDefault(const QString& emptyTemplateDir);

    // --- failures --------------------------------------------------------------------------------
    static bool fatal();
    // Sets the fatal-error flag once, closes all, shows the message and calls the terminate hook.
    void fatalError(const QString& message);
    static void setTerminateHook(std::function<void()> hook);

signals:
    void productListOpened();
    void productListReloadRequested(); // links changed for a node other than the selected one
    void pasted(const QStringList& produktIds);

private:
    bool openSet(TSqlDataSet* set, bool open, const QString& statement, const QVariantList& binds);
    bool exec(const QString& sql, const QVariantList& binds = {}, class QSqlQuery* query = nullptr);
    bool transaction(const std::function<bool()>& work);
    QVariant actionId() const;
    void detailRefresh();
    void onMemChanged();
    void onMemPreisInsert(int row);
    void onMemEigenschaftInsert(int row);
    bool protectPasswords(TSqlDataSet& set, QString* error);
    static QString joinRows(const TMemTable& table);

    ShopDb m_db;
    QString m_folder;
    QString m_zuordnungCategory;
    bool m_zuordnungAll = false;
    bool m_pastedMany = false;
    bool m_editGuard = false;
    int m_nextTempId = -1;
    QString m_recordCopy;
    QString m_variantCopy;
    QString m_propertyCopy;
    TFieldsList m_fields;
    ColorDialog m_colorDialog;
    std::function<void(int)> m_saveStep;
    QList<TSqlDataSet*> m_sets;
};

} // namespace ladora
