/*
 * Runs the product import dialog: choosing a CSV file, a preview grid of its rows, the order and
 * selection of the data fields, and the reading settings. m_fields is the shared state: the field
 * tree writes its order and checks into it, and each change is pushed into the ImportPreviewModel,
 * which decides the preview's shown columns. A chosen file, or any change to the reading settings,
 * reads the whole file again into the model. ImportBtnClick() checks its inputs, asks for
 * confirmation and runs ProductImport synchronously with an Observer that reports progress, reads
 * the cancel flag and asks after failed rows. m_filling stops the change handlers while the code
 * fills controls itself, and finish() saves the field list, settings and placement once on close.
 */
#include "import/ui/importform.h"

#include "data/datamodule.h"
#include "editors/streditdlg.h"
#include "import/importpreview.h"
#include "import/productimport.h"
#include "support/errors.h"
#include "support/fileio.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/tools.h"
#include "support/ui/filedialog.h"
#include "support/ui/placement.h"
#include "support/ui/waitcursor.h"
#include "support/wait.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ladora {

namespace {

constexpr const char* kPlacementKey = "TShopImportProductForm";
// Settings key of the folder the file dialog last chose a file from.
constexpr const char* kLastFolderKey = "TShopImportProductForm/Folder";
// Default width in pixels of each preview column.
constexpr int kColumnWidth = 75;

const char* const kConfirmImport =
    "Daten sollen nun importiert werden\r\rHinweise:\r1. Sind alle Datenfelder richtig zugeordnet?\r2. Beginnt der "
    "Import in der richtigen Zeile?\r3. Fehlerhafte Angaben in Zahlen-Feldern werden ohne weitere Nachfrage auf 0 "
    "gesetzt!\r\rSind Sie sicher?";
const char* const kConfirmDefaults =
    "Datenfeld-Angaben und Einstellungen sollen\rUNWIDERRUFLICH zurückgesetzt werden!\r\rSind Sie sicher?";

} // namespace

// The dialog's view on a running import: progress in the status line, the question after a failed
// row with that row shown in the grid, and "Abbruch".
class TShopImportProductForm::Observer : public ImportObserver
{
public:
    // Holds the form without owning it; it lives on the stack of ImportBtnClick() for a single
    // run.
    explicit Observer(TShopImportProductForm* form) : m_form(form) {}
    void setProgress(int done, int total) override
    {
        m_form->StatusLabel->setText(QStringLiteral("Import: Datensatz %1 von %2").arg(done).arg(total));
    }
    // Returns m_cancel, which DoneBtnClick() or done() set during the run; keepWindowAlive() is
    // called first, so a click on Abbruch handled there can be seen in the same call.
    bool poll() override
    {
        keepWindowAlive();
        return m_form->m_cancel;
    }
    // Shows the failed row on the import tab before asking; row is a row of the preview model.
    // After the last row there is nothing left to continue with, so only a warning appears and the
    // import does not go on.
    bool continueAfterError(const QString& text, bool lastRow, int row) override
    {
        m_form->PageControl->setCurrentIndex(0);
        m_form->PreviewGrid->selectRow(row);
        m_form->PreviewGrid->scrollTo(m_form->m_model->index(row, 0));
        if (lastRow) {
            warning(QStringLiteral("Warnung"), text);
            return false;
        }
        return warningQuestion(QStringLiteral("Warnung"), text);
    }

private:
    TShopImportProductForm* m_form;
};

// Order matters: the field list is loaded before the model gets it, the model exists before
// buildImportPage() hands it to the grid, and showSettings() and fillFieldTree() need the widgets
// that buildWindow() creates.
TShopImportProductForm::TShopImportProductForm(const QString& caption, const QString& shopFolder, int categoryId,
                                               QWidget* parent)
    : QDialog(parent), m_shopFolder(shopFolder), m_categoryId(categoryId)
{
    setObjectName(QStringLiteral("TShopImportProductForm"));
    setWindowTitle(caption);
    m_fields = ImportFieldList::load(listsDir());
    m_model = new ImportPreviewModel(this);
    m_model->setFields(m_fields);
    buildWindow();
    showSettings(ImportSettings::load(QSettings(settingsFilePath(), QSettings::IniFormat)));
    fillFieldTree();
    showStatus();
    if (!restorePlacement(this, QLatin1String(kPlacementKey)))
        resize(720, 520);
}

TShopImportProductForm::~TShopImportProductForm() = default;

