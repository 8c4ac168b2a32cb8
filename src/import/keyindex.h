#pragma once
#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

namespace ladora {

// A hash table from byte strings to numbers for the keys of a large import (article and order
// numbers): the keys lie one after another in one buffer and a slot is 16 bytes, a fraction of what
// a node-based map needs per key. Keys are never removed.
class KeyIndex
{
public:
    // The value of the key, or -1.
    qint64 find(std::string_view key) const;
    // Adds the key with its value unless it is there already; true when added.
    bool insert(std::string_view key, qint64 value);
    // Adds the key or gives it the new value; returns the value it had, or -1.
    qint64 set(std::string_view key, qint64 value);
    qsizetype size() const { return m_count; }
    // Makes room for this many keys without growing on the way.
    void reserve(qsizetype keys);

private:
    struct Slot
    {
        quint32 hash = 0;
        quint32 key = 0; // offset of the key's length and bytes in m_keys, plus one; 0: free
        qint64 value = 0;
    };
    static quint64 hashOf(std::string_view key);
    std::string_view keyAt(quint32 ref) const;
    void grow(size_t slots = 0);
    void add(Slot& slot, std::string_view key, quint64 hash, qint64 value);
    // The slot of the key, or the free slot where it belongs.
    size_t slotOf(std::string_view key, quint64 hash) const;

    std::vector<Slot> m_slots;
    std::string m_keys;
    qsizetype m_count = 0;
};

} // namespace ladora
