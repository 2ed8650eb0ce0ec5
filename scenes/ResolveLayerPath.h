#pragma once

// Layer names as scripts and scene files write them: relative to a base
// layer, "./" for its children, a leading "/" for the scene's top, and ".."
// steps. The result is the key of the scene's path map; the lookup itself is
// the container's.

#include <string>
#include <string_view>
#include <vector>

namespace SceneTools
{

// An empty base or path leaves the path as it is. Otherwise a "/" at the
// front names the top; a plain name is a sibling of base, "./name" a child
// of it; each ".." at position 2 or later removes the part before it. A ".."
// at position 0 or 1 stays, so the lookup fails.
std::string ResolveLayerPath(std::string_view base, std::string_view path);

// The map names of a layer's "maps" value: blanks and control characters
// dropped, "|" at both ends trimmed, then split at every "|" (a doubled "|"
// gives an empty name).
std::vector<std::string> SplitLayerMaps(std::string_view value);

} // namespace SceneTools
