/*
 * Edits the link rows of seven kinds of pages, one TLinkFrame tab per kind from 0 to 6, over a
 * single InfoLinkPage model. The model holds only the open page's rows and the row being edited,
 * m_model.edit. showRow copies the model into the frame, and frameChanged copies the frame back
 * into the model. m_filling stops the frame's change signals from echoing back while a row is
 * being shown. saveQuestion is the gate passed before tab changes, navigation, OK, the own-link
 * list and the presentation editor; it posts through the model to the database and reports
 * problems with refuse. A separate TLinkPositionForm window follows the current row's posi value.
 */
#include "editors/infolinksform.h"

#include "data/datamodule.h"
#include "editors/core/editorplaces.h"
#include "editors/darstellungform.h"
#include "editors/dialogparts.h"
#include "editors/linkframe.h"
#include "editors/linkpositionform.h"
#include "editors/metatagsform.h"
#include "editors/picturechooser.h"
#include "editors/picturepreview.h"
#include "support/messages.h"
#include "support/ui/waitcursor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ladora {

namespace {

// The list of own link texts: a read-only list; Enter or a double click chooses.
int chooseOwnLink(QWidget* parent, const QList<LinkRecord>& rows, int current)
{
    // Returns the chosen row index, or -1 when the list is closed without a choice. Items are
    // added in row order, so an item's index equals its row index.
    QDialog list(parent);
    list.setObjectName(QStringLiteral("OwnLinkList"));
    list.setWindowTitle(QStringLiteral("Eigene Links"));
    auto* view = new QTreeWidget(&list);
    view->setObjectName(QStringLiteral("OwnLinkView"));
    view->setRootIsDecorated(false);
    view->setHeaderLabels({QStringLiteral("Linktext")});
    for (const LinkRecord& r : rows)
        new QTreeWidgetItem(view, {r.linktext});
    // A current value of -1, or one out of range, preselects nothing.
    if (current >= 0 && current < rows.size())
        view->setCurrentItem(view->topLevelItem(current));
    auto* layout = new QVBoxLayout(&list);
    layout->addWidget(view);
    // Only itemActivated accepts the dialog, so closing it any other way is a rejection and gives
    // -1.
    QObject::connect(view, &QTreeWidget::itemActivated, &list, &QDialog::accept);
    list.resize(320, 260);
    if (list.exec() != QDialog::Accepted || !view->currentItem())
        return -1;
    return view->indexOfTopLevelItem(view->currentItem());
}

} // namespace

void editInfoLinks(QWidget* parent, const QString& caption, int page, const HomeLinkSaved& homeSaved)
{
    // The dialog is shown only when the constructor opened both the connection and the first page;
    // otherwise an error has already been reported or nothing could be opened.
    TShopEditInfoLinksForm form(parent, caption, page, homeSaved);
    if (form.loaded())
        form.exec();
}

