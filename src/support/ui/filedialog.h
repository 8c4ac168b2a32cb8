#pragma once
#include "support/favorites.h"

#include <QFileDialog>

class QComboBox;
class QPushButton;

namespace ladora {

// Open and save dialogs of the program. Each carries the favourites panel along its bottom edge
// ("Favoriten:", the list of favourite folders and the "<- Hinzu"/"&Entfernen" button); the list
// lives in "favoriten.ini" and is written back whenever a dialog closes.
class FileDialog : public QFileDialog
{
    Q_OBJECT
public:
    enum class Kind { Open, Save, Picture, Folder };

    // filter: Qt form ("Bilder (*.png *.jpg);;Alle (*)") or the "Beschreibung|*.png;*.jpg|..." form,
    // which is converted. dir may name a file: the dialog then starts in its folder with it selected.
    FileDialog(QWidget* parent, Kind kind, const QString& caption, const QString& dir, const QString& filter);

    // Return the chosen path, or an empty text when the user cancelled.
    static QString getOpenFileName(QWidget* parent, const QString& caption = {}, const QString& dir = {},
                                   const QString& filter = {});
    // defaultSuffix ("inc") is added to a typed name without extension.
    static QString getSaveFileName(QWidget* parent, const QString& caption = {}, const QString& dir = {},
                                   const QString& filter = {}, const QString& defaultSuffix = {});
    static QString getExistingDirectory(QWidget* parent, const QString& caption = {}, const QString& dir = {});
    // Starts in the folder of the picture chosen last (or at start, when given) and remembers the
    // folder of the chosen picture on OK.
    static QString getOpenPictureName(QWidget* parent, const QString& caption = {}, const QString& filter = {},
                                      const QString& start = {});

    // "Alle (*.png;*.gif)|*.png;*.gif|GIF (*.gif)|*.gif" -> "Alle (*.png *.gif);;GIF (*.gif)"; "*.*" -> "*".
    static QString qtFilter(const QString& filter);

    // Test hooks: the next dialog is not shown and returns this name (an empty name: cancelled);
    // lastRequest() tells what the program asked for, shown or not.
    struct Request
    {
        Kind kind = Kind::Open;
        QString caption;
        QString dir;
        QString filter; // as the caller passed it
    };
    static void setNextFileName(const QString& name);
    static void clearNextFileNames();
    static const Request& lastRequest();

    QComboBox* favoritesCombo() const { return m_combo; }
    QPushButton* favoritesButton() const { return m_button; }
    const FavoriteFolders& favorites() const { return m_favorites; }

public slots:
    void done(int result) override;

private:
    void buildPanel();
    void fillCombo();
    void folderChanged();
    void favoriteChosen(int index);
    void buttonClicked();
    QString currentFolder() const;

    Kind m_kind;
    FavoriteFolders m_favorites;
    QComboBox* m_combo = nullptr;
    QPushButton* m_button = nullptr;
};

} // namespace ladora
