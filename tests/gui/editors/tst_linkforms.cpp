// The category editor, the link page editor with its position window and presentation dialog, and
// the link sorting, opened from the explorer on a shop of their own; what they write is read back
// from the tree and the link table and found in the generated shop.
#include "app/explorertree.h"
#include "app/shopsortierung.h"
#include "common/dialogchecks.h"
#include "design/designvars.h"
#include "editorfixture.h"
#include "editors/categoryform.h"
#include "editors/darstellungform.h"
#include "editors/infolinksform.h"
#include "editors/linkframe.h"
#include "editors/linkparts.h"
#include "editors/linkpositionform.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace ladora;
using ladora::test::EditorFixture;
using ladora::test::whenModal;

namespace {

// Searches every tree node for one whose id cell equals the number as text; returns null when none
// has it.
TShopTreeItem* nodeWithId(EditorFixture& fx, int id)
{
    for (TShopTreeItem* n : fx.explorer->tree()->allNodes())
        if (n->cell(CellId) == QString::number(id))
            return n;
    return nullptr;
}

// Opens the category editor from the explorer on the node and runs work in it.
bool editFromExplorer(EditorFixture& fx, TShopTreeItem* node, std::function<void(TShopEditCategoryForm*)> work)
{
    // The node is made current first, so the edit command both targets it and takes its enabled
    // state from it.
    fx.explorer->tree()->setCurrentItem(node);
    bool ran = false;
    // The modal hook is queued before the trigger, because the trigger blocks until the editor
    // closes.
    whenModal<TShopEditCategoryForm>(std::move(work), &ran);
    QAction* edit = fx.explorer->action(QStringLiteral("ActionEditCategory"));
    // A disabled command returns false without opening the editor.
    if (!edit->isEnabled())
        return false;
    edit->trigger();
    // True only when the editor appeared and work ran in it.
    return ran;
}

// Opens "Links bearbeiten" on a page from the "Links" menu and runs work in it.
bool linksFromMenu(EditorFixture& fx, int page, std::function<void(TShopEditInfoLinksForm*)> work)
{
    bool ran = false;
    whenModal<TShopEditInfoLinksForm>(std::move(work), &ran);
    // Each page has its own command, "ActionLinks" followed by the page number, for example
    // "ActionLinks2" for page 2.
    QAction* entry = fx.explorer->action(QStringLiteral("ActionLinks%1").arg(page));
    if (!entry->isEnabled())
        return false;
    entry->trigger();
    return ran;
}

// Returns the column of the lowest-id row with the given kennung. The column name is put into the
// query text, while kennung is bound; callers pass the page number as kennung.
QVariant linkValue(EditorFixture& fx, const QString& column, int kennung)
{
    return fx.value(QStringLiteral("select %1 from link where kennung=? order by id").arg(column), {kennung});
}

QString linkColumn(EditorFixture& fx, const QString& column, int kennung)
{
    return linkValue(fx, column, kennung).toString();
}

} // namespace

