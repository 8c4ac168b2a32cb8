/*
 * Declares the category edit dialog and editCategory, which runs it on a tree node. The dialog
 * keeps a copy of the node, the values it opened with and the values it hands back through
 * values(), which editCategory writes into the node after acceptance. Widgets are public members
 * named like the form's fields, and the click handlers are public so they can be called directly.
 */
#pragma once
#include "editors/core/categoryedit.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ladora {

class TExternPage;
class TMetaTagsPanel;

// "Kategorie bearbeiten [%s]" on a copy of a tree node; true when closed with "&Nehmen" (the node then
// holds the new values). Without showMetaTags the meta-tag controls are hidden.
bool editCategory(QWidget* parent, TShopTreeNode* node, bool showMetaTags);

class TShopEditCategoryForm : public QDialog
{
    Q_OBJECT
public:
    TShopEditCategoryForm(QWidget* parent, const TShopTreeNode& node, bool showMetaTags);
    ~TShopEditCategoryForm() override;

    // Before acceptance this holds the opened values plus any presentation change; after OK it
    // holds the checked values.
    CategoryValues values() const { return m_result; }

    void OkBtnClick();
    void DiscardBtnClick();
    void ChoosePictureClick();
    void DarstellungBtnClick();
    void MetatagGeneratorClick();

    QLineEdit* NameEdit = nullptr;
    QLabel* MenuImage = nullptr;
    QPushButton* DarstellungBtn = nullptr;
    QCheckBox* VisibleCheck = nullptr;
    QCheckBox* ExternCheck = nullptr;
    QCheckBox* InfofensterCheck = nullptr;
    QTabWidget* PageControl = nullptr;
    QLineEdit* UeberschriftEdit = nullptr;
    QLineEdit* UntertitleEdit = nullptr;
    QPlainTextEdit* BeschreibungEdit = nullptr;
    QToolButton* NoHinweiseCheck = nullptr;
    QLineEdit* ImageEdit = nullptr;
    QPushButton* ImageBtn = nullptr;
    QComboBox* AlignCombo = nullptr;
    TMetaTagsPanel* MetatagsBox = nullptr;
    QButtonGroup* MetatagsGroupEdit = nullptr;
    QPlainTextEdit* MetatagsEdit = nullptr;
    QPushButton* MetatagGeneratorBtn = nullptr;
    TExternPage* ExternPage = nullptr;
    QToolButton* DiscardBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    QWidget* buildInternPage(bool showMetaTags);
    void showValues(const CategoryValues& v);
    SetupProblem take(CategoryValues* v) const;
    void markChanged();
    void externToggled(bool on);
    void updatePreview();
    void refuse(const SetupProblem& p);

    // A copy, so the dialog never changes the caller's node; used for the presentation title and
    // style key.
    TShopTreeNode m_node;
    CategoryValues m_original;
    CategoryValues m_result;
    // True while showValues fills the widgets, blocking change marking and the preview.
    bool m_filling = false;
};

} // namespace ladora
