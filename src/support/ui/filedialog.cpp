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

QList<QString>& queuedNames()
{
    static QList<QString> q;
    return q;
}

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
        width += 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
        view()->setMinimumWidth(qMax(width, this->width()));
        QComboBox::showPopup();
    }
};

const QString kAdd = QStringLiteral("<- Hinzu");
const QString kRemove = QStringLiteral("&Entfernen");

} // namespace

FileDialog::FileDialog(QWidget* parent, Kind kind, const QString& caption, const QString& dir, const QString& filter)
    : QFileDialog(parent, caption, dir, filter), m_kind(kind)
{
    // Native dialogs cannot carry the favourites panel.
    setOption(QFileDialog::DontUseNativeDialog, true);
    if (kind == Kind::Save) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
    } else {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
    }
    m_favorites.load();
    if (kind == Kind::Picture && dir.isEmpty())
        setDirectory(m_favorites.picturePath());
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
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
    else if (layout())
        layout()->addWidget(panel);
    fillCombo();
    connect(m_combo, &QComboBox::activated, this, &FileDialog::favoriteChosen);
    connect(m_button, &QPushButton::clicked, this, &FileDialog::buttonClicked);
}

void FileDialog::fillCombo()
{
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    for (const QString& f : m_favorites.folders())
        m_combo->addItem(QDir::toNativeSeparators(f), f);
}

QString FileDialog::currentFolder() const
{
    return QDir::cleanPath(directory().absolutePath());
}

void FileDialog::folderChanged()
{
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
    QWidget* focus = QApplication::focusWidget();
    auto* nameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = nameEdit ? nameEdit->text() : QString();
    setDirectory(folder);
    if (nameEdit && nameEdit->text() != typed)
        nameEdit->setText(typed);
    if (focus && isAncestorOf(focus))
        focus->setFocus();
    folderChanged();
}

void FileDialog::buttonClicked()
{
    const QString folder = currentFolder();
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
    fillCombo();
    folderChanged();
}

void FileDialog::done(int result)
{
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

namespace {

QString runDialog(QWidget* parent, FileDialog::Kind kind, const QString& caption, const QString& dir,
                  const QString& filter)
{
    QString name;
    if (takeQueued(&name)) {
        if (kind == FileDialog::Kind::Picture && !name.isEmpty()) {
            FavoriteFolders fav;
            fav.load();
            fav.setPicturePath(QFileInfo(name).absolutePath());
            fav.save();
        }
        return name;
    }
    FileDialog dialog(parent, kind, caption, dir, filter);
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

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return runDialog(parent, Kind::Save, caption, dir, filter);
}

QString FileDialog::getOpenPictureName(QWidget* parent, const QString& caption, const QString& filter)
{
    return runDialog(parent, Kind::Picture, caption, {}, filter);
}

QString FileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    QString name;
    if (takeQueued(&name))
        return name;
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

} // namespace ladora
