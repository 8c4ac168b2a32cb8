/*
 * Runs a modal dialog that shows the text of one field in a plain-text box, keeps that text within
 * the field's size limit, and loads it from or saves it to files in the texts folder. The
 * constructor takes the line-end style from the initial text, builds the widgets, restores the
 * window settings and then fills the box through setMemoText. The destructor writes those settings
 * back. Each edit passes through textChanged: an edit within the limit becomes the new restore
 * point, and an edit over the limit brings a warning and starts a single-shot timer whose timeout
 * calls restoreLastText. text() gives the box contents with the field's line ends. Ok only closes
 * the dialog when fieldTextValue accepts that text, and editFieldText then converts the text again
 * and stores it into the target.
 */
#include "editors/streditdlg.h"

#include "data/dataset.h"
#include "support/errors.h"
#include "support/fileio.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/tools.h"
#include "support/ui/filedialog.h"
#include "support/ui/memokeys.h"
#include "support/ui/waitcursor.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

namespace ladora {

namespace {

// The constructor reads and the destructor writes the stored geometry, wrap, font and colour under
// this group, so both must use the same name.
const QString kGroup = QStringLiteral("TStrEditDlg");
const QString kFilter = QStringLiteral("Alle Dateien (*.*)|*.*");

// Supplies the start folder for the open and save dialogs; forceDirectories is called on
// textsDir() each time before the path is returned.
QString textsFolder()
{
    const QString folder = textsDir();
    forceDirectories(folder);
    return folder;
}

// CR LF is turned into LF before lone CR is, because the other order would make every CR LF two
// line feeds. With lineEnd CR LF, "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
QString withLineEnds(QString text, const QString& lineEnd)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (lineEnd != QLatin1String("\n"))
        text.replace(QLatin1Char('\n'), lineEnd);
    return text;
}

} // namespace

// m_limit is computed once from the kind and is used by every size check and warning in the
// dialog.
TStrEditDlg::TStrEditDlg(QWidget* parent, const FieldTextKind& kind, const QString& text, const QString& displayName,
                         bool readOnly)
    : QDialog(parent), m_kind(kind), m_limit(fieldTextLimit(kind)), m_readOnly(readOnly)
{
    setObjectName(QStringLiteral("TStrEditDlg"));
    setWindowTitle(QStringLiteral("Feld: %1 %2")
                       .arg(displayName, readOnly ? QStringLiteral("einsehen") : QStringLiteral("bearbeiten")));
    // the field keeps the line ends it had; new texts get the program's plain line feed
    m_lineEnd = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    // The box starts without wrapping; the stored wrap setting is applied later through WrapCheck.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabMovesOn(Memo);
    Memo->setReadOnly(readOnly);
    // The label shows zero lines until setMemoText calls updateCounters with the real text.
    LineLabel = new QLabel(fieldTextLineLabel(0), this);
    LineLabel->setObjectName(QStringLiteral("LineLabel"));
    SizeLabel = new QLabel(this);
    SizeLabel->setObjectName(QStringLiteral("SizeLabel"));
    WrapCheck = new QCheckBox(QStringLiteral("&Zeilenumbruch"), this);
    WrapCheck->setObjectName(QStringLiteral("WrapCheck"));
    // Each button has autoDefault switched off, so a focused button does not take over Enter; only
    // the button made default below reacts to it.
    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    LoadBtn = button(QStringLiteral("&Laden ..."), "LoadBtn");
    SaveBtn = button(QStringLiteral("&Speichern ..."), "SaveBtn");
    ClearBtn = button(QStringLiteral("Leeren"), "ClearBtn");
    OkBtn = button(QStringLiteral("Ok"), "OkBtn");
    CancelBtn = button(QStringLiteral("Abbruch"), "CancelBtn");
    // This single-shot 55 ms timer delays the restore: textChanged starts it on an overflow, and
    // its timeout calls restoreLastText.
    UndoTimer = new QTimer(this);
    UndoTimer->setObjectName(QStringLiteral("UndoTimer"));
    UndoTimer->setSingleShot(true);
    UndoTimer->setInterval(55);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo, 1);
    auto* info = new QHBoxLayout;
    info->addWidget(LineLabel);
    info->addSpacing(16);
    info->addWidget(SizeLabel);
    info->addStretch();
    info->addWidget(WrapCheck);
    layout->addLayout(info);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LoadBtn);
    buttons->addWidget(SaveBtn);
    buttons->addWidget(ClearBtn);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    setTabOrder(Memo, WrapCheck);
    setTabOrder(WrapCheck, LoadBtn);
    setTabOrder(LoadBtn, SaveBtn);
    setTabOrder(SaveBtn, ClearBtn);
    setTabOrder(ClearBtn, OkBtn);
    setTabOrder(OkBtn, CancelBtn);

    // In read-only mode only Save and Cancel stay visible, and Cancel becomes the default button.
    if (readOnly) {
        // "&Speichern ..." moves up into the place of "&Laden ..."
        OkBtn->hide();
        LoadBtn->hide();
        ClearBtn->hide();
        CancelBtn->setDefault(true);
    } else {
        OkBtn->setDefault(true);
    }

    connect(Memo, &QPlainTextEdit::textChanged, this, &TStrEditDlg::textChanged);
    // Wrapping changes only the display; text() and the counters do not depend on it.
    connect(WrapCheck, &QCheckBox::toggled, this,
            [this](bool on) { Memo->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); });
    connect(UndoTimer, &QTimer::timeout, this, &TStrEditDlg::restoreLastText);
    connect(LoadBtn, &QPushButton::clicked, this, &TStrEditDlg::LoadBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TStrEditDlg::SaveBtnClick);
    connect(ClearBtn, &QPushButton::clicked, this, &TStrEditDlg::ClearBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TStrEditDlg::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // This is the default size; restoreGeometry leaves it in place when no geometry is stored,
    // because it rejects an empty byte array.
    resize(520, 360);
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.beginGroup(kGroup);
    restoreGeometry(settings.value(QStringLiteral("Geometry")).toByteArray());
    // The toggled connection already exists at this point, so a stored true switches the box to
    // wrapping here.
    WrapCheck->setChecked(settings.value(QStringLiteral("Zeilenumbruch"), false).toBool());
    QFont font = Memo->font();
    // A font is applied only when a non-empty string is stored and QFont::fromString accepts it.
    if (const QString f = settings.value(QStringLiteral("Font")).toString(); !f.isEmpty() && font.fromString(f))
        Memo->setFont(font);
    // An empty or unreadable stored colour gives an invalid QColor, so the palette is left as it
    // is.
    if (const QColor color = QColor::fromString(settings.value(QStringLiteral("Color")).toString()); color.isValid()) {
        QPalette p = Memo->palette();
        p.setColor(QPalette::Text, color);
        Memo->setPalette(p);
    }
    settings.endGroup();

    // The text is set after the settings are read. setMemoText blocks the change signal, so the
    // initial text becomes the restore point without a limit check.
    setMemoText(text);
    Memo->setFocus();
}

