#pragma once

// The shop's pictures, drawn with cairo: the room (shelves, a window, the
// counter, its door) and the things the player looks for. Each is drawn in
// the units of the layer that shows it, on a texture of powers of two, so it
// keeps its shape when the layer stretches it.

#include <filesystem>
#include <string>

#include "tests/support/ImageFixtures.h"

namespace SampleContent
{

// The picture of the shop's shader of that name ("wall", "coin"...), empty
// for a name it has none for.
TestSupport::Picture ShopPicture(const std::string& name);
// Into the shop's scene folder; the miss cross into the common one beside it.
void WriteShopPictures(const std::filesystem::path& shop);

} // namespace SampleContent
