#pragma once

// The shop's pictures, drawn with cairo: the room (shelves, a window, the
// counter, its door) and the things the player looks for. Each is drawn in
// the units of the layer that shows it, on a texture of powers of two, so it
// keeps its shape when the layer stretches it.

#include <filesystem>

namespace SampleContent
{

// Into the shop's scene folder; the miss cross into the common one beside it.
void WriteShopPictures(const std::filesystem::path& shop);

} // namespace SampleContent
