#pragma once
#include <QString>
#include <QStringList>

namespace ladora::tmpl {

// Builds one shop template folder (db/ with the eleven tables, Tree.dat, fields.dat, globals.dat and,
// when pictures are defined, images/) from a source folder holding:
//   shop.sql      statements that fill the freshly created tables
//   tree.txt      the categories (format in treedesc.cpp)
//   fields.dat    the order form field list, UTF-8 here, written as Windows-1252 with CR LF
//   globals.txt   values of the shop's globals (key=value, UTF-8); every other global is written empty
//   pictures.txt  optional picture definitions (pictures.h)
// The template is assembled in "<target>.new" and only replaces the target once it is complete and
// consistent, so a failed build never leaves half a template behind.
bool buildTemplate(const QString& sourceDir, const QString& targetDir, QString* error);

// The 159 keys of a shop's globals file in file order.
QStringList globalsKeys();

} // namespace ladora::tmpl