// The three tabs are index 0 import, 1 fields and 2 settings; other methods switch to them by
// those numbers.
void TShopImportProductForm::buildWindow()
{
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildImportPage(), QStringLiteral("Datenimport"));
    PageControl->addTab(buildFieldsPage(), QStringLiteral("Datenfelder"));
    PageControl->addTab(buildSettingsPage(), QStringLiteral("Einstellungen"));

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setMinimumWidth(120);
    DefaultsBtn = new QPushButton(QStringLiteral("Standardeinstellungen"), this);
    DefaultsBtn->setObjectName(QStringLiteral("DefaultsBtn"));
    ImportBtn = new QPushButton(QStringLiteral("&Importieren"), this);
    ImportBtn->setObjectName(QStringLiteral("ImportBtn"));
    DoneBtn = new QPushButton(QStringLiteral("Fertig"), this);
    DoneBtn->setObjectName(QStringLiteral("DoneBtn"));
    connect(DefaultsBtn, &QPushButton::clicked, this, &TShopImportProductForm::DefaultsBtnClick);
    connect(ImportBtn, &QPushButton::clicked, this, &TShopImportProductForm::ImportBtnClick);
    connect(DoneBtn, &QPushButton::clicked, this, &TShopImportProductForm::DoneBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StatusLabel, 1);
    buttons->addWidget(DefaultsBtn);
    buttons->addWidget(ImportBtn);
    buttons->addWidget(DoneBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);
}

QWidget* TShopImportProductForm::buildImportPage()
{
    auto* page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabDatenimport"));
    FileBtn = new QPushButton(QStringLiteral("Importdatei wählen"), page);
    FileBtn->setObjectName(QStringLiteral("FileBtn"));
    FileEdit = new QLineEdit(page);
    FileEdit->setObjectName(QStringLiteral("FileEdit"));
    // Read-only with click focus only, so tabbing skips the path box and the file is changed only
    // through FileBtn.
    FileEdit->setReadOnly(true);
    FileEdit->setFocusPolicy(Qt::ClickFocus);
    connect(FileBtn, &QPushButton::clicked, this, &TShopImportProductForm::FileBtnClick);

    PreviewGrid = new QTableView(page);
    PreviewGrid->setObjectName(QStringLiteral("PreviewGrid"));
    PreviewGrid->setModel(m_model);
    PreviewGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    PreviewGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    PreviewGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PreviewGrid->setWordWrap(false);
    PreviewGrid->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    // fixed row heights keep scrolling through 100,000 rows cheap
    PreviewGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font height plus 6 pixels.
    PreviewGrid->verticalHeader()->setDefaultSectionSize(PreviewGrid->fontMetrics().height() + 6);
    connect(PreviewGrid, &QTableView::doubleClicked, this, &TShopImportProductForm::previewDoubleClicked);

    auto* top = new QHBoxLayout;
    top->addWidget(FileBtn);
    top->addWidget(FileEdit, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(PreviewGrid, 1);
    return page;
}

QWidget* TShopImportProductForm::buildFieldsPage()
{
    auto* page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabDatenfelder"));
    auto* hint = new QLabel(QStringLiteral("Die Reihenfolge der Datenfelder entspricht den Spalten der Importdatei.\n"
                                           "Nur angehakte Datenfelder werden importiert."),
                            page);
    FieldTree = new QTreeWidget(page);
    FieldTree->setObjectName(QStringLiteral("FieldTree"));
    FieldTree->setHeaderHidden(true);
    FieldTree->setRootIsDecorated(false);
    FieldTree->setDragDropMode(QAbstractItemView::InternalMove);
    FieldTree->setDefaultDropAction(Qt::MoveAction);
    FieldTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // itemChanged fires on each check toggle; while m_filling is set the tree is being filled by
    // code and the change is not read back.
    connect(FieldTree, &QTreeWidget::itemChanged, this, [this] {
        if (!m_filling)
            fieldTreeChanged();
    });
    // A double click toggles the check, which in turn fires itemChanged and so fieldTreeChanged().
    connect(FieldTree, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* item) {
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    // a drop moves the item in two steps; the list is read back once the move is complete
    connect(FieldTree->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_filling)
            QTimer::singleShot(0, this, &TShopImportProductForm::fieldTreeChanged);
    });

    UpBtn = new QToolButton(page);
    UpBtn->setObjectName(QStringLiteral("UpBtn"));
    UpBtn->setArrowType(Qt::UpArrow);
    UpBtn->setToolTip(QStringLiteral("Datenfeld nach oben"));
    DownBtn = new QToolButton(page);
    DownBtn->setObjectName(QStringLiteral("DownBtn"));
    DownBtn->setArrowType(Qt::DownArrow);
    DownBtn->setToolTip(QStringLiteral("Datenfeld nach unten"));
    // Each arrow moves the current field one place.
    connect(UpBtn, &QToolButton::clicked, this, [this] { moveField(-1); });
    connect(DownBtn, &QToolButton::clicked, this, [this] { moveField(1); });

    auto* spin = new QVBoxLayout;
    spin->addStretch();
    spin->addWidget(UpBtn);
    spin->addWidget(DownBtn);
    spin->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(FieldTree, 1);
    row->addLayout(spin);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(hint);
    layout->addLayout(row, 1);
    return page;
}

