#pragma once

// The packed form of a content tree: everything under "data" goes into
// "data/pack0.pak" (ZEPAK, names sorted), which the game mounts under
// "data\"; the loose data files go. Logos and extras stay loose.

#include <filesystem>

namespace SampleContent
{

constexpr const char* kDataPackName = "pack0.pak";

// Throws std::runtime_error when the pack cannot be written.
void PackData(const std::filesystem::path& root);

} // namespace SampleContent