class TestLinkForms : public QObject
{
    Q_OBJECT

private slots:
    // Edits two demo categories from the explorer, reads the tree cells back and looks for the
    // results in the generated shop.
    void categoryEditedAndGenerated()
    {
        EditorFixture fx;
        if (!fx.create(QStringLiteral("DemoShop")))
            QSKIP("the shop templates are not built");
        QString title;
        bool focusOnName = false;
        // Node 3 is the one the editor titles "Kräuter", as the title check below shows.
        QVERIFY(editFromExplorer(fx, nodeWithId(fx, 3), [&](TShopEditCategoryForm* f) {
            title = f->windowTitle();
            focusOnName = f->focusWidget() == f->NameEdit;
            // Quotes and an ampersand in the heading test how the generated page escapes it.
            f->UeberschriftEdit->setText(QStringLiteral("Kräuter für \"Küche\" & 'Balkon'"));
            f->BeschreibungEdit->setPlainText(QStringLiteral("Frisch <b>getopft</b>.\nJede Woche neu."));
            f->ImageEdit->setText(QStringLiteral("kat_pflanzen.jpg"));
            // Alignment index 1 is written as "center", as the tree cell check below shows.
            f->AlignCombo->setCurrentIndex(1);
            Messages::setNextAnswer(MsgAnswer::Yes);
            f->OkBtn->click();
        }));
        QCOMPARE(title, QStringLiteral("Kategorie bearbeiten [Kräuter]"));
        QVERIFY(focusOnName);
        TShopTreeItem* herbs = nodeWithId(fx, 3);
        QCOMPARE(herbs->cell(CellHeading), QStringLiteral("Kräuter für \"Küche\" & 'Balkon'"));
        QCOMPARE(herbs->cell(CellPicture), QStringLiteral("kat_pflanzen.jpg"));
        QCOMPARE(herbs->cell(CellAlignment), QStringLiteral("center"));

        // an external category that opens in a new window
        QVERIFY(editFromExplorer(fx, nodeWithId(fx, 4), [](TShopEditCategoryForm* f) {
            f->ExternCheck->click();
            f->ExternPage->LinkEdit->setText(QStringLiteral("https://example.com/stauden"));
            f->InfofensterCheck->click();
            Messages::setNextAnswer(MsgAnswer::Yes);
            f->OkBtn->click();
        }));
        // Both flags are stored as "Y".
        QCOMPARE(nodeWithId(fx, 4)->cell(CellExternal), QStringLiteral("Y"));
        QCOMPARE(nodeWithId(fx, 4)->cell(CellInfoWindow), QStringLiteral("Y"));

        QString error;
        QCOMPARE(fx.generate(&error), RunResult::Success);
        // Node 3's page is s3.html; the heading may come out either escaped or as typed, and both
        // are accepted.
        const QString page = fx.exported(QStringLiteral("s3.html"));
        QVERIFY(page.contains(QStringLiteral("Frisch <b>getopft</b>.")));
        QVERIFY(page.contains(QStringLiteral("kat_pflanzen.jpg")));
        QVERIFY(page.contains(QStringLiteral("Kräuter für &quot;Küche&quot; &amp; 'Balkon'")) ||
                page.contains(QStringLiteral("Kräuter für \"Küche\" & 'Balkon'")));
        const QString tree = fx.exported(QStringLiteral("js/js_tree_nodes.js"));
        const qsizetype at = tree.indexOf(QStringLiteral("https://example.com/stauden"));
        QVERIFY2(at >= 0, qPrintable(tree.left(2000)));
        // The "_blank" target must follow within 200 characters of the external link in the tree
        // script.
        QVERIFY(tree.mid(at, 200).contains(QStringLiteral("_blank")));
        // The external category gets no page file of its own.
        QVERIFY(!QFileInfo::exists(fx.exportDir() + QStringLiteral("/s4.html")));
    }

