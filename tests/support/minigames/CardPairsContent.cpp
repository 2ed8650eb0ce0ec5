/*
 * Builds every card-pairs file in memory: a 2048 x 128 atlas of flat vertical bands, the
 * texture-pack layer table whose UVs point into those bands, the scene XML that uses those frames,
 * and a layout. AtlasColour and PackLayers use the same column constants, so they must change
 * together. Columns 0–255 hold the four card frames, the next 24 bands of 32 columns hold the
 * pictures, and the place and button frames come after that.
 */
#include "tests/support/minigames/CardPairsContent.h"

#include "tests/support/ImageFixtures.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TexturePackWriter.h"

namespace TestSupport
{

namespace
{

constexpr std::uint32_t kAtlasWidth = 2048;
constexpr std::uint32_t kAtlasHeight = 128;
constexpr std::uint32_t kPictureSize = 32;
constexpr std::uint32_t kCardColumns = 4;
constexpr std::uint32_t kPicturesStart = 256;
// 256 + 24 × 32 = 1024 is the first column after the pictures.
constexpr std::uint32_t kSceneFramesStart = kPicturesStart + kMaxPictures * kPictureSize;
// The scene's own frames, 32 columns each: a panel place and a button.
constexpr std::uint32_t kSceneFrameWidth = 32;

std::string Pair(float x, float y)
{
    auto text = [](float value) { return std::to_string(static_cast<int>(value)); };
    return text(x) + " " + text(y);
}

std::string AsString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Column x of the atlas belongs to one frame; every frame is flat.
std::uint32_t AtlasColour(std::uint32_t x)
{
    static const std::uint32_t kCards[kCardColumns] = {kCardBackColour, kCardFaceColour,
                                                       kCardGlowColour, kTutorGlowColour};
    if (x < kPicturesStart)
        return kCards[x / static_cast<std::uint32_t>(kCardWidth)];
    if (x < kSceneFramesStart)
        return 0x400000u + (x - kPicturesStart) / kPictureSize * 0x080000u + 0x60A0u;
    // The 32 columns from 1024 take the place colour and every later column takes the button's, so
    // the 40-wide button frame is all button colour.
    return (x - kSceneFramesStart) / kSceneFrameWidth == 0 ? kPlaceColour : kButtonColour;
}

PackLayerSpec Frame(const std::string& name, std::uint32_t x, std::uint32_t width,
                    std::uint32_t height, float offsetX, float offsetY)
{
    PackFrameSpec frame;
    // U spans the frame's columns over the atlas width, and V always starts at row 0. A card at x
    // 64 maps to U 0.03125–0.0625 and V 0–0.625.
    frame.minU = static_cast<float>(x) / kAtlasWidth;
    frame.maxU = static_cast<float>(x + width) / kAtlasWidth;
    frame.minV = 0.0f;
    frame.maxV = static_cast<float>(height) / kAtlasHeight;
    frame.offsetX = offsetX;
    frame.offsetY = offsetY;
    frame.width = width;
    frame.height = height;
    return {name, 0.0f, {frame}};
}

std::vector<PackLayerSpec> PackLayers()
{
    const auto cardWidth = static_cast<std::uint32_t>(kCardWidth);
    const auto cardHeight = static_cast<std::uint32_t>(kCardHeight);
    std::vector<PackLayerSpec> layers = {
        Frame("card_0", 0, cardWidth, cardHeight, 0, 0),
        Frame("card_1", cardWidth, cardWidth, cardHeight, 0, 0),
        Frame("glow", 2 * cardWidth, cardWidth, cardHeight, 0, 0),
        Frame("tutor_glow", 3 * cardWidth, cardWidth, cardHeight, 0, 0),
        Frame("place", kSceneFramesStart, static_cast<std::uint32_t>(kPlaceWidth),
              static_cast<std::uint32_t>(kPlaceHeight), 0, 0),
        Frame("button", kSceneFramesStart + kSceneFrameWidth, 40, 40, 0, 0),
    };
    for (std::uint32_t i = 0; i < kMaxPictures; ++i)
    {
        // The names run from picture_01 to picture_24, and each frame carries the (kPictureX,
        // kPictureY) offset that sets it inside the face.
        const std::string number = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        layers.push_back(Frame("picture_" + number, kPicturesStart + i * kPictureSize, kPictureSize,
                               kPictureSize, kPictureX, kPictureY));
    }
    return layers;
}

Picture PackAtlas()
{
    Picture atlas{kAtlasWidth, kAtlasHeight, {}};
    atlas.rgba.resize(std::size_t{kAtlasWidth} * kAtlasHeight * 4);
    for (std::uint32_t y = 0; y < kAtlasHeight; ++y)
        for (std::uint32_t x = 0; x < kAtlasWidth; ++x)
        {
            const std::uint32_t colour = AtlasColour(x);
            std::uint8_t* pixel = atlas.At(x, y);
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
            pixel[3] = 0xFF;
        }
    return atlas;
}

} // namespace

std::vector<std::uint32_t> AdjacentPairIndices(std::uint32_t cells)
{
    std::vector<std::uint32_t> indices;
    // Three cells give the indices 0 0 1 1 2 2.
    for (std::uint32_t i = 0; i < 2 * cells; ++i)
        indices.push_back(i / 2);
    return indices;
}

std::string CardPairsLayoutXml(const std::string& field, const std::vector<std::uint32_t>& indices,
                               bool tutor, const std::string& extraAttributes)
{
    std::string xml = "<layout";
    if (!field.empty())
        xml += " field=\"" + field + "\"";
    // layers is always 2 and is_needed_tutor is 1 or 0. The extra attributes follow verbatim, so
    // they must already be valid attribute text.
    xml += " layers=\"2\" is_needed_tutor=\"" + std::string(tutor ? "1" : "0") + "\"";
    if (!extraAttributes.empty())
        xml += " " + extraAttributes;
    xml += ">";
    for (std::uint32_t index : indices)
        xml += "<card index=\"" + std::to_string(index) + "\"/>";
    return xml + "</layout>";
}

std::string CardPairsLayoutPath(const std::string& name)
{
    return "data/ho_card_pairs/layouts/" + name + ".xml";
}

std::string CardPairsSceneXml(const std::string& withoutLayer)
{
    std::string layers;
    auto layer = [&](const std::string& name, const std::string& attributes,
                     const std::string& children = "")
    {
        // The omitted layer yields an empty string, which also drops any children passed with it.
        if (name == withoutLayer)
            return std::string();
        return "<" + name + " " + attributes + ">" + children + "</" + name + ">";
    };
    // Pack quads start with transparent black vertices: "color" shows them.
    auto packed = [](const char* frame, const std::string& attributes)
    {
        return std::string("texture_pack=\"") + kCardPairsPack + "\" texture_name=\"" + frame +
               "\" color=\"1 1 1 1\" " + attributes;
    };
    auto at = [](float x, float y) { return "position=\"" + Pair(x, y) + "\""; };
    // Both card layers share this one rectangle, 64 x 80 at (40, 100).
    const std::string cell =
        at(kCardsX, kCardsY) + " size=\"" + Pair(kCardWidth, kCardHeight) + "\"";

    // A plain window: it is clicked, never seen.
    layers += layer("vorlenik", at(0, kVorlenikY - 20) + " size=\"800 40\"");
    // Layer 1 lies under layer 0: it comes first.
    layers += layer("parent_cards_1", cell);
    layers += layer("parent_cards_0", cell);
    std::string places;
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = "slot_" + std::to_string(i);
        // Slots are nested under the panel, so they are checked against withoutLayer as
        // "panel/slot_i", while the lambda checks only the bare name.
        if ("panel/" + name != withoutLayer)
            places += layer(name, packed("place", at(static_cast<float>(i) * kPlaceStep, 0)));
    }
    layers += layer("panel", at(kPanelX, kPanelY) + " size=\"1 1\"", places);
    // Both buttons sit 20 left of and 20 below their centre, matching the 40 x 40 button frame.
    // The instruction button lies 100 left of the close button's centre.
    layers += layer("button_instruction",
                    packed("button", "type=\"button\" " + at(kCloseX - 100, kCloseY - 20)));
    layers += layer("close_button",
                    packed("button", "type=\"button\" " + at(kCloseX - 20, kCloseY - 20)));
    return "<scene><layers>" + layers + "</layers><maps/></scene>";
}

ContentFiles CardPairsFiles(const std::string& withoutLayer)
{
    // The atlas is written as TGA, its description through MakeZesrf and the layer table through
    // MakeTexturePack. Layout test_24 puts the pairs next to each other on a 6 x 4 field.
    return {
        {"data/ho_card_pairs/ho_card_pairs.xml", CardPairsSceneXml(withoutLayer)},
        {"packs/card_pairs_items0.tga", AsString(MakeTga(PackAtlas()))},
        {"packs/card_pairs_items.srf",
         AsString(MakeZesrf(PackAtlasDescription("card_pairs_items", 1)))},
        {"packs/card_pairs_items.gtp", MakeTexturePack(PackLayers())},
        {CardPairsLayoutPath("test_24"), CardPairsLayoutXml("6 4", AdjacentPairIndices(24), false)},
    };
}

} // namespace TestSupport
