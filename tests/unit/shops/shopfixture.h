#pragma once
// A throw-away installation folder for shop tests: shops/, dll/, templates with a db folder.
#include "support/appstate.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"
#include "support/stringcrypt.h"
#include "support/win1252.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace shoptest {

inline void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

// A template folder as the build lays it out: files, a db folder and pictures.
inline void makeTemplate(const QString& dir, const QByteArray& marker)
{
    writeFile(dir + "/Tree.dat", "tree " + marker);
    writeFile(dir + "/db/produkt.db", "produkt " + marker);
    writeFile(dir + "/db/shop.db", "shop " + marker);
    writeFile(dir + "/images/logo.gif", "gif " + marker);
}

class Installation
{
public:
    Installation()
    {
        root = dir.path();
        QDir().mkpath(root + "/shops");
        QDir().mkpath(root + "/dll");
        makeTemplate(root + "/global/db/empty", "empty");
        makeTemplate(root + "/global/db/demoshop", "demo");
        ladora::appState() = ladora::AppState();
        ladora::appState().installDir = root;
        ladora::shopRegister().clear();
        ladora::setCloseDatabaseHook({});
        ladora::Messages::clearNextAnswers();
        ladora::Messages::resetLog();
    }
    ~Installation()
    {
        ladora::appState() = ladora::AppState();
        ladora::shopRegister().clear();
    }

    // Replaces the stand-in templates by the real ones of the built installation tree, when the
    // build made them, and brings the designs along; windows that open a shop need real tables.
    bool useBuiltTemplates() const
    {
        const QString tree = qEnvironmentVariable("LADORA_TREE");
        for (const char* name : {"empty", "demoshop"}) {
            if (!QFileInfo(tree + "/global/db/" + name + "/db").isDir())
                return false;
        }
        for (const char* name : {"global/db/empty", "global/db/demoshop", "shopvorlagen"}) {
            const QString to = root + "/" + name;
            ladora::deleteFolderTree(to);
            const QString from = tree + "/" + name;
            QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString target = to + "/" + QDir(from).relativeFilePath(file);
                QDir().mkpath(QFileInfo(target).absolutePath());
                if (!QFile::copy(file, target))
                    return false;
            }
        }
        return true;
    }

    // Writes the register file directly, enciphered with the program's constants.
    void writeRegister(const QStringList& lines) const
    {
        ladora::TStringListCrypt list;
        list.append(lines);
        list.SaveToFile(ladora::registerFile());
    }
    QString registerText() const
    {
        QFile f(ladora::registerFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return ladora::fromWin1252(ladora::TStringListCrypt::cipher(f.readAll()));
    }
    QString shop(int nr) const { return root + "/shops/" + QString::number(nr); }
    void makeShopFolder(int nr) const { makeTemplate(shop(nr), QByteArray::number(nr)); }

    QTemporaryDir dir;
    QString root;
};

} // namespace shoptest
