// The colour picker dialog as every colour button of the program opens it through the data module.
#include "data/datamodule.h"
#include "design/ui/colorpicker.h"
#include "support/appstate.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace ladora;

namespace {

// Runs what the user does once the next modal dialog is up.
void whenModal(std::function<void(TColorPicker*)> act)
{
    // The zero-delay timer fires only once an event loop runs again. That happens inside the modal
    // dialog's loop, so whenModal must be called before the call that opens the dialog. A QVERIFY
    // failure here returns from this lambda only.
    QTimer::singleShot(0, [act] {
        auto* picker = qobject_cast<TColorPicker*>(QApplication::activeModalWidget());
        QVERIFY(picker);
        act(picker);
    });
}

} // namespace

class TestColorPicker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void formFollowsOwner();
    void hexFieldTypesUpperCaseAndRefusesOtherKeys();
    void colourBoxAndNone();
    void chooserOfTheDataModule();

private:
    // The directory serves as installDir for the whole test case and stays empty.
    QTemporaryDir m_dir;
};

void TestColorPicker::initTestCase()
{
    appState().installDir = m_dir.path(); // no colour library: no "Farbpipette"
}

// With a button as owner, the picker pops up with its top-left corner at the button's bottom-left
// corner and measures 412 by 314. With the window as owner, it is centred over the window within 2
// pixels and measures 412 by 308.
void TestColorPicker::formFollowsOwner()
{
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    auto* button = new QPushButton(QStringLiteral("Farbe"), &window);
    button->setGeometry(20, 30, 80, 24);
    window.show();
    // There is one shared picker, so each test ends with resetAfterUse before the next prepare.
    TColorPicker* p = TColorPicker::instance();

    p->prepare(button, QStringLiteral("Schriftfarbe"), false, rgbColor(255, 0, 0));
    QVERIFY(p->popupForm());
    QCOMPARE(p->size(), QSize(412, 314));
    QCOMPARE(p->windowTitle(), QStringLiteral("Schriftfarbe"));
    QCOMPARE(p->pos(), button->mapToGlobal(QPoint(0, button->height())));
    QVERIFY(p->PipetteBtn->isHidden());
    p->resetAfterUse();

    // The third argument of prepare allows "no colour". Here it is true and the start value is
    // clNone.
    p->prepare(&window, QStringLiteral("Füllfarbe"), true, clNone);
    QVERIFY(!p->popupForm());
    QCOMPARE(p->size(), QSize(412, 308));
    QVERIFY((p->frameGeometry().center() - window.frameGeometry().center()).manhattanLength() <= 2);
    p->resetAfterUse();
    // After resetAfterUse the hex field is empty.
    QCOMPARE(p->ValueLabel->text(), QStringLiteral("$20000000"));
    QVERIFY(p->HexEdit->text().isEmpty());
}

// The picker is prepared with "no colour" not allowed, so clearing the hex field must disable OK.
void TestColorPicker::hexFieldTypesUpperCaseAndRefusesOtherKeys()
{
    TColorPicker* p = TColorPicker::instance();
    p->prepare(nullptr, QStringLiteral("Farbe"), false, rgbColor(0, 0, 0));
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p));
    // The hex field holds focus once shown, so typed keys land there.
    QCOMPARE(QApplication::focusWidget(), p->HexEdit);
    p->HexEdit->clear();
    // Typing "a0g#b0c0" drops g and #, and the letters come out upper case, giving "A0B0C0": red
    // A0, green B0, blue C0. The value label shows the same bytes in reverse order, blue first.
    QTest::keyClicks(p->HexEdit, QStringLiteral("a0g#b0c0"));
    QCOMPARE(p->HexEdit->text(), QStringLiteral("A0B0C0"));
    QCOMPARE(p->selection(), rgbColor(0xA0, 0xB0, 0xC0));
    QCOMPARE(p->NewSwatch->color(), rgbColor(0xA0, 0xB0, 0xC0));
    QCOMPARE(p->ValueLabel->text(), QStringLiteral("$00C0B0A0"));
    // Select all and Backspace empty the field, which yields clDefault.
    QTest::keyClick(p->HexEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(p->HexEdit, Qt::Key_Backspace);
    QCOMPARE(p->selection(), clDefault);
    QVERIFY(!p->OkBtn->isEnabled()); // a colour is required here
    p->hide();
    p->resetAfterUse();
}

