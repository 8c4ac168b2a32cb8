/*
 * Connects a canvas to a mock-up core for both designer windows. A press on the canvas selects the
 * item's element in the core. A finished drag hands the old and new rectangle to the core. Every
 * command or release ends in changed(), which marks the core modified only when asked to and then
 * rebuilds. rebuild() lays the core out for area(), finds the selected element's item again and
 * lets refreshCommands() copy the core's command states into the actions. buildElementMenu() must
 * run before any rebuild or context menu, since both use the action pointers it fills.
 */
#include "design/ui/designerbase.h"

#include "design/mockup.h"
#include "design/ui/designcanvas.h"
#include "design/ui/designcommands.h"
#include "editors/editform.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace ladora {

// A derived window passes its own core member, which is not yet constructed here. So the
// constructor only binds the reference and installs lambdas that reach the core later, when
// signals fire.
TDesignerBase::TDesignerBase(QWidget* parent, const QString& caption, MockupCore& core)
    : QDialog(parent), m_caption(caption), m_core(core), m_commands(std::make_unique<DesignCommands>(this, core))
{
    setWindowTitle(caption);
    // Routes the commands' text editing to the template text editor, with this window as its
    // parent.
    m_commands->editText = [this](const QString& title, QString* text) { return editTemplateText(this, title, text); };
    Canvas = new TDesignCanvas(this);
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));

    connect(Canvas, &TDesignCanvas::itemPressed, this, &TDesignerBase::itemPressed);
    connect(Canvas, &TDesignCanvas::itemReleased, this, &TDesignerBase::itemReleased);
    connect(Canvas, &TDesignCanvas::dragging, this, &TDesignerBase::showDrag);
    connect(Canvas, &TDesignCanvas::areaChanged, this, &TDesignerBase::rebuild);
    // Runs the text command only when the core currently enables it, asked live rather than taken
    // from ActionText's state.
    connect(Canvas, &TDesignCanvas::itemDoubleClicked, this, [this] {
        if (m_core.commands().text)
            run(&DesignCommands::text);
    });
    Canvas->setContextMenuPolicy(Qt::CustomContextMenu);
    // First selects the item under the cursor, as a press would, so the menu's enabled states
    // describe that element; an id that matches no item clears the selection.
    connect(Canvas, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        itemPressed(Canvas->itemAt(pos));
        QMenu menu(this);
        // Reuses the actions made by buildElementMenu(), so that method must have run before a
        // menu can be requested.
        menu.addActions({ActionFont, ActionFill, ActionPictureChoose, ActionPictureDelete, ActionRepeat,
                         ActionHyperlinkEdit, ActionHyperlinkDelete, ActionSize, ActionPosition, ActionAlign,
                         ActionBorder, ActionBreak, ActionMenu, ActionScrollbar, ActionText});
        menu.exec(Canvas->mapToGlobal(pos));
    });
}

TDesignerBase::~TDesignerBase() = default;

void TDesignerBase::attachCore()
{
    // A text measures as its font size plus 4 pixels in width and 2 in height; a text of 50×14
    // pixels measures 54×16.
    m_core.setMeasure(
        [](const QString& text, const QFont& font) { return QFontMetrics(font).size(0, text) + QSize(4, 2); });
}

