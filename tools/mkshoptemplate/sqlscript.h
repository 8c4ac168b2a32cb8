#pragma once
#include <QString>
#include <QStringList>

namespace ladora::tmpl {

// Splits a SQL script of our own into its statements at the semicolons outside quotes and comments.
// Comments ("-- ..." to the end of the line, "/* ... */") are dropped. Line ends of the file are
// taken as LF; a line break inside a quoted text becomes CR LF, the line break of the memos the
// program stores. False with a message when a quote or comment is left open.
bool splitSqlScript(const QString& script, QStringList* statements, QString* error);

} // namespace ladora::tmpl
