// The field text editor: the size limit while typing and when loading a file, both file encodings,
// saving, "Leeren", the read-only form and storing through a real shop table.
#include "common/dialogchecks.h"
#include "data/dataset.h"
#include "data/schema.h"
#include "data/shopdb.h"
#include "editors/streditdlg.h"
#include "support/appstate.h"
#include "support/messages.h"
#include "support/ui/filedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ladora;

namespace {

// Returns true only when the file opened and every byte was written, so a short write also fails
// the test's QVERIFY. WriteOnly truncates the file, so loadRefusesATextTooLong can rewrite the
// same path with new content.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Gives an empty array when the file cannot be opened, so a missing output file shows up as a
// failed comparison rather than an error here.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestStrEditDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readableAndInReadingOrder();
    void typingPastTheLimitIsTakenBack();
    void loadReadsBothEncodings_data();
    void loadReadsBothEncodings();
    void loadRefusesATextTooLong();
    void saveWritesTheTextFile();
    void clearLeavesTheTextOnTheClipboard();
    void readOnlyShowsOnlySaveAndCancel();
    void okStoresIntoTheTable();

private:
    // One temporary folder for the whole test object, created with it and removed with it. Every
    // test uses it as the installation folder, so files such as "Texte" or "text.txt" stay there
    // from one test function to the next.
    QTemporaryDir m_dir;
};

// Runs before each test function. It points the installation at the temporary folder and empties
// the message log, the queued answers and the queued file names, so no test sees replies or
// records left by an earlier one.
void TestStrEditDlg::init()
{
    appState().installDir = m_dir.path();
    Messages::resetLog();
    Messages::clearNextAnswers();
    FileDialog::clearNextFileNames();
}

void TestStrEditDlg::readableAndInReadingOrder()
{
    TStrEditDlg dlg(nullptr, {FieldTextType::Memo, 0}, QStringLiteral("eins"), QStringLiteral("Kurzbeschreibung"),
                    false);
    // textsFit returns every text that does not fit its widget, and tabOrder returns every listed
    // pair that Tab does not follow. An empty list passes; otherwise the joined list becomes the
    // failure message.
    const QStringList cut = test::textsFit(&dlg);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    const QStringList order = test::tabOrder(&dlg, {{"Memo", "WrapCheck"},
                                                    {"WrapCheck", "LoadBtn"},
                                                    {"LoadBtn", "SaveBtn"},
                                                    {"SaveBtn", "ClearBtn"},
                                                    {"ClearBtn", "OkBtn"},
                                                    {"OkBtn", "CancelBtn"}});
    QVERIFY2(order.isEmpty(), qPrintable(order.join(u'\n')));
}

void TestStrEditDlg::typingPastTheLimitIsTakenBack()
{
    const QString full = QStringLiteral("12345678901234567890");
    // The field starts one character short of its limit of 20. The first key fills it exactly and
    // the second goes over.
    TStrEditDlg dlg(nullptr, {FieldTextType::FixedText, 20}, full.left(19), QStringLiteral("ArtikelNr"), false);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Feld: ArtikelNr bearbeiten"));
    QCOMPARE(dlg.SizeLabel->text(), QStringLiteral("19 Byte(s)"));
    // Moves the cursor to the end so the typed keys are appended after the 19 existing characters.
    QTextCursor c = dlg.Memo->textCursor();
    c.movePosition(QTextCursor::End);
    dlg.Memo->setTextCursor(c);

    // Twenty characters match the limit exactly, so this key is accepted and no message is raised.
    QTest::keyClick(dlg.Memo, Qt::Key_0);
    QCOMPARE(dlg.text(), full);
    QCOMPARE(Messages::count(), 0);

    // Queues the reply for the warning that the next, 21st character raises.
    Messages::setNextAnswer(MsgAnswer::Ok);
    QTest::keyClick(dlg.Memo, Qt::Key_X);
    QCOMPARE(Messages::count(), 1);
    QCOMPARE(Messages::last().type, MsgType::Warning);
    QCOMPARE(Messages::last().text,
             QStringLiteral("Maximale Größe von 20 Byte(s) überschritten!\r\rHinweis:\rDaten werden zurückgesetzt."));
    // QTRY_COMPARE retries until the text is back to the 20 characters or the wait runs out, so
    // the check also holds if the reset happens only after the key event returns.
    QTRY_COMPARE(dlg.text(), full);
    // The restore leaves no undo step behind, so Ctrl+Z cannot bring back the refused character.
    QVERIFY(!dlg.Memo->document()->isUndoAvailable());
    QCOMPARE(dlg.SizeLabel->text(), QStringLiteral("20 Byte(s)"));
    // the cursor stays where the refused character went in, so typing goes on there
    QCOMPARE(dlg.Memo->textCursor().position(), 20);
}

