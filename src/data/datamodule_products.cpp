// Product operations, the memory tables of the variant editor and duplicating.
#include "data/datamodule.h"

#include "data/schema.h"
#include "data/shoptree.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace ladora {

namespace {

// Separator written after each field value by joinRows and takeRecordCopy; applyRecordCopy and
// pasteVariantCopies split on it to get the values back.
const QChar kValueEnd(5);
// Separator written after each row by joinRows; pasteVariantCopies splits on it and skips empty
// parts, so the trailing separator adds no extra row.
const QChar kRowEnd(2);

// Ids arrive as decimal text; anything else is refused before any statement is built.
bool toIds(const QStringList& texts, QVariantList* ids)
{
    // The output is cleared first. On a refusal the list holds only the ids parsed before the bad
    // entry, and callers then drop it. An empty input list passes and gives an empty result.
    ids->clear();
    for (const QString& t : texts) {
        bool ok = false;
        // Surrounding whitespace is ignored, so " 42 " gives 42, while "4a" or a blank entry fails
        // toLongLong and refuses the whole list.
        const qlonglong id = t.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        ids->append(id);
    }
    return true;
}

// Single-id form of toIds. On failure *id is left as it was, which in every caller here is a
// default QVariant.
bool toId(const QString& text, QVariant* id)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (ok)
        *id = v;
    return ok;
}

// "col=? or col=? ..." for n values.
QString orList(const QString& column, qsizetype n)
{
    // Builds one placeholder per value so ids are bound rather than spliced into the text. For n=3
    // and "id" the result is "id=? or id=? or id=?". With n=0 it is empty, which is why each
    // caller checks for an empty id list first.
    QStringList parts;
    for (qsizetype i = 0; i < n; ++i)
        parts.append(column + QStringLiteral("=?"));
    return parts.join(QStringLiteral(" or "));
}

// Turns stored text back into a value of the field's type. Empty text becomes a null QVariant for
// bool, integer, double and unknown types, but stays an empty string for any other type.
QVariant typed(const QString& text, QMetaType::Type type)
{
    switch (type) {
    case QMetaType::Bool:
        // Only "true" (in any case) or "1" reads as true, so "yes" or "2" give false.
        return text.isEmpty() ? QVariant()
                              : QVariant(text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                         text == QLatin1String("1"));
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Text that is not a number converts to 0, e.g. "abc" -> 0. The double case below behaves
        // the same way.
        return text.isEmpty() ? QVariant() : QVariant(text.toLongLong());
    case QMetaType::Double:
        return text.isEmpty() ? QVariant() : QVariant(text.toDouble());
    case QMetaType::UnknownType:
        return text.isEmpty() ? QVariant() : QVariant(text);
    // Every other field type gets the text itself, including an empty one.
    default:
        return text;
    }
}

} // namespace

// --- links -----------------------------------------------------------------------------------------

bool TDM::assign(const QString& kategorieId, const QString& produktId)
{
    // Refuses when fatal() reports true or hasShop() reports false, as the other database-writing
    // methods here do.
    if (fatal() || !hasShop())
        return false;
    QVariant cat, prod;
    if (!toId(kategorieId, &cat) || !toId(produktId, &prod))
        return false;
    // Count and insert run in one transaction() call, so an existing category/product pair is not
    // added a second time.
    return transaction([&] {
        QSqlQuery q;
        if (!exec(QStringLiteral("select count(*) from zuordnung where kategorie_id=? and produkt_id=?"), {cat, prod},
                  &q))
            return false;
        // An existing pair returns true without inserting, so assigning twice counts as success.
        if (q.next() && q.value(0).toInt() > 0)
            return true;
        // No column list is given: the category id binds to the first column of zuordnung and the
        // product id to the second.
        return exec(QStringLiteral("insert into zuordnung values(?,?)"), {cat, prod});
    });
}

