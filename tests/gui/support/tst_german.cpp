/*
 * Checks that, once the program has switched to German, Qt's own texts come out German: the file
 * dialog buttons, the line edit's context menu and number formatting by the default locale.
 * initTestCase switches the language once for the whole run, and every later slot depends on it;
 * if switching fails, the failure message shows qtTranslationsDir().
 */
#include "support/language.h"
#include "support/ui/filedialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace ladora;

namespace {
// Reduces a button or action text to what the user reads. It keeps only what comes before the
// first tab, which drops the shortcut, and then removes every mnemonic ampersand. For example,
// "&Rückgängig\tCtrl+Z" becomes "Rückgängig".
QString plain(QString text)
{
    text = text.section(QLatin1Char('\t'), 0, 0);
    return text.remove(QLatin1Char('&'));
}
} // namespace

// What Qt itself shows reads German once the program has started.
class TestGerman : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(useGermanLanguage(QCoreApplication::instance()), qPrintable(qtTranslationsDir())); }

    void fileDialogButtons()
    {
        QTemporaryDir dir;
        FileDialog open(nullptr, FileDialog::Kind::Open, QStringLiteral("Datei öffnen"), dir.path(), {});
        // The button box is found among the dialog's child widgets. The QVERIFYs stop the slot
        // before a missing button would be dereferenced.
        auto* box = open.findChild<QDialogButtonBox*>();
        QVERIFY(box);
        QVERIFY(box->button(QDialogButtonBox::Open));
        QCOMPARE(plain(box->button(QDialogButtonBox::Open)->text()), QStringLiteral("Öffnen"));
        QCOMPARE(plain(box->button(QDialogButtonBox::Cancel)->text()), QStringLiteral("Abbrechen"));

        FileDialog save(nullptr, FileDialog::Kind::Save, QStringLiteral("Speichern"), dir.path(), {});
        auto* saveBox = save.findChild<QDialogButtonBox*>();
        QVERIFY(saveBox && saveBox->button(QDialogButtonBox::Save));
        QCOMPARE(plain(saveBox->button(QDialogButtonBox::Save)->text()), QStringLiteral("Speichern"));
    }

    void textFieldMenu()
    {
        QLineEdit edit;
        edit.setText(QStringLiteral("Text"));
        // The caller owns the menu that createStandardContextMenu returns, so unique_ptr deletes
        // it.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList entries;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator())
                entries << plain(a->text());
        }
        QVERIFY2(entries.contains(QStringLiteral("Rückgängig")), qPrintable(entries.join(u',')));
        QVERIFY2(entries.contains(QStringLiteral("Einfügen")), qPrintable(entries.join(u',')));
    }

    // The default locale puts a dot between thousands and a comma before decimals, so 1234.5 with
    // two decimals becomes "1.234,50".
    void germanNumbers() { QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50")); }
};

QTEST_MAIN(TestGerman)
#include "tst_german.moc"