void TestStrEditDlg::loadReadsBothEncodings_data()
{
    // Each row holds the same text in one of the two file encodings, each with a CR LF line break.
    // Both rows must load to the same editor text.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("windows-1252") << QByteArray("Gr\xF6\xDF"
                                                "e\r\nMa\xDF");
    QTest::newRow("utf-8") << QByteArray("Gr\xC3\xB6\xC3\x9F"
                                         "e\r\nMa\xC3\x9F");
}

void TestStrEditDlg::loadReadsBothEncodings()
{
    QFETCH(QByteArray, bytes);
    const QString file = m_dir.filePath(QStringLiteral("text.txt"));
    QVERIFY(writeBytes(file, bytes));
    TStrEditDlg dlg(nullptr, {FieldTextType::Memo, 0}, QStringLiteral("alt"), QStringLiteral("Anhang"), false);
    FileDialog::setNextFileName(file);
    // Calls the slot directly; the file dialog hook hands back the name queued just before.
    dlg.LoadBtnClick();
    // the dialog opens in the texts folder, made when missing
    QCOMPARE(QDir(FileDialog::lastRequest().dir).absolutePath(),
             QDir(m_dir.filePath(QStringLiteral("Texte"))).absolutePath());
    QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("Texte"))).isDir());
    QCOMPARE(FileDialog::lastRequest().filter, QStringLiteral("Alle Dateien (*.*)|*.*"));
    // The CR LF from the file becomes a single "\n" in the editor, which is why the line label
    // reads two lines.
    QCOMPARE(dlg.Memo->toPlainText(), QStringLiteral("Größe\nMaß"));
    QCOMPARE(dlg.LineLabel->text(), QStringLiteral("2 Zeilen"));
    QCOMPARE(Messages::count(), 0);
}

void TestStrEditDlg::loadRefusesATextTooLong()
{
    const QString file = m_dir.filePath(QStringLiteral("lang.txt"));
    // Twenty-one bytes is one byte over the field's limit of 20.
    QVERIFY(writeBytes(file, QByteArray(21, 'a')));
    TStrEditDlg dlg(nullptr, {FieldTextType::FixedText, 20}, QStringLiteral("bleibt"), QStringLiteral("Nr"), false);
    FileDialog::setNextFileName(file);
    dlg.LoadBtnClick();
    QCOMPARE(Messages::last().text,
             QStringLiteral("Datei lang.txt zu groß 21 Byte(s).\rMaximale Größe von 20 Byte(s) überschritten."));
    // A refused file leaves the text the dialog started with untouched.
    QCOMPARE(dlg.text(), QStringLiteral("bleibt"));

    // twenty umlauts are forty UTF-8 bytes but only twenty characters: they fit
    QVERIFY(writeBytes(file, QString(20, QChar(0xE4)).toUtf8()));
    FileDialog::setNextFileName(file);
    // Clears the log so the following count covers only this second load.
    Messages::resetLog();
    dlg.LoadBtnClick();
    QCOMPARE(Messages::count(), 0);
    QCOMPARE(dlg.text(), QString(20, QChar(0xE4)));
}

void TestStrEditDlg::saveWritesTheTextFile()
{
    // The editor text holds "\n" and one non-ASCII character. On disk the line break becomes CR LF
    // and that character takes the single byte 0xE4, not a two-byte UTF-8 sequence.
    TStrEditDlg dlg(nullptr, {FieldTextType::Memo, 0}, QStringLiteral("ä\nb"), QStringLiteral("Anhang"), false);
    const QString file = m_dir.filePath(QStringLiteral("out.txt"));
    FileDialog::setNextFileName(file);
    dlg.SaveBtnClick();
    QCOMPARE(FileDialog::lastRequest().kind, FileDialog::Kind::Save);
    QCOMPARE(readBytes(file), QByteArray("\xE4\r\nb"));
}

void TestStrEditDlg::clearLeavesTheTextOnTheClipboard()
{
    // The field text holds a CR LF. The size label counts 4 + 2 + 4 = 10 bytes, while the line
    // label counts two lines.
    TStrEditDlg dlg(nullptr, {FieldTextType::Memo, 0}, QStringLiteral("eins\r\nzwei"), QStringLiteral("Anhang"), false);
    QCOMPARE(dlg.LineLabel->text(), QStringLiteral("2 Zeilen"));
    QCOMPARE(dlg.SizeLabel->text(), QStringLiteral("10 Byte(s)")); // the CR LF of the field counts twice
    QVERIFY(dlg.ClearBtn->isEnabled());
    dlg.ClearBtn->click();
    QCOMPARE(dlg.text(), QString());
    // The clipboard receives the editor's text, in which the field's CR LF is a single "\n".
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("eins\nzwei"));
    QCOMPARE(dlg.LineLabel->text(), QStringLiteral("0 Zeilen"));
    QVERIFY(!dlg.ClearBtn->isEnabled());
}

