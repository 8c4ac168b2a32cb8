/*
 * Builds and runs one tab of the link editor for one kind, m_kennung. The constructor creates only
 * the widgets that kind uses, so pointers such as ListBtn, InnerPages, ExternPage, ContactPages,
 * ScriptEdit and MetaChoice can stay null, and every method checks them before use. showLink fills
 * the widgets from a LinkRecord with the frame's own signals blocked, and take reads them back
 * into a LinkRecord and returns any problem with the popup settings. Each edit widget is wired to
 * changed so the owner can copy the values back. The navigator buttons only emit navigate(i), and
 * the owner decides what happens.
 */
#include "editors/linkframe.h"

#include "editors/core/categoryedit.h"
#include "editors/core/editorplaces.h"
#include "editors/dialogparts.h"
#include "editors/linkparts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

namespace {

// The word wrap toggles keep their names of the program settings file.
QString wrapKey(int kennung, const char* suffix = "")
{
    // Indexed by kennung from 0 to 6. Example: wrapKey(6) gives "EigenFrame_WordWrap", and
    // wrapKey(1, "IO") gives "KontaktFrame_WordWrapIO". Index 2 is empty, which gives "_WordWrap"
    // plus the suffix.
    static const char* const frames[] = {"ServiceFrame",  "KontaktFrame", "",          "ImpressumFrame",
                                         "HomepageFrame", "SitemapFrame", "EigenFrame"};
    return QString::fromLatin1(frames[kennung]) + QStringLiteral("_WordWrap") + QLatin1String(suffix);
}

QPushButton* chooser(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QStringLiteral("Abbildung wählen"));
    // With auto-default off, Enter in a dialog field does not press this button.
    b->setAutoDefault(false);
    b->setFixedWidth(40);
    return b;
}

QToolButton* toggle(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(true);
    b->setText(text);
    b->setToolTip(hint);
    b->setAccessibleName(QString(hint).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return b;
}

} // namespace

TLinkFrame::TLinkFrame(QWidget* parent, int kennung) : QWidget(parent), m_kennung(kennung)
{
    setObjectName(QStringLiteral("LinkFrame%1").arg(kennung));
    const bool cart = kennung == LinkCart;
    const bool home = kennung == LinkHome;

    // Only own-link frames get the list button; on the other kinds the null pointer goes to
    // linkHead.
    if (kennung == LinkOwn) {
        ListBtn = new QPushButton(QStringLiteral("..."), this);
        ListBtn->setObjectName(QStringLiteral("ListBtn"));
        ListBtn->setToolTip(QStringLiteral("Liste der eigenen Links"));
        ListBtn->setAutoDefault(false);
        ListBtn->setFixedWidth(40);
        connect(ListBtn, &QPushButton::clicked, this, &TLinkFrame::listRequested);
    }
    const TLinkHead head =
        linkHead(this, "LinktextEdit", columnLength(QStringLiteral("link"), QStringLiteral("Linktext")),
                 "SichtbarCheck", QStringLiteral("Im Shop anzeigen"), ListBtn);
    LinktextEdit = head.NameEdit;
    // The filter turns Enter and Alt+Down in the link text into listRequested on own-link frames.
    LinktextEdit->installEventFilter(this);
    if (ListBtn)
        setTabOrder(LinktextEdit, ListBtn);
    MenuImage = head.MenuImage;
    DarstellungBtn = head.DarstellungBtn;
    SichtbarCheck = head.VisibleCheck;
    // The home page row is always visible: the box is disabled here, and take keeps the record's
    // value.
    SichtbarCheck->setEnabled(!home);
    ExternCheck = head.ExternCheck;
    // Hidden, not left out, on the cart and home frames, so showLink and setEditable can still use
    // the boxes.
    ExternCheck->setVisible(!cart && !home);
    InfofensterCheck = head.InfofensterCheck;
    InfofensterCheck->setVisible(!cart && !home);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildNavigator());
    layout->addLayout(head.layout);

    // The cart frame has no inner pages, so BezeichnungEdit and the other text widgets stay null;
    // take returns before it touches them.
    if (!cart) {
        InnerPages = new QTabWidget(this);
        InnerPages->setObjectName(QStringLiteral("InnerPages"));
        InnerPages->addTab(buildInternPage(), QStringLiteral("Intern"));
        if (!home) {
            ExternPage = new TExternPage(InnerPages);
            InnerPages->addTab(ExternPage, QStringLiteral("Extern"));
            connect(ExternPage, &TExternPage::changed, this, &TLinkFrame::changed);
        }
        layout->addWidget(InnerPages, 1);
    } else {
        layout->addStretch();
    }

    connect(LinktextEdit, &QLineEdit::textChanged, this, &TLinkFrame::changed);
    connect(SichtbarCheck, &QCheckBox::toggled, this, &TLinkFrame::changed);
    // updateStates runs first, so the owner's handlers see the tab state that matches the box.
    // externToggled comes last, so the preview reads the new state.
    connect(ExternCheck, &QCheckBox::toggled, this, [this] {
        updateStates();
        emit changed();
        emit externToggled();
    });
    connect(InfofensterCheck, &QCheckBox::toggled, this, [this] {
        updateStates();
        emit changed();
    });
    connect(DarstellungBtn, &QPushButton::clicked, this, &TLinkFrame::presentationRequested);
}

