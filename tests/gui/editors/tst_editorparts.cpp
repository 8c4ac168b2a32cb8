// The order-number dialog with German money input, the picture preview sizes and the icon-mode
// picture chooser.
#include "common/dialogchecks.h"
#include "editors/moneyedit.h"
#include "editors/picturechooser.h"
#include "editors/picturepreview.h"
#include "editors/pricedialog.h"
#include "support/appstate.h"
#include "support/messages.h"
#include "support/ui/filedialog.h"
#include "support/ui/placement.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

class TestEditorParts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void moneyInput_data();
    void moneyInput();
    void quantityAndTierRules_data();
    void quantityAndTierRules();
    void orderNumberRequiredAndLimited();
    void contentAndUnitPrice_data();
    void contentAndUnitPrice();
    void storedContentKept_data();
    void storedContentKept();
    void priceDialogReadableAndInReadingOrder();
    void dialogCentredOnItsEditor();
    void orderNumberDialogLayout();
    void previewGeometry_data();
    void previewGeometry();
    void previewWindowShowsAndCloses();
    void previewBesideItsOwner();
    void iconModeRefusesLargePicture();

private:
    // One temporary dir for the whole test object serves as install dir and holds the picture
    // files, so files written by one test are still there in later ones.
    QTemporaryDir m_dir;
};

// Clears the queued message answers, price-dialog inputs and file names together with the message
// log, so no queued value crosses from one test or row into another.
void TestEditorParts::init()
{
    appState().installDir = m_dir.path();
    Messages::resetLog();
    Messages::clearNextAnswers();
    TShopPreisForm::clearNextInputs();
    FileDialog::clearNextFileNames();
}

// German form: "1.234,50" is 1234.5, and a lone dot counts as a decimal point, so "4.9" is 4.9.
// "2,675" keeps the value 2.675 but is shown rounded as "2,68". Empty counts as 0; exponents,
// letters, currency signs and two commas are refused.
void TestEditorParts::moneyInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("thousands and comma") << "1.234,50" << true << 1234.5 << "1.234,50";
    QTest::newRow("one decimal") << "4,9" << true << 4.9 << "4,90";
    QTest::newRow("whole") << "12" << true << 12.0 << "12,00";
    QTest::newRow("blanks around") << " 7,5 " << true << 7.5 << "7,50";
    QTest::newRow("dot alone is a decimal point") << "4.9" << true << 4.9 << "4,90";
    QTest::newRow("millions") << "1.234.567,89" << true << 1234567.89 << "1.234.567,89";
    QTest::newRow("empty is zero") << "" << true << 0.0 << "0,00";
    QTest::newRow("rounded to cents") << "2,675" << true << 2.675 << "2,68";
    QTest::newRow("letters") << "abc" << false << 0.0 << "";
    QTest::newRow("trailing letter") << "12a" << false << 0.0 << "";
    QTest::newRow("exponent") << "1e5" << false << 0.0 << "";
    QTest::newRow("two commas") << "1,2,3" << false << 0.0 << "";
    QTest::newRow("currency sign") << "5,00 EUR" << false << 0.0 << "";
}

// typeTexts fills fields in tab order: order number, base price, then the two tier rows (price,
// quantity), leaving empty texts in unused fields.
void TestEditorParts::moneyInput()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    QFETCH(QString, shown);

    TShopPreisForm form;
    form.typeTexts({QStringLiteral("B-1"), typed, QString(), QString(), QString(), QString()});
    form.OkBtnClick();
    QCOMPARE(form.result() == QDialog::Accepted, accepted);
    if (accepted) {
        QCOMPARE(form.values().bestellNr, QStringLiteral("B-1"));
        // Compared with a tolerance because values like 1234567.89 are not exact in binary.
        QVERIFY(qAbs(form.values().betrag - value) < 1e-9);
        QCOMPARE(formatMoney(form.values().betrag), shown);
        // the field shows the value again in the same form
        form.setValues(form.values());
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("BetragEdit"))->text(), shown);
        QCOMPARE(Messages::count(), 0);
    } else {
        // The refusal quotes the trimmed input, so " 7,5 " would appear as '7,5'.
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().text,
                 QStringLiteral("'%1' ist kein gültiger Betrag.\r\rGeben Sie den Betrag in der Form 1.234,50 ein.")
                     .arg(typed.trimmed()));
    }
}

