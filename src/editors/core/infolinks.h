#pragma once
#include "data/shoptree.h"
#include "design/renderplaces.h"
#include "editors/core/linkrecords.h"
#include "editors/core/shopsetup.h"

#include <QList>
#include <QSqlDatabase>

namespace ladora {

// The page captions of the link page editor by kind (0 "Service" … 6 "Eigene").
QString infoLinkPageCaption(int kennung);
int infoLinkPageHelp(int kennung);
// The style key of a link's presentation ("lcss" and the link id).
QString linkStyleKey(int id);

// The checks before a link row is posted: a link text that is not blank and passes the category
// name test, a link that passes the link test when the page is external (not on the cart and the
// home page), a placement, a popup size between 10 and 1000, a contact form with a web address and
// an e-mail address where one is given, pictures inside the shop's or the design's folders.
SetupProblem checkInfoLink(const LinkRecord& link, const TemplatePlaces& places);

// Copies the home page row into the tree's home page node, so the explorer and the generator see it
// without reloading the shop.
void applyHomeLinkToNode(const LinkRecord& link, TShopTreeNode* node);

// One page of the link page editor: the rows of one kind, the row being edited and, on the contact
// page, the success and error windows (kinds 50 and 60).
class InfoLinkPage
{
public:
    bool open(const QSqlDatabase& db, int kennung, QString* error = nullptr);
    int kennung() const { return m_kennung; }

    const QList<LinkRecord>& rows() const { return m_rows; }
    int current() const { return m_current; } // -1 without a row
    // The row as edited; the dialog writes into it.
    LinkRecord edit;
    LinkRecord contactSent;   // kind 50
    LinkRecord contactFailed; // kind 60

    // Something differs from what is stored (or a new row waits to be posted).
    bool modified() const;
    // Moves to another row (pending changes are dropped: ask first).
    void moveTo(int row);
    // A new own link (kind 6), not stored until it is posted.
    void insert();
    bool inserting() const { return m_inserting; }

    // Checks and writes the edited row (and the contact windows). False with the problem or the
    // database message; the edit stays.
    SetupProblem post(const QSqlDatabase& db, const TemplatePlaces& places);
    // Back to the stored row.
    void cancel();
    // Deletes the current row (own links only).
    bool deleteCurrent(const QSqlDatabase& db, QString* error = nullptr);

private:
    void takeCurrent();

    int m_kennung = 0;
    QList<LinkRecord> m_rows;
    int m_current = -1;
    bool m_inserting = false;
    LinkRecord m_sentStored;
    LinkRecord m_failedStored;
};

} // namespace ladora
