/*
 * Provides the template text editor dialog built on QScintilla, together with its search, replace
 * and replace-confirmation dialogs. TEditForm owns the editing area, menus, tool bar and status
 * panels; refresh keeps actions and panels in step with every editor, selection and clipboard
 * change. Search and replace go through TextSearchState::shared(): the dialogs load and store it,
 * and runSearch and runReplace hand a copy to TextSearcher through EditorDocument, which converts
 * string offsets to QScintilla line and index. editTemplateText runs the dialog modally and
 * returns the text with CRLF line breaks; closing a changed text without Nehmen asks whether to
 * keep it.
 */
#include "editors/editform.h"

#include "support/appstate.h"
#include "support/fileio.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/tools.h"
#include "support/ui/editstring.h"
#include "support/ui/filedialog.h"
#include "support/ui/opendocument.h"
#include "support/win1252.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QQueue>
#include <QRadioButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace ladora {

namespace {

// Settings group for the editor window, its size and the shared search state.
const QString kGroup = QStringLiteral("TEditForm");
// Name given to a new text; OpenClick and SaveAsClick treat it as no file at all.
const QString kUntitled = QStringLiteral("unbenannt");
const QString kFilter = QStringLiteral("Alle Dateien (*.*)|*.*");

// Answers queued with setNextAnswer; TConfirmReplaceDialog::ask takes them in order before showing
// any dialog, and the queue is shared by every instance.
QQueue<ReplaceAnswer>& nextAnswers()
{
    static QQueue<ReplaceAnswer> queue;
    return queue;
}

// Offsets in the text and QScintilla's line and character index.
void lineIndex(const QString& text, qsizetype offset, int* line, int* index)
{
    offset = qBound<qsizetype>(0, offset, text.size());
    const qsizetype lineStart = offset > 0 ? text.lastIndexOf(u'\n', offset - 1) + 1 : 0;
    *line = int(text.left(offset).count(u'\n'));
    *index = int(offset - lineStart);
}

qsizetype offsetOf(const QString& text, int line, int index)
{
    qsizetype at = 0;
    for (int l = 0; l < line; ++l) {
        const qsizetype nl = text.indexOf(u'\n', at);
        if (nl < 0)
            return text.size();
        at = nl + 1;
    }
    return qMin<qsizetype>(text.size(), at + index);
}

// Lets TextSearcher work on the editing area; every call reads the editor's current text, so
// offsets always match what is shown.
class EditorDocument : public SearchDocument
{
public:
    explicit EditorDocument(QsciScintilla* editor) : m_editor(editor) {}
    QString text() const override { return m_editor->text(); }
    void select(qsizetype start, qsizetype length) override
    {
        const QString t = text();
        int l1, i1, l2, i2;
        lineIndex(t, start, &l1, &i1);
        lineIndex(t, start + length, &l2, &i2);
        m_editor->setSelection(l1, i1, l2, i2);
        m_editor->ensureLineVisible(l1);
    }
    void replace(qsizetype start, qsizetype length, const QString& with) override
    {
        // Replacing goes through the selection, so the new text takes the place of exactly the
        // given range.
        select(start, length);
        m_editor->replaceSelectedText(with);
    }

private:
    QsciScintilla* m_editor;
};

// Caret and selection as offsets into the editor text; with no selection both ends equal the
// caret.
struct Caret
{
    qsizetype caret = 0;
    qsizetype selStart = 0;
    qsizetype selEnd = 0;
};

Caret caretOf(const QsciScintilla* editor)
{
    const QString t = editor->text();
    Caret c;
    int line, index;
    editor->getCursorPosition(&line, &index);
    c.caret = offsetOf(t, line, index);
    int l1, i1, l2, i2;
    editor->getSelection(&l1, &i1, &l2, &i2);
    // QScintilla reports -1 lines when nothing is selected.
    if (l1 >= 0) {
        c.selStart = offsetOf(t, l1, i1);
        c.selEnd = offsetOf(t, l2, i2);
    } else {
        c.selStart = c.selEnd = c.caret;
    }
    return c;
}

QRadioButton* radio(QWidget* parent, const QString& text, const char* name)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

// Reparents both buttons into the group box, so each pair forms its own exclusive radio group.
QGroupBox* pair(QWidget* parent, const QString& title, QRadioButton* a, QRadioButton* b)
{
    auto* g = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(g);
    a->setParent(g);
    b->setParent(g);
    l->addWidget(a);
    l->addWidget(b);
    return g;
}

} // namespace

// --- search and replace dialogs ---------------------------------------------------------------------