    void categoryEditorRules()
    {
        EditorFixture fx;
        if (!fx.create())
            QSKIP("the shop templates are not built");
        // With no window sizes in the design, "Standardwerte" is expected to fill in 630 by 510.
        designVars().set("WidthWindow", QString());
        designVars().set("HeightWindow", QString());
        // The node is built in memory, so each block below opens the editor without the explorer;
        // the HTML in the caption is dropped from the window title.
        TShopTreeNode node;
        node.caption = QStringLiteral("<b>Rosen</b>");
        node.setCell(CellId, QStringLiteral("12"));
        node.setCell(CellAlignment, QStringLiteral("Rechts"));
        node.setCell(CellMetaMode, QStringLiteral("2"));
        node.setCell(CellMetaTags, QStringLiteral("<META NAME=\"keywords\" CONTENT=\"rosen\">"));

        {
            // an older tree's "Rechts": shown, unchanged close asks nothing and writes "right"
            TShopEditCategoryForm f(nullptr, node, true);
            QCOMPARE(f.windowTitle(), QStringLiteral("Kategorie bearbeiten [Rosen]"));
            QCOMPARE(f.AlignCombo->currentText(), QStringLiteral("Rechts"));
            QVERIFY(!f.DiscardBtn->isEnabled());
            // The message count taken before OK shows that an unchanged close raises nothing.
            const int boxes = Messages::count();
            f.OkBtn->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
            QCOMPARE(Messages::count(), boxes);
            // Values are written to a copy, so node stays as opened for the later blocks.
            TShopTreeNode out = node;
            f.values().writeTo(&out);
            QCOMPARE(out.cell(CellAlignment), QStringLiteral("right"));
        }
        {
            // external without a link is refused on the link field; the dialog stays
            TShopEditCategoryForm f(nullptr, node, true);
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            // the mode away from "* Definieren" keeps the text, which is still written
            f.MetatagsGroupEdit->button(3)->click();
            QVERIFY(!f.MetatagsEdit->isEnabled());
            QVERIFY(!f.MetatagGeneratorBtn->isEnabled());
            // Going external switches to page 1, disables page 0 and gives the info window box its
            // new-window caption.
            f.ExternCheck->click();
            QVERIFY(f.DiscardBtn->isEnabled());
            QCOMPARE(f.PageControl->currentIndex(), 1);
            QVERIFY(!f.PageControl->isTabEnabled(0));
            QCOMPARE(f.InfofensterCheck->text(), QStringLiteral("In neuem Fenster öffnen"));
            Messages::setNextAnswer(MsgAnswer::Yes);
            f.OkBtn->click();
            QVERIFY(f.isVisible());
            QCOMPARE(Messages::last().text,
                     QStringLiteral("Geben Sie einen Link in Form: http://... bzw. https://... an!"));
            QCOMPARE(QApplication::focusWidget(), f.ExternPage->LinkEdit);

            // "Standardwerte" on a design without window sizes
            f.InfofensterCheck->click();
            QVERIFY(f.ExternPage->PopupPanel->isVisible());
            QVERIFY(!f.ExternPage->TargetEdit->isVisible());
            f.ExternPage->PopupPanel->DefaultsBtn->click();
            QVERIFY(f.ExternPage->PopupPanel->PopupCheck->isChecked());
            QCOMPARE(f.ExternPage->PopupPanel->WidthEdit->text(), QStringLiteral("630"));
            QCOMPARE(f.ExternPage->PopupPanel->HeightEdit->text(), QStringLiteral("510"));
            f.ExternPage->LinkEdit->setText(QStringLiteral("http://example.com"));
            // A width of 1200 is refused with focus on the width field, while 640 is accepted.
            f.ExternPage->PopupPanel->WidthEdit->setText(QStringLiteral("1200"));
            Messages::setNextAnswer(MsgAnswer::Yes);
            f.OkBtn->click();
            QVERIFY(f.isVisible());
            QCOMPARE(QApplication::focusWidget(), f.ExternPage->PopupPanel->WidthEdit);

            f.ExternPage->PopupPanel->WidthEdit->setText(QStringLiteral("640"));
            Messages::setNextAnswer(MsgAnswer::Yes);
            f.OkBtn->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
            TShopTreeNode out = node;
            f.values().writeTo(&out);
            QCOMPARE(out.cell(CellMetaMode), QStringLiteral("3"));
            QCOMPARE(out.cell(CellMetaTags), node.cell(CellMetaTags));
            // The popup cell joins its fields with \r: the checked popup as 1, then the width 640
            // and height 510 as entered.
            QCOMPARE(out.cell(CellPopup), QStringLiteral("1\r640\r510\r0\r0\r0"));
            QCOMPARE(out.cell(CellUrl), QStringLiteral("http://example.com"));
        }
        {
            // "Nein" closes without writing; the discard button brings back what was opened
            TShopEditCategoryForm f(nullptr, node, false);
            QVERIFY(f.MetatagsBox->isHidden());
            QCOMPARE(f.height(), 367);
            f.NameEdit->setText(QStringLiteral("Rosen*"));
            // Discarding restores the caption as opened and disables the discard button again.
            f.DiscardBtnClick();
            QCOMPARE(f.NameEdit->text(), node.caption);
            QVERIFY(!f.DiscardBtn->isEnabled());
            f.NameEdit->setText(QStringLiteral("Rosen*"));
            Messages::setNextAnswer(MsgAnswer::Yes);
            // The star is refused with a message; the next OK, answered No, then rejects the
            // dialog.
            f.OkBtn->click();
            QCOMPARE(Messages::last().text, QStringLiteral("Name unzulässig!\r\rZeichen * ist unzulässig"));
            Messages::setNextAnswer(MsgAnswer::No);
            f.OkBtn->click();
            QCOMPARE(f.result(), int(QDialog::Rejected));
        }
    }

