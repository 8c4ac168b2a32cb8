#pragma once
#include <QString>
#include <QUrl>
#include <functional>

class QObject;

namespace ladora {

// Calls that differ between operating systems live here and nowhere else.

// Who runs the program, as the system knows it: the real user id where there is one. Environment
// variables do not count, they may be unset or shared.
QString currentUserKey();

// Opens the address in the user's browser, for the preview that must say when none came up (other
// windows open documents through openDocument). failed runs (in the event loop, while context lives)
// when no browser could be started or the one started gave up at once, so the caller can tell the
// user where to go instead. Where the desktop's opener reports only that it was started, its exit
// status is awaited.
void startBrowser(const QUrl& url, QObject* context, std::function<void()> failed);

// No core dump of this process, and (where the system has it) no other process of the same user
// reading its memory: the FTP password is in it while a publish runs. True when the system agreed.
bool disableCoreDumps();

// Asks the system to back a large buffer that is about to be filled with large memory pages, where it
// has them: filling 30 MB page by page otherwise costs thousands of page faults. Only advice; the
// buffer works the same either way.
void adviseLargePages(void* data, qsizetype size);

} // namespace ladora
