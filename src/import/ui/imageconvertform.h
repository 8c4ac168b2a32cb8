#pragma once
#include "import/pictureconvert.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTemporaryDir;
class QTreeWidget;

namespace ladora {

// Shrinks and converts the pictures of the products of a category (or of all products): the list of
// pictures, the settings, a test run into a private temporary folder and the real run. A view on the
// conversion core.
class TImageConvertForm : public QDialog
{
    Q_OBJECT

public:
    // categoryId < 0: every product. The list is built at once; see rowCount().
    TImageConvertForm(const QString& caption, const QString& shopFolder, qint64 categoryId, QWidget* parent = nullptr);
    ~TImageConvertForm() override;

    int rowCount() const { return int(m_rows.size()); }
    const QList<PictureRow>& rows() const { return m_rows; }
    bool running() const { return m_running; }
    // The folder of the test run's results; removed when the dialog closes.
    QString testFolder() const;
    ConvertSettings settings() const;
    // Test hook: how many pictures are converted side by side (0: one per processor).
    void setThreads(int threads) { m_threads = threads; }

    QTabWidget* PageControl = nullptr;
    QTreeWidget* PictureList = nullptr;
    QSpinBox* KurzinfoEdit = nullptr;
    QSpinBox* DetailinfoEdit = nullptr;
    QRadioButton* SourceTypeBtn = nullptr;
    QRadioButton* JpgBtn = nullptr;
    QRadioButton* PngBtn = nullptr;
    QSpinBox* QualityEdit = nullptr;
    QCheckBox* GifBox = nullptr;
    QPushButton* StartBtn = nullptr;
    QPushButton* TestBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

public slots:
    void StartBtnClick();
    void TestBtnClick();
    // The dialog stays open while a run goes on.
    void done(int result) override;

private:
    QWidget* buildListPage();
    QWidget* buildSettingsPage();
    void showSettings(const ConvertSettings& s);
    void updateControls();
    bool loadRows();
    void showRows();
    void run(bool test, bool nextToSource);

    QString m_shopFolder;
    qint64 m_categoryId = -1;
    QList<PictureRow> m_rows;
    std::unique_ptr<QTemporaryDir> m_testDir;
    bool m_running = false;
    int m_threads = 0;
};

// Opens the conversion for the products of the category (categoryId < 0: all products); shows
// "Keine Produktbilder gefunden" instead when none of them has a picture file.
void convertProductPictures(QWidget* parent, const QString& caption, const QString& shopFolder, qint64 categoryId);

} // namespace ladora
