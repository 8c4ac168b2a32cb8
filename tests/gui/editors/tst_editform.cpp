// The text editor on a design text: what it returns on each way of closing, search and replace
// through the window, and the preview file.
#include "common/dialogchecks.h"

#include "editors/editform.h"
#include "support/appstate.h"
#include "support/fileio.h"
#include "support/messages.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace ladora;

namespace {

// Runs action on the editor once it is shown modally.
void whenShown(const std::function<void(TEditForm*)>& action)
{
    // Polls rather than giving up: the timer fires once the caller's modal loop runs, and if no
    // TEditForm is the active modal widget yet, it tries again 10 ms later until one is. Unlike
    // whenModal it never rejects anything, so an editor that never opens keeps it polling.
    QTimer::singleShot(0, [action] {
        auto* form = qobject_cast<TEditForm*>(QApplication::activeModalWidget());
        if (!form) {
            QTimer::singleShot(10, [action] { whenShown(action); });
            return;
        }
        action(form);
    });
}

} // namespace

// Receives file URLs through QDesktopServices::setUrlHandler, which calls the slot named "open"
// instead of starting an outside program, so the test can check which file the preview asked to
// open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestEditForm : public QObject
{
    Q_OBJECT

private slots:
    // Queued answers, the message log and the shared search state are process-wide; resetting them
    // before each row keeps an answer left over from one row from being used by the next.
    void init()
    {
        Messages::clearNextAnswers();
        Messages::resetLog();
        TConfirmReplaceDialog::clearNextAnswers();
        TextSearchState::shared() = TextSearchState();
    }
    void closing_data();
    void closing();
    void replaceThroughTheWindow();
    void absentTextIsReported();
    void previewKeepsTheModifiedState();
    void windowsReadableAtTheirSize();
};

// Taking the text normalises it: "a\nb" comes back as "a\r\nb\r\n", and "<b>Text</b>\r\n" gains
// two more CR LF. In the Cancel row the question is answered once, the window stays open, the test
// then takes the text, so the result is true with "xabc\r\n" and one message counted.
void TestEditForm::closing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");   // put in front of the text; empty: unchanged
    QTest::addColumn<bool>("ok");         // "&Nehmen", else Escape
    QTest::addColumn<QString>("answers"); // to "Text wurde geändert.": y, n, c (then "&Nehmen")
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<int>("questions");

    QTest::newRow("unchanged, taken: room below a final line break")
        << "<b>Text</b>\r\n"
        << "" << true << "" << true << "<b>Text</b>\r\n\r\n\r\n"
        << 0;
    QTest::newRow("unchanged, taken: lines ended by CR LF") << "a\nb"
                                                            << "" << true << "" << true << "a\r\nb\r\n"
                                                            << 0;
    QTest::newRow("unchanged, Escape") << "abc"
                                       << "" << false << "" << false << "abc" << 0;
    QTest::newRow("changed, Escape, Yes") << "abc"
                                          << "x" << false << "y" << true << "xabc\r\n"
                                          << 1;
    QTest::newRow("changed, Escape, No") << "abc"
                                         << "x" << false << "n" << false << "abc" << 1;
    QTest::newRow("changed, Escape, Cancel keeps it open") << "abc"
                                                           << "x" << false << "c" << true << "xabc\r\n"
                                                           << 1;
}

void TestEditForm::closing()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, answers);
    QFETCH(bool, result);
    QFETCH(QString, returned);
    QFETCH(int, questions);
    // Answers are queued in the order given and used one per question; every row has at most one.
    for (QChar a : answers)
        Messages::setNextAnswer(a == u'y' ? MsgAnswer::Yes : (a == u'n' ? MsgAnswer::No : MsgAnswer::Cancel));
    bool stillOpen = false;
    whenShown([&](TEditForm* form) {
        QCOMPARE(form->windowTitle(), QStringLiteral("Fußtext 1"));
        QCOMPARE(form->StatusPanels[1]->text(), QString());
        if (!typed.isEmpty()) {
            form->Editor->setCursorPosition(0, 0);
            QTest::keyClicks(form->Editor, typed);
            QCOMPARE(form->StatusPanels[1]->text(), QStringLiteral("Geändert"));
        }
        if (ok) {
            form->OkBtnClick();
            return;
        }
        QTest::keyClick(form->Editor, Qt::Key_Escape);
        // Only a Cancel answer leaves the editor visible after Escape; taking the text then ends
        // the modal loop, so the test cannot hang.
        if (form->isVisible()) {
            stillOpen = true;
            form->OkBtnClick();
        }
    });
    QString value = text;
    // The editor runs modally here, and whenShown's timer acts inside its loop; rows whose result
    // is false expect the original text in value.
    QCOMPARE(editTemplateText(nullptr, QStringLiteral("Fußtext 1"), &value), result);
    QCOMPARE(value, returned);
    QCOMPARE(Messages::count(), questions);
    QCOMPARE(stillOpen, answers == QLatin1String("c"));
    if (questions)
        QCOMPARE(Messages::last().text, QStringLiteral("Text wurde geändert.\r\rÄnderungen übernehmen?"));
}