bool TDM::removeAssignment(const QString& kategorieId, const QString& produktId)
{
    if (fatal() || !hasShop())
        return false;
    QVariant cat, prod;
    // Either id may be blank. A blank category removes every link of the product, a blank product
    // removes every link of the category, and both blank is refused. A non-blank id that is not a
    // number is refused too.
    const bool hasCat = !kategorieId.trimmed().isEmpty();
    const bool hasProd = !produktId.trimmed().isEmpty();
    if ((hasCat && !toId(kategorieId, &cat)) || (hasProd && !toId(produktId, &prod)) || (!hasCat && !hasProd))
        return false;
    bool ok;
    if (hasCat && hasProd)
        ok = exec(QStringLiteral("delete from zuordnung where kategorie_id=? and produkt_id=?"), {cat, prod});
    else if (hasProd)
        ok = exec(QStringLiteral("delete from zuordnung where produkt_id=?"), {prod});
    else
        ok = exec(QStringLiteral("delete from zuordnung where kategorie_id=?"), {cat});
    if (!ok)
        return false;
    // The open ZuordnungQuery is re-read only when it shows all links or shows the category just
    // changed, and its refresh result is returned. In every other case productListReloadRequested
    // is emitted instead, for example when only a product id was given.
    if (ZuordnungQuery->isActive() && (m_zuordnungAll || (hasCat && kategorieId.trimmed() == m_zuordnungCategory)))
        return ZuordnungQuery->refresh();
    emit productListReloadRequested();
    return true;
}

bool TDM::deleteProduct(const QString& produktId)
{
    if (fatal() || !hasShop())
        return false;
    QVariant id;
    if (!toId(produktId, &id))
        return false;
    // Dependent Preis and Eigenschaft rows are deleted before the product. The && chain stops at
    // the first failing statement and hands false to transaction().
    return transaction([&] {
        return exec(QStringLiteral("delete from Preis where produkt_id=?"), {id}) &&
               exec(QStringLiteral("delete from Eigenschaft where produkt_id=?"), {id}) &&
               exec(QStringLiteral("delete from produkt where id=?"), {id});
    });
}

bool TDM::deleteSelection(const TShopTree& tree, int node, const QStringList& produktIds)
{
    if (fatal() || !hasShop())
        return false;
    QVariantList ids;
    if (!toIds(produktIds, &ids))
        return false;
    // The node decides what the selection means. Under a link-holding node, only the links between
    // that node's category and the products are removed. At the root, or at the node whose caption
    // equals kCaptionProdukte, the products are deleted with their links, Preis and Eigenschaft
    // rows.
    const bool holder = isLinkHolder(tree, node);
    // A node index outside the tree also counts as root, so node -1 deletes the products outright.
    const bool root = node < 0 || node >= tree.size() || tree.node(node).caption == QLatin1String(kCaptionProdukte);
    if (!holder && !root)
        return false;
    QVariant cat;
    // The category id comes from the node's CellId cell; a cell that is not a number refuses the
    // whole call.
    if (holder && !toId(tree.node(node).cell(CellId), &cat))
        return false;
    const bool ok = transaction([&] {
        // Ids are handled in list order. The first failing statement ends the lambda with false,
        // and the remaining ids are not touched.
        for (const QVariant& id : std::as_const(ids)) {
            if (holder) {
                if (!exec(QStringLiteral("delete from zuordnung where kategorie_id=? and produkt_id=?"), {cat, id}))
                    return false;
            } else if (!exec(QStringLiteral("delete from zuordnung where produkt_id=?"), {id}) ||
                       !exec(QStringLiteral("delete from Preis where produkt_id=?"), {id}) ||
                       !exec(QStringLiteral("delete from Eigenschaft where produkt_id=?"), {id}) ||
                       !exec(QStringLiteral("delete from produkt where id=?"), {id})) {
                return false;
            }
        }
        return true;
    });
    if (!ok)
        return false;
    // After the deletes, both open queries are re-read and the node's product list is reopened. A
    // failure in any of these returns false even though the deletes went through.
    if (ZuordnungQuery->isActive() && !ZuordnungQuery->refresh())
        return false;
    if (ActionQuery->isActive() && !ActionQuery->refresh())
        return false;
    return openProductList(tree, node, true);
}

