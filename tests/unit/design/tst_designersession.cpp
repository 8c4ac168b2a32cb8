// The files and records behind an open designer, on a shop made from the demo template in a throw-away
// installation: nothing reaches the shop before a save, reverting and resetting bring the files back,
// and a look saved as a design template gets every key of the template.
#include "unit/shops/shopfixture.h"

#include "data/datamodule.h"
#include "design/designersession.h"
#include "design/designfiles.h"
#include "design/designvars.h"
#include "support/fileio.h"
#include "support/tools.h"

#include <QImage>
#include <QImageReader>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace ladora;

namespace {

// Reads the whole file as raw bytes so files can be compared byte for byte. The read's success
// flag is not checked.
QByteArray bytes(const QString& path)
{
    QByteArray data;
    readFileBytes(path, &data);
    return data;
}

// Decodes as Latin-1 and keeps the text before the first = of each line, in file order. Lines
// without = are skipped, so equal lists mean the same keys in the same order.
QStringList keys(const QString& path)
{
    QStringList list;
    for (const QString& line : splitLines(QString::fromLatin1(bytes(path)))) {
        if (line.contains(u'='))
            list << line.section(u'=', 0, 0);
    }
    return list;
}

// Every box shown, answered from a list (the box's default once it is used up).
struct Boxes
{
    // Boxes in the order they were shown, so indexes follow the dialogue step by step.
    QList<MessageRequest> shown;
    QList<MsgAnswer> answers;
    Boxes()
    {
        // Queued answers are cleared before the handler is installed, so every answer comes from
        // `answers`.
        Messages::clearNextAnswers();
        // The handler captures `this`. A Boxes must stay where it was built for as long as it is
        // installed.
        Messages::setHandler([this](const MessageRequest& r) {
            shown << r;
            return answers.isEmpty() ? r.defaultAnswer : answers.takeFirst();
        });
    }
    // An empty handler replaces this one, so no box reaches a destroyed Boxes.
    ~Boxes() { Messages::setHandler({}); }
    // An index past the last box gives an empty string, so a missing box fails the comparison
    // instead of reading out of range.
    QString text(int i) const { return i < shown.size() ? shown[i].text : QString(); }
};

} // namespace

class TestDesignerSession : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<shoptest::Installation> m_inst;
    std::unique_ptr<TDM> m_dm;
    DesignVars* m_vars = nullptr;

    QString shop() const { return shopDir(); }
    DesignPlaces places() const { return {designsDir(), shopDir()}; }

    bool openShop()
    {
        // The database module is dropped before the installation it was opened on is replaced.
        // cleanup releases them in the same order.
        m_dm.reset();
        m_inst = std::make_unique<shoptest::Installation>();
        // A fresh installation with the built templates and a shop Gartenshop made from DemoShop.
        // Any failed step returns false before a database module exists.
        if (!m_inst->useBuiltTemplates() || !createShop(QStringLiteral("Gartenshop"), QStringLiteral("DemoShop")))
            return false;
        m_dm = std::make_unique<TDM>();
        return m_dm->setDatabaseFolder(shopDbDir());
    }

    QString linkText(int kennung, const char* field)
    {
        QSqlQuery q(m_dm->database());
        // The field name is spliced into the SQL and only kennung is bound. The tests pass literal
        // column names.
        q.prepare(QStringLiteral("select %1 from link where kennung=?").arg(QLatin1String(field)));
        q.addBindValue(kennung);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }

private slots:
    void init() { m_vars = &designVars(); }
    void cleanup()
    {
        m_dm.reset();
        m_inst.reset();
    }

    void nothingWrittenBeforeSave();
    void saveWritesDesignGlobalsAndLinks();
    void resetToTemplateAndRevert();
    void saveAsNewTemplate();
    void overwriteTemplates();
};

