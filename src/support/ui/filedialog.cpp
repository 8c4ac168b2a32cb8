/*
 * Implements the program's file dialogs on Qt's non-native QFileDialog with a favourites row added
 * to its layout. Every static get function goes through runDialog, which records the request and
 * either returns a name queued by the test hooks or builds and runs a FileDialog. The dialog loads
 * FavoriteFolders on construction, keeps the combo and the add/remove button in step with the
 * current folder through folderChanged, and saves the favourites in done(), so every close,
 * accepted or not, writes them back. Picture dialogs also remember the folder of the chosen
 * picture.
 */
#include "support/ui/filedialog.h"
#include "support/messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QStyle>

namespace ladora {
namespace {

// Names are shared by all dialogs and taken from the front, so they are used in the order they
// were set.
QList<QString>& queuedNames()
{
    static QList<QString> q;
    return q;
}

FileDialog::Request& lastRequestStore()
{
    static FileDialog::Request r;
    return r;
}

// False on an empty queue leaves the real dialog to be shown; an empty name taken from the queue
// reaches the caller as a cancel.
bool takeQueued(QString* name)
{
    if (queuedNames().isEmpty())
        return false;
    *name = queuedNames().takeFirst();
    return true;
}

// Drops down at least as wide as its longest entry.
class FavoritesCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        int width = 0;
        const QFontMetrics fm = view()->fontMetrics();
        for (int i = 0; i < count(); ++i)
            width = qMax(width, fm.horizontalAdvance(itemText(i)));
        // Example: a longest entry of 300 pixels and a scroll bar extent of 16 give 300 + 32 + 16
        // = 348; the popup is never narrower than the combo itself.
        width += 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
        view()->setMinimumWidth(qMax(width, this->width()));
        QComboBox::showPopup();
    }
};

// folderChanged switches the button between these two texts depending on whether the current
// folder is a favourite.
const QString kAdd = QStringLiteral("<- Hinzu");
const QString kRemove = QStringLiteral("&Entfernen");

} // namespace

FileDialog::FileDialog(QWidget* parent, Kind kind, const QString& caption, const QString& dir, const QString& filter)
    : QFileDialog(parent, caption, dir, qtFilter(filter)), m_kind(kind)
{
    // Native dialogs cannot carry the favourites panel.
    setOption(QFileDialog::DontUseNativeDialog, true);
    if (kind == Kind::Save) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
    } else if (kind == Kind::Folder) {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
    }
    m_favorites.load();
    // A picture dialog opens in the remembered picture folder only when the caller gave no start
    // folder.
    if (kind == Kind::Picture && dir.isEmpty())
        setDirectory(m_favorites.picturePath());
    // The panel is built after the modes are set; the direct folderChanged call matches combo and
    // button to the starting folder, and directoryEntered keeps them matched afterwards.
    buildPanel();
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString&) { folderChanged(); });
    folderChanged();
}

void FileDialog::buildPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("FavoritesPanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Favoriten:"), panel);
    label->setObjectName(QStringLiteral("FavoritesLabel"));
    m_combo = new FavoritesCombo(panel);
    m_combo->setObjectName(QStringLiteral("FavoritesCombo"));
    m_combo->setMaxVisibleItems(15);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(30);
    label->setBuddy(m_combo);
    m_button = new QPushButton(kAdd, panel);
    m_button->setObjectName(QStringLiteral("FavoritesButton"));
    m_button->setAutoDefault(false);
    row->addWidget(label);
    row->addWidget(m_combo, 1);
    row->addWidget(m_button);
    // Appended as a new row spanning all columns of the dialog's grid layout; any other layout
    // simply gets the panel added.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
    else if (layout())
        layout()->addWidget(panel);
    panel->setVisible(m_kind != Kind::Folder); // the folder chooser never had the panel
    fillCombo();
    // activated fires only on a user choice; fillCombo and folderChanged block signals, so their
    // index changes never reach favoriteChosen.
    connect(m_combo, &QComboBox::activated, this, &FileDialog::favoriteChosen);
    connect(m_button, &QPushButton::clicked, this, &FileDialog::buttonClicked);
}

void FileDialog::fillCombo()
{
    // Without the blocker, clearing and refilling would emit index changes. Items show native
    // separators while the stored form goes into item data, which favoriteChosen reads.
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    for (const QString& f : m_favorites.folders())
        m_combo->addItem(QDir::toNativeSeparators(f), f);
}

QString FileDialog::currentFolder() const
{
    // Cleaned and absolute so the same folder always yields the same text when it is looked up in
    // the favourites.
    return QDir::cleanPath(directory().absolutePath());
}

