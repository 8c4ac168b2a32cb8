#pragma once
#include "import/importfields.h"
#include "import/importsettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ladora {

class ImportPreviewModel;

// The CSV product import: choose a file and see it in the preview grid ("Datenimport"), assign its
// columns to product fields ("Datenfelder"), set how it is read and what the import may change
// ("Einstellungen"), then import into the shop's database through the import core.
class TShopImportProductForm : public QDialog
{
    Q_OBJECT

public:
    TShopImportProductForm(const QString& caption, const QString& shopFolder, int categoryId,
                           QWidget* parent = nullptr);
    ~TShopImportProductForm() override;

    // Opens the file as if chosen with "Importdatei wählen"; false (with the message shown) when it
    // cannot be read.
    bool openFile(const QString& path);
    // True when an import ran.
    bool imported() const { return m_imported; }
    bool running() const { return m_running; }
    ImportPreviewModel* previewModel() const { return m_model; }
    const ImportFieldList& fieldList() const { return m_fields; }
    ImportSettings settings() const;

    QTabWidget* PageControl = nullptr;
    QPushButton* FileBtn = nullptr;
    QLineEdit* FileEdit = nullptr;
    QTableView* PreviewGrid = nullptr;
    QLabel* StatusLabel = nullptr;
    QTreeWidget* FieldTree = nullptr;
    QToolButton* UpBtn = nullptr;
    QToolButton* DownBtn = nullptr;
    QSpinBox* StartLineEdit = nullptr;
    QLineEdit* DelimiterEdit = nullptr;
    QRadioButton* TabBtn = nullptr;
    QRadioButton* SemicolonBtn = nullptr;
    QRadioButton* CommaBtn = nullptr;
    QRadioButton* ApostropheBtn = nullptr;
    QRadioButton* OtherBtn = nullptr;
    QLineEdit* OtherEdit = nullptr;
    QCheckBox* OverwriteBox = nullptr;
    QCheckBox* ClearBox = nullptr;
    QCheckBox* CopyPicturesBox = nullptr;
    QPushButton* DefaultsBtn = nullptr;
    QPushButton* ImportBtn = nullptr;
    QPushButton* DoneBtn = nullptr;

public slots:
    void FileBtnClick();
    void ImportBtnClick();
    void DefaultsBtnClick();
    void DoneBtnClick();

    // While an import runs the dialog stays open and the request stops the import instead.
    void done(int result) override;

private:
    class Observer;

    void buildWindow();
    QWidget* buildImportPage();
    QWidget* buildFieldsPage();
    QWidget* buildSettingsPage();
    void showSettings(const ImportSettings& s);
    void fillFieldTree();
    void fieldTreeChanged();
    void moveField(int step);
    void settingsChanged();
    // Splits the file again with the current settings.
    void readFile();
    void showStatus();
    void previewDoubleClicked(const QModelIndex& index);
    void finish();

    QString m_shopFolder;
    int m_categoryId = 0;
    QString m_fileName;
    ImportFieldList m_fields;
    ImportPreviewModel* m_model = nullptr;
    bool m_imported = false;
    bool m_running = false;
    bool m_cancel = false;
    bool m_filling = false;
    bool m_finished = false;
};

// Shows the import dialog; true when an import ran.
bool importProducts(QWidget* parent, const QString& caption, const QString& shopFolder, int categoryId);

} // namespace ladora