void TestDesignerSession::nothingWrittenBeforeSave()
{
    QVERIFY(openShop());
    // the shop's own design file, to see it come back byte for byte
    shoptest::writeFile(shop() + QStringLiteral("/design.dat"), QByteArray("ColorHeader=#010203\r\nFoo\r\n"));
    const QByteArray design = bytes(shop() + QStringLiteral("/design.dat"));
    const QByteArray globals = bytes(shop() + QStringLiteral("/globals.dat"));
    {
        DesignerSession s(*m_dm, *m_vars, places());
        QString error;
        QVERIFY2(s.open(&error), qPrintable(error));
        QCOMPARE(s.designName(), QStringLiteral("!Standard"));
        QVERIFY(s.hasShopDesignFile());
        // Opening saves a copy of globals.dat as globals.old.
        QCOMPARE(bytes(shop() + QStringLiteral("/globals.old")), globals);
        QCOMPARE(m_vars->get("ColorHeader"), QStringLiteral("#010203"));
        QVERIFY(s.links().isActive());
        QCOMPARE(s.links().recordCount(), 5); // kennung 0, 1, 2, 3 and 70
        QVERIFY(!s.menuEntries().isEmpty());

        m_vars->set("ColorHeader", QStringLiteral("#FFEEDD"));
        m_vars->set("ShopTitel", QStringLiteral("Neuer Titel"));
        s.links().setValue(0, QStringLiteral("bezeichnung"), QStringLiteral("Geändert"));
        // "Abbruch"
        s.revert();
        s.close();
    }
    QCOMPARE(bytes(shop() + QStringLiteral("/design.dat")), design);
    QCOMPARE(bytes(shop() + QStringLiteral("/globals.dat")), globals);
    QVERIFY(!QFileInfo::exists(shop() + QStringLiteral("/globals.old")));
    QVERIFY(!QFileInfo::exists(shop() + QStringLiteral("/design.old")));
    QVERIFY(linkText(0, "bezeichnung") != QStringLiteral("Geändert"));
}

void TestDesignerSession::saveWritesDesignGlobalsAndLinks()
{
    QVERIFY(openShop());
    // A fresh shop has no design.dat of its own until the first save.
    QVERIFY(!QFileInfo::exists(shop() + QStringLiteral("/design.dat")));
    DesignerSession s(*m_dm, *m_vars, places());
    QString error;
    QVERIFY2(s.open(&error), qPrintable(error));
    QVERIFY(!s.hasShopDesignFile());
    m_vars->set("ColorHeader", QStringLiteral("#FFEEDD"));
    m_vars->set("FooterText1", QStringLiteral("Zeile 1\r\nZeile 2"));
    // Exactly one link row has kennung 1. Its index is what setValue takes.
    const QList<int> contact = s.links().rowsWhere(QStringLiteral("kennung"), 1);
    QCOMPARE(contact.size(), 1);
    s.links().setValue(contact.first(), QStringLiteral("telefon"), QStringLiteral("0123 / 45678"));
    QVERIFY(s.save());
    QVERIFY(s.hasShopDesignFile());
    QCOMPARE(linkText(1, "telefon"), QStringLiteral("0123 / 45678"));

    // every key of the template in template order, only the changed value differs
    const QString templ = designsDir() + QStringLiteral("/!Standard/design.dat");
    QCOMPARE(keys(shop() + QStringLiteral("/design.dat")), keys(templ));
    const QString text = QString::fromLatin1(bytes(shop() + QStringLiteral("/design.dat")));
    QVERIFY(text.contains(QStringLiteral("\r\nColorHeader=#FFEEDD\r\n")));
    // A CRLF inside a value is stored as {crlf} in globals.dat, so each key stays on one line.
    QVERIFY(QString::fromLatin1(bytes(shop() + QStringLiteral("/globals.dat")))
                .contains(QStringLiteral("FooterText1=Zeile 1{crlf}Zeile 2\r\n")));

    // a save followed by "Abbruch" keeps what was saved
    const QByteArray saved = bytes(shop() + QStringLiteral("/design.dat"));
    // revert after save restores the saved state, not the state at open.
    s.revert();
    s.close();
    QCOMPARE(bytes(shop() + QStringLiteral("/design.dat")), saved);
    QCOMPARE(linkText(1, "telefon"), QStringLiteral("0123 / 45678"));
}