QWidget* TLinkFrame::buildNavigator()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    const bool own = m_kennung == LinkOwn;
    const struct
    {
        const char* name;
        const char* text;
        const char* hint;
    } buttons[] = {{"NavFirstBtn", "|<", "Erster Link"},   {"NavPriorBtn", "<", "Vorheriger Link"},
                   {"NavNextBtn", ">", "Nächster Link"},   {"NavLastBtn", ">|", "Letzter Link"},
                   {"NavInsertBtn", "+", "Neuer Link"},    {"NavDeleteBtn", "-", "Link löschen"},
                   {"NavPostBtn", "\u2713", "Übernehmen"}, {"NavCancelBtn", "x", "Änderungen verwerfen"}};
    // The index i is what navigate carries and matches the cases in the owner's Navigate: 0 first,
    // 1 prior, 2 next, 3 last, 4 insert, 5 delete, 6 post, 7 cancel.
    for (int i = 0; i < 8; ++i) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(buttons[i].name));
        b->setText(QString::fromUtf8(buttons[i].text));
        QString hint = QString::fromUtf8(buttons[i].hint);
        if (i == 7 && m_kennung == LinkContact)
            hint = QStringLiteral("Bearbeiten abbrechen");
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setAutoRaise(true);
        // Only own-link frames show all eight buttons; every other kind shows only the cancel
        // button, index 7.
        b->setVisible(own || i == 7);
        connect(b, &QToolButton::clicked, this, [this, i] { emit navigate(i); });
        row->addWidget(b);
        NavButtons[i] = b;
    }
    row->addStretch();
    return bar;
}

