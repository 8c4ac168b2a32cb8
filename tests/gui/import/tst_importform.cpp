// The import windows on a shop made from the demo template: the import dialog opened from the
// explorer, reading a file, assigning fields, importing, and what it keeps between two uses; the
// picture conversion with its test run, real run and wait window.
#include "app/explorertree.h"
#include "app/productlist.h"
#include "app/shopexplorer.h"
#include "common/dialogchecks.h"
#include "common/sqlrows.h"
#include "common/testfolders.h"
#include "data/datamodule.h"
#include "editors/streditdlg.h"
#include "import/importpreview.h"
#include "import/ui/imageconvertform.h"
#include "import/ui/importform.h"
#include "import/ui/waitform.h"
#include "support/appstate.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"
#include "support/ui/filedialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace ladora;

namespace {

// Runs a query on the data module's database through test::sqlRows; the expected lists below show
// each row as its columns joined by '|', for example
// "KR-101|Thymian|Zitronenduft|KR-101-1|1.99|7".
QStringList rows(const QString& sql)
{
    return test::sqlRows(TDM::instance()->database(), sql);
}

// Returns the path it wrote, so a call can be nested straight into openFile or a variable. It
// returns an empty string when the file cannot be opened for writing.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

// Reads the preview model's horizontal header, one text per column, in column order. The expected
// lists compare it with the captions of the fields assigned to the file's columns, where "?" marks
// a column shown without a field caption.
QStringList headers(const TShopImportProductForm& form)
{
    QStringList titles;
    for (int c = 0; c < form.previewModel()->columnCount(); ++c)
        titles << form.previewModel()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// Field names come from Qt::UserRole of the top-level items, in display order. These are internal
// names such as "ArtikelNr", not the captions the preview header shows, so both helpers are needed
// to check a reordering.
QStringList treeOrder(const TShopImportProductForm& form)
{
    QStringList names;
    for (int i = 0; i < form.FieldTree->topLevelItemCount(); ++i)
        names << form.FieldTree->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return names;
}

} // namespace

// QtTest runs init before and cleanup after each private slot, so every test starts from a fresh
// copy of the demo shop in its own temporary folder.
class TestImportForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importFromTheExplorerIntoACategory();
    void checksBeforeTheImport();
    void fieldListIsKeptAndReset();
    void cellEditedInTheFieldEditor();
    void windowAtItsDefaultSize();
    void shrinkPicturesFromTheExplorer();
    void shrinkWithoutPicturesAndTheWaitWindow();

private:
    // Reset last in cleanup, after the explorer and the global state, so nothing still points into
    // the folder when it is deleted.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Loaded on the shop made in init. The tests that go through menu actions use it; the others
    // build their forms directly on shopDir().
    std::unique_ptr<TShopExplorerForm> m_explorer;
};

void TestImportForm::init()
{
    const QString tree = qEnvironmentVariable("LADORA_TREE");
    // Without the built demo shop database the whole test is skipped, not failed.
    if (!QFileInfo::exists(tree + QStringLiteral("/global/db/demoshop/db/produkt.db")))
        QSKIP("the demo shop template is not built");
    m_dir = std::make_unique<QTemporaryDir>();
    // Only the template, the empty database, the lists and the shop templates are copied. The
    // shops and dll folders are made empty below.
    for (const char* sub : {"global/db/demoshop", "global/db/empty", "global/listen", "shopvorlagen"})
        QVERIFY(test::copyTree(tree + QLatin1Char('/') + QLatin1String(sub), m_dir->filePath(QLatin1String(sub))));
    QDir().mkpath(m_dir->filePath(QStringLiteral("shops")));
    QDir().mkpath(m_dir->filePath(QStringLiteral("dll")));
    // The global state is reset before installDir is set, so nothing from an earlier test stays in
    // it.
    appState() = AppState();
    appState().installDir = m_dir->path();
    shopRegister().clear();
    Messages::resetLog();
    // Queued answers left over by a failed earlier test would otherwise be taken by this test's
    // first question.
    Messages::clearNextAnswers();
    // The Kräuter category and the pictures used by the tests come from this shop.
    QVERIFY(createShop(QStringLiteral("Gartenshop"), QStringLiteral("DemoShop")));
    m_explorer = std::make_unique<TShopExplorerForm>();
    QVERIFY(m_explorer->loadShop());
}

