#pragma once
#include <QString>

namespace ladora {

// Adds the platform's separator unless the path already ends with one (on Windows also after ":";
// a lone drive letter gets ":\"). An empty path stays empty, so it never turns into the root.
QString withTrailingSeparator(const QString& path);

bool folderExists(const QString& path);
// Creates the folder with every missing parent. Paths of two characters or less and existing
// folders are left alone. True when the folder exists afterwards.
bool forceDirectories(const QString& path);
// Size in bytes; -1 for a folder or a missing file.
qint64 fileSize(const QString& path);
// Deletes every file below path (read-only files are made writable first) and, with removeFolders,
// every emptied folder including path itself. Links are removed, never followed. A root or drive is
// never deleted. True only when everything went.
bool deleteTree(const QString& path, bool removeFolders);
// Copies a file; an existing target is replaced only with overwrite (a read-only one too).
bool copyFile(const QString& source, const QString& target, bool overwrite, QString* error = nullptr);

// Copies a folder with all its files and sub-folders into target (created when missing); existing
// files are replaced, links are skipped. False with a German message at the first file that fails.
bool copyTree(const QString& source, const QString& target, QString* error = nullptr);
// The system's folder for temporary files (no trailing separator).
QString tempFolder();
// Absolute, cleaned path (there are no short names to expand on this platform).
QString longPath(const QString& path);
// Creates "TEMP.TMP" in the folder, closes and deletes it; true when that worked. An existing
// "TEMP.TMP" is left alone and a uniquely named file is tried instead.
bool isFolderWritable(const QString& folder);

// The program settings file: the program file name with the extension ".INI", in the program
// folder (appState().installDir when set). Open it with QSettings(settingsFilePath(), QSettings::IniFormat).
QString settingsFilePath();
// The application title (the product's web address) under "Programm/Titel" of a program settings
// file; kDefaultTitle when it is not set. The upgrade program reads the one of ladora.
QString applicationTitle(const QString& settingsFile);

// A command-line argument as installation scripts write it: every double quote removed, then "%%",
// "%20" and "%26" read as "%", a space and "&", in one pass (so "%%20" stays "%20").
QString unescapeArgument(const QString& argument);

} // namespace ladora