QWidget* TLinkFrame::textsPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    BezeichnungEdit =
        lineEdit(page, "BezeichnungEdit", columnLength(QStringLiteral("link"), QStringLiteral("Bezeichnung")));
    UntertitelEdit =
        lineEdit(page, "UntertitelEdit", columnLength(QStringLiteral("link"), QStringLiteral("Untertitel")));
    AbbildungEdit = lineEdit(page, "AbbildungEdit", columnLength(QStringLiteral("link"), QStringLiteral("Abbildung")));
    auto* choose = chooser(page, "AbbildungBtn");
    AusrichtungCombo = new QComboBox(page);
    AusrichtungCombo->setObjectName(QStringLiteral("AusrichtungCombo"));
    fillAlignmentCombo(AusrichtungCombo);
    auto* memo = new TWrapMemo(page, QStringLiteral("BeschreibungEdit"), QStringLiteral("WrapBeschreibung"),
                               wrapKey(m_kennung), false);
    BeschreibungEdit = memo->memo();
    // The toggle is the inverse of the rahmen flag: showLink checks it when rahmen is false, and
    // take stores !isChecked().
    ZusatzdesignBtn = toggle(page, "ZusatzdesignBtn", QStringLiteral("Z"), QStringLiteral("Zusatzdesign"));
    int row = 0;
    grid->addWidget(fieldLabel(QStringLiteral("Überschrift:"), BezeichnungEdit), row, 0);
    grid->addWidget(BezeichnungEdit, row++, 1, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Untertitel:"), UntertitelEdit), row, 0);
    grid->addWidget(UntertitelEdit, row++, 1, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Abbildung:"), AbbildungEdit), row, 0);
    grid->addWidget(AbbildungEdit, row, 1);
    grid->addWidget(choose, row++, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Ausrichtung:"), AusrichtungCombo), row, 0);
    auto* alignRow = new QHBoxLayout;
    alignRow->addWidget(AusrichtungCombo);
    alignRow->addStretch();
    alignRow->addWidget(ZusatzdesignBtn);
    // The "§" toggle exists only on the home frame, next to the alignment.
    if (m_kennung == LinkHome) {
        NoHinweiseCheck = toggle(page, "NoHinweiseCheck", QStringLiteral("§"),
                                 QStringLiteral("Fußzeile und Copyright\nVermerk ausblenden"));
        alignRow->addWidget(NoHinweiseCheck);
        connect(NoHinweiseCheck, &QToolButton::toggled, this, &TLinkFrame::changed);
    }
    grid->addLayout(alignRow, row++, 1, 1, 2);
    if (m_kennung == LinkImprint) {
        const struct
        {
            const char* column;
            const char* label;
        } fields[] = {{"Firmenname", "Firmenname:"},
                      {"Name", "Name:"},
                      {"Strasse", "Strasse:"},
                      {"PLZ", "PLZ:"},
                      {"Ort", "Ort:"},
                      {"Telefon", "Telefon:"},
                      {"Fax", "Telefax:"},
                      {"Email", "EMail:"}};
        auto* box = new QGridLayout;
        // Eight address fields in two columns: row i/2, label column (i%2)*2. Example: Telefon is
        // i 5, so row 2, label in column 2, edit in column 3. Edits are named after their column
        // plus "Edit" and are kept in address under the column name for showLink, take and
        // revealField.
        for (int i = 0; i < 8; ++i) {
            QLineEdit* e = lineEdit(page, (QByteArray(fields[i].column) + "Edit").constData(),
                                    columnLength(QStringLiteral("link"), QLatin1String(fields[i].column)));
            address.insert(QLatin1String(fields[i].column), e);
            connect(e, &QLineEdit::textChanged, this, &TLinkFrame::changed);
            box->addWidget(fieldLabel(QString::fromUtf8(fields[i].label), e), i / 2, (i % 2) * 2);
            box->addWidget(e, i / 2, (i % 2) * 2 + 1);
        }
        grid->addLayout(box, row++, 0, 1, 3);
    }
    grid->addWidget(
        fieldLabel(m_kennung == LinkImprint ? QStringLiteral("Zusatztext:") : QStringLiteral("Beschreibung:"),
                   BeschreibungEdit),
        row, 0, Qt::AlignTop);
    grid->addWidget(memo, row, 1, 1, 2);
    // The description row takes the spare height.
    grid->setRowStretch(row++, 1);
    // The contact frame reuses the record's name and email: ScriptEdit is limited to the Name
    // column's length and maps to l.name, and MailEdit maps to l.email.
    if (m_kennung == LinkContact) {
        ScriptEdit = lineEdit(page, "ScriptEdit", columnLength(QStringLiteral("link"), QStringLiteral("Name")));
        ScriptCallBtn = new QPushButton(QStringLiteral("Aufrufen"), page);
        ScriptCallBtn->setObjectName(QStringLiteral("ScriptCallBtn"));
        ScriptCallBtn->setAutoDefault(false);
        MailEdit = lineEdit(page, "MailEdit", columnLength(QStringLiteral("link"), QStringLiteral("Email")));
        grid->addWidget(fieldLabel(QStringLiteral("Script-URL:"), ScriptEdit), row, 0);
        grid->addWidget(ScriptEdit, row, 1);
        grid->addWidget(ScriptCallBtn, row++, 2);
        grid->addWidget(fieldLabel(QStringLiteral("Ziel EMail:"), MailEdit), row, 0);
        grid->addWidget(MailEdit, row++, 1, 1, 2);
        connect(ScriptEdit, &QLineEdit::textChanged, this, &TLinkFrame::changed);
        // The call button is enabled only while the text is a link target for isLinkTarget.
        connect(ScriptEdit, &QLineEdit::textChanged, this,
                [this] { ScriptCallBtn->setEnabled(isLinkTarget(ScriptEdit->text())); });
        connect(ScriptCallBtn, &QPushButton::clicked, this, [this] { openLinkTarget(ScriptEdit->text()); });
        connect(MailEdit, &QLineEdit::textChanged, this, &TLinkFrame::changed);
    }
    grid->setColumnStretch(1, 1);
    for (QLineEdit* e : {BezeichnungEdit, UntertitelEdit, AbbildungEdit})
        connect(e, &QLineEdit::textChanged, this, &TLinkFrame::changed);
    connect(AusrichtungCombo, &QComboBox::currentIndexChanged, this, &TLinkFrame::changed);
    connect(BeschreibungEdit, &QPlainTextEdit::textChanged, this, &TLinkFrame::changed);
    connect(ZusatzdesignBtn, &QToolButton::toggled, this, &TLinkFrame::changed);
    connect(choose, &QPushButton::clicked, this, [this] { emit pictureRequested(AbbildungEdit); });
    return page;
}

QWidget* TLinkFrame::windowPage(QWidget* parent, int index)
{
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    // Index 0 is the sent window and 1 the failed window. The prefix forms the object names, e.g.
    // "FailedAbbildung", which revealField's field names match.
    const char* prefix = index == 0 ? "Sent" : "Failed";
    const char* names[] = {"Bezeichnung", "Untertitel", "Abbildung"};
    const char* labels[] = {"Überschrift:", "Untertitel:", "Abbildung:"};
    for (int i = 0; i < 3; ++i) {
        QLineEdit* e = lineEdit(page, (QByteArray(prefix) + names[i]).constData(),
                                columnLength(QStringLiteral("link"), QLatin1String(names[i])));
        WindowLines[index][i] = e;
        connect(e, &QLineEdit::textChanged, this, &TLinkFrame::changed);
        grid->addWidget(fieldLabel(QString::fromUtf8(labels[i]), e), i, 0);
        // The picture line spans one column so the chooser fits into column 2 of the same row.
        grid->addWidget(e, i, 1, 1, i == 2 ? 1 : 2);
    }
    auto* choose = chooser(page, (QByteArray(prefix) + "PictureBtn").constData());
    grid->addWidget(choose, 2, 2);
    QLineEdit* picture = WindowLines[index][2];
    connect(choose, &QPushButton::clicked, this, [this, picture] { emit pictureRequested(picture); });
    WindowAlign[index] = new QComboBox(page);
    WindowAlign[index]->setObjectName(QByteArray(prefix) + "Ausrichtung");
    fillAlignmentCombo(WindowAlign[index]);
    connect(WindowAlign[index], &QComboBox::currentIndexChanged, this, &TLinkFrame::changed);
    grid->addWidget(fieldLabel(QStringLiteral("Ausrichtung:"), WindowAlign[index]), 3, 0);
    grid->addWidget(WindowAlign[index], 3, 1, Qt::AlignLeft);
    auto* memo = new TWrapMemo(page, QByteArray(prefix) + "Beschreibung", QByteArray(prefix) + "Wrap",
                               wrapKey(LinkContact, index == 0 ? "IO" : "NIO"), false);
    WindowText[index] = memo->memo();
    connect(WindowText[index], &QPlainTextEdit::textChanged, this, &TLinkFrame::changed);
    grid->addWidget(fieldLabel(QStringLiteral("Beschreibung:"), WindowText[index]), 4, 0, Qt::AlignTop);
    grid->addWidget(memo, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TLinkFrame::buildInternPage()
{
    // Contact tab order: 0 texts, 1 sent window, 2 failed window. revealField's contact index and
    // previewPicture's currentIndex() - 1 depend on this order.
    if (m_kennung == LinkContact) {
        ContactPages = new QTabWidget(this);
        ContactPages->setObjectName(QStringLiteral("ContactPages"));
        ContactPages->addTab(textsPage(ContactPages), QStringLiteral("Kontaktfenster"));
        ContactPages->addTab(windowPage(ContactPages, 0), QStringLiteral("Erfolgfenster"));
        ContactPages->addTab(windowPage(ContactPages, 1), QStringLiteral("Fehlerfenster"));
        return ContactPages;
    }
    QWidget* page = textsPage(this);
    if (m_kennung != LinkHome)
        return page;
    // the home page's meta tags: own or none
    MetaChoice = new TMetaTagsPanel(page, {2, 3});
    MetatagsEdit = MetaChoice->MetatagsEdit;
    MetatagGeneratorBtn = MetaChoice->GeneratorBtn;
    // count() is at least the number of grid rows already used, so the panel goes below all of
    // them, across three columns.
    static_cast<QGridLayout*>(page->layout())->addWidget(MetaChoice, page->layout()->count(), 0, 1, 3);
    connect(MetaChoice, &TMetaTagsPanel::changed, this, &TLinkFrame::changed);
    connect(MetaChoice, &TMetaTagsPanel::generatorRequested, this, &TLinkFrame::metatagsRequested);
    return page;
}

void TLinkFrame::updateStates()
{
    // The Extern tab is switched only when it exists; ExternPage is told whether the info window
    // box is checked.
    if (InnerPages && ExternPage)
        showExternalState(InnerPages, ExternCheck->isChecked(), InfofensterCheck);
    if (ExternPage)
        ExternPage->setInfoWindow(InfofensterCheck->isChecked());
}

void TLinkFrame::showLink(const LinkRecord& l)
{
    m_filling = true;
    // Blocks only the frame's own signals (changed, externToggled); child widgets still emit, but
    // their re-emits through the frame are suppressed.
    const QSignalBlocker block(this);
    LinktextEdit->setText(l.linktext);
    SichtbarCheck->setChecked(l.sichtbar);
    ExternCheck->setChecked(l.extern_);
    InfofensterCheck->setChecked(l.infofenster);
    if (BezeichnungEdit) {
        BezeichnungEdit->setText(l.bezeichnung);
        UntertitelEdit->setText(l.untertitel);
        AbbildungEdit->setText(l.abbildung);
        setAlignment(AusrichtungCombo, l.ausrichtung);
        BeschreibungEdit->setPlainText(l.beschreibung);
        ZusatzdesignBtn->setChecked(!l.rahmen);
    }
    if (ExternPage) {
        ExternPage->LinkEdit->setText(l.link);
        // Only kTargetWholePage selects index 1; any other stored target shows as index 0.
        ExternPage->TargetEdit->setCurrentIndex(l.linktarget == QLatin1String(kTargetWholePage) ? 1 : 0);
        ExternPage->PopupPanel->setSettings(PopupSettings::parse(l.popupData));
    }
    if (ScriptEdit) {
        ScriptEdit->setText(l.name);
        MailEdit->setText(l.email);
        ScriptCallBtn->setEnabled(isLinkTarget(l.name));
    }
    const QString addressValues[] = {l.firmenname, l.name, l.strasse, l.plz, l.ort, l.telefon, l.fax, l.email};
    const char* addressColumns[] = {"Firmenname", "Name", "Strasse", "PLZ", "Ort", "Telefon", "Fax", "Email"};
    // On frames other than the imprint, address is empty, value() returns null and the loop sets
    // nothing. On the imprint, l.name and l.email fill the address fields instead of the contact
    // edits.
    for (int i = 0; i < 8; ++i)
        if (QLineEdit* e = address.value(QLatin1String(addressColumns[i])))
            e->setText(addressValues[i]);
    if (MetaChoice) {
        MetaChoice->setValues(l.metatagId == 3 ? 3 : 2, l.metatags);
        NoHinweiseCheck->setChecked(l.noHinweise);
    }
    showMenuImage(l.linkimage);
    // Called explicitly because toggled fires only when a box actually changes, so a row with the
    // same flags would otherwise keep stale tab states.
    updateStates();
    m_filling = false;
}

// Writes into *l without clearing it, so fields this kind has no widget for keep their values. The
// cart frame stops after the link text and visibility.
SetupProblem TLinkFrame::take(LinkRecord* l) const
{
    l->linktext = LinktextEdit->text();
    l->sichtbar = m_kennung == LinkHome ? l->sichtbar : SichtbarCheck->isChecked();
    if (m_kennung == LinkCart)
        return {};
    if (ExternPage) {
        l->extern_ = ExternCheck->isChecked();
        l->infofenster = InfofensterCheck->isChecked();
    }
    l->bezeichnung = BezeichnungEdit->text();
    l->untertitel = UntertitelEdit->text();
    // Picture, name, email and link are trimmed; headings and descriptions are kept as typed.
    l->abbildung = AbbildungEdit->text().trimmed();
    l->ausrichtung = alignment(AusrichtungCombo);
    l->beschreibung = BeschreibungEdit->toPlainText();
    l->rahmen = !ZusatzdesignBtn->isChecked();
    if (ScriptEdit) {
        l->name = ScriptEdit->text().trimmed();
        l->email = MailEdit->text().trimmed();
    }
    // Comes after the contact block. Only one of the two applies to a given kind, so l->name and
    // l->email get a single source.
    if (m_kennung == LinkImprint) {
        l->firmenname = address.value(QStringLiteral("Firmenname"))->text();
        l->name = address.value(QStringLiteral("Name"))->text();
        l->strasse = address.value(QStringLiteral("Strasse"))->text();
        l->plz = address.value(QStringLiteral("PLZ"))->text();
        l->ort = address.value(QStringLiteral("Ort"))->text();
        l->telefon = address.value(QStringLiteral("Telefon"))->text();
        l->fax = address.value(QStringLiteral("Fax"))->text();
        l->email = address.value(QStringLiteral("Email"))->text().trimmed();
    }
    if (MetaChoice) {
        l->metatagId = MetaChoice->mode();
        l->metatags = MetaChoice->block();
        l->noHinweise = NoHinweiseCheck->isChecked();
    }
    if (!ExternPage)
        return {};
    l->link = ExternPage->LinkEdit->text().trimmed();
    l->linktarget = QString::fromLatin1(ExternPage->TargetEdit->currentIndex() == 1 ? kTargetWholePage : kTargetNormal);
    PopupSettings popup;
    const SetupProblem p = ExternPage->PopupPanel->settings(&popup);
    l->popupData = popup.text();
    // The popup text is always stored, but its problem is returned only when both the extern and
    // the info window boxes are checked.
    return l->extern_ && l->infofenster ? p : SetupProblem{};
}

void TLinkFrame::showContactWindows(const LinkRecord& sent, const LinkRecord& failed)
{
    // Only the contact frame has the sent and failed windows; on every other kind this and
    // takeContactWindows do nothing.
    if (!ContactPages)
        return;
    const QSignalBlocker block(this);
    const LinkRecord* windows[] = {&sent, &failed};
    for (int i = 0; i < 2; ++i) {
        WindowLines[i][0]->setText(windows[i]->bezeichnung);
        WindowLines[i][1]->setText(windows[i]->untertitel);
        WindowLines[i][2]->setText(windows[i]->abbildung);
        setAlignment(WindowAlign[i], windows[i]->ausrichtung);
        WindowText[i]->setPlainText(windows[i]->beschreibung);
    }
}

void TLinkFrame::takeContactWindows(LinkRecord* sent, LinkRecord* failed) const
{
    if (!ContactPages)
        return;
    LinkRecord* windows[] = {sent, failed};
    for (int i = 0; i < 2; ++i) {
        windows[i]->bezeichnung = WindowLines[i][0]->text();
        windows[i]->untertitel = WindowLines[i][1]->text();
        windows[i]->abbildung = WindowLines[i][2]->text().trimmed();
        windows[i]->ausrichtung = alignment(WindowAlign[i]);
        windows[i]->beschreibung = WindowText[i]->toPlainText();
    }
}

void TLinkFrame::showMenuImage(const QString& reference)
{
    showMenuPicture(MenuImage, reference);
}

// Maps a field name from a SetupProblem to its widget and brings it into view: InnerPages 0 is
// Intern and 1 Extern, ContactPages 0 texts, 1 sent, 2 failed. Example: "FailedAbbildung" gives
// WindowLines[1][2] with inner 0 and contact 2. An unknown field, or one this kind lacks, gives
// null and no tab change.
QWidget* TLinkFrame::revealField(const QString& field)
{
    QWidget* w = nullptr;
    int inner = 0;
    int contact = 0;
    if (field == QLatin1String("Linktext") || field == QLatin1String("Linkimage"))
        w = field == QLatin1String("Linktext") ? static_cast<QWidget*>(LinktextEdit) : DarstellungBtn;
    else if (field == QLatin1String("Link") && ExternPage)
        w = ExternPage->LinkEdit, inner = 1;
    else if ((field == QLatin1String("PopupWidth") || field == QLatin1String("PopupHeight")) && ExternPage)
        w = ExternPage->PopupPanel->fieldWidget(field), inner = 1;
    else if (field == QLatin1String("Name") && ScriptEdit)
        w = ScriptEdit;
    else if (field == QLatin1String("Email"))
        w = MailEdit ? MailEdit : address.value(QStringLiteral("Email"));
    else if (field == QLatin1String("Abbildung"))
        w = AbbildungEdit;
    else if (field == QLatin1String("SentAbbildung") && ContactPages)
        w = WindowLines[0][2], contact = 1;
    else if (field == QLatin1String("FailedAbbildung") && ContactPages)
        w = WindowLines[1][2], contact = 2;
    // Head widgets such as the link text and presentation button are always visible, so they
    // switch no tabs.
    if (w && InnerPages && w != LinktextEdit && w != DarstellungBtn)
        InnerPages->setCurrentIndex(inner);
    // The contact tabs are changed only for fields on the Intern page.
    if (ContactPages && w && inner == 0 && w != LinktextEdit && w != DarstellungBtn)
        ContactPages->setCurrentIndex(contact);
    return w;
}

void TLinkFrame::setEditable(bool on)
{
    // Null widgets are skipped, and the home frame's visibility box stays disabled. The navigator
    // is not touched, so its buttons keep the states updateNavigator set.
    for (QWidget* w : std::initializer_list<QWidget*>{LinktextEdit, DarstellungBtn, SichtbarCheck, ExternCheck,
                                                      InfofensterCheck, InnerPages, ListBtn})
        if (w)
            w->setEnabled(on && (w != SichtbarCheck || m_kennung != LinkHome));
}

QString TLinkFrame::previewPicture() const
{
    // Empty for the cart frame and while extern is checked on a frame with an Extern page. On the
    // contact sent or failed tab the picture comes from that window, e.g. index 2 reads
    // WindowLines[1][2]. The text is not trimmed; updatePreview trims it before testing.
    if (!InnerPages || (ExternCheck->isChecked() && ExternPage))
        return {};
    if (ContactPages && ContactPages->currentIndex() > 0)
        return WindowLines[ContactPages->currentIndex() - 1][2]->text();
    return AbbildungEdit->text();
}

bool TLinkFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Own-link frames only: Return, Enter or Alt+Down in the link text open the list. Returning
    // true consumes the key so the line edit never receives it.
    if (watched == LinktextEdit && m_kennung == LinkOwn && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            (key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier))) {
            emit listRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ladora
