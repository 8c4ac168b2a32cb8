#pragma once
#include <QSqlRecord>
#include <QString>

namespace ladora {

struct RunState;

// Small helpers of the navigation builders.
namespace nav {

QString column(const QSqlRecord& r, const char* name);
bool flag(const QSqlRecord& r, const char* name);
int number(const QSqlRecord& r, const char* name);
// The first CR separated part of a presentation style text (its CSS class).
QString styleClass(const QString& styleText);
// A key used as part of a script variable name: only ASCII letters, digits and '_'.
QString identifier(const QString& key);
// "'" turned into the acute accent, line breaks into blanks, trimmed: the search fields' form.
QString searchField(const QString& text);
// The window code of a link kind for the quick search ("Servicewindow;630;510").
QString windowTargetCode(int kind);
// The page name of a result page (kinds 50 to 80): column "link" without ".html", else the default.
QString resultPageName(const QSqlRecord& link, int kind);
// Names of the ancestors of a node down to level 2, joined by blanks, behind the given words.
QString withAncestors(const RunState& st, QString words, int nodeIndex);

} // namespace nav
} // namespace ladora
