#pragma once

// The elements barrier's content made in code: every layer it names (tiles
// with their inner lights, the five buttons with their lights, the glows)
// and its state file written from the byte layout.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/SceneXml.h"

namespace TestSupport::ElementsBarrierContent
{

// Tiles are 70 x 83 with their homes at the origin; the buttons are 40 x 40
// squares in a row below the board, the amulets hidden (alpha 0).
std::vector<std::pair<std::string, XmlAttributes>> Layers();
// The middle of button b (fire, water, air, earth, whirligig).
std::pair<float, float> ButtonPoint(int button);

struct Blob
{
    std::int32_t phase = 0;
    float timer = 0.0f;
    std::int32_t block = 0;
    std::int32_t zero = 0;
    std::array<std::int32_t, 16> board = {4, 12, 0, 10, 6, 2, 3, 14, 5, 13, 7, 15, 1, 11, 9, 8};
    std::array<float, 8> starts{};
};
// The 112 bytes.
std::string BlobBytes(const Blob& blob);
// "ElemBarier.mgs": the byte count, then the bytes.
std::string StateFile(const std::string& bytes);

} // namespace TestSupport::ElementsBarrierContent
