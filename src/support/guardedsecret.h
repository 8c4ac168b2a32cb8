#pragma once
#include <QString>

#include <cstddef>

namespace ladora {

// A password held in libsodium's guarded memory: pages of its own, kept out of swap and out of core
// dumps, fenced by guard pages and wiped when freed. Copies get their own guarded pages.
class GuardedSecret
{
public:
    GuardedSecret() = default;
    GuardedSecret(const QString& plain); // NOLINT: a password field's text becomes a secret on assignment
    GuardedSecret(const GuardedSecret& other);
    GuardedSecret(GuardedSecret&& other) noexcept;
    GuardedSecret& operator=(const GuardedSecret& other);
    GuardedSecret& operator=(GuardedSecret&& other) noexcept;
    ~GuardedSecret();

    bool isEmpty() const { return m_size == 0; }
    // The UTF-8 bytes, zero-terminated; valid while the object lives and is not assigned to.
    const char* utf8() const;
    std::size_t size() const { return m_size; }
    // For the password box of a dialog, which keeps its own copy anyway.
    QString toString() const;

    bool operator==(const GuardedSecret& other) const;

private:
    void assign(const char* data, std::size_t size);
    void release();

    char* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_guarded = false;
};

} // namespace ladora