// Texts are order number, base price, second price, its quantity, third price, its quantity. In
// "third tier below second" the second tier starts at 50 and the third at 10, so it is refused; a
// quantity of 0 on a priced second tier counts as missing.
void TestEditorParts::quantityAndTierRules_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    const QString ok;
    QTest::newRow("three tiers") << QStringList{"B", "10,00", "9,00", "10", "8,00", "50"} << ok;
    QTest::newRow("only base price") << QStringList{"B", "10,00", "", "", "", ""} << ok;
    QTest::newRow("fractional quantity") << QStringList{"B", "10", "9", "1,5", "", ""}
                                         << "'1,5' ist keine gültige Anzahl.\r\rGeben Sie eine ganze Zahl ein.";
    QTest::newRow("letters as quantity") << QStringList{"B", "10", "9", "zehn", "", ""}
                                         << "'zehn' ist keine gültige Anzahl.\r\rGeben Sie eine ganze Zahl ein.";
    QTest::newRow("tier without quantity")
        << QStringList{"B", "10", "9", "0", "", ""} << "Geben Sie an, ab welcher Anzahl der zweite Preis gilt!";
    QTest::newRow("third tier below second") << QStringList{"B", "10", "9", "50", "8", "10"}
                                             << "Die Anzahl des dritten Preises muss größer sein als die des zweiten!";
    QTest::newRow("negative base price") << QStringList{"B", "-5,00", "", "", "", ""}
                                         << "Der Preis darf nicht negativ sein!";
    QTest::newRow("negative third price")
        << QStringList{"B", "10", "9", "5", "-0,01", "10"} << "Der Preis darf nicht negativ sein!";
    QTest::newRow("negative quantity") << QStringList{"B", "10", "9", "-5", "", ""}
                                       << "Die Anzahl darf nicht negativ sein!";
    QTest::newRow("zero price is free of charge") << QStringList{"B", "0,00", "", "", "", ""} << ok;
    QTest::newRow("third price letters") << QStringList{"B", "10", "9", "5", "acht", "10"}
                                         << "'acht' ist kein gültiger Betrag.\r\rGeben Sie den Betrag in der Form "
                                            "1.234,50 ein.";
}

void TestEditorParts::quantityAndTierRules()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, refusal);
    TShopPreisForm form;
    form.typeTexts(texts);
    form.OkBtnClick();
    if (refusal.isEmpty()) {
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // For rows with no third tier the text is empty, toInt() gives 0, and anzahl3 must be 0.
        QCOMPARE(form.values().anzahl3, texts.at(5).toInt());
    } else {
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(Messages::last().text, refusal);
    }
}

// Base is order number, price 7,99, four empty tier fields and variant "Sack"; then content, unit
// and optionally a reference. Worked: 7,99 / 40 l = 0,19975, shown "0,20 / 1 l"; 7,99 / 150 g ×
// 100 = 5,327, shown "5,33 / 100 g"; chosen "1 kg" gives 7,99 / 0,15 = 53,27.
void TestEditorParts::contentAndUnitPrice_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("refusal");
    const QStringList base = {QStringLiteral("E-40"), QStringLiteral("7,99"), {}, {}, {}, {}, QStringLiteral("Sack")};
    QTest::newRow("usual reference offered") << base + QStringList{QStringLiteral("40"), QStringLiteral("l")}
                                             << QStringLiteral("Grundpreis: 0,20 / 1 l") << QString();
    QTest::newRow("small pack per 100 g") << base + QStringList{QStringLiteral("150"), QStringLiteral("g")}
                                          << QStringLiteral("Grundpreis: 5,33 / 100 g") << QString();
    QTest::newRow("other reference chosen")
        << base + QStringList{QStringLiteral("150"), QStringLiteral("g"), QStringLiteral("1 kg")}
        << QStringLiteral("Grundpreis: 53,27 / 1 kg") << QString();
    QTest::newRow("no content") << base << QString() << QString();
    QTest::newRow("unit without quantity") << base + QStringList{QString(), QStringLiteral("kg")} << QString()
                                           << QStringLiteral("Inhalt: Geben Sie eine Menge größer als 0 an!");
    QTest::newRow("negative") << base + QStringList{QStringLiteral("-2"), QStringLiteral("kg")} << QString()
                              << QStringLiteral("Inhalt: Geben Sie eine Menge größer als 0 an!");
    QTest::newRow("not a number") << base + QStringList{QStringLiteral("viel"), QStringLiteral("kg")} << QString()
                                  << QStringLiteral("Inhalt: 'viel' ist keine gültige Zahl.");
    QTest::newRow("quantity without unit") << base + QStringList{QStringLiteral("40")} << QString()
                                           << QStringLiteral("Wählen Sie eine Einheit zum Inhalt!");
}