TShopEditInfoLinksForm::TShopEditInfoLinksForm(QWidget* parent, const QString& caption, int page,
                                               HomeLinkSaved homeSaved)
    : QDialog(parent), m_dm(TDM::instance()), m_homeSaved(std::move(homeSaved))
{
    // Keeps the wait cursor up while the frames are built and the first page loads, until the
    // constructor returns.
    WaitCursor cursor;
    setObjectName(QStringLiteral("TShopEditInfoLinksForm"));
    setWindowTitle(caption);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The tab index equals the kind, so frame(page), m_model.open(page) and m_page all use the
    // same number.
    for (int kind = 0; kind <= 6; ++kind) {
        auto* frame = new TLinkFrame(PageControl, kind);
        PageControl->addTab(frame, infoLinkPageCaption(kind));
        connect(frame, &TLinkFrame::changed, this, &TShopEditInfoLinksForm::frameChanged);
        connect(frame, &TLinkFrame::externToggled, this, &TShopEditInfoLinksForm::updatePreview);
        connect(frame, &TLinkFrame::navigate, this, &TShopEditInfoLinksForm::Navigate);
        connect(frame, &TLinkFrame::listRequested, this, &TShopEditInfoLinksForm::ListClick);
        connect(frame, &TLinkFrame::presentationRequested, this, &TShopEditInfoLinksForm::DarstellungClick);
        connect(frame, &TLinkFrame::metatagsRequested, this, &TShopEditInfoLinksForm::MetatagGeneratorClick);
        connect(frame, &TLinkFrame::pictureRequested, this, &TShopEditInfoLinksForm::ChoosePictureClick);
    }
    auto* bottom = okCancelRow(this, &OkBtn, &CancelBtn);
    connect(OkBtn, &QPushButton::clicked, this, &TShopEditInfoLinksForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TShopEditInfoLinksForm::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(bottom);
    resize(640, 600);

    m_position = new TLinkPositionForm(this);
    connect(m_position, &TLinkPositionForm::positionClicked, this, &TShopEditInfoLinksForm::positionClicked);

    // The page is clamped to 0..6, so a page of 9 opens tab 6.
    PageControl->setCurrentIndex(qBound(0, page, 6));
    // Connected only after the initial setCurrentIndex, so picking the first tab does not run
    // pageChanging while m_page is still -1.
    connect(PageControl, &QTabWidget::currentChanged, this, &TShopEditInfoLinksForm::pageChanging);
    // False when there is no TDM instance, the connection fails, or openPage fails (openPage shows
    // its own error).
    m_loaded = m_dm && m_dm->openConnection() && openPage(PageControl->currentIndex());
}

TShopEditInfoLinksForm::~TShopEditInfoLinksForm()
{
    // Closes the shared preview window and the position window, which stay open otherwise.
    TPicturePreviewForm::closePreview();
    m_position->closeByOwner();
}

TLinkFrame* TShopEditInfoLinksForm::frame(int page) const
{
    // Returns null for a widget that is not a TLinkFrame; the constructor adds only TLinkFrames.
    return qobject_cast<TLinkFrame*>(PageControl->widget(page));
}

TLinkFrame* TShopEditInfoLinksForm::frame() const
{
    return frame(PageControl->currentIndex());
}

void TShopEditInfoLinksForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_position->show();
    // Placed after the dialog is shown, at the screen corner.
    m_position->placeAtScreenCorner();
}

bool TShopEditInfoLinksForm::openPage(int page)
{
    QString error;
    // On failure m_page keeps its old value and the error is shown; the caller decides what to do
    // with the tab.
    if (!m_model.open(m_dm->database(), page, &error)) {
        message(error, MsgType::Error);
        return false;
    }
    m_page = page;
    setProperty("helpContext", infoLinkPageHelp(page));
    showRow();
    return true;
}

void TShopEditInfoLinksForm::showRow()
{
    // While set, frameChanged and updatePreview ignore the frame's signals, so loading a row is
    // not mistaken for an edit. The navigator and the preview are refreshed once, at the end.
    m_filling = true;
    TLinkFrame* f = frame();
    f->showLink(m_model.edit);
    f->showContactWindows(m_model.contactSent, m_model.contactFailed);
    // A new row has no position yet, so the position window is cleared instead of showing a stale
    // value.
    if (m_model.inserting())
        m_position->clear();
    else
        m_position->setValue(m_model.edit.posi);
    m_filling = false;
    updateNavigator();
    updatePreview();
}

// Button indexes match Navigate's cases. Pages other than own links enable only post and cancel.
// Example: with 3 rows and current 2, next and last are disabled while first and prior stay
// enabled.
void TShopEditInfoLinksForm::updateNavigator()
{
    TLinkFrame* f = frame();
    const bool modified = m_model.modified();
    const int count = int(m_model.rows().size());
    const int current = m_model.current();
    const bool own = m_model.kennung() == LinkOwn;
    f->NavButtons[0]->setEnabled(own && current > 0);
    f->NavButtons[1]->setEnabled(own && current > 0);
    f->NavButtons[2]->setEnabled(own && current >= 0 && current < count - 1);
    f->NavButtons[3]->setEnabled(own && current >= 0 && current < count - 1);
    f->NavButtons[4]->setEnabled(own);
    f->NavButtons[5]->setEnabled(own && (current >= 0 || m_model.inserting()));
    f->NavButtons[6]->setEnabled(modified);
    f->NavButtons[7]->setEnabled(modified);
    // an own link page without any link has nothing to edit until one is inserted
    f->setEditable(!own || current >= 0 || m_model.inserting());
}

