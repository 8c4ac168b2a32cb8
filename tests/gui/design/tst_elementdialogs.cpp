// The element property dialogs on the design variables: one table of cases, each read from the
// variables, changed through the controls and written with "&Nehmen"; "Abbruch", "Änderungen
// verwerfen" and "&Nehmen" without a change leave every variable as it was.
#include "common/dialogchecks.h"

#include "data/datamodule.h"
#include "design/designvars.h"
#include "design/pagedesigner.h"
#include "design/ui/colorbutton.h"
#include "design/ui/designcommands.h"
#include "design/ui/editdesignlink.h"
#include "design/ui/elementdialogs.h"
#include "design/ui/fatscrollbar.h"
#include "support/appstate.h"
#include "support/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ladora;

namespace {

using Vars = QList<std::pair<QString, QString>>;

// Describes one table row. before is applied to the variables ahead of the dialog. make builds a
// fresh dialog and runs once in readAndWrite and three times in the cancel test. act works the
// controls. after lists only the variables expected to change; every other variable must keep its
// value.
struct Case
{
    const char* name;
    Vars before;
    std::function<TEditDesignBaseForm*()> make;
    std::function<void(TEditDesignBaseForm*)> act;
    Vars after;
};

// Returns null when f is not a T, and the act lambdas then dereference it.
template <class T> T* as(TEditDesignBaseForm* f)
{
    return qobject_cast<T*>(f);
}

const QString kChosen = QStringLiteral("#123456"); // what the colour chooser of the test answers

// The static list is built once on the first call, so row indices from readAndWrite_data stay
// valid for both tests.
const std::vector<Case>& cases()
{
    static const std::vector<Case> list = {
        {"font",
         {{"FontKategorie", "verdana,arial,helvetica,sans-serif"},
          {"FontSizeKategorie", "18px"},
          {"FontWeightKategorie", "bold"},
          {"FontColorKategorie", "#666666"}},
         [] { return new TEditDesignFontForm(nullptr, "Kategorie Überschrift", "Kategorie"); },
         [](TEditDesignBaseForm* f) {
             // Clicking Bold off writes "normal" and Italic adds the style variable. The underline
             // variable is written as "none" though untouched, so after lists it.
             auto* d = as<TEditDesignFontForm>(f);
             QCOMPARE(d->FamilyCombo->currentIndex(), 0);
             QCOMPARE(d->SizeCombo->currentText(), QStringLiteral("18px"));
             QVERIFY(d->BoldBtn->isChecked());
             d->BoldBtn->click();
             d->ItalicBtn->click();
             d->FamilyCombo->setCurrentIndex(1);
             d->SizeCombo->setCurrentText("14px");
             d->ColorBtn->click();
         },
         {{"FontKategorie", "comic sans ms,tahoma,verdana,arial,helvetica"},
          {"FontSizeKategorie", "14px"},
          {"FontWeightKategorie", "normal"},
          {"FontStyleKategorie", "italic"},
          {"FontUnderlineKategorie", "none"},
          {"FontColorKategorie", kChosen}}},
        {"font colour never set",
         {{"FontColorHersteller", ""}, {"FontWeightHersteller", "normal"}},
         [] { return new TEditDesignFontForm(nullptr, "Hersteller", "Hersteller"); },
         [](TEditDesignBaseForm* f) { as<TEditDesignFontForm>(f)->BoldBtn->click(); },
         {{"FontColorHersteller", "#"}, {"FontWeightHersteller", "bold"}}},
        {"size in percent",
         {{"WidthTableMain", "98%"}},
         [] {
             // As the after values show, the first two entries name the height and the width
             // variable. With no height variable, HeightEdit is disabled. The width keeps its
             // percent sign: 98% reads as 98, and 80 is written as "80%".
             return new TEditDesignSizeForm(nullptr, "Bereich - Aktion",
                                            {QString(), "WidthTableMain", 0, 0, false, true});
         },
         [](TEditDesignBaseForm* f) {
             auto* d = as<TEditDesignSizeForm>(f);
             QCOMPARE(d->WidthEdit->value(), 98);
             QVERIFY(d->WidthPercent->isChecked());
             QVERIFY(!d->HeightEdit->isEnabled());
             d->WidthEdit->setValue(80);
         },
         {{"WidthTableMain", "80%"}}},
        {"size in pixels with a minimum",
         {{"WidthMenuItem", "110"}, {"HeightMenu", "20"}},
         [] {
             return new TEditDesignSizeForm(nullptr, "Menü", {"HeightMenu", "WidthMenuItem", 18, 10, false, false});
         },
         [](TEditDesignBaseForm* f) {
             // 5 comes back as 18, the height minimum from the request. 2000 is held at 1000
             // without any value from the request.
             auto* d = as<TEditDesignSizeForm>(f);
             QVERIFY(d->HeightPercent->isHidden());
             d->HeightEdit->setValue(5);   // below the minimum
             d->WidthEdit->setValue(2000); // above the maximum
         },
         {{"HeightMenu", "18"}, {"WidthMenuItem", "1000"}}},
        {"position",
         {{"PosLogoLeft", "0"}, {"PosLogoTop", "x"}},
         [] {
             TEditDesignPosForm::Request r;
             r.posName = "PosLogo";
             return new TEditDesignPosForm(nullptr, "Logo", r);
         },
         [](TEditDesignBaseForm* f) {
             // A top value that is not a number reads as 0. Here top accepts negative values.
             auto* d = as<TEditDesignPosForm>(f);
             QCOMPARE(d->TopEdit->value(), 0); // not a number
             d->LeftEdit->setValue(15);
             d->TopEdit->setValue(-7);
         },
         {{"PosLogoLeft", "15"}, {"PosLogoTop", "-7"}}},
        {"spacing with the left field disabled",
         {{"PosBannerTop", "1"}, {"PosBannerLeft", "200"}},
         [] {
             TEditDesignPosForm::Request r;
             r.posName = "PosBanner";
             r.topLabel = "Abstand:";
             r.topMin = 0;
             r.disableLeft = true;
             return new TEditDesignPosForm(nullptr, "Banner", r);
         },
         [](TEditDesignBaseForm* f) {
             // topMin 0 holds -3 at 0 before 4 is set. The disabled left field keeps its 200.
             auto* d = as<TEditDesignPosForm>(f);
             QVERIFY(!d->LeftEdit->isEnabled());
             d->TopEdit->setValue(-3); // held at the minimum
             d->TopEdit->setValue(4);
         },
         {{"PosBannerTop", "4"}, {"PosBannerLeft", "200"}}},
        {"menu",
         {{"ColorMenuButton", "#B6BDD2"}, {"WidthMenuBorder", "1"}, {"FontColorMenu", "#000000"}},
         [] { return new TEditDesignMenuForm(nullptr, "Menü"); },
         [](TEditDesignBaseForm* f) {
             // The button colour allows "no colour", so the shared chooser answers with an invalid
             // colour, stored as an empty string. The font colour gets kChosen.
             auto* d = as<TEditDesignMenuForm>(f);
             QVERIFY(d->ButtonColorBtn->allowNone());
             QVERIFY(!d->FontColorBtn->allowNone());
             d->ButtonColorBtn->click(); // the chooser of the test answers "no colour" for this one
             d->BorderWidthEdit->setValue(3);
             d->FontColorBtn->click();
         },
         {{"ColorMenuButton", ""}, {"WidthMenuBorder", "3"}, {"FontColorMenu", kChosen}}},
        {"repetition",
         {{"StyleBodyMain", "background-repeat:repeat-x;scrollbar-base-color:#FF0000;"}},
         [] { return new TEditDesignRepeatForm(nullptr, "Bereich - Aktionen", "StyleBodyMain"); },
         [](TEditDesignBaseForm* f) {
             // The whole style string is rewritten. The scrollbar entry survives with its colour
             // in lower case, "#ff0000".
             auto* d = as<TEditDesignRepeatForm>(f);
             QVERIFY(d->RepeatXCheck->isChecked());
             QVERIFY(!d->RepeatYCheck->isChecked());
             d->RepeatXCheck->click();
             d->RepeatYCheck->click();
         },
         {{"StyleBodyMain", "background-repeat:repeat-y;scrollbar-base-color:#ff0000;"}}},
        {"alignment",
         {{"AlignKategorie", "left"}},
         [] { return new TEditDesignAlignForm(nullptr, "Kategorie Überschrift", false, "AlignKategorie"); },
         [](TEditDesignBaseForm* f) {
             // For this horizontal form FirstBtn means left and ThirdBtn right. In the vertical
             // case FirstBtn means top.
             auto* d = as<TEditDesignAlignForm>(f);
             QVERIFY(d->FirstBtn->isChecked());
             d->ThirdBtn->click();
         },
         {{"AlignKategorie", "right"}}},
        {"vertical alignment",
         {{"TreeFolderAlign", "middle"}},
         [] { return new TEditDesignAlignForm(nullptr, "Abbildung - Kategorie offen", true, "TreeFolderAlign"); },
         [](TEditDesignBaseForm* f) { as<TEditDesignAlignForm>(f)->FirstBtn->click(); },
         {{"TreeFolderAlign", "top"}}},
        {"page width",
         {{"VisibleFrameCenter", "0"}, {"WidthFrameCenter", "1000"}},
         [] { return new TEditDesignFrameCenterForm(nullptr, "Ausrichtung Breite"); },
         [](TEditDesignBaseForm* f) {
             // The centre form is cast to TEditDesignFrameForm, so it must derive from that class.
             // A hidden frame reads as FullRadio. FirstRadio enables only the middle and first
             // fields. The visible flags are written as 1, 1 and 0, and no right width is written.
             auto* d = as<TEditDesignFrameForm>(f);
             QVERIFY(d->FullRadio->isChecked());
             QVERIFY(!d->MiddleEdit->isEnabled());
             d->FirstRadio->click();
             QVERIFY(d->MiddleEdit->isEnabled() && d->FirstEdit->isEnabled() && !d->SecondEdit->isEnabled());
             d->MiddleEdit->setValue(900);
             d->FirstEdit->setValue(120);
         },
         {{"VisibleFrameCenter", "1"},
          {"VisibleFrameCenterLeft", "1"},
          {"VisibleFrameCenterRight", "0"},
          {"WidthFrameCenter", "900"},
          {"WidthFrameCenterLeft", "120"}}},
        {"page height",
         {{"VisibleFrameMiddle", "1"}, {"VisibleFrameMiddleTop", "1"}, {"VisibleFrameMiddleBottom", "1"}},
         [] { return new TEditDesignFrameMiddleForm(nullptr, "Ausrichtung Höhe"); },
         [](TEditDesignBaseForm* f) {
             // All three parts visible read as CentredRadio. SecondRadio turns the top part off
             // and leaves only the second field enabled.
             auto* d = as<TEditDesignFrameForm>(f);
             QVERIFY(d->CentredRadio->isChecked());
             d->SecondRadio->click();
             QVERIFY(!d->MiddleEdit->isEnabled() && !d->FirstEdit->isEnabled() && d->SecondEdit->isEnabled());
             d->SecondEdit->setValue(2); // held at the minimum of 5
         },
         {{"VisibleFrameMiddle", "1"},
          {"VisibleFrameMiddleTop", "0"},
          {"VisibleFrameMiddleBottom", "1"},
          {"HeightFrameMiddleBottom", "5"}}},
        {"border dotted",
         {{"BorderProdukt", "solid 1px #3D3D3D"}},
         [] { return new TEditDesignBorderStyleForm(nullptr, "Bereich - Produktbeschreibung", "BorderProdukt"); },
         [](TEditDesignBaseForm* f) {
             // "solid 1px #3D3D3D" is read as style, width and colour. The rewrite keeps the
             // colour: "dotted 4px #3D3D3D".
             auto* d = as<TEditDesignBorderStyleForm>(f);
             QVERIFY(d->SolidRadio->isChecked());
             d->DottedRadio->click();
             d->WidthEdit->setValue(4);
         },
         {{"BorderProdukt", "dotted 4px #3D3D3D"}}},
        {"border dashed",
         {{"BorderPreis", "solid 0px"}},
         [] { return new TEditDesignBorderStyleForm(nullptr, "Bereich - Preis", "BorderPreis"); },
         [](TEditDesignBaseForm* f) {
             // The value had no colour, so the chosen one is appended after the width.
             auto* d = as<TEditDesignBorderStyleForm>(f);
             d->DashedRadio->click();
             d->ColorBtn->click();
         },
         {{"BorderPreis", "dashed 0px " + kChosen}}},
        {"scrollbar",
         {{"StyleBodyTree", "background-repeat:repeat-x;scrollbar-arrow-color:#FF0000;"}},
         [] { return new TEditDesignScrollbarForm(nullptr, "Bereich - Navigation", "StyleBodyTree"); },
         [](TEditDesignBaseForm* f) {
             // The sample's hot fill follows the new foreground at once. The stored style then
             // lists every scrollbar colour, not only the changed one, and keeps the arrow colour.
             auto* d = as<TEditDesignScrollbarForm>(f);
             QCOMPARE(d->ArrowBtn->color(), QColor(255, 0, 0));
             d->ForegroundBtn->click();
             QCOMPARE(d->Sample->StyleScroller.Fill.ColorHot, QColor(kChosen));
         },
         {{"StyleBodyTree", "background-repeat:repeat-x;scrollbar-base-color:#123456;scrollbar-face-color:#123456;"
                            "scrollbar-darkshadow-color:#E3E0DB;scrollbar-track-color:#E3E0DB;"
                            "scrollbar-3dlight-color:#808080;scrollbar-shadow-color:#808080;"
                            "scrollbar-arrow-color:#FF0000;"}}},
        {"hyperlink",
         {{"HyperlinkLogo", ""}, {"WidthWindow", "640"}},
         [] { return new TEditDesignHyperlinkForm(nullptr, "Logo", "HyperlinkLogo"); },
         [](TEditDesignBaseForm* f) {
             // The call button is enabled only with a link. The popup panel shows at mode 2, and
             // the size panel only with PopupCheck checked. DefaultsBtn resets the width to
             // WidthWindow's 640 and unchecks scrollbars. The value is written as link, hint and
             // mode separated by tabs, followed by the popup settings joined by '|'.
             auto* d = as<TEditDesignHyperlinkForm>(f);
             QVERIFY(d->PopupPanel->isHidden());
             QVERIFY(!d->CallBtn->isEnabled());
             d->LinkEdit->setText("https://www.example.org/");
             QVERIFY(d->CallBtn->isEnabled());
             d->HintEdit->setText("Zum Hersteller");
             d->ModeCombo->setCurrentIndex(2);
             QVERIFY(!d->PopupPanel->isHidden());
             QVERIFY(d->PopupSizePanel->isHidden());
             d->PopupCheck->click();
             QVERIFY(!d->PopupSizePanel->isHidden());
             d->WidthEdit->setValue(100);
             d->ScrollbarsCheck->click();
             d->DefaultsBtn->click();
             QCOMPARE(d->WidthEdit->value(), 640);
             QVERIFY(!d->ScrollbarsCheck->isChecked());
             d->HeightEdit->setValue(300);
             d->NavigationCheck->click();
         },
         {{"HyperlinkLogo", "https://www.example.org/\tZum Hersteller\t2\t1|640|300|1|0|0"}}},
    };
    return list;
}

// Maps every variable name to its value, so whole snapshots can be compared with ==.
QHash<QString, QString> snapshot()
{
    QHash<QString, QString> all;
    for (int i = 0; i < designVars().size(); ++i)
        all.insert(designVars().nameAt(i), designVars().valueAt(i));
    return all;
}

} // namespace

class TestElementDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void readAndWrite_data();
    void readAndWrite();
    void cancelRevertAndUnchangedWriteNothing_data() { readAndWrite_data(); }
    void cancelRevertAndUnchangedWriteNothing();
    void tabOrderFollowsReading();
    void hyperlinkRefusesAnInvalidLink();
    void fatScrollBarSteps();
    void lowContrastColourWarned();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};

// One data module serves all tests. Its chooser answers at once, with "no colour" where allowed
// and kChosen otherwise, so the colour clicks in act finish without a dialog.
void TestElementDialogs::initTestCase()
{
    appState().installDir = m_dir.path();
    m_dm = std::make_unique<TDM>();
    m_dm->setColorDialog([](const ColorRequest& request, const QColor&, QColor* chosen) {
        *chosen = request.allowNone ? QColor() : QColor(kChosen);
        return true;
    });
}

// Runs before each row, so one case's writes never reach the next and message counts start at
// zero.
void TestElementDialogs::init()
{
    designVars().resetToDefaults();
    Messages::resetLog();
    Messages::clearNextAnswers();
}

// One row per case, tagged with its name. The cancel test reuses the same rows.
void TestElementDialogs::readAndWrite_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(cases().size()); ++i)
        QTest::newRow(cases()[std::size_t(i)].name) << i;
}

