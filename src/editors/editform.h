#pragma once
#include "editors/core/textsearch.h"

#include <QDialog>
#include <QList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QsciScintilla;

namespace ladora {

// "Text suchen" and, with the replacement fields, "Text ersetzen".
class TTextSearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TTextSearchDialog(QWidget* parent, bool replace = false);

    // Fills the fields from the state; presetText (when not empty) replaces the search text.
    void load(const TextSearchState& state, const QString& presetText);
    // The fields into the state, the texts on top of their histories.
    void store(TextSearchState& state) const;
    // Closed with "&Alles ersetzen".
    bool replaceAll() const { return m_all; }

    QComboBox* SearchText = nullptr;
    QCheckBox* CaseCheck = nullptr;
    QCheckBox* WholeWordsCheck = nullptr;
    QRadioButton* ForwardRadio = nullptr;
    QRadioButton* BackwardRadio = nullptr;
    QRadioButton* FromCaretRadio = nullptr;
    QRadioButton* FromStartRadio = nullptr;
    QRadioButton* WholeTextRadio = nullptr;
    QRadioButton* SelectionRadio = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    QComboBox* m_replaceText = nullptr;
    QCheckBox* m_confirm = nullptr;
    QPushButton* m_allBtn = nullptr;
    bool m_all = false;
};

class TTextReplaceDialog : public TTextSearchDialog
{
    Q_OBJECT
public:
    explicit TTextReplaceDialog(QWidget* parent);

    QComboBox* ReplaceText = nullptr;
    QCheckBox* ConfirmCheck = nullptr;
    QPushButton* ReplaceAllBtn = nullptr;
};

// "Bestätigung": replace this occurrence?
class TConfirmReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TConfirmReplaceDialog(QWidget* parent);
    ReplaceAnswer ask();

    // Test hook: answers taken instead of showing the window, one per question.
    static void setNextAnswer(ReplaceAnswer answer);
    static void clearNextAnswers();

private:
    ReplaceAnswer m_answer = ReplaceAnswer::Cancel;
};

// The text editor for a design text: HTML highlighting, line numbers, search and replace, printing,
// loading and saving. Opened embedded, with "&Nehmen" and "&Abbrechen".
class TEditForm : public QDialog
{
    Q_OBJECT
public:
    TEditForm(QWidget* parent, const QString& caption);
    ~TEditForm() override;

    void setEditorText(const QString& text);
    // The lines, each ended by CR LF.
    QString editorText() const;

    // The search and replace as the dialogs start them, with the program-wide search state.
    void runSearch();
    void runReplace(bool all);
    void searchAgain();

    void NewClick();
    void OpenClick();
    void SaveAsClick();
    void PrintClick();
    void GotoLineClick();
    void GotoColumnClick();
    void PreviewClick();
    void OkBtnClick();
    void done(int result) override;

    QsciScintilla* Editor = nullptr;
    QList<QLabel*> StatusPanels;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QString fileName;

    QAction* ActionUndo = nullptr;
    QAction* ActionRedo = nullptr;
    QAction* ActionCut = nullptr;
    QAction* ActionCopy = nullptr;
    QAction* ActionPaste = nullptr;
    QAction* ActionGotoLine = nullptr;
    QAction* ActionGotoColumn = nullptr;
    QAction* ActionWrap = nullptr;
    QAction* ActionSave = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void refresh();
    void openSearch(bool replace);
    QString presetSearchText() const;
    void readSettings();
    void writeSettings() const;

    bool m_accepting = false;
    bool m_searchFromCaret = false;
};

// Opens the editor modally on text with the caption; true with the edited text when it was taken over.
bool editTemplateText(QWidget* owner, const QString& caption, QString* text);

} // namespace ladora
