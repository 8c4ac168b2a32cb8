/*
 * Offers two repairs of a damaged shop register: restoring the backup copy or rebuilding the
 * register from the shop folders. The constructor only reads (the backup's shops and write time,
 * and the number of shops the folders yield) to label the choices, and OkBtnClick carries out the
 * chosen repair through shopRegister(). run is the entry point: under an automatic start it
 * reports the problem and fails without showing the dialog.
 */
#include "app/registerrepair.h"
#include "app/appsettings.h"
#include "support/appstate.h"
#include "support/errors.h"
#include "support/messages.h"
#include "support/shopregister.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ladora {

namespace {

// German singular and plural: 1 gives "1 Shop", 3 gives "3 Shops".
QString shopCount(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 Shop") : QStringLiteral("%1 Shops").arg(n);
}

} // namespace

TRegisterRepairForm::TRegisterRepairForm(const QString& problem, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RegisterRepairForm"));
    setWindowTitle(titleWithVersion());

    auto* text = new QLabel(problem + QStringLiteral("\n\nIhre Shops sind nicht verloren: wählen Sie, wie das "
                                                     "Shopregister wiederhergestellt werden soll."),
                            this);
    text->setObjectName(QStringLiteral("ProblemLabel"));
    text->setWordWrap(true);
    text->setMinimumWidth(420);

    QList<ShopLine> saved;
    QDateTime written;
    // readBackup fills the shop lines and the time the copy was written; when it returns false the
    // backup choice is shown disabled with "keine vorhanden".
    const bool backup = ShopRegister::readBackup(&saved, &written);
    m_backup = new QRadioButton(
        backup ? QStringLiteral("Sicherungskopie vom %1 wiederherstellen (%2)")
                     .arg(QLocale(QLocale::German).toString(written, QStringLiteral("dd.MM.yyyy HH:mm")),
                          shopCount(saved.size()))
               : QStringLiteral("Sicherungskopie wiederherstellen (keine vorhanden)"),
        this);
    m_backup->setObjectName(QStringLiteral("BackupRadio"));
    m_backup->setEnabled(backup);
    // Counts the lines the folders would yield, so the user sees how many shops a rebuild
    // registers. After this, the backup is preselected when it exists, otherwise the rebuild.
    m_rebuild = new QRadioButton(QStringLiteral("Aus den Shopverzeichnissen neu aufbauen (%1 gefunden)")
                                     .arg(shopCount(ShopRegister::linesFromFolders().size())),
                                 this);
    m_rebuild->setObjectName(QStringLiteral("RebuildRadio"));
    (backup ? m_backup : m_rebuild)->setChecked(true);

    auto* ok = new QPushButton(QStringLiteral("&Wählen"), this);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setDefault(true);
    auto* quit = new QPushButton(QStringLiteral("Beenden"), this);
    quit->setObjectName(QStringLiteral("CancelBtn"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_backup);
    layout->addWidget(m_rebuild);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TRegisterRepairForm::OkBtnClick);
    // "Beenden" rejects the dialog, which makes run return false.
    connect(quit, &QPushButton::clicked, this, &TRegisterRepairForm::reject);
}

void TRegisterRepairForm::OkBtnClick()
{
    QString error;
    // Both repairs report failure only through the error text.
    const bool done =
        m_backup->isChecked() ? shopRegister().restoreBackup(&error) : shopRegister().rebuildFromFolders(&error);
    if (done) {
        accept();
        return;
    }
    // After a failed repair the dialog stays open so the other choice can be tried; only a fatal
    // error closes it as rejected.
    showError(error);
    if (appState().fatalError)
        reject();
}

bool TRegisterRepairForm::run(const QString& problem, QWidget* parent)
{
    // Under "-start" nobody can answer, so the problem goes out as an error message and false ends
    // the run.
    if (appState().startRequested) {
        message(problem + QStringLiteral("\r\rDer automatische Lauf wird abgebrochen; starten Sie das Programm "
                                         "ohne \"-start\", um das Shopregister wiederherzustellen."),
                MsgType::Error);
        return false;
    }
    TRegisterRepairForm form(problem, parent);
    // Acceptance alone is not enough: the register must also no longer report damage.
    return form.exec() == QDialog::Accepted && !shopRegister().damaged();
}

} // namespace ladora
