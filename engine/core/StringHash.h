#pragma once

// The hash of unordered containers keyed by text that are searched with a
// std::string_view or a std::string alike, without a copy of the key.

#include <cstddef>
#include <functional>
#include <string_view>

namespace ZephraEngine
{

struct StringHash
{
    using is_transparent = void;

    std::size_t operator()(std::string_view text) const noexcept
    {
        return std::hash<std::string_view>{}(text);
    }
};

} // namespace ZephraEngine
