/*
 * Holds password bytes in memory from libsodium's sodium_malloc when that works, and on the heap
 * otherwise. m_guarded records which, so release frees the block the matching way. Every
 * construction and assignment funnels through assign, which releases the old block first. Each
 * block carries a trailing zero, so utf8 can hand it out as a C string.
 */
#include "support/guardedsecret.h"

#include <sodium.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace ladora {

namespace {

bool sodiumReady()
{
    // sodium_init runs once, on first use; if it fails, every secret goes to the heap.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

GuardedSecret::GuardedSecret(const QString& plain)
{
    QByteArray bytes = plain.toUtf8();
    assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The temporary UTF-8 copy is wiped so the password does not linger in freed heap memory; the
    // QString passed in is not touched.
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

GuardedSecret::GuardedSecret(const GuardedSecret& other)
{
    assign(other.m_data, other.m_size);
}

// The moved-from object ends empty with m_guarded false, so its destructor frees nothing.
GuardedSecret::GuardedSecret(GuardedSecret&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_guarded(std::exchange(other.m_guarded, false))
{
}

GuardedSecret& GuardedSecret::operator=(const GuardedSecret& other)
{
    // Without this check, assign would release the source before copying it.
    if (this != &other)
        assign(other.m_data, other.m_size);
    return *this;
}

GuardedSecret& GuardedSecret::operator=(GuardedSecret&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_guarded = std::exchange(other.m_guarded, false);
    }
    return *this;
}

GuardedSecret::~GuardedSecret()
{
    release();
}

void GuardedSecret::assign(const char* data, std::size_t size)
{
    release();
    // Empty or null input leaves the object empty, without a block.
    if (size == 0 || !data)
        return;
    // sodium_malloc fails when the locked-memory limit is reached; the password then lives on the
    // heap and is still wiped when it goes.
    char* block = sodiumReady() ? static_cast<char*>(sodium_malloc(size + 1)) : nullptr;
    m_guarded = block != nullptr;
    if (!block)
        block = static_cast<char*>(std::malloc(size + 1));
    // When both allocations fail, the object stays empty.
    if (!block)
        return;
    std::memcpy(block, data, size);
    block[size] = 0;
    m_data = block;
    m_size = size;
}

void GuardedSecret::release()
{
    if (!m_data)
        return;
    if (m_guarded) {
        // sodium_free wipes the guarded block itself before freeing it.
        sodium_free(m_data);
    } else {
        sodium_memzero(m_data, m_size);
        std::free(m_data);
    }
    m_data = nullptr;
    m_size = 0;
    m_guarded = false;
}

const char* GuardedSecret::utf8() const
{
    // An empty secret yields a string literal, so callers never receive a null pointer.
    return m_data ? m_data : "";
}

QString GuardedSecret::toString() const
{
    return m_data ? QString::fromUtf8(m_data, static_cast<qsizetype>(m_size)) : QString();
}

bool GuardedSecret::operator==(const GuardedSecret& other) const
{
    if (m_size != other.m_size)
        return false;
    // Sizes are compared first, and two empty secrets are equal; sodium_memcmp takes the same time
    // wherever the bytes differ.
    return m_size == 0 || sodium_memcmp(m_data, other.m_data, m_size) == 0;
}

} // namespace ladora
