// The window designer's core: the names its elements resolve to for each window kind, the window
// texts kept in the link record (or in variables for the cart note), and vars.dat putting the
// variables back.
#include "data/memtable.h"
#include "design/designvars.h"
#include "design/windowdesigner.h"
#include "support/fileio.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

namespace {

// The special link records as the designer copies them: kennung 0, 1 and 3.
void fillLinks(TMemTable& links)
{
    // Opens the table with these eight columns and no rows; the values in appendRow follow the
    // same order.
    links.openEmpty({QStringLiteral("id"), QStringLiteral("kennung"), QStringLiteral("bezeichnung"),
                     QStringLiteral("untertitel"), QStringLiteral("beschreibung"), QStringLiteral("abbildung"),
                     QStringLiteral("ausrichtung"), QStringLiteral("telefon")});
    // Each row gets id kennung+10 and the title "Titel n", so row index 2 holds kennung 3, the
    // record the imprint window is expected to use.
    for (int kennung : {0, 1, 3})
        links.appendRow({kennung + 10, kennung, QStringLiteral("Titel %1").arg(kennung), QString(), QString(),
                         QString(), QStringLiteral("left"), QStringLiteral("0123 4567")});
}

} // namespace

class TestWindowDesigner : public QObject
{
    Q_OBJECT

private slots:
    void resolvedNames_data();
    void resolvedNames();
    void textsLiveInTheRecord();
    void cartNoteTextsAreVariables();
    void ownLinksShowSamples();
    void dragStoresTheMargins();
    void backupPutsTheVariablesBack();
};

void TestWindowDesigner::resolvedNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("additional");
    QTest::addColumn<QString>("name");
    // Kinds go in as plain ints: 0 service, 1 contact, 3 imprint, 6 own links and 1000 cart note,
    // as the row names show. The additional design adds _Free to the name.
    QTest::newRow("contact headline background, additional") << 1 << "Bezeichnung"
                                                             << "ImageName" << true << "HGBezeichnungKontakt_Free";
    QTest::newRow("service window colour") << 0 << "Window"
                                           << "HGColorName" << false << "ColorWindowService";
    QTest::newRow("own links headline font") << 6 << "Bezeichnung"
                                             << "FontName" << false << "BezeichnungEigen";
    QTest::newRow("own links close bar") << 6 << "Schliessen"
                                         << "HGColorName" << false << "ColorMoreEigen";
    // Some imprint elements resolve to a bare name without the kind, and the additional design
    // still adds _Free to it.
    QTest::newRow("imprint font has no kind") << 3 << "ImpressumTelefon"
                                              << "FontName" << false << "Telefon";
    QTest::newRow("imprint font, additional") << 3 << "ImpressumPLZ"
                                              << "FontName" << true << "PLZOrt_Free";
    // Margins resolve to one name that all kinds share, while widths and button captions carry the
    // kind.
    QTest::newRow("margins are common") << 1 << "WindowPanel"
                                        << "PosName" << false << "MarginWindow";
    QTest::newRow("panel width of the kind") << 3 << "WindowPanel"
                                             << "WidthName" << false << "WidthTableWindowImpressum";
    QTest::newRow("button caption of the kind") << 1 << "Schalter"
                                                << "StringName" << false << "TextButtonSend";
    QTest::newRow("contact button, additional") << 1 << "Schalter"
                                                << "FontName" << true << "ButtonKontakt_Free";
    // The service window has no additional design, so the flag changes nothing here.
    QTest::newRow("service button has no additional") << 0 << "Schalter"
                                                      << "HGColorName" << true << "ColorButtonService";
    QTest::newRow("cart note subtitle font") << 1000 << "Untertitel"
                                             << "FontName" << false << "UntertitelWindowBasketOk";
    // A text name stays plain even with the additional design.
    QTest::newRow("window text stays a text name") << 0 << "Bezeichnung"
                                                   << "StringName" << true << "Bezeichnung";
}

void TestWindowDesigner::resolvedNames()
{
    QFETCH(int, kind);
    QFETCH(QString, element);
    QFETCH(QString, key);
    QFETCH(bool, additional);
    QFETCH(QString, name);
    DesignVars vars;
    // No link table is given, because resolving names needs no record.
    WindowDesigner d(vars, kind, nullptr);
    d.setAdditionalDesign(additional);
    const DesignElement* e = d.elementById(element);
    QVERIFY(e);
    QCOMPARE(d.resolveName(*e, key), name);
}

