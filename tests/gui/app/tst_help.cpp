/*
 * Tests the help wiring against the manual shipped in the source tree. initTestCase copies that
 * manual into a temporary installation folder. It also routes every file URL through
 * QDesktopServices to openUrl, so no browser starts and each test can read which file and fragment
 * the program asked for. The tests press F1 in single windows and trigger the main window's help
 * entries, then compare the fragment in the captured URL. The data-driven tests also check that
 * every expected topic exists as an id in the manual and that each picture it references exists
 * next to it.
 */
#include "app/helpmodule.h"
#include "app/shopexplorer.h"
#include "app/shopnew.h"
#include "app/shoptyp.h"
#include "editors/pricedialog.h"
#include "support/appstate.h"
#include "support/shopregister.h"
#include "support/ui/filedialog.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ladora;

// F1 in a window opens the manual at the topic of that window; the manual has a topic for every window
// and help context the program names.
class TestHelp : public QObject
{
    Q_OBJECT

    QTemporaryDir m_install;
    // m_manualSource is the manual in the source tree; m_manual is the path the help module gives
    // inside the temporary installation, where the copy is placed.
    QString m_manualSource;
    QString m_manual;
    // Every URL passed to openUrl, in order; init empties it before each test, so a count of 1
    // means exactly one open per test.
    QList<QUrl> m_opened;

public slots:
    // Called by name through setUrlHandler, so it must stay a slot taking a const QUrl&.
    void openUrl(const QUrl& url) { m_opened << url; }

private:
    // Gathers the value of every id="..." attribute in the source manual. If the file cannot be
    // opened, the set is empty, so each later contains() check fails and names the topic that is
    // missing.
    QSet<QString> manualAnchors() const
    {
        QFile f(m_manualSource);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString html = QString::fromUtf8(f.readAll());
        QSet<QString> ids;
        // The word boundary keeps attributes whose names only end in "id", such as one called xid,
        // out of the set.
        static const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]+)\""));
        for (auto it = id.globalMatch(html); it.hasNext();)
            ids.insert(it.next().captured(1));
        return ids;
    }

