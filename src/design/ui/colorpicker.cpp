/*
 * The colour chooser dialog: a grid of colour cells, swatches for the new and the current colour,
 * a hex field and buttons, all kept in step with a ColorPickerModel. Each user action goes into
 * the model first. showModel() then copies the model's selection, hex text, value label and OK
 * state back to the widgets. One dialog is shared: execute() runs prepare(), exec() and
 * resetAfterUse() on it in that order. install() hands execute() to the data module as its colour
 * dialog, with an invalid current QColor entering as clNone.
 */
#include "design/ui/colorpicker.h"

#include "data/datamodule.h"
#include "support/installation.h"

#include <QApplication>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace ladora {

namespace {

// The basic web colours besides white and black (those end the grey column).
constexpr quint32 kBasic[TColorBox::kCells] = {0xC0C0C0, 0x808080, 0x800000, 0xFF0000, 0x800080, 0xFF00FF, 0x008000,
                                               0x00FF00, 0x808000, 0xFFFF00, 0x000080, 0x0000FF, 0x008080, 0x00FFFF};

TColor fromRgb(quint32 rgb)
{
    // Splits a 0xRRGGBB value into its red, green and blue bytes.
    return rgbColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

void paintSwatch(QPainter& p, const QRect& r, TColor value, const QPalette& palette)
{
    // A value that isColor() rejects is drawn as a hatch in the button text colour over the button
    // colour.
    if (ColorPickerModel::isColor(value)) {
        p.fillRect(r, toQColor(value));
        return;
    }
    p.fillRect(r, palette.color(QPalette::Button));
    p.fillRect(r, QBrush(palette.color(QPalette::ButtonText), Qt::DiagCrossPattern));
}

} // namespace

// --- colour box ---------------------------------------------------------------------------------

TColorBox::TColorBox(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kCells * kCell, kCells * kCell);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
}

TColor TColorBox::cellColor(int column, int row)
{
    // Column 0 is a grey ramp. Row 0 gives v = 255 (white), the last row gives 255 - 255 = 0
    // (black), and rows between are rounded down by integer division.
    if (column == 0) {
        const int v = 255 - row * 255 / (kCells - 1);
        return rgbColor(v, v, v);
    }
    if (column == kCells - 1)
        return fromRgb(kBasic[row]);
    // Middle columns step the hue by 30 degrees from red in column 1, at full saturation.
    // Lightness falls from 0.92 in row 0 to 0.92 - 0.84 = 0.08 in the last row.
    const double hue = (column - 1) * 30 / 360.0;
    const double lightness = 0.92 - row * (0.84 / (kCells - 1));
    return fromQColor(QColor::fromHslF(float(hue), 1.0f, float(lightness)));
}

QPoint TColorBox::cellCentre(int column, int row) const
{
    return QPoint(column * kCell + kCell / 2, row * kCell + kCell / 2);
}

void TColorBox::setSelection(TColor value)
{
    m_selection = value;
    m_column = m_row = -1;
    // The search goes column by column and stops at the first matching cell. A value that matches
    // no cell, or is not a colour, leaves no marker (column and row stay -1).
    for (int c = 0; c < kCells && m_column < 0; ++c) {
        for (int r = 0; r < kCells; ++r) {
            if (ColorPickerModel::isColor(value) && cellColor(c, r) == value) {
                m_column = c;
                m_row = r;
                break;
            }
        }
    }
    update();
}

void TColorBox::pick(int column, int row)
{
    column = qBound(0, column, kCells - 1);
    row = qBound(0, row, kCells - 1);
    const TColor value = cellColor(column, row);
    // Clamping keeps drags outside the box on its edge cells. Picking the cell already selected
    // emits nothing, so dragging within one cell signals once.
    if (value == m_selection && column == m_column && row == m_row)
        return;
    setSelection(value);
    emit colorSelected(value);
}

void TColorBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int c = 0; c < kCells; ++c) {
        for (int r = 0; r < kCells; ++r)
            p.fillRect(c * kCell, r * kCell, kCell, kCell, toQColor(cellColor(c, r)));
    }
    // A black outer and a white inner outline make the marker show on light and dark cells.
    if (m_column >= 0) {
        const QRect cell(m_column * kCell, m_row * kCell, kCell - 1, kCell - 1);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(cell);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(cell.adjusted(1, 1, -1, -1));
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TColorBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pick(int(event->position().x()) / kCell, int(event->position().y()) / kCell);
}

void TColorBox::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging with the left button held keeps picking the cell under the cursor.
    if (event->buttons() & Qt::LeftButton)
        pick(int(event->position().x()) / kCell, int(event->position().y()) / kCell);
}

void TColorBox::keyPressEvent(QKeyEvent* event)
{
    // Without a selection every arrow key picks the top-left cell: Left and Up clamp -1 to 0, and
    // Right and Down start at 0 instead of stepping.
    const int c = m_column < 0 ? 0 : m_column;
    const int r = m_row < 0 ? 0 : m_row;
    switch (event->key()) {
    case Qt::Key_Left:
        pick(c - 1, r);
        break;
    case Qt::Key_Right:
        pick(m_column < 0 ? 0 : c + 1, r);
        break;
    case Qt::Key_Up:
        pick(c, r - 1);
        break;
    case Qt::Key_Down:
        pick(c, m_row < 0 ? 0 : r + 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// --- swatch and hex field -------------------------------------------------------------------------

TColorSwatch::TColorSwatch(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    setMinimumSize(44, 30);
}

void TColorSwatch::setColor(TColor value)
{
    m_color = value;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    paintSwatch(p, contentsRect(), m_color, palette());
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // The click counts only when the button is released inside the swatch.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void THexEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Only single printable characters and backspace (8) are filtered. DEL, empty or control texts
    // and all other keys take QLineEdit's own path.
    const bool character = text.size() == 1 && text[0] != QChar(0x7F) && (text[0].isPrint() || text[0] == QChar(8));
    if (!character) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A refused character beeps and is swallowed. An accepted one is sent on in upper case.
    if (!ColorPickerModel::hexKeyAccepted(text[0])) {
        QApplication::beep();
        return;
    }
    QKeyEvent upper(event->type(), event->key(), event->modifiers(), text.toUpper(), event->isAutoRepeat(),
                    ushort(event->count()));
    QLineEdit::keyPressEvent(&upper);
}

// --- dialog -------------------------------------------------------------------------------------------

TColorPicker* TColorPicker::instance()
{
    // QPointer turns null if the dialog is deleted, so a new one is made on the next call. The
    // dialog has no parent and is deleted when the application quits.
    static QPointer<TColorPicker> picker;
    if (!picker) {
        picker = new TColorPicker;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, picker, &QObject::deleteLater);
    }
    return picker;
}

TColorPicker::TColorPicker() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("TColorPicker"));
    setWindowModality(Qt::ApplicationModal);

    m_bevel = new QFrame(this);
    m_bevel->setObjectName(QStringLiteral("Bevel"));
    // All controls are children of m_bevel, the frame that fills the dialog with no margins; in
    // popup form it draws the window's border.
    ColorBox = new TColorBox(m_bevel);
    ColorBox->setObjectName(QStringLiteral("ColorBox"));

    auto* newLabel = new QLabel(QStringLiteral("Neu"), m_bevel);
    NewSwatch = new TColorSwatch(m_bevel);
    NewSwatch->setObjectName(QStringLiteral("NewSwatch"));
    NewSwatch->setToolTip(QStringLiteral("Farbe im Farbdialog wählen"));
    NewSwatch->setCursor(Qt::PointingHandCursor);
    auto* currentLabel = new QLabel(QStringLiteral("Aktuell"), m_bevel);
    CurrentSwatch = new TColorSwatch(m_bevel);
    CurrentSwatch->setObjectName(QStringLiteral("CurrentSwatch"));
    auto* hexLabel = new QLabel(QStringLiteral("He&x"), m_bevel);
    HexEdit = new THexEdit(m_bevel);
    HexEdit->setObjectName(QStringLiteral("HexEdit"));
    HexEdit->setMaxLength(7);
    // The buddy lets the mnemonic of "He&x" move focus to the hex field.
    hexLabel->setBuddy(HexEdit);
    ValueLabel = new QLabel(m_bevel);
    ValueLabel->setObjectName(QStringLiteral("ValueLabel"));
    PipetteBtn = new QPushButton(QStringLiteral("Farbpipette"), m_bevel);
    PipetteBtn->setObjectName(QStringLiteral("PipetteBtn"));
    NoneBtn = new QPushButton(QStringLiteral("&Keine Farbe"), m_bevel);
    NoneBtn->setObjectName(QStringLiteral("NoneBtn"));
    OkBtn = new QPushButton(QStringLiteral("&Ok"), m_bevel);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), m_bevel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* side = new QVBoxLayout;
    side->setSpacing(3);
    side->addWidget(newLabel);
    side->addWidget(NewSwatch);
    side->addWidget(currentLabel);
    side->addWidget(CurrentSwatch);
    side->addSpacing(4);
    side->addWidget(hexLabel);
    side->addWidget(HexEdit);
    side->addWidget(ValueLabel);
    side->addStretch();
    side->addWidget(PipetteBtn);
    side->addWidget(NoneBtn);
    side->addWidget(OkBtn);
    side->addWidget(CancelBtn);
    auto* row = new QHBoxLayout(m_bevel);
    row->setSpacing(6);
    row->addWidget(ColorBox, 0, Qt::AlignTop | Qt::AlignLeft);
    row->addLayout(side);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_bevel);

    // Tab order starts at the hex field, which also gets the focus on opening.
    setTabOrder(HexEdit, ColorBox);
    setTabOrder(ColorBox, PipetteBtn);
    setTabOrder(PipetteBtn, NoneBtn);
    setTabOrder(NoneBtn, OkBtn);
    setTabOrder(OkBtn, CancelBtn);

    connect(ColorBox, &TColorBox::colorSelected, this, &TColorPicker::selectColor);
    connect(NewSwatch, &TColorSwatch::clicked, this, &TColorPicker::NewSwatchClick);
    // textEdited fires only for user edits, not for the setText() in showModel(), so each
    // keystroke updates the model without coming back here.
    connect(HexEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.hexEdited(text);
        showModel();
    });
    connect(HexEdit, &QLineEdit::editingFinished, this, [this] {
        m_model.hexEdited(HexEdit->text());
        showModel();
    });
    connect(PipetteBtn, &QPushButton::clicked, this, &TColorPicker::PipetteBtnClick);
    connect(NoneBtn, &QPushButton::clicked, this, [this] { selectColor(clNone); });
    connect(OkBtn, &QPushButton::clicked, this, &TColorPicker::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Starts in the reset state, as it will be after each use.
    resetAfterUse();
}