TTextSearchDialog::TTextSearchDialog(QWidget* parent, bool replace) : QDialog(parent)
{
    // One dialog serves both search and replace: with replace set it adds the replacement combo,
    // the confirmation option and the Alles ersetzen button, held in m_replaceText, m_confirm and
    // m_allBtn; load and store only touch them when m_replaceText is set.
    setObjectName(replace ? QStringLiteral("TTextReplaceDialog") : QStringLiteral("TTextSearchDialog"));
    setWindowTitle(replace ? QStringLiteral("Text ersetzen") : QStringLiteral("Text suchen"));
    auto* layout = new QVBoxLayout(this);
    auto* texts = new QGridLayout;
    SearchText = new QComboBox(this);
    SearchText->setObjectName(QStringLiteral("SearchText"));
    SearchText->setEditable(true);
    SearchText->setMinimumWidth(260);
    auto* searchLabel = new QLabel(QStringLiteral("&Suchen nach:"), this);
    searchLabel->setBuddy(SearchText);
    texts->addWidget(searchLabel, 0, 0);
    texts->addWidget(SearchText, 0, 1);
    if (replace) {
        m_replaceText = new QComboBox(this);
        m_replaceText->setObjectName(QStringLiteral("ReplaceText"));
        m_replaceText->setEditable(true);
        auto* replaceLabel = new QLabel(QStringLiteral("&Ersetzen durch"), this);
        replaceLabel->setBuddy(m_replaceText);
        texts->addWidget(replaceLabel, 1, 0);
        texts->addWidget(m_replaceText, 1, 1);
    }
    layout->addLayout(texts);

    auto* grid = new QGridLayout;
    auto* options = new QGroupBox(QStringLiteral("Optionen"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    CaseCheck = new QCheckBox(QStringLiteral("Groß-/&Kleinschreibung"), options);
    CaseCheck->setObjectName(QStringLiteral("CaseCheck"));
    WholeWordsCheck = new QCheckBox(QStringLiteral("&Nur ganze Wörter"), options);
    WholeWordsCheck->setObjectName(QStringLiteral("WholeWordsCheck"));
    optionsLayout->addWidget(CaseCheck);
    optionsLayout->addWidget(WholeWordsCheck);
    if (replace) {
        m_confirm = new QCheckBox(QStringLiteral("&Mit Bestätigung"), options);
        m_confirm->setObjectName(QStringLiteral("ConfirmCheck"));
        optionsLayout->addWidget(m_confirm);
    }
    ForwardRadio = radio(this, QStringLiteral("&Vorwärts"), "ForwardRadio");
    BackwardRadio = radio(this, QStringLiteral("Rück&wärts"), "BackwardRadio");
    FromCaretRadio = radio(this, QStringLiteral("Ab &Cursor"), "FromCaretRadio");
    FromStartRadio = radio(this, QStringLiteral("&Textanfang"), "FromStartRadio");
    WholeTextRadio = radio(this, QStringLiteral("&Gesamter Bereich"), "WholeTextRadio");
    SelectionRadio = radio(this, QStringLiteral("Mark&ierter Bereich"), "SelectionRadio");
    grid->addWidget(options, 0, 0);
    grid->addWidget(pair(this, QStringLiteral("Richtung"), ForwardRadio, BackwardRadio), 0, 1);
    grid->addWidget(pair(this, QStringLiteral("Beginn"), FromCaretRadio, FromStartRadio), 1, 0);
    grid->addWidget(pair(this, QStringLiteral("Bereich"), WholeTextRadio, SelectionRadio), 1, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    buttons->addWidget(OkBtn);
    if (replace) {
        m_allBtn = new QPushButton(QStringLiteral("&Alles ersetzen"), this);
        m_allBtn->setObjectName(QStringLiteral("ReplaceAllBtn"));
        buttons->addWidget(m_allBtn);
        // m_all records which button closed the dialog; openSearch reads it through replaceAll().
        connect(m_allBtn, &QPushButton::clicked, this, [this] {
            m_all = true;
            accept();
        });
    }
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        m_all = false;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TTextSearchDialog::load(const TextSearchState& state, const QString& presetText)
{
    SearchText->clear();
    SearchText->addItems(state.searchHistory);
    // A preset from the caret or selection wins over the last search text.
    SearchText->setEditText(presetText.isEmpty() ? state.searchText : presetText);
    CaseCheck->setChecked(state.caseSensitive);
    WholeWordsCheck->setChecked(state.wholeWords);
    (state.backwards ? BackwardRadio : ForwardRadio)->setChecked(true);
    (state.fromCaret ? FromCaretRadio : FromStartRadio)->setChecked(true);
    (state.selectionOnly ? SelectionRadio : WholeTextRadio)->setChecked(true);
    if (m_replaceText) {
        m_replaceText->clear();
        m_replaceText->addItems(state.replaceHistory);
        m_replaceText->setEditText(state.replaceText);
        m_confirm->setChecked(state.confirmation);
    }
}

void TTextSearchDialog::store(TextSearchState& state) const
{
    // The current text goes to the top of the history even when it is unchanged; an empty text
    // leaves the history as it is.
    state.searchText = SearchText->currentText();
    TextSearchState::remember(state.searchHistory, state.searchText);
    state.caseSensitive = CaseCheck->isChecked();
    state.wholeWords = WholeWordsCheck->isChecked();
    state.backwards = BackwardRadio->isChecked();
    state.fromCaret = FromCaretRadio->isChecked();
    state.selectionOnly = SelectionRadio->isChecked();
    if (m_replaceText) {
        state.replaceText = m_replaceText->currentText();
        TextSearchState::remember(state.replaceHistory, state.replaceText);
        state.confirmation = m_confirm->isChecked();
    }
}

TTextReplaceDialog::TTextReplaceDialog(QWidget* parent) : TTextSearchDialog(parent, true)
{
    // Publishes the parts built by the base constructor under the names the replace dialog
    // exposes.
    ReplaceText = m_replaceText;
    ConfirmCheck = m_confirm;
    ReplaceAllBtn = m_allBtn;
}

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TConfirmReplaceDialog"));
    setWindowTitle(QStringLiteral("Bestätigung"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    row->addWidget(icon);
    row->addWidget(new QLabel(QStringLiteral("Dieses Vorkommnis ersetzen?"), this), 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    // Each button sets its answer and closes the dialog; closing it any other way leaves the
    // Cancel set by ask.
    const struct
    {
        const char* text;
        ReplaceAnswer answer;
    } choices[] = {{"&Ja", ReplaceAnswer::Yes},
                   {"&Nein", ReplaceAnswer::No},
                   {"Abbrechen", ReplaceAnswer::Cancel},
                   {"&A&lle Ja", ReplaceAnswer::All}};
    for (const auto& c : choices) {
        auto* b = new QPushButton(QString::fromUtf8(c.text), this);
        const ReplaceAnswer answer = c.answer;
        connect(b, &QPushButton::clicked, this, [this, answer] {
            m_answer = answer;
            accept();
        });
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
}

ReplaceAnswer TConfirmReplaceDialog::ask()
{
    // Queued answers are used up first, one per call, without showing the dialog.
    if (!nextAnswers().isEmpty())
        return nextAnswers().dequeue();
    // Cancel is the answer when the dialog is closed without one of its buttons, e.g. by Escape.
    m_answer = ReplaceAnswer::Cancel;
    exec();
    return m_answer;
}

void TConfirmReplaceDialog::setNextAnswer(ReplaceAnswer answer)
{
    nextAnswers().enqueue(answer);
}

void TConfirmReplaceDialog::clearNextAnswers()
{
    nextAnswers().clear();
}

// --- the editor ------------------------------------------------------------------------------------

TEditForm::TEditForm(QWidget* parent, const QString& caption) : QDialog(parent)
{
    setObjectName(QStringLiteral("TEditForm"));
    setWindowTitle(caption);
    setProperty("helpContext", 11621);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Editor = new QsciScintilla(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    auto* lexer = new QsciLexerHTML(Editor);
    Editor->setLexer(lexer);
    Editor->setUtf8(true);
    // Line breaks typed in the editor are CRLF, matching what editorText returns.
    Editor->setEolMode(QsciScintilla::EolWindows);
    Editor->setMarginLineNumbers(0, true);
    // Margin 1 is hidden; margin 0 shows line numbers.
    Editor->setMarginWidth(1, 0);
    Editor->setTabIndents(true);
    Editor->setBackspaceUnindents(true);
    Editor->setAutoIndent(true);
    Editor->setScrollWidthTracking(true);

    // buildMenus runs before the editor joins the layout, so the tool bar it adds sits above the
    // editing area; it also creates the actions that readSettings and refresh use.
    buildMenus();
    layout->addWidget(Editor, 1);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // Six status panels, filled by refresh in order: position, modified mark, line count, first
    // visible line, text length and insert or overwrite mode.
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(status);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        panel->setMinimumWidth(80);
        status->addWidget(panel);
        StatusPanels << panel;
    }
    layout->addWidget(status);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 4, 6, 6);
    bottom->addStretch(1);
    OkBtn = new QPushButton(QStringLiteral("&Nehmen"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    // Neither button is auto-default, so Enter does not press them.
    OkBtn->setAutoDefault(false);
    CancelBtn = new QPushButton(QStringLiteral("&Abbrechen"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    bottom->addWidget(OkBtn);
    bottom->addWidget(CancelBtn);
    layout->addLayout(bottom);
    connect(OkBtn, &QPushButton::clicked, this, &TEditForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    connect(Editor, &QsciScintilla::textChanged, this, &TEditForm::refresh);
    connect(Editor, &QsciScintilla::cursorPositionChanged, this, &TEditForm::refresh);
    connect(Editor, &QsciScintilla::selectionChanged, this, &TEditForm::refresh);
    connect(Editor, &QsciScintilla::modificationChanged, this, &TEditForm::refresh);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TEditForm::refresh);
    // Example: 1234 lines give four digits, so the margin is sized for "00000"; up to 99 lines it
    // stays at three zeros.
    connect(Editor, &QsciScintilla::linesChanged, this, [this] {
        // the gutter fits the line numbers, at least two digits
        const int digits = qMax(2, int(QString::number(Editor->lines()).size()));
        Editor->setMarginWidth(0, QString(digits + 1, u'0'));
    });
    // readSettings needs ActionWrap from buildMenus; the first refresh fills the status panels
    // created above.
    readSettings();
    Editor->setMarginWidth(0, QStringLiteral("000"));
    refresh();
}

TEditForm::~TEditForm()
{
    // Saves the shared search state and window size whenever the editor is destroyed, however it
    // was closed.
    writeSettings();
}

void TEditForm::buildMenus()
{
    auto* bar = new QMenuBar(this);
    // The layout is the QVBoxLayout made in the constructor; its menu bar goes above all its
    // items.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
    auto* tools = new QToolBar(this);
    static_cast<QVBoxLayout*>(layout())->addWidget(tools);
    // Window shortcuts work while the dialog is the active window, including while the editing
    // area has focus.
    const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* a = menu->addAction(text);
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&Datei"));
    QAction* newAction = add(file, QStringLiteral("Neu"), {}, &TEditForm::NewClick);
    QAction* openAction = add(file, QStringLiteral("Öffnen..."), QKeySequence(Qt::Key_F3), &TEditForm::OpenClick);
    // saving under the current name has no meaning for a text that belongs to a design
    ActionSave = add(file, QStringLiteral("Speichern"), {}, [] {});
    ActionSave->setVisible(false);
    QAction* saveAs = add(file, QStringLiteral("Speichern unter..."), {}, &TEditForm::SaveAsClick);
    file->addSeparator();
    add(file, QStringLiteral("Drucken..."), QKeySequence(Qt::CTRL | Qt::Key_D), &TEditForm::PrintClick);
    add(file, QStringLiteral("Druckersetup..."), {}, [this] {
        QsciPrinter printer;
        QPageSetupDialog(&printer, this).exec();
    });
    file->addSeparator();
    // Schließen rejects, which goes through done and its question about changes.
    add(file, QStringLiteral("Schließen"), QKeySequence(Qt::ALT | Qt::Key_F4), &QDialog::reject);

    QMenu* edit = bar->addMenu(QStringLiteral("&Bearbeiten"));
    ActionUndo =
        add(edit, QStringLiteral("Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Editor->undo(); });
    ActionRedo = add(edit, QStringLiteral("Wiederholen"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                     [this] { Editor->redo(); });
    edit->addSeparator();
    ActionCut =
        add(edit, QStringLiteral("Ausschneiden"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] { Editor->cut(); });
    ActionCopy = add(edit, QStringLiteral("Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { Editor->copy(); });
    ActionPaste =
        add(edit, QStringLiteral("Einfügen"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] { Editor->paste(); });
    // With a selection it is removed; otherwise the character right of the caret is deleted.
    QAction* del = add(edit, QStringLiteral("Löschen"), QKeySequence(Qt::Key_Delete), [this] {
        if (Editor->hasSelectedText())
            Editor->removeSelectedText();
        else
            Editor->SendScintilla(QsciScintillaBase::SCI_CLEAR);
    });
    QAction* selectAll = add(edit, QStringLiteral("Alles markieren"), QKeySequence(Qt::CTRL | Qt::Key_A),
                             [this] { Editor->selectAll(); });

    QMenu* search = bar->addMenu(QStringLiteral("&Suchen"));
    add(search, QStringLiteral("Suchen..."), QKeySequence(Qt::Key_F7), [this] { openSearch(false); });
    add(search, QStringLiteral("Ersetzen..."), {}, [this] { openSearch(true); });
    add(search, QStringLiteral("Weitersuchen"), QKeySequence(Qt::Key_F5), &TEditForm::searchAgain);
    search->addSeparator();
    ActionGotoLine =
        add(search, QStringLiteral("Gehe zu Zeile..."), QKeySequence(Qt::Key_F11), &TEditForm::GotoLineClick);
    ActionGotoColumn =
        add(search, QStringLiteral("Gehe zu Spalte..."), QKeySequence(Qt::Key_F12), &TEditForm::GotoColumnClick);

    QMenu* options = bar->addMenu(QStringLiteral("&Optionen"));
    // The triggered signal's checked state selects word wrap or none.
    ActionWrap = add(options, QStringLiteral("Zeilenumbruch"), {},
                     [this](bool on) { Editor->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone); });
    ActionWrap->setCheckable(true);
    add(options, QStringLiteral("Nehmen"), {}, &TEditForm::OkBtnClick);

    // no menu entry: the text in the browser
    auto* preview = new QAction(this);
    preview->setShortcut(QKeySequence(Qt::Key_F9));
    preview->setShortcutContext(Qt::WindowShortcut);
    connect(preview, &QAction::triggered, this, &TEditForm::PreviewClick);
    addAction(preview);

    tools->addAction(newAction);
    tools->addAction(openAction);
    tools->addAction(saveAs);
    tools->addSeparator();
    tools->addActions({ActionCut, ActionCopy, ActionPaste});
    tools->addSeparator();
    tools->addActions({ActionUndo, ActionRedo});

    // The context menu reuses the menu actions, so Undo, Redo, Cut, Copy and Paste keep the
    // enabled state refresh gives them.
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Editor, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& pos) {
        QMenu menu(this);
        menu.addActions({ActionUndo, ActionRedo});
        menu.addSeparator();
        menu.addActions({ActionCut, ActionCopy, ActionPaste, del});
        menu.addSeparator();
        menu.addAction(selectAll);
        menu.exec(Editor->mapToGlobal(pos));
    });

    // the editing area's own keys that differ from the component's defaults
    QsciCommandSet* keys = Editor->standardCommands();
    // Frees these five keys from QScintilla's commands, clearing whichever of a command's two
    // bindings holds each key, so the shortcuts below can use them.
    for (int key :
         {(Qt::CTRL | Qt::Key_N).toCombined(), (Qt::CTRL | Qt::Key_T).toCombined(), (Qt::CTRL | Qt::Key_M).toCombined(),
          (Qt::CTRL | Qt::SHIFT | Qt::Key_I).toCombined(), (Qt::CTRL | Qt::SHIFT | Qt::Key_U).toCombined()}) {
        if (QsciCommand* c = keys->boundTo(key)) {
            if (c->key() == key)
                c->setKey(0);
            else
                c->setAlternateKey(0);
        }
    }
    // Ctrl+M becomes a second key for Backtab and Ctrl+Shift+U for deleting the word right of the
    // caret.
    if (QsciCommand* c = keys->find(QsciCommand::Backtab))
        c->setAlternateKey((Qt::CTRL | Qt::Key_M).toCombined());
    if (QsciCommand* c = keys->find(QsciCommand::DeleteWordRight))
        c->setAlternateKey((Qt::CTRL | Qt::SHIFT | Qt::Key_U).toCombined());
    const auto editorKey = [this](QKeyCombination keys, auto slot) {
        // Widget shortcuts fire only while the editing area has focus.
        auto* s = new QShortcut(QKeySequence(keys), Editor, nullptr, nullptr, Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    // Escape in the editing area closes the window as the dialog's own Escape does
    Editor->installEventFilter(this);
    editorKey(Qt::CTRL | Qt::Key_N, [this] { Editor->paste(); });
    editorKey(Qt::CTRL | Qt::Key_T, [this] { Editor->cut(); });
    editorKey(Qt::CTRL | Qt::SHIFT | Qt::Key_I, [this] {
        int line, index;
        Editor->getCursorPosition(&line, &index);
        Editor->insert(QStringLiteral("\r\n"));
        Editor->setCursorPosition(line, index);
    });
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only a plain Escape; reject goes through done, which asks about unsaved changes first.
    if (watched == Editor && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TEditForm::refresh()
{
    int line, index;
    Editor->getCursorPosition(&line, &index);
    const bool selected = Editor->hasSelectedText();
    ActionUndo->setEnabled(Editor->isUndoAvailable());
    ActionRedo->setEnabled(Editor->isRedoAvailable());
    ActionCut->setEnabled(selected);
    ActionCopy->setEnabled(selected);
    // Paste is enabled only while the clipboard holds text.
    ActionPaste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    ActionGotoLine->setEnabled(Editor->lines() > 0);
    // Gehe zu Spalte needs a line with characters other than its line break.
    ActionGotoColumn->setEnabled(!Editor->text(line).remove(u'\r').remove(u'\n').isEmpty());
    // Line and column are shown 1-based.
    StatusPanels[0]->setText(QStringLiteral("%1:%2").arg(line + 1).arg(index + 1));
    StatusPanels[1]->setText(Editor->isModified() ? QStringLiteral("Geändert") : QString());
    StatusPanels[2]->setText(QStringLiteral("Gesamt: %1").arg(Editor->lines()));
    StatusPanels[3]->setText(QStringLiteral("Kopfzeile: %1").arg(Editor->firstVisibleLine() + 1));
    StatusPanels[4]->setText(QStringLiteral("Bytes: %1").arg(Editor->text().size()));
    StatusPanels[5]->setText(Editor->overwriteMode() ? QStringLiteral(" Überschreiben") : QStringLiteral(" Einfügen"));
}

void TEditForm::setEditorText(const QString& text)
{
    Editor->setText(text);
    // A freshly set text counts as unchanged, so closing without edits asks nothing.
    Editor->setModified(false);
    refresh();
}

QString TEditForm::editorText() const
{
    QString t = Editor->text();
    // Any mix of CRLF, CR and LF is made LF first; one trailing break is dropped so it isn't
    // doubled, then every line gets CRLF. Example: "a\r\nb" and "a\r\nb\r\n" both give
    // "a\r\nb\r\n".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    if (t.isEmpty())
        return {};
    if (t.endsWith(u'\n'))
        t.chop(1);
    QString out;
    for (const QString& line : t.split(u'\n'))
        out += line + QStringLiteral("\r\n");
    return out;
}

void TEditForm::readSettings()
{
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(kGroup);
    TextSearchState::shared().read(s);
    // Insert mode is stored as the string True; any other stored value turns on overwrite mode.
    Editor->setOverwriteMode(s.value(QStringLiteral("Editor1_InsertMode"), QStringLiteral("True")).toString() !=
                             QLatin1String("True"));
    const bool wrap = s.value(QStringLiteral("WordWrap"), false).toBool();
    ActionWrap->setChecked(wrap);
    Editor->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    // The stored size is used only down to 500 by 360 pixels; without one the window is 760 by
    // 560.
    resize(qMax(500, s.value(QStringLiteral("Width"), 760).toInt()),
           qMax(360, s.value(QStringLiteral("Height"), 560).toInt()));
}

void TEditForm::writeSettings() const
{
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(kGroup);
    TextSearchState::shared().write(s);
    s.setValue(QStringLiteral("WordWrap"), ActionWrap->isChecked());
    s.setValue(QStringLiteral("Width"), width());
    s.setValue(QStringLiteral("Height"), height());
}

void TEditForm::NewClick()
{
    // Marked as changed so closing an empty new text still asks about it.
    Editor->clear();
    fileName = kUntitled;
    Editor->setModified(true);
    refresh();
}

void TEditForm::OpenClick()
{
    // The open dialog starts in the current file's folder, or its default when there is no real
    // file.
    const QString start = fileName.isEmpty() || fileName == kUntitled ? QString() : QFileInfo(fileName).absolutePath();
    const QString name = FileDialog::getOpenFileName(this, QStringLiteral("Öffnen"), start, kFilter);
    if (name.isEmpty())
        return;
    // The untitled name or a path that is not an existing file gives an empty text.
    if (name == kUntitled || !QFileInfo(name).isFile()) {
        Editor->clear();
    } else {
        QByteArray data;
        QString error;
        if (!readFileBytes(name, &data, &error)) {
            message(
                error.isEmpty()
                    ? QStringLiteral("Die Datei '%1' kann nicht gelesen werden.").arg(QDir::toNativeSeparators(name))
                    : error,
                MsgType::Error);
            return;
        }
        // The file is read as Windows-1252 bytes, the encoding SaveAsClick and PreviewClick write.
        Editor->setText(fromWin1252(data));
    }
    // Reopening the same file leaves the text unchanged; a different one marks it changed.
    const bool other = name != fileName;
    fileName = name;
    Editor->setModified(other);
    refresh();
}

void TEditForm::SaveAsClick()
{
    const QString proposal = fileName.isEmpty() || fileName == kUntitled ? QString() : fileName;
    const QString name =
        FileDialog::getSaveFileName(this, QStringLiteral("Speichern unter"), proposal, kFilter, QStringLiteral("inc"));
    if (name.isEmpty())
        return;
    QString error;
    // Written as Windows-1252 bytes through an atomic write; on failure the message shows the
    // error and fileName keeps its old value.
    if (!writeFileAtomic(name, toWin1252(Editor->text()), &error)) {
        message(error, MsgType::Error);
        return;
    }
    // the text still belongs to the design: whether it was changed does not depend on the file
    fileName = name;
    refresh();
}

void TEditForm::PrintClick()
{
    QsciPrinter printer;
    printer.setDocName(fileName);
    printer.setWrapMode(Editor->wrapMode());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, 9999);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, Editor->hasSelectedText());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // QsciPrinter's own printRange hides QPrinter's, so the base version is named to read the
    // chosen range; a selection prints only its lines, l1 to l2.
    if (printer.QPrinter::printRange() == QPrinter::Selection) {
        int l1, i1, l2, i2;
        Editor->getSelection(&l1, &i1, &l2, &i2);
        printer.printRange(Editor, l1, l2);
    } else {
        printer.printRange(Editor);
    }
}

void TEditForm::GotoLineClick()
{
    int line, index;
    Editor->getCursorPosition(&line, &index);
    QString text = QString::number(line + 1);
    if (!TShopEditStringForm::ask(this, QStringLiteral("Gehe zu Zeile"),
                                  QStringLiteral("Zeilennummer (1 bis %1)").arg(Editor->lines()), 0, &text, QString(),
                                  0))
        return;
    bool ok = false;
    const int target = text.trimmed().toInt(&ok);
    if (!ok) {
        QApplication::beep();
        return;
    }
    Editor->setCursorPosition(qBound(1, target, Editor->lines()) - 1, 0);
    Editor->ensureLineVisible(qBound(1, target, Editor->lines()) - 1);
}

void TEditForm::GotoColumnClick()
{
    int line, index;
    Editor->getCursorPosition(&line, &index);
    // The line length leaves out its line break, and the column may be one past the last
    // character. Example: on "abc" the range is 1 to 4, so 10 puts the caret at index 3, after the
    // c.
    const int length = int(Editor->text(line).remove(u'\r').remove(u'\n').size());
    QString text = QString::number(index + 1);
    if (!TShopEditStringForm::ask(this, QStringLiteral("Gehe zu Spalte"),
                                  QStringLiteral("Spaltennummer (1 bis %1)").arg(length + 1), 0, &text, QString(), 0))
        return;
    bool ok = false;
    const int target = text.trimmed().toInt(&ok);
    if (!ok) {
        QApplication::beep();
        return;
    }
    Editor->setCursorPosition(line, qBound(1, target, length + 1) - 1);
}

void TEditForm::PreviewClick()
{
    // Written to Test~.htm in the installation folder and opened with the program for it.
    const QString path = QDir(appState().installDir).filePath(QStringLiteral("Test~.htm"));
    QString error;
    if (!writeFileAtomic(path, toWin1252(Editor->text()), &error)) {
        message(error, MsgType::Error);
        return;
    }
    openDocument(path);
}

void TEditForm::OkBtnClick()
{
    // Marks the close as Nehmen so done skips its question.
    m_accepting = true;
    accept();
}

void TEditForm::done(int result)
{
    // Only a close other than Nehmen on a changed text asks; the dialog is shown normally first so
    // the question isn't hidden behind a minimized window. Cancel keeps it open, Yes turns the
    // close into acceptance, No closes without it.
    if (result != QDialog::Accepted && !m_accepting && Editor->isModified()) {
        if (isMinimized())
            showNormal();
        const MsgAnswer a =
            Messages::show({MsgType::Confirmation, MsgButtons::YesNoCancel, MsgAnswer::Yes, QString(),
                            QStringLiteral("Text wurde geändert.\r\rÄnderungen übernehmen?"), 0, false});
        if (a == MsgAnswer::Cancel)
            return;
        if (a == MsgAnswer::Yes)
            result = QDialog::Accepted;
    }
    // Cleared so a later close asks again.
    m_accepting = false;
    QDialog::done(result);
}

QString TEditForm::presetSearchText() const
{
    // Empty when the text-at-caret option is off, so the dialog shows the last search text.
    if (!TextSearchState::shared().textAtCaret)
        return {};
    if (Editor->hasSelectedText()) {
        int l1, i1, l2, i2;
        Editor->getSelection(&l1, &i1, &l2, &i2);
        // Only a selection within one line is taken; otherwise the word at the caret is.
        if (l1 == l2)
            return Editor->selectedText();
    }
    int line, index;
    Editor->getCursorPosition(&line, &index);
    return Editor->wordAtLineIndex(line, index);
}

void TEditForm::openSearch(bool replace)
{
    TextSearchState& state = TextSearchState::shared();
    // TTextReplaceDialog is the same class built with its replace parts, so one pointer serves
    // both.
    std::unique_ptr<TTextSearchDialog> dialog;
    if (replace)
        dialog = std::make_unique<TTextReplaceDialog>(this);
    else
        dialog = std::make_unique<TTextSearchDialog>(this);
    dialog->load(state, presetSearchText());
    if (dialog->exec() != QDialog::Accepted)
        return;
    dialog->store(state);
    // The dialog's choices are stored even when no text was entered; only the search itself is
    // skipped.
    if (state.searchText.isEmpty())
        return;
    if (replace)
        runReplace(dialog->replaceAll());
    else
        runSearch();
    // From now on this window searches from the caret, whatever Beginn says.
    m_searchFromCaret = true;
}

void TEditForm::runSearch()
{
    const TextSearchState& state = TextSearchState::shared();
    EditorDocument doc(Editor);
    const Caret c = caretOf(Editor);
    // after the first search the next one goes on from the caret
    TextSearchState run = state;
    // The override lives in a copy, so the stored Beginn choice isn't changed.
    run.fromCaret = state.fromCaret || m_searchFromCaret;
    // Starting at the selection's far end skips the current selection when searching from the
    // caret: after "ab" was found at 10 to 12, a forward search goes on from 12, a backward one
    // from 10.
    const qsizetype from = run.backwards ? c.selStart : c.selEnd;
    if (TextSearcher(run).find(doc, from, c.selStart, c.selEnd))
        return;
    // Not found: the caret moves to the starting point, collapsing the selection.
    message(QStringLiteral("'%1' kann nicht gefunden werden").arg(state.searchText), MsgType::Information);
    int line, index;
    lineIndex(doc.text(), run.backwards ? c.selStart : c.selEnd, &line, &index);
    Editor->setCursorPosition(line, index);
}

void TEditForm::searchAgain()
{
    // Without a search text, Weitersuchen opens the search dialog instead.
    if (TextSearchState::shared().searchText.isEmpty())
        return openSearch(false);
    m_searchFromCaret = true;
    runSearch();
}

void TEditForm::runReplace(bool all)
{
    const TextSearchState& state = TextSearchState::shared();
    EditorDocument doc(Editor);
    const Caret c = caretOf(Editor);
    TextSearchState run = state;
    run.fromCaret = state.fromCaret || m_searchFromCaret;
    // Created on the first question and reused for the rest of the run.
    std::unique_ptr<TConfirmReplaceDialog> confirm;
    const int replaced = TextSearcher(run).replace(
        doc, run.backwards ? c.selStart : c.selEnd, c.selStart, c.selEnd, all, [&](qsizetype start, qsizetype) {
            if (!confirm)
                confirm = std::make_unique<TConfirmReplaceDialog>(this);
            // beside the occurrence, inside the editor
            int line, index;
            lineIndex(doc.text(), start, &line, &index);
            // QScintilla positions are byte offsets, so the line and index are converted before
            // asking for pixel coordinates inside the viewport.
            const long bytePos = Editor->positionFromLineIndex(line, index);
            const int x = int(Editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, bytePos));
            const int y = int(Editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, bytePos));
            const int lineHeight = int(Editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0ul, 0l));
            confirm->adjustSize();
            const QRect area = Editor->viewport()->rect();
            QPoint at(x, y + lineHeight + 4);
            // A dialog wider than the viewport is centred, possibly starting left of it; one
            // reaching past the right edge is pulled back. Example: viewport 600 wide, dialog 250,
            // occurrence at x 450: x becomes 599 - 250 = 349.
            if (confirm->width() >= area.width())
                at.setX((area.width() - confirm->width()) / 2);
            else if (at.x() + confirm->width() > area.right())
                at.setX(area.right() - confirm->width());
            // An occurrence in the lower third gets the dialog above its line instead of below.
            if (y + lineHeight > area.height() * 2 / 3)
                at.setY(y - confirm->height() - 4);
            confirm->move(Editor->viewport()->mapToGlobal(at));
            return confirm->ask();
        });
    // The not-found message appears only when the search text is nowhere in the whole text;
    // occurrences that were skipped or lay outside the scope give no message.
    if (replaced == 0 && findOccurrence(doc.text(), state.searchText, 0, 0, doc.text().size(), false,
                                        state.caseSensitive, state.wholeWords) < 0)
        message(QStringLiteral("'%1' kann nicht gefunden werden").arg(state.searchText), MsgType::Information);
}

bool editTemplateText(QWidget* owner, const QString& caption, QString* text)
{
    // The form's destructor saves its settings when this function returns.
    TEditForm form(owner, caption);
    QString shown = *text;
    // a text ending in a line break keeps room below it
    if (shown.endsWith(u'\n'))
        shown += QStringLiteral("\r\n\r\n");
    form.setEditorText(shown);
    // Not accepted, including No to the change question, leaves *text as it was.
    if (form.exec() != QDialog::Accepted)
        return false;
    *text = form.editorText();
    return true;
}

} // namespace ladora