void TestStrEditDlg::readOnlyShowsOnlySaveAndCancel()
{
    // The last argument true opens the dialog read-only, which also changes the title from
    // "bearbeiten" to "einsehen".
    TStrEditDlg dlg(nullptr, {FieldTextType::Memo, 0}, QStringLiteral("x"), QStringLiteral("Anhang"), true);
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Feld: Anhang einsehen"));
    QVERIFY(dlg.Memo->isReadOnly());
    QVERIFY(!dlg.OkBtn->isVisible());
    QVERIFY(!dlg.LoadBtn->isVisible());
    QVERIFY(!dlg.ClearBtn->isVisible());
    QVERIFY(dlg.SaveBtn->isVisible());
    QVERIFY(dlg.CancelBtn->isVisible());
    // "&Speichern ..." moves up into the first place of the row
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Widget positions are final only once the window has been shown and laid out, which is why
    // the check waits for the window to be exposed first.
    QCOMPARE(dlg.SaveBtn->x(), dlg.Memo->x());
}

// Builds a real shop database in the temporary folder and opens a dataset on its "preis" table.
// editFieldText then runs the dialog on one field of the current record and writes the accepted
// text back into that record.
void TestStrEditDlg::okStoresIntoTheTable()
{
    const QString db = m_dir.filePath(QStringLiteral("db"));
    QString error;
    QVERIFY2(createShopTables(db, &error), qPrintable(error));
    ShopDb shop(QStringLiteral("streditdlg"));
    QVERIFY2(shop.open(db, &error), qPrintable(error));
    QSqlQuery q(shop.database());
    // One row gives the dataset a current record to edit.
    QVERIFY(q.exec(QStringLiteral("insert into preis (produkt_id, BestellNr, Betrag) values (1, 'B1', 1)")));
    TSqlDataSet set(QStringLiteral("PreisQuery"));
    set.setUpdateTable(QStringLiteral("preis"));
    set.setStatement(QStringLiteral("select * from preis"));
    QVERIFY(set.open(shop.database()));
    // A field name the dataset does not have makes editFieldText return false without storing
    // anything.
    QVERIFY(!editFieldText(nullptr, &set, QStringLiteral("gibtsnicht"), QStringLiteral("X"), false));

    // a text that is no number is named and the dialog stays open with it
    bool stayedOpen = false;
    // editFieldText runs the dialog modally and returns only after it closes. The steps inside the
    // dialog are therefore queued on a zero-delay timer, which fires inside the modal loop once
    // the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TStrEditDlg*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        // The Betrag field gives the dialog a limit of 16.
        QCOMPARE(dlg->limit(), 16);
        dlg->Memo->setPlainText(QStringLiteral("zwölf"));
        Messages::setNextAnswer(MsgAnswer::Ok);
        dlg->OkBtn->click();
        // This is recorded between the two clicks: after the refused text the dialog must still be
        // visible with an error message logged, before the second click closes it.
        stayedOpen = dlg->isVisible() && Messages::last().type == MsgType::Error;
        dlg->Memo->setPlainText(QStringLiteral("12.5"));
        dlg->OkBtn->click();
    });
    // Returns true after "12.5" is accepted by OK, and the value is then in the table, as the
    // query below reads back.
    QVERIFY(editFieldText(nullptr, &set, QStringLiteral("Betrag"), QStringLiteral("Betrag"), false));
    QVERIFY(stayedOpen);
    QVERIFY(q.exec(QStringLiteral("select Betrag from preis")) && q.next());
    QCOMPARE(q.value(0).toDouble(), 12.5);

    // "Abbruch" stores nothing
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TStrEditDlg*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        dlg->Memo->setPlainText(QStringLiteral("99"));
        dlg->CancelBtn->click();
    });
    // Cancel makes editFieldText return false, and the stored amount stays at 12.5 although the
    // editor held "99".
    QVERIFY(!editFieldText(nullptr, &set, QStringLiteral("Betrag"), QStringLiteral("Betrag"), false));
    QVERIFY(q.exec(QStringLiteral("select Betrag from preis")) && q.next());
    QCOMPARE(q.value(0).toDouble(), 12.5);
}

QTEST_MAIN(TestStrEditDlg)
#include "tst_streditdlg.moc"