void TestImportForm::cleanup()
{
    // The explorer goes first, before the state and the folder it was built on are reset.
    m_explorer.reset();
    appState() = AppState();
    shopRegister().clear();
    m_dir.reset();
}

void TestImportForm::importFromTheExplorerIntoACategory()
{
    TShopTreeItem* kraeuter = nullptr;
    // If several nodes had this caption, the last one found would be used.
    for (TShopTreeItem* n : m_explorer->tree()->allNodes())
        if (n->caption() == QStringLiteral("Kräuter"))
            kraeuter = n;
    QVERIFY(kraeuter);
    m_explorer->tree()->setCurrentItem(kraeuter);
    // The actions' enabled state is recomputed for the new current item before isEnabled is read.
    m_explorer->refreshCommands();
    QAction* action = m_explorer->action(QStringLiteral("ActionImport"));
    QVERIFY(action->isEnabled());

    // a file made on Linux: UTF-8 with a byte-order mark, LF line ends, a header line
    const QString csv = writeFile(m_dir->filePath(QStringLiteral("liste.csv")),
                                  QByteArray("\xef\xbb\xbfNr;Best;Name;Text;MwSt;Preis\n") +
                                      QStringLiteral("KR-100;KR-100-1;Basilikum \"Genovese\";\"Topf; 12 cm\";7;2,49\n"
                                                     "KR-101;KR-101-1;Thymian;Zitronenduft;7;1,99\n")
                                          .toUtf8());
    // trigger() blocks in the modal dialog's event loop, so the checks run in a zero-delay timer
    // inside it. A failed QVERIFY only returns from the lambda, and the flag then stays false, so
    // the outer check reports it.
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TShopImportProductForm*>(QApplication::activeModalWidget());
        QVERIFY(form);
        // a failed check must not leave the modal dialog open
        const auto close = qScopeGuard([form] { form->done(QDialog::Rejected); });
        // The title carries the category caption and ends in a space.
        QCOMPARE(form->windowTitle(), QStringLiteral("Produkt-Import nach Kategorie 'Kräuter' "));
        // The queued name is returned by FileBtn's file dialog without user input; lastRequest
        // records the filter that dialog asked for.
        FileDialog::setNextFileName(csv);
        form->FileBtn->click();
        QCOMPARE(FileDialog::lastRequest().filter,
                 QStringLiteral("CSV-Dateien (*.csv)|*.csv|TXT-Dateien(*.txt)|*.txt"));
        // Three rows: the header line and the two data lines.
        QCOMPARE(form->previewModel()->rowCount(), 3);
        form->StartLineEdit->setValue(2);
        QCOMPARE(form->previewModel()->rowCount(), 2);
        // the default list imports article and order number, name, short text, VAT and price
        QCOMPARE(headers(*form),
                 (QStringList{"Artikelnummer", "Bestellnummer", "Produktbezeichnung", "?", "Kurzbeschreibung", "?"}));
        QCOMPARE(form->PreviewGrid->columnWidth(0), 75);
        // The quoted field keeps its semicolon, so "Topf; 12 cm" stays one cell in column 3 and is
        // not split in two.
        QCOMPARE(form->previewModel()->index(0, 3).data().toString(), QStringLiteral("Topf; 12 cm"));
        // the file's columns are name, text, VAT, price: move the fields to match
        form->PageControl->setCurrentIndex(1);
        // UpBtn and DownBtn move the current item, so each move starts by making the named field
        // current.
        const auto select = [&](const QString& name) {
            for (int i = 0; i < form->FieldTree->topLevelItemCount(); ++i)
                if (form->FieldTree->topLevelItem(i)->data(0, Qt::UserRole).toString() == name)
                    form->FieldTree->setCurrentItem(form->FieldTree->topLevelItem(i));
        };
        // The click counts are the ones that produce the order checked below. Untertitel leaves
        // the fourth place, Kurzbeschreibung moves up into it, and Mwst and Betrag follow as the
        // fifth and sixth fields.
        select(QStringLiteral("Untertitel"));
        for (int i = 0; i < 3; ++i)
            form->DownBtn->click();
        select(QStringLiteral("Mwst"));
        for (int i = 0; i < 7; ++i)
            form->UpBtn->click();
        select(QStringLiteral("Betrag"));
        for (int i = 0; i < 7; ++i)
            form->UpBtn->click();
        QCOMPARE(treeOrder(*form).mid(0, 7), (QStringList{"ArtikelNr", "BestellNr", "Produktbezeichnung",
                                                          "Kurzbeschreibung", "Mwst", "Betrag", "Detailbeschreibung"}));
        QCOMPARE(headers(*form), (QStringList{"Artikelnummer", "Bestellnummer", "Produktbezeichnung",
                                              "Kurzbeschreibung", "MwSt.-Satz (%)", "Preis"}));
        // Queued answers are used in order: Yes for the warning before the import, then Ok for the
        // statistics.
        Messages::setNextAnswer(MsgAnswer::Yes); // the warning before the import
        Messages::setNextAnswer(MsgAnswer::Ok);  // the statistics
        form->ImportBtn->click();
        // Lines are separated by \r. Two records were read, both were imported and both were
        // linked.
        QCOMPARE(Messages::last().text, QStringLiteral("Import-Statistik\r\rDatensatzanzahl:  \t2\rDavon importiert: "
                                                       "\t2\rDavon verknüpft:  \t2"));
        QVERIFY(form->imported());
        checked = true;
    });
    // Returns only when the dialog has been closed by the guard in the callback.
    action->trigger();
    QVERIFY(checked);
    // In "2,49" the comma is read as a decimal separator, giving the stored 2.49. VAT 7 is matched
    // to a ust row. The quotes inside the name stay as text because that field does not start with
    // a quote.
    QCOMPARE(rows(QStringLiteral("select p.ArtikelNr,p.Produktbezeichnung,p.Kurzbeschreibung,v.BestellNr,v.Betrag,"
                                 "u.Wert from produkt p join preis v on v.produkt_id=p.id join ust u on "
                                 "u.id=p.Umsatzsteuer_Id where p.ArtikelNr like 'KR-10_' order by p.id")),
             (QStringList{"KR-100|Basilikum \"Genovese\"|Topf; 12 cm|KR-100-1|2.49|7",
                          "KR-101|Thymian|Zitronenduft|KR-101-1|1.99|7"}));
    // the explorer shows them in the category at once
    QStringList listed;
    // Article numbers are read with EditRole from the column the list model reports, so the check
    // does not depend on how the list displays them.
    TProductListModel* list = m_explorer->productList();
    for (int r = 0; r < list->rowCount(); ++r)
        listed << list->index(r, list->artikelNrColumn()).data(Qt::EditRole).toString();
    QVERIFY(listed.contains(QStringLiteral("KR-100")) && listed.contains(QStringLiteral("KR-101")));
}

