/*
 * Exercises the support widgets: message boxes made by the message helpers, the single-line input
 * form, FileDialog with its favourite-folder panel and remembered picture folder, filter
 * conversion and document addresses. Boxes that really open are handled by onNextBox, a polling
 * timer that inspects the first modal QMessageBox and then answers it. Other slots queue answers
 * through Messages::setNextAnswer or FileDialog::setNextFileName so that no box appears, and then
 * read back what was asked through Messages::last() or lastRequest(). initTestCase points the
 * install folder at a temporary directory. init empties both queues and deletes the favourites
 * file before every slot, so no slot inherits another's state.
 */
#include "common/dialogchecks.h"
#include "support/appstate.h"
#include "support/messages.h"
#include "support/ui/editstring.h"
#include "support/ui/filedialog.h"
#include "support/ui/messagebox.h"
#include "support/ui/opendocument.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace ladora;

namespace {

// Runs check on the message box as soon as it is shown, then presses the given button.
void onNextBox(std::function<void(QMessageBox*)> check, QMessageBox::StandardButton press)
{
    // The timer has no parent and deletes itself with deleteLater once it has handled a box. It
    // must be started before the blocking helper call, because the box's own event loop is what
    // lets it fire.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The lambda holds copies of check and press. Because timer is the context object, the
    // connection ends when the timer is deleted.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check, press] {
        // activeModalWidget() gives no QMessageBox until the box is shown, so early ticks return
        // and the timer tries again 10 ms later.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The timer is stopped before check runs, so a later tick cannot handle the same box a
        // second time while check is still processing events, for example the F1 key click.
        timer->stop();
        timer->deleteLater();
        check(box);
        // Escape is not a button the box holds. Sending the key lets the box pick its own escape
        // button, and the data rows use this to check which answer Escape gives.
        if (press == QMessageBox::Escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(press)->click();
    });
    timer->start();
}

// cleanPath drops trailing slashes and "." parts, so the result can be compared with paths built
// by joining strings.
QString folderOf(const FileDialog& d)
{
    return QDir::cleanPath(d.directory().absolutePath());
}

} // namespace

