#pragma once

// The sample's particle effects, written by the effect-file writer of the
// test fixtures: a still glow whose particle never dies and a fountain of
// additive sparks.

#include <filesystem>

namespace SampleContent
{

// data\scenes\common\particles\glow.pyro and sparks.pyro below folder.
void WriteSampleEffects(const std::filesystem::path& folder);

} // namespace SampleContent
