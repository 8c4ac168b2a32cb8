/*
 * Builds and runs the dialog that lists product pictures and shrinks or converts them. The
 * constructor builds a list tab and a settings tab, fills the controls from the stored
 * ConvertSettings, loads the picture rows from the database and restores the window placement.
 * Start and Testen both go through run(): it saves the settings, fills ConvertOptions, disables
 * the dialog while convertPictures() works on this thread with a wait window as its progress, then
 * reports the statistics and redraws the list. m_running blocks a second run and keeps done() from
 * closing the dialog during one. convertProductPictures() opens the dialog only when the list
 * holds at least one row.
 */
#include "import/ui/imageconvertform.h"

#include "data/datamodule.h"
#include "import/ui/waitform.h"
#include "support/errors.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/tools.h"
#include "support/ui/placement.h"
#include "support/ui/waitcursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ladora {

namespace {

// Key for the stored window placement, read in the constructor and written in done().
constexpr const char* kPlacementKey = "TImageConvertForm";

const char* const kConfirmRun = "Produktbilder sollen verkleinert / konvertiert werden\r\rA C H T U N G\rDieser "
                                "Vorgang kann nicht rückgängig gemacht werden!\r\rSind Sie sicher?";

// Column indexes of PictureList, in the order of the header labels set in buildListPage().
enum Column { ColumnFile, ColumnSize, ColumnDetail, ColumnResult };

// Built again for each load and run, so it follows the data module's current design; with no data
// module the design name is empty.
TemplatePlaces currentPlaces(const QString& shopFolder)
{
    TDM* dm = TDM::instance();
    return TemplatePlaces::forFolders(installDir(), dm ? dm->designName() : QString(), shopFolder, QString());
}

// Without a data module, or when the connection cannot be opened, callers get a
// default-constructed QSqlDatabase, which Qt treats as invalid.
QSqlDatabase currentDatabase()
{
    TDM* dm = TDM::instance();
    return dm && dm->openConnection() ? dm->database() : QSqlDatabase();
}

} // namespace