void TestDesignerSession::resetToTemplateAndRevert()
{
    QVERIFY(openShop());
    shoptest::writeFile(shop() + QStringLiteral("/design.dat"), QByteArray("ColorHeader=#010203\r\n"));
    DesignerSession s(*m_dm, *m_vars, places());
    QString error;
    QVERIFY2(s.open(&error), qPrintable(error));
    // The reset moves the shop's design.dat to design.old and loads the template's values, which
    // have ColorHeader #FFFFFF.
    QVERIFY(s.resetToTemplate(&error));
    QVERIFY(!s.hasShopDesignFile());
    QCOMPARE(bytes(shop() + QStringLiteral("/design.old")), QByteArray("ColorHeader=#010203\r\n"));
    QCOMPARE(m_vars->get("ColorHeader"), QStringLiteral("#FFFFFF"));
    // "Abbruch" after the reset brings the shop's file back
    s.revert();
    QCOMPARE(bytes(shop() + QStringLiteral("/design.dat")), QByteArray("ColorHeader=#010203\r\n"));
    // revert puts the file back, and reloadDesign reads it into the variables again.
    QVERIFY(s.reloadDesign(&error));
    QCOMPARE(m_vars->get("ColorHeader"), QStringLiteral("#010203"));

    // reset, then save: the template applies unchanged and the backup is gone
    QVERIFY(s.resetToTemplate(&error));
    // Saving after a reset leaves the shop on the unchanged template: no design.dat of its own and
    // no backup.
    QVERIFY(s.save());
    QVERIFY(!QFileInfo::exists(shop() + QStringLiteral("/design.dat")));
    QVERIFY(!QFileInfo::exists(shop() + QStringLiteral("/design.old")));
    s.close();
}

void TestDesignerSession::saveAsNewTemplate()
{
    QVERIFY(openShop());
    DesignerSession s(*m_dm, *m_vars, places());
    QString error;
    QVERIFY2(s.open(&error), qPrintable(error));
    m_vars->set("ColorHeader", QStringLiteral("#ABCDEF"));
    QImage capture(1200, 500, QImage::Format_RGB32);
    capture.fill(Qt::blue);
    // refused names ask again and write nothing
    const QStringList names{QStringLiteral("  "), QStringLiteral("extended Teal"), QStringLiteral("a/b"),
                            QStringLiteral(".."), QStringLiteral("Mein Design")};
    int next = 0;
    DesignerSession::TemplateHooks hooks;
    hooks.askName = [&](QString* name) {
        *name = names[next++];
        return true;
    };
    hooks.preview = [&] { return capture; };
    const QStringList before = designList(designsDir());
    Boxes boxes;
    // "!Standard" is protected: no question about overwriting it, straight to the name
    QVERIFY(s.saveAsTemplate(hooks));
    QCOMPARE(next, names.size());
    QCOMPARE(boxes.shown.size(), names.size());
    QCOMPARE(boxes.text(0), QStringLiteral("Designname unzulässig!"));
    QCOMPARE(
        boxes.text(1),
        QStringLiteral("Design 'extended Teal' existiert bereits!\r\rDieses Design darf nicht überschrieben werden."));
    QCOMPARE(boxes.text(2), QStringLiteral("Designname unzulässig!\r\rZeichen / ist unzulässig"));
    QCOMPARE(boxes.text(3), QStringLiteral("Designname unzulässig!"));
    QCOMPARE(boxes.text(4), QStringLiteral("Design 'Mein Design' erfolgreich gespeichert."));
    // The design list gains exactly the new name, after the existing ones.
    QCOMPARE(designList(designsDir()), QStringList(before) << QStringLiteral("Mein Design"));

    const QString folder = designsDir() + QStringLiteral("/Mein Design");
    QCOMPARE(keys(folder + QStringLiteral("/design.dat")),
             keys(designsDir() + QStringLiteral("/!Standard/design.dat")));
    QVERIFY(QString::fromLatin1(bytes(folder + QStringLiteral("/design.dat")))
                .contains(QStringLiteral("\r\nColorHeader=#ABCDEF\r\n")));
    // the template's files came along
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/index_header.html")));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/defaults.dat")));
    QImageReader preview(folder + QStringLiteral("/preview.jpg"));
    QCOMPARE(preview.format(), QByteArray("jpeg"));
    // The 1200×500 capture is stored as a 600×250 JPEG here.
    QCOMPARE(preview.size(), QSize(600, 250));
    // the shop keeps its design and the template it came from is untouched
    QCOMPARE(m_dm->designName(), QStringLiteral("!Standard"));
    QVERIFY(!QString::fromLatin1(bytes(designsDir() + QStringLiteral("/!Standard/design.dat")))
                 .contains(QStringLiteral("#ABCDEF")));
    s.close();
}