// The window state is saved whenever the dialog object is destroyed, whether it was closed with Ok
// or with Cancel.
TStrEditDlg::~TStrEditDlg()
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("Geometry"), saveGeometry());
    settings.setValue(QStringLiteral("Zeilenumbruch"), WrapCheck->isChecked());
    settings.setValue(QStringLiteral("Font"), Memo->font().toString());
    // name() gives the "#rrggbb" form, which QColor::fromString reads back in the constructor.
    settings.setValue(QStringLiteral("Color"), Memo->palette().color(QPalette::Text).name());
    settings.endGroup();
}

QString TStrEditDlg::text() const
{
    // The box always holds LF line ends, so with CR LF every line break counts two characters
    // here: "ab\ncd" in the box gives 6 characters, not 5.
    return withLineEnds(Memo->toPlainText(), m_lineEnd);
}

void TStrEditDlg::setMemoText(const QString& text)
{
    {
        // The signal is blocked so that filling the box from code is neither checked nor recorded;
        // the undo stacks are cleared so Ctrl+Z cannot bring back the replaced text.
        const QSignalBlocker block(Memo);
        Memo->setPlainText(text);
        Memo->document()->clearUndoRedoStacks();
    }
    // The restore point is the box text in LF form, with the cursor at the start.
    m_lastText = Memo->toPlainText();
    m_lastCursor = 0;
    updateCounters();
}

void TStrEditDlg::updateCounters()
{
    // The counters use the stored form from text(), so the size shown is the same value that is
    // compared with the limit.
    const QString t = text();
    const int lines = fieldTextLineCount(t);
    LineLabel->setText(fieldTextLineLabel(lines));
    SizeLabel->setText(QStringLiteral("%1 Byte(s)").arg(t.size()));
    // Clear is enabled only when fieldTextLineCount reports at least one line.
    ClearBtn->setEnabled(lines > 0);
}

// A change that leaves the text too long is taken back shortly after the warning: the box must not
// be changed from inside its own change notification.
void TStrEditDlg::textChanged()
{
    updateCounters();
    // While a restore is pending, no further change is recorded, so the restore still returns to
    // the last text that was within the limit.
    if (UndoTimer->isActive())
        return;
    // A text within the limit becomes the new restore point, together with its cursor position.
    if (text().size() <= m_limit) {
        m_lastText = Memo->toPlainText();
        m_lastCursor = Memo->textCursor().position();
        return;
    }
    message(QStringLiteral("Maximale Größe von %1 Byte(s) überschritten!\r\rHinweis:\rDaten werden zurückgesetzt.")
                .arg(m_limit),
            MsgType::Warning);
    // The box is not changed here; the timer changes it after this notification has finished.
    UndoTimer->start();
}

