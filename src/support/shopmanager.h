#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace ladora {

// Shop folder operations. Messages go through ladora::Messages; results are plain bools.

// Called before a shop's files are replaced (create, open demo), so the data module can close every
// dataset and flush its files. The data module installs it; without one nothing is open.
void setCloseDatabaseHook(std::function<void()> hook);
void closeShopDatabase();

// Deletes every file below path (read-only files made writable first) and every emptied folder,
// path included. Links are removed, never followed. True only when everything went.
bool deleteFolderTree(const QString& path);

// Creates shop newName from sourceName: "DemoShop" (any case) copies the demo template, an empty
// source the empty template, any other name that shop's folder. newName "DemoShop" recreates the demo
// shop; any other name must pass the shop-name check and gets a register line with the next number.
// The files of the source folder, its db and its images are copied; export folders are not.
// On success the new shop is the current shop. Failures are shown. When the register cannot be
// written the new folder is removed again and the fatal-error flag is set: the caller ends the program.
bool createShop(const QString& newName, const QString& sourceName);

// Deletes the demo shop's folder and recreates it from the demo template; it becomes current.
bool openDemoShop();

// Gives a live shop a new name (the register only; the folder keeps its number). The current shop
// name follows. Failures are shown.
bool renameShop(const QString& oldName, const QString& newName);

// Marks a live shop "kill"; its folder is removed at the next start. Failures are shown.
bool deleteShop(const QString& name);

// Names of the design folders (subfolders of shopvorlagen holding a design.dat; names starting with
// "." skipped), sorted; true when there is at least one.
bool designFolders(QStringList* names);

} // namespace ladora