void TestWindowDesigner::textsLiveInTheRecord()
{
    DesignVars vars;
    TMemTable links(QStringLiteral("links"));
    fillLinks(links);
    WindowDesigner d(vars, WindowDesigner::Impressum, &links);
    // The imprint designer picks the record with kennung 3, which fillLinks put at row 2.
    QCOMPARE(d.linkRow(), 2);

    d.select(QStringLiteral("Bezeichnung"));
    // The text is read from the bezeichnung column of that record.
    QCOMPARE(d.value(d.textName()), QStringLiteral("Titel 3"));
    // setText writes straight into row 2 and leaves the other rows as they were.
    QVERIFY(d.setText(QStringLiteral("Impressum des Shops")));
    QCOMPARE(links.value(2, QStringLiteral("bezeichnung")).toString(), QStringLiteral("Impressum des Shops"));
    QCOMPARE(links.value(0, QStringLiteral("bezeichnung")).toString(), QStringLiteral("Titel 0"));
    QVERIFY(d.modified());

    // the phone number is shown after its label and stored without it
    const QList<MockItem> items = d.layout({});
    const MockItem* phone = findItem(items, QStringLiteral("ImpressumTelefon"));
    QVERIFY(phone);
    QCOMPARE(phone->text, QStringLiteral("Telefon: 0123 4567"));
    d.select(QStringLiteral("ImpressumTelefon"));
    QVERIFY(d.setText(QStringLiteral("089 1234")));
    QCOMPARE(links.value(2, QStringLiteral("telefon")).toString(), QStringLiteral("089 1234"));

    // the alignment is no variable: the command works on the record's text
    d.select(QStringLiteral("Abbildung"));
    // AlignName is not a design variable here, so setAlignment writes the ausrichtung column.
    QVERIFY(!d.isVariable(d.resolve(QStringLiteral("AlignName"))));
    QVERIFY(d.setAlignment(QStringLiteral("right")));
    QCOMPARE(links.value(2, QStringLiteral("ausrichtung")).toString(), QStringLiteral("right"));

    // restoreRecord puts all three edited columns of row 2 back to their earlier values.
    d.restoreRecord();
    QCOMPARE(links.value(2, QStringLiteral("bezeichnung")).toString(), QStringLiteral("Titel 3"));
    QCOMPARE(links.value(2, QStringLiteral("telefon")).toString(), QStringLiteral("0123 4567"));
    QCOMPARE(links.value(2, QStringLiteral("ausrichtung")).toString(), QStringLiteral("left"));

    // only the contact window shows the form, only the imprint its fields
    QVERIFY(!findItem(items, QStringLiteral("KontaktEingabe#1")));
    WindowDesigner contact(vars, WindowDesigner::Kontakt, &links);
    const QList<MockItem> form = contact.layout({});
    QVERIFY(findItem(form, QStringLiteral("KontaktEingabe#1")));
    QVERIFY(!findItem(form, QStringLiteral("ImpressumTelefon")));
}

void TestWindowDesigner::cartNoteTextsAreVariables()
{
    DesignVars vars;
    TMemTable links(QStringLiteral("links"));
    fillLinks(links);
    WindowDesigner d(vars, WindowDesigner::BasketOk, &links);
    // The cart note offers no additional design.
    QVERIFY(!d.additionalDesignAvailable());
    d.select(QStringLiteral("Bezeichnung"));
    // For the cart note, the title is stored in the variable TextProdukteintrag and no link row is
    // touched.
    QVERIFY(d.setText(QStringLiteral("Im Warenkorb")));
    QCOMPARE(vars.get("TextProdukteintrag"), QStringLiteral("Im Warenkorb"));
    for (int r = 0; r < links.recordCount(); ++r)
        QVERIFY(links.value(r, QStringLiteral("bezeichnung")).toString().startsWith(QLatin1String("Titel")));
    d.select(QStringLiteral("Untertitel"));
    bool multiLine = false;
    // textName reports through its pointer that the subtitle is multi-line; the name stays
    // Untertitel even though the value lands in TextHeadWkOk, CRLF included.
    QCOMPARE(d.textName(&multiLine), QStringLiteral("Untertitel"));
    QVERIFY(multiLine);
    QVERIFY(d.setText(QStringLiteral("Zeile 1\r\nZeile 2")));
    QCOMPARE(vars.get("TextHeadWkOk"), QStringLiteral("Zeile 1\r\nZeile 2"));
    // no close bar in the cart note
    QVERIFY(!findItem(d.layout({}), QStringLiteral("Schliessen")));
}

