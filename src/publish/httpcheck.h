#pragma once
#include "publish/ftpsession.h"

#include <QByteArray>
#include <QString>

namespace ladora {

// Proxy for the HTTP side (the shop's own proxy settings; without them no proxy is used).
struct HttpProxy
{
    bool use = false;
    QString host;
    int port = 0;
    QString user;
    GuardedSecret password;
};

struct HttpResult
{
    bool ok = false; // a response arrived (any status)
    bool cancelled = false;
    long status = 0;
    QByteArray body; // at most the first 64 KiB
    QString errorText;
};

// Reads an address; a status page of the server counts as content.
HttpResult httpGet(const QString& url, const HttpProxy& proxy, const NetTimeouts& timeouts, const CancelCheck& cancel);
// True when the host of the address (or the proxy) accepts a connection.
bool httpReachable(const QString& url, const HttpProxy& proxy, const NetTimeouts& timeouts, const CancelCheck& cancel);

} // namespace ladora
