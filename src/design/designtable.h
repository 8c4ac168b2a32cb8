#pragma once
#include <array>
#include <cstddef>

namespace ladora {

inline constexpr std::size_t kDesignVarCount = 1456;
inline constexpr std::size_t kGlobalVarCount = 159;

// One design variable: its key in the design files and its built-in default (UTF-8).
struct DesignVarDef
{
    const char* name;
    const char* defaultValue;
};

// The design variables in the order of the design file; a load reads them in this order.
const std::array<DesignVarDef, kDesignVarCount>& designVarTable();
// The keys of the globals file (shop titles, header/footer/frame texts and pictures, hyperlinks); all
// empty by default.
const std::array<const char*, kGlobalVarCount>& globalVarNames();

} // namespace ladora
