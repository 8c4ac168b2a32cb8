/*
 * Runs a modal editor for one small window's design. open() first saves the design variables to
 * vars.dat in the shop directory and clears the designer's modified flag; edits then go straight
 * into the variables, and restore() reads them back from that file. "&Nehmen" only deletes the
 * file and accepts. "Abbruch", Escape and closing the window all go through reject(), which
 * restores and then deletes the file. "Verwerfen" restores but keeps the file, so it can be used
 * again. openWindowDesigner ties these steps together and never shows the dialog when the backup
 * cannot be written.
 */
#include "design/ui/designwindowform.h"

#include "design/designvars.h"
#include "design/ui/designcanvas.h"
#include "design/ui/designcommands.h"
#include "support/errors.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

TDesignWindowForm::TDesignWindowForm(QWidget* parent, const QString& caption, int kind, DesignVars& vars,
                                     TMemTable* links, const QString& shopDir, const QString& pictureFolder)
    : TDesignerBase(parent, caption, m_designer), m_vars(vars), m_designer(vars, kind, links), m_shopDir(shopDir)
{
    attachCore();
    setObjectName(QStringLiteral("TDesignWindowForm"));
    commands().pictureCopyFolder = pictureFolder;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    buildElementMenu(bar);
    auto* tools = new QToolBar(this);
    tools->addActions({ActionFont, ActionFill, ActionPictureChoose, ActionBorder, ActionSize, ActionPosition,
                       ActionAlign, ActionText});
    tools->addSeparator();
    tools->addActions({ActionDetails, ActionAdditional});
    layout->addWidget(tools);
    layout->addWidget(Canvas, 1);

    auto* status = new QHBoxLayout;
    status->setContentsMargins(6, 4, 6, 4);
    RevertBtn = new QToolButton(this);
    RevertBtn->setObjectName(QStringLiteral("RevertBtn"));
    RevertBtn->setText(QStringLiteral("Verwerfen"));
    RevertBtn->setToolTip(QStringLiteral("Änderungen verwerfen"));
    OkBtn = new QPushButton(QStringLiteral("&Nehmen"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    // Auto-default is off for both buttons, so Enter pressed while one of them has focus does not
    // press it, and neither becomes the dialog's default.
    OkBtn->setAutoDefault(false);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    status->addWidget(RevertBtn);
    status->addWidget(StatusLabel, 1);
    status->addWidget(OkBtn);
    status->addWidget(CancelBtn);
    layout->addLayout(status);

    connect(OkBtn, &QPushButton::clicked, this, &TDesignWindowForm::OkBtnClick);
    // Cancel goes through the overridden reject(), so the variables are put back.
    connect(CancelBtn, &QPushButton::clicked, this, &TDesignWindowForm::reject);
    connect(RevertBtn, &QToolButton::clicked, this, &TDesignWindowForm::RevertBtnClick);
}

TDesignWindowForm::~TDesignWindowForm() = default;

QString TDesignWindowForm::backupPath() const
{
    return QDir(m_shopDir).filePath(QStringLiteral("vars.dat"));
}

QSize TDesignWindowForm::area() const
{
    return m_designer.windowSize();
}

bool TDesignWindowForm::open(QString* error)
{
    if (!writeVarsBackup(m_vars, backupPath(), error))
        return false;
    const QSize size = m_designer.windowSize();
    Canvas->setMinimumSize(size);
    // X and Y are always 0 in the title; only height and width come from the window size. A
    // 400×300 window gives "caption [X:0 Y:0 H:300 W:400]".
    setWindowTitle(
        QStringLiteral("%1 [X:%2 Y:%3 H:%4 W:%5]").arg(m_caption).arg(0).arg(0).arg(size.height()).arg(size.width()));
    // Cleared before rebuild, so the fresh mock-up counts as unchanged, and OK and Verwerfen,
    // which follow this flag in refreshCommands, start out disabled.
    m_designer.setModified(false);
    rebuild();
    return true;
}

void TDesignWindowForm::refreshCommands()
{
    TDesignerBase::refreshCommands();
    // Guards calls that arrive before the constructor has made the buttons. RevertBtn is created
    // before OkBtn, so a set OkBtn means both exist.
    if (!OkBtn)
        return;
    OkBtn->setEnabled(m_designer.modified());
    RevertBtn->setEnabled(m_designer.modified());
}

void TDesignWindowForm::restore()
{
    // When vars.dat cannot be read back, nothing is restored, and the record and the modified flag
    // stay as they were.
    if (!restoreVarsBackup(m_vars, backupPath()))
        return;
    m_designer.restoreRecord();
    m_designer.setModified(false);
}

void TDesignWindowForm::OkBtnClick()
{
    // Accepting keeps the edited variables; only the backup file goes.
    QFile::remove(backupPath());
    accept();
}

void TDesignWindowForm::reject()
{
    // The restore must come before the file is removed, because it reads from that file.
    restore();
    QFile::remove(backupPath());
    QDialog::reject();
}

void TDesignWindowForm::RevertBtnClick()
{
    // The backup stays on disk, so Verwerfen can be repeated and a later cancel still goes back to
    // the same state.
    restore();
    rebuild();
}

bool openWindowDesigner(QWidget* owner, const QString& caption, int kind, DesignVars& vars, TMemTable* links,
                        const QString& shopDir, const QString& pictureFolder)
{
    TDesignWindowForm form(owner, caption, kind, vars, links, shopDir, pictureFolder);
    QString error;
    // When the backup cannot be written, the message is shown and false is returned without exec,
    // so no editing starts without a way back.
    if (!form.open(&error)) {
        showError(error);
        return false;
    }
    return form.exec() == QDialog::Accepted;
}

} // namespace ladora
