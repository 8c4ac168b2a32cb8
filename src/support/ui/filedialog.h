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
    enum class Kind { Open, Save, Picture };

    FileDialog(QWidget* parent, Kind kind, const QString& caption, const QString& dir, const QString& filter);

    // Return the chosen path, or an empty text when the user cancelled.
    static QString getOpenFileName(QWidget* parent, const QString& caption = {}, const QString& dir = {},
                                   const QString& filter = {});
    static QString getSaveFileName(QWidget* parent, const QString& caption = {}, const QString& dir = {},
                                   const QString& filter = {});
    static QString getExistingDirectory(QWidget* parent, const QString& caption = {}, const QString& dir = {});
    // Starts in the folder of the picture chosen last and remembers the new one on OK.
    static QString getOpenPictureName(QWidget* parent, const QString& caption = {}, const QString& filter = {});

    // Test hook: the next dialog is not shown and returns this name (an empty name: cancelled).
    static void setNextFileName(const QString& name);
    static void clearNextFileNames();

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