void TColorPicker::setForm(bool popup)
{
    m_popup = popup;
    // Popup form is frameless, with a raised 2-pixel panel and 3-pixel margins. Dialog form is a
    // framed window with no panel and 6-pixel margins on the right and bottom only.
    setWindowFlags(popup ? Qt::Dialog | Qt::FramelessWindowHint : Qt::Dialog);
    m_bevel->setFrameShape(popup ? QFrame::Panel : QFrame::NoFrame);
    m_bevel->setFrameShadow(QFrame::Raised);
    m_bevel->setLineWidth(popup ? 2 : 0);
    m_bevel->layout()->setContentsMargins(popup ? 3 : 0, popup ? 3 : 0, popup ? 3 : 6, popup ? 3 : 6);
    setFixedSize(412, popup ? 314 : 308);
}

void TColorPicker::resetAfterUse()
{
    m_model.reset();
    setForm(true);
    showModel();
}

void TColorPicker::prepare(QWidget* owner, const QString& title, bool allowNone, TColor value)
{
    setWindowTitle(title);
    m_model.start(value, allowNone);
    CurrentSwatch->setColor(value);
    PipetteBtn->setVisible(!TDM::colorLibraryPath(dllDir()).isEmpty());
    NoneBtn->setEnabled(allowNone);
    showModel();

    // A child control as owner gets the popup form placed at it. A window owner, or none, gets a
    // dialog centred on the owner's frame or on the screen's available area.
    const bool control = owner && !owner->isWindow();
    setForm(control);
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // Without a screen a 1024 x 768 area is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (control) {
        const QRect button(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        move(colorPickerPopupRect(button, area, size()).topLeft());
    } else {
        const QRect around = owner ? owner->frameGeometry() : area;
        move(around.center() - QPoint(width() / 2, height() / 2));
    }
    if (owner) {
        // create() makes the native window now, so it can be tied as transient to the owner's
        // window before it is shown.
        create();
        if (QWindow* w = windowHandle())
            w->setTransientParent(owner->window()->windowHandle());
    }
    HexEdit->setFocus();
}

void TColorPicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Repeated here because the focus set in prepare() comes before the window is shown.
    HexEdit->setFocus();
}

void TColorPicker::selectColor(TColor value)
{
    m_model.select(value);
    showModel();
}

void TColorPicker::showModel()
{
    NewSwatch->setColor(m_model.selection());
    ValueLabel->setText(m_model.valueLabel());
    // Compared first because setText() would move the cursor to the end and clear the undo history
    // while the user types.
    if (HexEdit->text() != m_model.hexText())
        HexEdit->setText(m_model.hexText());
    // setSelection() emits nothing, so a pick in the box that comes back here does not start
    // again.
    if (ColorBox->selection() != m_model.selection())
        ColorBox->setSelection(m_model.selection());
    OkBtn->setEnabled(m_model.okEnabled());
}

void TColorPicker::OkBtnClick()
{
    // The field's text is read again, as an edit may not have been finished when OK is pressed.
    // The dialog then closes only if the model still allows OK.
    m_model.hexEdited(HexEdit->text());
    showModel();
    if (OkBtn->isEnabled())
        accept();
}

void TColorPicker::NewSwatchClick()
{
    QColorDialog dialog(this);
    const TColor start = m_model.selection();
    if (ColorPickerModel::isColor(start)) {
        dialog.setCurrentColor(toQColor(start));
        // The start colour also goes into custom slot 0, which QColorDialog shares across all its
        // dialogs.
        QColorDialog::setCustomColor(0, toQColor(start));
    }
    // Cancelling, or an invalid colour, leaves the selection unchanged.
    if (dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid())
        selectColor(fromQColor(dialog.selectedColor()));
}

void TColorPicker::PipetteBtnClick()
{
    TColor picked = clDefault;
    if (pickExternal(&picked)) {
        // The picked colour goes in as hex text, the same path as typing it.
        m_model.hexEdited(ColorPickerModel::hashText(picked));
        showModel();
    }
}

bool TColorPicker::pickExternal(TColor* value)
{
    // The wait cursor covers the library call; *value is written only on success.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QColor picked;
    const bool ok = TDM::pickColorFromLibrary(dllDir(), &picked);
    QApplication::restoreOverrideCursor();
    if (ok)
        *value = fromQColor(picked);
    return ok;
}

bool TColorPicker::execute(QWidget* owner, const QString& title, bool allowNone, TColor* value)
{
    TColorPicker* picker = instance();
    // *value carries the starting colour in and the chosen one out, and is written only when the
    // dialog is accepted.
    picker->prepare(owner, title, allowNone, *value);
    const bool ok = picker->exec() == QDialog::Accepted;
    if (ok)
        *value = picker->selection();
    // Reset whether accepted or not, so the next use starts from the model's reset state and the
    // popup form.
    picker->resetAfterUse();
    return ok;
}

void TColorPicker::install(TDM* dm)
{
    if (!dm)
        return;
    dm->setColorDialog([](const TDM::ColorRequest& request, const QColor& current, QColor* chosen) {
        TColor value = current.isValid() ? fromQColor(current) : clNone;
        // A request.owner that is not a widget becomes null, so the dialog is centred on the
        // primary screen.
        if (!execute(qobject_cast<QWidget*>(request.owner), request.title, request.allowNone, &value))
            return false;
        *chosen = toQColor(value);
        return true;
    });
}

} // namespace ladora
