#pragma once
#include <QString>
#include <QUrl>

namespace ladora {

// The address a document or web address is opened with: "http://" and "https://" addresses (any
// case) as they are, everything else as a local file.
QUrl documentUrl(const QString& documentOrAddress);
// Opens the document or address with the user's default program (the browser for addresses).
bool openDocument(const QString& documentOrAddress);

} // namespace ladora
