/*
 * A hash table from byte-string keys to 64-bit values with open addressing and linear probing.
 * Keys are appended to one byte buffer as a 4-byte length followed by the bytes. A slot holds the
 * high 32 bits of the hash, a 1-based reference into that buffer with 0 for an empty slot, and the
 * value. The slot count stays a power of two and the table grows before passing 70 % full, so
 * probing finds an empty slot.
 */
#include "import/keyindex.h"

#include <cstring>

namespace ladora {

quint64 KeyIndex::hashOf(std::string_view key)
{
    // FNV-1a, then mixed so that the low bits that pick the slot depend on every byte
    quint64 h = 14695981039346656037ULL;
    for (char c : key) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

std::string_view KeyIndex::keyAt(quint32 ref) const
{
    // ref is 1-based so that 0 can mark an empty slot; the first key added has ref 1 and lies at
    // offset 0.
    const char* p = m_keys.data() + (ref - 1);
    quint32 length;
    std::memcpy(&length, p, sizeof length);
    return {p + sizeof length, length};
}

size_t KeyIndex::slotOf(std::string_view key, quint64 hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        // The stored high hash bits are compared first to skip most key comparisons, since the low
        // bits already chose the start slot.
        if (s.key == 0 || (s.hash == quint32(hash >> 32) && keyAt(s.key) == key))
            return i;
    }
}

qint64 KeyIndex::find(std::string_view key) const
{
    if (m_slots.empty())
        return -1;
    const Slot& s = m_slots[slotOf(key, hashOf(key))];
    return s.key == 0 ? -1 : s.value;
}

void KeyIndex::reserve(qsizetype keys)
{
    size_t wanted = 1024;
    // Finds the smallest power of two, at least 1024, that keeps the keys below 70 %: for 1000
    // keys, 1024 * 7 = 7168 <= 10000, so the result is 2048.
    while (qsizetype(wanted) * 7 <= keys * 10)
        wanted *= 2;
    if (wanted > m_slots.size())
        grow(wanted);
}

void KeyIndex::grow(size_t slots)
{
    std::vector<Slot> old;
    old.swap(m_slots);
    // Every key is placed again by its hash because the mask changes; values and key references
    // are kept as they are.
    m_slots.resize(slots ? slots : old.empty() ? 1024 : old.size() * 2);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.key == 0)
            continue;
        size_t i = size_t(hashOf(keyAt(s.key))) & mask;
        while (m_slots[i].key != 0)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

bool KeyIndex::insert(std::string_view key, qint64 value)
{
    if (qsizetype(m_slots.size()) * 7 <= (m_count + 1) * 10)
        grow();
    const quint64 h = hashOf(key);
    Slot& s = m_slots[slotOf(key, h)];
    if (s.key != 0)
        return false;
    add(s, key, h, value);
    return true;
}

qint64 KeyIndex::set(std::string_view key, qint64 value)
{
    if (qsizetype(m_slots.size()) * 7 <= (m_count + 1) * 10)
        grow();
    const quint64 h = hashOf(key);
    Slot& s = m_slots[slotOf(key, h)];
    if (s.key == 0) {
        add(s, key, h, value);
        return -1;
    }
    const qint64 old = s.value;
    s.value = value;
    return old;
}

void KeyIndex::add(Slot& slot, std::string_view key, quint64 hash, qint64 value)
{
    const auto length = quint32(key.size());
    const auto ref = quint32(m_keys.size() + 1);
    m_keys.append(reinterpret_cast<const char*>(&length), sizeof length);
    m_keys.append(key);
    slot = {quint32(hash >> 32), ref, value};
    ++m_count;
}

} // namespace ladora
