#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

namespace ladora {

struct JpegInfo
{
    int width = 0;       // as stored
    int height = 0;      // as stored
    int orientation = 1; // EXIF orientation 1 to 8 (1: upright)

    // The size as the picture is meant to be seen: orientations 5 to 8 turn it by a quarter.
    int uprightWidth() const { return orientation >= 5 ? height : width; }
    int uprightHeight() const { return orientation >= 5 ? width : height; }
};

// Size and orientation from the header; false with a German message when the bytes are no JPEG.
bool readJpegInfo(const QByteArray& bytes, JpegInfo* info, QString* error);

// Decodes a JPEG into an RGB32 picture turned upright by its EXIF orientation. With minUprightWidth
// set, the decoder scales in the DCT domain by the largest power of two (at most 8) that keeps the
// upright width at least that large, so a camera picture costs a fraction of a full decode. A file that
// ends before its picture does is refused, not shown half grey.
bool decodeJpeg(const QByteArray& bytes, int minUprightWidth, QImage* image, QString* error);

// Encodes at the quality (1 to 100) with the library's standard settings.
bool encodeJpeg(const QImage& image, int quality, QByteArray* out, QString* error);

// The orientation tag of an EXIF block (the APP1 data from "Exif\0\0" on); 1 when it has none.
int exifOrientation(const unsigned char* data, size_t size);

// The picture turned and mirrored as the orientation says.
QImage orientImage(const QImage& image, int orientation);

} // namespace ladora