    // One row per link page, 0 to 6, each named by its page caption.
    void eachLinkPageEdited_data()
    {
        QTest::addColumn<int>("page");
        for (int page = 0; page <= 6; ++page)
            QTest::newRow(qPrintable(infoLinkPageCaption(page))) << page;
    }

    void eachLinkPageEdited()
    {
        QFETCH(int, page);
        EditorFixture fx;
        if (!fx.create())
            QSKIP("the shop templates are not built");
        // HTML and single quotes in the link text test how the menu script quotes it.
        const QString text = QStringLiteral("<b>%1</b> 'neu'").arg(infoLinkPageCaption(page));
        int help = 0;
        bool ok = false;
        QVERIFY(linksFromMenu(fx, page, [&](TShopEditInfoLinksForm* f) {
            // The help context must equal infoLinkPageHelp and also 11310 + 10 × page, for example
            // 11330 for page 2.
            help = f->property("helpContext").toInt();
            TLinkFrame* frame = f->frame();
            QCOMPARE(f->PageControl->currentIndex(), page);
            // The own-link page opens with no record, so NavButtons[4] must start one before any
            // text can be typed.
            if (page == LinkOwn) {
                QVERIFY(!frame->LinktextEdit->isEnabled()); // no own link yet
                frame->NavButtons[4]->click();
                QVERIFY(frame->LinktextEdit->isEnabled());
            }
            frame->LinktextEdit->setText(text);
            // Visibility is switched on only where the box can be changed and is still off.
            if (frame->SichtbarCheck->isEnabled() && !frame->SichtbarCheck->isChecked())
                frame->SichtbarCheck->click();
            // MenuBtn places the link in the menu, which the link table then stores as posi "1".
            f->positionWindow()->MenuBtn->click();
            if (page == LinkContact) {
                frame->ScriptEdit->setText(QStringLiteral("https://example.com/cgi-bin/formmail"));
                frame->MailEdit->setText(QStringLiteral("kontakt@example.com"));
                // The first line of the contact window is stored as the Bezeichnung of the
                // LinkContactSent row.
                frame->WindowLines[0][0]->setText(QStringLiteral("Gesendet!"));
            } else if (page == LinkImprint) {
                // Address fields are looked up by name in the frame's map.
                frame->address.value(QStringLiteral("Firmenname"))->setText(QStringLiteral("Gärtnerei Müller"));
                frame->address.value(QStringLiteral("Strasse"))->setText(QStringLiteral("Am Hang 3"));
                frame->address.value(QStringLiteral("Email"))->setText(QStringLiteral("info@example.com"));
            } else if (page == LinkHome) {
                frame->NoHinweiseCheck->click();
            } else if (page == LinkService) {
                // Going external switches the inner pages to the link page, index 1.
                frame->ExternCheck->click();
                QCOMPARE(frame->InnerPages->currentIndex(), 1);
                frame->ExternPage->LinkEdit->setText(QStringLiteral("https://example.com/service"));
            }
            Messages::setNextAnswer(MsgAnswer::Yes);
            f->OkBtn->click();
            // ok is true when OK closed the dialog.
            ok = !f->isVisible();
        }));
        QVERIFY(ok);
        QCOMPARE(help, infoLinkPageHelp(page));
        QCOMPARE(help, 11310 + 10 * page);
        QCOMPARE(linkColumn(fx, QStringLiteral("Linktext"), page), text);
        QCOMPARE(linkColumn(fx, QStringLiteral("posi"), page), QStringLiteral("1"));
        QVERIFY(linkValue(fx, QStringLiteral("Sichtbar"), page).toBool());
        if (page == LinkContact) {
            QCOMPARE(linkColumn(fx, QStringLiteral("Name"), page),
                     QStringLiteral("https://example.com/cgi-bin/formmail"));
            QCOMPARE(linkColumn(fx, QStringLiteral("Email"), page), QStringLiteral("kontakt@example.com"));
            QCOMPARE(linkColumn(fx, QStringLiteral("Bezeichnung"), LinkContactSent), QStringLiteral("Gesendet!"));
        } else if (page == LinkImprint) {
            QCOMPARE(linkColumn(fx, QStringLiteral("Firmenname"), page), QStringLiteral("Gärtnerei Müller"));
            QCOMPARE(linkColumn(fx, QStringLiteral("Strasse"), page), QStringLiteral("Am Hang 3"));
        } else if (page == LinkHome) {
            // the tree's home page node follows at once
            TShopTreeItem* home = fx.explorer->tree()->nodeAt(1);
            QCOMPARE(home->caption(), text);
            // NoHinweise on the home link gives the home node a CellNoFooter of "Y".
            QCOMPARE(home->cell(CellNoFooter), QStringLiteral("Y"));
            QVERIFY(linkValue(fx, QStringLiteral("NoHinweise"), page).toBool());
        } else if (page == LinkService) {
            QVERIFY(linkValue(fx, QStringLiteral("Extern"), page).toBool());
            QCOMPARE(linkColumn(fx, QStringLiteral("Link"), page), QStringLiteral("https://example.com/service"));
        } else if (page == LinkOwn) {
            // The new own link is the only row with kennung 6.
            QCOMPARE(fx.value(QStringLiteral("select count(*) from link where kennung=6")).toInt(), 1);
        }

        if (page == LinkCart)
            return; // the cart needs the shop set up before a run; the setup's own test generates it
        QString error;
        QCOMPARE(fx.generate(&error), RunResult::Success);
        if (page == LinkImprint) {
            // The imprint page is named after the link row's id, as s_<id>.html.
            const QString imprint = QStringLiteral("s_%1.html").arg(linkColumn(fx, QStringLiteral("id"), page));
            QVERIFY(fx.exported(imprint).contains(QStringLiteral("Gärtnerei Müller")));
            QVERIFY(fx.exported(imprint).contains(QStringLiteral("Am Hang 3")));
        }
        // HTML and a quote of the text stay as typed inside the script string of the menu entry
        const QString menu = fx.exported(QStringLiteral("js/js_menu_items.js"));
        // Inside the script string the closing tag's slash is escaped as <\/b>, while the single
        // quotes stay.
        QVERIFY2(menu.contains(QStringLiteral("code:\"<b>%1<\\/b> 'neu'\"").arg(infoLinkPageCaption(page))),
                 qPrintable(menu));
    }