// Clicking the centre of cell (0, 0) selects white and writes "#FFFFFF" with a leading hash, while
// typed input stays without one. Key Down moves the selection to cell (0, 1). None empties the hex
// field.
void TestColorPicker::colourBoxAndNone()
{
    TColorPicker* p = TColorPicker::instance();
    p->prepare(nullptr, QStringLiteral("Farbe"), true, rgbColor(1, 2, 3));
    QCOMPARE(p->CurrentSwatch->color(), rgbColor(1, 2, 3));
    QVERIFY(p->NoneBtn->isEnabled());
    QTest::mouseClick(p->ColorBox, Qt::LeftButton, {}, p->ColorBox->cellCentre(0, 0));
    QCOMPARE(p->selection(), rgbColor(255, 255, 255));
    QCOMPARE(p->HexEdit->text(), QStringLiteral("#FFFFFF"));
    QTest::keyClick(p->ColorBox, Qt::Key_Down);
    QCOMPARE(p->selection(), TColorBox::cellColor(0, 1));
    p->NoneBtn->click();
    QCOMPARE(p->selection(), clNone);
    QVERIFY(p->HexEdit->text().isEmpty());
    QVERIFY(p->OkBtn->isEnabled()); // no colour is allowed here
    p->resetAfterUse();
    // With "no colour" not allowed, the None button is disabled.
    p->prepare(nullptr, QStringLiteral("Farbe"), false, rgbColor(1, 2, 3));
    QVERIFY(!p->NoneBtn->isEnabled());
    p->resetAfterUse();
}

// chooseColor blocks in the picker's modal loop, so each whenModal is set up before its call. The
// request passes owner, title and whether "no colour" is allowed.
void TestColorPicker::chooserOfTheDataModule()
{
    TDM dm;
    // After install, chooseColor on this data module opens the shared picker.
    TColorPicker::install(&dm);
    QPushButton button(QStringLiteral("Farbe"));
    button.show();
    QColor chosen;

    whenModal([](TColorPicker* p) {
        QCOMPARE(p->windowTitle(), QStringLiteral("Schriftfarbe"));
        QCOMPARE(p->HexEdit->text(), QStringLiteral("#3D3D3D"));
        p->HexEdit->clear();
        QTest::keyClicks(p->HexEdit, QStringLiteral("00ff80"));
        // Return in the hex field accepts the dialog, so chooseColor returns true with the typed
        // colour.
        QTest::keyClick(p->HexEdit, Qt::Key_Return);
    });
    QVERIFY(dm.chooseColor(QColor(0x3D, 0x3D, 0x3D), &chosen, {&button, QStringLiteral("Schriftfarbe"), false}));
    QCOMPARE(chosen, QColor(0, 0xFF, 0x80));

    whenModal([](TColorPicker* p) {
        QVERIFY(p->CurrentSwatch->color() == clNone); // no colour yet: hatched
        p->NoneBtn->click();
        p->OkBtn->click();
    });
    // An invalid QColor goes in as clNone and shows as the hatched swatch. Choosing None then
    // gives an invalid QColor back.
    QVERIFY(dm.chooseColor(QColor(), &chosen, {nullptr, QStringLiteral("Füllfarbe"), true}));
    QVERIFY(!chosen.isValid());

    whenModal([](TColorPicker* p) { p->CancelBtn->click(); });
    chosen = Qt::red;
    // On Cancel, chooseColor returns false and leaves chosen as it was, red rather than the blue
    // passed in.
    QVERIFY(!dm.chooseColor(QColor(Qt::blue), &chosen, {nullptr, QStringLiteral("Farbe"), false}));
    QCOMPARE(chosen, QColor(Qt::red));
}

QTEST_MAIN(TestColorPicker)
#include "tst_colorpickerform.moc"