class TestSupportUi : public QObject
{
    Q_OBJECT
private:
    // Lives for the whole test case. The install folder and every folder the slots create lie
    // inside it.
    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        appState().installDir = m_tmp.path();
        // This title is the caption the data rows expect for confirm, confirmOrCancel and error
        // boxes.
        appState().title = QStringLiteral("www.ladora-test.de");
        installWidgetMessageHandler();
    }

    void init()
    {
        Messages::clearNextAnswers();
        FileDialog::clearNextFileNames();
        // Deleting the stored favourites makes each slot start with an empty favourites list and
        // no remembered picture folder; favouritesPanel relies on this when it expects an empty
        // combo.
        QFile::remove(FavoriteFolders::storagePath());
    }

    // kind selects the helper in the switch below: 0 is confirm, 1 is confirmOrCancel, 2 is
    // warningQuestion, 3 is warningWithCancel and 4 is message. icon, buttons and defaultButton
    // are compared with the shown box, press is what onNextBox clicks or sends, and answer is the
    // expected MsgAnswer. Enum values are stored as int.
    void messageBoxLooksAsAsked_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        // The flags are OR-ed together, so they compare directly with standardButtons().
        const int yesNo = QMessageBox::Yes | QMessageBox::No;
        const int yesNoCancel = yesNo | QMessageBox::Cancel;
        QTest::newRow("confirm") << 0 << "www.ladora-test.de" << int(QMessageBox::Question) << yesNo
                                 << int(QMessageBox::Yes) << int(QMessageBox::No) << int(MsgAnswer::No);
        QTest::newRow("confirm or cancel")
            << 1 << "www.ladora-test.de" << int(QMessageBox::Question) << yesNoCancel << int(QMessageBox::Yes)
            << int(QMessageBox::Cancel) << int(MsgAnswer::Cancel);
        // warningQuestion makes No the default, yet pressing Yes still gives Yes.
        QTest::newRow("warning question, No default")
            << 2 << "Achtung" << int(QMessageBox::Warning) << yesNo << int(QMessageBox::No) << int(QMessageBox::Yes)
            << int(MsgAnswer::Yes);
        // On a Yes/No box without Cancel, Escape must yield No.
        QTest::newRow("warning question, Escape is No")
            << 2 << "Achtung" << int(QMessageBox::Warning) << yesNo << int(QMessageBox::No) << int(QMessageBox::Escape)
            << int(MsgAnswer::No);
        // Once Cancel is present, Escape yields Cancel, which is also the default button here.
        QTest::newRow("warning with cancel, Cancel default")
            << 3 << "Achtung" << int(QMessageBox::Warning) << yesNoCancel << int(QMessageBox::Cancel)
            << int(QMessageBox::Escape) << int(MsgAnswer::Cancel);
        QTest::newRow("error message") << 4 << "www.ladora-test.de" << int(QMessageBox::Critical)
                                       << int(QMessageBox::Ok) << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                                       << int(MsgAnswer::Ok);
    }
    void messageBoxLooksAsAsked()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, press);
        QFETCH(int, answer);

        // seen proves that a box was actually shown rather than answered from a queue. A QCOMPARE
        // that fails inside the lambda is recorded but only leaves the lambda, so the button is
        // still pressed and the helper call below returns.
        bool seen = false;
        onNextBox(
            [&](QMessageBox* box) {
                seen = true;
                QCOMPARE(box->windowTitle(), caption);
                QCOMPARE(int(box->icon()), icon);
                QCOMPARE(int(box->standardButtons()), buttons);
                QVERIFY(box->defaultButton());
                QCOMPARE(int(box->standardButton(box->defaultButton())), defaultButton);
                // The helper receives "\r\n" (see below) but the box shows "\n", so the helpers
                // turn CRLF into LF.
                QCOMPARE(box->text(), QStringLiteral("Zeile 1\nZeile 2"));
                if (auto* yes = box->button(QMessageBox::Yes))
                    QCOMPARE(yes->text(), QStringLiteral("&Ja"));
            },
            QMessageBox::StandardButton(press));

        const QString text = QStringLiteral("Zeile 1\r\nZeile 2");
        // Starts as Ok because case 4 returns nothing, and the "error message" row expects
        // MsgAnswer::Ok.
        MsgAnswer result = MsgAnswer::Ok;
        switch (kind) {
        case 0:
            result = confirm(text) ? MsgAnswer::Yes : MsgAnswer::No;
            break;
        case 1:
            result = confirmOrCancel(text);
            break;
        case 2:
            result = warningQuestion(QStringLiteral("Achtung"), text) ? MsgAnswer::Yes : MsgAnswer::No;
            break;
        case 3:
            result = warningWithCancel(QStringLiteral("Achtung"), text);
            break;
        case 4:
            // 4711 is passed as the message's help id, the same kind of id that
            // messageKeepsHelpIdAndRestoresMinimisedWindow checks.
            message(text, MsgType::Error, 4711);
            break;
        }
        QVERIFY(seen);
        QCOMPARE(int(result), answer);
    }

    // A window manager draws the caption in bold beside an icon and three buttons; a short text must
    // not leave the box too narrow for its caption. An address in the message is a link that can
    // also be selected and copied; the text around it stays plain, whatever it holds.
    void messageBoxShowsWholeCaptionAndLink()
    {
        const QString caption = QStringLiteral("www.ladora-testshop-mit-einem-langen-namen.de");
        const QString address = QStringLiteral("http://127.0.0.1:4711/index.html?a=1&b=2");
        int width = 0;
        QString shown;
        Qt::TextInteractionFlags flags;
        onNextBox(
            [&](QMessageBox* box) {
                width = box->width();
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                QVERIFY(label);
                shown = label->text();
                flags = label->textInteractionFlags();
            },
            QMessageBox::Ok);
        MessageRequest r;
        r.type = MsgType::Warning;
        r.caption = caption;
        // The text holds markup on purpose, to check that it is shown literally and not rendered.
        r.text = QStringLiteral("Kurz <b>!</b>");
        r.link = address;
        Messages::show(r);

        // The expected minimum width is the caption measured in the bold title-bar font, plus one
        // title-bar-height square for each of four items: the icon and three buttons.
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        QVERIFY2(width >= QFontMetrics(font).horizontalAdvance(caption) + 4 * titleBar,
                 qPrintable(QStringLiteral("box is %1 px wide").arg(width)));
        // The label is rich text: the message is HTML-escaped, so "<b>" shows as "&lt;b&gt;", and
        // a "<br>" separates it from the link.
        QVERIFY2(shown.startsWith(QLatin1String("Kurz &lt;b&gt;!&lt;/b&gt;<br>")), qPrintable(shown));
        // The href holds the escaped address, so the "&" in the query appears as "&amp;".
        QVERIFY2(shown.contains(QStringLiteral("<a href=\"%1\">").arg(address.toHtmlEscaped())), qPrintable(shown));
        QVERIFY(flags.testFlag(Qt::LinksAccessibleByMouse));
        QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
    }

    void messageKeepsHelpIdAndRestoresMinimisedWindow()
    {
        QMainWindow main;
        // The message must bring the minimised main window back; the check records this while the
        // box is open.
        main.showMinimized();
        QVERIFY(main.isMinimized());
        int helpAsked = 0;
        // The handler records the help id that F1 asks for.
        setMessageHelpHandler([&helpAsked](int id) { helpAsked = id; });
        bool restored = false;
        QVariant helpId;
        onNextBox(
            [&](QMessageBox* box) {
                restored = !main.isMinimized();
                helpId = box->property("helpId");
                // F1 is sent while the box is still open, so the help handler runs before
                // onNextBox presses Ok.
                QTest::keyClick(box, Qt::Key_F1);
            },
            QMessageBox::Ok);
        message(QStringLiteral("Hinweis"), MsgType::Information, 11512);
        QVERIFY(restored);
        QCOMPARE(helpId.toInt(), 11512);
        QCOMPARE(helpAsked, 11512);
        // The handler captures the local helpAsked by reference, so it is removed before that
        // variable goes out of scope.
        setMessageHelpHandler({});
    }

    void queuedAnswersNeverShowABox()
    {
        // No onNextBox is set up here, so a box that opened anyway would block the slot. The
        // queued No answers confirm, and Messages::last() still records the request.
        Messages::setNextAnswer(MsgAnswer::No);
        QVERIFY(!confirm(QStringLiteral("Sicher?")));
        QCOMPARE(Messages::last().text, QStringLiteral("Sicher?"));
    }

    void inputDialogRefusesBlanksOnly()
    {
        Messages::resetLog();
        // The queued Ok answers the "empty name" message that the blank text triggers.
        Messages::setNextAnswer(MsgAnswer::Ok);
        TShopEditStringForm form;
        form.emptyMessage = QStringLiteral("Geben Sie einen Kategorienamen an!");
        QCOMPARE(form.Label->text(), QStringLiteral("Bezeichnung:"));
        QCOMPARE(form.Edit->maxLength(), 50);
        form.Edit->setText(QStringLiteral("   "));
        form.OkBtnClick();
        // result() starts at 0, which is QDialog::Rejected, so this only shows that the form was
        // not accepted.
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(Messages::last().text, form.emptyMessage);
        QCOMPARE(Messages::last().type, MsgType::Information);
        form.Edit->setText(QStringLiteral("  Rosen"));
        form.OkBtnClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Only a text made entirely of blanks is refused; leading blanks are kept in an accepted
        // text.
        QCOMPARE(form.Edit->text(), QStringLiteral("  Rosen"));
        form.setMaxLength(0); // no limit: a long shop name fits
        form.Edit->setText(QString(300, QLatin1Char('x')));
        QCOMPARE(form.Edit->text().size(), 300);
    }

    void inputDialogLayout()
    {
        TShopEditStringForm form;
        form.setWindowTitle(QStringLiteral("Neue Unterkategorie"));
        form.Label->setText(QStringLiteral("Kategoriename:"));
        // textsFit lists every text that does not fit its widget, and tabOrder lists every focus
        // step that differs from the given pairs, which close the cycle Edit → OkBtn → CancelBtn →
        // Edit.
        const QStringList cut = test::textsFit(&form);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        const QStringList order =
            test::tabOrder(&form, {{"Edit", "OkBtn"}, {"OkBtn", "CancelBtn"}, {"CancelBtn", "Edit"}});
        QVERIFY2(order.isEmpty(), qPrintable(order.join(u'\n')));
    }

    void inputDialogHooksActLikeTheUser()
    {
        TShopEditStringForm::clearHooks();
        Messages::resetLog();
        // Two Ok answers are queued, one for each blank-text refusal below: the first during the
        // first ask call and the second during the last one.
        for (int i = 0; i < 2; ++i)
            Messages::setNextAnswer(MsgAnswer::Ok);
        // a blank answer is refused with the message and the next one taken, cut at the length
        TShopEditStringForm::setNextText(QStringLiteral("  "));
        TShopEditStringForm::setNextText(QStringLiteral("Gartengeräte und Zubehör"));
        QString text = QStringLiteral("Neue Kategorie");
        QVERIFY(TShopEditStringForm::ask(nullptr, QStringLiteral("Neue Hauptkategorie"),
                                         QStringLiteral("Kategoriename:"), 11410, &text,
                                         QStringLiteral("Geben Sie einen Kategorienamen an!"), 11));
        // maxLength 11 cuts "Gartengeräte und Zubehör" to its first 11 characters, which give
        // "Gartengerät".
        QCOMPARE(text, QStringLiteral("Gartengerät"));
        // The log was reset above, so exactly one message, the refusal of the blank text, belongs
        // to this ask call.
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().text, QStringLiteral("Geben Sie einen Kategorienamen an!"));
        QCOMPARE(Messages::last().type, MsgType::Information);
        // shownTexts holds the start text the form was opened with.
        QCOMPARE(TShopEditStringForm::shownTexts(), QStringList{QStringLiteral("Neue Kategorie")});
        const auto asked = TShopEditStringForm::lastRequest();
        QCOMPARE(asked.caption, QStringLiteral("Neue Hauptkategorie"));
        QCOMPARE(asked.helpContext, 11410);
        QCOMPARE(asked.maxLength, 11);
        // "Abbruch", and a queue that runs dry, leave the text alone
        TShopEditStringForm::setNextText(QString());
        QVERIFY(!TShopEditStringForm::ask(nullptr, QStringLiteral("Shop umbenennen"), QStringLiteral("Neuer Shopname:"),
                                          0, &text, QStringLiteral("Geben Sie einen Namen an!"), 0));
        // A blank text is refused with the second queued Ok, after which the queue is empty, so
        // ask returns false as well.
        TShopEditStringForm::setNextText(QStringLiteral(" "));
        QVERIFY(!TShopEditStringForm::ask(nullptr, QStringLiteral("Shop umbenennen"), QStringLiteral("Neuer Shopname:"),
                                          0, &text, QStringLiteral("Geben Sie einen Namen an!"), 0));
        QCOMPARE(text, QStringLiteral("Gartengerät"));
        QCOMPARE(Messages::last().text, QStringLiteral("Geben Sie einen Namen an!"));
    }

    void fileNameHook()
    {
        // Queued names are used in order by whichever getter runs next, and an empty name stands
        // for cancel.
        FileDialog::setNextFileName(QStringLiteral("/x/a.csv"));
        FileDialog::setNextFileName(QString());
        QCOMPARE(FileDialog::getOpenFileName(nullptr, QStringLiteral("Import")), QStringLiteral("/x/a.csv"));
        QCOMPARE(FileDialog::getSaveFileName(nullptr, QStringLiteral("Export")), QString()); // cancelled

        const QString pics = m_tmp.path() + QStringLiteral("/bilder");
        QVERIFY(QDir().mkpath(pics));
        FileDialog::setNextFileName(pics + QStringLiteral("/rose.jpg"));
        QCOMPARE(FileDialog::getOpenPictureName(nullptr), pics + QStringLiteral("/rose.jpg"));
        // A fresh FavoriteFolders reads storage, which shows that choosing a picture stored the
        // picture's folder.
        FavoriteFolders fav;
        fav.load();
        QCOMPARE(fav.picturePath(), pics);
    }

    void favouritesPanel()
    {
        const QString a = m_tmp.path() + QStringLiteral("/Alpha");
        const QString b = m_tmp.path() + QStringLiteral("/beta");
        QVERIFY(QDir().mkpath(a));
        QVERIFY(QDir().mkpath(b));

        FileDialog dlg(nullptr, FileDialog::Kind::Open, QStringLiteral("Öffnen"), a, QString());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* label = dlg.findChild<QLabel*>(QStringLiteral("FavoritesLabel"));
        QComboBox* combo = dlg.favoritesCombo();
        QPushButton* button = dlg.favoritesButton();
        QVERIFY(label && combo && button);
        QCOMPARE(label->text(), QStringLiteral("Favoriten:"));
        QCOMPARE(combo->maxVisibleItems(), 15);
        QVERIFY(combo->isVisible());
        // The combo is empty because init deleted the stored favourites.
        QCOMPARE(combo->count(), 0);
        QCOMPARE(button->text(), QStringLiteral("<- Hinzu"));

        // The button adds the current folder when that folder is not a favourite, and removes it
        // when it is; its text follows this state.
        button->click(); // add Alpha
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(button->text(), QStringLiteral("&Entfernen"));
        // Removal asks for confirmation first; the queued No keeps the entry and stops the
        // question from blocking.
        Messages::setNextAnswer(MsgAnswer::No); // now it removes, and asks first
        button->click();
        QCOMPARE(Messages::last().caption, QStringLiteral("Bestätigung"));
        QCOMPARE(combo->count(), 1);

        dlg.setDirectory(b);
        // The panel follows directoryEntered. Emitting it with b makes the panel re-check the
        // folder; b is not a favourite, so nothing is selected and the button offers adding.
        emit dlg.directoryEntered(b);
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(button->text(), QStringLiteral("<- Hinzu"));
        button->click(); // add beta: sorted without regard to case
        QCOMPARE(combo->count(), 2);
        // itemData holds the full folder path, and the entries are kept sorted.
        QCOMPARE(combo->itemData(0).toString(), a);
        QCOMPARE(combo->itemData(1).toString(), b);
        QCOMPARE(combo->currentIndex(), 1);

        // Choosing a favourite switches the folder and keeps the typed name.
        auto* nameEdit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameEdit);
        nameEdit->setText(QStringLiteral("preise.csv"));
        // Emitting activated(0) acts as if the user chose the first entry, Alpha.
        emit combo->activated(0);
        QCOMPARE(folderOf(dlg), a);
        QCOMPARE(nameEdit->text(), QStringLiteral("preise.csv"));
        QCOMPARE(button->text(), QStringLiteral("&Entfernen"));

        // Removing asks first, No is the default and keeps the entry.
        Messages::resetLog();
        Messages::setNextAnswer(MsgAnswer::No);
        button->click();
        QCOMPARE(Messages::count(), 1);
        const MessageRequest asked = Messages::last();
        QCOMPARE(asked.caption, QStringLiteral("Bestätigung"));
        QCOMPARE(asked.defaultAnswer, MsgAnswer::No);
        // The question shows the folder with native separators.
        QCOMPARE(asked.text, QStringLiteral("Favoriteneintrag aus dem Listing entfernen\n\nFavoriteneintrag \"%1\"\n"
                                            "soll aus dem Listing entfernt werden!\n\nSind Sie sicher?")
                                 .arg(QDir::toNativeSeparators(a)));
        QCOMPARE(combo->count(), 2);
        Messages::setNextAnswer(MsgAnswer::Yes);
        button->click();
        QCOMPARE(combo->count(), 1);
        QCOMPARE(button->text(), QStringLiteral("<- Hinzu"));

        // The list is saved as group "Favorite-Folders", with "Count" and numbered keys starting
        // at "0" that hold native paths.
        dlg.reject(); // closing writes the list back
        QSettings ini(FavoriteFolders::storagePath(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Favorite-Folders"));
        QCOMPARE(ini.value(QStringLiteral("Count")).toInt(), 1);
        QCOMPARE(ini.value(QStringLiteral("0")).toString(), QDir::toNativeSeparators(b));
    }

    void favouritesDropVanishedFoldersOnOpen()
    {
        const QString keep = m_tmp.path() + QStringLiteral("/keep");
        const QString gone = m_tmp.path() + QStringLiteral("/gone");
        QVERIFY(QDir().mkpath(keep));
        QVERIFY(QDir().mkpath(gone));
        FavoriteFolders fav;
        fav.add(keep);
        fav.add(gone);
        QVERIFY(fav.save());
        // gone is removed only after the list is saved, so the stored list still names it when the
        // dialog opens.
        QVERIFY(QDir(gone).removeRecursively());

        FileDialog dlg(nullptr, FileDialog::Kind::Save, QString(), keep, QString());
        // Favourites whose folders no longer exist are dropped when the dialog is built, leaving
        // only keep.
        QCOMPARE(dlg.favoritesCombo()->count(), 1);
        QCOMPARE(dlg.favoritesCombo()->currentIndex(), 0); // the start folder is a favourite
        QCOMPARE(dlg.favoritesButton()->text(), QStringLiteral("&Entfernen"));
        QCOMPARE(dlg.acceptMode(), QFileDialog::AcceptSave);
    }

    void pictureDialogStartsInLastPictureFolder()
    {
        const QString pics = m_tmp.path() + QStringLiteral("/fotos");
        const QString other = m_tmp.path() + QStringLiteral("/andere");
        QVERIFY(QDir().mkpath(pics));
        QVERIFY(QDir().mkpath(other));
        // An empty file is enough to give the dialog a picture to select in other.
        QFile picture(other + QStringLiteral("/tulpe.png"));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.close();
        FavoriteFolders fav;
        fav.setPicturePath(pics);
        QVERIFY(fav.save());

        {
            FileDialog dlg(nullptr, FileDialog::Kind::Picture, QString(), QString(), QString());
            // With no directory given, a picture dialog starts in the remembered picture folder.
            QCOMPARE(folderOf(dlg), pics);
            dlg.reject(); // cancel keeps the remembered folder
        }
        fav.load();
        QCOMPARE(fav.picturePath(), pics);
        {
            FileDialog dlg(nullptr, FileDialog::Kind::Picture, QString(), QString(), QString());
            dlg.setDirectory(other);
            dlg.selectFile(other + QStringLiteral("/tulpe.png"));
            // Accepting with a file selected in other makes other the remembered picture folder.
            dlg.done(QDialog::Accepted);
        }
        fav.load();
        QCOMPARE(fav.picturePath(), other);
    }

    void filterConversion_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        // Filters given as "description|patterns" pairs become Qt's ";;"-separated form, with each
        // ";" between patterns turned into a space.
        QTest::newRow("picture filter")
            << "Alle (*.png;*.gif;*.jpg)|*.png;*.gif;*.jpg|CompuServe GIF Bild (*.gif)|*.gif"
            << "Alle (*.png *.gif *.jpg);;CompuServe GIF Bild (*.gif)";
        // "*.*" becomes "*" so that names without a dot match too.
        QTest::newRow("all files match names without a dot") << "Alle Dateien (*.*)|*.*"
                                                             << "Alle Dateien (*)";
        // A description without parentheses gets its patterns appended to it.
        QTest::newRow("description without patterns") << "Texte|*.txt"
                                                      << "Texte (*.txt)";
        QTest::newRow("qt form passes") << "Bilder (*.png *.jpg);;Alle (*)"
                                        << "Bilder (*.png *.jpg);;Alle (*)";
    }
    void filterConversion()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(FileDialog::qtFilter(filter), qt);
    }

    void dialogKinds()
    {
        const QString folder = m_tmp.path() + QStringLiteral("/kinds");
        QVERIFY(QDir().mkpath(folder));
        QFile f(folder + QStringLiteral("/alt.gif"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        // A picture dialog given the current picture starts in its folder with it selected.
        FileDialog picture(nullptr, FileDialog::Kind::Picture, QStringLiteral("Bild wählen"), f.fileName(),
                           QStringLiteral("CompuServe GIF Bild (*.gif)|*.gif"));
        QCOMPARE(folderOf(picture), folder);
        QCOMPARE(picture.selectedFiles().value(0), f.fileName());
        QCOMPARE(picture.nameFilters(), QStringList{QStringLiteral("CompuServe GIF Bild (*.gif)")});

        FileDialog chooser(nullptr, FileDialog::Kind::Folder, QString(), folder, QString());
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        QCOMPARE(chooser.fileMode(), QFileDialog::Directory);
        // A folder chooser puts the dialog in Directory mode and hides the favourites combo.
        QVERIFY(!chooser.favoritesCombo()->isVisible());
        chooser.reject();

        // The queued empty name cancels the call. lastRequest() still records its arguments, with
        // dir exactly as it was passed.
        FileDialog::setNextFileName(QString());
        QCOMPARE(FileDialog::getOpenPictureName(nullptr, QStringLiteral("Bild wählen"), QStringLiteral("x|*.gif"),
                                                f.fileName()),
                 QString());
        QCOMPARE(FileDialog::lastRequest().kind, FileDialog::Kind::Picture);
        QCOMPARE(FileDialog::lastRequest().caption, QStringLiteral("Bild wählen"));
        QCOMPARE(FileDialog::lastRequest().dir, f.fileName());
        QCOMPARE(FileDialog::lastRequest().filter, QStringLiteral("x|*.gif"));
    }

    void documentAddresses()
    {
        // A web address stays a web URL, with the scheme lowercased as QUrl does; a local path
        // becomes a file URL, and an empty string gives an invalid URL.
        QCOMPARE(documentUrl(QStringLiteral("HTTPS://www.example.org/a?b=1")).scheme(), QStringLiteral("https"));
        QCOMPARE(documentUrl(QStringLiteral("/tmp/x y.html")), QUrl::fromLocalFile(QStringLiteral("/tmp/x y.html")));
        QVERIFY(!documentUrl(QString()).isValid());
    }
};

QTEST_MAIN(TestSupportUi)
#include "tst_supportui.moc"
