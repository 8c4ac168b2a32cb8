#pragma once
#include "design/designtable.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <unordered_map>
#include <vector>

namespace ladora {

// Line breaks never appear in a design file: CR LF, then lone CR, then lone LF become "{crlf}".
QString encodeCrlf(const QString& value);
// "{crlf}" back to CR LF.
QString decodeCrlf(const QString& value);

// The process-wide registry of named design values: the design variables and the globals, looked up
// without regard to case. Loading stores values with "{crlf}" already decoded; get() also decodes
// whatever a caller set in coded form. Every name is known from the start, holding its built-in default.
class DesignVars
{
public:
    DesignVars();
    DesignVars(const DesignVars&) = delete;
    DesignVars& operator=(const DesignVars&) = delete;

    // Value with "{crlf}" turned into CR LF; an unknown name gives the empty text.
    QString get(QStringView name) const;
    // The stored value, nullptr for an unknown name. Stays valid for the life of the program.
    const QString* find(QStringView name) const;
    // Stores the value; an unknown name is ignored (returns false).
    bool set(QStringView name, const QString& value);
    bool contains(QStringView name) const { return indexOf(name) >= 0; }

    // Index access: 0 .. kDesignVarCount-1 are the design variables in file order, then the globals.
    int indexOf(QStringView name) const;
    int indexOf(QLatin1StringView name) const;

    // The same for names given as Latin-1 literals.
    QString get(QLatin1StringView name) const;
    const QString* find(QLatin1StringView name) const;
    bool set(QLatin1StringView name, const QString& value);
    QString get(const char* name) const { return get(QLatin1StringView(name)); }
    const QString* find(const char* name) const { return find(QLatin1StringView(name)); }
    bool set(const char* name, const QString& value) { return set(QLatin1StringView(name), value); }
    int size() const { return int(m_names.size()); }
    const QString& nameAt(int index) const { return m_names[std::size_t(index)]; }
    const QString& valueAt(int index) const { return m_values[std::size_t(index)]; }
    void setValueAt(int index, const QString& value) { m_values[std::size_t(index)] = value; }
    static constexpr int globalsBegin() { return int(kDesignVarCount); }

    // Built-in defaults for every variable, empty globals; no entry page, start page "index.html".
    void resetToDefaults();

    // Values of the template defaults file; plain values, not reachable through get().
    QString entryPage; // Eingangsseite
    QString startPage; // Startseite

private:
    struct Hash
    {
        std::size_t operator()(QStringView s) const noexcept;
    };
    struct Equal
    {
        bool operator()(QStringView a, QStringView b) const noexcept;
    };

    std::vector<QString> m_names;
    std::vector<QString> m_values;
    std::unordered_map<QStringView, int, Hash, Equal> m_index; // views into m_names
};

// The one registry of the program.
DesignVars& designVars();

} // namespace ladora
