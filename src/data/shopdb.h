#pragma once
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace ladora {

// The one connection over a shop's db folder: "shop.db" is the main database and the other ten
// table files are ATTACHed under their table names, so every table is reached by its plain name
// ("select * from produkt"). SQLite allows at most ten attachments: attach nothing else here.
// The journal stays in rollback mode (not WAL) because only then does a transaction that writes
// several attached files commit atomically across all of them.
class ShopDb
{
public:
    static constexpr const char* kDefaultConnection = "ladora_shop";
    static constexpr const char* kMainTable = "shop";

    explicit ShopDb(const QString& connectionName = QString::fromLatin1(kDefaultConnection));
    ~ShopDb();
    ShopDb(const ShopDb&) = delete;
    ShopDb& operator=(const ShopDb&) = delete;

    // Opens the folder; reopening the folder already open does nothing. A folder that is not a
    // complete shop database (isShopDatabase) is refused with a German message.
    bool open(const QString& dbDir, QString* error = nullptr);
    void close();
    bool isOpen() const;
    QString folder() const; // empty when closed
    QString connectionName() const { return m_name; }
    QSqlDatabase database() const; // invalid when closed

    // Runs work inside one transaction: commit when it returns true, roll back otherwise (also when
    // it throws). A nested call joins the outer transaction.
    bool inTransaction(const std::function<bool(QString* error)>& work, QString* error = nullptr);

private:
    void removeStaleSuperJournals(const QSqlDatabase& db) const;

    QString m_name;
    QString m_folder;
    int m_depth = 0;
    bool m_failed = false;
};

} // namespace ladora