void TDesignerBase::buildElementMenu(QMenuBar* bar)
{
    // Each action runs a DesignCommands member through run(), so its bool result decides whether
    // the core is marked modified.
    const auto command = [this](QMenu* menu, const char* name, const QString& text, bool (DesignCommands::*c)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, c] { run(c); });
        return a;
    };
    QMenu* element = bar->addMenu(QStringLiteral("&Element"));
    ActionFont = command(element, "ActionFont", QStringLiteral("Schriftart"), &DesignCommands::font);
    ActionFill = command(element, "ActionFill", QStringLiteral("Füllfarbe"), &DesignCommands::fill);
    QMenu* picture = element->addMenu(QStringLiteral("Abbildung"));
    ActionPictureChoose =
        command(picture, "ActionPictureChoose", QStringLiteral("Wählen"), &DesignCommands::choosePicture);
    ActionPictureDelete =
        command(picture, "ActionPictureDelete", QStringLiteral("Löschen"), &DesignCommands::deletePicture);
    ActionRepeat = command(element, "ActionRepeat", QStringLiteral("Wiederholungseffekt"), &DesignCommands::repeat);
    QMenu* link = element->addMenu(QStringLiteral("Hyperlink"));
    ActionHyperlinkEdit =
        command(link, "ActionHyperlinkEdit", QStringLiteral("Bearbeiten"), &DesignCommands::editHyperlink);
    ActionHyperlinkDelete =
        command(link, "ActionHyperlinkDelete", QStringLiteral("Löschen"), &DesignCommands::deleteHyperlink);
    element->addSeparator();
    ActionSize = command(element, "ActionSize", QStringLiteral("Abmessung"), &DesignCommands::size);
    ActionPosition = command(element, "ActionPosition", QStringLiteral("Position"), &DesignCommands::position);
    ActionAlign = command(element, "ActionAlign", QStringLiteral("Ausrichten"), &DesignCommands::align);
    ActionBorder = command(element, "ActionBorder", QStringLiteral("Umrandung"), &DesignCommands::border);
    ActionBreak = command(element, "ActionBreak", QStringLiteral("Umbruch"), &DesignCommands::toggleBreak);
    // Its check mark is overwritten from the core's lineBreakChecked on every refreshCommands(),
    // so it always shows the core's state and not the click.
    ActionBreak->setCheckable(true);
    ActionMenu = command(element, "ActionMenu", QStringLiteral("Menü"), &DesignCommands::menu);
    ActionScrollbar = command(element, "ActionScrollbar", QStringLiteral("Rollbalken"), &DesignCommands::scrollbar);
    QMenu* text = element->addMenu(QStringLiteral("Text"));
    ActionText = command(text, "ActionText", QStringLiteral("Bearbeiten"), &DesignCommands::text);

    QMenu* view = bar->addMenu(QStringLiteral("&Ansicht"));
    ActionAdditional = view->addAction(QStringLiteral("Zusatzdesign"));
    ActionAdditional->setObjectName(QStringLiteral("ActionAdditional"));
    ActionAdditional->setCheckable(true);
    // The view switches change only what is shown: they rebuild without marking the core modified.
    connect(ActionAdditional, &QAction::triggered, this, [this](bool on) {
        m_core.setAdditionalDesign(on);
        rebuild();
    });
    ActionDetails = view->addAction(QStringLiteral("Details"));
    ActionDetails->setObjectName(QStringLiteral("ActionDetails"));
    ActionDetails->setCheckable(true);
    connect(ActionDetails, &QAction::triggered, this, [this](bool on) {
        m_core.setDetails(on);
        rebuild();
    });
}

QSize TDesignerBase::area() const
{
    // Virtual, so a window can lay the mock-up out for a size other than the canvas's own.
    return Canvas->size();
}

void TDesignerBase::rebuild()
{
    Canvas->setItems(m_core.layout(area()));
    // the selection stays on its element when the items were built anew
    const DesignElement* e = m_core.selected();
    // Items get new ids when they are rebuilt. When the stored id no longer gives a valid
    // rectangle, the first item of the same element is taken instead, skipping items whose drag is
    // MoveParent.
    if (e && !Canvas->absoluteRect(m_selectedItem).isValid()) {
        m_selectedItem.clear();
        for (const MockItem& item : Canvas->items()) {
            if (m_core.element(item.element) == e && item.drag != ElementDrag::MoveParent) {
                m_selectedItem = item.id;
                break;
            }
        }
    }
    // The second argument is true only for elements whose drag is Move; the resize edges come from
    // the core.
    if (e && !m_selectedItem.isEmpty())
        Canvas->setSelection(m_selectedItem, e->drag == ElementDrag::Move, m_core.resizeEdges(e->id));
    else
        Canvas->setSelection({}, false, {});
    refreshCommands();
}

