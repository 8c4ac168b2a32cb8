#pragma once
#include "design/presentationstyle.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ladora {

// "Darstellung bearbeiten […]": the look of a menu entry (its picture, bold, italic, underline, font
// colour, family and size). True only when the style text or the picture changed; both then hold
// the new values, the style text with the given key.
bool editPresentation(QWidget* owner, const QString& caption, const QString& styleKey, QString* styleText,
                      QString* picture);

class TEditDarstellungForm : public QDialog
{
    Q_OBJECT
public:
    TEditDarstellungForm(QWidget* owner, const QString& caption, const QString& styleKey, const QString& styleText,
                         const QString& picture);

    QString styleText() const;
    QString picture() const;
    bool changed() const;

    void OkBtnClick();
    void DiscardBtnClick();
    void ChoosePictureClick();
    void ColorBtnClick();

    QLineEdit* ImageEdit = nullptr;
    QLabel* ImagePreview = nullptr;
    QPushButton* ChooseBtn = nullptr;
    QToolButton* BoldBtn = nullptr;
    QToolButton* ItalicBtn = nullptr;
    QToolButton* UnderlineBtn = nullptr;
    QPushButton* ColorBtn = nullptr;
    QComboBox* FontCombo = nullptr;
    QComboBox* SizeCombo = nullptr;
    QToolButton* DiscardBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void showValues(const PresentationStyle& style, const QString& picture);
    PresentationStyle current() const;
    void markChanged();
    void showColour();

    QString m_key;
    QString m_styleText;
    QString m_picture;
    QString m_colour; // "RRGGBB", empty: the design's
    bool m_filling = false;
};

} // namespace ladora