void TestImportForm::checksBeforeTheImport()
{
    // The form is built directly, without the explorer, so it is not modal here and the tests can
    // call its buttons in order.
    TShopImportProductForm form(QStringLiteral("Produkt-Import"), shopDir(), 0);
    form.show();
    // an empty file: nothing happens, and there is nothing to import
    form.openFile(writeFile(m_dir->filePath(QStringLiteral("leer.csv")), QByteArray()));
    // An empty file leaves the preview empty and shows no message.
    QCOMPARE(form.previewModel()->rowCount(), 0);
    // The log is cleared so that last() can only be the import button's answer.
    Messages::resetLog();
    form.ImportBtn->click();
    QCOMPARE(Messages::last().text, QStringLiteral("Keine Datensätze zum Importieren vorhanden."));

    // a file that is no text
    form.openFile(writeFile(m_dir->filePath(QStringLiteral("bild.csv")), QByteArray("GIF89a\0\0\0\0", 10)));
    QVERIFY(Messages::last().text.endsWith(QStringLiteral("Die Datei ist keine Textdatei.")));
    QCOMPARE(Messages::last().type, MsgType::Error);

    form.openFile(writeFile(m_dir->filePath(QStringLiteral("a.csv")), QByteArray("1|Hut\n")));
    form.PageControl->setCurrentIndex(0);
    // Choosing the custom separator with an empty edit makes the import refuse before asking
    // anything.
    form.OtherBtn->click();
    form.OtherEdit->clear();
    form.ImportBtn->click();
    QCOMPARE(Messages::last().text, QStringLiteral("Kein Trennzeichen eingegeben!"));
    // The refusal switches to page 2, where the separator is typed.
    QCOMPARE(form.PageControl->currentIndex(), 2);
    // the other separator splits the file as soon as it is typed
    QTest::keyClicks(form.OtherEdit, QStringLiteral("|"));
    QCOMPARE(form.previewModel()->table().columnCount(), 2);

    // With every field unchecked, the import refuses and switches to the field list on page 1.
    for (int i = 0; i < form.FieldTree->topLevelItemCount(); ++i)
        form.FieldTree->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    form.PageControl->setCurrentIndex(0);
    form.ImportBtn->click();
    QCOMPARE(Messages::last().text, QStringLiteral("Kein Datenfeld angewählt!"));
    QCOMPARE(form.PageControl->currentIndex(), 1);
    // with nothing selected the field list is not stored
    form.DoneBtn->click();
    QVERIFY(!QFileInfo::exists(listsDir() + QStringLiteral("/importfields.act")));
    QVERIFY(!form.imported());
}

