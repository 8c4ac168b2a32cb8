#pragma once
#include "publish/ftpaccount.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace ladora {

class PreviewServer;
class TShopExplorerForm;

// Connects the explorer's site commands: "Shop Vorschau" (F8), "Kategorie Vorschau", F12,
// "Shop veröffentlichen..." (F9) and "FTP Einstellungen...". Under the automatic start the program
// closes itself after the automatic publish run, with exit code 0 on success and 1 otherwise.
void wireSiteCommands(TShopExplorerForm* explorer);

// The automatic start ("-start" with a live "-nr="): nobody is there to click, so every box takes its
// default button and every message also goes to standard error. Does nothing in a normal start.
void prepareAutoStart();

// Generates the shop in preview mode (categoryPath empty: the whole shop) and opens the start page
// through the preview server. True when the run succeeded.
bool previewShop(TShopExplorerForm* explorer, const QStringList& categoryPath = {});
// Serves the export folder, shows the server's address on the explorer's status bar and opens one
// of the folder's files (a full path below it) in the browser. When no browser starts, a message
// gives the address to open by hand. False when the file cannot be served.
bool openExportFileInBrowser(TShopExplorerForm* explorer, const QString& file);
// Opens an address of the preview server in the browser, or says where to go when that fails.
void openPreviewInBrowser(const QUrl& url);
// Generates in publish mode and uploads; true when generation and upload succeeded.
bool publishShop(TShopExplorerForm* explorer);
// "FTP Einstellungen...": true when the dialog was closed with OK and the account saved.
bool editFtpSettings(TShopExplorerForm* explorer);

// The account of the current shop's settings row (passwords readable) and its saving.
FtpAccount loadShopFtpAccount();
bool saveShopFtpAccount(const FtpAccount& account);

// The one preview server of the program (created on first use).
PreviewServer& previewServer();

// Opens an address in the default browser, false when none started; tests replace it so no browser
// starts. Without it the platform's browser start is used, which reports a failure later.
using BrowserOpener = std::function<bool(const QUrl& url)>;
void setBrowserOpener(BrowserOpener opener);

} // namespace ladora
