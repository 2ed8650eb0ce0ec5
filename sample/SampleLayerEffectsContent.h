#pragma once

// The sample's scene layer effects: snow and a glow in the main menu, rain,
// an eye following the cursor, a glow and sparkles over the crate at the
// harbour, with the drop strips and the pupil they draw.

#include <filesystem>

namespace SampleContent
{

// Adds the effects to the menu scene written before it, and with testWorld
// to the harbour's.
void WriteLayerEffectsContent(const std::filesystem::path& folder, bool testWorld);

} // namespace SampleContent
