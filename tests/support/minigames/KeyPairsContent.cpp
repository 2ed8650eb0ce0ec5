/*
 * Builds the key-pairs board's test content in code: an atlas picture with matching pack layers
 * for eight fuses and one slider, and binary state files. State lays out the socket count and
 * sockets, two sliders, the carriage and two trailing fields. Each integer is written as four
 * bytes, least significant first, through MiniGameStateWriter. DamagedStates derives every variant
 * from one valid file built from kStartSockets and idle sliders.
 */
#include "tests/support/minigames/KeyPairsContent.h"

#include <cstring>
#include <limits>

#include "tests/support/minigames/MiniGameStateWriter.h"

namespace TestSupport::KeyPairsContent
{

namespace
{

constexpr int kFuses = 8;
// Cells of the atlas: the fuses, then the slider.
constexpr std::uint32_t kAtlasWidth = 512;
constexpr std::uint32_t kSliderColour = 0x808080;

// Gives four bytes, least significant first, because IntArray with no values writes only its
// count, which here is value.
std::string Int(std::int32_t value)
{
    return MiniGameStateWriter::IntArray(value, {});
}

// Writes the float's IEEE bit pattern, copied with memcpy, as a four-byte integer, so 0.5f becomes
// the bytes of 0x3F000000.
std::string Float(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Int(static_cast<std::int32_t>(bits));
}

// One slider is 22 bytes with no padding: forward (1), t (4), carried and fuseInWork (4 each),
// busy (1), then mode and socket (4 each).
std::string SliderBytes(const Slider& slider)
{
    return std::string(1, static_cast<char>(slider.forward)) + Float(slider.t) +
           Int(slider.carried) + Int(slider.fuseInWork) +
           std::string(1, static_cast<char>(slider.busy)) + Int(slider.mode) + Int(slider.socket);
}

} // namespace

// Reads fuse + 1 as three base-3 digits, one per channel, with the lowest digit giving red. Fuse 0
// gives 1, which is 0xA85050. Fuse 7 gives 8, which is 0xFFFF50. Fuses 0 to 7 give the distinct
// triples of 1 to 8, and every channel is at least 0x50.
std::uint32_t FuseColour(int fuse)
{
    const std::uint32_t levels[3] = {0x50, 0xA8, 0xFF};
    const int value = fuse + 1;
    return levels[value % 3] << 16 | levels[value / 3 % 3] << 8 | levels[value / 9 % 3];
}

// Cell c spans U from c*32/512 to (c+1)*32/512, so cell 0 is 0 to 0.0625 and the slider's cell 8
// is 0.5 to 0.5625. Names follow cell order, so each layer lines up with the cell PackAtlas
// paints.
std::vector<PackLayerSpec> PackLayers()
{
    std::vector<PackLayerSpec> layers;
    for (int cell = 0; cell <= kFuses; ++cell)
    {
        PackFrameSpec frame;
        frame.minU = static_cast<float>(static_cast<std::uint32_t>(cell) * kFuseSize) / kAtlasWidth;
        frame.maxU =
            static_cast<float>(static_cast<std::uint32_t>(cell + 1) * kFuseSize) / kAtlasWidth;
        frame.width = kFuseSize;
        frame.height = kFuseSize;
        layers.push_back({cell < kFuses ? "predohranitel_0" + std::to_string(cell + 1) : "begunok",
                          0.0f,
                          {frame}});
    }
    return layers;
}

// Paints each cell solid in its fuse colour, or grey for the slider, with full alpha. Columns 288
// to 511 stay all zero.
Picture PackAtlas()
{
    Picture atlas;
    atlas.width = kAtlasWidth;
    atlas.height = kFuseSize;
    atlas.rgba.assign(std::size_t(atlas.width) * atlas.height * 4, 0);
    for (std::uint32_t y = 0; y < atlas.height; ++y)
    {
        for (std::uint32_t x = 0; x < (kFuses + 1) * kFuseSize; ++x)
        {
            const int cell = static_cast<int>(x / kFuseSize);
            const std::uint32_t colour = cell < kFuses ? FuseColour(cell) : kSliderColour;
            std::uint8_t* pixel = atlas.At(x, y);
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
            pixel[3] = 0xFF;
        }
    }
    return atlas;
}

// Takes the count from the number of sockets, so it always matches.
std::string State(const std::vector<std::int32_t>& sockets, const Slider& sliderA,
                  const Slider& sliderB, std::int32_t carriage)
{
    return State(static_cast<std::int32_t>(sockets.size()), sockets, sliderA, sliderB, carriage);
}

// Writes count as given even when it differs from sockets.size(), so DamagedStates can make files
// whose header disagrees with their contents. The tail is the carriage, one zero byte and one zero
// integer. With eight sockets the file is 4 + 32 + 22 + 22 + 4 + 1 + 4 = 89 bytes.
std::string State(std::int32_t count, const std::vector<std::int32_t>& sockets,
                  const Slider& sliderA, const Slider& sliderB, std::int32_t carriage)
{
    return MiniGameStateWriter::IntArray(count, sockets) + SliderBytes(sliderA) +
           SliderBytes(sliderB) + Int(carriage) + std::string(1, '\0') + Int(0);
}

// Each file differs from the start state in one way. Slider B stays idle throughout, and only
// slider A takes the slider changes.
std::vector<NamedFile> DamagedStates()
{
    std::vector<NamedFile> files;
    const Slider idle;
    const std::string whole = State(kStartSockets, idle, idle, 0);
    // Cuts run from 0 to size - 1, so the empty file is included and the whole file never is: that
    // gives 89 truncations.
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        files.push_back({"cut at " + std::to_string(cut), whole.substr(0, cut)});
    // These keep all eight sockets but claim another count; 7 and 9 sit one either side of the
    // real one.
    for (const std::int32_t count : {-1, 7, 9, 0x7FFFFFFF})
        files.push_back(
            {"count " + std::to_string(count), State(count, kStartSockets, idle, idle, 0)});
    // Seven real values with a matching count of 7, so only the number of sockets is wrong.
    std::vector<std::int32_t> seven = kStartSockets;
    seven.pop_back();
    files.push_back({"seven sockets", State(seven, idle, idle, 0)});

    const auto sockets = [](int index, std::int32_t fuse)
    {
        std::vector<std::int32_t> values = kStartSockets;
        values[static_cast<std::size_t>(index)] = fuse;
        return values;
    };
    files.push_back({"fuse 8", State(sockets(0, 8), idle, idle, 0)});
    files.push_back({"fuse -1", State(sockets(0, -1), idle, idle, 0)});
    // Socket 1 already holds fuse 6, so this makes a duplicate while fuse 5 vanishes.
    files.push_back({"a fuse twice", State(sockets(0, 6), idle, idle, 0)});
    // Fuse 5 is then in no socket.
    files.push_back({"a fuse missing", State(sockets(0, kNone), idle, idle, 0)});
    Slider carrying;
    carrying.carried = 5;
    // Fuse 5 is still in socket 0 while slider A carries it.
    files.push_back({"carried and in a socket", State(kStartSockets, carrying, idle, 0)});
    files.push_back({"carriage 7", State(kStartSockets, idle, idle, 7)});
    files.push_back({"carriage -1", State(kStartSockets, idle, idle, -1)});
    struct Change
    {
        const char* name;
        Slider slider;
    };
    // Mode 1 with t halfway, but the socket is left at kNone.
    Slider pullWithoutSocket;
    pullWithoutSocket.mode = 1;
    pullWithoutSocket.t = 0.5f;
    Slider mode3;
    mode3.mode = 3;
    Slider modeMinus;
    modeMinus.mode = -1;
    Slider tAbove;
    tAbove.t = 1.5f;
    Slider tBelow;
    tBelow.t = -0.1f;
    Slider tNaN;
    tNaN.t = std::numeric_limits<float>::quiet_NaN();
    Slider socket8;
    socket8.socket = 8;
    Slider socketMinus;
    socketMinus.socket = -1;
    Slider carried9;
    carried9.carried = 9;
    Slider forward2;
    forward2.forward = 2;
    for (const Change& change :
         {Change{"a pull without a socket", pullWithoutSocket}, Change{"mode 3", mode3},
          Change{"mode -1", modeMinus}, Change{"t 1.5", tAbove}, Change{"t -0.1", tBelow},
          Change{"t NaN", tNaN}, Change{"slider socket 8", socket8},
          Change{"slider socket -1", socketMinus}, Change{"carried 9", carried9},
          Change{"forward 2", forward2}})
        files.push_back({change.name, State(kStartSockets, change.slider, idle, 0)});
    return files;
}

} // namespace TestSupport::KeyPairsContent