bool TDesignerBase::selectElement(const QString& elementId)
{
    // Canvas order decides: the first matching item wins, and MoveParent items are skipped as in
    // rebuild().
    for (const MockItem& item : Canvas->items()) {
        const DesignElement* e = m_core.element(item.element);
        if (e && e->id == elementId && item.drag != ElementDrag::MoveParent) {
            itemPressed(item.id);
            return true;
        }
    }
    return false;
}

void TDesignerBase::itemPressed(const QString& itemId)
{
    const MockItem* item = findItem(Canvas->items(), itemId);
    // An unknown id, or an item without an element, clears both the core's selection and the
    // stored item id.
    const DesignElement* e = item ? m_core.element(item->element) : nullptr;
    m_core.select(e ? e->id : QString());
    m_selectedItem = e ? itemId : QString();
    if (e)
        Canvas->setSelection(itemId, e->drag == ElementDrag::Move, m_core.resizeEdges(e->id));
    else
        Canvas->setSelection({}, false, {});
    refreshCommands();
}

void TDesignerBase::itemReleased(const QString& itemId, const QRect& before, const QRect& rect, const QSize& parentSize)
{
    // showDrag() wrote the coordinates into the title during the drag; the plain caption is
    // restored here.
    setWindowTitle(m_caption);
    const MockItem* item = findItem(Canvas->items(), itemId);
    const DesignElement* e = item ? m_core.element(item->element) : nullptr;
    if (e)
        m_core.release(e->id, before, rect, parentSize);
    // Rebuilds in every case, even without an element, but does not call markModified here.
    changed(false);
}

void TDesignerBase::showDrag(const QRect& frame)
{
    // Height comes before width, so a frame at 10,20 of 40×30 reads "[X:10 Y:20 H:30 W:40]".
    setWindowTitle(QStringLiteral("%1 [X:%2 Y:%3 H:%4 W:%5]")
                       .arg(m_caption)
                       .arg(frame.left())
                       .arg(frame.top())
                       .arg(frame.height())
                       .arg(frame.width()));
}

void TDesignerBase::run(bool (DesignCommands::*command)())
{
    // Calls the chosen member on the shared DesignCommands object; its result is passed on as
    // didChange.
    changed((m_commands.get()->*command)());
}

void TDesignerBase::changed(bool didChange)
{
    if (didChange)
        m_core.markModified();
    rebuild();
}

void TDesignerBase::refreshCommands()
{
    // The position action is relabelled "Abstand" when the core says the position stands for a
    // spacing.
    const DesignerCommands c = m_core.commands();
    ActionFont->setEnabled(c.font);
    ActionFill->setEnabled(c.fill);
    ActionPictureChoose->setEnabled(c.pictureChoose);
    ActionPictureDelete->setEnabled(c.pictureDelete);
    ActionRepeat->setEnabled(c.repeat);
    ActionHyperlinkEdit->setEnabled(c.hyperlinkEdit);
    ActionHyperlinkDelete->setEnabled(c.hyperlinkDelete);
    ActionSize->setEnabled(c.size);
    ActionPosition->setEnabled(c.position);
    ActionPosition->setText(c.positionIsSpacing ? QStringLiteral("Abstand") : QStringLiteral("Position"));
    ActionAlign->setEnabled(c.align);
    ActionBorder->setEnabled(c.border);
    ActionBreak->setEnabled(c.lineBreak);
    ActionBreak->setChecked(c.lineBreakChecked);
    ActionMenu->setEnabled(c.menu);
    ActionScrollbar->setEnabled(c.scrollbar);
    ActionText->setEnabled(c.text);
    ActionAdditional->setEnabled(m_core.additionalDesignAvailable());
    ActionAdditional->setChecked(m_core.additionalDesign());
    ActionDetails->setEnabled(m_core.detailsAvailable());
    ActionDetails->setChecked(m_core.details());
    const DesignElement* e = m_core.selected();
    // Shows the selected element's caption, or nothing when no element is selected.
    StatusLabel->setText(e ? e->caption : QString());
}

} // namespace ladora
