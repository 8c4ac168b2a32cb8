// The shop setup dialog on a shop made from the empty template, opened from the explorer's
// "Einrichtung" menu: a whole setup done through the controls, then a generation run whose order
// script carries exactly what was entered; "Abbruch" that leaves everything as it was; refused input.
#include "common/dialogchecks.h"
#include "common/testfolders.h"
#include "editorfixture.h"
#include "editors/infolinksform.h"
#include "editors/linkframe.h"
#include "editors/metatagsform.h"
#include "editors/moneyedit.h"
#include "editors/pricedialog.h"
#include "editors/producteditor.h"
#include "editors/setupdialogs.h"
#include "editors/shopsetupform.h"
#include "support/ui/editstring.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace ladora;
using ladora::test::EditorFixture;
using ladora::test::whenModal;

namespace {

// Types like a user; characters the test keyboard has no key for are inserted as a paste would.
void type(QLineEdit* edit, const QString& text)
{
    // Focus goes to the field first so the key clicks below reach it, and selectAll plus Delete
    // clears whatever the field held, so the result is exactly the given text and not an addition
    // to it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // For example, "ermäßigt" is typed as the keys e, r and m, while ä and ß are inserted, and the
    // dash in "2–3 Werktage" is inserted the same way.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            edit->insert(QString(c));
    }
}

// Adds a rate through its dialog, which is answered by the handler registered here before
// VatAddClick opens it; the handler names the rate, gives its value and confirms.
void addRate(TShopEditEinrichtungForm* f, const QString& name, const QString& rate)
{
    whenModal<TShopEditUmsatzsteuerForm>([name, rate](TShopEditUmsatzsteuerForm* d) {
        type(d->BezeichnungEdit, name);
        type(d->WertEdit, rate);
        d->OkBtn->click();
    });
    f->VatAddClick();
}

// Adds a shipping method through its dialog; domestic chooses the domestic or the foreign list,
// and an empty freeFrom leaves the threshold off.
void addShipping(TShopEditEinrichtungForm* f, bool domestic, const QString& name, const QString& cost,
                 const QString& rate, const QString& freeFrom)
{
    whenModal<TShopEditVersandartForm>([=](TShopEditVersandartForm* d) {
        type(d->BezeichnungEdit, name);
        type(d->KostenEdit, cost);
        // The rate is looked up by its name in the combo, so it has to be saved beforehand, or
        // findText gives -1 and no rate is chosen.
        d->UstCombo->setCurrentIndex(d->UstCombo->findText(rate));
        if (!freeFrom.isEmpty()) {
            // The threshold check is clicked before its amount is typed, so the amount is taken as
            // a threshold.
            d->EntfallCheck->click();
            type(d->EntfallAbEdit, freeFrom);
        }
        d->OkBtn->click();
    });
    f->ShippingAddClick(domestic);
}

// Switches the page; the question that comes with pending changes gets the answer.
void goToPage(TShopEditEinrichtungForm* f, int page, MsgAnswer answer = MsgAnswer::Yes)
{
    // An answer is queued only when changes are pending, because only then does switching the page
    // ask a question.
    if (f->pending())
        Messages::setNextAnswer(answer);
    f->PageControl->setCurrentIndex(page);
}

// Keeps the script lines that begin with "bestellung." once trimmed, in their order; for example,
// an indented "  bestellung.mwst[0]=..." is kept without its indent, and every other line is
// dropped.
QStringList orderArrays(const QString& script)
{
    QStringList out;
    for (const QString& line : script.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1String("bestellung.")))
            out << line.trimmed();
    return out;
}