// Order matters: showSettings() needs the spin boxes and buttons that buildSettingsPage() creates,
// and showRows() only runs when loadRows() succeeded, which has already shown its error otherwise.
TImageConvertForm::TImageConvertForm(const QString& caption, const QString& shopFolder, qint64 categoryId,
                                     QWidget* parent)
    : QDialog(parent), m_shopFolder(shopFolder), m_categoryId(categoryId)
{
    setObjectName(QStringLiteral("TImageConvertForm"));
    setWindowTitle(caption);
    // A private folder: a fixed name in the shared temporary folder could be another user's.
    m_testDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/mysimg-XXXXXX"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildListPage(), QStringLiteral("Produktbilder"));
    PageControl->addTab(buildSettingsPage(), QStringLiteral("Einstellungen"));
    StartBtn = new QPushButton(QStringLiteral("&Start"), this);
    StartBtn->setObjectName(QStringLiteral("StartBtn"));
    TestBtn = new QPushButton(QStringLiteral("Testen"), this);
    TestBtn->setObjectName(QStringLiteral("TestBtn"));
    CloseBtn = new QPushButton(QStringLiteral("Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    connect(StartBtn, &QPushButton::clicked, this, &TImageConvertForm::StartBtnClick);
    connect(TestBtn, &QPushButton::clicked, this, &TImageConvertForm::TestBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(StartBtn);
    buttons->addWidget(TestBtn);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);

    // The settings live in an INI file at settingsFilePath(); run() writes them back before every
    // conversion.
    showSettings(ConvertSettings::load(QSettings(settingsFilePath(), QSettings::IniFormat)));
    if (loadRows())
        showRows();
    // 680 × 440 is used only when no placement was stored under kPlacementKey.
    if (!restorePlacement(this, QLatin1String(kPlacementKey)))
        resize(680, 440);
}

TImageConvertForm::~TImageConvertForm() = default;

QWidget* TImageConvertForm::buildListPage()
{
    auto* page = new QWidget(PageControl);
    PictureList = new QTreeWidget(page);
    PictureList->setObjectName(QStringLiteral("PictureList"));
    PictureList->setRootIsDecorated(false);
    PictureList->setUniformRowHeights(true);
    PictureList->setHeaderLabels(
        {QStringLiteral("Bilddatei"), QStringLiteral("KB"), QStringLiteral("Detail"), QStringLiteral("Ergebnis")});
    // Only the first three columns get a width; the result column takes what is left.
    PictureList->header()->resizeSection(ColumnFile, 300);
    PictureList->header()->resizeSection(ColumnSize, 80);
    PictureList->header()->resizeSection(ColumnDetail, 50);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(PictureList);
    return page;
}

QWidget* TImageConvertForm::buildSettingsPage()
{
    auto* page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabEinstellungen"));
    // Every spin box of the page is made here with its object name and range, parented to the
    // page.
    auto spin = [page](const char* name, int min, int max) {
        auto* s = new QSpinBox(page);
        s->setObjectName(QLatin1String(name));
        s->setRange(min, max);
        return s;
    };
    auto* widths = new QGroupBox(QStringLiteral("Maximale Bildbreite (Pixel)"), page);
    // Both widths are maximum picture widths in pixels, from 10 to 10000.
    KurzinfoEdit = spin("KurzinfoEdit", 10, 10000);
    DetailinfoEdit = spin("DetailinfoEdit", 10, 10000);
    auto* widthGrid = new QGridLayout(widths);
    auto* kurzLabel = new QLabel(QStringLiteral("&Kurzinfo:"), widths);
    kurzLabel->setBuddy(KurzinfoEdit);
    auto* detailLabel = new QLabel(QStringLiteral("&Detailinfo:"), widths);
    detailLabel->setBuddy(DetailinfoEdit);
    widthGrid->addWidget(kurzLabel, 0, 0);
    widthGrid->addWidget(KurzinfoEdit, 0, 1);
    widthGrid->addWidget(detailLabel, 1, 0);
    widthGrid->addWidget(DetailinfoEdit, 1, 1);
    widthGrid->setColumnStretch(2, 1);

    auto* output = new QGroupBox(QStringLiteral("Ausgabe"), page);
    SourceTypeBtn = new QRadioButton(QStringLiteral("Quelltyp"), output);
    SourceTypeBtn->setObjectName(QStringLiteral("SourceTypeBtn"));
    JpgBtn = new QRadioButton(QStringLiteral("JPG"), output);
    JpgBtn->setObjectName(QStringLiteral("JpgBtn"));
    PngBtn = new QRadioButton(QStringLiteral("PNG"), output);
    PngBtn->setObjectName(QStringLiteral("PngBtn"));
    // The group carries the buttonToggled signal that keeps the quality box in step with the
    // output type.
    auto* group = new QButtonGroup(this);
    group->addButton(SourceTypeBtn);
    group->addButton(JpgBtn);
    group->addButton(PngBtn);
    QualityEdit = spin("QualityEdit", 10, 100);
    QualityEdit->setSuffix(QStringLiteral(" %"));
    auto* qualityLabel = new QLabel(QStringLiteral("JPG-&Qualität:"), output);
    qualityLabel->setBuddy(QualityEdit);
    auto* outputGrid = new QGridLayout(output);
    outputGrid->addWidget(SourceTypeBtn, 0, 0);
    outputGrid->addWidget(JpgBtn, 1, 0);
    outputGrid->addWidget(PngBtn, 2, 0);
    outputGrid->addWidget(qualityLabel, 0, 1);
    outputGrid->addWidget(QualityEdit, 0, 2);
    outputGrid->setColumnStretch(3, 1);
    // buttonToggled fires for the button that loses its check and for the one that gains it, so
    // updateControls() runs twice per switch; it only reads state, so that costs nothing.
    connect(group, &QButtonGroup::buttonToggled, this, &TImageConvertForm::updateControls);

    GifBox = new QCheckBox(QStringLiteral("GIF - Bilder bei der Konvertierung mit einbeziehen"), page);
    GifBox->setObjectName(QStringLiteral("GifBox"));
    auto* notes = new QLabel(QStringLiteral("1. Transparenz geht bei der Konvertierung verloren\n"
                                            "2. Bei Animationen wird nur das erste Bild konvertiert"),
                             page);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(widths);
    layout->addWidget(output);
    layout->addWidget(GifBox);
    layout->addWidget(notes);
    layout->addStretch(1);
    setTabOrder(KurzinfoEdit, DetailinfoEdit);
    setTabOrder(DetailinfoEdit, SourceTypeBtn);
    setTabOrder(SourceTypeBtn, QualityEdit);
    setTabOrder(QualityEdit, GifBox);
    return page;
}

// Fills the controls from stored settings; any output value other than Jpg or Png checks
// SourceTypeBtn.
void TImageConvertForm::showSettings(const ConvertSettings& s)
{
    KurzinfoEdit->setValue(s.widthShort);
    DetailinfoEdit->setValue(s.widthDetail);
    (s.output == ConvertSettings::Jpg   ? JpgBtn
     : s.output == ConvertSettings::Png ? PngBtn
                                        : SourceTypeBtn)
        ->setChecked(true);
    QualityEdit->setValue(s.quality);
    GifBox->setChecked(s.includeGif);
    // Called directly because setChecked() on a button that is already checked sends no toggle,
    // which would leave the quality box unchanged.
    updateControls();
}

// The reverse of showSettings(); when no output button is checked the result is SourceType.
ConvertSettings TImageConvertForm::settings() const
{
    ConvertSettings s;
    s.widthShort = KurzinfoEdit->value();
    s.widthDetail = DetailinfoEdit->value();
    s.output = JpgBtn->isChecked()   ? ConvertSettings::Jpg
               : PngBtn->isChecked() ? ConvertSettings::Png
                                     : ConvertSettings::SourceType;
    s.quality = QualityEdit->value();
    s.includeGif = GifBox->isChecked();
    return s;
}

void TImageConvertForm::updateControls()
{
    // The quality is disabled only for PNG output; JPG and source type keep it.
    QualityEdit->setEnabled(!PngBtn->isChecked());
}

// Empty when the temporary folder could not be made, or after done() has removed it.
QString TImageConvertForm::testFolder() const
{
    return m_testDir && m_testDir->isValid() ? m_testDir->path() : QString();
}

// Fills m_rows for the shop folder and category; the wait cursor stays for the whole database read
// and is gone again before the caller continues.
bool TImageConvertForm::loadRows()
{
    const WaitCursor wait;
    QString error;
    if (!buildPictureList(currentDatabase(), currentPlaces(m_shopFolder), m_categoryId, &m_rows, &error)) {
        showError(error);
        return false;
    }
    return true;
}

// All items are built first and added in one addTopLevelItems() call; a row marked detail shows
// "x", and paths use the platform's separators.
void TImageConvertForm::showRows()
{
    PictureList->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(m_rows.size());
    for (const PictureRow& row : std::as_const(m_rows)) {
        auto* item = new QTreeWidgetItem;
        item->setText(ColumnFile, QDir::toNativeSeparators(row.path));
        item->setText(ColumnSize, row.sizeText);
        item->setTextAlignment(ColumnSize, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(ColumnDetail, row.detail ? QStringLiteral("x") : QString());
        item->setText(ColumnResult, QDir::toNativeSeparators(row.result));
        items.append(item);
    }
    PictureList->addTopLevelItems(items);
}

// The modifier state is read before the question box opens, because by the time the user answers,
// Ctrl is usually no longer held.
void TImageConvertForm::StartBtnClick()
{
    if (m_running)
        return;
    // Ctrl held when the run starts: the results go beside their sources.
    const bool nextToSource = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    if (!warningQuestion(QStringLiteral("Warnung"), QString::fromUtf8(kConfirmRun)))
        return;
    run(false, nextToSource);
}

// A test run always writes into the temporary folder, never beside the sources.
void TImageConvertForm::TestBtnClick()
{
    if (!m_running)
        run(true, false);
}

// Runs synchronously on the GUI thread; m_rows is passed by pointer, so convertPictures() can
// change the rows that showRows() redraws afterwards.
void TImageConvertForm::run(bool test, bool nextToSource)
{
    const ConvertSettings s = settings();
    {
        // The inner block ends the QSettings object, which writes the file, so the settings are
        // kept even when the conversion fails or is cancelled.
        QSettings store(settingsFilePath(), QSettings::IniFormat);
        s.save(store);
    }
    ConvertOptions options;
    options.test = test;
    options.nextToSource = nextToSource;
    // 0 means one picture per processor.
    options.threads = m_threads;
    if (test) {
        // the results of an earlier test would take the names of this one
        QDir dir(testFolder());
        if (!m_testDir->isValid()) {
            showError(QStringLiteral("Der Ordner für den Testlauf kann nicht angelegt werden."));
            return;
        }
        // Only files are removed; folders inside the test folder stay.
        for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot))
            dir.remove(name);
        options.targetDir = testFolder();
    } else {
        // A real run writes into the "images" folder of the shop.
        options.targetDir = QDir(m_shopFolder).filePath(QStringLiteral("images"));
    }

    // Every control is disabled so that events handled during the conversion cannot start another
    // run, switch tabs or press Schließen.
    m_running = true;
    PageControl->setEnabled(false);
    StartBtn->setEnabled(false);
    TestBtn->setEnabled(false);
    CloseBtn->setEnabled(false);
    ConvertResult result;
    {
        // The block ends the wait window before any result message is shown.
        TWaitForm wait(QStringLiteral("Konvertierung"), QStringLiteral("Produktbilder werden konvertiert..."), this);
        // Window-modal: it blocks input to this dialog only, not to the rest of the application.
        wait.setWindowModality(Qt::WindowModal);
        wait.show();
        result = convertPictures(&m_rows, s, options, currentDatabase(), currentPlaces(m_shopFolder), &wait);
    }
    m_running = false;
    PageControl->setEnabled(true);
    StartBtn->setEnabled(true);
    TestBtn->setEnabled(true);
    CloseBtn->setEnabled(true);

    // An error is shown first; the statistics message still follows, since part of the work may
    // already be done.
    if (!result.error.isEmpty())
        showError(result.error);
    QString text = conversionMessage(result.stats, test);
    if (result.cancelled)
        text.prepend(QStringLiteral("Die Konvertierung wurde abgebrochen.\r\r"));
    message(text, MsgType::Information);
    // After a real run the list is read again from the database; after a test run the rows as left
    // by convertPictures() are only redrawn.
    if (!test)
        loadRows();
    showRows();
}

// While a run goes on, closing is ignored, so Escape or the window's close button cannot end the
// dialog mid-run. Resetting m_testDir removes the temporary folder together with the test results
// in it.
void TImageConvertForm::done(int result)
{
    if (m_running)
        return;
    savePlacement(this, QLatin1String(kPlacementKey));
    m_testDir.reset();
    QDialog::done(result);
}

// The constructor already loads the list, so an empty result is found before the window appears;
// in that case the form is destroyed without exec(), and done() never runs.
void convertProductPictures(QWidget* parent, const QString& caption, const QString& shopFolder, qint64 categoryId)
{
    TImageConvertForm form(caption, shopFolder, categoryId, parent);
    if (form.rowCount() == 0) {
        message(QStringLiteral("Keine Produktbilder gefunden"), MsgType::Information);
        return;
    }
    form.exec();
}

} // namespace ladora