QWidget* TShopImportProductForm::buildSettingsPage()
{
    auto* page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabEinstellungen"));
    // Start line from 1 to 100.
    StartLineEdit = new QSpinBox(page);
    StartLineEdit->setObjectName(QStringLiteral("StartLineEdit"));
    StartLineEdit->setRange(1, 100);
    DelimiterEdit = new QLineEdit(page);
    DelimiterEdit->setObjectName(QStringLiteral("DelimiterEdit"));
    // The text qualifier is one character at most, like the custom separator.
    DelimiterEdit->setMaxLength(1);
    DelimiterEdit->setMaximumWidth(40);
    auto* startLabel = new QLabel(QStringLiteral("&Startzeile:"), page);
    startLabel->setBuddy(StartLineEdit);
    auto* delimiterLabel = new QLabel(QStringLiteral("&Textbegrenzer:"), page);
    delimiterLabel->setBuddy(DelimiterEdit);

    auto* separators = new QGroupBox(QStringLiteral("Trennzeichen"), page);
    separators->setObjectName(QStringLiteral("SeparatorGroup"));
    TabBtn = new QRadioButton(QStringLiteral("Tab"), separators);
    TabBtn->setObjectName(QStringLiteral("TabBtn"));
    SemicolonBtn = new QRadioButton(QStringLiteral("Semikolon"), separators);
    SemicolonBtn->setObjectName(QStringLiteral("SemicolonBtn"));
    CommaBtn = new QRadioButton(QStringLiteral("Komma"), separators);
    CommaBtn->setObjectName(QStringLiteral("CommaBtn"));
    ApostropheBtn = new QRadioButton(QStringLiteral("Hochkomma"), separators);
    ApostropheBtn->setObjectName(QStringLiteral("ApostropheBtn"));
    OtherBtn = new QRadioButton(QStringLiteral("Anderes"), separators);
    OtherBtn->setObjectName(QStringLiteral("OtherBtn"));
    OtherEdit = new QLineEdit(separators);
    OtherEdit->setObjectName(QStringLiteral("OtherEdit"));
    OtherEdit->setMaxLength(1);
    OtherEdit->setMaximumWidth(40);
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {TabBtn, SemicolonBtn, CommaBtn, ApostropheBtn, OtherBtn})
        group->addButton(b);
    auto* sepLayout = new QGridLayout(separators);
    sepLayout->addWidget(TabBtn, 0, 0);
    sepLayout->addWidget(SemicolonBtn, 1, 0);
    sepLayout->addWidget(CommaBtn, 2, 0);
    sepLayout->addWidget(ApostropheBtn, 3, 0);
    sepLayout->addWidget(OtherBtn, 4, 0);
    sepLayout->addWidget(OtherEdit, 4, 1);
    sepLayout->setColumnStretch(2, 1);

    auto* options = new QGroupBox(QStringLiteral("Optionen"), page);
    options->setObjectName(QStringLiteral("OptionGroup"));
    OverwriteBox = new QCheckBox(QStringLiteral("Gleiche Datensätze überschreiben"), options);
    OverwriteBox->setObjectName(QStringLiteral("OverwriteBox"));
    ClearBox = new QCheckBox(QStringLiteral("Nicht vorhandene/gesetzte Datenfelder leeren"), options);
    ClearBox->setObjectName(QStringLiteral("ClearBox"));
    CopyPicturesBox = new QCheckBox(QStringLiteral("Falls Abbildungen vorhanden mitkopieren"), options);
    CopyPicturesBox->setObjectName(QStringLiteral("CopyPicturesBox"));
    auto* optLayout = new QVBoxLayout(options);
    optLayout->addWidget(OverwriteBox);
    optLayout->addWidget(ClearBox);
    optLayout->addWidget(CopyPicturesBox);

    auto* grid = new QGridLayout(page);
    grid->addWidget(startLabel, 0, 0);
    grid->addWidget(StartLineEdit, 0, 1, Qt::AlignLeft);
    grid->addWidget(delimiterLabel, 1, 0);
    grid->addWidget(DelimiterEdit, 1, 1, Qt::AlignLeft);
    grid->addWidget(separators, 2, 0, 1, 3);
    grid->addWidget(options, 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);

    // Each change of a reading setting reads the file again; buttonClicked reacts only to the
    // user, not to setChecked() in showSettings().
    connect(StartLineEdit, &QSpinBox::valueChanged, this, &TShopImportProductForm::settingsChanged);
    connect(DelimiterEdit, &QLineEdit::textChanged, this, &TShopImportProductForm::settingsChanged);
    connect(OtherEdit, &QLineEdit::textChanged, this, &TShopImportProductForm::settingsChanged);
    connect(group, &QButtonGroup::buttonClicked, this, &TShopImportProductForm::settingsChanged);
    return page;
}

