// Moves, as a header of a C++ library writes them.
#pragma once
#include <type_traits>

namespace lib {
template <typename T>
constexpr T&& forward(T& t) noexcept { return static_cast<T&&>(t); }
}
