#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace ladora::tmpl {

// One picture of a shop template, drawn at build time so that the repository carries no binary images.
struct PictureDef
{
    QString fileName; // lower case; the extension decides the format (.jpg, .png, .gif)
    QSize size;
    QString motif; // pflanze, blume, baum, tuete, schere, kelle, handschuh, spaten, kanne, schlauch, fass,
                   // topf, untersetzer, kasten, sack, gutschein, traenke, stab, logo, banner, blatt, tropfen
    QColor main;
    QColor accent;
    QString label; // written into the picture; empty: none
};

// Reads the definition file: one picture a line, fields separated by "|":
//   name.ext | WIDTHxHEIGHT | motif | #main | #accent | label
// or, for a product, a pair of a list picture (160x120, "<slug>_k.jpg") and a detail picture
// (400x300, "<slug>.jpg"):
//   @produkt slug | motif | #main | #accent | label
// Blank lines and lines starting with "#" are skipped. False with a message on a malformed line.
bool readPictureDefs(const QString& path, QList<PictureDef>* defs, QString* error);

QImage drawPicture(const PictureDef& def);

// Writes the picture in the format of its extension. GIF is written by our own encoder (Qt reads GIF
// but cannot write it); it keeps at most 256 colours, which suits the small menu icons it is used for.
bool savePicture(const QImage& image, const QString& path, QString* error);

// Minimal GIF89a writer: one frame, global palette, colour 0 transparent when the image has
// transparent pixels. Images with more than 255 opaque colours are mapped to the nearest palette entry.
QByteArray encodeGif(const QImage& image);

} // namespace ladora::tmpl
