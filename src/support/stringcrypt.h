#pragma once
#include <QString>
#include <QStringList>

namespace ladora {

// Cipher constants of the shop register; both programs must use the same pair.
inline constexpr char kRegisterKey[] = "Ladora-Shopregister:2011/K7xQm9Zp3Wv";
inline constexpr unsigned char kRegisterMask = 0x5A;
static_assert(sizeof(kRegisterKey) == 37, "the register key is 36 characters");

// A list of text lines stored scrambled: each line + CR LF in Windows-1252, byte i stored as
// (b ^ mask) ^ key[i % 36]. No header, no trailer. In memory the lines are plain text.
class TStringListCrypt : public QStringList
{
public:
    using QStringList::QStringList;

    // Throws std::runtime_error with the file system's message when the file cannot be read.
    void LoadFromFile(const QString& fileName);
    // Throws std::runtime_error when the file cannot be written. Clears a read-only attribute first.
    void SaveToFile(const QString& fileName) const;

    static QByteArray cipher(QByteArray data);
    // Splits at CR LF, LF or CR as a platform string list does.
    static QStringList splitLines(const QString& text);
};

// True and the lines when the file exists (target unchanged otherwise); read errors are thrown.
bool loadCryptList(const QString& fileName, QStringList& target);
// Writes a non-empty list enciphered; an empty list writes nothing. Write errors are thrown.
bool saveCryptList(const QString& fileName, const QStringList& source);

} // namespace ladora
