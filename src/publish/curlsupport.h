#pragma once
// Pieces shared by the FTP session and the HTTP checks; not part of the publishing interface.
#include "publish/ftpsession.h"

#include <curl/curl.h>

namespace ladora::curlsupport {

void globalInit();

// Waits as long as libcurl asks for, at most 50 ms, so the window and the cancel check are served.
void waitForCurl(CURLM* multi);

// Dispatches the window's events when they are due; nothing off the window thread.
void serveWindow();

struct PerformOutcome
{
    CURLcode code = CURLE_OK;
    bool cancelled = false;
};

// Runs one transfer of a lone easy handle on its multi handle; a cancel removes the handle at once,
// which closes its connection.
PerformOutcome runOne(CURLM* multi, CURL* easy, const CancelCheck& cancel);

// German text for a transport failure; rarer ones keep curl's own wording behind a German lead.
QString germanError(CURLcode code, const char* buffer, const QString& host, const QString& reply);

} // namespace ladora::curlsupport
