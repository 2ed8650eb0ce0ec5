#pragma once

// The screen saver's own content: the alley scene (two wall tiles, a lamp
// glowing on a looping fade, a cat walking on a four-frame texture pack,
// windows flickering when the scene's script fires their events), the
// common list, the console picture and font, and a few texts. No sounds.
// The saver carries it as a pack appended to its program.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PackWriter.h"

namespace SampleContent
{

// The alley's files, loose, below folder ("data/scenes/alley/...").
void WriteSaverContent(const std::filesystem::path& folder, const std::string& fontFace);

// Every file below dataFolder as a pack entry named relative to it, in
// sorted order.
std::vector<TestSupport::PackItem> PackItemsUnder(const std::filesystem::path& dataFolder);

// The pack of the content with its trailer (length and "APC"), ready to
// append to the program. workFolder receives the loose files first.
std::string MakeSaverPackTail(const std::filesystem::path& workFolder, const std::string& fontFace);

} // namespace SampleContent
