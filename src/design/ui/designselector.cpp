/*
 * A modal chooser for design templates read from the designs folder. Row i of the list always
 * stands for m_templates[i], since fillList() rebuilds both together. Moving the current row
 * updates the buttons and a shared preview window, which is shown only while the dialog is
 * visible. A design can be deleted with the button or the Delete key. The free selectDesign() runs
 * the dialog and writes the chosen name back.
 */
#include "design/ui/designselector.h"

#include "design/designfiles.h"
#include "editors/picturepreview.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/tools.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

namespace {
const QString kGroup = QStringLiteral("TDesignSelectorForm");
} // namespace

// The given design is selected first, matched case-insensitively; if it is missing, the first row
// is used. selectionChanged() is then called directly, because an empty list emits no row change
// and the buttons must still be disabled.
TDesignSelectorForm::TDesignSelectorForm(QWidget* parent, const QString& title, const QString& currentDesign)
    : QDialog(parent), m_designsDir(designsDir()), m_current(currentDesign)
{
    setObjectName(QStringLiteral("TDesignSelectorForm"));
    setWindowTitle(title);

    DesignList = new QListWidget(this);
    DesignList->setObjectName(QStringLiteral("DesignList"));
    DesignList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets eventFilter() catch the Delete key on the list.
    DesignList->installEventFilter(this);
    DeleteBtn = new QToolButton(this);
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    DeleteBtn->setToolTip(QStringLiteral("Löschen"));
    DeleteBtn->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    DeleteBtn->setAutoRaise(true);
    OkBtn = new QPushButton(QStringLiteral("&Wählen"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DesignList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DeleteBtn);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    setTabOrder(DesignList, DeleteBtn);
    setTabOrder(DeleteBtn, OkBtn);
    setTabOrder(OkBtn, CancelBtn);

    connect(DesignList, &QListWidget::currentRowChanged, this, &TDesignSelectorForm::selectionChanged);
    connect(DesignList, &QListWidget::itemDoubleClicked, this, &TDesignSelectorForm::OkBtnClick);
    connect(DeleteBtn, &QToolButton::clicked, this, &TDesignSelectorForm::DeleteBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TDesignSelectorForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    // Stored sizes are floored at 260×200 and default to 300×320.
    resize(qMax(260, settings.value(kGroup + QStringLiteral("/Width"), 300).toInt()),
           qMax(200, settings.value(kGroup + QStringLiteral("/Height"), 320).toInt()));
    fillList();
    if (!selectDesign(m_current) && DesignList->count() > 0)
        DesignList->setCurrentRow(0);
    selectionChanged();
}

TDesignSelectorForm::~TDesignSelectorForm()
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(kGroup + QStringLiteral("/Width"), width());
    settings.setValue(kGroup + QStringLiteral("/Height"), height());
    // The preview window outlives the dialog, so it is closed here.
    TPicturePreviewForm::closePreview();
}

void TDesignSelectorForm::fillList()
{
    // The templates are read again from disk each time, so the list shows the folder's current
    // contents.
    m_templates = designTemplates(m_designsDir);
    DesignList->clear();
    for (const DesignTemplate& t : std::as_const(m_templates))
        DesignList->addItem(t.name);
}

QString TDesignSelectorForm::selectedDesign() const
{
    const int row = DesignList->currentRow();
    // Gives an empty name when nothing is selected or the row falls outside the template list.
    return row >= 0 && row < m_templates.size() ? m_templates.at(row).name : QString();
}

bool TDesignSelectorForm::selectDesign(const QString& name)
{
    // The first case-insensitive match wins; false leaves the current row unchanged.
    for (int i = 0; i < m_templates.size(); ++i)
        if (m_templates.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            DesignList->setCurrentRow(i);
            return true;
        }
    return false;
}

void TDesignSelectorForm::selectionChanged()
{
    const int row = DesignList->currentRow();
    const bool selected = row >= 0 && row < m_templates.size();
    OkBtn->setEnabled(selected);
    // The standard design can never be deleted from here: its name, compared case-insensitively,
    // keeps the button disabled.
    DeleteBtn->setEnabled(selected &&
                          m_templates.at(row).name.compare(QLatin1String(kStandardDesign), Qt::CaseInsensitive) != 0);
    const QString preview = selected ? m_templates.at(row).previewFile() : QString();
    // While the dialog is hidden the preview stays closed; showEvent() calls this again to open
    // it.
    if (preview.isEmpty() || !isVisible())
        TPicturePreviewForm::closePreview();
    else
        TPicturePreviewForm::instance()->request(preview);
}

void TDesignSelectorForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    selectionChanged();
}

void TDesignSelectorForm::hideEvent(QHideEvent* event)
{
    TPicturePreviewForm::closePreview();
    QDialog::hideEvent(event);
}

bool TDesignSelectorForm::eventFilter(QObject* watched, QEvent* event)
{
    // The Delete key is consumed here and never reaches the list itself.
    if (watched == DesignList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteBtnClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDesignSelectorForm::DeleteBtnClick()
{
    const QString name = selectedDesign();
    if (name.isEmpty())
        return;
    // A non-empty refusal, given for the name and the current design, stops the deletion before
    // any question is asked.
    const QString refusal = designDeletionRefusal(name, m_current);
    if (!refusal.isEmpty()) {
        message(refusal, MsgType::Warning);
        return;
    }
    const QString question =
        QStringLiteral("Design '%1' soll UNWIDERRUFLICH gelöscht werden!\r\rSind Sie sicher?").arg(name);
    // The confirmation defaults to No, and only an explicit Yes deletes.
    if (Messages::show({MsgType::Confirmation, MsgButtons::YesNo, MsgAnswer::No, QStringLiteral("Bestätigung"),
                        question, 0, false}) != MsgAnswer::Yes)
        return;
    const int row = DesignList->currentRow();
    QString error;
    const bool deleted = deleteDesignTemplate(m_designsDir, name, m_current, &error);
    // a partly deleted folder may have lost its design.dat: the list shows what is left
    fillList();
    // Keeps the same row index within the shorter list: deleting row 4 of 5 selects row 3, and an
    // emptied list gets row -1, which means no selection.
    DesignList->setCurrentRow(qMin(row, DesignList->count() - 1));
    selectionChanged();
    if (!deleted)
        message(error, MsgType::Error);
}

void TDesignSelectorForm::OkBtnClick()
{
    // Accepts only with a selection; double-clicking an item takes the same path.
    if (!selectedDesign().isEmpty())
        accept();
}

// design is both the initial choice and the result. It is left unchanged when the dialog is
// cancelled or nothing is selected.
bool selectDesign(QWidget* parent, const QString& title, QString* design)
{
    TDesignSelectorForm dialog(parent, title, *design);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedDesign().isEmpty())
        return false;
    *design = dialog.selectedDesign();
    return true;
}

} // namespace ladora
