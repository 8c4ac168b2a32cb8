#include "import/productimport.h"

#include "data/sqlitestatement.h"
#include "data/unitprice.h"
#include "import/importchunk.h"
#include "import/keyindex.h"
#include "support/strman.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <charconv>
#include <cstring>
#include <sqlite3.h>

namespace ladora {

namespace {

std::string_view trimmed(std::string_view s)
{
    // blanks are every character up to code 32, as for typed text
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}

QString qs(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

bool isPictureFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const char* s : {"jpg", "jpeg", "png", "gif", "bmp", "ico", "wmf"})
        if (suffix == QLatin1String(s))
            return true;
    return false;
}

// The key of a variant in the index: the product id's bytes, then the order number.
std::string_view variantKey(qint64 productId, std::string_view orderNo, std::string* buffer)
{
    buffer->assign(reinterpret_cast<const char*>(&productId), sizeof productId);
    buffer->append(orderNo);
    return *buffer;
}

} // namespace

std::optional<double> parseImportNumber(std::string_view text)
{
    const std::string_view t = trimmed(text);
    // the usual case, plain digits with a decimal comma, without a detour through QString
    char buf[64];
    bool plain = !t.empty() && t.size() < sizeof buf;
    bool comma = false;
    for (size_t i = 0; plain && i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            buf[i] = c;
        } else if (c == ',' && !comma) {
            comma = true;
            buf[i] = '.';
        } else {
            plain = false;
        }
    }
    if (plain) {
        double value = 0;
        const auto r = std::from_chars(buf, buf + t.size(), value);
        if (r.ec == std::errc() && r.ptr == buf + t.size())
            return value;
    }
    bool ok = false;
    const double value = germanDecimal(qs(t), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<qint64> parseImportInteger(std::string_view text)
{
    std::string_view t = trimmed(text);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    qint64 value = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
        return std::nullopt;
    return value;
}

double importNumber(std::string_view text)
{
    const std::optional<double> v = parseImportNumber(text);
    return v && *v > 0 ? *v : 0;
}

qint64 importInteger(std::string_view text)
{
    const std::optional<qint64> v = parseImportInteger(text);
    return v && *v > 0 ? *v : 0;
}

QString ProductImport::statisticsText(const ImportStats& stats, bool withCategory)
{
    QString text = QStringLiteral("Import-Statistik\r\rDatensatzanzahl:  \t%1\rDavon importiert: \t%2")
                       .arg(stats.rows)
                       .arg(stats.written);
    if (withCategory)
        text += QStringLiteral("\rDavon verknüpft:  \t%1").arg(stats.linked);
    return text;
}

QString ProductImport::failureText(const QString& error, const ImportStats& stats, bool withCategory, bool lastRow)
{
    QString text = error + QStringLiteral("\r\r") + statisticsText(stats, withCategory) +
                   QStringLiteral("\r\rHinweis:\rDatenstruktur hat eventuell nicht das erwartete Format");
    if (!lastRow)
        text += QStringLiteral("\r\rTrotzdem fortfahren?");
    return text;
}

ProductImport::ProductImport(const QSqlDatabase& db, const ImportFieldList& fields, const ImportOptions& options,
                             const TemplatePlaces& places, int categoryId)
    : m_db(db), m_fields(fields), m_options(options), m_places(places), m_categoryId(categoryId)
{
}

ProductImport::~ProductImport() = default;

// One run over a table: the statements, the indexes of what the shop holds and the chunk being gathered.
class ProductImport::Run
{
public:
    Run(const ProductImport& import, const CsvTable& table, const QHash<quint64, QString>* edits, sqlite3* db)
        : m_import(import), m_table(table), m_edits(edits && !edits->isEmpty() ? edits : nullptr), m_db(db),
          m_begin(db), m_commit(db), m_savepoint(db), m_release(db), m_rollback(db)
    {
        for (int i = 0; i < ImportChunk::StatementCount; ++i)
            m_statements.push_back(std::make_unique<SqliteStatement>(db));
    }

    bool prepare(QString* error);
    ImportResult execute(ImportObserver* observer);

private:
    struct Slot
    {
        const ImportTarget* target = nullptr;
        QString label;
        int column = -1; // file column, -1: none (not selected, not in the list or beyond the row)
        bool selected = false;
        bool used = false;
        int length = 0; // longest text, 0: no limit
        std::string scratch;
        std::string_view current; // the value in the row being gathered (UTF-8)
    };
    enum IndexId : quint8 { Seen, Variants, OrderOwners };

    bool loadIndexes(QString* error);
    bool prepareStatements(QString* error);
    bool begin(QString* error);
    // Checks one row and adds its statements to the chunk; false with a message when the row is refused
    // (nothing of it is in the chunk or the indexes then).
    bool gatherRow(int row, ImportChunk& chunk, QString* error);
    // Runs the chunk's statements (on the writer's thread), then commits and begins anew when asked;
    // on a failure nothing of the chunk stays in the database.
    enum WriteOutcome { Written, ChunkFailed, CommitFailed };
    int write(ImportChunk& chunk, bool commit, QString* error);
    bool readIds(QString* error);
    void bindCall(SqliteStatement& q, const ImportChunk& chunk, size_t call, int first);
    void undo(ImportChunk& chunk);
    void setKey(ImportChunk& chunk, IndexId index, std::string_view key, qint64 value);
    KeyIndex& index(IndexId id) { return id == Seen ? m_seen : id == Variants ? m_variants : m_orderOwners; }
    // The slot's value in the row being gathered, as read by gatherRow.
    static std::string_view value(const Slot& slot) { return slot.current; }
    // Reads the value from the row (or its edited text) into slot.current; its length in characters.
    qsizetype readValue(Slot& slot, const QString* edited);
    bool exec(SqliteStatement& statement, QString* error);
    qint64 vatRate(double value, ImportChunk& chunk);
    bool pictureReference(Slot& slot, std::string_view value, int line, QString* error);
    // The variant's content from the four fields; false with a message naming the field.
    bool readContent(int line, QString* error);
    qint64 nextId(const char* table, QString* error);

    // the edited text of the slot's cell in the current row, or nullptr
    const QString* edited(const Slot& slot) const;

    const ProductImport& m_import;
    const CsvTable& m_table;
    const QHash<quint64, QString>* m_edits;
    sqlite3* m_db;
    int m_row = 0;
    std::vector<Slot> m_slots;
    Slot* m_article = nullptr;
    Slot* m_order = nullptr;
    Slot* m_name = nullptr;
    Slot* m_vat = nullptr;
    Slot* m_price = nullptr;
    std::vector<CsvValue> m_values;

    SqliteStatement m_begin, m_commit, m_savepoint, m_release, m_rollback;
    std::vector<std::unique_ptr<SqliteStatement>> m_statements; // by ImportChunk::Statement
    // The inserts of kRowsPerInsert rows at once; a chunk's inserts into one table run after its other
    // statements (rows of different products never share a row of any table, and every new row's id
    // is given, so the order between the tables does not matter).
    static constexpr int kRowsPerInsert = 32;
    struct MultiInsert
    {
        std::unique_ptr<SqliteStatement> statement;
        int params = 0;
        std::vector<size_t> calls; // waiting, of the chunk being written
    };
    MultiInsert m_multi[ImportChunk::StatementCount];
    std::vector<Slot*> m_productColumns; // bound in this order after ArtikelNr and Produktbezeichnung
    std::vector<Slot*> m_priceColumns;   // bound after produkt_id, BestellNr and Betrag
    Slot* m_content[4] = {};             // Inhalt, Einheit, Bezugsmenge, Bezugseinheit
    bool m_contentUsed = false;          // the four are bound after the price columns
    UnitContent m_unitContent;
    Slot* m_detailCheck[4] = {}; // the fields that make a new product's detail page visible

    KeyIndex m_products;    // ArtikelNr -> id of the products in the shop before the run
    KeyIndex m_seen;        // article numbers of this run -> product id (-1: taken back)
    KeyIndex m_variants;    // product id + BestellNr -> preis id (-1: deleted in this run)
    KeyIndex m_orderOwners; // BestellNr -> product id (-1: free again)
    QHash<qint64, std::vector<ImportChunk::VariantRef>> m_variantsOf; // with clearFields only
    QHash<qint64, std::vector<qint64>> m_propertiesOf;                // with clearFields only
    QList<QPair<qint64, double>> m_rates;                             // ust: id, Wert
    QSet<qint64> m_linked;                                            // products assigned to the category
    // Ids of new rows are given here as the database would give them, so that the statements of a
    // whole chunk can be gathered before any of them runs; read again whenever a transaction begins.
    qint64 m_nextProduct = 0, m_nextPrice = 0, m_nextVat = 0;
    std::string m_today;
    std::string m_keyBuffer;
    std::string m_pictureRefs[2];
};

bool ProductImport::Run::prepare(QString* error)
{
    const ImportFieldList& fields = m_import.m_fields;
    const bool clear = m_import.m_options.clearFields;
    m_slots.reserve(size_t(importTargets().size()));
    for (const ImportTarget& t : importTargets()) {
        Slot s;
        s.target = &t;
        const int index = fields.indexOf(QLatin1String(t.name));
        s.label = fields.labelOf(QLatin1String(t.name));
        s.selected = index >= 0 && fields.fields[index].selected;
        s.used = clear || s.selected;
        s.column = s.selected && index < m_table.columnCount() ? index : -1;
        s.length = importColumnLength(t);
        m_slots.push_back(std::move(s));
    }
    int detail = 0;
    for (Slot& s : m_slots) {
        switch (s.target->kind) {
        case ImportFieldKind::ArticleNo:
            m_article = &s;
            break;
        case ImportFieldKind::OrderNo:
            m_order = &s;
            break;
        case ImportFieldKind::ProductName:
            m_name = &s;
            break;
        case ImportFieldKind::Vat:
            m_vat = &s;
            break;
        case ImportFieldKind::Price:
            m_price = &s;
            break;
        case ImportFieldKind::Text:
        case ImportFieldKind::Memo:
        case ImportFieldKind::Picture:
            if (s.used)
                m_productColumns.push_back(&s);
            break;
        case ImportFieldKind::Number:
        case ImportFieldKind::Quantity:
        case ImportFieldKind::VariantText:
            if (s.used)
                m_priceColumns.push_back(&s);
            break;
        case ImportFieldKind::Content: {
            static const char* const order[] = {"Inhalt", "Einheit", "Bezugsmenge", "Bezugseinheit"};
            for (int i = 0; i < 4; ++i)
                if (std::string_view(s.target->column) == order[i])
                    m_content[i] = &s;
            m_contentUsed = m_contentUsed || s.used;
            break;
        }
        case ImportFieldKind::None:
            break;
        }
        const QLatin1String name(s.target->name);
        if (s.used && (name == QLatin1String("Abbildung_Detail") || name == QLatin1String("Detailbeschreibung") ||
                       name == QLatin1String("Besonderheiten") || name == QLatin1String("Anhang")))
            m_detailCheck[detail++] = &s;
    }
    m_today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    m_seen.reserve(m_table.rowCount());
    return prepareStatements(error) && loadIndexes(error);
}

bool ProductImport::Run::prepareStatements(QString* error)
{
    // Column names come from the fixed table of import targets, never from the file or the list.
    QByteArray columns = "id,ArtikelNr,Produktbezeichnung";
    QByteArray marks = "?,?,?";
    QByteArray sets = "ArtikelNr=?,Produktbezeichnung=?";
    for (const Slot* s : m_productColumns) {
        columns += ',' + QByteArray(s->target->column);
        marks += ",?";
        sets += ',' + QByteArray(s->target->column) + "=?";
    }
    const QByteArray insertProduct =
        "insert into produkt (" + columns + ",Umsatzsteuer_Id,Datum,Sichtbar_Detail,Sichtbar) values ";
    const QByteArray productValues = "(" + marks + ",?,?,?,1)";
    const QByteArray updateProduct = "update produkt set " + sets +
                                     (m_vat->used ? ",Umsatzsteuer_Id=?" : ",Umsatzsteuer_Id=Umsatzsteuer_Id") +
                                     " where id=?";
    QByteArray priceColumns = "id,produkt_id,BestellNr,Betrag";
    QByteArray priceMarks = "?,?,?,?";
    QByteArray priceSets = "produkt_id=?,BestellNr=?,Betrag=?";
    for (const Slot* s : m_priceColumns) {
        priceColumns += ',' + QByteArray(s->target->column);
        priceMarks += ",?";
        priceSets += ',' + QByteArray(s->target->column) + "=?";
    }
    if (m_contentUsed) {
        priceColumns += ",Inhalt,Einheit,Bezugsmenge,Bezugseinheit";
        priceMarks += ",?,?,?,?";
        priceSets += ",Inhalt=?,Einheit=?,Bezugsmenge=?,Bezugseinheit=?";
    }
    const QByteArray insertPrice = "insert into preis (" + priceColumns + ") values ";
    const QByteArray priceValues = "(" + priceMarks + ")";
    const QByteArray insertLink = "insert into zuordnung (kategorie_id,produkt_id) values ";
    const QByteArray linkValues = "(?,?)";
    // The inserts also as statements of many rows: one statement costs about as much as one row.
    const auto many = [&](ImportChunk::Statement s, const QByteArray& insert, const QByteArray& values) {
        QByteArray sql = insert + values;
        for (int i = 1; i < kRowsPerInsert; ++i)
            sql += ',' + values;
        m_multi[s].params = int(values.count('?'));
        m_multi[s].statement = std::make_unique<SqliteStatement>(m_db);
        return m_multi[s].statement->exec(sql.constData(), error);
    };
    const QByteArray updatePrice = "update preis set " + priceSets + " where id=?";
    auto& st = m_statements;
    return m_begin.exec("begin immediate", error) && m_commit.exec("commit", error) &&
           m_savepoint.exec("savepoint importrows", error) && m_release.exec("release importrows", error) &&
           m_rollback.exec("rollback to importrows", error) &&
           st[ImportChunk::InsertVat]->exec("insert into ust (id,Bezeichnung,Wert,Spezial) values (?,?,?,0)", error) &&
           st[ImportChunk::InsertProduct]->exec((insertProduct + productValues).constData(), error) &&
           st[ImportChunk::UpdateProduct]->exec(updateProduct.constData(), error) &&
           st[ImportChunk::DeletePrice]->exec("delete from preis where id=?", error) &&
           st[ImportChunk::DeleteProperty]->exec("delete from eigenschaft where id=?", error) &&
           st[ImportChunk::InsertPrice]->exec((insertPrice + priceValues).constData(), error) &&
           st[ImportChunk::UpdatePrice]->exec(updatePrice.constData(), error) &&
           st[ImportChunk::InsertLink]->exec((insertLink + linkValues).constData(), error) &&
           many(ImportChunk::InsertProduct, insertProduct, productValues) &&
           many(ImportChunk::InsertPrice, insertPrice, priceValues) &&
           many(ImportChunk::InsertLink, insertLink, linkValues);
}

bool ProductImport::Run::loadIndexes(QString* error)
{
    const bool clear = m_import.m_options.clearFields;
    SqliteStatement q(m_db);
    // the first product of a number is the one a lookup by number finds
    if (!q.exec("select id,ArtikelNr from produkt where ArtikelNr is not null order by id", error))
        return false;
    while (q.next())
        m_products.insert(q.utf8(1), q.integer64(0));
    if (q.failed())
        return false;

    m_orderOwners.reserve(m_table.rowCount());
    if (!q.exec("select id,produkt_id,BestellNr from preis order by id", error))
        return false;
    while (q.next()) {
        const qint64 id = q.integer64(0);
        const qint64 product = q.integer64(1);
        const std::string_view orderNo = q.utf8(2);
        m_variants.insert(variantKey(product, orderNo, &m_keyBuffer), id);
        m_orderOwners.insert(orderNo, product);
        if (clear)
            m_variantsOf[product].push_back({id, std::string(orderNo)});
    }
    if (q.failed())
        return false;

    if (clear) {
        if (!q.exec("select id,produkt_id from eigenschaft", error))
            return false;
        while (q.next())
            m_propertiesOf[q.integer64(1)].push_back(q.integer64(0));
        if (q.failed())
            return false;
    }

    if (!q.exec("select id,Wert from ust order by id", error))
        return false;
    while (q.next())
        m_rates.append({q.integer64(0), q.number(1)});
    if (q.failed())
        return false;

    if (m_import.m_categoryId > 0) {
        if (!q.exec("select produkt_id from zuordnung where kategorie_id=?", error))
            return false;
        q.bindInt(1, m_import.m_categoryId);
        while (q.next())
            m_linked.insert(q.integer64(0));
        if (q.failed())
            return false;
    }
    return true;
}

// The id an autoincrement table gives its next row: one past the largest it ever gave or holds.
qint64 ProductImport::Run::nextId(const char* table, QString* error)
{
    // table is one of our fixed table names, which are also the names the tables are attached under
    const QByteArray sql = QByteArray("select max(ifnull((select seq from ") + table +
                           ".sqlite_sequence where name=?),0),ifnull((select max(id) from " + table + "." + table +
                           "),0))+1";
    SqliteStatement q(m_db);
    if (!q.exec(sql.constData(), error))
        return -1;
    q.bindText(1, table);
    if (!q.next())
        return -1;
    return q.integer64(0);
}

bool ProductImport::Run::readIds(QString* error)
{
    m_nextProduct = nextId("produkt", error);
    m_nextPrice = nextId("preis", error);
    m_nextVat = nextId("ust", error);
    return m_nextProduct > 0 && m_nextPrice > 0 && m_nextVat > 0;
}

bool ProductImport::Run::begin(QString* error)
{
    // the write lock is taken at once, so no other connection adds rows while ids are given here
    if (!exec(m_begin, error))
        return false;
    if (readIds(error))
        return true;
    m_commit.run();
    return false;
}

const QString* ProductImport::Run::edited(const Slot& slot) const
{
    if (!m_edits || slot.column < 0)
        return nullptr;
    const auto it = m_edits->constFind((quint64(quint32(m_row)) << 32) | quint32(slot.column));
    return it == m_edits->constEnd() ? nullptr : &*it;
}

qsizetype ProductImport::Run::readValue(Slot& slot, const QString* edited)
{
    if (edited) {
        slot.scratch = edited->toStdString();
        slot.current = slot.scratch;
        return edited->size();
    }
    slot.current = m_table.utf8(m_values[size_t(slot.column)], &slot.scratch);
    // characters, not bytes: a UTF-8 sequence counts once
    qsizetype n = 0;
    for (const char c : slot.current)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool ProductImport::Run::exec(SqliteStatement& statement, QString* error)
{
    if (statement.run())
        return true;
    *error = QStringLiteral("Datenbankfehler: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
    return false;
}

void ProductImport::Run::setKey(ImportChunk& chunk, IndexId id, std::string_view key, qint64 value)
{
    const qint64 old = index(id).set(key, value);
    chunk.undo.push_back({id, quint32(chunk.texts.size()), quint32(key.size()), old});
    chunk.texts.append(key);
}

void ProductImport::Run::undo(ImportChunk& chunk)
{
    for (auto it = chunk.undo.rbegin(); it != chunk.undo.rend(); ++it)
        index(IndexId(it->index)).set(chunk.textAt(it->offset, it->length), it->old);
    for (ImportChunk::Cleared& c : chunk.cleared) {
        m_variantsOf.insert(c.product, std::move(c.variants));
        m_propertiesOf.insert(c.product, std::move(c.properties));
    }
    for (qint64 id : chunk.linked)
        m_linked.remove(id);
    m_nextProduct = chunk.nextProduct;
    m_nextPrice = chunk.nextPrice;
    m_nextVat = chunk.nextVat;
    m_rates.resize(chunk.rates);
}

qint64 ProductImport::Run::vatRate(double value, ImportChunk& chunk)
{
    for (const auto& rate : std::as_const(m_rates))
        if (rate.second == value)
            return rate.first;
    const qint64 id = m_nextVat++;
    chunk.call(ImportChunk::InsertVat);
    chunk.bind(id);
    chunk.bind(std::string_view((germanNumber(value, 2) + QStringLiteral(" %")).toStdString()));
    chunk.bind(value);
    m_rates.append({id, value});
    return id;
}

bool ProductImport::Run::pictureReference(Slot& slot, std::string_view value, int line, QString* error)
{
    const int which = slot.target->column == std::string_view("Abbildung") ? 0 : 1;
    std::string& out = m_pictureRefs[which];
    out.assign(value);
    const QString reference = qs(trimmed(value));
    if (reference.isEmpty())
        return true;
    const TemplatePlaces& places = m_import.m_places;
    const QString path = pictureLookup(places, reference);
    // Only picture files are taken over: a reference in a foreign list must not carry any other file
    // of the computer into the shop, and from there onto the web server.
    if (path.isEmpty() || !isPictureFile(path))
        return true;
    QString result;
    if (m_import.m_options.copyPictures && !places.shopImagesDir.isEmpty()) {
        result = pictureReferenceCopied(places, path, places.shopImagesDir, false, error);
        if (result.isEmpty()) {
            *error =
                QStringLiteral("Zeile %1, Spalte %2 (%3): %4").arg(line).arg(slot.column + 1).arg(slot.label, *error);
            return false;
        }
    } else {
        result = pictureReferenceFromFile(places, path, false);
    }
    if (!result.isEmpty())
        out = result.toStdString();
    return true;
}

bool ProductImport::Run::readContent(int line, QString* error)
{
    double numbers[2] = {0, 0};
    QString units[2];
    for (int i = 0; i < 2; ++i) {
        Slot* number = m_content[2 * i];
        Slot* unit = m_content[2 * i + 1];
        const std::string_view text = number && number->used ? trimmed(value(*number)) : std::string_view();
        if (!text.empty()) {
            const std::optional<double> v = parseImportNumber(text);
            if (!v) {
                *error = QStringLiteral("Zeile %1, Spalte %2 (%3): '%4' ist keine gültige Zahl.")
                             .arg(line)
                             .arg(number->column + 1)
                             .arg(number->label, qs(text));
                return false;
            }
            numbers[i] = *v;
        }
        if (unit && unit->used)
            units[i] = unitName(qs(value(*unit)));
    }
    m_unitContent = {numbers[0], units[0], numbers[1], units[1]};
    // without a reference of its own the usual one for the content
    if (m_unitContent.bezugseinheit.isEmpty() && m_unitContent.bezugsmenge == 0 && m_unitContent.inhalt > 0) {
        const auto usual = defaultReference(m_unitContent.inhalt, m_unitContent.einheit);
        m_unitContent.bezugsmenge = usual.first;
        m_unitContent.bezugseinheit = usual.second;
    }
    if (m_unitContent.einheit.isEmpty() && m_unitContent.inhalt == 0) {
        m_unitContent = {};
        return true;
    }
    const QString refusal = checkUnitContent(m_unitContent);
    if (refusal.isEmpty())
        return true;
    *error = QStringLiteral("Zeile %1: %2").arg(line).arg(refusal);
    return false;
}

bool ProductImport::Run::gatherRow(int row, ImportChunk& chunk, QString* error)
{
    const int line = m_table.lineOf(row);
    auto at = [&](const Slot& s) {
        return QStringLiteral("Zeile %1, Spalte %2 (%3)").arg(line).arg(s.column + 1).arg(s.label);
    };
    m_row = row;
    m_table.split(row, &m_values);
    for (Slot& s : m_slots) {
        if (s.column < 0)
            continue;
        const QString* text = edited(s);
        if (!text && size_t(s.column) >= m_values.size()) {
            *error = at(s) + QStringLiteral(": Der Wert fehlt, die Zeile enthält nur %1 Werte.").arg(m_values.size());
            return false;
        }
        const qsizetype length = readValue(s, text);
        if (s.length > 0 && length > s.length) {
            *error = at(s) + QStringLiteral(": Der Wert ist länger als %1 Zeichen.").arg(s.length);
            return false;
        }
    }

    std::string_view article = trimmed(value(*m_article));
    std::string_view order = trimmed(value(*m_order));
    if (article.empty() && order.empty()) {
        *error = QStringLiteral("Erwartetes Datenfeld '%1' nicht gefunden!")
                     .arg(m_article->label + QStringLiteral(" / ") + m_order->label);
        return false;
    }
    const std::string_view name = value(*m_name);
    if (!m_name->selected || trimmed(name).empty()) {
        *error = QStringLiteral("Erwartetes Datenfeld '%1' nicht gefunden!").arg(m_name->label);
        return false;
    }
    if (article.empty())
        article = order;
    if (m_seen.find(article) >= 0) {
        *error = QStringLiteral("%1 '%2' ist in Importdatei doppelt eingetragen!").arg(m_article->label, qs(article));
        return false;
    }
    if (order.empty())
        order = article;

    const qint64 existing = m_products.find(article);
    const bool write = existing < 0 || m_import.m_options.overwrite;
    const bool priced = write && m_price->used && !trimmed(value(*m_price)).empty();
    if (priced) {
        const qint64 owner = m_orderOwners.find(order);
        if (owner >= 0 && owner != existing) {
            *error = QStringLiteral("Produkt mit BestellNr.: '%1' existiert bereits!").arg(qs(order));
            return false;
        }
        if (m_contentUsed && !readContent(line, error))
            return false;
    }
    for (Slot* s : m_productColumns)
        if (s->target->kind == ImportFieldKind::Picture && !pictureReference(*s, value(*s), line, error))
            return false;

    // From here on the row is taken: its statements go into the chunk, the indexes learn it, and
    // undo() takes both back should the chunk fail.
    chunk.rows.push_back({row, write, false});
    qint64 id = existing;
    if (write) {
        qint64 vat = 0;
        const std::string_view vatText = trimmed(value(*m_vat));
        if (m_vat->used && !vatText.empty())
            vat = vatRate(importNumber(vatText), chunk);
        if (existing < 0) {
            id = m_nextProduct++;
            chunk.call(ImportChunk::InsertProduct);
            chunk.bind(id);
        } else {
            chunk.call(ImportChunk::UpdateProduct);
        }
        chunk.bind(article);
        chunk.bind(name);
        for (Slot* s : m_productColumns) {
            if (s->target->kind == ImportFieldKind::Picture)
                chunk.bind(std::string_view(m_pictureRefs[s->target->column == std::string_view("Abbildung") ? 0 : 1]));
            else
                chunk.bind(value(*s));
        }
        if (existing < 0) {
            bool detail = false;
            for (Slot* s : m_detailCheck)
                if (s && !trimmed(s->target->kind == ImportFieldKind::Picture ? std::string_view(m_pictureRefs[1])
                                                                              : value(*s))
                              .empty())
                    detail = true;
            chunk.bind(vat);
            chunk.bind(std::string_view(m_today));
            chunk.bind(qint64(detail ? 1 : 0));
        } else {
            if (m_vat->used)
                chunk.bind(vat);
            chunk.bind(existing);
        }

        bool cleared = false;
        if (existing >= 0 && m_import.m_options.clearFields) {
            ImportChunk::Cleared c{existing, m_variantsOf.take(existing), m_propertiesOf.take(existing)};
            for (const ImportChunk::VariantRef& v : c.variants) {
                chunk.call(ImportChunk::DeletePrice);
                chunk.bind(v.id);
                setKey(chunk, Variants, variantKey(existing, v.orderNo, &m_keyBuffer), -1);
                if (m_orderOwners.find(v.orderNo) == existing)
                    setKey(chunk, OrderOwners, v.orderNo, -1);
            }
            for (qint64 property : c.properties) {
                chunk.call(ImportChunk::DeleteProperty);
                chunk.bind(property);
            }
            chunk.cleared.push_back(std::move(c));
            cleared = true;
        }
        if (priced) {
            const qint64 variant = cleared || existing < 0 ? -1 : m_variants.find(variantKey(id, order, &m_keyBuffer));
            if (variant < 0) {
                chunk.call(ImportChunk::InsertPrice);
                chunk.bind(m_nextPrice++);
            } else {
                chunk.call(ImportChunk::UpdatePrice);
            }
            chunk.bind(id);
            chunk.bind(order);
            chunk.bind(importNumber(value(*m_price)));
            for (Slot* s : m_priceColumns) {
                if (s->target->kind == ImportFieldKind::Quantity)
                    chunk.bind(importInteger(value(*s)));
                else if (s->target->kind == ImportFieldKind::VariantText)
                    chunk.bind(trimmed(value(*s)));
                else
                    chunk.bind(importNumber(value(*s)));
            }
            if (m_contentUsed) {
                chunk.bind(m_unitContent.inhalt);
                chunk.bind(std::string_view(m_unitContent.einheit.toStdString()));
                chunk.bind(m_unitContent.bezugsmenge);
                chunk.bind(std::string_view(m_unitContent.bezugseinheit.toStdString()));
            }
            if (variant >= 0)
                chunk.bind(variant);
            setKey(chunk, OrderOwners, order, id);
        }
    }
    if (m_import.m_categoryId > 0 && id >= 0 && !m_linked.contains(id)) {
        chunk.call(ImportChunk::InsertLink);
        chunk.bind(qint64(m_import.m_categoryId));
        chunk.bind(id);
        chunk.rows.back().linked = true;
        // a product new in this run cannot be met again (its number is taken now), so only the others
        // need to be remembered as assigned
        if (existing >= 0) {
            m_linked.insert(id);
            chunk.linked.push_back(id);
        }
    }
    setKey(chunk, Seen, article, id);
    return true;
}

void ProductImport::Run::bindCall(SqliteStatement& q, const ImportChunk& chunk, size_t call, int first)
{
    const size_t from = chunk.calls[call].firstParam;
    for (size_t p = from, end = chunk.paramsEnd(call); p < end; ++p) {
        const ImportChunk::Param& v = chunk.params[p];
        const int i = first + int(p - from);
        if (v.kind == ImportChunk::Param::Int)
            q.bindInt(i, v.integer);
        else if (v.kind == ImportChunk::Param::Double)
            q.bindDouble(i, v.number);
        else
            q.bindTextKept(i, chunk.textAt(v.offset, v.length));
    }
}

int ProductImport::Run::write(ImportChunk& chunk, bool commit, QString* error)
{
    if (!chunk.calls.empty()) {
        const auto fail = [&] {
            m_rollback.run();
            m_release.run();
            for (MultiInsert& m : m_multi)
                m.calls.clear();
            return ChunkFailed;
        };
        if (!exec(m_savepoint, error))
            return ChunkFailed;
        for (size_t c = 0; c < chunk.calls.size(); ++c) {
            const ImportChunk::Statement statement = chunk.calls[c].statement;
            if (m_multi[statement].statement) {
                m_multi[statement].calls.push_back(c);
                continue;
            }
            bindCall(*m_statements[statement], chunk, c, 1);
            if (!exec(*m_statements[statement], error))
                return fail();
        }
        for (int statement = 0; statement < ImportChunk::StatementCount; ++statement) {
            MultiInsert& m = m_multi[statement];
            size_t i = 0;
            for (; m.calls.size() - i >= size_t(kRowsPerInsert); i += kRowsPerInsert) {
                for (int j = 0; j < kRowsPerInsert; ++j)
                    bindCall(*m.statement, chunk, m.calls[i + size_t(j)], j * m.params + 1);
                if (!exec(*m.statement, error))
                    return fail();
            }
            for (; i < m.calls.size(); ++i) {
                bindCall(*m_statements[statement], chunk, m.calls[i], 1);
                if (!exec(*m_statements[statement], error))
                    return fail();
            }
            m.calls.clear();
        }
        if (!exec(m_release, error))
            return fail();
    }
    if (commit && (!exec(m_commit, error) || !exec(m_begin, error)))
        return CommitFailed;
    return Written;
}

ImportResult ProductImport::Run::execute(ImportObserver* observer)
{
    ImportResult result;
    const bool withCategory = m_import.m_categoryId > 0;
    const int total = m_table.rowCount();
    const int batch = qMax(1, m_import.m_options.batchRows);
    constexpr int kChunkRows = 256;
    QString error;
    if (!begin(&error)) {
        result.error = error;
        return result;
    }
    ChunkWriter writer([this](ImportChunk& chunk, bool commit, QString* e) { return write(chunk, commit, e); });
    ImportChunk chunks[2];
    int current = 0;
    ImportChunk* flying = nullptr; // the chunk the writer has
    bool flyingCommits = false;
    ImportStats committed; // what the last commit made lasting
    int inBatch = 0;       // rows handed to the writer since the last commit
    int singleUntil = 0;   // rows before this one go one at a time, after a chunk that held them failed
    int row = 0;
    result.end = ImportEnd::Completed;

    const auto failed = [&](const QString& message, int failedRow) {
        result.end = ImportEnd::Failed;
        result.stats = committed;
        result.error = message;
        result.failedRow = failedRow;
        return result;
    };
    // Waits for the writer: true when its chunk is written (or it had none); its rows are counted then.
    QString dbError;
    int outcome = Written;
    const auto settle = [&] {
        if (!flying)
            return true;
        outcome = writer.wait(&dbError);
        if (outcome == Written) {
            for (const ImportChunk::Row& r : flying->rows) {
                ++result.stats.rows;
                result.stats.written += r.wrote;
                result.stats.linked += r.linked;
            }
            if (flyingCommits)
                committed = result.stats;
            flying = nullptr;
        }
        return outcome == Written;
    };
    // A row that failed: what was written before it is kept whatever the answer. False when the run ends.
    const auto refuse = [&](int failedRow, const QString& message) {
        ++result.stats.rows;
        result.failedRow = failedRow;
        result.error = message;
        if (!exec(m_commit, &error)) {
            failed(error, failedRow);
            return false;
        }
        committed = result.stats;
        const bool last = failedRow == total - 1;
        const bool goOn = observer && observer->continueAfterError(
                                          failureText(message, result.stats, withCategory, last), last, failedRow);
        if (last || !goOn) {
            result.end = ImportEnd::Stopped;
            return false;
        }
        if (!begin(&error)) {
            failed(error, failedRow);
            return false;
        }
        inBatch = 0;
        row = failedRow + 1;
        return true;
    };

    bool cancelled = false;
    for (;;) {
        ImportChunk& chunk = chunks[current];
        chunk.clear();
        chunk.nextProduct = m_nextProduct;
        chunk.nextPrice = m_nextPrice;
        chunk.nextVat = m_nextVat;
        chunk.rates = int(m_rates.size());
        bool refused = false;
        if (!cancelled) {
            const int limit = row < singleUntil ? 1 : qMin(kChunkRows, batch - inBatch);
            while (row < total && int(chunk.rows.size()) < limit) {
                if (!gatherRow(row, chunk, &error)) {
                    refused = true;
                    break;
                }
                ++row;
            }
        }
        if (settle() && !chunk.rows.empty()) {
            inBatch += int(chunk.rows.size());
            // the last chunk is committed by the end of the run, without a new transaction after it
            flyingCommits = inBatch >= batch && row < total;
            if (flyingCommits)
                inBatch = 0;
            writer.submit(&chunk, flyingCommits);
            flying = &chunk;
            current ^= 1;
            // a refused row is asked about with everything before it written
            if (refused)
                settle();
        }
        if (flying && outcome != Written) {
            // The writer's chunk failed and nothing of it is in the database: the chunk gathered
            // since is taken back too, then the failed one.
            if (flying != &chunk)
                undo(chunk);
            ImportChunk& bad = *flying;
            flying = nullptr;
            undo(bad);
            const int first = bad.rows.front().row;
            if (outcome == CommitFailed || sqlite3_get_autocommit(m_db))
                // the database ended the transaction itself (disk full, input/output error)
                return failed(dbError, first);
            outcome = Written;
            if (bad.rows.size() > 1) {
                // ids read again, should another connection have added rows between two transactions
                if (!readIds(&error))
                    return failed(error, first);
                singleUntil = bad.rows.back().row + 1;
                row = first;
                continue;
            }
            if (!refuse(first, dbError))
                return result;
            continue;
        }
        if (refused) {
            if (!refuse(row, error))
                return result;
            continue;
        }
        if (!flying && (row >= total || cancelled))
            break;
        if (observer && !cancelled) {
            observer->setProgress(row, total);
            if (observer->poll()) {
                cancelled = true;
                result.end = ImportEnd::Cancelled;
            }
        }
    }
    if (!exec(m_commit, &error))
        return failed(error, result.failedRow);
    if (observer)
        observer->setProgress(result.stats.rows, total);
    return result;
}

ImportResult ProductImport::run(const CsvTable& table, ImportObserver* observer, const QHash<quint64, QString>* edits)
{
    ImportResult result;
    sqlite3* db = sqliteHandle(m_db);
    if (!db) {
        result.error = QStringLiteral("Keine Shop-Datenbank geöffnet.");
        return result;
    }
    Run run(*this, table, edits, db);
    QString error;
    if (!run.prepare(&error)) {
        result.error = QStringLiteral("Datenbankfehler: %1").arg(error);
        return result;
    }
    return run.execute(observer);
}

} // namespace ladora
