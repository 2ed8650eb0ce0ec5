#pragma once

// The rocks-and-baskets game's content made in code: every layer it names
// (the fifteen places on a 26-frame moving model, the three tongs with
// their glow and held rock on a 31-frame one, the click layers), the rock
// shaders' two looks, and "Spiders.mgs" written from its byte layout.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ModelFiles.h"
#include "tests/support/SceneXml.h"

namespace TestSupport::SpidersContent
{

inline constexpr const char* kPlaceModel = "rocks/place";
inline constexpr const char* kTongsModel = "rocks/tongs";
inline constexpr const char* kTongsShader = "rocks/tongs";
inline constexpr const char* kGlowShader = "rocks/glow";
inline constexpr std::uint32_t kPlaceFrames = 26;
inline constexpr std::uint32_t kTongsFrames = 31;
// Frames a second of both models.
inline constexpr float kModelSpeed = 20.0f;
inline constexpr const char* kRockShaders[15] = {
    "university_hallway_sub_doors_to_the_park/rock_gold_1",
    "university_hallway_sub_doors_to_the_park/rock_gold_2",
    "university_hallway_sub_doors_to_the_park/rock_gold_3",
    "university_hallway_sub_doors_to_the_park/rock_gold_4",
    "university_hallway_sub_doors_to_the_park/rock_gold_5",
    "university_hallway_sub_doors_to_the_park/rock_bronze_1",
    "university_hallway_sub_doors_to_the_park/rock_bronze_2",
    "university_hallway_sub_doors_to_the_park/rock_bronze_3",
    "university_hallway_sub_doors_to_the_park/rock_bronze_4",
    "university_hallway_sub_doors_to_the_park/rock_bronze_5",
    "university_hallway_sub_doors_to_the_park/rock_silver_1",
    "university_hallway_sub_doors_to_the_park/rock_silver_2",
    "university_hallway_sub_doors_to_the_park/rock_silver_3",
    "university_hallway_sub_doors_to_the_park/rock_silver_4",
    "university_hallway_sub_doors_to_the_park/rock_silver_5"};

// A 20 x 20 quad that moves one unit right a frame.
ZemlfModel MovingQuad(std::uint32_t frames);
// Rock r's two looks (0xRRGGBB): wrong place, right place.
std::array<std::uint32_t, 2> RockColours(int rock);
// Four frames each, all different.
std::vector<std::uint32_t> TongsColours();
std::vector<std::uint32_t> GlowColours();

// Every layer in scene order, the click layers last (on top).
std::vector<std::pair<std::string, XmlAttributes>> Layers();
// Where place k of basket b stands at rest on frame 0.
std::pair<float, float> PlacePoint(int basket, int place);
// The middle of "selection_center" (-1), "selection_<basket>" (kind 0) or
// "active_zone_tong_<basket>" (kind 1).
std::pair<float, float> ClickPoint(int kind, int basket);

struct Blob
{
    struct Basket
    {
        std::int32_t tongsState = 1;
        std::int32_t tongsRock = -1;
        std::int32_t rotation = 0;
        std::array<std::int32_t, 5> modes{};
        std::array<std::int32_t, 5> rocks{};
    };
    std::int32_t tongsRotation = 0;
    std::array<Basket, 3> baskets = {{{1, -1, 0, {}, {10, 5, 11, 6, 4}},
                                      {1, -1, 0, {}, {14, 0, 12, 1, 8}},
                                      {1, -1, 0, {}, {13, 3, 9, 2, 7}}}};
};
// The 160 bytes.
std::string BlobBytes(const Blob& blob);
// "Spiders.mgs": the byte count, then the bytes.
std::string StateFile(const std::string& bytes);

} // namespace TestSupport::SpidersContent