void TShopEditInfoLinksForm::frameChanged()
{
    // Ignored while showRow fills the frame. The SetupProblem returned by take is dropped here and
    // checked only in saveQuestion.
    if (m_filling)
        return;
    frame()->take(&m_model.edit);
    frame()->takeContactWindows(&m_model.contactSent, &m_model.contactFailed);
    updateNavigator();
    updatePreview();
}

void TShopEditInfoLinksForm::positionClicked(int value)
{
    // The position has no field in the frame, so it goes straight into the model.
    m_model.edit.posi = value;
    updateNavigator();
}

void TShopEditInfoLinksForm::updatePreview()
{
    if (m_filling)
        return;
    const QString picture = frame()->previewPicture();
    // A blank or whitespace-only picture closes the preview; any other picture is requested in it.
    if (picture.trimmed().isEmpty())
        TPicturePreviewForm::closePreview();
    else
        TPicturePreviewForm::instance()->request(picture);
}

void TShopEditInfoLinksForm::refuse(const SetupProblem& p)
{
    // The message is shown as an error when it contains " unzulässig!" or has no field, and as
    // information otherwise. The field is then shown, focused and, for line edits, selected.
    const bool nameTest = p.message.contains(QLatin1String(" unzulässig!"));
    message(p.message, nameTest ? MsgType::Error : p.field.isEmpty() ? MsgType::Error : MsgType::Information);
    if (QWidget* w = frame()->revealField(p.field)) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    }
}

bool TShopEditInfoLinksForm::saveQuestion(bool offerCancel)
{
    // An unmodified row passes without a question.
    if (!m_model.modified())
        return true;
    const QString question = QStringLiteral("Aktuelle Änderungen übernehmen?");
    // With offerCancel false only Yes or No is possible, so the caller cannot be cancelled by the
    // answer, only by a refused or failed post.
    const MsgAnswer answer =
        offerCancel ? confirmOrCancel(question) : (confirm(question) ? MsgAnswer::Yes : MsgAnswer::No);
    if (answer == MsgAnswer::Cancel)
        return false;
    if (answer == MsgAnswer::No) {
        m_model.cancel();
        showRow();
        return true;
    }
    // take runs again here to get the frame's validation result, which frameChanged ignored.
    const SetupProblem taken = frame()->take(&m_model.edit);
    frame()->takeContactWindows(&m_model.contactSent, &m_model.contactFailed);
    if (!taken.isEmpty()) {
        refuse(taken);
        return false;
    }
    const SetupProblem p = m_model.post(m_dm->database(), editorPlaces());
    if (!p.isEmpty()) {
        refuse(p);
        return false;
    }
    // After the home page row is stored, the callback gets the posted record.
    if (m_model.kennung() == LinkHome && m_homeSaved)
        m_homeSaved(m_model.edit);
    updateNavigator();
    return true;
}

void TShopEditInfoLinksForm::pageChanging(int index)
{
    // m_switching is set while changeTabAllowed or setTabQuietly change the tab themselves, and
    // the early return keeps those changes from coming back in here.
    if (m_switching || index == m_page)
        return;
    if (!changeTabAllowed(PageControl, m_page, index, &m_switching, [this] { return saveQuestion(true); }))
        return;
    // If the new page cannot be opened, the tab goes back to m_page without another pageChanging.
    if (!openPage(index))
        setTabQuietly(PageControl, m_page, &m_switching);
}

void TShopEditInfoLinksForm::OkBtnClick()
{
    if (saveQuestion(true))
        accept();
}

// Also reached by Escape and the window's close button, because reject is overridden. Edits that
// were not posted are dropped without a question.
void TShopEditInfoLinksForm::reject()
{
    m_model.cancel();
    QDialog::reject();
}

