#pragma once
#include "design/elementvalues.h"
#include "design/ui/editdesignbase.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace ladora {

// Font of an element: bold, italic, underline, colour, family and size.
class TEditDesignFontForm : public TEditDesignBaseForm
{
    Q_OBJECT
public:
    TEditDesignFontForm(QWidget* parent, const QString& title, const QString& element);

    QToolButton* BoldBtn = nullptr;
    QToolButton* ItalicBtn = nullptr;
    QToolButton* UnderlineBtn = nullptr;
    TColorButton* ColorBtn = nullptr;
    QComboBox* FamilyCombo = nullptr;
    QComboBox* SizeCombo = nullptr;
    QLabel* Sample = nullptr;

protected:
    void loadFields() override;
    void writeFields() override;

private:
    void showSample();
    QString m_element;
    FontValues m_stored;
};

// Height and width, each in pixels or, where allowed, as a percentage.
class TEditDesignSizeForm : public TEditDesignBaseForm
{
    Q_OBJECT
public:
    using Request = SizeRequest;
    TEditDesignSizeForm(QWidget* parent, const QString& title, const Request& request);

    QSpinBox* HeightEdit = nullptr;
    QCheckBox* HeightPercent = nullptr;
    QSpinBox* WidthEdit = nullptr;
    QCheckBox* WidthPercent = nullptr;

protected:
    void loadFields() override;
    void writeFields() override;

private:
    Request m_request;
};

// Left and top of an element (or the spacing an element description names instead).
class TEditDesignPosForm : public TEditDesignBaseForm
{
    Q_OBJECT
public:
    using Request = PositionRequest;
    TEditDesignPosForm(QWidget* parent, const QString& title, const Request& request);

    QSpinBox* LeftEdit = nullptr;
    QSpinBox* TopEdit = nullptr;

protected:
    void loadFields() override;
    void writeFields() override;

private:
    Request m_request;
};

// The menu's colours and its border and shadow widths.
class TEditDesignMenuForm : public TEditDesignBaseForm
{
    Q_OBJECT
public:
    TEditDesignMenuForm(QWidget* parent, const QString& title);

    TColorButton* FontColorBtn = nullptr;
    TColorButton* ButtonColorBtn = nullptr;
    TColorButton* FontColorOverBtn = nullptr;
    TColorButton* ButtonColorOverBtn = nullptr;
    TColorButton* BorderColorBtn = nullptr;
    QSpinBox* BorderWidthEdit = nullptr;
    TColorButton* ShadowColorBtn = nullptr;
    QSpinBox* ShadowWidthEdit = nullptr;

protected:
    void loadFields() override;
    void writeFields() override;
};

// The background repetition declarations of a style variable.
class TEditDesignRepeatForm : public TEditDesignBaseForm
{
    Q_OBJECT
public:
    TEditDesignRepeatForm(QWidget* parent, const QString& title, const QString& styleName);

    QCheckBox* RepeatXCheck = nullptr;
    QCheckBox* RepeatYCheck = nullptr;

protected:
    void loadFields() override;
    void writeFields() override;

private:
    QString m_name;
};

// Left, centre, right (or top, middle, bottom). Works on a variable, or on a text the caller keeps.
class TEditDesignAlignForm : public TEditDesignBaseForm
{
    Q_OBJECT
public:
    TEditDesignAlignForm(QWidget* parent, const QString& title, bool vertical, const QString& alignName);

    void setAlignment(const QString& text) { m_text = text; }
    QString alignment() const { return m_text; }

    QToolButton* FirstBtn = nullptr;  // "Links" / "Oben"
    QToolButton* SecondBtn = nullptr; // "Zentriert" / "Mitte"
    QToolButton* ThirdBtn = nullptr;  // "Rechts" / "Unten"

protected:
    void loadFields() override;
    void writeFields() override;

private:
    QStringList m_words;
    QString m_name;
    QString m_text;
    QButtonGroup* m_group = nullptr;
};

// Page width layout (horizontal) or page height layout.
class TEditDesignFrameForm : public TEditDesignBaseForm
{
    Q_OBJECT
public:
    TEditDesignFrameForm(QWidget* parent, const QString& title, bool horizontal);

    QRadioButton* FullRadio = nullptr;
    QRadioButton* CentredRadio = nullptr;
    QRadioButton* FirstRadio = nullptr;  // "Links" / "Oben"
    QRadioButton* SecondRadio = nullptr; // "Rechts" / "Unten"
    QSpinBox* MiddleEdit = nullptr;
    QSpinBox* FirstEdit = nullptr;
    QSpinBox* SecondEdit = nullptr;

protected:
    void loadFields() override;
    void writeFields() override;

private:
    FrameLayoutValues current() const;
    void updateEnabled();
    bool m_horizontal;
};

class TEditDesignFrameCenterForm : public TEditDesignFrameForm
{
    Q_OBJECT
public:
    TEditDesignFrameCenterForm(QWidget* parent, const QString& title) : TEditDesignFrameForm(parent, title, true) {}
};

class TEditDesignFrameMiddleForm : public TEditDesignFrameForm
{
    Q_OBJECT
public:
    TEditDesignFrameMiddleForm(QWidget* parent, const QString& title) : TEditDesignFrameForm(parent, title, false) {}
};

// Border style, colour and width with a sample.
class TEditDesignBorderStyleForm : public TEditDesignBaseForm
{
    Q_OBJECT
public:
    TEditDesignBorderStyleForm(QWidget* parent, const QString& title, const QString& borderName);

    QRadioButton* SolidRadio = nullptr;
    QRadioButton* DottedRadio = nullptr;
    QRadioButton* DashedRadio = nullptr;
    TColorButton* ColorBtn = nullptr;
    QSpinBox* WidthEdit = nullptr;
    QWidget* Sample = nullptr;

    BorderValue value() const;

protected:
    void loadFields() override;
    void writeFields() override;

private:
    QString m_name;
};

} // namespace ladora
