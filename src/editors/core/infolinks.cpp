/*
 * Validates link rows for the link page editor and manages one editor page holding all rows of one
 * kind. InfoLinkPage::open loads the rows through readLinks and copies the first into edit.
 * moveTo, insert and cancel replace edit, and post validates it with checkInfoLink before writing
 * it, together with the two contact window rows on the contact page, in one transaction. m_rows
 * mirrors what is stored, so modified compares edit with the stored row at m_current and the
 * contact windows with their stored copies. applyHomeLinkToNode copies a home-page row into the
 * tree node cells the category editor uses.
 */
#include "editors/core/infolinks.h"

#include "design/popupsettings.h"
#include "design/rendertext.h"
#include "editors/core/categoryedit.h"
#include "editors/core/editorplaces.h"
#include "support/namecheck.h"

#include <QSqlError>

namespace ladora {

namespace {

// Cart and home page rows have no popup settings, so their popup data is not checked.
bool hasPopupSettings(int kennung)
{
    return kennung != LinkCart && kennung != LinkHome;
}

// Wraps pictureOutsideShop into a SetupProblem whose message carries the label and whose field is
// the given key.
SetupProblem checkPicture(const TemplatePlaces& places, const QString& reference, const QString& label,
                          const QString& field)
{
    if (pictureOutsideShop(places, reference))
        return {pictureOutsideMessage(label, reference), field};
    return {};
}

} // namespace

QString infoLinkPageCaption(int kennung)
{
    static const char* const captions[] = {"Service",  "Kontakt", "Warenkorb", "Impressum",
                                           "Homepage", "Sitemap", "Eigene"};
    // Kinds outside 0 to 6 give an empty caption.
    return kennung >= 0 && kennung <= 6 ? QString::fromLatin1(captions[kennung]) : QString();
}

int infoLinkPageHelp(int kennung)
{
    // The help number grows by 10 per kind: kind 0 gives 11310 and kind 2 gives 11330; other kinds
    // give 0.
    return kennung >= 0 && kennung <= 6 ? 11310 + 10 * kennung : 0;
}

QString linkStyleKey(int id)
{
    return QStringLiteral("lcss%1").arg(id);
}

SetupProblem checkInfoLink(const LinkRecord& link, const TemplatePlaces& places)
{
    // Checks stop at the first failure, in this order: text, link, position, popup size, contact
    // or imprint addresses, pictures.
    if (link.linktext.trimmed().isEmpty())
        return {QStringLiteral("Geben Sie einen Linktext an!"), QStringLiteral("Linktext")};
    if (const QString error = textNameError(link.linktext, QStringLiteral("Linktext")); !error.isEmpty())
        return {error, QStringLiteral("Linktext")};
    // Cart and home page links count as not external whatever their extern_ flag says, both here
    // and in the picture check below.
    const bool externalPossible = link.kennung != LinkCart && link.kennung != LinkHome;
    if (externalPossible && link.extern_ && !isLinkTarget(places, link.link))
        return {QStringLiteral("Geben Sie einen Link in Form: http://... bzw. https://... an!"),
                QStringLiteral("Link")};
    // A zero or negative position counts as unset.
    if (link.posi <= 0)
        return {QStringLiteral("Keine Position gesetzt!"), QStringLiteral("Position")};
    if (hasPopupSettings(link.kennung) && link.extern_ && link.infofenster) {
        const PopupSettings popup = PopupSettings::parse(link.popupData);
        if (popup.popup) {
            PopupSettings checked = popup;
            // The stored sizes are turned back into text so the same range check and messages as
            // typed input apply; the result goes into a copy, leaving link untouched.
            const SetupProblem p = readPopupSize(QString::number(popup.width), QString::number(popup.height), &checked);
            if (!p.isEmpty())
                return p;
        }
    }
    // On the contact page Name holds the script URL; both it and the e-mail may be blank.
    if (link.kennung == LinkContact) {
        const QString script = link.name.trimmed();
        if (!script.isEmpty() && !isValidWebAddress(script))
            return {QStringLiteral("Script-URL:\r\r'%1' ist keine gültige Web-Adresse.\r\rGeben Sie die Adresse in "
                                   "Form: http://... bzw. https://... an!")
                        .arg(script),
                    QStringLiteral("Name")};
        const QString mail = link.email.trimmed();
        if (!mail.isEmpty() && !isValidEmail(mail))
            return {QStringLiteral("Ziel EMail:\r\r'%1' ist keine gültige EMail Adresse.").arg(mail),
                    QStringLiteral("Email")};
    }
    if (link.kennung == LinkImprint) {
        const QString mail = link.email.trimmed();
        if (!mail.isEmpty() && !isValidEmail(mail))
            return {QStringLiteral("EMail:\r\r'%1' ist keine gültige EMail Adresse.").arg(mail),
                    QStringLiteral("Email")};
    }
    // The Abbildung picture is checked only when the link is not external; the link image is
    // checked in every case.
    if (!(externalPossible && link.extern_))
        if (SetupProblem p =
                checkPicture(places, link.abbildung, QStringLiteral("Abbildung:"), QStringLiteral("Abbildung"));
            !p.isEmpty())
            return p;
    return checkPicture(places, link.linkimage, QStringLiteral("Darstellung"), QStringLiteral("Linkimage"));
}

void applyHomeLinkToNode(const LinkRecord& l, TShopTreeNode* node)
{
    node->caption = l.linktext;
    // The home page node is made visible whatever the row's Sichtbar flag says.
    node->setCell(CellVisible, QStringLiteral("Y"));
    node->setCell(CellSubtitle, l.untertitel);
    node->setCell(CellDescription, l.beschreibung);
    node->setCell(CellPicture, l.abbildung);
    node->setCell(CellMetaTags, l.metatags);
    node->setCell(CellMetaMode, QString::number(l.metatagId));
    node->setCell(CellMenuPicture, l.linkimage);
    node->setCell(CellMenuStyle, l.linkformat);
    node->setCell(CellAlignment, l.ausrichtung);
    node->setCell(CellHeading, l.bezeichnung);
    node->setCell(CellTarget, l.linktarget);
    // The working cell and the popup cell are emptied rather than taken from the row.
    node->setCell(CellWork, QString());
    node->setCell(CellPopup, QString());
    node->setCell(CellNoFooter, l.noHinweise ? QStringLiteral("Y") : QString());
}

// --- one page ------------------------------------------------------------------------------------------

bool InfoLinkPage::open(const QSqlDatabase& db, int kennung, QString* error)
{
    m_kennung = kennung;
    m_inserting = false;
    // A read failure returns false with the message from readLinks, with m_kennung already set.
    if (!readLinks(db, kennung, &m_rows, error))
        return false;
    m_current = m_rows.isEmpty() ? -1 : 0;
    // For any kind other than own links, an empty result starts an insert, so posting recreates
    // the row.
    if (m_rows.isEmpty() && kennung != LinkOwn) {
        // a single-row kind that a damaged shop lacks comes back when it is posted
        insert();
        edit.kennung = kennung;
    } else {
        takeCurrent();
    }
    // The contact page also loads the success and failure window rows. readLink returns false with
    // an empty message when no row exists, which yields a blank record of that kind here, while a
    // non-empty message aborts opening. The loaded values are kept as the stored copies that
    // modified and cancel use.
    if (kennung == LinkContact) {
        for (const auto& [kind, window, stored] :
             {std::tuple{int(LinkContactSent), &contactSent, &m_sentStored},
              std::tuple{int(LinkContactFailed), &contactFailed, &m_failedStored}}) {
            QString e;
            if (!readLink(db, kind, window, &e)) {
                if (!e.isEmpty()) {
                    if (error)
                        *error = e;
                    return false;
                }
                *window = LinkRecord();
                window->kennung = kind;
            }
            *stored = *window;
        }
    }
    return true;
}

void InfoLinkPage::takeCurrent()
{
    // Without a current row, edit becomes a blank record of the page's kind.
    edit = m_current >= 0 && m_current < m_rows.size() ? m_rows.at(m_current) : LinkRecord();
    if (m_current < 0)
        edit.kennung = m_kennung;
}

bool InfoLinkPage::modified() const
{
    // An insert in progress counts as modified even before any field is touched.
    if (m_inserting)
        return true;
    if (m_current >= 0 && !(edit == m_rows.at(m_current)))
        return true;
    return m_kennung == LinkContact && (!(contactSent == m_sentStored) || !(contactFailed == m_failedStored));
}

void InfoLinkPage::moveTo(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // Moving abandons an insert and any unsaved edit without asking.
    m_inserting = false;
    m_current = row;
    takeCurrent();
}

void InfoLinkPage::insert()
{
    // A new row starts visible, framed, right-aligned and with the normal target.
    m_inserting = true;
    LinkRecord r;
    r.kennung = m_kennung == LinkOwn ? int(LinkOwn) : m_kennung;
    r.sichtbar = true;
    r.rahmen = true;
    r.ausrichtung = QStringLiteral("right");
    r.linktarget = QString::fromLatin1(kTargetNormal);
    edit = r;
}

SetupProblem InfoLinkPage::post(const QSqlDatabase& db, const TemplatePlaces& places)
{
    if (SetupProblem p = checkInfoLink(edit, places); !p.isEmpty())
        return p;
    // Window pictures are checked before anything is written, so a failing check leaves the
    // database unchanged.
    if (m_kennung == LinkContact) {
        for (const auto& [window, label, field] :
             {std::tuple{&contactSent, "Erfolgfenster: Abbildung", "SentAbbildung"},
              std::tuple{&contactFailed, "Fehlerfenster: Abbildung", "FailedAbbildung"}})
            if (SetupProblem p =
                    checkPicture(places, window->abbildung, QString::fromUtf8(label), QString::fromLatin1(field));
                !p.isEmpty())
                return p;
    }
    QSqlDatabase database = db;
    // If no transaction can be started, the writes still run but cannot be rolled back.
    const bool transaction = database.transaction();
    // Writes go to copies, so a failure leaves edit and the contact windows as the user left them;
    // writeLink fills in the id of a new row.
    LinkRecord row = edit;
    QString error;
    bool ok = writeLink(db, &row, &error);
    LinkRecord sent = contactSent;
    LinkRecord failed = contactFailed;
    if (ok && m_kennung == LinkContact)
        ok = writeLink(db, &sent, &error) && writeLink(db, &failed, &error);
    if (!ok) {
        if (transaction)
            database.rollback();
        return {error, QString()};
    }
    // A failed commit is reported with the database text, and edit and m_rows stay unchanged.
    if (transaction && !database.commit()) {
        const QString message = database.lastError().text();
        database.rollback();
        return {QStringLiteral("Der Link kann nicht gespeichert werden.\r\r") + message, QString()};
    }
    edit = row;
    // After a successful write a new row is appended and selected; a page that opened without a
    // row (current -1) also appends the row and selects it.
    if (m_inserting) {
        m_rows.append(row);
        m_current = int(m_rows.size()) - 1;
        m_inserting = false;
    } else if (m_current >= 0) {
        m_rows[m_current] = row;
    } else {
        m_rows.append(row);
        m_current = 0;
    }
    if (m_kennung == LinkContact) {
        contactSent = sent;
        contactFailed = failed;
        m_sentStored = sent;
        m_failedStored = failed;
    }
    return {};
}

void InfoLinkPage::cancel()
{
    // Cancelling a new own link returns to a stored row; for other kinds a cancelled insert starts
    // a fresh blank insert, because that row must exist.
    if (m_inserting && m_kennung == LinkOwn) {
        m_inserting = false;
        if (m_current >= m_rows.size())
            m_current = int(m_rows.size()) - 1;
        takeCurrent();
    } else if (m_inserting) {
        insert();
    } else {
        takeCurrent();
    }
    // The contact windows return to their stored copies in every case.
    contactSent = m_sentStored;
    contactFailed = m_failedStored;
}

bool InfoLinkPage::deleteCurrent(const QSqlDatabase& db, QString* error)
{
    // Deleting a row that is not yet stored only cancels the insert.
    if (m_inserting) {
        cancel();
        return true;
    }
    if (m_current < 0 || m_current >= m_rows.size())
        return false;
    if (!deleteLink(db, m_rows.at(m_current).id, error))
        return false;
    m_rows.removeAt(m_current);
    // After removal the same index is kept, or the last row when the removed row was last; an
    // emptied list gives -1 and a blank edit.
    m_current = qMin(m_current, int(m_rows.size()) - 1);
    takeCurrent();
    return true;
}

} // namespace ladora
