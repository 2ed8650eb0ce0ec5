#pragma once

// inventory.xml catalogues as the tests write them, and the big item's model
// file: a 64 x 64 quad over 31 morph frames, so every frame range of the
// big item can play.

#include <string>

#include "tests/support/ModelFiles.h"

namespace TestSupport
{

// Items of the sample catalogue (shaders in brackets):
//   key     single (key, key_big); zones: lock (condition "door='shut'",
//           animated, sound "sounds/unlock"), chest (no condition), lock
//           again (not animated); own sound "sounds/key"; offset (4, 6)
//   amulet  parts a, b, c (amulet_a, amulet_b, amulet_c); icons by count
//           1, 2, 3 (amulet_1 ... amulet_3); zone altar
//   lamp    icons by condition "b='1'" (lamp_b) and "a='1'" (lamp_a),
//           written b first; speeds 5 and 20; model "models/other"
//   coin    an empty "parts" element
std::string InventoryXml();

// The catalogue with one item: "<inventory>" + item + "</inventory>".
std::string InventoryXmlWith(const std::string& item);

// 31 frames of a quad from (-32, -32) to (32, 32).
ZemlfModel InventoryItemModel();

} // namespace TestSupport
