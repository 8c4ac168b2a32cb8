#pragma once
#include <QByteArray>
#include <QString>

#include <string>

namespace ladora {

// Windows-1252 is the byte format of every text file the program reads or writes. The five bytes
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters of
// the same value and back, so they survive a round trip; characters outside the code page are
// written as '?' (one byte per character, never dropped).
QString fromWin1252(const QByteArray& bytes);
QString fromWin1252(const char* data, qsizetype size);
QByteArray toWin1252(QStringView text);
// The same into dst, which has room for text.size() bytes; returns the number of bytes written.
qsizetype toWin1252(QStringView text, char* dst);
// Appends the Windows-1252 bytes as UTF-8 (for handing file text to SQLite without a QString).
void appendWin1252AsUtf8(std::string* out, const char* data, qsizetype size);
// True when every character of the text can be written to a Windows-1252 file unchanged.
bool isWin1252(QStringView text);
// The byte a single character becomes, '?' when outside the code page.
char win1252Byte(QChar c);

} // namespace ladora
