/*
 * Builds the sub drawer game's texture pack layers, button centres and state blob. PackLayers
 * gives each of seven pieces a "pic_", "final_" and "glow_" layer of kFrames 32 x 32 frames. State
 * writes its count and pieces as little-endian int32 values.
 */
#include "tests/support/minigames/SubDrawerContent.h"

namespace TestSupport::SubDrawerContent
{

namespace
{

void AppendInt(std::string& bytes, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    // Least significant byte first, whatever the host byte order.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

} // namespace

std::vector<PackLayerSpec> PackLayers()
{
    std::vector<PackLayerSpec> layers;
    for (int piece = 0; piece < 7; ++piece)
    {
        for (const char* kind : {"pic_", "final_", "glow_"})
        {
            PackLayerSpec layer{std::string(kind) + kSuffixes[piece], 0.0f, {}};
            for (std::uint32_t frame = 0; frame < kFrames; ++frame)
            {
                PackFrameSpec spec;
                // Away from the buttons, so they are never covered.
                spec.offsetX = 40.0f + static_cast<float>(piece) * 40.0f;
                spec.offsetY = 100.0f;
                spec.width = 32;
                spec.height = 32;
                layer.frames.push_back(spec);
            }
            layers.push_back(layer);
        }
    }
    return layers;
}

Point ButtonCentre(int number)
{
    // Button n is centred at (100n + 20, 520), e.g. button 3 at (320, 520).
    return {static_cast<float>(number) * 100.0f + 20.0f, 520.0f};
}

std::string State(const std::vector<std::int32_t>& pieces, std::int32_t count)
{
    std::string bytes;
    // The default count is the values' byte size, not their number: 7 pieces give 28. A
    // non-negative count is written as given.
    AppendInt(bytes, count >= 0 ? count : static_cast<std::int32_t>(pieces.size() * 4));
    for (const std::int32_t piece : pieces)
        AppendInt(bytes, piece);
    return bytes;
}

} // namespace TestSupport::SubDrawerContent