// Whole words with any case: "preis" matches but "Preise" never does. In the second pass, starting
// at the caret, the first match is "preis", which "Nein" skips; "Alle Ja" then replaces the last
// "Preis", leaving "preis" as it was.
void TestEditForm::replaceThroughTheWindow()
{
    TEditForm form(nullptr, QStringLiteral("Text"));
    form.setEditorText(QStringLiteral("<p>Preis</p>\r\n<p>preis Preise</p>\r\n<p>Preis</p>"));
    TextSearchState& state = TextSearchState::shared();
    state.searchText = QStringLiteral("Preis");
    state.replaceText = QStringLiteral("Betrag");
    state.wholeWords = true;
    state.confirmation = true;
    // "OK" with confirmation: the first occurrence only
    TConfirmReplaceDialog::setNextAnswer(ReplaceAnswer::Yes);
    // Without "all", one confirmed replace changes the first match only and marks the text as
    // changed.
    form.runReplace(false);
    QCOMPARE(form.Editor->text(), QStringLiteral("<p>Betrag</p>\r\n<p>preis Preise</p>\r\n<p>Preis</p>"));
    QCOMPARE(form.StatusPanels[1]->text(), QStringLiteral("Geändert"));
    // "&Alles ersetzen", "Nein" and then "Alle Ja": whole words, any case, from the caret on
    form.Editor->setCursorPosition(0, 0);
    TConfirmReplaceDialog::setNextAnswer(ReplaceAnswer::No);
    TConfirmReplaceDialog::setNextAnswer(ReplaceAnswer::All);
    form.runReplace(true);
    QCOMPARE(form.Editor->text(), QStringLiteral("<p>Betrag</p>\r\n<p>preis Preise</p>\r\n<p>Betrag</p>"));
    // Editor->text() has no final line break, while editorText() returns the text with CR LF
    // appended.
    QCOMPARE(form.editorText(), QStringLiteral("<p>Betrag</p>\r\n<p>preis Preise</p>\r\n<p>Betrag</p>\r\n"));
}

// A failed search drops the selection and leaves the caret at its end, index 3 of "abc abc". The
// search state was reset in init, so searching for "ABC" also finds "abc", with case ignored.
void TestEditForm::absentTextIsReported()
{
    TEditForm form(nullptr, QStringLiteral("Text"));
    form.setEditorText(QStringLiteral("abc abc"));
    form.Editor->setSelection(0, 0, 0, 3);
    TextSearchState::shared().searchText = QStringLiteral("xyz");
    form.runSearch();
    QCOMPARE(Messages::count(), 1);
    QCOMPARE(Messages::last().text, QStringLiteral("'xyz' kann nicht gefunden werden"));
    QVERIFY(!form.Editor->hasSelectedText());
    int line, index;
    form.Editor->getCursorPosition(&line, &index);
    QCOMPARE(index, 3);
    TextSearchState::shared().searchText = QStringLiteral("ABC");
    form.runSearch();
    QCOMPARE(form.Editor->selectedText(), QStringLiteral("abc"));
}

// Install dir and URL handler are process-wide, so both are restored at the end. The preview is
// written as Test~.htm in the install dir and read back unchanged; previewing leaves an unmodified
// editor unmodified and a modified one modified.
void TestEditForm::previewKeepsTheModifiedState()
{
    QTemporaryDir dir;
    appState().installDir = dir.path();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    TEditForm form(nullptr, QStringLiteral("Text"));
    form.setEditorText(QStringLiteral("<b>ä</b>"));
    form.PreviewClick();
    QCOMPARE(readTextFile(dir.filePath(QStringLiteral("Test~.htm"))), QStringLiteral("<b>ä</b>"));
    QVERIFY(!form.Editor->isModified());
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath(QStringLiteral("Test~.htm")))});
    form.Editor->insert(QStringLiteral("x"));
    form.PreviewClick();
    QVERIFY(form.Editor->isModified());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    appState() = AppState();
}

// Each window is shown and exposed before textsFit measures it; textsFit and tabOrder return lists
// of problems, empty meaning fine, joined into the failure message.
void TestEditForm::windowsReadableAtTheirSize()
{
    TEditForm form(nullptr, QStringLiteral("Text"));
    TTextSearchDialog search(nullptr);
    TTextReplaceDialog replace(nullptr);
    TConfirmReplaceDialog confirm(nullptr);
    for (QWidget* window : std::initializer_list<QWidget*>{&form, &search, &replace, &confirm}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QStringList cut = test::textsFit(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }
    const QStringList order = test::tabOrder(&replace, {{"SearchText", "ReplaceText"},
                                                        {"ReplaceText", "CaseCheck"},
                                                        {"CaseCheck", "WholeWordsCheck"},
                                                        {"WholeWordsCheck", "ConfirmCheck"}});
    QVERIFY2(order.isEmpty(), qPrintable(order.join(u'\n')));
}

QTEST_MAIN(TestEditForm)
#include "tst_editform.moc"