// --- clipboard ---------------------------------------------------------------------------------------

bool TDM::copyProducts(const QStringList& produktIds)
{
    if (fatal() || !hasShop())
        return false;
    QVariantList ids;
    if (!toIds(produktIds, &ids) || ids.isEmpty())
        return false;
    // The kopie flag is the copy buffer. Clearing it on all products first makes the new selection
    // replace the old one rather than extend it. The ausgeschnitten flags from an earlier cut are
    // left as they are.
    return transaction([&] {
        return exec(QStringLiteral("update produkt set kopie=0 where kopie is not 0")) &&
               exec(QStringLiteral("update produkt set kopie=1 where ") + orList(QStringLiteral("id"), ids.size()),
                    ids);
    });
}

bool TDM::cutProducts(const QStringList& produktIds)
{
    if (fatal() || !hasShop())
        return false;
    QVariantList ids;
    if (!toIds(produktIds, &ids) || ids.isEmpty())
        return false;
    // Cutting removes every category link of the products at once and sets both ausgeschnitten and
    // kopie, so pasteProducts picks them up exactly like copies. Until they are pasted, they
    // belong to no category.
    return transaction([&] {
        return exec(QStringLiteral("update produkt set kopie=0 where kopie is not 0")) &&
               exec(QStringLiteral("delete from zuordnung where ") + orList(QStringLiteral("produkt_id"), ids.size()),
                    ids) &&
               exec(QStringLiteral("update produkt set ausgeschnitten=1, kopie=1 where ") +
                        orList(QStringLiteral("id"), ids.size()),
                    ids);
    });
}

QStringList TDM::pasteProducts(const TShopTree& tree, int node)
{
    // Holds the ids of the kopie-flagged products. The list stays empty on a refusal, and is
    // emptied again if the transaction fails.
    QStringList pastedIds;
    if (fatal() || !hasShop())
        return pastedIds;
    const bool holder = isLinkHolder(tree, node);
    QVariant cat;
    // An index outside the tree is not a link holder here, so such a paste only clears the cut
    // marks and reports the ids.
    if (holder && !toId(tree.node(node).cell(CellId), &cat))
        return pastedIds;
    // Collects every kopie-flagged product, then clears ausgeschnitten on all products so cut
    // products count as placed. kopie stays set, so the same buffer can be pasted again under
    // another node.
    const bool ok = transaction([&] {
        QSqlQuery q;
        if (!exec(QStringLiteral("select id from produkt where kopie=1"), {}, &q))
            return false;
        while (q.next())
            pastedIds.append(q.value(0).toString());
        if (!exec(QStringLiteral("update produkt set ausgeschnitten=0 where ausgeschnitten is not 0")))
            return false;
        // assign gets the node's cell text rather than the parsed cat, parses it again for each
        // id, and makes its own transaction() call inside this one. Links that already exist are
        // skipped by assign.
        if (holder)
            for (const QString& id : std::as_const(pastedIds))
                if (!assign(tree.node(node).cell(CellId), id))
                    return false;
        return true;
    });
    // On failure the ids collected so far are thrown away and an empty list is returned.
    if (!ok)
        return {};
    if (ZuordnungQuery->isActive())
        ZuordnungQuery->refresh();
    // m_pastedMany tells whether more than one product arrived: 3 ids give true, 1 id gives false.
    m_pastedMany = pastedIds.size() > 1;
    emit pasted(pastedIds);
    return pastedIds;
}

bool TDM::copyBufferFilled()
{
    // True whenever at least one product carries kopie, whether it was copied or cut, since
    // cutProducts sets kopie as well.
    return singleValue(QStringLiteral("select count(*) as Anzahl from produkt where kopie=1")).toInt() > 0;
}

