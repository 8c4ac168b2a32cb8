#pragma once
// Scope helpers of the explorer: a flag set for a scope and cleared on every way out (a flag already
// set stays with its owner), and the wait cursor.
#include "support/ui/waitcursor.h"

namespace ladora {

class FlagScope
{
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_owner(!flag) { m_flag = true; }
    ~FlagScope()
    {
        if (m_owner)
            m_flag = false;
    }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    bool wasSet() const { return !m_owner; }

private:
    bool& m_flag;
    bool m_owner;
};

} // namespace ladora
