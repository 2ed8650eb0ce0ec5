#pragma once

// Checks on names that come from files a player can download or edit. A
// content path must stay under the base folder; a name that becomes a file
// or folder we write must be one harmless component.

#include <string>

namespace ZephraEngine
{

// The canonical form of a content path: "/" becomes "\", doubled separators
// count as one, "." parts and "part\.." pairs fold away, a trailing separator
// goes. One leading "\" (the base folder itself) is kept, since a pack in the
// base folder serves only paths written that way. Throws FileError naming the
// path when it is absolute (a leading "/" or two leading separators, a drive
// letter), holds a NUL character (or, wide, a character no native name can
// hold), or climbs above its start with "..". A narrow path is checked again
// once converted, as the conversion drops bytes it cannot decode.
std::string CheckContentPath(const std::string& path);
std::wstring CheckContentPath(const std::wstring& path);

// True when name is one safe file or folder name: not empty, not ".", and
// without "\", "/", ":", control characters, characters no native name can
// hold, or "..".
bool IsSafeFileName(const std::wstring& name);
// IsSafeFileName; a refused name is logged at the error level.
bool CheckFileName(const std::wstring& name);

} // namespace ZephraEngine