void TShopEditInfoLinksForm::Navigate(int button)
{
    const int current = m_model.current();
    const int last = int(m_model.rows().size()) - 1;
    switch (button) {
    case 0:
    case 1:
    case 2:
    case 3: {
        if (!saveQuestion(true))
            return;
        // Button 0 is first, 1 prior, 2 next, 3 last. The target is clamped to 0..max(0, last).
        // Example: prior on row 0 gives -1, which becomes 0; with no rows, last is -1 and the
        // bound is also 0.
        const int target = button == 0 ? 0 : button == 1 ? current - 1 : button == 2 ? current + 1 : last;
        m_model.moveTo(qBound(0, target, qMax(0, last)));
        break;
    }
    case 4:
        if (!saveQuestion(true))
            return;
        m_model.insert();
        break;
    // Delete asks only the warning question, not saveQuestion; a database error keeps the current
    // row.
    case 5: {
        const QString text = m_model.edit.linktext;
        if (!warningQuestion(QStringLiteral("Link löschen"),
                             QStringLiteral("Link '%1' soll gelöscht werden!\r\rWirklich fortfahren?").arg(text)))
            return;
        QString error;
        if (!m_model.deleteCurrent(m_dm->database(), &error)) {
            message(error, MsgType::Error);
            return;
        }
        break;
    }
    case 6:
        // The result is ignored: showRow runs whether or not the post went through.
        saveQuestion(true);
        break;
    default:
        m_model.cancel();
        break;
    }
    // Every action that does not return early ends by showing the model's current row again. A new
    // row gets focus in the link text.
    showRow();
    if (button == 4)
        frame()->LinktextEdit->setFocus();
}

void TShopEditInfoLinksForm::ListClick()
{
    // Only own-link pages have a list, and the current row must first be saved or discarded.
    if (m_model.kennung() != LinkOwn || !saveQuestion(true))
        return;
    // The position window is disabled while the modal list is open. A result of -1 keeps the
    // current row.
    m_position->setEnabled(false);
    const int row = chooseOwnLink(this, m_model.rows(), m_model.current());
    m_position->setEnabled(true);
    if (row >= 0)
        m_model.moveTo(row);
    showRow();
    frame()->LinktextEdit->setFocus();
}

void TShopEditInfoLinksForm::DarstellungClick()
{
    // On an own-link page with no row and no insert there is nothing to style.
    if (m_model.kennung() == LinkOwn && (m_model.current() < 0 && !m_model.inserting()))
        return;
    // the style key needs the row's id: a new row is stored first
    if ((m_model.kennung() == LinkOwn || m_model.edit.id < 0) && !saveQuestion(false))
        return;
    // Still true after saveQuestion(false) when the user answered No for a new row, or when the
    // post failed to give the row an id.
    if (m_model.edit.id < 0)
        return;
    QString style = m_model.edit.linkformat;
    QString picture = m_model.edit.linkimage;
    if (!editPresentation(this, QStringLiteral("Darstellung bearbeiten [%1]").arg(m_model.edit.linktext),
                          linkStyleKey(m_model.edit.id), &style, &picture))
        return;
    // The new style and picture go only into the edited row; the later post stores them.
    m_model.edit.linkformat = style;
    m_model.edit.linkimage = picture;
    frame()->showMenuImage(picture);
    updateNavigator();
}

void TShopEditInfoLinksForm::MetatagGeneratorClick()
{
    QPlainTextEdit* memo = frame()->MetatagsEdit;
    // Only the home page frame has a meta tags memo; on the other frames it is null.
    if (!memo)
        return;
    QString block = memo->toPlainText();
    if (editMetaTags(this, QStringLiteral("Suchmaschineneinträge bearbeiten [Homepage]"), &block, true))
        memo->setPlainText(block);
}

void TShopEditInfoLinksForm::ChoosePictureClick(QLineEdit* target)
{
    choosePictureInto(this, target, false);
}

} // namespace ladora