void TestElementDialogs::readAndWrite()
{
    QFETCH(int, index);
    const Case& c = cases()[std::size_t(index)];
    for (const auto& [name, value] : c.before)
        QVERIFY(designVars().set(name, value));
    std::unique_ptr<TEditDesignBaseForm> form(c.make());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QStringList cut = test::textsFit(form.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    QVERIFY(!form->RevertBtn->isEnabled());
    // The expectation starts from the variables as they are after the dialog opened. Names in
    // after are mapped to their stored spelling through indexOf and nameAt, so the keys match
    // those of snapshot.
    QHash<QString, QString> expected = snapshot();
    c.act(form.get());
    // A failed QVERIFY inside act returns only from the lambda, so the test stops here.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(form->RevertBtn->isEnabled());
    form->OkBtn->click();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    for (const auto& [name, value] : c.after)
        expected.insert(designVars().nameAt(designVars().indexOf(name)), value);
    const QHash<QString, QString> now = snapshot();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(now.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1 = '%2', expected '%3'").arg(it.key(), now.value(it.key()), it.value())));
}

// Three runs, each with a fresh dialog: OK without a change, act then Cancel, and act then Revert
// then OK. All of them must leave every variable as it was.
void TestElementDialogs::cancelRevertAndUnchangedWriteNothing()
{
    QFETCH(int, index);
    const Case& c = cases()[std::size_t(index)];
    for (const auto& [name, value] : c.before)
        designVars().set(name, value);
    const QHash<QString, QString> before = snapshot();

    std::unique_ptr<TEditDesignBaseForm> form(c.make());
    form->show();
    form->OkBtn->click(); // nothing changed: accepted, nothing written
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(snapshot(), before);

    // reset deletes the previous dialog before the next one is built.
    form.reset(c.make());
    form->show();
    c.act(form.get());
    form->CancelBtn->click();
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(snapshot(), before);

    form.reset(c.make());
    form->show();
    c.act(form.get());
    form->RevertBtn->click(); // the fields come back from the variables
    QVERIFY(!form->RevertBtn->isEnabled());
    form->OkBtn->click();
    QCOMPARE(snapshot(), before);
}

void TestElementDialogs::tabOrderFollowsReading()
{
    TEditDesignHyperlinkForm link(nullptr, "Logo", "HyperlinkLogo");
    link.show();
    link.LinkEdit->setText("https://www.example.org/");
    // Mode 2 with PopupCheck checked makes the popup and size fields visible, so they take part in
    // the tab order.
    link.ModeCombo->setCurrentIndex(2);
    link.PopupCheck->setChecked(true);
    QStringList wrong = test::tabOrder(&link, {{"LinkEdit", "CallBtn"},
                                               {"HintEdit", "ModeCombo"},
                                               {"ModeCombo", "PopupCheck"},
                                               {"PopupCheck", "WidthEdit"},
                                               {"WidthEdit", "HeightEdit"},
                                               {"ScrollbarsCheck", "DefaultsBtn"},
                                               {"DefaultsBtn", "RevertBtn"},
                                               {"RevertBtn", "OkBtn"},
                                               {"OkBtn", "CancelBtn"}});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    TEditDesignFontForm font(nullptr, "Menü", "Menu");
    font.show();
    wrong = test::tabOrder(&font, {{"BoldBtn", "ItalicBtn"},
                                   {"UnderlineBtn", "ColorBtn"},
                                   {"ColorBtn", "FamilyCombo"},
                                   {"FamilyCombo", "SizeCombo"},
                                   {"SizeCombo", "OkBtn"}});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void TestElementDialogs::hyperlinkRefusesAnInvalidLink()
{
    designVars().set("HyperlinkBanner", "");
    TEditDesignHyperlinkForm form(nullptr, "Banner", "HyperlinkBanner");
    form.show();
    form.LinkEdit->setText("www.example.org");
    form.OkBtn->click();
    QVERIFY(form.isVisible());
    QCOMPARE(Messages::last().text, QStringLiteral("Geben Sie einen Link in Form: http://... bzw. https://... an!"));
    QCOMPARE(form.focusWidget(), form.LinkEdit);
    QCOMPARE(designVars().get("HyperlinkBanner"), QString());
    form.LinkEdit->setText("javascript:alert('x')"); // a script address of more than 15 characters passes
    form.OkBtn->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The stored value begins with the link followed by a tab, the separator before the hint.
    QVERIFY(designVars().get("HyperlinkBanner").startsWith("javascript:alert('x')\t"));
}

void TestElementDialogs::fatScrollBarSteps()
{
    TFatScrollBar bar;
    bar.resize(bar.sizeHint());
    // At 18 by 150, an arrow click moves one step and a click on the track moves five: 0 to 1,
    // then 6, then back to 5. setPosition(500) is held at 100.
    QCOMPARE(bar.sizeHint(), QSize(18, 150));
    bar.show();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(9, 140)); // lower arrow
    QCOMPARE(bar.position(), 1);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(9, 120)); // track below the scroller
    QCOMPARE(bar.position(), 6);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(9, 5)); // upper arrow
    QCOMPARE(bar.position(), 5);
    bar.setPosition(500);
    QCOMPARE(bar.position(), 100);
}

