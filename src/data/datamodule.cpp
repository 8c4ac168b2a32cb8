/*
 * Builds every dataset of the shop database on one named connection and wires them together
 * through dataset signals: a scroll or post of ActionQuery reopens the open price and property
 * details, and new rows get their default keys. All database failures go to fatalError, which sets
 * the shared fatal flag once, closes everything, shows the message and calls the terminate hook. A
 * database folder must be set before anything opens; the connection itself opens lazily on the
 * first open or statement. Every open operation goes through openSet, which does nothing when the
 * set already holds the wanted state, statement and binds. Scratch lookups reuse TempQuery and
 * close it again, shop passwords are protected before ShopQuery posts, and colours come from an
 * external library while Ctrl is held or else from an injected dialog.
 */
#include "data/datamodule.h"

#include "data/schema.h"
#include "data/secret.h"
#include "data/shoptree.h"
#include "support/appstate.h"
#include "support/errors.h"
#include "support/installation.h"
#include "support/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QSqlError>
#include <QSqlQuery>

namespace ladora {

namespace {
// The most recently constructed module; the destructor clears it only while it still points to
// that module.
TDM* s_instance = nullptr;
// Shared by all modules; fatalError calls it last, after closing everything and showing the
// message.
std::function<void()> s_terminate;

// The editor's statement: every product row with ausgeschnitten=0; openActionQuery binds nothing
// to it.
constexpr const char* kActionSql = "select * from produkt b where ausgeschnitten=0";
} // namespace

namespace {
// every module gets a connection of its own, so a second one (tests, tools) never takes the first's
QString nextConnectionName()
{
    // The first call returns "ladora_tdm"; on the second call counter++ yields 1 and leaves
    // counter at 2, so the name is "ladora_tdm_2".
    static int counter = 0;
    return counter++ == 0 ? QStringLiteral("ladora_tdm") : QStringLiteral("ladora_tdm_%1").arg(counter);
}
} // namespace

TDM::TDM(QObject* parent) : QObject(parent), m_db(nextConnectionName())
{
    // Creates a set owned by the module, gives it an update table only when one is named, and
    // routes its errors to fatalError. The set is added to m_sets so that closeAll closes it.
    auto make = [this](const char* name, const char* table) {
        auto* set = new TSqlDataSet(QString::fromLatin1(name), this);
        if (table)
            set->setUpdateTable(QString::fromLatin1(table));
        set->setErrorHandler([this](const QString& message) { fatalError(message); });
        m_sets.append(set);
        return set;
    };
    // Not created through make, so it is not in m_sets; closeAll closes it separately.
    ProductQuery = new TProductListQuery(this);
    ProductQuery->setErrorHandler([this](const QString& message) { fatalError(message); });
    ActionQuery = make("ActionQuery", "produkt");
    // the editor works on one product of possibly 100,000: it holds that one and moves by key
    ActionQuery->setKeyedNavigation(true);
    PreisQuery = make("PreisQuery", "preis");
    EigenschaftQuery = make("EigenschaftQuery", "eigenschaft");
    ZuordnungQuery = make("ZuordnungQuery", "zuordnung");
    IndexerQuery = make("IndexerQuery", "indexer");
    LinkQuery = make("LinkQuery", "link");
    ShopQuery = make("ShopQuery", "shop");
    UstQuery = make("UstQuery", "ust");
    // Four separate sets over the same ust table, each with its own cursor; refreshVatQueries
    // rereads whichever of them are open.
    UstQuery1 = make("UstQuery1", "ust");
    UstQuery2 = make("UstQuery2", "ust");
    UstQuery3 = make("UstQuery3", "ust");
    VersandQuery = make("VersandQuery", "versand");
    KreditkarteQuery = make("KreditkarteQuery", "kreditkarte");
    PoolQuery = make("PoolQuery", "pool");
    // No update table: these two only run statements handed in by callers.
    SuchQuery = make("SuchQuery", nullptr);
    TempQuery = make("TempQuery", nullptr);
    MemPreisTable = new TMemTable(QStringLiteral("MemPreisTable"), this);
    MemEigenschaftTable = new TMemTable(QStringLiteral("MemEigenschaftTable"), this);
    MemTable = new TMemTable(QStringLiteral("MemTable"), this);

    // Runs before every post of ShopQuery, so a plain password typed into the shop row is replaced
    // by its protected form; a false result carries the error text back to the set.
    ShopQuery->setBeforePost([this](TSqlDataSet& set, QString* error) { return protectPasswords(set, error); });
    QObject::connect(ActionQuery, &TSqlDataSet::afterInsert, this,
                     [this] { ActionQuery->setValue(QStringLiteral("Umsatzsteuer_ID"), 0); });
    // Reopens the open detail sets for the new current product. The afterPost connection matters
    // because a freshly posted product only then has an id for the details to bind.
    QObject::connect(ActionQuery, &TSqlDataSet::afterScroll, this, &TDM::detailRefresh);
    QObject::connect(ActionQuery, &TSqlDataSet::afterPost, this, &TDM::detailRefresh);
    QObject::connect(PreisQuery, &TSqlDataSet::afterInsert, this,
                     [this] { PreisQuery->setValue(QStringLiteral("produkt_id"), actionId()); });
    QObject::connect(MemPreisTable, &TMemTable::afterInsert, this, &TDM::onMemPreisInsert);
    QObject::connect(MemEigenschaftTable, &TMemTable::afterInsert, this, &TDM::onMemEigenschaftInsert);
    QObject::connect(MemPreisTable, &TMemTable::changed, this, &TDM::onMemChanged);
    QObject::connect(MemEigenschaftTable, &TMemTable::changed, this, &TDM::onMemChanged);
    // Registered only after every set exists and is wired.
    s_instance = this;
}

TDM::~TDM()
{
    // Closes the memory tables, every dataset and the connection before the members go away.
    closeAll();
    if (s_instance == this)
        s_instance = nullptr;
}

TDM* TDM::instance()
{
    return s_instance;
}

bool TDM::fatal()
{
    return appState().fatalError;
}

void TDM::setTerminateHook(std::function<void()> hook)
{
    s_terminate = std::move(hook);
}

void TDM::fatalError(const QString& message)
{
    // Only the first call acts, so errors raised while closeAll runs below cannot show a second
    // message or call the hook twice.
    if (appState().fatalError)
        return;
    appState().fatalError = true;
    // Everything is closed before the message is shown and before the terminate hook runs.
    closeAll();
    showError(databaseErrorText(message));
    if (s_terminate)
        s_terminate();
}

// --- connection ----------------------------------------------------------------------------------

bool TDM::setDatabaseFolder(const QString& dbDir, QString* error)
{
    // Normalised to a clean absolute path, so "db" and "./db" given from the same working
    // directory compare equal to the stored folder.
    const QString folder = dbDir.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(dbDir).absoluteFilePath());
    // Same folder and still valid (or still no shop): the open connection and datasets are kept.
    if (folder == m_folder && (folder.isEmpty() || isShopDatabase(folder)))
        return true;
    // Any change closes everything and clears the folder first, so a refused folder leaves no
    // current shop.
    closeAll();
    m_folder.clear();
    if (!folder.isEmpty() && !isShopDatabase(folder)) {
        if (error)
            *error = QStringLiteral("Der Ordner '%1' enthält keine vollständige Shop-Datenbank.")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    m_folder = folder;
    return true;
}

QString TDM::shopFolder() const
{
    // Example: the db folder "/shops/a/db" gives "/shops/a"; with no shop the result is empty.
    if (m_folder.isEmpty())
        return QString();
    QDir dir(m_folder);
    dir.cdUp();
    return dir.path();
}

bool TDM::openConnection()
{
    if (fatal() || m_folder.isEmpty())
        return false;
    // prepareConnection below therefore runs only after a fresh open, not on every call.
    if (m_db.isOpen())
        return true;
    QString error;
    // A failed open is fatal, not just a false result.
    if (!m_db.open(m_folder, &error)) {
        fatalError(error);
        return false;
    }
    TProductListQuery::prepareConnection(m_db.database());
    return true;
}

bool TDM::closeAll()
{
    // While the memory tables close, editGuard() reports true.
    m_editGuard = true;
    MemPreisTable->close();
    MemEigenschaftTable->close();
    m_editGuard = false;
    for (TSqlDataSet* set : std::as_const(m_sets))
        set->close();
    ProductQuery->close();
    // Clears the record of how ZuordnungQuery was last opened, since every set is now closed.
    m_zuordnungCategory.clear();
    m_zuordnungAll = false;
    // SQLite writes through on commit; closing the connection releases the files
    m_db.close();
    return true;
}

bool TDM::exec(const QString& sql, const QVariantList& binds, QSqlQuery* query)
{
    if (!openConnection())
        return false;
    QSqlQuery local(m_db.database());
    // Uses the caller's query when one is given, so the caller can read the result rows
    // afterwards.
    QSqlQuery& q = query ? *query : local;
    // The query is reset to a fresh one on this connection, so any earlier state in a caller's
    // query is dropped.
    q = QSqlQuery(m_db.database());
    bool ok = q.prepare(sql);
    if (ok) {
        // Values are bound by position, in list order, to the "?" placeholders.
        for (const QVariant& b : binds)
            q.addBindValue(b);
        ok = q.exec();
    }
    if (!ok) {
        // A prepare or exec failure is fatal; the caller only sees false.
        fatalError(databaseErrorText(q.lastError().text(), q.lastError().nativeErrorCode()));
        return false;
    }
    return true;
}

bool TDM::transaction(const std::function<bool()>& work)
{
    if (!openConnection())
        return false;
    QString error;
    // The work's result decides the outcome; a false result with an empty error text just returns
    // false, while a non-empty error text from inTransaction is fatal.
    const bool ok = m_db.inTransaction([&](QString*) { return work(); }, &error);
    if (!ok && !error.isEmpty())
        fatalError(error);
    return ok;
}

// --- open operations -----------------------------------------------------------------------------

bool TDM::openSet(TSqlDataSet* set, bool open, const QString& statement, const QVariantList& binds)
{
    if (fatal())
        return false;
    // Without a shop every open request leaves the set closed and still counts as success.
    if (!hasShop()) {
        set->close();
        return true;
    }
    // Nothing to do when the set already has the wanted state. For an open this also needs the
    // same statement and binds; for example, reopening PreisQuery on the same product is a no-op.
    if (set->isActive() == open && (!open || (set->statement() == statement && set->binds() == binds)))
        return true;
    set->close();
    // The statement is stored even when closing, so a later open of LinkQuery or SuchQuery without
    // a statement reuses it.
    set->setStatement(statement, binds);
    if (!open)
        return true;
    if (!openConnection())
        return false;
    // The connection opens lazily, only when a set actually opens.
    return set->open(m_db.database());
}

QVariant TDM::actionId() const
{
    // Null when ActionQuery is closed or has no current row.
    if (!ActionQuery->isActive() || ActionQuery->recNo() < 0)
        return QVariant();
    return ActionQuery->value(QStringLiteral("id"));
}

void TDM::detailRefresh()
{
    // Only details that are already open follow the product; openSet skips them when the product
    // id has not changed.
    if (PreisQuery->isActive())
        openPreisQuery(true);
    if (EigenschaftQuery->isActive())
        openEigenschaftQuery(true);
}

bool TDM::openActionQuery(bool open)
{
    return openSet(ActionQuery, open, QString::fromLatin1(kActionSql), {});
}

bool TDM::openPreisQuery(bool open)
{
    // a product not yet posted has no rows; -1 matches nothing
    const QVariant id = actionId().isNull() ? QVariant(-1) : actionId();
    return openSet(PreisQuery, open, QStringLiteral("select * from preis where produkt_id=?"), {id});
}

bool TDM::openEigenschaftQuery(bool open)
{
    const QVariant id = actionId().isNull() ? QVariant(-1) : actionId();
    return openSet(EigenschaftQuery, open, QStringLiteral("select * from Eigenschaft where produkt_id=?"), {id});
}

bool TDM::openZuordnungQuery(bool open, const QString& kategorieId)
{
    bool ok = false;
    // A category id that is not a whole number is treated like an empty one.
    const qlonglong id = kategorieId.toLongLong(&ok);
    bool result;
    // For example, "12" reads only the rows of category 12, while "" or "abc" reads every row.
    if (kategorieId.isEmpty() || !ok)
        result = openSet(ZuordnungQuery, open, QStringLiteral("select * from zuordnung"), {});
    else
        result = openSet(ZuordnungQuery, open, QStringLiteral("select * from zuordnung where kategorie_id=?"), {id});
    // Records how the set was opened: all rows, or the one category text. A close clears both, and
    // so does an open that failed.
    m_zuordnungAll = open && (kategorieId.isEmpty() || !ok);
    m_zuordnungCategory = open && ok ? kategorieId : QString();
    return result;
}

bool TDM::openIndexerQuery(bool open)
{
    return openSet(IndexerQuery, open, QStringLiteral("select * from indexer"), {});
}

// Without a statement the set keeps its statement and the values bound to it.
bool TDM::openLinkQuery(bool open, const QString& statement, const QVariantList& binds)
{
    if (statement.isEmpty())
        return openSet(LinkQuery, open, LinkQuery->statement(), LinkQuery->binds());
    return openSet(LinkQuery, open, statement, binds);
}

bool TDM::openShopQuery(bool open)
{
    return openSet(ShopQuery, open, QStringLiteral("select * from shop"), {});
}
bool TDM::openUstQuery(bool open)
{
    return openSet(UstQuery, open, QStringLiteral("select * from ust"), {});
}
bool TDM::openUstQuery1(bool open)
{
    return openSet(UstQuery1, open, QStringLiteral("select * from ust"), {});
}
bool TDM::openUstQuery2(bool open)
{
    return openSet(UstQuery2, open, QStringLiteral("select * from ust"), {});
}
bool TDM::openUstQuery3(bool open)
{
    return openSet(UstQuery3, open, QStringLiteral("select * from ust"), {});
}
void TDM::refreshVatQueries()
{
    // Stops refreshing once an earlier refresh has set the fatal flag.
    for (TSqlDataSet* set : {UstQuery, UstQuery1, UstQuery2, UstQuery3})
        if (set->isActive() && !fatal())
            set->refresh();
}
bool TDM::openVersandQuery(bool open)
{
    return openSet(VersandQuery, open, QStringLiteral("select * from versand"), {});
}

bool TDM::openKreditkarteQuery(bool open)
{
    return openSet(KreditkarteQuery, open, QStringLiteral("select * from kreditkarte"), {});
}

bool TDM::openPoolQuery(bool open)
{
    return openSet(PoolQuery, open, QStringLiteral("select * from pool"), {});
}

bool TDM::openSuchQuery(bool open, const QString& statement, const QVariantList& binds)
{
    if (statement.isEmpty())
        return openSet(SuchQuery, open, SuchQuery->statement(), SuchQuery->binds());
    return openSet(SuchQuery, open, statement, binds);
}

bool TDM::isLinkHolder(const TShopTree& tree, int node)
{
    // A node outside the tree is never a link holder.
    if (node < 0 || node >= tree.size())
        return false;
    return tree.node(node).level > 1 || node == 1 || tree.node(node).caption == QLatin1String(kCaptionBuffer);
}

QString TDM::productListRows(const TShopTree& tree, int node, QVariantList* binds, QList<ListOrder>* order)
{
    binds->clear();
    order->clear();
    // A link holder binds its id from the CellId cell; an id that is not a number binds -1, which
    // matches no row.
    if (node >= 0 && node < tree.size() && isLinkHolder(tree, node)) {
        bool ok = false;
        const qlonglong id = tree.node(node).cell(CellId).trimmed().toLongLong(&ok);
        binds->append(ok ? QVariant(id) : QVariant(-1));
    } else if (!(node > 0 && node < tree.size())) {
        return QStringLiteral(" from produkt where id=-1");
    }
    const TShopTreeNode& n = tree.node(node);
    const QString byNumber = n.cell(CellSortArtikelNr).trimmed();
    const QString byName = n.cell(CellSortName).trimmed();
    // Only "1" or "2" adds an order; the flag is true for "2". Article number goes before the name
    // when both cells are set.
    if (byNumber == QLatin1String("1") || byNumber == QLatin1String("2"))
        order->append({QStringLiteral("ArtikelNr"), byNumber == QLatin1String("2")});
    if (byName == QLatin1String("1") || byName == QLatin1String("2"))
        order->append({QStringLiteral("Produktbezeichnung"), byName == QLatin1String("2")});
    // With a bound id the rows come through zuordnung, joined on the product id; without one,
    // every product with ausgeschnitten=0 is listed.
    return binds->isEmpty() ? QStringLiteral(" from produkt where ausgeschnitten=0")
                            : QStringLiteral(" from produkt,zuordnung where ausgeschnitten=0 and kategorie_id=? and "
                                             "id=produkt_id");
}

QString TDM::productListStatement(const TShopTree& tree, int node, QVariantList* binds)
{
    QList<ListOrder> order;
    const QString rows = productListRows(tree, node, binds, &order);
    // The full statement is the column list, then the rows part, then the ORDER BY built from the
    // order list.
    return TProductListQuery::columnList() + rows + TProductListQuery::orderClause(order);
}

bool TDM::openProductList(const TShopTree& tree, int node, bool open)
{
    QVariantList binds;
    QList<ListOrder> order;
    const QString rows = productListRows(tree, node, &binds, &order);
    const QString sql = TProductListQuery::columnList() + rows + TProductListQuery::orderClause(order);
    if (fatal())
        return false;
    // Closing or having no shop still goes on to UstQuery and emits productListOpened().
    if (!open || !hasShop()) {
        ProductQuery->close();
    } else if (!openConnection()) {
        return false;
    } else if (ProductQuery->isActive() && ProductQuery->statement() == sql && ProductQuery->binds() == binds) {
        // the list is read again even for the same node: links may have changed meanwhile
        if (!ProductQuery->refresh())
            return false;
    } else {
        // The rows part and the order are given separately; the set composes its own statement
        // from them.
        ProductQuery->setStatement(rows, binds, order);
        if (!ProductQuery->open(m_db.database()))
            return false;
    }
    // The VAT lookup follows the product list's open state.
    if (!openUstQuery(open))
        return false;
    emit productListOpened();
    return true;
}

// --- statements and single values ----------------------------------------------------------------

bool TDM::runStatement(const QString& statement, bool execute, const QVariantList& binds)
{
    if (fatal() || !hasShop())
        return false;
    // Closed first, so openSet reruns the statement even when the same one is asked again.
    TempQuery->close();
    if (execute) {
        // Execution does not use TempQuery at all; a failure inside exec is fatal.
        return exec(statement, binds);
    }
    if (!openSet(TempQuery, true, statement, binds))
        return false;
    const bool any = TempQuery->recordCount() > 0;
    TempQuery->close();
    return any;
}

QVariant TDM::singleValue(const QString& statement, const QVariantList& binds)
{
    if (fatal() || !hasShop())
        return QVariant();
    TempQuery->close();
    if (!openSet(TempQuery, true, statement, binds))
        return QVariant();
    // The first column of the first row; any further rows are ignored.
    const QVariant v = TempQuery->recordCount() > 0 ? TempQuery->rowValue(0, 0) : QVariant();
    TempQuery->close();
    return v;
}

QString TDM::shopUrl()
{
    // Reads the first row of shop; these lookups return an empty text when there is none.
    return singleValue(QStringLiteral("select shop_url from shop")).toString();
}
QString TDM::bestellungAction()
{
    return singleValue(QStringLiteral("select bestellung_action from shop")).toString();
}
QString TDM::emailBestellung()
{
    return singleValue(QStringLiteral("select email_bestellung from shop")).toString();
}
QString TDM::kontaktName()
{
    // The contact is the link row with kennung 1; warenkorbLinktext reads the row with kennung 2.
    return singleValue(QStringLiteral("select name from link where kennung=?"), {1}).toString();
}
QString TDM::kontaktEmail()
{
    return singleValue(QStringLiteral("select email from link where kennung=?"), {1}).toString();
}
QString TDM::designName()
{
    return singleValue(QStringLiteral("select design from shop")).toString();
}

QString TDM::warenkorbLinktext()
{
    return singleValue(QStringLiteral("select linktext from link where kennung=?"), {2}).toString();
}

bool TDM::writeDesignName(const QString& design)
{
    if (fatal() || !hasShop())
        return false;
    // Writes the design name into every row of shop.
    return exec(QStringLiteral("update shop set design=?"), {design});
}

int TDM::newCategoryId()
{
    if (fatal() || !hasShop())
        return -1;
    // Stays -1 when indexer has no row.
    int id = -1;
    const bool ok = transaction([&] {
        QSqlQuery q;
        // The increment and the read run in one transaction. For example, a stored 41 becomes 42,
        // and 42 is returned.
        if (!exec(QStringLiteral("update indexer set id=id+1")) ||
            !exec(QStringLiteral("select id from indexer"), {}, &q))
            return false;
        if (q.next())
            id = q.value(0).toInt();
        return true;
    });
    return ok ? id : -1;
}

bool TDM::categoryHasNoProducts(const QString& kategorieId)
{
    bool ok = false;
    const qlonglong id = kategorieId.toLongLong(&ok);
    // A category id that is not a number counts as having no products.
    if (!ok)
        return true;
    // runStatement opens the statement and reports whether any row exists, so the result is
    // negated.
    return !runStatement(QStringLiteral("select * from zuordnung where Kategorie_Id=?"), false, {id});
}

// --- passwords -----------------------------------------------------------------------------------

namespace {
bool isPasswordField(const QString& field)
{
    // Compared case-insensitively, so "FTP_PASSWORT" is accepted too.
    return field.compare(QLatin1String("ftp_passwort"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("HTTP_ProxyPasswort"), Qt::CaseInsensitive) == 0;
}
} // namespace

bool TDM::protectPasswords(TSqlDataSet& set, QString* error)
{
    for (const char* name : {"ftp_passwort", "HTTP_ProxyPasswort"}) {
        const int col = set.fieldIndex(QString::fromLatin1(name));
        if (col < 0)
            continue;
        const QString value = set.value(col).toString();
        // Empty and already protected values are left alone, so posting the row again does not
        // protect a value twice.
        if (value.isEmpty() || isProtectedSecret(value))
            continue;
        QString stored;
        // When protection fails, the post is refused with the error text.
        if (!protectSecret(value, &stored, error))
            return false;
        set.setValue(col, stored);
    }
    return true;
}

QString TDM::shopPassword(const QString& field)
{
    if (!isPasswordField(field))
        return QString();
    // The statement is built only from one of the two fixed column names, never from the caller's
    // text.
    const QString field0 = field.compare(QLatin1String("ftp_passwort"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("ftp_passwort")
                               : QStringLiteral("HTTP_ProxyPasswort");
    const QString stored = singleValue(QStringLiteral("select ") + field0 + QStringLiteral(" from shop")).toString();
    QString plain, error;
    // A stored value that cannot be revealed gives a warning and an empty password.
    if (!revealSecret(stored, &plain, &error)) {
        message(error, MsgType::Warning);
        return QString();
    }
    return plain;
}

bool TDM::setShopPassword(const QString& field, const QString& plain)
{
    if (fatal() || !hasShop() || !isPasswordField(field))
        return false;
    QString stored, error;
    if (!protectSecret(plain, &stored, &error)) {
        message(error, MsgType::Error);
        return false;
    }
    const QString field0 = field.compare(QLatin1String("ftp_passwort"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("ftp_passwort")
                               : QStringLiteral("HTTP_ProxyPasswort");
    if (!exec(QStringLiteral("update shop set ") + field0 + QStringLiteral("=?"), {stored}))
        return false;
    // Only an unmodified ShopQuery rereads the row, so pending edits in it are not overwritten.
    if (ShopQuery->isActive() && !ShopQuery->isModified())
        ShopQuery->refresh();
    return true;
}

// --- colours ------------------------------------------------------------------

bool TDM::pickColorFromLibrary(const QString& dllDir, QColor* chosen, bool* available)
{
    if (available)
        *available = false;
    const QString path = colorLibraryPath(dllDir);
    if (path.isEmpty())
        return false;
    // Reported available once the file exists, even if loading it fails below, so chooseColor then
    // does not fall back to the dialog.
    if (available)
        *available = true;
    const QString fileName = QFileInfo(path).fileName();
    QLibrary lib(path);
    if (!lib.load()) {
        message(QStringLiteral("Library %1 nicht gefunden.").arg(fileName), MsgType::Warning);
        return false;
    }
    using PickColorFn = qint32 (*)(unsigned char*, unsigned char*, unsigned char*);
    auto pick = reinterpret_cast<PickColorFn>(lib.resolve("PickColor"));
    if (!pick) {
        lib.unload();
        message(QStringLiteral("Funktion %1 in %2 nicht gefunden.").arg(QStringLiteral("PickColor"), fileName),
                MsgType::Warning);
        return false;
    }
    unsigned char r = 0, g = 0, b = 0;
    const bool ok = pick(&r, &g, &b) != 0;
    // The library is unloaded after the call, whatever PickColor returned.
    lib.unload();
    if (ok)
        *chosen = QColor(r, g, b);
    return ok;
}

QString TDM::colorLibraryPath(const QString& dllDir)
{
    if (dllDir.isEmpty())
        return QString();
    // the Windows file name first, then the platform's own names of the same library
    for (const char* name : {"Colorpicker.dll", "libColorpicker.so", "libColorpicker.dylib"}) {
        const QString candidate = QDir(dllDir).filePath(QString::fromLatin1(name));
        // Only a regular file counts; the first name found in the list order wins.
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

bool TDM::chooseColor(const QColor& current, QColor* chosen, const ColorRequest& request)
{
    // Without a window system (core tests) there is no keyboard to ask.
    const bool ctrl = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
                      QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    // The library folder is the installation's dll folder.
    return chooseColor(current, chosen, request, ctrl, ladora::dllDir());
}

bool TDM::chooseColor(const QColor& current, QColor* chosen, const ColorRequest& request, bool ctrlHeld,
                      const QString& dllDir)
{
    if (ctrlHeld) {
        bool available = false;
        const bool ok = pickColorFromLibrary(dllDir, chosen, &available);
        // With the library present its result stands, even false; only when it is absent does the
        // dialog ask.
        if (available)
            return ok;
    }
    // Without a dialog set, no colour can be chosen and the result is false.
    return m_colorDialog && m_colorDialog(request, current, chosen);
}

// --- fields.dat ----------------------------------------------------------------------------------

bool TDM::loadFields()
{
    // Cleared first, so a failed or refused load leaves an empty list.
    m_fields.lines.clear();
    if (fatal() || !hasShop())
        return false;
    QString error;
    // fields.dat lies in the shop folder, the parent of the db folder.
    if (!m_fields.load(QDir(shopFolder()).filePath(QStringLiteral("fields.dat")), &error)) {
        message(error, MsgType::Error);
        return false;
    }
    return true;
}

bool TDM::saveFields()
{
    if (fatal() || !hasShop())
        return false;
    QString error;
    if (!m_fields.save(QDir(shopFolder()).filePath(QStringLiteral("fields.dat")), &error)) {
        message(error, MsgType::Error);
        return false;
    }
    return true;
}

bool TDM::saveFieldsAsDefault(const QString& emptyTemplateDir)
{
    if (fatal())
        return false;
    QString error;
    // An empty template folder leaves the error text empty, so the generic message is shown.
    if (emptyTemplateDir.isEmpty() ||
        !m_fields.save(QDir(emptyTemplateDir).filePath(QStringLiteral("fields.dat")), &error)) {
        message(error.isEmpty() ? QStringLiteral("Die Vorgabe kann nicht gespeichert werden.") : error, MsgType::Error);
        return false;
    }
    return true;
}

} // namespace ladora