void TestImportForm::fieldListIsKeptAndReset()
{
    // Two form lifetimes follow: the first stores the list on DoneBtn and the second reads it back
    // when it is built.
    const QString act = listsDir() + QStringLiteral("/importfields.act");
    QStringList order;
    {
        TShopImportProductForm form(QStringLiteral("Produkt-Import"), shopDir(), 0);
        // Moving the first field down swaps ArtikelNr and BestellNr.
        form.FieldTree->setCurrentItem(form.FieldTree->topLevelItem(0));
        form.DownBtn->click();
        // a double click switches a field off
        QTreeWidgetItem* third = form.FieldTree->topLevelItem(2);
        // The signal is emitted directly, in place of a real double click.
        emit form.FieldTree->itemDoubleClicked(third, 0);
        QCOMPARE(third->checkState(0), Qt::Unchecked);
        // The separator choice and the overwrite box are stored with the field list.
        form.TabBtn->click();
        form.OverwriteBox->setChecked(true);
        order = treeOrder(form);
        QCOMPARE(order.mid(0, 2), (QStringList{"BestellNr", "ArtikelNr"}));
        form.DoneBtn->click();
    }
    QVERIFY(QFileInfo::exists(act));
    {
        TShopImportProductForm form(QStringLiteral("Produkt-Import"), shopDir(), 0);
        QCOMPARE(treeOrder(form), order);
        // fieldList() follows the tree order, so its third entry is the field switched off above.
        QVERIFY(!form.fieldList().fields[2].selected);
        QVERIFY(form.TabBtn->isChecked());
        QVERIFY(form.OverwriteBox->isChecked());
        // "Standardeinstellungen" asks, then forgets the list and the settings
        Messages::setNextAnswer(MsgAnswer::No);
        form.DefaultsBtn->click();
        QCOMPARE(treeOrder(form), order);
        Messages::setNextAnswer(MsgAnswer::Yes);
        form.DefaultsBtn->click();
        // The question is the last message logged, so no further message follows the reset.
        QCOMPARE(Messages::last().text, QStringLiteral("Datenfeld-Angaben und Einstellungen sollen\rUNWIDERRUFLICH "
                                                       "zurückgesetzt werden!\r\rSind Sie sicher?"));
        QVERIFY(!QFileInfo::exists(act));
        QCOMPARE(treeOrder(form).mid(0, 2), (QStringList{"ArtikelNr", "BestellNr"}));
        QVERIFY(form.SemicolonBtn->isChecked());
        QVERIFY(!form.OverwriteBox->isChecked());
    }
}

