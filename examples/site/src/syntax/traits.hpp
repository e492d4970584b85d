// traits.hpp: keywords inside names stay names.
#pragma once
#include <string>
#include <type_traits>

#if 0
int unused;  // dead code: a comment to the reader
#endif

template <typename T>
using enable_if_integral_t =
    std::enable_if_t<std::is_integral_v<T>, int>;

template <typename T, enable_if_integral_t<T> = 0>
constexpr bool is_small(T value) noexcept
{
    return value < 1'000;  // a digit separator, not a quote
}

inline const std::string kUsage = R"usage(
usage: traits [--if] [--for N]  // not a comment
)usage";
