/*
 * Turns a text into a URL and hands it to the desktop's default handler: http and https addresses
 * stay web URLs, any other non-empty text is read as a local file path.
 */
#include "support/ui/opendocument.h"

#include <QDesktopServices>
#include <QDir>

namespace ladora {

QUrl documentUrl(const QString& documentOrAddress)
{
    const QString t = documentOrAddress.trimmed();
    if (t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QUrl(t, QUrl::TolerantMode);
    if (t.isEmpty())
        return {};
    return QUrl::fromLocalFile(QDir::fromNativeSeparators(t));
}

bool openDocument(const QString& documentOrAddress)
{
    const QUrl url = documentUrl(documentOrAddress);
    // An empty text gives an invalid URL, so false is returned without calling openUrl.
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace ladora