void TestImportForm::cellEditedInTheFieldEditor()
{
    TShopImportProductForm form(QStringLiteral("Produkt-Import"), shopDir(), 0);
    form.show();
    // A single line ending in CRLF gives one row with four cells.
    form.openFile(writeFile(m_dir->filePath(QStringLiteral("b.csv")), QByteArray("ED-1;ED-1;Tippfehler;kurz\r\n")));
    bool edited = false;
    QTimer::singleShot(0, [&] {
        // The double click below opens the editor as a modal dialog, so it is checked from a
        // zero-delay timer.
        auto* editor = qobject_cast<TStrEditDlg*>(QApplication::activeModalWidget());
        QVERIFY(editor);
        auto close = qScopeGuard([editor] { editor->done(QDialog::Rejected); });
        QCOMPARE(editor->windowTitle(), QStringLiteral("Feld: Produktbezeichnung bearbeiten"));
        // Produktbezeichnung is limited to 255 characters in the editor.
        QCOMPARE(editor->limit(), 255);
        QCOMPARE(editor->Memo->toPlainText(), QStringLiteral("Tippfehler"));
        editor->Memo->setPlainText(QStringLiteral("Tipp-Fehler"));
        // The guard is dismissed before OK, so an accepted editor is not also rejected afterwards.
        close.dismiss();
        editor->OkBtn->click();
        edited = true;
    });
    emit form.PreviewGrid->doubleClicked(form.previewModel()->index(0, 2));
    QVERIFY(edited);
    // The edited text is written back into the preview model's cell.
    QCOMPARE(form.previewModel()->index(0, 2).data().toString(), QStringLiteral("Tipp-Fehler"));
    // the import takes the edited text
    Messages::setNextAnswer(MsgAnswer::Yes);
    Messages::setNextAnswer(MsgAnswer::Ok);
    form.ImportBtn->click();
    QCOMPARE(rows(QStringLiteral("select Produktbezeichnung from produkt where ArtikelNr='ED-1'")),
             QStringList{"Tipp-Fehler"});
}

void TestImportForm::windowAtItsDefaultSize()
{
    TShopImportProductForm form(QStringLiteral("Produkt-Import"), shopDir(), 0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Each helper returns a list of the problems it found. An empty list passes; otherwise the
    // list is printed as the failure message.
    const QStringList cut = test::textsFit(&form);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    // The separator page is made current before its focus order is checked.
    form.PageControl->setCurrentIndex(2);
    const QStringList wrong = test::tabOrder(&form, {{"StartLineEdit", "DelimiterEdit"}});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));

    TImageConvertForm convert(QStringLiteral("Produktbilder verkleinern..."), shopDir(), -1);
    convert.show();
    QVERIFY(QTest::qWaitForWindowExposed(&convert));
    const QStringList convertCut = test::textsFit(&convert);
    QVERIFY2(convertCut.isEmpty(), qPrintable(convertCut.join(u'\n')));
    const QStringList convertWrong = test::tabOrder(
        &convert, {{"KurzinfoEdit", "DetailinfoEdit"}, {"DetailinfoEdit", "SourceTypeBtn"}, {"QualityEdit", "GifBox"}});
    QVERIFY2(convertWrong.isEmpty(), qPrintable(convertWrong.join(u'\n')));
}

