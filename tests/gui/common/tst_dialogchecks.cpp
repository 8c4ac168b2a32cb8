// The label and tab-order checks every dialog test uses: they must find what a user would see cut
// or jumped over, and stay quiet on a sound window.
#include "common/dialogchecks.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace ladora::test;

namespace {

QLineEdit* edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

class TestDialogChecks : public QObject
{
    Q_OBJECT

private slots:
    // Every widget here sits in a layout, and textsFit must report nothing. The group box's label
    // holds a doubled and a single ampersand and must still pass. The two tab pages carry texts of
    // different length, and both must fit.
    void soundWindowPasses()
    {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* label = new QLabel(QStringLiteral("Passiven Modus verwenden:"), &dialog);
        auto* check = new QCheckBox(QStringLiteral("Nur geänderte Daten übertragen"), &dialog);
        auto* box = new QGroupBox(QStringLiteral("Aktion für veraltete Seiten:"), &dialog);
        new QVBoxLayout(box);
        box->layout()->addWidget(new QLabel(QStringLiteral("&& und &Mehr"), box));
        auto* tabs = new QTabWidget(&dialog);
        tabs->addTab(new QLabel(QStringLiteral("Seite eins")), QStringLiteral("Eins"));
        tabs->addTab(new QLabel(QStringLiteral("Seite zwei mit etwas mehr Text")), QStringLiteral("Zwei"));
        layout->addWidget(label);
        layout->addWidget(check);
        layout->addWidget(box);
        layout->addWidget(tabs);
        layout->addWidget(new QPushButton(QStringLiteral("&Nehmen"), &dialog));
        const QStringList failures = textsFit(&dialog);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }

    // Each widget is placed by hand with a geometry too small for its text, or partly off the left
    // edge at x = -20. One failure line is expected per named widget.
    void cutTextsAreFound()
    {
        QDialog dialog;
        dialog.resize(300, 260);
        auto* narrow = new QLabel(QStringLiteral("Passiven Modus verwenden:"), &dialog);
        narrow->setObjectName(QStringLiteral("Narrow"));
        narrow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        narrow->setGeometry(10, 10, 60, 20);
        auto* outside = new QLabel(QStringLiteral("Port:"), &dialog);
        outside->setObjectName(QStringLiteral("Outside"));
        outside->setGeometry(-20, 40, 80, 20);
        auto* check = new QCheckBox(QStringLiteral("Nur geänderte Daten übertragen"), &dialog);
        check->setObjectName(QStringLiteral("Check"));
        check->setGeometry(10, 70, 80, 20);
        auto* button = new QPushButton(QStringLiteral("Standardeinstellungen"), &dialog);
        button->setObjectName(QStringLiteral("Button"));
        button->setGeometry(10, 100, 40, 26);
        auto* box = new QGroupBox(QStringLiteral("Aktion für veraltete Seiten:"), &dialog);
        box->setObjectName(QStringLiteral("Box"));
        box->setGeometry(10, 130, 60, 40);
        // a label on the second page of a tab widget is checked too
        auto* tabs = new QTabWidget(&dialog);
        // At 280 pixels wide the tab widget's own tab titles fit, so it adds no line of its own to
        // the count below.
        tabs->setGeometry(10, 175, 280, 80);
        tabs->addTab(new QWidget, QStringLiteral("Eins"));
        auto* page = new QWidget;
        auto* hidden = new QLabel(QStringLiteral("Entferntes Verzeichnis:"), page);
        hidden->setObjectName(QStringLiteral("OnPageTwo"));
        hidden->setGeometry(0, 0, 30, 20);
        tabs->addTab(page, QStringLiteral("Zwei"));
        const QStringList failures = textsFit(&dialog);
        // Six failures means one per named widget, with no duplicates and nothing from the tab
        // widget or its empty first page.
        QCOMPARE(failures.size(), 6);
        // Every failure line starts with the object name followed by a space, and the regex relies
        // on this. Each name must match exactly one line, so a widget reported twice fails even if
        // the total is six.
        for (const char* name : {"Narrow", "Outside", "Check", "Button", "Box", "OnPageTwo"})
            QVERIFY2(failures.filter(QRegularExpression(QStringLiteral("^%1 ").arg(QLatin1String(name)))).size() == 1,
                     qPrintable(failures.join(u'\n')));
        // Besides the object name, a failure quotes the cut text itself in double quotes.
        QVERIFY(failures.filter(QStringLiteral("\"Passiven Modus verwenden:\"")).size() == 1);
        // Checking the label on the second page must not leave that page selected.
        QCOMPARE(tabs->currentIndex(), 0); // left as it was
    }

    // A word-wrapped label needs height for all its wrapped lines, not just the width of one. At
    // 120 by 16 the sentence needs more than one line and is reported once. At 190 by 90 it fits.
    void wrappedLabelNeedsItsHeight()
    {
        QDialog dialog;
        dialog.resize(200, 100);
        auto* label =
            new QLabel(QStringLiteral("Ein langer Hinweis, der über mehrere Zeilen umbrochen wird."), &dialog);
        label->setObjectName(QStringLiteral("Hint"));
        label->setWordWrap(true);
        label->setGeometry(0, 0, 120, 16);
        QCOMPARE(textsFit(&dialog).size(), 1);
        label->setGeometry(0, 0, 190, 90);
        QVERIFY(textsFit(&dialog).isEmpty());
    }

    // Qt's default tab order is the order of construction: A, B, Memo, C. Each pair in the table
    // is (from, to), meaning Tab pressed in the first widget must move focus to the second. Only
    // the pairs listed are checked.
    void tabOrderFollowsTheTable()
    {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* a = edit(&dialog, "A");
        auto* b = edit(&dialog, "B");
        auto* memo = new QPlainTextEdit(&dialog);
        memo->setObjectName(QStringLiteral("Memo"));
        auto* c = edit(&dialog, "C");
        layout->addWidget(a);
        layout->addWidget(b);
        layout->addWidget(memo);
        layout->addWidget(c);
        QVERIFY(tabOrder(&dialog, {{"A", "B"}, {"B", "Memo"}}).isEmpty());

        // a memo that swallows Tab is reported, and passes once Tab moves on
        QStringList failures = tabOrder(&dialog, {{"Memo", "C"}});
        // By default QPlainTextEdit takes Tab as input, so focus stays in the memo. The message
        // then names the memo as its own successor.
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.at(0).startsWith(QStringLiteral("Tab in Memo goes to Memo")), qPrintable(failures.at(0)));
        // With setTabChangesFocus, Tab leaves the editor, so the same pair now passes.
        memo->setTabChangesFocus(true);
        QVERIFY(tabOrder(&dialog, {{"Memo", "C"}}).isEmpty());

        // an order against the eye and an unknown name
        QWidget::setTabOrder(a, c);
        // setTabOrder(a, c) puts C straight after A, so the A to B pair fails. The second pair
        // names a widget that does not exist. The two failures come in table order.
        failures = tabOrder(&dialog, {{"A", "B"}, {"A", "Nowhere"}});
        QCOMPARE(failures.size(), 2);
        QVERIFY2(failures.at(0).startsWith(QStringLiteral("Tab in A goes to C")), qPrintable(failures.at(0)));
        QVERIFY(failures.at(1).contains(QStringLiteral("missing")));
    }
};

// QTEST_MAIN supplies main() and creates the application object that the widgets need.
QTEST_MAIN(TestDialogChecks)
#include "tst_dialogchecks.moc"