// A product with one order number, made in the explorer's current category through the product editor.
bool addProduct(EditorFixture& fx, const QString& nr, const QString& name, const QString& rate, const QString& price)
{
    bool stored = false;
    // The handler fills in the product editor that the trigger at the end opens in the explorer's
    // current category.
    whenModal<TShopEditProductForm>([&](TShopEditProductForm* p) {
        QTest::keyClicks(p->DBArtikelNr, nr);
        QTest::keyClicks(p->DBBezeichnung, name);
        // The visibility check is clicked once, so its state is switched from how the editor
        // opened.
        p->DBSichtbar->click();
        QTest::keyClicks(p->DBUmsatzsteuer_Id, rate.left(3)); // chosen by typing, as from the keyboard
        // The price dialog opened by PreisInsert takes this order number and price as its input
        // instead of waiting for typing.
        TShopPreisForm::setNextInput({nr, price});
        p->PreisInsert();
        // The answer is queued for the question that OK brings.
        Messages::setNextAnswer(MsgAnswer::Yes);
        p->OkBtn->click();
        // The editor is no longer visible only when OK was accepted, so this tells whether the
        // product was stored.
        stored = !p->isVisible();
    });
    fx.explorer->action(QStringLiteral("ActionNewProductInCategory"))->trigger();
    return stored;
}

} // namespace