// With no separator button checked the result is Semicolon.
ImportSettings TShopImportProductForm::settings() const
{
    ImportSettings s;
    s.startLine = StartLineEdit->value();
    s.delimiter = DelimiterEdit->text();
    s.separator = TabBtn->isChecked()          ? ImportSettings::Tab
                  : CommaBtn->isChecked()      ? ImportSettings::Comma
                  : ApostropheBtn->isChecked() ? ImportSettings::Apostrophe
                  : OtherBtn->isChecked()      ? ImportSettings::Other
                                               : ImportSettings::Semicolon;
    s.otherSeparator = OtherEdit->text();
    s.overwrite = OverwriteBox->isChecked();
    s.clearFields = ClearBox->isChecked();
    s.copyPictures = CopyPicturesBox->isChecked();
    return s;
}

// m_filling is set so that settingsChanged() does not read the file again for every control that
// is filled.
void TShopImportProductForm::showSettings(const ImportSettings& s)
{
    m_filling = true;
    StartLineEdit->setValue(s.startLine);
    DelimiterEdit->setText(s.delimiter);
    QRadioButton* buttons[] = {TabBtn, SemicolonBtn, CommaBtn, ApostropheBtn, OtherBtn};
    // int(s.separator) indexes the array, so the array's order must match the values of
    // ImportSettings' separator type: Tab, Semicolon, Comma, Apostrophe, Other.
    buttons[int(s.separator)]->setChecked(true);
    OtherEdit->setText(s.otherSeparator);
    OverwriteBox->setChecked(s.overwrite);
    ClearBox->setChecked(s.clearFields);
    CopyPicturesBox->setChecked(s.copyPictures);
    m_filling = false;
}