// A background chosen for the product box that leaves its text hard to read is warned about; a
// readable one is taken without a word.
void TestElementDialogs::lowContrastColourWarned()
{
    designVars().set(u"FontColorKurzbeschreibung", QStringLiteral("#24323F"));
    designVars().set(u"FontColorHersteller", QStringLiteral("#24323F"));
    QColor next;
    m_dm->setColorDialog([&next](const ColorRequest&, const QColor&, QColor* chosen) {
        *chosen = next;
        return true;
    });
    // The designer works on the shared variables directly, and fill() asks the chooser hook, which
    // returns next.
    PageDesigner core(designVars());
    core.select(QStringLiteral("ProduktArea"));
    DesignCommands commands(nullptr, core);

    next = QColor(QStringLiteral("#F8F8F8"));
    QVERIFY(commands.fill());
    // The light background reads well against #24323F, so no message appears.
    QCOMPARE(Messages::count(), 0);

    next = QColor(QStringLiteral("#444444"));
    Messages::setNextAnswer(MsgAnswer::Ok);
    // The dark background triggers one warning, naming the text colour on the background. After
    // the queued Ok the colour is still stored.
    QVERIFY(commands.fill());
    QCOMPARE(designVars().get(u"ColorProdukt").toUpper(), QStringLiteral("#444444"));
    QCOMPARE(Messages::count(), 1);
    QCOMPARE(Messages::last().type, MsgType::Warning);
    QVERIFY2(Messages::last().text.contains(QStringLiteral("Produkt Kurzbeschreibung: #24323F auf #444444")),
             qPrintable(Messages::last().text));

    // The hook above holds a reference to the local next, so it is replaced before next goes out
    // of scope. Later tests then get the shared answers again.
    m_dm->setColorDialog([](const ColorRequest& request, const QColor&, QColor* chosen) {
        *chosen = request.allowNone ? QColor() : QColor(kChosen);
        return true;
    });
}

QTEST_MAIN(TestElementDialogs)
#include "tst_elementdialogs.moc"
