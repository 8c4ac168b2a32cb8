#include "import/productimport.h"

#include "data/sqlitestatement.h"
#include "data/unitprice.h"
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

// One run over a table: the statements, the indexes of what the shop holds and the row being written.
class ProductImport::Run
{
public:
    Run(const ProductImport& import, const CsvTable& table, const QHash<quint64, QString>* edits, sqlite3* db)
        : m_import(import), m_table(table), m_edits(edits && !edits->isEmpty() ? edits : nullptr), m_db(db),
          m_begin(db), m_commit(db), m_savepoint(db), m_release(db), m_rollback(db), m_insertProduct(db),
          m_updateProduct(db), m_insertPrice(db), m_updatePrice(db), m_deletePrice(db), m_deleteProperty(db),
          m_insertVat(db), m_insertLink(db)
    {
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
    };

    bool loadIndexes(QString* error);
    bool prepareStatements(QString* error);
    // Writes one row; false with a message when it fails (nothing of it is kept then).
    // wrote: the product row was written; linked: a new assignment was made.
    bool writeRow(int row, bool* wrote, bool* linked, QString* error);
    std::string_view value(Slot& slot);
    bool exec(SqliteStatement& statement, QString* error);
    qint64 vatRate(double value, QString* error);
    bool pictureReference(Slot& slot, std::string_view value, int line, QString* error);
    // The variant's content from the four fields; false with a message naming the field.
    bool readContent(int line, QString* error);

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
    SqliteStatement m_insertProduct, m_updateProduct, m_insertPrice, m_updatePrice, m_deletePrice, m_deleteProperty,
        m_insertVat, m_insertLink;
    std::vector<Slot*> m_productColumns; // bound in this order after ArtikelNr and Produktbezeichnung
    std::vector<Slot*> m_priceColumns;   // bound after produkt_id, BestellNr and Betrag
    Slot* m_content[4] = {};             // Inhalt, Einheit, Bezugsmenge, Bezugseinheit
    bool m_contentUsed = false;          // the four are bound after the price columns
    UnitContent m_unitContent;
    Slot* m_detailCheck[4] = {}; // the fields that make a new product's detail page visible

