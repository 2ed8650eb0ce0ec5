/*
 * Builds the runes puzzle's scene layers, shader colours and state blob in code. DotCentre and
 * LayerCentre give fixed centres, which Layers turns into square boxes through Box. Shaders pairs
 * each stroke shader name with its StrokeColour, next to the tool colours. State writes the save
 * blob as little-endian int32 values, with a count that can be forced to disagree with the colours
 * that follow.
 */
#include "tests/support/minigames/RunesContent.h"

#include <stdexcept>

namespace TestSupport::RunesContent
{

namespace
{

// Half sides: dots are 16 x 16, the other layers 40 x 40.
constexpr float kHalfDot = 8.0f;
constexpr float kHalfLayer = 20.0f;
constexpr const char* kColourNames[3] = {"blue", "green", "red"};
// Indexed [colour code - 1][highlighted], in the same order as kColourNames: blue, green, red.
constexpr std::uint32_t kStrokeColours[3][2] = {
    {0x2040E0, 0x80A0FF}, {0x20C040, 0xA0FFA0}, {0xE02020, 0xFF9090}};

void AppendInt(std::string& bytes, std::int32_t value)
{
    // Writes four bytes, least significant first, whatever the host byte order; -1 becomes four
    // 0xFF bytes.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

std::string Number(float value)
{
    // std::to_string of a float prints six decimals, e.g. "125.000000".
    return std::to_string(value);
}

XmlAttributes Box(const Point& centre, float half, const std::string& shader,
                  const std::string& colour)
{
    // Position is the top-left corner; e.g. dot 1 at (125, 425) with half 8 gives position 117 417
    // and size 16 16.
    XmlAttributes attributes = {
        {"position", Number(centre.x - half) + " " + Number(centre.y - half)},
        {"size", Number(2.0f * half) + " " + Number(2.0f * half)},
        {"color", colour}};
    if (!shader.empty())
        attributes.emplace_back("shader", shader);
    return attributes;
}

std::string TwoDigits(int value)
{
    // 5 gives "05", 12 gives "12".
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

Point DotCentre(int id)
{
    // An outer ring of twelve dots and an inner one of eight, so that no
    // stroke runs along another or across a dot.
    static constexpr Point kCentres[20] = {
        {125.0f, 425.0f}, {350.0f, 550.0f}, {480.0f, 517.0f}, {575.0f, 425.0f}, {220.0f, 517.0f},
        {350.0f, 425.0f}, {610.0f, 300.0f}, {575.0f, 175.0f}, {463.0f, 362.0f}, {237.0f, 362.0f},
        {290.0f, 300.0f}, {410.0f, 300.0f}, {463.0f, 238.0f}, {480.0f, 83.0f},  {350.0f, 175.0f},
        {90.0f, 300.0f},  {237.0f, 238.0f}, {350.0f, 50.0f},  {220.0f, 83.0f},  {125.0f, 175.0f}};
    // The table is read at id - 1, so id must be 1 to 20.
    return kCentres[id - 1];
}

Point LayerCentre(const std::string& name)
{
    if (name == "chalk_red")
        return {730.0f, 520.0f};
    if (name == "chalk_blue")
        return {730.0f, 440.0f};
    if (name == "chalk_green")
        return {730.0f, 360.0f};
    if (name == "tryapka")
        return {730.0f, 200.0f};
    if (name == "active_zone_go_back")
        return {30.0f, 570.0f};
    if (name == "active_zone_sub_book")
        return {730.0f, 40.0f};
    // The prefix admits only "rune_selection_01" to "_09"; substr(15) takes the digits after
    // "rune_selection_", e.g. "03" gives y 180.
    if (name.rfind("rune_selection_0", 0) == 0)
        return {30.0f, 60.0f * static_cast<float>(std::stoi(name.substr(15)))};
    // Any other name throws std::invalid_argument.
    throw std::invalid_argument("no runes layer " + name);
}

std::vector<std::pair<std::string, XmlAttributes>> Layers()
{
    std::vector<std::pair<std::string, XmlAttributes>> layers;
    layers.emplace_back("parent_lines", XmlAttributes{{"position", "0 0"}, {"size", "1 1"}});
    // Dots "d_01" to "d_20", each drawn with the "dot" shader.
    for (int id = 1; id <= 20; ++id)
        layers.emplace_back("parent_dots/d_" + TwoDigits(id),
                            Box(DotCentre(id), kHalfDot, "dot", "1 1 1 1"));
    for (const char* name : {"chalk_red", "chalk_blue", "chalk_green", "tryapka",
                             "active_zone_go_back", "active_zone_sub_book"})
        layers.emplace_back(name, Box(LayerCentre(name), kHalfLayer, "", "1 1 1 1"));
    for (int symbol = 1; symbol <= 6; ++symbol)
    {
        const std::string selection = "rune_selection_" + TwoDigits(symbol);
        layers.emplace_back(selection, Box(LayerCentre(selection), kHalfLayer, "", "1 1 1 1"));
        // Symbols and glows start unseen, off the floor's corner.
        const Point corner{700.0f + 10.0f * static_cast<float>(symbol), 280.0f};
        // Rune and glow are 8 x 8 with alpha 0, at x 710 to 760 and y 280 for symbols 1 to 6.
        layers.emplace_back("rune_" + TwoDigits(symbol), Box(corner, 4.0f, "", "1 1 1 0"));
        layers.emplace_back("rglow_" + TwoDigits(symbol), Box(corner, 4.0f, "", "1 1 1 0"));
    }
    return layers;
}

std::vector<std::pair<std::string, std::uint32_t>> Shaders()
{
    std::vector<std::pair<std::string, std::uint32_t>> shaders = {
        {"dot", 0xFFFFFF},
        {"orsas_room_minigame/chalk", 0xF0F0F0},
        {"orsas_room_minigame/chalk_light", 0xFFFF80},
        {"orsas_room_minigame/eraser", 0x806040}};
    // Each colour adds its plain shader, then the highlighted "2" one, e.g. "line_blue", then
    // "line_blue2".
    for (int colour = 1; colour <= 3; ++colour)
    {
        const std::string name =
            std::string("orsas_room_minigame/line_") + kColourNames[colour - 1];
        shaders.emplace_back(name, StrokeColour(colour, false));
        shaders.emplace_back(name + "2", StrokeColour(colour, true));
    }
    return shaders;
}

std::uint32_t StrokeColour(int colour, bool highlighted)
{
    // Colour code must be 1 to 3, as the table is read at colour - 1.
    return kStrokeColours[colour - 1][highlighted ? 1 : 0];
}

std::string State(const Blob& blob)
{
    std::string bytes;
    AppendInt(bytes, blob.mode);
    // A negative count writes the real number of colours; any other count is written as given. The
    // default 32 colours make a 144-byte blob: 4 + 4 + 128 + 4 + 4.
    AppendInt(bytes,
              blob.count >= 0 ? blob.count : static_cast<std::int32_t>(blob.ribColours.size()));
    for (const std::int32_t colour : blob.ribColours)
        AppendInt(bytes, colour);
    AppendInt(bytes, blob.selectedColour);
    AppendInt(bytes, blob.runeInHand);
    return bytes;
}

} // namespace TestSupport::RunesContent