void FileDialog::folderChanged()
{
    // A negative index clears the combo's selection and leaves the button at kAdd.
    const int i = m_favorites.indexOf(currentFolder());
    {
        const QSignalBlocker block(m_combo);
        m_combo->setCurrentIndex(i);
    }
    m_button->setText(i >= 0 ? kRemove : kAdd);
}

void FileDialog::favoriteChosen(int index)
{
    if (index < 0)
        return;
    const QString folder = m_combo->itemData(index).toString();
    // setDirectory can move focus and overwrite the file name box, so the focused widget and the
    // typed name are saved first and restored afterwards; without a "fileNameEdit" child nothing
    // is restored.
    QWidget* focus = QApplication::focusWidget();
    auto* nameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = nameEdit ? nameEdit->text() : QString();
    setDirectory(folder);
    if (nameEdit && nameEdit->text() != typed)
        nameEdit->setText(typed);
    // Focus is given back only to a widget inside this dialog.
    if (focus && isAncestorOf(focus))
        focus->setFocus();
    folderChanged();
}

void FileDialog::buttonClicked()
{
    const QString folder = currentFolder();
    // Removing asks for confirmation with No as the default answer; adding happens at once.
    if (m_favorites.indexOf(folder) >= 0) {
        const QString text =
            QStringLiteral("Favoriteneintrag aus dem Listing entfernen\n\nFavoriteneintrag \"%1\"\nsoll aus dem "
                           "Listing entfernt werden!\n\nSind Sie sicher?")
                .arg(QDir::toNativeSeparators(folder));
        MessageRequest r{
            MsgType::Confirmation, MsgButtons::YesNo, MsgAnswer::No, QStringLiteral("Bestätigung"), text, 0, true};
        if (Messages::show(r) != MsgAnswer::Yes)
            return;
        m_favorites.remove(folder);
    } else {
        m_favorites.add(folder);
    }
    // Refilling and resyncing make the combo and the button text reflect the changed list.
    fillCombo();
    folderChanged();
}

void FileDialog::done(int result)
{
    // Only an accepted picture dialog updates the picture path, from the folder of the first
    // selected file; the favourites are saved for every result before the base class closes the
    // dialog.
    if (result == QDialog::Accepted && m_kind == Kind::Picture) {
        const QStringList files = selectedFiles();
        if (!files.isEmpty())
            m_favorites.setPicturePath(QFileInfo(files.first()).absolutePath());
    }
    m_favorites.save();
    QFileDialog::done(result);
}

void FileDialog::setNextFileName(const QString& name)
{
    queuedNames().append(name);
}
void FileDialog::clearNextFileNames()
{
    queuedNames().clear();
}

const FileDialog::Request& FileDialog::lastRequest()
{
    return lastRequestStore();
}

QString FileDialog::qtFilter(const QString& filter)
{
    // Text without '|' is taken to be in Qt form already and passed through unchanged.
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Walks description/pattern pairs; a trailing description without patterns is dropped.
    // Example: "Alle (*.png;*.gif)|*.png;*.gif" gives the description "Alle" and the patterns
    // "*.png *.gif", so "Alle (*.png *.gif)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // The description usually repeats the patterns in parentheses; Qt reads them from there.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // open > 0 keeps a description that starts with '(' intact.
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        out.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

QString runDialog(QWidget* parent, FileDialog::Kind kind, const QString& caption, const QString& dir,
                  const QString& filter, const QString& defaultSuffix = {})
{
    // Recorded before the queue is checked, so a test sees the request whether or not the dialog
    // is shown.
    lastRequestStore() = {kind, caption, dir, filter};
    QString name;
    if (takeQueued(&name)) {
        // A queued picture name updates the stored picture folder as an accepted dialog would,
        // through a separate FavoriteFolders loaded and saved here.
        if (kind == FileDialog::Kind::Picture && !name.isEmpty()) {
            FavoriteFolders fav;
            fav.load();
            fav.setPicturePath(QFileInfo(name).absolutePath());
            fav.save();
        }
        return name;
    }
    FileDialog dialog(parent, kind, caption, dir, filter);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    // Cancel gives an empty text; of several selected files only the first is returned.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return runDialog(parent, Kind::Open, caption, dir, filter);
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                    const QString& defaultSuffix)
{
    // Reduced to the bare extension: "*.inc" and ".inc" both become "inc".
    QString suffix = defaultSuffix;
    suffix.remove(QLatin1Char('*'));
    while (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return runDialog(parent, Kind::Save, caption, dir, filter, suffix);
}

QString FileDialog::getOpenPictureName(QWidget* parent, const QString& caption, const QString& filter,
                                       const QString& start)
{
    return runDialog(parent, Kind::Picture, caption, start, filter);
}

QString FileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    return runDialog(parent, Kind::Folder, caption, dir, {});
}

} // namespace ladora
