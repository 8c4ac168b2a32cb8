/*
 * Wraps libjpeg for the import's pictures: reading size and EXIF orientation, decoding to an
 * upright RGB32 QImage that may be scaled down, and encoding an RGB32 image at a given quality.
 * Each entry point allocates a Decoder or Encoder on the heap, installs the ErrorManager and calls
 * setjmp before the first library call. A library error longjmps back there, its message becomes
 * German text, and the unique_ptr then destroys the library object and buffers. The work after
 * setjmp runs in separate functions that keep all they make inside that heap object.
 */
#include "import/jpegcodec.h"

#include <QTransform>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace ladora {

namespace {

// RGB32 as it lies in memory.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32 = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kRgb32 = JCS_EXT_XRGB;
#endif

// The library reports errors by calling error_exit, which must not return: it jumps back to the
// function that started the work. Every object that outlives the jump is reached through a pointer
// made before setjmp, so nothing on the jumped-over frames needs destroying.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // Set by emitMessage when the library warns of a premature end of data; decodeInto checks it
    // after finishing.
    bool truncated;
};

void errorExit(j_common_ptr cinfo)
{
    // The cast relies on pub being the first member of ErrorManager, which is what cinfo->err
    // points to.
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    // Every warning and trace message other than the end-of-file warning is dropped.
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    // A truncated file is filled up with grey by the library; that is no usable picture.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        err->truncated = true;
}

void setUpErrors(ErrorManager* err)
{
    jpeg_std_error(&err->pub);
    err->pub.error_exit = errorExit;
    err->pub.emit_message = emitMessage;
    err->message[0] = 0;
    err->truncated = false;
}

QString libraryError(const ErrorManager& err)
{
    return QStringLiteral("Die Datei ist kein lesbares JPEG-Bild (%1).").arg(QString::fromLocal8Bit(err.message));
}

quint32 readTiff(const unsigned char* p, int bytes, bool motorola)
{
    // Reads an unsigned value of 1 to 4 bytes, big-endian for "MM" data and little-endian for
    // "II"; the bytes 00 2A give 42 as Motorola and 0x2A00 as Intel.
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = motorola ? (v << 8) | p[i] : v | (quint32(p[i]) << (8 * i));
    return v;
}

struct Decoder
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    QImage out;
    std::vector<unsigned char> row;
    bool created = false;
    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// Opens the bytes and reads the header with the EXIF block kept.
void startDecoder(Decoder* d, const QByteArray& bytes)
{
    jpeg_create_decompress(&d->cinfo);
    d->created = true;
    jpeg_mem_src(&d->cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    // APP1 markers are kept up to their largest size so orientationOf can read the EXIF block
    // after the header.
    jpeg_save_markers(&d->cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&d->cinfo, TRUE);
}

int orientationOf(const jpeg_decompress_struct& cinfo)
{
    // The first APP1 block with an orientation other than 1 wins; an APP1 that is not EXIF gives 1
    // and is passed over.
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1)
            if (const int o = exifOrientation(m->data, m->data_length); o != 1)
                return o;
    return 1;
}

} // namespace

