#pragma once
#include <QDate>
#include <QString>
#include <functional>

namespace ladora {

struct DbUpgradeOptions
{
    QDate today = QDate::currentDate(); // written into a newly added "Datum"
    // How long to wait for a table the main program holds before giving up with the lock message.
    int busyTimeoutMs = 3000;
};

enum class DbUpgradeOutcome { Skipped, Done, Failed };

// Brings the eleven tables of one db folder up to the structure the program expects, in one
// exclusive transaction over all of them: the columns older versions lack (with their defaults),
// the removal of category assignments of vanished products, "ArtikelNr" and "BestellNr" widened from
// 20 to 40 characters, and last every further column the current schema declares. beforeCommit runs
// inside the transaction after the last statement (the shop's files are written there); when it or
// anything else fails, every table is left exactly as it was. A folder without all eleven table
// files is skipped.
DbUpgradeOutcome upgradeDatabase(const QString& dbDir, const DbUpgradeOptions& options,
                                 const std::function<bool(QString* error)>& beforeCommit, QString* error);

// The default of a newly added "FTP_Dateiersatz": a page that sends the browser to the start page.
QString redirectPage();

} // namespace ladora