// Lists only the fields that shownIndexes() gives, each with its label or, without one, its name.
// The name is kept in Qt::UserRole for fieldTreeChanged() to find the field again.
void TShopImportProductForm::fillFieldTree()
{
    m_filling = true;
    FieldTree->clear();
    for (int i : m_fields.shownIndexes()) {
        const ImportField& f = m_fields.fields[i];
        auto* item = new QTreeWidgetItem(FieldTree, {f.label.isEmpty() ? f.name : f.label});
        item->setData(0, Qt::UserRole, f.name);
        item->setToolTip(0, f.name);
        // Without ItemIsDropEnabled no item accepts a drop onto itself, so a drag can only place a
        // field between others.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(0, f.selected ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

// Reads order and checks back from the tree: for items shown as Preis, Name, the list of names is
// [Preis, Name] and reorderShown() puts the shown fields in that order. A name not found in
// m_fields keeps no check state but is still passed on.
void TShopImportProductForm::fieldTreeChanged()
{
    QStringList names;
    for (int i = 0; i < FieldTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = FieldTree->topLevelItem(i);
        const QString name = item->data(0, Qt::UserRole).toString();
        names << name;
        const int at = m_fields.indexOf(name);
        if (at >= 0)
            m_fields.fields[at].selected = item->checkState(0) == Qt::Checked;
    }
    m_fields.reorderShown(names);
    m_model->setFields(m_fields);
    // The model decides from the new field list which columns are shown; the grid hides the
    // others.
    for (int c = 0; c < m_model->columnCount(); ++c)
        PreviewGrid->setColumnHidden(c, !m_model->columnShown(c));
}

// Example: the first field with step -1 gives to = -1, and nothing moves.
void TShopImportProductForm::moveField(int step)
{
    QTreeWidgetItem* item = FieldTree->currentItem();
    if (!item)
        return;
    const int from = FieldTree->indexOfTopLevelItem(item);
    const int to = from + step;
    if (to < 0 || to >= FieldTree->topLevelItemCount())
        return;
    // Removing and inserting each fire tree signals; m_filling silences them and the list is read
    // back once afterwards.
    m_filling = true;
    FieldTree->takeTopLevelItem(from);
    FieldTree->insertTopLevelItem(to, item);
    FieldTree->setCurrentItem(item);
    m_filling = false;
    fieldTreeChanged();
}

// Nothing is read while controls are filled, without a chosen file, or while the separator gives
// character 0, as "Anderes" with an empty box does; the preview keeps its last table then.
void TShopImportProductForm::settingsChanged()
{
    if (m_filling || m_fileName.isEmpty())
        return;
    if (settings().separatorChar() == 0)
        return;
    readFile();
}

bool TShopImportProductForm::openFile(const QString& path)
{
    m_fileName = path;
    FileEdit->setText(QDir::toNativeSeparators(path));
    readFile();
    // An empty file counts as opened, since zero rows is then the right result.
    return m_model->rowCount() > 0 || QFileInfo(path).size() == 0;
}

void TShopImportProductForm::FileBtnClick()
{
    QSettings store(settingsFilePath(), QSettings::IniFormat);
    const QString path = FileDialog::getOpenFileName(
        this, QStringLiteral("Importdatei wählen"), store.value(QLatin1String(kLastFolderKey)).toString(),
        QStringLiteral("CSV-Dateien (*.csv)|*.csv|TXT-Dateien(*.txt)|*.txt"));
    if (path.isEmpty())
        return;
    // The folder is stored before reading, so it is kept even when the file turns out unreadable.
    store.setValue(QLatin1String(kLastFolderKey), QFileInfo(path).absolutePath());
    openFile(path);
}

void TShopImportProductForm::readFile()
{
    CsvTable table;
    QString error;
    {
        WaitCursor wait;
        QFile file(m_fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString();
        } else {
            // The table never gets more columns than there are fields.
            CsvOptions options = settings().csvOptions();
            options.maxColumns = int(m_fields.fields.size());
            readCsv(readRest(file), options, &table, &error);
        }
    }
    // The table replaces the model's one even after an error; the wait cursor block has already
    // ended, so the error box shows the normal cursor.
    m_model->setTable(std::move(table));
    for (int c = 0; c < m_model->columnCount(); ++c)
        PreviewGrid->setColumnHidden(c, !m_model->columnShown(c));
    showStatus();
    if (!error.isEmpty())
        message(QStringLiteral("Die Datei '%1' kann nicht gelesen werden:\r%2")
                    .arg(QDir::toNativeSeparators(m_fileName), error),
                MsgType::Error);
}

void TShopImportProductForm::showStatus()
{
    if (m_fileName.isEmpty()) {
        StatusLabel->setText(QStringLiteral("Keine Importdatei gewählt"));
        return;
    }
    // The encoding that readCsv() found is shown as UTF-8 or Windows-1252.
    const CsvTable& t = m_model->table();
    if (t.rowCount() == 0) {
        StatusLabel->setText(QStringLiteral("Keine Datensätze"));
        return;
    }
    StatusLabel->setText(
        QStringLiteral("%1 Datensätze, %2 Spalten (%3)")
            .arg(t.rowCount())
            .arg(t.columnCount())
            .arg(t.encoding() == CsvEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252")));
}

void TShopImportProductForm::previewDoubleClicked(const QModelIndex& index)
{
    if (!index.isValid() || m_running)
        return;
    // The column indexes m_fields.fields directly, so the model's columns must follow the order of
    // the field list.
    const ImportField& field = m_fields.fields[index.column()];
    PreviewCellText cell(m_model, index.row(), index.column());
    editFieldText(this, cell, field.label.isEmpty() ? field.name : field.label, false);
}

// Each failed check switches to the tab where it can be put right. The database is opened only
// after the user has confirmed.
void TShopImportProductForm::ImportBtnClick()
{
    if (m_running)
        return;
    if (!m_fields.anySelected()) {
        message(QStringLiteral("Kein Datenfeld angewählt!"), MsgType::Warning);
        PageControl->setCurrentIndex(1);
        return;
    }
    const ImportSettings s = settings();
    if (s.separator == ImportSettings::Other && s.separatorChar() == 0) {
        message(QStringLiteral("Kein Trennzeichen eingegeben!"), MsgType::Warning);
        PageControl->setCurrentIndex(2);
        return;
    }
    if (m_model->rowCount() == 0) {
        message(QStringLiteral("Keine Datensätze zum Importieren vorhanden."), MsgType::Information);
        PageControl->setCurrentIndex(0);
        return;
    }
    if (!warningQuestion(QStringLiteral("Warnung"), QString::fromUtf8(kConfirmImport)))
        return;
    TDM* dm = TDM::instance();
    if (!dm || !dm->openConnection()) {
        showError(QStringLiteral("Keine Shop-Datenbank geöffnet."));
        return;
    }

    ImportOptions options;
    options.overwrite = s.overwrite;
    options.clearFields = s.clearFields;
    options.copyPictures = s.copyPictures;
    const TemplatePlaces places = TemplatePlaces::forFolders(installDir(), dm->designName(), m_shopFolder, QString());
    ProductImport import(dm->database(), m_fields, options, places, m_categoryId);

    m_running = true;
    m_cancel = false;
    PageControl->setEnabled(false);
    ImportBtn->setEnabled(false);
    DefaultsBtn->setEnabled(false);
    // During the run this button is Abbruch: DoneBtnClick() then only sets m_cancel.
    DoneBtn->setText(QStringLiteral("Abbruch"));
    Observer observer(this);
    // The cells changed in the preview are passed along, so the import uses them in place of the
    // file's text.
    const ImportResult result = import.run(m_model->table(), &observer, &m_model->edits());
    m_running = false;
    // Set after any run, cancelled or failed ones too, so importProducts() reports that data may
    // have changed.
    m_imported = true;
    PageControl->setEnabled(true);
    ImportBtn->setEnabled(true);
    DefaultsBtn->setEnabled(true);
    DoneBtn->setText(QStringLiteral("Fertig"));
    showStatus();

    switch (result.end) {
    case ImportEnd::Completed:
    case ImportEnd::Cancelled:
        // The statistics text is told whether a category was given, that is m_categoryId > 0.
        message(ProductImport::statisticsText(result.stats, m_categoryId > 0), MsgType::Information);
        break;
    case ImportEnd::Failed:
        showError(result.error);
        break;
    // Stopped shows no further message.
    case ImportEnd::Stopped:
        break;
    }
}

// Deletes the stored field list and loads the default one; settings go back to a
// default-constructed ImportSettings, and finish() later writes them to the settings file.
void TShopImportProductForm::DefaultsBtnClick()
{
    if (!warningQuestion(QStringLiteral("Warnung"), QString::fromUtf8(kConfirmDefaults)))
        return;
    ImportFieldList::removeCurrent(listsDir());
    m_fields = ImportFieldList::loadDefault(listsDir());
    showSettings(ImportSettings());
    fillFieldTree();
    m_model->setFields(m_fields);
    if (!m_fileName.isEmpty())
        readFile();
}

void TShopImportProductForm::DoneBtnClick()
{
    if (m_running) {
        m_cancel = true;
        return;
    }
    accept();
}

// Runs once even if done() is called again. The field list is saved only when at least one field
// is checked, so a list with nothing checked does not replace the stored one.
void TShopImportProductForm::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_fields.anySelected()) {
        QString error;
        if (!m_fields.save(listsDir(), &error))
            showError(error);
    }
    QSettings store(settingsFilePath(), QSettings::IniFormat);
    settings().save(store);
    savePlacement(this, QLatin1String(kPlacementKey));
}

// During a run, closing only asks the import to stop; the dialog stays open until import.run()
// returns.
void TShopImportProductForm::done(int result)
{
    if (m_running) {
        m_cancel = true;
        return;
    }
    finish();
    QDialog::done(result);
}

// Returns true when at least one import ran in the dialog.
bool importProducts(QWidget* parent, const QString& caption, const QString& shopFolder, int categoryId)
{
    TShopImportProductForm form(caption, shopFolder, categoryId, parent);
    form.exec();
    return form.imported();
}

} // namespace ladora