    // Refusals in the link editor keep the current page, and after Cancel the data is left as it
    // was.
    void refusalsKeepThePage()
    {
        EditorFixture fx;
        if (!fx.create())
            QSKIP("the shop templates are not built");
        // The full dump is taken here and compared again after Cancel, showing that nothing was
        // written.
        const QStringList before = fx.dump();
        QString afterStar, afterSwitch;
        int pageAfterSwitch = -1;
        QVERIFY(linksFromMenu(fx, LinkContact, [&](TShopEditInfoLinksForm* f) {
            TLinkFrame* frame = f->frame();
            // A star in the link text is refused with a message, and the dialog stays open.
            frame->LinktextEdit->setText(QStringLiteral("Kontakt*"));
            Messages::setNextAnswer(MsgAnswer::Yes);
            f->OkBtn->click();
            afterStar = Messages::last().text;
            frame->LinktextEdit->setText(QStringLiteral("Kontakt"));
            // An external link with no address is refused when leaving the page, so the tab switch
            // stays on the contact page.
            frame->ExternCheck->click();
            Messages::setNextAnswer(MsgAnswer::Yes);
            f->PageControl->setCurrentIndex(LinkImprint);
            afterSwitch = Messages::last().text;
            pageAfterSwitch = f->PageControl->currentIndex();
            // Cancel closes without writing, as the dump comparison shows.
            f->CancelBtn->click();
        }));
        QCOMPARE(afterStar, QStringLiteral("Linktext unzulässig!\r\rZeichen * ist unzulässig"));
        QCOMPARE(afterSwitch, QStringLiteral("Geben Sie einen Link in Form: http://... bzw. https://... an!"));
        QCOMPARE(pageAfterSwitch, int(LinkContact));
        QCOMPARE(fx.dump(), before);
    }