void TestImportForm::shrinkPicturesFromTheExplorer()
{
    TShopTreeItem* kraeuter = nullptr;
    for (TShopTreeItem* n : m_explorer->tree()->allNodes())
        if (n->caption() == QStringLiteral("Kräuter"))
            kraeuter = n;
    QVERIFY(kraeuter);
    m_explorer->tree()->setCurrentItem(kraeuter);
    m_explorer->refreshCommands();
    QAction* action = m_explorer->action(QStringLiteral("ActionShrink"));
    QVERIFY(action->isEnabled());
    // A snapshot of the picture columns; neither the test run nor the real run may change them.
    const QString pictures = QStringLiteral("select abbildung,abbildung_detail from produkt order by id");
    const QStringList stored = rows(pictures);
    const QString images = shopDir() + QStringLiteral("/images/");

    QString testFolder;
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TImageConvertForm*>(QApplication::activeModalWidget());
        QVERIFY(form);
        const auto close = qScopeGuard([form] { form->done(QDialog::Rejected); });
        QCOMPARE(form->windowTitle(), QStringLiteral("Produktbilder in Kategorie 'Kräuter' verkleinern..."));
        // At least four picture rows are expected: the first one is a detail picture and the
        // second is not.
        QVERIFY(form->rowCount() >= 4);
        QCOMPARE(form->PictureList->topLevelItemCount(), form->rowCount());
        QVERIFY(form->rows()[0].detail && !form->rows()[1].detail);
        QVERIFY(QFileInfo(form->rows()[0].path).isFile());
        form->KurzinfoEdit->setValue(100);
        form->DetailinfoEdit->setValue(200);
        form->PngBtn->click();
        // Choosing PNG disables the quality edit; choosing the source type enables it again.
        QVERIFY(!form->QualityEdit->isEnabled());
        form->SourceTypeBtn->click();
        QVERIFY(form->QualityEdit->isEnabled());
        // The test folder exists while the dialog is open and is gone once it closes, as checked
        // at the end.
        testFolder = form->testFolder();
        QVERIFY(QFileInfo(testFolder).isDir());

        Messages::setNextAnswer(MsgAnswer::Ok);
        // The test run writes its results only into the test folder and leaves the database as it
        // was.
        form->TestBtn->click();
        QVERIFY2(
            Messages::last().text.startsWith(QStringLiteral("T E S T D U R C H L A U F\r\rKonvertierung erfolgreich "
                                                            "abgeschlossen\r\rBilder insgesamt:      \t%1\r")
                                                 .arg(form->rowCount())),
            qPrintable(Messages::last().text));
        QCOMPARE(rows(pictures), stored);
        // Column 3 of the first row holds the result path. Its width of 200 matches DetailinfoEdit
        // because row 0 is a detail picture.
        const QString result = QDir::fromNativeSeparators(form->PictureList->topLevelItem(0)->text(3));
        QVERIFY2(result.startsWith(testFolder), qPrintable(result));
        QCOMPARE(QImageReader(result).size().width(), 200);

        // the real run asks first; No leaves everything as it is
        Messages::setNextAnswer(MsgAnswer::No);
        form->StartBtn->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Produktbilder sollen verkleinert / konvertiert werden\r\rA C "
                                                       "H T U N G\rDieser Vorgang kann nicht rückgängig gemacht "
                                                       "werden!\r\rSind Sie sicher?"));
        QCOMPARE(QImageReader(images + QStringLiteral("basilikum.jpg")).size().width(), 400);
        Messages::setNextAnswer(MsgAnswer::Yes);
        Messages::setNextAnswer(MsgAnswer::Ok);
        // Yes confirms the real run, and Ok closes the result message.
        form->StartBtn->click();
        QVERIFY2(Messages::last().text.startsWith(QStringLiteral("Konvertierung erfolgreich abgeschlossen")),
                 qPrintable(Messages::last().text));
        checked = true;
    });
    action->trigger();
    QVERIFY(checked);
    // the shop's own pictures were their own targets: shrunk in place, the products unchanged
    QCOMPARE(QImageReader(images + QStringLiteral("basilikum.jpg")).size(), QSize(200, 150));
    QCOMPARE(QImageReader(images + QStringLiteral("basilikum_k.jpg")).size(), QSize(100, 75));
    QCOMPARE(rows(pictures), stored);
    // The test folder was removed when the dialog closed.
    QVERIFY(!testFolder.isEmpty() && !QFileInfo::exists(testFolder));
}

void TestImportForm::shrinkWithoutPicturesAndTheWaitWindow()
{
    Messages::resetLog();
    // With this value no pictures are found, so exactly one message is shown and no dialog opens.
    convertProductPictures(m_explorer.get(), QStringLiteral("Produktbilder verkleinern..."), shopDir(), 987654);
    QCOMPARE(Messages::last().text, QStringLiteral("Keine Produktbilder gefunden"));
    QCOMPARE(Messages::count(), 1);

    TWaitForm wait(QStringLiteral("Konvertierung"), QStringLiteral("Produktbilder werden konvertiert..."));
    wait.show();
    // poll() reports false until a stop has been requested.
    QVERIFY(!wait.poll());
    // Progress 3 of 10 sets the bar's value to 3.
    wait.setProgress(3, 10);
    QCOMPARE(wait.ProgressBar->value(), 3);
    // Escape asks to stop, as "Abbruch" does; the window stays until the work has stopped
    QTest::keyClick(&wait, Qt::Key_Escape);
    QVERIFY(wait.poll());
    QVERIFY(wait.isVisible());
    // After the request the cancel button is disabled, so a stop cannot be asked for twice.
    QVERIFY(!wait.CancelBtn->isEnabled());
}

// QTEST_MAIN creates the QApplication the widgets need. The moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestImportForm)
#include "tst_importform.moc"
