/*
 * Builds the rotation puzzle's test content in code: a texture pack with four layers per piece, a
 * flat-coloured atlas of four cells, and the XML configuration. PackLayers frames each piece's
 * image, glow, light and on-place layers from one atlas cell each, placed at RightPlace. Config
 * refers to those same layer names and starts each piece at StartPosition. Spec sets the values
 * and may name one element or first-piece attribute to leave out, so tests can feed incomplete
 * configurations.
 */
#include "tests/support/minigames/RotationContent.h"

namespace TestSupport::RotationContent
{

namespace
{

// How far the glow and light frames reach past the image on every side; with a 60 x 20 image they
// are 70 x 30, which still fits a 128 x 32 cell.
constexpr float kHalo = 5.0f;
// A sprite's size is its frame's share of the atlas, so the atlas keeps
// power-of-two sides: a frame is cut from its cell's corner.
constexpr std::uint32_t kCellWidth = 128;
constexpr std::uint32_t kCellHeight = 32;
// Cell order matches Frame's cell argument: 0 image, 1 glow, 2 light, 3 on place.
const std::uint32_t kCellColours[] = {kImageColour, kGlowColour, kLightColour, kOnPlaceColour};

PackFrameSpec Frame(int cell, float x, float y, float width, float height)
{
    PackFrameSpec frame;
    frame.minU = static_cast<float>(cell) * 0.25f;
    frame.maxU = frame.minU + width / static_cast<float>(kCellWidth * 4);
    frame.maxV = height / static_cast<float>(kCellHeight);
    frame.offsetX = x;
    frame.offsetY = y;
    frame.width = static_cast<std::uint32_t>(width);
    frame.height = static_cast<std::uint32_t>(height);
    return frame;
}

std::string Element(const std::string& name, const std::string& text, const std::string& omit)
{
    // Writes one indented element line, or nothing when its name is the one to omit.
    return name == omit ? "" : "  <" + name + ">" + text + "</" + name + ">\n";
}

} // namespace

Point RightPlace(int piece)
{
    // Right places lie along y = 400 in 150-unit steps: piece 0 at x 100, piece 3 at x 550.
    return {100.0f + 150.0f * static_cast<float>(piece), 400.0f};
}

Point StartPosition(int piece)
{
    const Point place = RightPlace(piece);
    // Start is 250 units lower in y, e.g. piece 2 starts at (400, 150).
    return {place.x, place.y - 250.0f};
}

std::vector<PackLayerSpec> PackLayers()
{
    std::vector<PackLayerSpec> layers;
    // Four layers per piece in the order image, glow, light, on place, so 16 layers for four
    // pieces.
    for (int i = 0; i < kPieces; ++i)
    {
        const Point at = RightPlace(i);
        const std::string name = "p" + std::to_string(i);
        const float haloWidth = kImageWidth + 2 * kHalo;
        const float haloHeight = kImageHeight + 2 * kHalo;
        layers.push_back({name, 0.0f, {Frame(0, at.x, at.y, kImageWidth, kImageHeight)}});
        layers.push_back(
            {name + "_glow", 0.0f, {Frame(1, at.x - kHalo, at.y - kHalo, haloWidth, haloHeight)}});
        layers.push_back(
            {name + "_light", 0.0f, {Frame(2, at.x - kHalo, at.y - kHalo, haloWidth, haloHeight)}});
        layers.push_back({name + "_on", 0.0f, {Frame(3, at.x, at.y, kImageWidth, kImageHeight)}});
    }
    return layers;
}

Picture PackAtlas()
{
    Picture atlas;
    atlas.width = kCellWidth * 4;
    atlas.height = kCellHeight;
    // Every byte starts at 0xFF so alpha stays opaque; the loop then overwrites only the RGB
    // bytes.
    atlas.rgba.assign(std::size_t(atlas.width) * atlas.height * 4, 0xFF);
    for (std::uint32_t y = 0; y < atlas.height; ++y)
        for (std::uint32_t x = 0; x < atlas.width; ++x)
        {
            // x / 128 picks the cell, 0 to 3, across the 512-pixel width.
            const std::uint32_t colour = kCellColours[x / kCellWidth];
            std::uint8_t* pixel = atlas.At(x, y);
            // Splits 0xRRGGBB into bytes; e.g. 0xC04040 gives 192, 64, 64.
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
        }
    return atlas;
}

std::string Config(const Spec& spec)
{
    const std::string& omit = spec.omit;
    std::string text = "<rotation>\n";
    text += Element("activation_var", kActivationVariable, omit);
    text += "  <!-- radii in cursor travel -->\n";
    text += Element("drag_radius", std::to_string(spec.dragRadius), omit);
    text += Element("place_radius", std::to_string(spec.placeRadius), omit);
    text += Element("need_rotation", spec.needRotation ? "1" : "0", omit);
    text += Element("battle_field", spec.battleField, omit);
    // Omitting "pieces" drops the whole block, while omitting "pack_name" drops only that
    // attribute.
    if (omit != "pieces")
    {
        text += "  <pieces";
        if (omit != "pack_name")
            text += " pack_name=\"" + std::string(kPackName) + "\"";
        text += ">\n";
        for (std::size_t i = 0; i < spec.pieces.size(); ++i)
        {
            const PieceSpec& piece = spec.pieces[i];
            const std::string name = "p" + std::to_string(i);
            const Point start = StartPosition(static_cast<int>(i));
            const auto attribute = [&](const std::string& key, const std::string& value)
            { return i == 0 && key == omit ? "" : " " + key + "=\"" + value + "\""; };
            text += "    <piece" + attribute("image", name) + attribute("glow", name + "_glow") +
                    attribute("light", name + "_light") + attribute("on_place", name + "_on") +
                    attribute("start_position",
                              std::to_string(start.x) + " " + std::to_string(start.y));
            // show and start_rotation are written only when set, and show defaults to on in
            // PieceSpec.
            if (piece.shown)
                text += " show=\"1\"";
            if (!piece.startRotation.empty())
                text += " start_rotation=\"" + piece.startRotation + "\"";
            // Puts a text run after each piece, among the nodes a reader must step over.
            text += "/>\n    text between pieces\n";
        }
        text += "  </pieces>\n";
    }
    if (omit != "sounds")
        text += "  <sounds>\n  " + Element("rotate", kRotateSound, omit) + "  " +
                Element("right_place", kRightPlaceSound, omit) + "  </sounds>\n";
    return text + "</rotation>\n";
}

} // namespace TestSupport::RotationContent
