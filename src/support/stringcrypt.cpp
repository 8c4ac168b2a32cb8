/*
 * Stores string lists as XOR-ciphered Windows-1252 text. Loading reads the bytes, deciphers them,
 * decodes them and splits them into lines; saving joins the lines with CR LF, encodes and ciphers
 * them and writes through writeFileAtomic. The two free functions wrap this for a missing file and
 * an empty list.
 */
#include "support/stringcrypt.h"
#include "support/fileio.h"
#include "support/win1252.h"

#include <QFile>
#include <stdexcept>

namespace ladora {

// XOR with a fixed byte per position is its own inverse, so the same call enciphers and deciphers.
// Position i uses key byte i % 36, so the result depends on each byte's offset from the start of
// the data.
QByteArray TStringListCrypt::cipher(QByteArray data)
{
    char* p = data.data();
    for (qsizetype i = 0; i < data.size(); ++i)
        p[i] = static_cast<char>(static_cast<unsigned char>(p[i]) ^ kRegisterMask ^
                                 static_cast<unsigned char>(kRegisterKey[i % 36]));
    return data;
}

QStringList TStringListCrypt::splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // Text after the last line break becomes a line of its own, while a trailing break adds no
    // empty line: "a\r\nb\r\n" gives two lines.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

void TStringListCrypt::LoadFromFile(const QString& fileName)
{
    QByteArray data;
    QString error;
    if (!readFileBytes(fileName, &data, &error))
        throw std::runtime_error(error.toStdString());
    const QStringList lines = splitLines(fromWin1252(cipher(std::move(data))));
    clear();
    append(lines);
}

void TStringListCrypt::SaveToFile(const QString& fileName) const
{
    QString text;
    for (const QString& line : *this)
        text += line + QLatin1String("\r\n");
    QString error;
    if (!writeFileAtomic(fileName, cipher(toWin1252(text)), &error))
        throw std::runtime_error(error.toStdString());
}

bool loadCryptList(const QString& fileName, QStringList& target)
{
    if (!QFile::exists(fileName))
        return false;
    TStringListCrypt list;
    list.LoadFromFile(fileName);
    target = list;
    return true;
}

bool saveCryptList(const QString& fileName, const QStringList& source)
{
    if (source.isEmpty())
        return true;
    TStringListCrypt list;
    list.append(source);
    list.SaveToFile(fileName);
    return true;
}

} // namespace ladora
