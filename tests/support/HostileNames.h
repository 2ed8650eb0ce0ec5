#pragma once

// Names a damaged or hostile data file could hand a loader to reach beyond
// the base folder.

#include <string>
#include <vector>

namespace TestSupport
{

// Names that try to reach target, a file in the parent of the base folder
// (absoluteTarget on disk), or other places outside the base folder. Every
// one must be refused. inside names a file under the base folder; the NUL
// case hides a climb behind it.
std::vector<std::string> NamesLeavingTheBase(const std::string& target,
                                             const std::string& absoluteTarget,
                                             const std::string& inside);

// 4,000 characters: no file has such a name.
std::string VeryLongName();

} // namespace TestSupport
