/*
 * Builds the elements barrier's scene layers and its state file's bytes. Layers lists each tile
 * twice (the tile and its hidden inner light), then the five buttons with two hidden lights each,
 * then the five glows. ButtonPoint returns the centre of the square Layers gives each button.
 * BlobBytes writes the Blob's fields raw, and StateFile puts the count in front of any bytes.
 */
#include "tests/support/minigames/ElementsBarrierContent.h"


#include "tests/support/minigames/MiniGameStateWriter.h"

namespace TestSupport::ElementsBarrierContent
{

namespace
{

constexpr const char* kTiles[16] = {
    "air_base_1/air_01_0",     "air_base_2/air_02_0",     "earth_base_3/earth_03_0",
    "earth_base_2/earth_02_0", "air_base_4/air_04_0",     "air_base_3/air_03_0",
    "earth_base_4/earth_04_0", "earth_base_1/earth_01_0", "fire_base_3/fire_03_0",
    "fire_base_2/fire_02_0",   "water_base_2/water_02_0", "water_base_3/water_03_0",
    "fire_base_4/fire_04_0",   "fire_base_1/fire_01_0",   "water_base_1/water_01_0",
    "water_base_4/water_04_0"};
constexpr const char* kButtons[5] = {"amul_fire", "amul_water", "amul_air", "amul_earth",
                                     "whirligig"};
constexpr float kButtonTop = 450.0f;
constexpr float kButtonLeft = 400.0f;
constexpr float kButtonStep = 60.0f;

// Appends the four bytes at value in memory order, so an int32 or a float goes in bit for bit.
void Put(std::string& bytes, const void* value)
{
    bytes.append(static_cast<const char*>(value), 4);
}

} // namespace

std::vector<std::pair<std::string, XmlAttributes>> Layers()
{
    std::vector<std::pair<std::string, XmlAttributes>> layers;
    for (const char* tile : kTiles)
    {
        const std::string path = tile;
        // The inner light's name is the tile's last part minus its last two characters, so
        // "air_base_1/air_01_0" adds "air_base_1/air_01_0/air_01".
        const std::string last = path.substr(path.rfind('/') + 1);
        layers.push_back({path, {{"size", "70 83"}}});
        layers.push_back(
            {path + "/" + last.substr(0, last.size() - 2), {{"size", "70 83"}, {"alpha", "0"}}});
    }
    for (int b = 0; b < 5; ++b)
    {
        const std::string name = kButtons[b];
        // Button 4 lies at x = 400 + 4 x 60 = 640, and std::to_string writes six decimals:
        // "640.000000 450.000000".
        const std::string position =
            std::to_string(kButtonLeft + kButtonStep * static_cast<float>(b)) + " " +
            std::to_string(kButtonTop);
        layers.push_back(
            {name + "_n",
             {{"position", position}, {"size", "40 40"}, {"alpha", b < 4 ? "0" : "1"}}});
        for (const char* light : {"_s", "_u"})
            layers.push_back({name + light, {{"size", "10 10"}, {"alpha", "0"}}});
    }
    for (const char* glow : {"glow_earth", "glow_air", "glow_water", "glow_fire", "whirligig_3"})
        layers.push_back({glow, {{"size", "10 10"}, {"alpha", "0"}}});
    // Fifty-two layers: 32 for the tiles, 15 for the buttons and 5 glows.
    return layers;
}

std::pair<float, float> ButtonPoint(int button)
{
    // 20 is half the 40-unit side, so button 2 gives (540, 470).
    return {kButtonLeft + kButtonStep * static_cast<float>(button) + 20.0f, kButtonTop + 20.0f};
}

std::string BlobBytes(const Blob& blob)
{
    std::string bytes;
    Put(bytes, &blob.phase);
    Put(bytes, &blob.timer);
    Put(bytes, &blob.block);
    Put(bytes, &blob.zero);
    // 4 + 16 + 8 = 28 four-byte values, the header's 112 bytes.
    for (const std::int32_t tile : blob.board)
        Put(bytes, &tile);
    for (const float value : blob.starts)
        Put(bytes, &value);
    return bytes;
}

std::string StateFile(const std::string& bytes)
{
    // Counts whatever bytes it is given, so a shortened or altered blob still gets a matching
    // count.
    return MiniGameStateWriter::IntArray(static_cast<std::int32_t>(bytes.size()), {}) + bytes;
}

} // namespace TestSupport::ElementsBarrierContent