bool TDM::cutBufferFilled()
{
    // True only while cut products wait to be pasted, because pasteProducts clears ausgeschnitten
    // on every product.
    return singleValue(QStringLiteral("select count(*) as Anzahl from produkt where ausgeschnitten=1")).toInt() > 0;
}

bool TDM::emptyCutBuffer()
{
    if (fatal() || !hasShop())
        return false;
    // Permanently deletes cut products that were never pasted. Their links, eigenschaft and preis
    // rows are deleted by id first, and then the flagged products themselves.
    return transaction([&] {
        QSqlQuery q;
        if (!exec(QStringLiteral("select id from produkt where ausgeschnitten=1"), {}, &q))
            return false;
        QVariantList ids;
        while (q.next())
            ids.append(q.value(0));
        // With no cut products there is nothing to delete, and the check also keeps orList from
        // producing an empty where clause.
        if (ids.isEmpty())
            return true;
        const QString cond = orList(QStringLiteral("produkt_id"), ids.size());
        return exec(QStringLiteral("delete from zuordnung where ") + cond, ids) &&
               exec(QStringLiteral("delete from eigenschaft where ") + cond, ids) &&
               exec(QStringLiteral("delete from preis where ") + cond, ids) &&
               exec(QStringLiteral("delete from produkt where ausgeschnitten=1"));
    });
}

// --- save-mark rewrite --------------------------------------------------------------------------------