void TestDesignerSession::overwriteTemplates()
{
    QVERIFY(openShop());
    const QString designs = designsDir();
    QVERIFY(copyTree(designs + QStringLiteral("/!Standard"), designs + QStringLiteral("/Blau")));
    QVERIFY(copyTree(designs + QStringLiteral("/!Standard"), designs + QStringLiteral("/Alt")));
    // An extra file only in Alt shows later whether the whole folder was replaced or only
    // overwritten file by file.
    shoptest::writeFile(designs + QStringLiteral("/Alt/nur-alt.txt"), "weg");
    // The shop now uses Blau, so the session opens on that design and offers to overwrite it
    // first.
    QVERIFY(m_dm->writeDesignName(QStringLiteral("Blau")));

    DesignerSession s(*m_dm, *m_vars, places());
    QString error;
    QVERIFY2(s.open(&error), qPrintable(error));
    QCOMPARE(s.designName(), QStringLiteral("Blau"));
    m_vars->set("ColorHeader", QStringLiteral("#0000FF"));
    DesignerSession::TemplateHooks hooks;
    hooks.preview = [] {
        QImage capture(300, 200, QImage::Format_RGB32);
        capture.fill(Qt::red);
        return capture;
    };
    QStringList names{QStringLiteral("blau"), QStringLiteral("alt"), QStringLiteral("Alt")};
    // Each call takes the next name. An empty list answers as if the name dialogue were cancelled.
    hooks.askName = [&](QString* name) {
        if (names.isEmpty())
            return false;
        *name = names.takeFirst();
        return true;
    };

    // Cancel on the first question ends at once
    {
        Boxes boxes;
        boxes.answers = {MsgAnswer::Cancel};
        // Cancel on the overwrite question returns false after one box and asks for no name.
        QVERIFY(!s.saveAsTemplate(hooks));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.text(0), QStringLiteral("Design 'Blau' soll UNWIDERRUFLICH überschrieben werden!\r\rSind "
                                               "Sie sicher?\r\rHinweis:\rDrücken Sie Nein um einen neuen Namen zu "
                                               "vergeben"));
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("Bestätigung"));
    }
    // Yes overwrites the shop's own template in place
    {
        Boxes boxes;
        boxes.answers = {MsgAnswer::Yes};
        QVERIFY(s.saveAsTemplate(hooks));
        QVERIFY(QString::fromLatin1(bytes(designs + QStringLiteral("/Blau/design.dat")))
                    .contains(QStringLiteral("\r\nColorHeader=#0000FF\r\n")));
        // Box 0 is the overwrite question, answered Yes. Box 1 reports the save. The 300×200
        // preview is kept at that size.
        QCOMPARE(boxes.text(1), QStringLiteral("Design 'Blau' erfolgreich gespeichert."));
        QCOMPARE(QImageReader(designs + QStringLiteral("/Blau/preview.jpg")).size(), QSize(300, 200));
    }
    // No asks for a name: the shop's own template is refused (it would be deleted before the copy),
    // "alt" exists and No asks again, "Alt" with Yes replaces the whole folder
    {
        Boxes boxes;
        // Box 0: No to overwriting Blau. Box 1: blau refused as the shop's own design (compared
        // regardless of case), with Ok. Box 2: alt exists, No. Box 3: Alt exists, Yes. Box 4:
        // success. All three names are used up.
        boxes.answers = {MsgAnswer::No, MsgAnswer::Ok, MsgAnswer::No, MsgAnswer::Yes};
        QVERIFY(s.saveAsTemplate(hooks));
        QVERIFY(names.isEmpty());
        QCOMPARE(boxes.shown.size(), 5);
        QCOMPARE(boxes.text(1), QStringLiteral("Design 'blau' wird vom geöffneten Shop verwendet und kann nicht "
                                               "gelöscht werden!"));
        QCOMPARE(boxes.text(2), QStringLiteral("Design 'alt' existiert bereits!\r\rSoll dieses Design "
                                               "UNWIDERRUFLICH überschrieben werden?"));
        QCOMPARE(boxes.text(4), QStringLiteral("Design 'Alt' erfolgreich gespeichert."));
    }
    // nur-alt.txt is gone, so Alt's old folder was removed before the copy.
    QVERIFY(!QFileInfo::exists(designs + QStringLiteral("/Alt/nur-alt.txt")));
    QVERIFY(QString::fromLatin1(bytes(designs + QStringLiteral("/Alt/design.dat")))
                .contains(QStringLiteral("\r\nColorHeader=#0000FF\r\n")));
    // Blau was not touched by the refused attempt.
    QVERIFY(QFileInfo::exists(designs + QStringLiteral("/Blau/design.dat")));
    s.close();
}

QTEST_MAIN(TestDesignerSession)
#include "tst_designersession.moc"
