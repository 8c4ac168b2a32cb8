/*
 * The page designer window builds on the shared designer base. It adds the page menu, the toolbar,
 * a side panel for views and window designers, and the status row of buttons. A PageDesigner core
 * holds the edits, and a DesignerSession opens, saves, reverts and resets the files. Edits flag
 * the core modified. "Übernehmen" and "&Nehmen" save through the session, while "Verwerfen" and
 * "Abbruch" revert. openDesigner() creates the form, opens the session, runs it modally and closes
 * the session on every path. The window size is kept in the settings file.
 */
#include "design/ui/designform.h"

#include "data/datamodule.h"
#include "design/designfiles.h"
#include "design/designvars.h"
#include "design/ui/designcanvas.h"
#include "design/ui/designcommands.h"
#include "design/ui/designwindowform.h"
#include "design/ui/elementdialogs.h"
#include "editors/editform.h"
#include "support/errors.h"
#include "support/messages.h"
#include "support/tools.h"
#include "support/ui/editstring.h"
#include "support/ui/waitcursor.h"

#include <QActionGroup>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

namespace {

const QString kGroup = QStringLiteral("TDesignForm");

} // namespace

// The base receives a reference to m_designer before that member is constructed. attachCore()
// therefore runs first in the body, once m_designer and m_session exist.
TDesignForm::TDesignForm(QWidget* parent, const QString& caption, TDM& dm, DesignVars& vars, const DesignPlaces& places)
    : TDesignerBase(parent, caption, m_designer), m_designer(vars), m_session(dm, vars, places)
{
    attachCore();
    setObjectName(QStringLiteral("TDesignForm"));
    setProperty("helpContext", 11600);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    // Both menus must be built before the toolbar, the view buttons and refreshCommands(), because
    // these read the action pointers the menus fill.
    buildElementMenu(bar);
    buildPageMenu(bar);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar"));
    tools->addActions({ActionFont, ActionFill, ActionPictureChoose, ActionBorder, ActionSize, ActionPosition,
                       ActionAlign, ActionText});
    tools->addSeparator();
    tools->addActions({ActionDetails, ActionAdditional, ActionMore});
    layout->addWidget(tools);

    auto* middle = new QHBoxLayout;
    middle->addWidget(Canvas, 1);
    MorePanel = new QWidget(this);
    MorePanel->setObjectName(QStringLiteral("MorePanel"));
    auto* more = new QVBoxLayout(MorePanel);
    auto* views = new QGroupBox(QStringLiteral("Aktionen"), MorePanel);
    auto* viewsLayout = new QVBoxLayout(views);
    auto* windows = new QGroupBox(QStringLiteral("Fenster"), MorePanel);
    auto* windowsLayout = new QVBoxLayout(windows);
    more->addWidget(views);
    more->addWidget(windows);
    more->addStretch(1);
    // Stays hidden until the checkable ActionMore is triggered.
    MorePanel->hide();
    middle->addWidget(MorePanel);
    layout->addLayout(middle, 1);

    // status bar: the selection, the navigator on the design and the buttons
    auto* status = new QHBoxLayout;
    status->setContentsMargins(6, 4, 6, 4);
    ApplyBtn = new QToolButton(this);
    ApplyBtn->setObjectName(QStringLiteral("ApplyBtn"));
    ApplyBtn->setText(QStringLiteral("Übernehmen"));
    ApplyBtn->setToolTip(QStringLiteral("Übernehmen"));
    RevertBtn = new QToolButton(this);
    RevertBtn->setObjectName(QStringLiteral("RevertBtn"));
    RevertBtn->setText(QStringLiteral("Verwerfen"));
    RevertBtn->setToolTip(QStringLiteral("Änderungen verwerfen"));
    DefaultsBtn = new QPushButton(QStringLiteral("Standardeinstellungen"), this);
    DefaultsBtn->setObjectName(QStringLiteral("DefaultsBtn"));
    DefaultsBtn->setAutoDefault(false);
    SaveTemplateBtn = new QPushButton(QStringLiteral("Speichern..."), this);
    SaveTemplateBtn->setObjectName(QStringLiteral("SaveTemplateBtn"));
    SaveTemplateBtn->setToolTip(QStringLiteral("Als Designvorlage speichern"));
    SaveTemplateBtn->setAutoDefault(false);
    OkBtn = new QPushButton(QStringLiteral("&Nehmen"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setAutoDefault(false);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    status->addWidget(ApplyBtn);
    status->addWidget(RevertBtn);
    status->addWidget(StatusLabel, 1);
    status->addWidget(DefaultsBtn);
    status->addWidget(SaveTemplateBtn);
    status->addWidget(OkBtn);
    status->addWidget(CancelBtn);
    layout->addLayout(status);

    // Each button mirrors its view action in both directions: a click triggers the action, and the
    // action's toggled signal sets the button's check.
    for (QAction* v : {ActionViewCategory, ActionViewProduct, ActionViewCart}) {
        auto* b = new QPushButton(v->text(), views);
        b->setObjectName(v->objectName() + QStringLiteral("Btn"));
        b->setCheckable(true);
        b->setChecked(v->isChecked());
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, v, &QAction::trigger);
        connect(v, &QAction::toggled, b, &QPushButton::setChecked);
        viewsLayout->addWidget(b);
    }
    const struct
    {
        const char* name;
        const char* caption;
        int kind;
    } windowKinds[] = {{"WindowServiceBtn", "Service", 0},
                       {"WindowKontaktBtn", "Kontakt", 1},
                       {"WindowImpressumBtn", "Impressum", 3},
                       {"WindowEigeneBtn", "Eigene Links", 6},
                       {"WindowBasketOkBtn", "Produkteintrag", 1000}};
    for (const auto& w : windowKinds) {
        const QString text = QString::fromUtf8(w.caption);
        auto* b = new QPushButton(text, windows);
        b->setObjectName(QLatin1String(w.name));
        b->setAutoDefault(false);
        const int kind = w.kind;
        // The button's caption is captured as the title of the window designer it opens.
        connect(b, &QPushButton::clicked, this, [this, kind, text] { openWindow(kind, text); });
        windowsLayout->addWidget(b);
        m_windowButtons << b;
    }

    connect(OkBtn, &QPushButton::clicked, this, &TDesignForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TDesignForm::reject);
    connect(ApplyBtn, &QToolButton::clicked, this, &TDesignForm::ApplyBtnClick);
    connect(RevertBtn, &QToolButton::clicked, this, &TDesignForm::RevertBtnClick);
    connect(DefaultsBtn, &QPushButton::clicked, this, &TDesignForm::DefaultsBtnClick);
    connect(SaveTemplateBtn, &QPushButton::clicked, this, &TDesignForm::SaveTemplateBtnClick);

    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    // Stored sizes are floored at 800×600 and default to 1100×820; a stored width of 500 opens as
    // 800.
    resize(qMax(800, settings.value(kGroup + QStringLiteral("/Width"), 1100).toInt()),
           qMax(600, settings.value(kGroup + QStringLiteral("/Height"), 820).toInt()));
    // Captures vars by reference, so the variables must outlive the form. pictureCopyFolder is
    // read when the hook is called, so the folder set by openSession() is the one used.
    openWindowDesigner = [this, &vars](int kind, const QString& title) {
        return ladora::openWindowDesigner(this, title, kind, vars, &m_session.links(), m_session.shopDir(),
                                          commands().pictureCopyFolder);
    };
    // Runs once every widget and action exists, so the first states are set before the session is
    // opened.
    refreshCommands();
}

TDesignForm::~TDesignForm()
{
    // Stores the current size for the next opening.
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(kGroup + QStringLiteral("/Width"), width());
    settings.setValue(kGroup + QStringLiteral("/Height"), height());
}

void TDesignForm::buildPageMenu(QMenuBar* bar)
{
    const auto action = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        auto* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* page = bar->addMenu(QStringLiteral("&Seite"));
    // Counts as a change only when the frame dialog reports that the user took it over.
    ActionWidthLayout = action(page, "ActionWidthLayout", QStringLiteral("Ausrichtung Breite"), [this] {
        if (editDesignFrameCenter(this, QStringLiteral("Ausrichtung Breite")))
            changed(true);
    });
    ActionHeightLayout = action(page, "ActionHeightLayout", QStringLiteral("Ausrichtung Höhe"), [this] {
        if (editDesignFrameMiddle(this, QStringLiteral("Ausrichtung Höhe")))
            changed(true);
    });
    page->addSeparator();
    // boxMenu() fills ActionSearchHidden and ActionCartHidden through the pointer it is given.
    page->addMenu(
        boxMenu(QStringLiteral("Schnellsuche"), PageDesigner::Box::Search, &ActionSearchHidden, "ActionSearchHidden"));
    page->addMenu(
        boxMenu(QStringLiteral("Warenkorbinfo"), PageDesigner::Box::Cart, &ActionCartHidden, "ActionCartHidden"));
    page->addSeparator();
    // A QActionGroup is exclusive by default, so exactly one view action is checked at a time.
    auto* viewGroup = new QActionGroup(this);
    ActionViewCategory = action(page, "ActionViewCategory", QStringLiteral("Kategorie"), [this] { setView(0); });
    ActionViewProduct = action(page, "ActionViewProduct", QStringLiteral("Produkt"), [this] { setView(1); });
    ActionViewCart = action(page, "ActionViewCart", QStringLiteral("Warenkorb"), [this] { setView(2); });
    for (QAction* a : {ActionViewCategory, ActionViewProduct, ActionViewCart}) {
        a->setCheckable(true);
        viewGroup->addAction(a);
    }
    // Sets only the check mark; setView() is not called here.
    ActionViewCategory->setChecked(true);
    page->addSeparator();
    ActionMore =
        action(page, "ActionMore", QStringLiteral("Weitere..."), [this](bool on) { MorePanel->setVisible(on); });
    ActionMore->setCheckable(true);
}

QMenu* TDesignForm::boxMenu(const QString& title, PageDesigner::Box box, QAction** hidden, const char* objectName)
{
    // Each area action and the hidden toggle pass the core's bool result to changed(), so only a
    // real change marks the designer modified.
    auto* menu = new QMenu(title, this);
    const struct
    {
        const char* text;
        const char* area;
    } areas[] = {{"Oben", "header"}, {"Links", "tree"}, {"Unten", "footer"}};
    for (const auto& a : areas) {
        QAction* act = menu->addAction(QLatin1String(a.text));
        const QString area = QLatin1String(a.area);
        // Each action captures its own box and area; the area is one of "header", "tree" or
        // "footer".
        connect(act, &QAction::triggered, this, [this, box, area] { changed(m_designer.setBoxArea(box, area)); });
    }
    *hidden = menu->addAction(QStringLiteral("Unsichtbar"));
    (*hidden)->setObjectName(QLatin1String(objectName));
    (*hidden)->setCheckable(true);
    connect(*hidden, &QAction::triggered, this, [this, box] { changed(m_designer.toggleBoxVisible(box)); });
    return menu;
}

bool TDesignForm::openSession(QString* error)
{
    // The steps follow each other: the session must load before its menu entries, design name and
    // template folder can be handed to the core.
    WaitCursor wait;
    if (!m_session.open(error))
        return false;
    m_designer.setMenuEntries(m_session.menuEntries());
    m_designer.setPlaces(TemplatePlaces::current(m_session.designName(), false));
    commands().pictureCopyFolder = QDir(m_session.templateFolder()).filePath(QStringLiteral("images.design"));
    // Whatever the setup calls above did to the flag, the window starts unmodified.
    m_designer.setModified(false);
    DefaultsBtn->setEnabled(m_session.hasShopDesignFile());
    rebuild();
    return true;
}

void TDesignForm::refreshCommands()
{
    TDesignerBase::refreshCommands();
    // The base part has already run. The page-specific actions are null until buildPageMenu()
    // runs, so refreshing them stops there.
    if (!ActionSearchHidden)
        return;
    ActionSearchHidden->setChecked(!m_designer.boxVisible(PageDesigner::Box::Search));
    ActionCartHidden->setChecked(!m_designer.boxVisible(PageDesigner::Box::Cart));
    // The window buttons are enabled only while an openWindowDesigner hook is set.
    for (QPushButton* b : m_windowButtons)
        b->setEnabled(bool(openWindowDesigner));
    const bool modified = m_designer.modified();
    // Taking over and discarding make sense only after a change, so all three buttons follow the
    // modified flag.
    OkBtn->setEnabled(modified);
    ApplyBtn->setEnabled(modified);
    RevertBtn->setEnabled(modified);
}

void TDesignForm::setView(int view)
{
    // View 2 turns on the cart view and leaves the main view as it was. View 1 selects Product,
    // and any other view selects Category.
    m_designer.setCartView(view == 2);
    if (view != 2)
        m_designer.setMainView(view == 1 ? PageDesigner::MainView::Product : PageDesigner::MainView::Category);
    rebuild();
}

void TDesignForm::openWindow(int kind, const QString& caption)
{
    // Does nothing when no hook is set; otherwise a taken-over window change marks the page
    // modified and rebuilds.
    if (openWindowDesigner && openWindowDesigner(kind, caption))
        changed(true);
}

bool TDesignForm::save()
{
    WaitCursor wait;
    // On failure the modified flag stays set, so the changes remain pending.
    if (!m_session.save())
        return false;
    m_designer.setModified(false);
    refreshCommands();
    return true;
}

void TDesignForm::revertAll()
{
    // Reloading the design brings the variables back in line with the reverted files. A failure is
    // reported only when it comes with a message, and the flag is cleared either way. No rebuild
    // happens here; callers that stay open rebuild themselves.
    m_session.revert();
    QString error;
    // the variables are the program's: they must describe the files again
    if (!m_session.reloadDesign(&error) && !error.isEmpty())
        showError(error);
    m_designer.setModified(false);
}

void TDesignForm::OkBtnClick()
{
    // Yes saves and keeps the dialog open if saving fails. No reverts and still accepts. Cancel
    // returns without closing.
    if (m_designer.modified()) {
        const MsgAnswer a = Messages::show({MsgType::Confirmation, MsgButtons::YesNoCancel, MsgAnswer::Yes, QString(),
                                            QStringLiteral("Aktuelle Änderungen übernehmen?"), 0, false});
        if (a == MsgAnswer::Cancel)
            return;
        if (a == MsgAnswer::Yes) {
            if (!save())
                return;
        } else {
            revertAll();
        }
    }
    accept();
}

void TDesignForm::reject()
{
    // Every way of rejecting, whether "Abbruch", Escape or closing the window, first discards the
    // changes.
    revertAll();
    QDialog::reject();
}

void TDesignForm::ApplyBtnClick()
{
    // Saves only when the user confirms a pending change; answering No keeps the changes pending.
    // The defaults button is then refreshed from whether a shop design file exists.
    if (m_designer.modified() &&
        Messages::show({MsgType::Confirmation, MsgButtons::YesNo, MsgAnswer::Yes, QString(),
                        QStringLiteral("Aktuelle Änderungen übernehmen?"), 0, false}) == MsgAnswer::Yes)
        save();
    DefaultsBtn->setEnabled(m_session.hasShopDesignFile());
}

void TDesignForm::RevertBtnClick()
{
    revertAll();
    DefaultsBtn->setEnabled(m_session.hasShopDesignFile());
    rebuild();
}

void TDesignForm::DefaultsBtnClick()
{
    // The button stays disabled until Apply, Revert or a new session enables it again. The
    // designer is marked modified even when the reset fails.
    DefaultsBtn->setEnabled(false);
    QString error;
    if (!m_session.resetToTemplate(&error) && !error.isEmpty())
        showError(error);
    m_designer.markModified();
    rebuild();
}

QImage TDesignForm::previewCapture()
{
    // Details and the selection frame are turned off only for the capture. The mock-up is rebuilt
    // before the grab and again after both are restored.
    const bool details = m_designer.details();
    m_designer.setDetails(false);
    Canvas->setSelectionShown(false);
    rebuild();
    const QImage shot = Canvas->grab().toImage();
    // The grabbed picture is narrowed with the frames laid out for the canvas's current size.
    const QImage preview = PageDesigner::narrowCapture(shot, m_designer.frames(Canvas->size()));
    Canvas->setSelectionShown(true);
    m_designer.setDetails(details);
    rebuild();
    return preview;
}

void TDesignForm::SaveTemplateBtnClick()
{
    // The session asks for the template name through the string dialog and takes the preview
    // picture from previewCapture().
    DesignerSession::TemplateHooks hooks;
    hooks.askName = [this](QString* name) {
        return TShopEditStringForm::ask(this, QStringLiteral("Design speichern unter"), QStringLiteral("Designname:"),
                                        0, name, QStringLiteral("Designname unzulässig!"), 0);
    };
    hooks.preview = [this] { return previewCapture(); };
    m_session.saveAsTemplate(hooks);
}

bool openDesigner(QWidget* owner, const QString& caption)
{
    TDM* dm = TDM::instance();
    // Without a data module or an open shop the designer is not shown at all.
    if (!dm || !dm->hasShop())
        return false;
    bool saved = false;
    {
        TDesignForm form(owner, caption, *dm, designVars(), currentDesignPlaces());
        QString error;
        if (!form.openSession(&error)) {
            form.session().close();
            if (!error.isEmpty())
                showError(error);
            return false;
        }
        saved = form.exec() == QDialog::Accepted;
        form.session().close();
    }
    return saved;
}

} // namespace ladora