// Back to the text before the change, with the cursor where it was; the undo history goes with it.
void TStrEditDlg::restoreLastText()
{
    // Both values are copied first, because setMemoText overwrites m_lastText and resets
    // m_lastCursor to 0.
    const QString last = m_lastText;
    const int cursor = m_lastCursor;
    setMemoText(last);
    QTextCursor c = Memo->textCursor();
    // The position is clamped to the text length, since the stored position may not exist in the
    // restored text.
    c.setPosition(qMin(cursor, int(last.size())));
    Memo->setTextCursor(c);
    // The position is kept as the restore point's cursor, because setMemoText reset it to 0.
    m_lastCursor = c.position();
}

void TStrEditDlg::LoadBtnClick()
{
    // The button is hidden in read-only mode, but this method is public and checks the mode
    // itself.
    if (m_readOnly)
        return;
    const QString file = FileDialog::getOpenFileName(this, QStringLiteral("Öffnen"), textsFolder(), kFilter);
    if (file.isEmpty())
        return;
    QString loaded;
    {
        // The wait cursor lives only for this block, so it ends on each early return and before
        // the box is filled.
        WaitCursor cursor;
        // The size is checked before the file is read. With a limit of 1000, any file over 3003
        // bytes is refused unread.
        const qint64 size = fileSize(file);
        const QString name = QFileInfo(file).fileName();
        auto tooLarge = [&] {
            message(QStringLiteral("Datei %1 zu groß %2 Byte(s).\rMaximale Größe von %3 Byte(s) überschritten.")
                        .arg(name)
                        .arg(size)
                        .arg(m_limit),
                    MsgType::Warning);
        };
        // a UTF-8 file needs at most three bytes per character and a byte-order mark
        if (size > 3 * qint64(m_limit) + 3) {
            tooLarge();
            return;
        }
        QByteArray bytes;
        QString error;
        if (!readFileBytes(file, &bytes, &error)) {
            showError(error);
            return;
        }
        // The text is converted to the field's line ends before the comparison, so the length
        // tested is the stored length.
        loaded = withLineEnds(decodeFieldTextFile(bytes), m_lineEnd);
        if (loaded.size() > m_limit) {
            tooLarge();
            return;
        }
    }
    // The text is replaced through setMemoText, so the loaded text becomes the restore point and
    // the undo history is cleared.
    setMemoText(loaded);
}

void TStrEditDlg::SaveBtnClick()
{
    // Saving also works in read-only mode; it writes text(), with the field's own line ends,
    // through encodeFieldTextFile.
    const QString file = FileDialog::getSaveFileName(this, QStringLiteral("Speichern unter"), textsFolder(), kFilter);
    if (file.isEmpty())
        return;
    QString error;
    if (!writeFileAtomic(file, encodeFieldTextFile(text()), &error))
        showError(error);
}

void TStrEditDlg::ClearBtnClick()
{
    // Clearing is a cut: the text goes to the clipboard, the step can be undone, and the change
    // signal updates the counters.
    Memo->selectAll();
    Memo->cut();
}

// A text the field cannot take as a number is named before the dialog closes, so nothing typed is lost.
void TStrEditDlg::OkBtnClick()
{
    // The method returns at once in read-only mode, where Ok is hidden.
    if (m_readOnly)
        return;
    QVariant value;
    bool assign = false;
    QString error;
    // The converted value is thrown away here; only the success of the conversion decides whether
    // the dialog closes. On failure the dialog stays open and the focus goes back to the box.
    if (!fieldTextValue(m_kind, text(), &value, &assign, &error)) {
        showError(error);
        Memo->setFocus();
        return;
    }
    accept();
}

bool editFieldText(QWidget* parent, FieldTextTarget& target, const QString& displayName, bool readOnly)
{
    if (!target.hasField())
        return false;
    const FieldTextKind kind = target.kind();
    // The dialog lives on the stack, so its destructor saves the window settings when this
    // function returns.
    TStrEditDlg dialog(parent, kind, target.text(), displayName, readOnly);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // When viewing read-only, an accepted dialog gives true, and nothing is converted or stored.
    if (readOnly)
        return true;
    QVariant value;
    bool assign = false;
    QString error;
    // The text is converted again from the dialog's final text, since OkBtnClick keeps no value.
    if (!fieldTextValue(kind, dialog.text(), &value, &assign, &error)) {
        showError(error);
        return false;
    }
    // When fieldTextValue reports nothing to assign, the field is left unchanged and the call
    // still counts as a success.
    if (!assign)
        return true;
    if (!target.store(value, &error)) {
        showError(error);
        return false;
    }
    return true;
}

bool editFieldText(QWidget* parent, TSqlDataSet* set, const QString& field, const QString& displayName, bool readOnly)
{
    // Wraps the dataset and field name in a DataSetFieldText target and hands it to the overload
    // above.
    DataSetFieldText target(set, field);
    return editFieldText(parent, target, displayName, readOnly);
}

} // namespace ladora