void TestEditorParts::contentAndUnitPrice()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    TShopPreisForm form;
    form.typeTexts(texts);
    // The unit price text follows the typed fields before OK, so it can be checked even for rows
    // OK will refuse.
    QCOMPARE(form.unitPriceText(), shown);
    form.OkBtnClick();
    if (refusal.isEmpty()) {
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.values().variante, QStringLiteral("Sack"));
        // Content counts as set exactly when a unit price was shown; "no content" yields no
        // content.
        QCOMPARE(form.values().content.isSet(), !shown.isEmpty());
    } else {
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(Messages::last().text, refusal);
    }
}

// A stored reference of 10 l is not one the combo offers yet stays: 7,99 / 50 l × 10 = 1,598,
// shown "1,60 / 10 l".
void TestEditorParts::storedContentKept_data()
{
    QTest::addColumn<double>("inhalt");
    QTest::addColumn<QString>("einheit");
    QTest::addColumn<double>("bezug");
    QTest::addColumn<QString>("bezugseinheit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("usual reference") << 40.0 << "l" << 1.0 << "l"
                                     << "Grundpreis: 0,20 / 1 l";
    // an imported reference is not one of the pairs offered and stays as it is
    QTest::newRow("imported reference") << 50.0 << "l" << 10.0 << "l"
                                        << "Grundpreis: 1,60 / 10 l";
    QTest::newRow("no content") << 0.0 << "" << 0.0 << ""
                                << "";
}

void TestEditorParts::storedContentKept()
{
    QFETCH(double, inhalt);
    QFETCH(QString, einheit);
    QFETCH(double, bezug);
    QFETCH(QString, bezugseinheit);
    QFETCH(QString, shown);
    PriceValues v;
    v.bestellNr = QStringLiteral("E-1");
    v.betrag = 7.99;
    v.variante = QStringLiteral("Sack");
    v.content = {inhalt, einheit, bezug, bezugseinheit};
    TShopPreisForm form;
    form.setValues(v);
    QCOMPARE(form.unitPriceText(), shown);
    // changing only the order number leaves the content alone
    form.typeTexts({QStringLiteral("E-2"), QStringLiteral("7,99")});
    form.OkBtnClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    const PriceValues out = form.values();
    QCOMPARE(out.bestellNr, QStringLiteral("E-2"));
    QCOMPARE(out.variante, v.variante);
    QCOMPARE(out.content.inhalt, inhalt);
    QCOMPARE(out.content.einheit, einheit);
    QCOMPARE(out.content.bezugsmenge, bezug);
    QCOMPARE(out.content.bezugseinheit, bezugseinheit);
}

// Content with a litre unit is typed first, so the checks cover the dialog with its content fields
// filled.
void TestEditorParts::priceDialogReadableAndInReadingOrder()
{
    TShopPreisForm form;
    form.typeTexts({QStringLiteral("E-1"),
                    QStringLiteral("7,99"),
                    {},
                    {},
                    {},
                    {},
                    QStringLiteral("Sack"),
                    QStringLiteral("40"),
                    QStringLiteral("l")});
    QStringList problems = test::textsFit(&form);
    problems << test::tabOrder(&form, {{"Anzahl3Edit", "VarianteEdit"},
                                       {"VarianteEdit", "InhaltEdit"},
                                       {"InhaltEdit", "EinheitCombo"},
                                       {"EinheitCombo", "BezugCombo"}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// An order number of blanks only is empty once trimmed and is refused.
void TestEditorParts::orderNumberRequiredAndLimited()
{
    TShopPreisForm form;
    form.typeTexts({QStringLiteral("   "), QStringLiteral("1,00")});
    form.OkBtnClick();
    QVERIFY(form.result() != QDialog::Accepted);
    QCOMPARE(Messages::last().text, QStringLiteral("Geben Sie eine BestellNr. an!"));

    // typing stops at 20 characters; the trimmed number is the result
    form.typeTexts({QStringLiteral(" 12345678901234567890XYZ")});
    form.OkBtnClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.values().bestellNr, QStringLiteral("1234567890123456789"));

    // the hook drives the real dialog: a refused input counts as cancelled
    PriceValues v;
    // A queued input is typed into the dialog that execute opens; the price "x" is refused, so
    // execute returns false, while "3,5" fills v.
    TShopPreisForm::setNextInput({QStringLiteral("B-9"), QStringLiteral("x")});
    QVERIFY(!TShopPreisForm::execute(nullptr, QStringLiteral("Neue Bestellnummer"), &v));
    TShopPreisForm::setNextInput({QStringLiteral("B-9"), QStringLiteral("3,5")});
    QVERIFY(TShopPreisForm::execute(nullptr, QStringLiteral("Neue Bestellnummer"), &v));
    QCOMPARE(v.bestellNr, QStringLiteral("B-9"));
    QCOMPARE(v.betrag, 3.5);
}

// The timer fires inside execute's modal loop, records title, helpContext and frame, then rejects,
// so execute returns false. Centred on an editor at 200,150 of 570x543, the dialog's centre may
// lie at most 8 pixels (Manhattan) from the editor's.
void TestEditorParts::dialogCentredOnItsEditor()
{
    QWidget editor;
    editor.setGeometry(200, 150, 570, 543);
    editor.show();
    QRect shown;
    QString caption;
    int help = 0;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TShopPreisForm*>(QApplication::activeModalWidget());
        QVERIFY(form);
        shown = form->frameGeometry();
        caption = form->windowTitle();
        help = form->property("helpContext").toInt();
        form->reject();
    });
    PriceValues v;
    QVERIFY(!TShopPreisForm::execute(&editor, QStringLiteral("Bestellnummer bearbeiten"), &v));
    QCOMPARE(caption, QStringLiteral("Bestellnummer bearbeiten"));
    QCOMPARE(help, 11512);
    // window frames may shift it by a few pixels, never by half the dialog
    QVERIFY2(
        (shown.center() - editor.geometry().center()).manhattanLength() <= 8,
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
}

// Each tier is typed as its row reads: price, then the quantity it starts at.
void TestEditorParts::orderNumberDialogLayout()
{
    // Title set as execute would; the checks expect each tier price followed by its quantity, then
    // content fields, then OK and Cancel.
    TShopPreisForm form;
    form.setWindowTitle(QStringLiteral("Neue Bestellnummer"));
    auto* unit = form.findChild<QComboBox*>(QStringLiteral("EinheitCombo"));
    unit->setCurrentIndex(unit->findText(QStringLiteral("g"))); // a weight offers references to choose from
    QStringList problems = test::textsFit(&form);
    problems << test::tabOrder(&form, {{"BestellNrEdit", "BetragEdit"},
                                       {"BetragEdit", "Betrag2Edit"},
                                       {"Betrag2Edit", "Anzahl2Edit"},
                                       {"Anzahl2Edit", "Betrag3Edit"},
                                       {"Betrag3Edit", "Anzahl3Edit"},
                                       {"Anzahl3Edit", "VarianteEdit"},
                                       {"VarianteEdit", "InhaltEdit"},
                                       {"InhaltEdit", "EinheitCombo"},
                                       {"EinheitCombo", "BezugCombo"},
                                       {"BezugCombo", "OkBtn"},
                                       {"OkBtn", "CancelBtn"}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// A picture smaller than the window, like 100x50, is shown at 100% without stretch in a larger
// window of 185x84; large pictures are stretched down and the caption gives the scale, e.g. 47%
// for 1200x600.
void TestEditorParts::previewGeometry_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("windowW");
    QTest::addColumn<int>("windowH");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QString>("caption");
    QTest::newRow("small, enlarged window only") << 100 << 50 << 185 << 84 << false << "Vorschau (100x50) 100%";
    QTest::newRow("wide") << 1200 << 600 << 567 << 303 << true << "Vorschau (1200x600) 47%";
    QTest::newRow("tall") << 300 << 800 << 194 << 520 << true << "Vorschau (300x800) 62%";
    QTest::newRow("fits") << 400 << 300 << 408 << 324 << false << "Vorschau (400x300) 100%";
}

void TestEditorParts::previewGeometry()
{
    QFETCH(int, w);
    QFETCH(int, h);
    // previewGeometry is computed from the picture size alone; QTEST compares with the column of
    // that name.
    const PreviewGeometry g = ladora::previewGeometry(w, h);
    QTEST(g.windowWidth(), "windowW");
    QTEST(g.windowHeight(), "windowH");
    QTEST(g.stretch, "stretch");
    QTEST(g.caption(w, h), "caption");
}

// Requests are deferred: a later request replaces an earlier one, and flush applies the last at
// once. The PDF holds only a header line; requesting it hides the preview.
void TestEditorParts::previewWindowShowsAndCloses()
{
    const QString png = m_dir.filePath(QStringLiteral("klein.png"));
    QImage(100, 50, QImage::Format_RGB32).save(png);
    const QString pdf = m_dir.filePath(QStringLiteral("blatt.pdf"));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
    f.close();

    // A single shared preview window: its state carries over between tests, so each test ends with
    // closePreview.
    TPicturePreviewForm* preview = TPicturePreviewForm::instance();
    preview->request(m_dir.filePath(QStringLiteral("fehlt.png")));
    preview->request(png); // the last request wins
    preview->flush();
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->windowTitle(), QStringLiteral("Vorschau (100x50) 100%"));
    QCOMPARE(preview->size(), QSize(185, 84));
    // The preview is shown without being activated, so focus stays where it was.
    QVERIFY(preview->testAttribute(Qt::WA_ShowWithoutActivating));

    preview->request(pdf);
    preview->flush();
    QVERIFY(!preview->isVisible());

    preview->request(png);
    // Without flush the request takes effect only after the timer, so QTRY_VERIFY waits for it.
    QTRY_VERIFY(preview->isVisible()); // after the 55 ms timer
    TPicturePreviewForm::closePreview();
    QVERIFY(!preview->isVisible());
}

// For each editor place the preview, owned by the editor, must lie inside the available screen,
// must not overlap the editor, and must sit beside it; when the editor covers the whole screen
// only the first check applies.
void TestEditorParts::previewBesideItsOwner()
{
    const QString png = m_dir.filePath(QStringLiteral("breit.png"));
    QVERIFY(QImage(400, 120, QImage::Format_RGB32).save(png));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog editor;
    TPicturePreviewForm* preview = TPicturePreviewForm::instance();
    // the editor in the middle, at the right edge, and covering the whole screen
    const QList<QRect> places{QRect(screen.left() + 150, screen.top() + 100, 200, 200),
                              QRect(screen.right() - 300, screen.top() + 50, 300, 300), screen};
    for (const QRect& place : places) {
        editor.setGeometry(place);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        preview->request(png, false, &editor);
        preview->flush();
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->parentWidget(), &editor); // kept above the editor by the window manager
        const QRect frame = preview->frameGeometry();
        QVERIFY2(
            screen.contains(frame),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        if (place != screen)
            QVERIFY(!frame.intersects(editor.frameGeometry()));
        QVERIFY(place == screen || isPlacedBeside(preview, &editor));
        TPicturePreviewForm::closePreview();
        editor.hide();
    }
}

// Width 19 exceeds the 18x18 limit in icon mode even though the height is 10. The chooser shows
// the refusal and opens again with the next queued name, icon.gif, which is accepted; the dialog's
// caption and filter are recorded.
void TestEditorParts::iconModeRefusesLargePicture()
{
    // the reader goes by content, so PNG data under a .gif name stands in for GIF files
    const QString big = m_dir.filePath(QStringLiteral("gross.gif"));
    const QString small = m_dir.filePath(QStringLiteral("icon.gif"));
    QVERIFY(QImage(19, 10, QImage::Format_RGB32).save(big, "PNG"));
    QVERIFY(QImage(18, 18, QImage::Format_RGB32).save(small, "PNG"));

    FileDialog::setNextFileName(big);
    FileDialog::setNextFileName(small);
    QString reference;
    QVERIFY(choosePictureReference(nullptr, &reference, true, [] { return false; }));
    QCOMPARE(Messages::last().text, QStringLiteral("Abbildung darf max. 18x18 groß sein."));
    QCOMPARE(QFileInfo(reference).fileName(), QStringLiteral("icon.gif"));
    QCOMPARE(FileDialog::lastRequest().caption, QStringLiteral("Bild wählen"));
    QCOMPARE(FileDialog::lastRequest().filter, QStringLiteral("CompuServe GIF Bild (*.gif)|*.gif"));

    // outside icon mode any size is taken
    FileDialog::setNextFileName(big);
    QVERIFY(choosePictureReference(nullptr, &reference, false, [] { return false; }));
    QCOMPARE(QFileInfo(reference).fileName(), QStringLiteral("gross.gif"));

    // a picture of the installation is stored relative to it; cancelling keeps the reference
    FileDialog::setNextFileName(QString());
    QVERIFY(!choosePictureReference(nullptr, &reference, false, [] { return false; }));
    QCOMPARE(QFileInfo(reference).fileName(), QStringLiteral("gross.gif"));

    // a file that is no picture is refused and the chooser opens again
    const QString text = m_dir.filePath(QStringLiteral("kein.png"));
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("kein Bild");
    f.close();
    FileDialog::setNextFileName(text);
    FileDialog::setNextFileName(QString());
    QVERIFY(!choosePictureReference(nullptr, &reference, false, [] { return false; }));
    QCOMPARE(Messages::last().text,
             QStringLiteral("Die Datei '%1' ist keine Abbildung.").arg(QDir::toNativeSeparators(text)));
    QCOMPARE(QFileInfo(reference).fileName(), QStringLiteral("gross.gif"));
}

QTEST_MAIN(TestEditorParts)
#include "tst_editorparts.moc"
