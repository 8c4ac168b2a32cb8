#pragma once
#include "design/ui/editdesignbase.h"

class QLabel;
class QWidget;

namespace ladora {

class TFatScrollBar;

// The hyperlink of a picture: address, hint, target and, for a new window, the popup settings.
class TEditDesignHyperlinkForm : public TEditDesignBaseForm
{
    Q_OBJECT
public:
    TEditDesignHyperlinkForm(QWidget* parent, const QString& title, const QString& hyperlinkName);

    void OkBtnClick() override;
    void CallBtnClick();
    void DefaultsBtnClick();

    QLineEdit* LinkEdit = nullptr;
    QPushButton* CallBtn = nullptr;
    QLineEdit* HintEdit = nullptr;
    QComboBox* ModeCombo = nullptr;
    QWidget* PopupPanel = nullptr;
    QCheckBox* PopupCheck = nullptr;
    QWidget* PopupSizePanel = nullptr;
    QSpinBox* WidthEdit = nullptr;
    QSpinBox* HeightEdit = nullptr;
    QCheckBox* ResizableCheck = nullptr;
    QCheckBox* NavigationCheck = nullptr;
    QCheckBox* ScrollbarsCheck = nullptr;
    QPushButton* DefaultsBtn = nullptr;

    // Whether a link text may be taken: a page of the design or a web address.
    static bool linkAccepted(const QString& text);

protected:
    void loadFields() override;
    void writeFields() override;

private:
    void updatePanels();
    QString m_name;
};

// The four scrollbar colours of a style variable with a sample scrollbar.
class TEditDesignScrollbarForm : public TEditDesignBaseForm
{
    Q_OBJECT
public:
    TEditDesignScrollbarForm(QWidget* parent, const QString& title, const QString& styleName);

    TColorButton* ForegroundBtn = nullptr;
    TColorButton* BackgroundBtn = nullptr;
    TColorButton* BorderBtn = nullptr;
    TColorButton* ArrowBtn = nullptr;
    TFatScrollBar* Sample = nullptr;

protected:
    void loadFields() override;
    void writeFields() override;

private:
    void showSample();
    QString m_name;
};

} // namespace ladora
