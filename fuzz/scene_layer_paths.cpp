// Layer paths and "maps" values as scripts and scene files write them: the
// input is base, NUL, path, NUL, maps value. A case that does not end fails
// on the fuzzer's time limit; the checks catch cuts that went wrong.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/StringUtils.h"
#include "scenes/ResolveLayerPath.h"

namespace
{

std::string_view NextPart(std::string_view& rest)
{
    const std::size_t end = rest.find('\0');
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view base = NextPart(rest);
    const std::string_view path = NextPart(rest);
    const std::string_view maps = rest;

    const std::string key = SceneTools::ResolveLayerPath(base, path);
    // Nothing is ever added beyond the base's folder, one "/" and the path,
    // and every ".." from position 2 on has been cut.
    if (key.size() > base.size() + path.size() + 1)
        __builtin_trap();
    if (!base.empty() && !path.empty() && key.find("..", 2) != std::string::npos)
        __builtin_trap();

    std::string graphic(maps);
    ZephraEngine::RemoveNonGraphic(graphic);
    const auto names = SceneTools::SplitLayerMaps(maps);
    std::size_t total = 0;
    for (const std::string& name : names)
    {
        if (name.find('|') != std::string::npos ||
            std::any_of(name.begin(), name.end(),
                        [](char c) { return !ZephraEngine::IsNarrowGraphic(c); }))
            __builtin_trap();
        total += name.size();
    }
    if (total > graphic.size())
        __builtin_trap();
    return 0;
}