void TestWindowDesigner::ownLinksShowSamples()
{
    DesignVars vars;
    WindowDesigner d(vars, WindowDesigner::Eigene, nullptr);
    // The own-links window offers no details, no text command on the headline (only a font
    // command), and neither a picture choice nor an alignment on the picture; its headline still
    // shows non-empty text.
    QVERIFY(!d.detailsAvailable());
    d.select(QStringLiteral("Bezeichnung"));
    QVERIFY(!d.commands().text);
    QVERIFY(d.commands().font);
    d.select(QStringLiteral("Abbildung"));
    QVERIFY(!d.commands().pictureChoose);
    QVERIFY(!d.commands().align);
    const MockItem* head = findItem(d.layout({}), QStringLiteral("Bezeichnung"));
    QVERIFY(head);
    QVERIFY(!head->text.isEmpty());
}

void TestWindowDesigner::dragStoresTheMargins()
{
    DesignVars vars;
    WindowDesigner d(vars, WindowDesigner::Kontakt, nullptr);
    const QString widthBefore = vars.get("WidthTableWindowKontakt");
    // The panel is dropped at x -5 and y 30; the left margin is stored as 0 and the top as 30. The
    // width stays 400, so the width variable keeps its old value.
    QVERIFY(d.release(QStringLiteral("WindowPanel"), QRect(10, 10, 400, 300), QRect(-5, 30, 400, 300), {630, 510}));
    QCOMPARE(vars.get("MarginWindowLeft"), QStringLiteral("0"));
    QCOMPARE(vars.get("MarginWindowTop"), QStringLiteral("30"));
    QCOMPARE(vars.get("WidthTableWindowKontakt"), widthBefore);
    // a wider panel is stored as a share of the window
    QVERIFY(d.release(QStringLiteral("WindowPanel"), QRect(0, 30, 400, 300), QRect(0, 30, 615, 300), {630, 510}));
    QCOMPARE(vars.get("WidthTableWindowKontakt"), QStringLiteral("100%"));
    // The window size reported afterwards is the one passed to release.
    QCOMPARE(d.windowSize(), QSize(630, 510));
}

void TestWindowDesigner::backupPutsTheVariablesBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vars.dat"));
    DesignVars vars;
    vars.set("ColorWindowKontakt", QStringLiteral("#112233"));
    vars.set("TextWkOk", QStringLiteral("Zwei\r\nZeilen"));
    QString error;
    // Writes one name=value line per variable, ending in CRLF.
    QVERIFY2(writeVarsBackup(vars, path, &error), qPrintable(error));
    // Line breaks inside a value are written as {crlf}, so each entry stays on one line.
    QVERIFY(readTextFile(path).contains(QStringLiteral("TextWkOk=Zwei{crlf}Zeilen\r\n")));
    vars.set("ColorWindowKontakt", QStringLiteral("#FFFFFF"));
    vars.set("TextWkOk", QString());
    // Restoring overwrites the changed variables, including the one cleared to empty, and turns
    // {crlf} back into CRLF.
    QVERIFY(restoreVarsBackup(vars, path));
    QCOMPARE(vars.get("ColorWindowKontakt"), QStringLiteral("#112233"));
    QCOMPARE(vars.get("TextWkOk"), QStringLiteral("Zwei\r\nZeilen"));
    // without the file nothing changes
    vars.set("ColorWindowKontakt", QStringLiteral("#FFFFFF"));
    // A missing file makes restoring return false and changes no variable.
    QVERIFY(!restoreVarsBackup(vars, dir.filePath(QStringLiteral("missing.dat"))));
    QCOMPARE(vars.get("ColorWindowKontakt"), QStringLiteral("#FFFFFF"));
}

QTEST_GUILESS_MAIN(TestWindowDesigner)
#include "tst_windowdesigner.moc"
