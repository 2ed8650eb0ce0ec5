/*
 * Builds the rocks-and-baskets game's content: a morphing quad model, colour sets, scene layers,
 * click points and the save blob. Layers places the fifteen rock places at PlacePoint and the
 * click layers at ClickCorner. ClickPoint uses that same ClickCorner, so the points a test clicks
 * are the middles of the written layers. BlobBytes flattens a Blob into int32 values through
 * MiniGameStateWriter, and StateFile puts a byte count before them.
 */
#include "tests/support/minigames/SpidersContent.h"

#include "tests/support/minigames/MiniGameStateWriter.h"

namespace TestSupport::SpidersContent
{

namespace
{

constexpr const char* kBasketNames[3] = {"right", "bottom", "left"};
constexpr float kRockSize = 20.0f;
constexpr float kClickSize = 40.0f;
constexpr float kClickRow = 400.0f;

std::string Pair(float x, float y)
{
    return std::to_string(x) + " " + std::to_string(y);
}

std::pair<float, float> ClickCorner(int kind, int basket)
{
    if (kind < 0)
        return {40.0f, kClickRow};
    // Kind -1 sits at x 40; kind 0 at 140 + 60b; kind 1 260 further right. The 40-wide squares
    // never overlap; e.g. basket 2's tong zone is at 520.
    return {140.0f + 60.0f * static_cast<float>(basket) + (kind == 1 ? 260.0f : 0.0f), kClickRow};
}

} // namespace

ZemlfModel MovingQuad(std::uint32_t frames)
{
    ZemlfModel model = QuadZemlf(0.0f, 0.0f, kRockSize, kRockSize);
    model.flags = kZemlfMorph | kZemlfList;
    model.frameCount = frames;
    model.speed = kModelSpeed;
    // Keeps the single quad's vertices, then rebuilds the vertex and box lists with one copy per
    // frame.
    const std::vector<ZemlfVertex> first = model.vertices;
    model.vertices.clear();
    model.boxes.clear();
    for (std::uint32_t f = 0; f < frames; ++f)
    {
        const float shift = static_cast<float>(f);
        for (ZemlfVertex vertex : first)
        {
            // Frame f adds f to component 5 of each vertex copy, and its box is shifted by f along
            // x.
            vertex[5] += shift;
            model.vertices.push_back(vertex);
        }
        model.boxes.push_back(ZemlfBox{{shift, 0.0f, 0.0f}, {shift + kRockSize, kRockSize, 0.0f}});
    }
    return model;
}

std::array<std::uint32_t, 2> RockColours(int rock)
{
    // rock * 16 goes in the blue byte, e.g. rock 3 gives 0xFF0030 and 0x00FF30; rocks 0 to 14 stay
    // below 256 and so are all distinct.
    const auto blue = static_cast<std::uint32_t>(rock * 16);
    return {0xFF0000u | blue, 0x00FF00u | blue};
}

std::vector<std::uint32_t> TongsColours()
{
    return {0x404040, 0x808080, 0xA0A0A0, 0xC0C0C0};
}

std::vector<std::uint32_t> GlowColours()
{
    return {0x000040, 0x000080, 0x0000A0, 0x0000C0};
}

std::pair<float, float> PlacePoint(int basket, int place)
{
    // Each basket's places form a column at x 20 + 250b, 50 apart; e.g. basket 1, place 4 is at
    // (270, 220).
    return {20.0f + 250.0f * static_cast<float>(basket), 20.0f + 50.0f * static_cast<float>(place)};
}

std::pair<float, float> ClickPoint(int kind, int basket)
{
    const auto [x, y] = ClickCorner(kind, basket);
    // Middle of the 40-unit square: corner plus 20 on each axis.
    return {x + kClickSize / 2.0f, y + kClickSize / 2.0f};
}

std::vector<std::pair<std::string, XmlAttributes>> Layers()
{
    std::vector<std::pair<std::string, XmlAttributes>> layers;
    // Fifteen place layers named "<basket>/rock_<k + 1>", all starting on the first rock shader.
    for (int b = 0; b < 3; ++b)
    {
        for (int k = 0; k < 5; ++k)
        {
            const auto [x, y] = PlacePoint(b, k);
            layers.push_back(
                {std::string(kBasketNames[b]) + "/rock_" + std::to_string(k + 1),
                 {{"model", kPlaceModel}, {"shader", kRockShaders[0]}, {"position", Pair(x, y)}}});
        }
    }
    // Tongs stand at x 600 and y 210, 260, 310; each has a rock and a glow layer at the same spot,
    // starting at alpha 0.
    for (int t = 1; t <= 3; ++t)
    {
        const std::string position = Pair(600.0f, 160.0f + 50.0f * static_cast<float>(t));
        const std::string number = std::to_string(t);
        layers.push_back(
            {"tongs_" + number,
             {{"model", kTongsModel}, {"shader", kTongsShader}, {"position", position}}});
        layers.push_back({"rock_tongs_" + number,
                          {{"model", kTongsModel},
                           {"shader", kRockShaders[0]},
                           {"position", position},
                           {"alpha", "0"}}});
        layers.push_back({"glow_tongs_" + number,
                          {{"model", kTongsModel},
                           {"shader", kGlowShader},
                           {"position", position},
                           {"alpha", "0"}}});
    }
    const std::string size = Pair(kClickSize, kClickSize);
    auto click = [&](const std::string& name, int kind, int basket)
    {
        const auto [x, y] = ClickCorner(kind, basket);
        layers.push_back({name, {{"position", Pair(x, y)}, {"size", size}}});
    };
    // Click layers come last, so they are on top.
    click("selection_center", -1, 0);
    for (int b = 0; b < 3; ++b)
    {
        click(std::string("selection_") + kBasketNames[b], 0, b);
        click(std::string("active_zone_tong_") + kBasketNames[b], 1, b);
    }
    return layers;
}

std::string BlobBytes(const Blob& blob)
{
    // tongsRotation, then 13 values per basket (3 + 5 pairs): 40 int32 values, 160 bytes.
    std::vector<std::int32_t> values = {blob.tongsRotation};
    for (const Blob::Basket& basket : blob.baskets)
    {
        values.insert(values.end(), {basket.tongsState, basket.tongsRock, basket.rotation});
        for (int k = 0; k < 5; ++k)
            values.insert(values.end(), {basket.modes[k], basket.rocks[k]});
    }
    // IntArray puts a 4-byte count first; substr(4) drops it and keeps only the values.
    return MiniGameStateWriter::IntArray(values).substr(4);
}

std::string StateFile(const std::string& bytes)
{
    // With no values IntArray writes only the count, here the byte count, e.g. 160, before the
    // bytes.
    return MiniGameStateWriter::IntArray(static_cast<std::int32_t>(bytes.size()), {}) + bytes;
}

} // namespace TestSupport::SpidersContent