// Each slot works on a fresh shop from EditorFixture and is skipped when the templates cannot be
// made; the checks go through the dialogs and then read back from the database and the exported
// files.
class TestShopSetupForm : public QObject
{
    Q_OBJECT

private slots:
    void emptyShopSetUpAndGenerated()
    {
        EditorFixture fx;
        if (!fx.create())
            QSKIP("the shop templates are not built");
        // These are written by the handler and checked after the trigger, once the dialog has been
        // closed; ran tells whether the handler ran at all.
        int openedOn = -1;
        int help = 0;
        bool ran = false;
        whenModal<TShopEditEinrichtungForm>(
            [&](TShopEditEinrichtungForm* f) {
                openedOn = f->PageControl->currentIndex();
                help = f->property("helpContext").toInt();
                // The form opened on the rate page, so the rates are added before any page switch.
                addRate(f, QStringLiteral("voll"), QStringLiteral("19"));
                addRate(f, QStringLiteral("ermäßigt"), QStringLiteral("7"));
                goToPage(f, 2); // the question saves the rates, so the shipping methods can use them
                addShipping(f, true, QStringLiteral("Paket Inland"), QStringLiteral("4,90"), QStringLiteral("voll"),
                            QStringLiteral("50"));
                addShipping(f, false, QStringLiteral("EU-Paket"), QStringLiteral("14,90"), QStringLiteral("voll"),
                            QString());
                // The foreign visibility check is clicked once, which switches it from its
                // template state.
                f->checks.value(QStringLiteral("VText_Ausland_Sichtbar"))->click();
                type(f->lines.value(QStringLiteral("Lieferzeit")), QStringLiteral("Lieferzeit: 2–3 Werktage"));
                goToPage(f, 3);
                // Cash on delivery is set up on payment page 1 and prepayment on page 3; each one
                // is switched on by its visibility check before its values are entered.
                f->PaymentPages->setCurrentIndex(1);
                f->checks.value(QStringLiteral("Nachnahme_Sichtbar"))->click();
                type(f->amounts.value(QStringLiteral("Nachnahmegebühr")), QStringLiteral("6,90"));
                f->NachnahmeUstCombo->setCurrentIndex(f->NachnahmeUstCombo->findText(QStringLiteral("voll")));
                f->checks.value(QStringLiteral("Nachnahme_Entfall"))->click();
                // The amount is typed in German form, with "." grouping thousands and "," marking
                // the decimals, so "1.250,00" is read as 1250.0, as checked after the dialog
                // closes.
                type(f->amounts.value(QStringLiteral("Nachnahme_Entfall_Ab")), QStringLiteral("1.250,00"));
                f->PaymentPages->setCurrentIndex(3);
                f->checks.value(QStringLiteral("Vorkasse_Sichtbar"))->click();
                goToPage(f, 4);
                type(f->lines.value(QStringLiteral("Bestellung_Action")),
                     QStringLiteral("http://127.0.0.1/cgi-bin/formmail"));
                type(f->lines.value(QStringLiteral("Email_Bestellung")), QStringLiteral("bestellung@example.com"));
                // Only the entry with the text "Telefon" is checked; the other entries keep their
                // state.
                QListWidget* required = f->OrderRequiredList;
                for (int i = 0; i < required->count(); ++i)
                    if (required->item(i)->text() == QLatin1String("Telefon"))
                        required->item(i)->setCheckState(Qt::Checked);
                goToPage(f, 0);
                type(f->lines.value(QStringLiteral("Browsertitel")), QStringLiteral("Gärtnerei Müller"));
                type(f->lines.value(QStringLiteral("ShopTitel")), QStringLiteral("Gärtnerei Müller"));
                // This answer goes to the question that OK asks before it saves.
                Messages::setNextAnswer(MsgAnswer::Yes);
                f->OkBtn->click();
            },
            &ran);
        // The dialog is opened as a user would open it, through the explorer action, after its
        // enabled state and its Ctrl+2 shortcut are checked.
        QAction* entry = fx.explorer->action(QStringLiteral("ActionSetup1"));
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
        entry->trigger();
        QVERIFY(ran);
        QCOMPARE(openedOn, 1);
        QCOMPARE(help, 11220);

        // There are three rows: the two rates added above and one more that was already there.
        QCOMPARE(fx.value(QStringLiteral("select count(*) from ust")).toInt(), 3);
        QCOMPARE(fx.value(QStringLiteral("select Browsertitel from shop")).toString(),
                 QStringLiteral("Gärtnerei Müller"));
        QCOMPARE(fx.value(QStringLiteral("select Nachnahme_Entfall_Ab from shop")).toDouble(), 1250.0);
        QCOMPARE(fx.value(QStringLiteral("select Lieferzeit from shop")).toString(),
                 QStringLiteral("Lieferzeit: 2–3 Werktage"));

        // something to sell, and the cart shown: through the explorer and the link editor as well
        TShopEditStringForm::setNextText(QStringLiteral("Werkzeug"));
        fx.explorer->action(QStringLiteral("ActionNewMainCategory"))->trigger();
        QVERIFY(addProduct(fx, QStringLiteral("RS-1"), QStringLiteral("Rosenschere"), QStringLiteral("voll"),
                           QStringLiteral("30,00")));
        QVERIFY(addProduct(fx, QStringLiteral("SA-7"), QStringLiteral("Ringelblumensamen"), QStringLiteral("ermäßigt"),
                           QStringLiteral("2,50")));
        // The rate of each product is read through its Umsatzsteuer_Id, so typing "vol" and "erm"
        // in addProduct must have picked 19 and 7.
        const QString rateOf = QStringLiteral("select Wert from ust where id=(select Umsatzsteuer_Id from produkt "
                                              "where ArtikelNr=?)");
        QCOMPARE(fx.value(rateOf, {QStringLiteral("RS-1")}).toDouble(), 19.0);
        QCOMPARE(fx.value(rateOf, {QStringLiteral("SA-7")}).toDouble(), 7.0);
        // The cart link is switched on in the link editor and saved with a yes to its question,
        // then read back from the link table.
        whenModal<TShopEditInfoLinksForm>([](TShopEditInfoLinksForm* l) {
            l->frame()->SichtbarCheck->click();
            Messages::setNextAnswer(MsgAnswer::Yes);
            l->OkBtn->click();
        });
        fx.explorer->action(QStringLiteral("ActionLinks2"))->trigger();
        QVERIFY(fx.value(QStringLiteral("select Sichtbar from link where kennung=2")).toBool());

        // The number of message boxes is kept before generating, so an unchanged count afterwards
        // shows that generating showed no box.
        const int boxes = Messages::count();
        QString error;
        QCOMPARE(fx.generate(&error), RunResult::Success);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(Messages::count(), boxes); // the order checks passed without a word
        // exactly the entered lines, in the order the script lists them
        QCOMPARE(
            orderArrays(fx.exported(QStringLiteral("js/js_basket.js"))),
            QStringList({
                QStringLiteral("bestellung.versandart_inland[0]=new zE();zElement(bestellung.versandart_inland[0],"
                               "'Paket Inland',4.90,19.00,50.00);"),
                QStringLiteral("bestellung.versandart_ausland[0]=new zE();zElement(bestellung.versandart_ausland[0],"
                               "'EU-Paket',14.90,19.00,0.00);"),
                QStringLiteral("bestellung.mwst[0]=new zE();zElement(bestellung.mwst[0],'voll',0.00,19.00,0.00);"),
                QStringLiteral("bestellung.mwst[1]=new zE();zElement(bestellung.mwst[1],'ermäßigt',0.00,7.00,0.00);"),
                QStringLiteral("bestellung.zahlungsweise_nachnahme[0]=new zE();zElement(bestellung.zahlungsweise_"
                               "nachnahme[0],'',6.90,19.00,1250.00);"),
            }));
        QVERIFY(fx.exported(QStringLiteral("index_header.html")).contains(QStringLiteral("Gärtnerei Müller")));
        // The category page's file name is built from the first category id in zuordnung, for
        // example "s5.html" when that id is 5.
        const QString category = fx.value(QStringLiteral("select kategorie_id from zuordnung limit 1")).toString();
        const QString page = fx.exported(QStringLiteral("s%1.html").arg(category));
        QVERIFY(page.contains(QStringLiteral("Rosenschere")) && page.contains(QStringLiteral("Ringelblumensamen")));

        // the browser test orders from this shop
        const QString handOver = qEnvironmentVariable("LADORA_SETUP_SHOP_OUT");
        if (!handOver.isEmpty()) {
            fx.explorer->saveTree();
            QDir(handOver).removeRecursively();
            QVERIFY(test::copyTree(shopDir(), handOver));
            QDir(handOver + QStringLiteral("/export")).removeRecursively();
        }
    }

