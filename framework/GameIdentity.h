#pragma once

// What the loader knows of the installation before the engine exists; the
// game base takes it as one record, so texts of the same type cannot swap.

#include <cstdint>
#include <string>

namespace GameFramework
{

struct GameIdentity
{
    std::wstring maker;
    std::wstring title;
    std::int32_t version = 1;
    // Lower-case letters a to z, never empty.
    std::string distributor = "default";
    // "SOFTWARE\" + maker + "\" + title.
    std::wstring registryKey;
    std::uint32_t restoreMessage = 0;
    // No trailing separator.
    std::wstring installFolder;
};

} // namespace GameFramework