int exifOrientation(const unsigned char* data, size_t size)
{
    // 14 bytes is the smallest block that holds the 6-byte header, the byte order, the number 42
    // and the offset of the first directory.
    if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0)
        return 1;
    const unsigned char* tiff = data + 6;
    const size_t length = size - 6;
    bool motorola;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        motorola = true;
    else if (tiff[0] == 'I' && tiff[1] == 'I')
        motorola = false;
    else
        return 1;
    if (readTiff(tiff + 2, 2, motorola) != 42)
        return 1;
    const quint32 ifd = readTiff(tiff + 4, 4, motorola);
    // The offset counts from the TIFF header; the directory's 2-byte entry count must lie inside
    // the block.
    if (ifd > length - 2)
        return 1;
    const quint32 entries = readTiff(tiff + ifd, 2, motorola);
    for (quint32 i = 0; i < entries; ++i) {
        // Entries are 12 bytes each after the count; the third entry (i = 2) of a directory at
        // offset 8 starts at 8 + 2 + 24 = 34.
        const size_t at = size_t(ifd) + 2 + size_t(i) * 12;
        if (at + 12 > length)
            return 1;
        const unsigned char* e = tiff + at;
        // 0x0112 is the EXIF orientation tag; a value outside 1 to 8 counts as upright.
        if (readTiff(e, 2, motorola) == 0x0112) {
            // type SHORT, one value, kept in the first two bytes of the value field
            const quint32 value = readTiff(e + 8, 2, motorola);
            return value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}

QImage orientImage(const QImage& image, int orientation)
{
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.transformed(QTransform().rotate(180));
    case 4:
        return image.mirrored(false, true);
    case 5: // transpose
        return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7: // transverse
        return image.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

bool readJpegInfo(const QByteArray& bytes, JpegInfo* info, QString* error)
{
    auto d = std::make_unique<Decoder>();
    d->cinfo.err = &d->err.pub;
    setUpErrors(&d->err);
    if (setjmp(d->err.jump)) {
        *error = libraryError(d->err);
        return false;
    }
    startDecoder(d.get(), bytes);
    info->width = int(d->cinfo.image_width);
    info->height = int(d->cinfo.image_height);
    info->orientation = orientationOf(d->cinfo);
    return true;
}

namespace {

// The work between the jumps: every object it makes lives in the decoder.
bool decodeInto(Decoder* d, const QByteArray& bytes, int minUprightWidth, QImage* image, QString* error)
{
    startDecoder(d, bytes);
    jpeg_decompress_struct& cinfo = d->cinfo;
    const int orientation = orientationOf(cinfo);
    // Scaling is judged on the width as the picture will be seen, so for orientations 5 to 8 the
    // stored height counts.
    const unsigned uprightWidth = orientation >= 5 ? cinfo.image_height : cinfo.image_width;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    // Tries 8, 4 and 2 and takes the first whose rounded-up width still reaches minUprightWidth:
    // an upright width of 4000 with a minimum of 800 gives 500 at 8, too small, then 1000 at 4, so
    // scale_denom is 4; when none fits it stays 1.
    if (minUprightWidth > 0)
        for (unsigned denom = 8; denom > 1; denom /= 2)
            if ((uprightWidth + denom - 1) / denom >= unsigned(minUprightWidth)) {
                cinfo.scale_denom = denom;
                break;
            }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // The matching extended colour space lets the library write rows straight into Format_RGB32's
    // byte order; CMYK instead goes through d->row and is converted here.
    cinfo.out_color_space = cmyk ? JCS_CMYK : kRgb32;
    jpeg_calc_output_dimensions(&cinfo);
    d->out = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (d->out.isNull()) {
        *error = QStringLiteral("Zu wenig Speicher für ein Bild von %1 x %2 Pixeln.")
                     .arg(cinfo.output_width)
                     .arg(cinfo.output_height);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    if (cmyk)
        d->row.resize(size_t(cinfo.output_width) * 4);
    // Adobe writes CMYK inverted; the others as printed.
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        if (!cmyk) {
            JSAMPROW line = d->out.scanLine(y);
            jpeg_read_scanlines(&cinfo, &line, 1);
            continue;
        }
        JSAMPROW line = d->row.data();
        jpeg_read_scanlines(&cinfo, &line, 1);
        auto* px = reinterpret_cast<QRgb*>(d->out.scanLine(y));
        for (unsigned x = 0; x < cinfo.output_width; ++x) {
            const unsigned char* s = line + 4 * x;
            int c = s[0], m = s[1], ye = s[2], k = s[3];
            // Values are brought to the form where 255 means no ink and then multiplied by K; no
            // cyan and no black (c = 255, k = 255 after this step) give red 255 * 255 / 255 = 255.
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                ye = 255 - ye;
                k = 255 - k;
            }
            px[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
        }
    }
    jpeg_finish_decompress(&cinfo);
    // The library completes a cut-off file with filler and only warns, so without this flag such a
    // file would decode without error.
    if (d->err.truncated) {
        *error = QStringLiteral("Die JPEG-Datei ist unvollständig.");
        return false;
    }
    *image = orientImage(d->out, orientation);
    return true;
}

struct Encoder
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    QImage source;
    // Allocated by the library through jpeg_mem_dest; the destructor frees it with std::free, also
    // after an error jumped out.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool created = false;
    ~Encoder()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

void encodeInto(Encoder* e, int quality)
{
    jpeg_compress_struct& cinfo = e->cinfo;
    jpeg_create_compress(&cinfo);
    e->created = true;
    jpeg_mem_dest(&cinfo, &e->buffer, &e->size);
    cinfo.image_width = JDIMENSION(e->source.width());
    cinfo.image_height = JDIMENSION(e->source.height());
    // Four components in the matching extended colour space let each RGB32 row go to the library
    // unchanged; the padding byte is ignored.
    cinfo.input_components = 4;
    cinfo.in_color_space = kRgb32;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW line = const_cast<JSAMPROW>(e->source.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
}

} // namespace

bool decodeJpeg(const QByteArray& bytes, int minUprightWidth, QImage* image, QString* error)
{
    const auto d = std::make_unique<Decoder>();
    d->cinfo.err = &d->err.pub;
    setUpErrors(&d->err);
    if (setjmp(d->err.jump)) {
        *error = libraryError(d->err);
        return false;
    }
    return decodeInto(d.get(), bytes, minUprightWidth, image, error);
}

bool encodeJpeg(const QImage& image, int quality, QByteArray* out, QString* error)
{
    const auto e = std::make_unique<Encoder>();
    // Converting first gives encodeInto the 4-byte rows it feeds to the library.
    e->source = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    e->cinfo.err = &e->err.pub;
    setUpErrors(&e->err);
    if (setjmp(e->err.jump)) {
        *error = QStringLiteral("Das JPEG-Bild konnte nicht geschrieben werden (%1).")
                     .arg(QString::fromLocal8Bit(e->err.message));
        return false;
    }
    encodeInto(e.get(), quality);
    *out = QByteArray(reinterpret_cast<const char*>(e->buffer), qsizetype(e->size));
    return true;
}

} // namespace ladora