    void cancelLeavesEverything()
    {
        EditorFixture fx;
        if (!fx.create())
            QSKIP("the shop templates are not built");
        // The whole database is dumped before the dialog opens, so the comparison at the end shows
        // any change, however small.
        const QStringList before = fx.dump();
        bool ran = false;
        bool stayed = false;
        whenModal<TShopEditEinrichtungForm>(
            [&stayed](TShopEditEinrichtungForm* f) {
                addRate(f, QStringLiteral("voll"), QStringLiteral("19"));
                f->checks.value(QStringLiteral("Umsatzsteuer_Sichtbar"))->click();
                type(f->lines.value(QStringLiteral("Waehrung")), QStringLiteral("EUR"));
                // The question is answered with Cancel, so the form stays on page 1 and keeps its
                // pending changes, which is what stayed records before the dialog is cancelled.
                goToPage(f, 0, MsgAnswer::Cancel);
                stayed = f->PageControl->currentIndex() == 1 && f->pending();
                f->CancelBtn->click();
            },
            &ran);
        fx.explorer->action(QStringLiteral("ActionSetup1"))->trigger();
        QVERIFY(stayed);
        QVERIFY(ran);
        QCOMPARE(fx.dump(), before);
    }

    // Each row gives a page, a field, the text typed into it and a part of the refusal message;
    // "\r\r" stands as it is in the expected text.
    void refusedInput_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters as fee") << 3 << QStringLiteral("Nachnahmegebühr") << QStringLiteral("sechs")
                                        << QStringLiteral("Nachnahmegebühr:\r\r'sechs' ist kein gültiger Betrag.");
        QTest::newRow("negative threshold") << 3 << QStringLiteral("Nachnahme_Entfall_Ab") << QStringLiteral("-5")
                                            << QStringLiteral("Der Betrag darf nicht negativ sein.");
        QTest::newRow("script address") << 4 << QStringLiteral("Bestellung_Action") << QStringLiteral("formmail.pl")
                                        << QStringLiteral("ist keine gültige Web-Adresse");
        QTest::newRow("order e-mail") << 4 << QStringLiteral("Email_Bestellung") << QStringLiteral("bestellung")
                                      << QStringLiteral("ist keine gültige EMail Adresse");
    }

    void refusedInput()
    {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        EditorFixture fx;
        if (!fx.create())
            QSKIP("the shop templates are not built");
        const QStringList before = fx.dump();
        // The form is built directly on the row's page and shown, so no action and no modal
        // handler is needed here.
        TShopEditEinrichtungForm f(fx.explorer.get(), QStringLiteral("Einrichtung"), page);
        QVERIFY(f.loaded());
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The field is looked up first among the text lines and then among the amounts, since a
        // row can name either kind.
        QLineEdit* edit = f.lines.value(field) ? f.lines.value(field) : f.amounts.value(field);
        QVERIFY(edit);
        // The threshold is checked first, so the negative threshold is judged as a threshold.
        if (field == QLatin1String("Nachnahme_Entfall_Ab"))
            f.checks.value(QStringLiteral("Nachnahme_Entfall"))->click();
        type(edit, text);
        // The payment sub-page is moved away from the field, so that the focus check shows the
        // refusal bringing the field back.
        f.PaymentPages->setCurrentIndex(0); // the refusal brings the field's page back
        const int boxes = Messages::count();
        Messages::setNextAnswer(MsgAnswer::Yes);
        f.OkBtn->click();
        QVERIFY(f.isVisible());
        // OK brings two boxes, the question answered yes and then the refusal, after which the
        // form stays open with the focus in the field and nothing is written to the database.
        QCOMPARE(Messages::count(), boxes + 2); // the question and the refusal
        QVERIFY2(Messages::last().text.contains(message), qPrintable(Messages::last().text));
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(fx.dump(), before);
        // The form is closed here because it lives on the stack of this slot.
        f.reject();
    }

    // The layout checks use the DemoShop template and build each form directly; their problems are
    // collected and reported together in the last check.
    void readableAndInReadingOrder()
    {
        EditorFixture fx;
        if (!fx.create(QStringLiteral("DemoShop")))
            QSKIP("the shop templates are not built");
        TShopEditEinrichtungForm f(fx.explorer.get(), QStringLiteral("Einrichtung"), 0);
        QVERIFY(f.loaded());
        QStringList problems = test::textsFit(&f);
        // Each pair names two widgets, the second following the first in tab order; only these
        // spots are checked, not the whole chain.
        problems << test::tabOrder(&f, {{"DBBrowsertitel", "DBLogo"},
                                        {"DBLogo", "LogoBtn"},
                                        {"LogoBtn", "DBShopTitel"},
                                        {"DBShopTitel", "DBShopUntertitel"},
                                        {"DBShopUntertitel", "WrapUntertitel"},
                                        {"WrapUntertitel", "DBShopUntertitel2"},
                                        {"DBLieferzeit", "DomesticList"},
                                        {"DBNachnahmegebuehr", "DBNachnahmegebuehr_Ust_Id"},
                                        {"DBEmail_Bestellung", "DBBestellung_Action"},
                                        {"DBBestellung_Action", "ScriptCallBtn"},
                                        {"OkBtn", "CancelBtn"}});
        f.reject();
        // The remaining forms are built without a parent, with the titles and arguments given
        // here, only to check their texts and tab order.
        TShopEditMetatagsForm meta(nullptr, QStringLiteral("Suchmaschineneinträge bearbeiten"), QString(), true);
        problems << test::textsFit(&meta);
        problems << test::tabOrder(&meta,
                                   {{"AutoDescriptionCheck", "AutoKeywordsCheck"}, // the automatic texts are not typed
                                    {"AutoKeywordsCheck", "AuthorEdit"},
                                    {"AuthorEdit", "PublisherEdit"},
                                    {"ReplyToEdit", "RevisitEdit"},
                                    {"RevisitEdit", "LanguageCombo"},
                                    {"PageTopicCombo", "NoCacheCheck"},
                                    {"OkBtn", "CancelBtn"}});
        TShopEditUmsatzsteuerForm vat(nullptr, QStringLiteral("Umsatzsteuer - Hinzufügen"),
                                      QStringLiteral("Geben Sie eine Bezeichnung an!"));
        problems << test::textsFit(&vat);
        problems << test::tabOrder(&vat, {{"BezeichnungEdit", "WertEdit"}, {"WertEdit", "OkBtn"}});
        // The shipping dialog is given one rate entry named "Keine" to fill its combo.
        TShopEditVersandartForm shipping(nullptr, QStringLiteral("Versandart Inland - Hinzufügen"),
                                         {{0, QStringLiteral("Keine"), 0}});
        problems << test::textsFit(&shipping);
        problems << test::tabOrder(
            &shipping, {{"BezeichnungEdit", "KostenEdit"}, {"KostenEdit", "UstCombo"}, {"UstCombo", "EntfallCheck"}});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void rateInUseStaysListed()
    {
        EditorFixture fx;
        if (!fx.create())
            QSKIP("the shop templates are not built");
        // A rate and a shipping method that refers to it are inserted directly, so the rate is in
        // use when the form loads.
        QVERIFY(fx.dm()->runStatement(QStringLiteral("insert into ust (id, Bezeichnung, Wert) values (1, 'voll', 19)"),
                                      true));
        QVERIFY(fx.dm()->runStatement(
            QStringLiteral("insert into versand (Versandart, Inland, Umsatzsteuer_Id) values ('Paket', 1, 1)"), true));
        TShopEditEinrichtungForm f(fx.explorer.get(), QStringLiteral("Einrichtung"), 1);
        QVERIFY(f.loaded());
        // The rate is shown in German form, so 19 appears as "19,00 %".
        QCOMPARE(f.VatList->topLevelItem(0)->text(1), QStringLiteral("19,00 %"));
        f.VatList->setCurrentItem(f.VatList->topLevelItem(0));
        // The deletion is refused with an error naming the link to a shipping method; the rate
        // stays in the list and no change is left pending.
        f.VatDeleteClick();
        QCOMPARE(Messages::last().type, MsgType::Error);
        QVERIFY(Messages::last().text.endsWith(QStringLiteral("Versandartverknüpfung vorhanden.")));
        QCOMPARE(f.VatList->topLevelItemCount(), 1);
        QVERIFY(!f.pending());
        // a rate of 120 % is refused in its dialog, which stays open on the field
        bool refused = false;
        whenModal<TShopEditUmsatzsteuerForm>([&refused](TShopEditUmsatzsteuerForm* d) {
            type(d->BezeichnungEdit, QStringLiteral("zu hoch"));
            type(d->WertEdit, QStringLiteral("120"));
            d->OkBtn->click();
            // The state is read inside the handler, while the dialog is still open after its
            // refusal.
            refused = d->isVisible() && d->focusWidget() == d->WertEdit &&
                      Messages::last().text.contains(QStringLiteral("zwischen 0 und 100"));
        });
        // The refused rate is not added, so the list still holds only the one inserted rate.
        f.VatAddClick();
        QVERIFY(refused);
        QCOMPARE(f.VatList->topLevelItemCount(), 1);
    }
};

// Creates the application and runs the private slots as tests, with refusedInput run once for each
// row of its data slot.
QTEST_MAIN(TestShopSetupForm)
#include "tst_shopsetupform.moc"
