/*
 * Returns fixed lists of names for path tests: climbs, roots, shares and absolute paths built
 * around target, plus a single over-long name.
 */
#include "tests/support/HostileNames.h"

namespace TestSupport
{

std::vector<std::string> NamesLeavingTheBase(const std::string& target,
                                             const std::string& absoluteTarget,
                                             const std::string& inside)
{
    // The NUL entry is built with std::string(1, '\0') because a "\0" inside a literal would end
    // that literal at the zero.
    return {
        "..\\" + target,
        "data\\..\\..\\" + target,
        "\\..\\" + target,
        "data/../../" + target,
        "data\\\\..\\..\\" + target,
        "\\\\host\\share\\" + target,
        "\\/" + target,
        "/etc/passwd",
        absoluteTarget,
        "C:\\" + target,
        "\\c:" + target,
        inside + std::string(1, '\0') + "..\\..\\" + target,
        // The byte FF decodes to nothing, leaving "..".
        ".\xFF.\\" + target,
    };
}

std::string VeryLongName()
{
    return std::string(4000, 'n');
}

} // namespace TestSupport
