/*
 * Holds the one table of named design values, looked up by name without regard to case, and
 * converts line breaks to and from the "{crlf}" code. The constructor fills parallel name and
 * value vectors from the design table and the globals and indexes every name. Hash and Equal fold
 * characters the same way, so a lookup in any case hits the one entry. get decodes on the way out,
 * while set stores the text as given.
 */
#include "design/designvars.h"

#include <QVarLengthArray>

namespace ladora {

namespace {

const QString kCrlfCode = QStringLiteral("{crlf}");
const QString kCrLf = QStringLiteral("\r\n");

// ASCII letters are folded by arithmetic and other ASCII passes through unchanged; only characters
// from 128 up go through Qt's case folding.
inline char16_t foldChar(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    if (c < 128)
        return c;
    return QChar(c).toCaseFolded().unicode();
}

} // namespace

QString encodeCrlf(const QString& value)
{
    if (!value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    QString out = value;
    // CR LF is replaced before the lone characters, so "a\r\nb" becomes "a{crlf}b" and not two
    // codes, while "a\n\rb" gives "a{crlf}{crlf}b".
    out.replace(kCrLf, kCrlfCode);
    out.replace(u'\r', kCrlfCode);
    out.replace(u'\n', kCrlfCode);
    return out;
}

QString decodeCrlf(const QString& value)
{
    if (!value.contains(kCrlfCode))
        return value;
    QString out = value;
    // Every code becomes CR LF, so a lone LF encoded earlier comes back as CR LF: "a\nb"
    // round-trips to "a\r\nb".
    out.replace(kCrlfCode, kCrLf);
    return out;
}

std::size_t DesignVars::Hash::operator()(QStringView s) const noexcept
{
    // FNV-1a over the folded characters, so "ColorMain" and "colormain" meet in one bucket.
    std::size_t h = 14695981039346656037ull;
    for (QChar c : s) {
        h ^= foldChar(c.unicode());
        h *= 1099511628211ull;
    }
    return h;
}

bool DesignVars::Equal::operator()(QStringView a, QStringView b) const noexcept
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldChar(a[i].unicode()) != foldChar(b[i].unicode()))
            return false;
    }
    return true;
}

DesignVars::DesignVars()
{
    const auto& table = designVarTable();
    const auto& globals = globalVarNames();
    m_names.reserve(table.size() + globals.size());
    for (const DesignVarDef& def : table)
        m_names.push_back(QString::fromLatin1(def.name));
    for (const char* name : globals)
        m_names.push_back(QString::fromLatin1(name));
    m_values.resize(m_names.size());
    // The index holds views into m_names, so it is built only after every name is in place;
    // m_names is never resized afterwards, which is also why copying is deleted.
    m_index.reserve(m_names.size());
    for (std::size_t i = 0; i < m_names.size(); ++i)
        m_index.emplace(QStringView(m_names[i]), int(i));
    resetToDefaults();
}

void DesignVars::resetToDefaults()
{
    const auto& table = designVarTable();
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = i < table.size() ? QString::fromUtf8(table[i].defaultValue) : QString();
    entryPage.clear();
    startPage = QStringLiteral("index.html");
}

int DesignVars::indexOf(QStringView name) const
{
    const auto it = m_index.find(name);
    return it == m_index.end() ? -1 : it->second;
}

int DesignVars::indexOf(QLatin1StringView name) const
{
    // Names are short: widen on the stack instead of building a QString per lookup.
    QVarLengthArray<char16_t, 64> wide(name.size());
    for (qsizetype i = 0; i < name.size(); ++i)
        wide[i] = char16_t(uchar(name[i].toLatin1()));
    return indexOf(QStringView(wide.data(), wide.size()));
}

QString DesignVars::get(QLatin1StringView name) const
{
    const int i = indexOf(name);
    return i < 0 ? QString() : decodeCrlf(m_values[std::size_t(i)]);
}

const QString* DesignVars::find(QLatin1StringView name) const
{
    const int i = indexOf(name);
    // Points into m_values, which keeps its size after construction; the text is the stored one,
    // not decoded.
    return i < 0 ? nullptr : &m_values[std::size_t(i)];
}

bool DesignVars::set(QLatin1StringView name, const QString& value)
{
    const int i = indexOf(name);
    if (i < 0)
        return false;
    m_values[std::size_t(i)] = value;
    return true;
}

QString DesignVars::get(QStringView name) const
{
    const int i = indexOf(name);
    return i < 0 ? QString() : decodeCrlf(m_values[std::size_t(i)]);
}

const QString* DesignVars::find(QStringView name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &m_values[std::size_t(i)];
}

bool DesignVars::set(QStringView name, const QString& value)
{
    const int i = indexOf(name);
    if (i < 0)
        return false;
    m_values[std::size_t(i)] = value;
    return true;
}

DesignVars& designVars()
{
    // Constructed on the first call; C++ makes that first initialisation thread-safe.
    static DesignVars vars;
    return vars;
}

} // namespace ladora
