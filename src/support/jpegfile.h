#pragma once
#include <QImage>
#include <QString>

namespace ladora {

// Writes a picture as a baseline JPEG file of the given quality (1 to 100) with libjpeg. The file
// is replaced atomically. False with a German message.
bool writeJpeg(const QImage& image, const QString& path, int quality, QString* error = nullptr);

} // namespace ladora