private slots:
    void initTestCase()
    {
        m_manualSource = qEnvironmentVariable("LADORA_SOURCE_DIR") + QStringLiteral("/install/ladora.html");
        // installDir is set after the reset and before helpFilePath() is asked, so m_manual points
        // into the temporary folder.
        appState() = AppState();
        appState().installDir = m_install.path();
        shopRegister().clear();
        m_manual = TDM_Help::helpFilePath();
        // QFile::copy does not overwrite, and the temporary folder is new, so the copy fails only
        // if the source manual cannot be read.
        QVERIFY(QFile::copy(m_manualSource, m_manual));
        // From here on, file URLs go to openUrl; cleanupTestCase removes the handler so it does
        // not outlive this object.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        appState() = AppState();
    }
    void init() { m_opened.clear(); }

    void f1OpensTheTopicOfTheWindow_data()
    {
        // A factory rather than a widget, so each row builds its window inside the test, after
        // init has cleared m_opened.
        QTest::addColumn<std::function<QWidget*()>>("make");
        QTest::addColumn<QString>("topic");
        // A window with a help context number is found by "hc" plus that number, here 11512 gives
        // "hc11512"; the other rows use the class name.
        QTest::newRow("dialog with a help context")
            << std::function<QWidget*()>([] { return new TShopPreisForm; }) << "hc11512";
        QTest::newRow("start dialog") << std::function<QWidget*()>([] { return new TShopTypForm; }) << "TShopTypForm";
        QTest::newRow("new shop") << std::function<QWidget*()>([] { return new TShopNewForm; }) << "TShopNewForm";
        QTest::newRow("file dialog") << std::function<QWidget*()>([] {
            return new FileDialog(nullptr, FileDialog::Kind::Open, QStringLiteral("Öffnen"), QDir::tempPath(), {});
        }) << "FileDialog";
    }
    void f1OpensTheTopicOfTheWindow()
    {
        QFETCH(std::function<QWidget*()>, make);
        QFETCH(QString, topic);
        TDM_Help help;
        QVERIFY(help.available());
        std::unique_ptr<QWidget> window(make());
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // F1 goes to the focused child, where a real key press would land, and falls back to the
        // window itself when nothing has focus.
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window.get();
        QTest::keyClick(focus, Qt::Key_F1);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().toLocalFile(), m_manual);
        QCOMPARE(m_opened.first().fragment(), topic);
        // Opening the right fragment is not enough; the fragment must also exist as an id in the
        // manual.
        QVERIFY2(manualAnchors().contains(topic), qPrintable(topic));
    }

    void helpMenuOpensTheMainWindowsTopic()
    {
        TDM_Help help;
        TShopExplorerForm explorer;
        QAction* entry = explorer.action(QStringLiteral("ActionHelp"));
        QVERIFY(entry);
        // The menu entry carries F1 itself, so the main window's topic is reached both by the key
        // and by the menu.
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F1));
        entry->trigger();
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().fragment(), QStringLiteral("TShopExplorerForm"));
        explorer.action(QStringLiteral("ActionHelpKeywords"))->trigger();
        // The keyword entry opens the "stichworte" anchor instead of the window's topic.
        QCOMPARE(m_opened.last().fragment(), QStringLiteral("stichworte"));
    }

    void manualHasEveryTopic_data()
    {
        QTest::addColumn<QString>("topic");
        // the help context numbers of the program's windows, pages and commands
        for (int id :
             {11140, 11150, 11175, 11210, 11220, 11221, 11230, 11231, 11240, 11241, 11242, 11243, 11244, 11245, 11246,
              11250, 11251, 11252, 11260, 11270, 11310, 11320, 11330, 11340, 11350, 11360, 11370, 11380, 11410, 11420,
              11430, 11440, 11510, 11512, 11520, 11521, 11522, 11600, 11621, 18102, 18103, 18106, 18107})
            QTest::newRow(qPrintable(QString::number(id))) << QStringLiteral("hc%1").arg(id);
        // windows without a number are found by their class name
        for (const char* cls : {"TShopExplorerForm",
                                "TShopTypForm",
                                "TShopNewForm",
                                "TShopSelectorForm",
                                "TSplashForm",
                                "TFTPLoginForm",
                                "TShopGeneratorForm",
                                "TShopImportProductForm",
                                "TDesignSelectorForm",
                                "TPoolSelectorForm",
                                "TDesignWindowForm",
                                "TColorPicker",
                                "TEditDesignFontForm",
                                "TEditDesignAlignForm",
                                "TEditDesignBorderStyleForm",
                                "TEditDesignFrameForm",
                                "TEditDesignFrameCenterForm",
                                "TEditDesignFrameMiddleForm",
                                "TEditDesignHyperlinkForm",
                                "TEditDesignMenuForm",
                                "TEditDesignPosForm",
                                "TEditDesignRepeatForm",
                                "TEditDesignScrollbarForm",
                                "TEditDesignSizeForm",
                                "TTextSearchDialog",
                                "TTextReplaceDialog",
                                "TConfirmReplaceDialog",
                                "TStrEditDlg",
                                "TPicturePreviewForm",
                                "TUpgradeForm",
                                "FileDialog",
                                "stichworte"})
            QTest::newRow(cls) << QString::fromLatin1(cls);
    }
    void manualHasEveryTopic()
    {
        QFETCH(QString, topic);
        QVERIFY2(manualAnchors().contains(topic), qPrintable(topic));
    }

    void manualPicturesExist()
    {
        QFile f(m_manualSource);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // Only src given first and double-quoted right after "<img " is matched; pictures written
        // another way are not checked here.
        static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
        int pictures = 0;
        // pictures is counted after each checked match.
        for (auto it = img.globalMatch(html); it.hasNext(); ++pictures) {
            const QString src = it.next().captured(1);
            // A src is resolved against the manual's own folder, so relative picture paths must
            // sit beside or below it.
            QVERIFY2(QFileInfo(QFileInfo(m_manualSource).dir().filePath(src)).isFile(), qPrintable(src));
        }
        // Guards against the pattern matching nothing, which would let the loop pass without
        // checking a single picture.
        QVERIFY(pictures > 0);
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