    // Makes two own links, colours one and deletes the other, then sorts the survivor to the top
    // of the menu and finds it first in the generated menu.
    void ownLinkSortedFirstIntoTheMenu()
    {
        EditorFixture fx;
        if (!fx.create())
            QSKIP("the shop templates are not built");
        // a colour for the presentation: the colour dialog answers at once
        fx.dm()->setColorDialog([](const ColorRequest&, const QColor&, QColor* chosen) {
            *chosen = QColor(0x2E, 0x7D, 0x32);
            // The fixed colour chosen here appears as 2E7D32, the hex of its three components, at
            // the end of the link format checked after the editor closes.
            return true;
        });
        QString deleteQuestion;
        QVERIFY(linksFromMenu(fx, LinkOwn, [&](TShopEditInfoLinksForm* f) {
            TLinkFrame* frame = f->frame();
            // Each pass starts a new own link with NavButtons[4], places it in the menu and clicks
            // NavButtons[6], so Gartentipps, made last, is the one given the presentation below.
            for (const char* text : {"Wegwerfen", "Gartentipps"}) {
                frame->NavButtons[4]->click();
                QCOMPARE(f->positionWindow()->value(), 0); // placed nowhere until a button is clicked
                frame->LinktextEdit->setText(QString::fromLatin1(text));
                f->positionWindow()->MenuBtn->click();
                frame->NavButtons[6]->click();
            }
            // the presentation of the current one: only a colour
            whenModal<TEditDarstellungForm>([](TEditDarstellungForm* d) {
                d->ColorBtn->click();
                d->OkBtn->click();
            });
            // The presentation hook is queued before its button is clicked, for the same reason as
            // the editor's hook.
            frame->DarstellungBtn->click();
            frame->NavButtons[6]->click();
            frame->NavButtons[0]->click(); // first: "Wegwerfen"
            Messages::setNextAnswer(MsgAnswer::Yes);
            // NavButtons[5] asks to delete the current link, and the question is answered Yes.
            frame->NavButtons[5]->click();
            deleteQuestion = Messages::last().text;
            f->OkBtn->click();
        }));
        QCOMPARE(deleteQuestion, QStringLiteral("Link 'Wegwerfen' soll gelöscht werden!\r\rWirklich fortfahren?"));
        // One own link remains after the delete.
        QCOMPARE(fx.value(QStringLiteral("select count(*) from link where kennung=6")).toInt(), 1);
        const int id = fx.value(QStringLiteral("select id from link where kennung=6")).toInt();
        // The format is "lcss" with the row id, five zero fields and the colour, joined by \r; for
        // id 7 that gives "lcss7\r0\r0\r0\r0\r0\r2E7D32".
        QCOMPARE(linkColumn(fx, QStringLiteral("Linkformat"), LinkOwn),
                 QStringLiteral("lcss%1\r0\r0\r0\r0\r0\r2E7D32").arg(id));

        // sorted to the top of the menu with the up button
        QStringList shown;
        QVERIFY(fx.explorer->action(QStringLiteral("ActionSortLinks"))->isEnabled());
        // Queued before the sort command is triggered.
        whenModal<TSortierungForm>([&shown](TSortierungForm* s) {
            QCOMPARE(s->windowTitle(), QStringLiteral("Linkeinträge sortieren..."));
            QListWidget* menu = s->Lists[LinkSortLists::Menu];
            const auto found = menu->findItems(QStringLiteral("Gartentipps"), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            menu->setCurrentItem(found.first());
            QVERIFY(menu->currentRow() > 0);
            // The up button is clicked once for each row the entry starts below the top.
            while (menu->currentRow() > 0)
                s->UpButtons[LinkSortLists::Menu]->click();
            QVERIFY(s->DiscardBtn->isEnabled());
            for (int i = 0; i < menu->count(); ++i)
                shown << menu->item(i)->text();
            Messages::setNextAnswer(MsgAnswer::Yes);
            s->OkBtn->click();
        });
        fx.explorer->action(QStringLiteral("ActionSortLinks"))->trigger();
        QCOMPARE(shown.value(0), QStringLiteral("Gartentipps"));
        // The top of the menu is stored as sort_menu "0".
        QCOMPARE(linkColumn(fx, QStringLiteral("sort_menu"), LinkOwn), QStringLiteral("0"));

        // read again in the same order
        {
            // A new form reads the order back as stored, in the same order and not yet edited.
            TSortierungForm again(nullptr, QStringLiteral("Linkeinträge sortieren..."));
            QStringList read;
            for (int i = 0; i < again.Lists[LinkSortLists::Menu]->count(); ++i)
                read << again.Lists[LinkSortLists::Menu]->item(i)->text();
            QCOMPARE(read, shown);
            QVERIFY(!again.DiscardBtn->isEnabled());
            QVERIFY(!again.Lists[LinkSortLists::Menu]->fontInfo().bold()); // only the group's caption is bold
        }

        QString error;
        QCOMPARE(fx.generate(&error), RunResult::Success);
        const QString menu = fx.exported(QStringLiteral("js/js_menu_items.js"));
        const qsizetype own = menu.indexOf(QStringLiteral("Gartentipps"));
        QVERIFY2(own >= 0, qPrintable(menu));
        // Every other menu entry must come after Gartentipps in the script; an entry missing from
        // the script gives -1 and fails the check.
        for (const QString& other : shown.mid(1))
            QVERIFY2(own < menu.indexOf(other), qPrintable(other));
        // The deleted link is absent from the generated menu.
        QVERIFY(!menu.contains(QStringLiteral("Wegwerfen")));
    }

    void hiddenLinkAbsent()
    {
        EditorFixture fx;
        if (!fx.create())
            QSKIP("the shop templates are not built");
        QVERIFY(linksFromMenu(fx, LinkService, [](TShopEditInfoLinksForm* f) {
            // One click turns the service link's visibility off, as the link table then shows.
            f->frame()->SichtbarCheck->click();
            Messages::setNextAnswer(MsgAnswer::Yes);
            f->OkBtn->click();
        }));
        QVERIFY(!linkValue(fx, QStringLiteral("Sichtbar"), LinkService).toBool());
        QString error;
        QCOMPARE(fx.generate(&error), RunResult::Success);
        // A hidden link leaves no "Service" entry in the menu script.
        QVERIFY(!fx.exported(QStringLiteral("js/js_menu_items.js")).contains(QStringLiteral("Service")));
    }

    // Checks that texts fit and that focus order is right for each editor used in this file, each
    // built without the explorer.
    void readableAndInReadingOrder()
    {
        EditorFixture fx;
        if (!fx.create(QStringLiteral("DemoShop")))
            QSKIP("the shop templates are not built");
        QStringList problems;
        // The category editor is built directly from the node's record.
        TShopTreeNode node = nodeWithId(fx, 2)->record(2);
        TShopEditCategoryForm category(nullptr, node, true);
        problems << test::textsFit(&category);
        problems << test::tabOrder(&category, {{"NameEdit", "DarstellungBtn"},
                                               {"VisibleCheck", "ExternCheck"},
                                               {"ExternCheck", "InfofensterCheck"},
                                               {"UeberschriftEdit", "UntertitleEdit"},
                                               {"UntertitleEdit", "BeschreibungEdit"},
                                               {"ImageEdit", "ImageBtn"},
                                               {"OkBtn", "CancelBtn"}});
        // The link editor on page 0 must have loaded before its first frame is checked.
        TShopEditInfoLinksForm links(nullptr, QStringLiteral("Links bearbeiten"), 0);
        QVERIFY(links.loaded());
        problems << test::textsFit(&links);
        problems << test::tabOrder(links.frame(0), {{"LinktextEdit", "DarstellungBtn"},
                                                    {"SichtbarCheck", "ExternCheck"},
                                                    {"BezeichnungEdit", "UntertitelEdit"},
                                                    {"UntertitelEdit", "AbbildungEdit"},
                                                    {"AbbildungEdit", "AbbildungBtn"}});
        problems << test::textsFit(links.positionWindow());
        TEditDarstellungForm look(nullptr, QStringLiteral("Darstellung bearbeiten [Service]"), QStringLiteral("lcss1"),
                                  QString(), QString());
        problems << test::textsFit(&look);
        problems << test::tabOrder(&look, {{"ImageEdit", "ChooseBtn"},
                                           {"BoldBtn", "ItalicBtn"},
                                           {"ItalicBtn", "UnderlineBtn"},
                                           {"FontCombo", "SizeCombo"},
                                           {"OkBtn", "CancelBtn"}});
        TSortierungForm sort(nullptr, QStringLiteral("Linkeinträge sortieren..."));
        problems << test::textsFit(&sort);
        problems << test::tabOrder(&sort, {{"MenuList", "MenuListUp"}, {"OkBtn", "CancelBtn"}});
        // Problems from every dialog are gathered first and reported together in one failure
        // message.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_MAIN(TestLinkForms)
#include "tst_linkforms.moc"