    KeyIndex m_products;    // ArtikelNr -> id of the products in the shop before the run
    KeyIndex m_seen;        // article numbers of this run -> product id
    KeyIndex m_variants;    // product id + BestellNr -> preis id (-1: deleted in this run)
    KeyIndex m_orderOwners; // BestellNr -> product id (-1: free again)
    struct VariantRef
    {
        qint64 id;
        std::string orderNo;
    };
    QHash<qint64, std::vector<VariantRef>> m_variantsOf; // with clearFields only
    QHash<qint64, std::vector<qint64>> m_propertiesOf;   // with clearFields only
    QList<QPair<qint64, double>> m_rates;                // ust: id, Wert
    QSet<qint64> m_linked;                               // products assigned to the category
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
    QByteArray columns = "ArtikelNr,Produktbezeichnung";
    QByteArray marks = "?,?";
    QByteArray sets = "ArtikelNr=?,Produktbezeichnung=?";
    for (const Slot* s : m_productColumns) {
        columns += ',' + QByteArray(s->target->column);
        marks += ",?";
        sets += ',' + QByteArray(s->target->column) + "=?";
    }
    const QByteArray insertProduct = "insert into produkt (" + columns +
                                     ",Umsatzsteuer_Id,Datum,Sichtbar_Detail,Sichtbar) values (" + marks + ",?,?,?,1)";
    const QByteArray updateProduct = "update produkt set " + sets +
                                     (m_vat->used ? ",Umsatzsteuer_Id=?" : ",Umsatzsteuer_Id=Umsatzsteuer_Id") +
                                     " where id=?";
    QByteArray priceColumns = "produkt_id,BestellNr,Betrag";
    QByteArray priceMarks = "?,?,?";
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
    const QByteArray insertPrice = "insert into preis (" + priceColumns + ") values (" + priceMarks + ")";
    const QByteArray updatePrice = "update preis set " + priceSets + " where id=?";
    return m_begin.exec("begin", error) && m_commit.exec("commit", error) &&
           m_savepoint.exec("savepoint importrow", error) && m_release.exec("release importrow", error) &&
           m_rollback.exec("rollback to importrow", error) && m_insertProduct.exec(insertProduct.constData(), error) &&
           m_updateProduct.exec(updateProduct.constData(), error) &&
           m_insertPrice.exec(insertPrice.constData(), error) && m_updatePrice.exec(updatePrice.constData(), error) &&
           m_deletePrice.exec("delete from preis where id=?", error) &&
           m_deleteProperty.exec("delete from eigenschaft where id=?", error) &&
           m_insertVat.exec("insert into ust (Bezeichnung,Wert,Spezial) values (?,?,0)", error) &&
           m_insertLink.exec("insert into zuordnung (kategorie_id,produkt_id) values (?,?)", error);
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

const QString* ProductImport::Run::edited(const Slot& slot) const
{
    if (!m_edits || slot.column < 0)
        return nullptr;
    const auto it = m_edits->constFind((quint64(quint32(m_row)) << 32) | quint32(slot.column));
    return it == m_edits->constEnd() ? nullptr : &*it;
}

std::string_view ProductImport::Run::value(Slot& slot)
{
    if (const QString* text = edited(slot)) {
        slot.scratch = text->toStdString();
        return slot.scratch;
    }
    if (slot.column < 0 || size_t(slot.column) >= m_values.size())
        return {};
    return m_table.utf8(m_values[size_t(slot.column)], &slot.scratch);
}

bool ProductImport::Run::exec(SqliteStatement& statement, QString* error)
{
    if (statement.run())
        return true;
    *error = QStringLiteral("Datenbankfehler: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
    return false;
}

qint64 ProductImport::Run::vatRate(double value, QString* error)
{
    for (const auto& rate : std::as_const(m_rates))
        if (rate.second == value)
            return rate.first;
    const QByteArray name = (germanNumber(value, 2) + QStringLiteral(" %")).toUtf8();
    m_insertVat.bindText(1, std::string_view(name.constData(), size_t(name.size())));
    m_insertVat.bindDouble(2, value);
    if (!exec(m_insertVat, error))
        return -1;
    const qint64 id = sqlite3_last_insert_rowid(m_db);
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

bool ProductImport::Run::writeRow(int row, bool* wrote, bool* linked, QString* error)
{
    *wrote = false;
    *linked = false;
    const int line = m_table.lineOf(row);
    auto at = [&](const Slot& s) {
        return QStringLiteral("Zeile %1, Spalte %2 (%3)").arg(line).arg(s.column + 1).arg(s.label);
    };
    m_row = row;
    m_table.split(row, &m_values);
    for (const Slot& s : m_slots) {
        if (s.column < 0)
            continue;
        const QString* text = edited(s);
        if (!text && size_t(s.column) >= m_values.size()) {
            *error = at(s) + QStringLiteral(": Der Wert fehlt, die Zeile enthält nur %1 Werte.").arg(m_values.size());
            return false;
        }
        const qsizetype length = text ? text->size() : m_table.characters(m_values[size_t(s.column)]);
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

    if (!exec(m_savepoint, error))
        return false;
    const auto undo = [&] {
        m_rollback.run();
        m_release.run();
        return false;
    };
    const int ratesBefore = int(m_rates.size());
    qint64 id = existing;
    if (write) {
        qint64 vat = 0;
        const std::string_view vatText = trimmed(value(*m_vat));
        if (m_vat->used && !vatText.empty()) {
            vat = vatRate(importNumber(vatText), error);
            if (vat < 0) {
                m_rates.resize(ratesBefore);
                return undo();
            }
        }
        SqliteStatement& q = existing < 0 ? m_insertProduct : m_updateProduct;
        int p = 1;
        q.bindTextKept(p++, article);
        q.bindTextKept(p++, name);
        for (Slot* s : m_productColumns) {
            if (s->target->kind == ImportFieldKind::Picture)
                q.bindTextKept(p++, m_pictureRefs[s->target->column == std::string_view("Abbildung") ? 0 : 1]);
            else
                q.bindTextKept(p++, value(*s));
        }
        if (existing < 0) {
            bool detail = false;
            for (Slot* s : m_detailCheck)
                if (s && !trimmed(s->target->kind == ImportFieldKind::Picture ? std::string_view(m_pictureRefs[1])
                                                                              : value(*s))
                              .empty())
                    detail = true;
            q.bindInt(p++, vat);
            q.bindTextKept(p++, m_today);
            q.bindInt(p++, detail ? 1 : 0);
        } else {
            if (m_vat->used)
                q.bindInt(p++, vat);
            q.bindInt(p++, existing);
        }
        if (!exec(q, error)) {
            m_rates.resize(ratesBefore);
            return undo();
        }
        if (existing < 0)
            id = sqlite3_last_insert_rowid(m_db);

        bool cleared = false;
        if (existing >= 0 && m_import.m_options.clearFields) {
            for (const VariantRef& v : m_variantsOf.value(existing)) {
                m_deletePrice.bindInt(1, v.id);
                if (!exec(m_deletePrice, error)) {
                    m_rates.resize(ratesBefore);
                    return undo();
                }
            }
            for (qint64 property : m_propertiesOf.value(existing)) {
                m_deleteProperty.bindInt(1, property);
                if (!exec(m_deleteProperty, error)) {
                    m_rates.resize(ratesBefore);
                    return undo();
                }
            }
            cleared = true;
        }
        if (priced) {
            const qint64 variant = cleared || existing < 0 ? -1 : m_variants.find(variantKey(id, order, &m_keyBuffer));
            SqliteStatement& v = variant < 0 ? m_insertPrice : m_updatePrice;
            int k = 1;
            v.bindInt(k++, id);
            v.bindTextKept(k++, order);
            v.bindDouble(k++, importNumber(value(*m_price)));
            for (Slot* s : m_priceColumns) {
                if (s->target->kind == ImportFieldKind::Quantity)
                    v.bindInt(k++, importInteger(value(*s)));
                else if (s->target->kind == ImportFieldKind::VariantText)
                    v.bindTextKept(k++, trimmed(value(*s)));
                else
                    v.bindDouble(k++, importNumber(value(*s)));
            }
            if (m_contentUsed) {
                const QByteArray units[2] = {m_unitContent.einheit.toUtf8(), m_unitContent.bezugseinheit.toUtf8()};
                v.bindDouble(k++, m_unitContent.inhalt);
                v.bindText(k++, std::string_view(units[0].constData(), size_t(units[0].size())));
                v.bindDouble(k++, m_unitContent.bezugsmenge);
                v.bindText(k++, std::string_view(units[1].constData(), size_t(units[1].size())));
            }
            if (variant >= 0)
                v.bindInt(k++, variant);
            if (!exec(v, error)) {
                m_rates.resize(ratesBefore);
                return undo();
            }
        }
    }
    const bool link = m_import.m_categoryId > 0 && id >= 0 && !m_linked.contains(id);
    if (link) {
        m_insertLink.bindInt(1, m_import.m_categoryId);
        m_insertLink.bindInt(2, id);
        if (!exec(m_insertLink, error)) {
            m_rates.resize(ratesBefore);
            return undo();
        }
    }
    if (!exec(m_release, error)) {
        m_rates.resize(ratesBefore);
        return undo();
    }

    // The indexes learn the row only once it is written whole.
    if (write && existing >= 0 && m_import.m_options.clearFields) {
        for (const VariantRef& v : m_variantsOf.value(existing)) {
            m_variants.set(variantKey(existing, v.orderNo, &m_keyBuffer), -1);
            if (m_orderOwners.find(v.orderNo) == existing)
                m_orderOwners.set(v.orderNo, -1);
        }
        m_variantsOf.remove(existing);
        m_propertiesOf.remove(existing);
    }
    if (priced)
        m_orderOwners.set(order, id);
    // a product new in this run cannot be met again (its number is taken now), so only the others
    // need to be remembered as assigned
    if (link && existing >= 0)
        m_linked.insert(id);
    m_seen.insert(article, id);
    *wrote = write;
    *linked = link;
    return true;
}

ImportResult ProductImport::Run::execute(ImportObserver* observer)
{
    ImportResult result;
    const bool withCategory = m_import.m_categoryId > 0;
    const int total = m_table.rowCount();
    const int batch = qMax(1, m_import.m_options.batchRows);
    QString error;
    if (!exec(m_begin, &error)) {
        result.error = error;
        return result;
    }
    int inBatch = 0;
    result.end = ImportEnd::Completed;
    for (int row = 0; row < total; ++row) {
        ++result.stats.rows;
        bool wrote = false;
        bool linked = false;
        if (writeRow(row, &wrote, &linked, &error)) {
            ++inBatch;
            result.stats.written += wrote;
            result.stats.linked += linked;
        } else {
            result.failedRow = row;
            result.error = error;
            // what was written before the row is kept whatever the answer
            if (!exec(m_commit, &error)) {
                result.end = ImportEnd::Failed;
                result.error = error;
                return result;
            }
            const bool last = row == total - 1;
            const bool goOn = observer && observer->continueAfterError(
                                              failureText(result.error, result.stats, withCategory, last), last, row);
            if (last || !goOn) {
                result.end = ImportEnd::Stopped;
                return result;
            }
            if (!exec(m_begin, &error)) {
                result.end = ImportEnd::Failed;
                result.error = error;
                return result;
            }
            inBatch = 0;
            continue;
        }
        if (inBatch >= batch) {
            if (!exec(m_commit, &error) || !exec(m_begin, &error)) {
                result.end = ImportEnd::Failed;
                result.error = error;
                return result;
            }
            inBatch = 0;
        }
        if (observer && row % 10 == 9) {
            observer->setProgress(row + 1, total);
            if (observer->poll()) {
                result.end = ImportEnd::Cancelled;
                break;
            }
        }
    }
    if (!exec(m_commit, &error)) {
        result.end = ImportEnd::Failed;
        result.error = error;
    }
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