bool TDM::saveMarkedRows(const QString& table, const QList<QVariantMap>& rows, const QString& markWhere,
                         const QVariantList& markBinds)
{
    if (fatal() || !hasShop())
        return false;
    // The table name is lowered before it is compared and spliced into SQL. Only ust, versand and
    // pool are accepted, each with its own key column; any other table is refused.
    const QString t = table.toLower();
    QString key;
    QString where = markWhere;
    if (t == QLatin1String("ust")) {
        key = QStringLiteral("id");
        // the permanent rate of new products is never up for deletion
        where = where.isEmpty() ? QStringLiteral("id>0") : QStringLiteral("id>0 and (") + where + QLatin1Char(')');
    } else if (t == QLatin1String("versand")) {
        key = QStringLiteral("id");
    } else if (t == QLatin1String("pool")) {
        key = QStringLiteral("Name");
    } else {
        return false;
    }
    // Every key of every row must name a column in the table definition. One unknown name refuses
    // the call before anything is written, and the names used in the SQL below come from the
    // definition's own spelling.
    const TableDef* def = shopTableDef(t);
    for (const QVariantMap& row : rows)
        for (auto it = row.begin(); it != row.end(); ++it)
            if (!def->column(it.key()))
                return false;
    return transaction([&] {
        // The rewrite has three steps: mark, upsert, sweep. First, every row matching markWhere is
        // marked with spezial=-1, using markBinds for its placeholders. An empty condition marks
        // the whole table, which never happens for ust because of its id>0 guard.
        if (!exec(QStringLiteral("update %1 set spezial=-1%2")
                      .arg(t, where.isEmpty() ? QString() : QStringLiteral(" where ") + where),
                  markBinds))
            return false;
        for (const QVariantMap& row : rows) {
            // The key column is found without regard to case, so a row keyed "NAME" serves the
            // pool table's Name key.
            QVariant keyValue;
            for (auto it = row.begin(); it != row.end(); ++it)
                if (it.key().compare(key, Qt::CaseInsensitive) == 0)
                    keyValue = it.value();
            bool exists = false;
            // A row with no key, or with a null key, skips the lookup and is always inserted.
            if (!keyValue.isNull()) {
                QSqlQuery q;
                if (!exec(QStringLiteral("select count(*) from %1 where %2=?").arg(t, key), {keyValue}, &q))
                    return false;
                exists = q.next() && q.value(0).toInt() > 0;
            }
            QStringList cols;
            QVariantList values;
            for (auto it = row.begin(); it != row.end(); ++it) {
                // Any Spezial value from the caller is ignored. The flag is always written as 0
                // below, which saves the row from the sweep.
                if (it.key().compare(QLatin1String("Spezial"), Qt::CaseInsensitive) == 0)
                    continue;
                // The key column is left out when updating an existing row, since it goes into the
                // where clause. It is also left out when it is null, so the engine can assign it
                // on insert.
                if (it.key().compare(key, Qt::CaseInsensitive) == 0 && (exists || it.value().isNull()))
                    continue;
                cols.append(QLatin1Char('"') + def->column(it.key())->name + QLatin1Char('"'));
                values.append(it.value());
            }
            cols.append(QStringLiteral("\"Spezial\""));
            values.append(0);
            bool ok;
            if (exists) {
                QStringList sets;
                for (const QString& c : std::as_const(cols))
                    sets.append(c + QStringLiteral("=?"));
                // The key value is appended last, to match the trailing where placeholder.
                values.append(keyValue);
                ok = exec(QStringLiteral("update %1 set %2 where %3=?").arg(t, sets.join(QLatin1Char(',')), key),
                          values);
            } else {
                QStringList marks;
                for (int i = 0; i < cols.size(); ++i)
                    marks.append(QStringLiteral("?"));
                ok = exec(QStringLiteral("insert into %1 (%2) values (%3)")
                              .arg(t, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                          values);
            }
            if (!ok)
                return false;
        }
        // The sweep deletes rows that were marked and that no given row touched. Example: marked
        // ids 1, 2, 3 and rows with ids 2 and 4 leave 2 updated, 4 inserted, and 1 and 3 deleted.
        return exec(QStringLiteral("delete from %1 where spezial=-1").arg(t));
    });
}

// --- memory tables -------------------------------------------------------------------------------------

void TDM::onMemChanged()
{
    // While loadMemTables or saveMemTables run, m_editGuard is set and changes are ignored.
    // Otherwise any change to a memory table puts ActionQuery's current record into edit state.
    if (m_editGuard || !ActionQuery->isActive() || ActionQuery->recNo() < 0)
        return;
    ActionQuery->edit();
}

void TDM::onMemPreisInsert(int row)
{
    // The new row is tied to the current product through actionId(). m_nextTempId counts down by
    // one per new row, so successive rows get distinct temporary ids until saveMemTables replaces
    // them.
    MemPreisTable->setValue(row, QStringLiteral("Produkt_id"), actionId());
    // a new variant needs an id its properties can point to until the engine gives the real one
    if (MemPreisTable->value(row, QStringLiteral("id")).isNull())
        MemPreisTable->setValue(row, QStringLiteral("id"), m_nextTempId--);
}

void TDM::onMemEigenschaftInsert(int row)
{
    MemEigenschaftTable->setValue(row, QStringLiteral("Produkt_id"), actionId());
    // A new eigenschaft row without a preis_id is attached to the preis row currently selected.
    // With no selected preis row (recNo -1), it stays unattached.
    const int master = MemPreisTable->recNo();
    if (MemEigenschaftTable->value(row, QStringLiteral("preis_id")).isNull() && master >= 0)
        MemEigenschaftTable->setValue(row, QStringLiteral("preis_id"),
                                      MemPreisTable->value(master, QStringLiteral("id")));
}

QString TDM::joinRows(const TMemTable& table)
{
    // Flattens a table to text, writing kValueEnd after each value and kRowEnd after each row.
    // Rows (a,b) and (c,d) give a V b V R c V d V R, reading V as kValueEnd and R as kRowEnd. Null
    // values become empty text, and typed turns them back into null for numeric fields.
    QString text;
    for (int r = 0; r < table.recordCount(); ++r) {
        for (int c = 0; c < table.fieldCount(); ++c)
            text += table.value(r, c).toString() + kValueEnd;
        text += kRowEnd;
    }
    return text;
}

bool TDM::loadMemTables(QString* error)
{
    // The guard sets m_editGuard for the whole call and clears it on every return path, so
    // onMemChanged ignores change notifications while loading.
    struct Guard
    {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_editGuard);
    // fail writes the message only when the caller passed an error pointer, and always returns
    // false.
    auto fail = [error](const char* text) {
        if (error)
            *error = QString::fromUtf8(text);
        return false;
    };
    // Both memory tables are closed first, so they stay closed when a source query turns out to be
    // inactive.
    MemPreisTable->close();
    MemEigenschaftTable->close();
    if (fatal())
        return false;
    if (!PreisQuery->isActive())
        return fail("Preistabelle kann nicht nach Memorytabelle kopiert werden!\r\rPreistabelle ist geschlossen!");
    if (!EigenschaftQuery->isActive())
        return fail("Eigenschafttabelle kann nicht nach Memorytabelle kopiert werden!\r\rEigenschafttabelle ist "
                    "geschlossen!");
    MemPreisTable->loadFrom(*PreisQuery);
    // A snapshot is taken only while the buffer is empty. Later loads keep the earlier snapshot
    // until clearCopyBuffers runs, which pasteVariantCopies does after using it.
    if (m_variantCopy.isEmpty())
        m_variantCopy = joinRows(*MemPreisTable);
    MemEigenschaftTable->loadFrom(*EigenschaftQuery);
    if (m_propertyCopy.isEmpty())
        m_propertyCopy = joinRows(*MemEigenschaftTable);
    return true;
}

bool TDM::saveMemTables(const QString& produktId, QString* error)
{
    struct Guard
    {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_editGuard);
    auto fail = [error](const char* text) {
        if (error)
            *error = QString::fromUtf8(text);
        return false;
    };
    if (fatal() || !hasShop())
        return false;
    if (!PreisQuery->isActive())
        return fail("Memorytabelle kann nicht nach Preistabelle kopiert werden!\r\rPreistabelle ist geschlossen!");
    if (!EigenschaftQuery->isActive())
        return fail("Memorytabelle kann nicht nach Eigenschafttabelle kopiert werden!\r\rEigenschafttabelle ist "
                    "geschlossen!");
    QVariant product;
    if (!toId(produktId, &product))
        return false;
    // The cursor positions are kept so both memory tables can return there after the ids are
    // rewritten.
    const int preisPos = MemPreisTable->recNo();
    const int eigPos = MemEigenschaftTable->recNo();
    const int idCol = MemPreisTable->fieldIndex(QStringLiteral("id"));
    QHash<QString, QVariant> newIds; // memory variant id -> id given by the engine
    int step = 0;
    // tick reports progress through m_saveStep, if one is set: one step per delete and one per
    // inserted row. With 2 preis rows holding 3 eigenschaft rows each, the last step is 2 + 2 + 6
    // = 10.
    auto tick = [&] {
        if (m_saveStep)
            m_saveStep(++step);
    };
    // insertRow writes every column of a memory row except id. Values named in set override the
    // stored ones, matched by name without regard to case. When newId is given, it receives the
    // engine's id for the new row.
    auto insertRow = [&](const QString& table, const TMemTable& mem, int row, const QHash<QString, QVariant>& set,
                         QVariant* newId) {
        QStringList cols, marks;
        QVariantList values;
        for (int c = 0; c < mem.fieldCount(); ++c) {
            const QString name = mem.fieldNames().at(c);
            if (name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
                continue;
            cols.append(QLatin1Char('"') + name + QLatin1Char('"'));
            marks.append(QStringLiteral("?"));
            QVariant v = mem.value(row, c);
            for (auto it = set.begin(); it != set.end(); ++it)
                if (name.compare(it.key(), Qt::CaseInsensitive) == 0)
                    v = it.value();
            values.append(v);
        }
        QSqlQuery q;
        if (!exec(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  values, &q))
            return false;
        if (newId)
            *newId = q.lastInsertId();
        return true;
    };
    // The product's stored detail rows are replaced wholesale. All its preis and eigenschaft rows
    // are deleted; then each preis row is inserted, followed by the eigenschaft rows that pointed
    // to its memory id, now pointing to the new id.
    const bool ok = transaction([&] {
        if (!exec(QStringLiteral("delete from preis where produkt_id=?"), {product}))
            return false;
        tick();
        if (!exec(QStringLiteral("delete from eigenschaft where produkt_id=?"), {product}))
            return false;
        tick();
        for (int r = 0; r < MemPreisTable->recordCount(); ++r) {
            QVariant newId;
            if (!insertRow(QStringLiteral("preis"), *MemPreisTable, r, {{QStringLiteral("produkt_id"), product}},
                           &newId))
                return false;
            tick();
            const QVariant oldId = MemPreisTable->value(r, idCol);
            newIds.insert(oldId.toString(), newId);
            // Only the eigenschaft rows that rowsWhere returns for the preis row's memory id
            // (possibly a temporary one) are written here.
            for (int e : MemEigenschaftTable->rowsWhere(QStringLiteral("preis_id"), oldId)) {
                if (!insertRow(QStringLiteral("eigenschaft"), *MemEigenschaftTable, e,
                               {{QStringLiteral("produkt_id"), product}, {QStringLiteral("preis_id"), newId}}, nullptr))
                    return false;
                tick();
            }
        }
        return true;
    });
    if (!ok)
        return false;
    // the memory rows now describe the stored rows, so a second save writes the same again
    for (int e = 0; e < MemEigenschaftTable->recordCount(); ++e) {
        const QString old = MemEigenschaftTable->value(e, QStringLiteral("preis_id")).toString();
        // An eigenschaft row whose old preis_id was not among the saved preis rows keeps that
        // value.
        if (newIds.contains(old))
            MemEigenschaftTable->setValue(e, QStringLiteral("preis_id"), newIds.value(old));
        MemEigenschaftTable->setValue(e, QStringLiteral("produkt_id"), product);
    }
    for (int r = 0; r < MemPreisTable->recordCount(); ++r) {
        // newIds is keyed by the id's text, so a memory id of 5 and the key "5" match whatever
        // type the variant holds.
        MemPreisTable->setValue(r, idCol, newIds.value(MemPreisTable->value(r, idCol).toString()));
        MemPreisTable->setValue(r, QStringLiteral("produkt_id"), product);
    }
    MemPreisTable->moveTo(preisPos);
    MemEigenschaftTable->moveTo(eigPos);
    // The source queries are re-read last; a refresh failure returns false even though the rows
    // were stored.
    return PreisQuery->refresh() && EigenschaftQuery->refresh();
}

bool TDM::saveProduct(QString* error)
{
    if (fatal() || !hasShop() || !ActionQuery->isActive())
        return false;
    QString message;
    // Posting the product, reopening the detail queries and rewriting the detail rows all run in
    // one transaction() call. saveMemTables makes its own transaction() call nested inside it.
    const bool ok = transaction([&] {
        if (!ActionQuery->post())
            return false;
        const QString id = actionId().toString();
        // the detail sets follow the posted product (a new one has its id only now)
        if (!openPreisQuery(true) || !openEigenschaftQuery(true))
            return false;
        return saveMemTables(id, &message);
    });
    // A message from saveMemTables takes priority. Without one, ActionQuery's last error is
    // reported, for example when post fails.
    if (!ok && error)
        *error = message.isEmpty() ? ActionQuery->lastError() : message;
    return ok;
}

// --- duplicating -------------------------------------------------------------------------------------------

void TDM::takeRecordCopy()
{
    // The previous copy is dropped first, so with no current record the copy stays empty and
    // applyRecordCopy does nothing.
    m_recordCopy.clear();
    if (!ActionQuery->isActive() || ActionQuery->recNo() < 0)
        return;
    // Every field, id included, is stored as text followed by kValueEnd; applyRecordCopy leaves
    // out the skipped fields on the way back.
    for (int c = 0; c < ActionQuery->fieldCount(); ++c)
        m_recordCopy += ActionQuery->value(c).toString() + kValueEnd;
}

void TDM::applyRecordCopy()
{
    if (m_recordCopy.isEmpty() || !ActionQuery->isActive() || ActionQuery->recNo() < 0)
        return;
    // Splitting keeps the empty part after the trailing separator, so values has one entry more
    // than there are fields. The loop bound on fieldCount ignores that extra entry.
    const QStringList values = m_recordCopy.split(kValueEnd);
    // These fields keep the current record's values, so the duplicate does not take over the
    // source's id, buffer flags or ArtikelNr.
    static const QStringList skipped{QStringLiteral("id"), QStringLiteral("ausgeschnitten"), QStringLiteral("kopie"),
                                     QStringLiteral("ArtikelNr")};
    for (int c = 0; c < ActionQuery->fieldCount() && c < values.size(); ++c) {
        const QString name = ActionQuery->fieldNames().at(c);
        if (skipped.contains(name, Qt::CaseInsensitive))
            continue;
        // Values go back through typed, so an empty numeric field becomes null again rather than
        // 0.
        ActionQuery->setValue(c, typed(values.at(c), ActionQuery->fieldType(c)));
    }
}

bool TDM::pasteVariantCopies()
{
    if (!MemPreisTable->isActive() || !MemEigenschaftTable->isActive())
        return false;
    // The snapshots taken by loadMemTables are split into rows, skipping the empty part after the
    // last row separator.
    const QStringList variants = m_variantCopy.split(kRowEnd, Qt::SkipEmptyParts);
    const QStringList properties = m_propertyCopy.split(kRowEnd, Qt::SkipEmptyParts);
    const int preisIdCol = MemEigenschaftTable->fieldIndex(QStringLiteral("Preis_Id"));
    const int nameCol = MemEigenschaftTable->fieldIndex(QStringLiteral("Bezeichnung"));
    const int optCol = MemEigenschaftTable->fieldIndex(QStringLiteral("Optionen"));
    for (const QString& v : variants) {
        const QStringList values = v.split(kValueEnd);
        QVector<QVariant> row(MemPreisTable->fieldCount());
        // Copying starts at column 1, so the first column of every new row stays null.
        for (int c = 1; c < row.size() && c < values.size(); ++c)
            row[c] = typed(values.at(c), MemPreisTable->fieldType(c));
        const int r = MemPreisTable->appendRow(row);
        // The id is read back from the appended row rather than taken from the snapshot, and the
        // copied eigenschaft rows point to it.
        const QVariant newId = MemPreisTable->value(r, QStringLiteral("id"));
        for (const QString& p : properties) {
            const QStringList pv = p.split(kValueEnd);
            // A property snapshot is used when its third field (index 2) equals the preis
            // snapshot's first field; entries with fewer than five parts are skipped. Fields 3 and
            // 4 fill Bezeichnung and Optionen, and all other columns of the new row stay null.
            if (pv.size() < 5 || pv.at(2) != values.value(0))
                continue;
            QVector<QVariant> prop(MemEigenschaftTable->fieldCount());
            prop[preisIdCol] = newId;
            prop[nameCol] = pv.at(3);
            prop[optCol] = pv.at(4);
            MemEigenschaftTable->appendRow(prop);
        }
    }
    // The buffers are cleared after one paste, so the next loadMemTables takes fresh snapshots.
    clearCopyBuffers();
    return true;
}

void TDM::clearCopyBuffers()
{
    m_variantCopy.clear();
    m_propertyCopy.clear();
}

} // namespace ladora
