#pragma once
#include "data/shopdb.h"
#include "data/shoptree.h"
#include "generator/run.h"

#include <QHash>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>

// A small installation with one design of small templates and one shop (database, tree) in a
// temporary folder; each test changes what it needs and runs the generator on it.
class GenFixture
{
public:
    GenFixture();
    ~GenFixture();

    bool ok() const { return m_ok; }
    QString installDir() const { return m_dir.path(); }
    QString shopDir() const { return m_dir.path() + QStringLiteral("/shops/1"); }
    QString designDir() const { return m_dir.path() + QStringLiteral("/shopvorlagen/Test"); }
    QString exportDir() const { return shopDir() + QStringLiteral("/export"); }

    // Writes a template of the design (sub may be "css", "js", "").
    void writeTemplate(const QString& name, const QString& text, const QString& sub = QString());
    void writeFile(const QString& path, const QByteArray& data);
    void writeFields(const QString& lines);

    // SQL on the shop database; values bound in order.
    bool exec(const QString& sql, const QVariantList& values = {});
    int addProduct(const QString& name, const QString& artikelNr, bool visible = true, bool detail = true);
    int addPrice(int productId, const QString& bestellNr, double price);
    void assign(int categoryId, int productId);
    // A category below "Kategorien" (or below the node at parent); returns its tree index.
    int addCategory(const QString& caption, int id, int parent = -1);
    ladora::TShopTree tree;

    // Design values set after the design is loaded.
    QHash<QString, QString> designOverrides;

    ladora::RunConfig config(bool preview = true) const;
    ladora::RunResult run(ladora::RunObserver* observer = nullptr, const QStringList& previewPath = {},
                          QStringList* written = nullptr, bool preview = true);

    QString connectionName() const { return m_connection; }
    // Loads the fixture design and applies designOverrides (what run() hands to the run).
    std::function<bool(QString*)> designLoader() const;

    QString readExport(const QString& rel) const; // Windows-1252 decoded
    QByteArray readExportBytes(const QString& rel) const;
    bool exportHas(const QString& rel) const;
    QStringList exportFiles() const; // relative, sorted

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ladora::ShopDb> m_db;
    QString m_connection;
    bool m_ok = false;
};

// Runs node's syntax check over a script; skipped (true, with a note) when node is not installed.
bool scriptSyntaxOk(const QString& path, QString* output);
