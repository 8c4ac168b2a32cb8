/*
 * Encodes a QImage as JPEG into memory with libjpeg, then stores the bytes with writeFileAtomic.
 * libjpeg reports fatal errors through an error handler. Here that handler jumps back into
 * writeJpeg, which destroys the encoder, frees the buffer and returns the German message.
 */
#include "support/jpegfile.h"

#include "support/fileio.h"

#include <QDir>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
}

namespace ladora {

namespace {

struct ErrorManager
{
    // base comes first because libjpeg holds a pointer to it, which onError casts back to the
    // whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onError(j_common_ptr info)
{
    // Replaces libjpeg's default exit with a jump back to the setjmp in writeJpeg, which then
    // returns non-zero.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

} // namespace

bool writeJpeg(const QImage& image, const QString& path, int quality, QString* error)
{
    const QString failed =
        QStringLiteral("Die Datei '%1' kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(path));
    if (image.isNull()) {
        if (error)
            *error = failed;
        return false;
    }
    // RGB888 stores three bytes per pixel, matching input_components 3 and JCS_RGB, so each scan
    // line goes to libjpeg as it is.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        if (error)
            *error = failed;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Example: quality 0 becomes 1 and 150 becomes 100.
    jpeg_set_quality(&info, qBound(1, quality, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied out before the buffer that jpeg_mem_dest allocated is freed.
    const QByteArray data(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return writeFileAtomic(path, data, error);
}

} // namespace ladora
