#pragma once
#include "design/colorpicking.h"

#include <QDialog>
#include <QFrame>
#include <QLineEdit>

class QLabel;
class QPushButton;

namespace ladora {

class TDM;

// The square colour box of the picker: 14 x 14 fields of 22 pixels (a grey column, twelve hues in
// fourteen shades, the basic web colours). A selection that is one of the fields is framed.
class TColorBox : public QWidget
{
    Q_OBJECT
public:
    explicit TColorBox(QWidget* parent = nullptr);
    static constexpr int kCells = 14;
    static constexpr int kCell = 22;
    static TColor cellColor(int column, int row);

    void setSelection(TColor value);
    TColor selection() const { return m_selection; }
    // The field at a point of the box (tests click there).
    QPoint cellCentre(int column, int row) const;

signals:
    void colorSelected(TColor value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(int column, int row);
    TColor m_selection = clDefault;
    int m_column = -1;
    int m_row = -1;
};

// A colour swatch: the colour, or hatched on the button face when it holds none.
class TColorSwatch : public QFrame
{
    Q_OBJECT
public:
    explicit TColorSwatch(QWidget* parent = nullptr);
    void setColor(TColor value);
    TColor color() const { return m_color; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor m_color = clDefault;
};

// The hex field: letters typed in upper case, anything but hex digits, backspace and Enter refused
// with a beep.
class THexEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The colour picker dialog behind every colour button. One instance serves the whole run.
class TColorPicker : public QDialog
{
    Q_OBJECT
public:
    static TColorPicker* instance();

    // Owner: a window, a control (the picker then opens as a popup under it) or none. True with the
    // selection in value when closed with "&Ok".
    static bool execute(QWidget* owner, const QString& title, bool allowNone, TColor* value);
    // The external picker library of the installation; true with the picked colour.
    static bool pickExternal(TColor* value);
    // Makes the data module's colour chooser use this dialog.
    static void install(TDM* dm);

    // Steps of one use, for execute() and tests: fill and place, then read the result, then reset.
    void prepare(QWidget* owner, const QString& title, bool allowNone, TColor value);
    TColor selection() const { return m_model.selection(); }
    void resetAfterUse();
    bool popupForm() const { return m_popup; }

    void OkBtnClick();
    void NewSwatchClick();
    void PipetteBtnClick();

    TColorBox* ColorBox = nullptr;
    TColorSwatch* NewSwatch = nullptr;
    TColorSwatch* CurrentSwatch = nullptr;
    THexEdit* HexEdit = nullptr;
    QLabel* ValueLabel = nullptr;
    QPushButton* PipetteBtn = nullptr;
    QPushButton* NoneBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TColorPicker();
    void setForm(bool popup);
    void selectColor(TColor value);
    void showModel();

    ColorPickerModel m_model;
    QFrame* m_bevel = nullptr;
    bool m_popup = true;
};

} // namespace ladora
