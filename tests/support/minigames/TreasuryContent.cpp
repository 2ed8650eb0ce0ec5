/*
 * Builds the treasury's test content: a pack whose caps all point into one three-cell strip,
 * configuration text listing caps and links, two ready layouts, and the state file's bytes. Each
 * frame takes its texture column from a cell index. Its pack offset is a fixed normal place plus
 * that frame's offset, so the use and select frames sit a few pixels from the normal one. The
 * state bytes are a little-endian count followed by each point's raw float bits.
 */
#include "tests/support/minigames/TreasuryContent.h"

#include <bit>
#include <cmath>

namespace TestSupport::TreasuryContent
{

namespace
{

// Every frame's offset starts here; adding kUseOffset puts a use frame at (198, 197).
constexpr ContentKit::Point kNormalAt{200.0f, 200.0f};

PackFrameSpec Frame(int cell, const ContentKit::Point& offset)
{
    PackFrameSpec frame;
    // The atlas is three cap squares wide, so cell 1 spans u from 1/3 to 2/3; only u is set here.
    frame.minU = static_cast<float>(cell) / 3.0f;
    frame.maxU = static_cast<float>(cell + 1) / 3.0f;
    frame.offsetX = kNormalAt.x + offset.x;
    frame.offsetY = kNormalAt.y + offset.y;
    frame.width = kCapSide;
    frame.height = kCapSide;
    return frame;
}

void PutInt(std::string& bytes, std::uint32_t value)
{
    // The lowest byte goes first, so 1 becomes 01 00 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(value >> shift));
}

std::string Pair(float x, float y)
{
    // std::to_string prints six decimals, so 100 becomes "100.000000".
    return std::to_string(x) + " " + std::to_string(y);
}

} // namespace

std::vector<PackLayerSpec> PackLayers(int caps)
{
    std::vector<PackLayerSpec> layers;
    // Every cap gets the same three frames; only the layer names carry the cap's number.
    for (int i = 0; i < caps; ++i)
    {
        const std::string number = std::to_string(i);
        layers.push_back({"normal_" + number, 0.0f, {Frame(0, {0.0f, 0.0f})}});
        layers.push_back({"use_" + number, 0.0f, {Frame(1, kUseOffset)}});
        layers.push_back({"select_" + number, 0.0f, {Frame(2, kSelectOffset)}});
    }
    return layers;
}

Picture PackAtlas()
{
    Picture atlas;
    atlas.width = kCapSide * 3;
    atlas.height = kCapSide;
    // Every byte starts at 0xFF, and the loop below overwrites only red, green and blue, so alpha
    // stays opaque.
    atlas.rgba.assign(std::size_t(atlas.width) * atlas.height * 4, 0xFF);
    const std::uint32_t colours[3] = {kNormalColour, kUseColour, kSelectColour};
    for (std::uint32_t y = 0; y < atlas.height; ++y)
        for (std::uint32_t x = 0; x < atlas.width; ++x)
        {
            // The integer division picks the column: x from 0 to 31 is normal, 32 to 63 use, 64 to
            // 95 select.
            const std::uint32_t colour = colours[x / kCapSide];
            std::uint8_t* pixel = atlas.At(x, y);
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
        }
    return atlas;
}

std::string Config(const std::vector<Cap>& caps, const Links& links)
{
    // Both counts come from the vectors' sizes.
    std::string text = "<treasury caps_number=\"" + std::to_string(caps.size()) +
                       "\" links_number=\"" + std::to_string(links.size()) + "\">";
    for (std::size_t i = 0; i < caps.size(); ++i)
        text += "<cap" + std::to_string(i) + " position=\"" +
                Pair(caps[i].position.x, caps[i].position.y) + "\" final=\"" +
                Pair(caps[i].final.x, caps[i].final.y) + "\"/>";
    for (std::size_t i = 0; i < links.size(); ++i)
        text += "<link" + std::to_string(i) + " caps=\"" + std::to_string(links[i].first) + " " +
                std::to_string(links[i].second) + "\"/>";
    return text + "</treasury>";
}

std::string Triangle()
{
    // Each cap's final place equals its starting place.
    return Config({{{100.0f, 100.0f}, {100.0f, 100.0f}},
                   {{300.0f, 100.0f}, {300.0f, 100.0f}},
                   {{200.0f, 300.0f}, {200.0f, 300.0f}}},
                  {{0, 1}, {1, 2}, {2, 0}});
}

std::vector<Cap> StarCaps()
{
    // Cap k ends on the corner its place in the star's order 0-2-4-1-3
    // names, so the links run round a pentagon; the final corners lie on a
    // wider circle, turned half a corner, far from every starting place.
    const int corner[5] = {0, 3, 1, 4, 2};
    const auto at = [](double turn, double radius)
    {
        // Turn 0 points along +y: at(0, 120) gives (300, 370). Rounding keeps the places whole
        // pixels.
        const double angle = 2.0 * 3.14159265358979 * turn / 5.0;
        return ContentKit::Point{static_cast<float>(std::round(300.0 + radius * std::sin(angle))),
                                 static_cast<float>(std::round(250.0 + radius * std::cos(angle)))};
    };
    std::vector<Cap> caps;
    for (int k = 0; k < 5; ++k)
        caps.push_back({at(k, 120.0), at(corner[k] + 0.5, 180.0)});
    return caps;
}

Links StarLinks()
{
    return {{0, 2}, {2, 4}, {4, 1}, {1, 3}, {3, 0}};
}

std::string State(const std::vector<ContentKit::Point>& positions)
{
    return State(static_cast<std::int32_t>(positions.size()), positions);
}

// The count is written as given, even when it differs from the number of points, which follow
// regardless.
std::string State(std::int32_t count, const std::vector<ContentKit::Point>& positions)
{
    std::string bytes;
    PutInt(bytes, static_cast<std::uint32_t>(count));
    for (const ContentKit::Point& point : positions)
    {
        // bit_cast writes the float's bit pattern unchanged, so 1.0f is written as 00 00 80 3F.
        PutInt(bytes, std::bit_cast<std::uint32_t>(point.x));
        PutInt(bytes, std::bit_cast<std::uint32_t>(point.y));
    }
    return bytes;
}

} // namespace TestSupport::TreasuryContent
