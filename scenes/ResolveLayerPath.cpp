/*
 * Turns a layer reference written relative to a base layer into a path from the scene's top. The
 * text is first anchored at the top, as a sibling of base or as a child of it, then each ".."
 * found from position 2 on is cancelled together with the component before it.
 */
#include "scenes/ResolveLayerPath.h"

#include "engine/core/StringUtils.h"

namespace SceneTools
{

std::string ResolveLayerPath(std::string_view base, std::string_view path)
{
    if (base.empty() || path.empty())
        return std::string(path);

    std::string result;
    if (path.front() == '/')
    {
        result = path.substr(1);
    }
    else
    {
        const std::size_t slash = base.rfind('/');
        const std::string_view head =
            slash == std::string_view::npos ? std::string_view() : base.substr(0, slash);
        const std::string_view last =
            slash == std::string_view::npos ? base : base.substr(slash + 1);
        // With base "a/b", "./c" becomes "b/c" and "c" stays "c"; the head "a" is then prefixed,
        // giving "a/b/c" and "a/c".
        if (path.substr(0, 2) == "./")
            result = std::string(last) + std::string(path.substr(1));
        else
            result = path;
        if (!head.empty())
            result = std::string(head) + "/" + result;
    }

    // Every cut removes at least the "..", so the loop ends.
    for (std::size_t dots = result.find("..", 2); dots != std::string::npos;
         dots = result.find("..", 2))
    {
        // The "/" before the component that precedes "..": from there
        // through "..", or from the start when there is none, then also the
        // "/" behind.
        const std::size_t previous = dots >= 2 ? result.rfind('/', dots - 2) : std::string::npos;
        // With base "a/b" and path "../x" the result is "a/../x": no "/" precedes "a", so the cut
        // runs from 0 through ".." and the "/" after it, leaving "x".
        if (previous == std::string::npos)
        {
            std::size_t end = dots + 2;
            if (end < result.size() && result[end] == '/')
                ++end;
            result.erase(0, end);
        }
        else
        {
            // In "p/q/../r" previous is 1, so "/q/.." is erased and "p/r" remains.
            result.erase(previous, dots + 2 - previous);
        }
    }
    return result;
}

std::vector<std::string> SplitLayerMaps(std::string_view value)
{
    std::string text(value);
    ZephraEngine::RemoveNonGraphic(text);
    std::vector<std::string> names;
    ZephraEngine::Split(text, '|', names);
    return names;
}

} // namespace SceneTools
