/*
 * Reads, writes and checks the key-pairs board record. Save and Load move the fields in one fixed
 * order, each slider through PutSlider and GetSlider, so those pairs must change together.
 * SettleStrokes checks a loaded board's ranges, then runs each slider's unfinished stroke to rest
 * with StrokeEnd, and lastly counts that every fuse has exactly one place.
 */
#include "game/minigames/KeyPairsState.h"

#include <cmath>

#include "game/minigames/StateFiles.h"

namespace TheGame::KeyPairs
{

namespace
{

// Must equal Gameplay's kNone, kFuses and kLastPosition, or saved boards stop matching the running
// game.
constexpr std::int32_t kNone = 800;
constexpr std::int32_t kFuses = 8;
constexpr std::int32_t kLastPosition = 6;

bool IsFuseOrNone(std::int32_t value)
{
    return value == kNone || (value >= 0 && value < kFuses);
}

bool IsInFormat(const SliderRecord& slider)
{
    // The byte flags pass only as 0 or 1. A slider in a stroke must name a socket, because
    // SettleStrokes indexes the sockets with it.
    return IsFuseOrNone(slider.socket) && IsFuseOrNone(slider.carried) &&
           IsFuseOrNone(slider.fuseInWork) && slider.mode >= 0 && slider.mode <= 2 &&
           std::isfinite(slider.t) && slider.t >= 0.0f && slider.t <= 1.0f && slider.forward <= 1 &&
           slider.busy <= 1 && (slider.mode == 0 || slider.socket != kNone);
}

// One end of a stroke, as the game's stroke update reaches it.
void StrokeEnd(SliderRecord& slider, std::int32_t& socket)
{
    // At the top of a stroke, a pull swaps the carried fuse into the socket and takes the socket's
    // fuse as the one in work, while a push only inserts its fuse in work.
    if (slider.forward != 0)
    {
        slider.forward = 0;
        if (slider.mode == 1)
        {
            slider.fuseInWork = socket;
            socket = slider.carried;
            slider.carried = kNone;
        }
        else
        {
            if (slider.fuseInWork != kNone)
                socket = slider.fuseInWork;
            slider.fuseInWork = kNone;
        }
        return;
    }
    // Back at the bottom, a pull still carrying a fuse turns into a push: after the swap the
    // carried fuse goes up next and the pulled one is carried. Any other stroke ends idle and
    // frees the slider.
    if (slider.mode == 1 && slider.carried != kNone)
    {
        slider.mode = 2;
        std::swap(slider.carried, slider.fuseInWork);
        slider.forward = 1;
        return;
    }
    if (slider.mode == 1)
    {
        slider.carried = slider.fuseInWork;
        slider.fuseInWork = kNone;
    }
    slider.mode = 0;
    slider.socket = kNone;
    slider.busy = 0;
}

void PutSlider(StateBlobWriter& writer, const SliderRecord& slider)
{
    writer.PutByte(slider.forward);
    writer.PutFloat(slider.t);
    writer.PutInt(slider.carried);
    writer.PutInt(slider.fuseInWork);
    writer.PutByte(slider.busy);
    writer.PutInt(slider.mode);
    writer.PutInt(slider.socket);
}

bool GetSlider(StateBlobReader& reader, SliderRecord& slider)
{
    return reader.GetByte(slider.forward) && reader.GetFloat(slider.t) &&
           reader.GetInt(slider.carried) && reader.GetInt(slider.fuseInWork) &&
           reader.GetByte(slider.busy) && reader.GetInt(slider.mode) &&
           reader.GetInt(slider.socket);
}

} // namespace

bool Board::SettleStrokes()
{
    if (sockets.size() != static_cast<std::size_t>(kFuses) || carriage < 0 ||
        carriage > kLastPosition)
        return false;
    for (const std::int32_t fuse : sockets)
    {
        if (!IsFuseOrNone(fuse))
            return false;
    }
    for (SliderRecord& slider : sliders)
    {
        if (!IsInFormat(slider))
            return false;
        // A pull ends with a push at most: three ends and the last one.
        for (int end = 0; end < 4 && slider.mode != 0; ++end)
            StrokeEnd(slider, sockets[static_cast<std::size_t>(slider.socket)]);
        // Every stroke is at rest now, so t restarts even for a slider saved idle.
        slider.t = 0.0f;
    }
    // Worked case: fuse 3 in socket 2 and also carried by slider A counts 2 and fails, and a fuse
    // found nowhere counts 0 and fails too.
    std::array<int, kFuses> places{};
    for (const std::int32_t fuse : sockets)
    {
        if (fuse != kNone)
            ++places[static_cast<std::size_t>(fuse)];
    }
    for (const SliderRecord& slider : sliders)
    {
        for (const std::int32_t fuse : {slider.carried, slider.fuseInWork})
        {
            if (fuse != kNone)
                ++places[static_cast<std::size_t>(fuse)];
        }
    }
    for (const int count : places)
    {
        if (count != 1)
            return false;
    }
    return true;
}

bool State::Save(const std::wstring& folder)
{
    const bool baseSaved = MiniGameStateBase::Save(folder);
    // Both files are written even when the base's fails, and the order below must match Load's
    // reads.
    const bool ownSaved = SaveStateFile(StateFilePath(folder, kFileName),
                                        [this](StateBlobWriter& writer)
                                        {
                                            writer.PutIntArray(m_board.sockets);
                                            for (const SliderRecord& slider : m_board.sliders)
                                                PutSlider(writer, slider);
                                            writer.PutInt(m_board.carriage);
                                            writer.PutByte(0);
                                            writer.PutInt(0);
                                        });
    return baseSaved && ownSaved;
}

bool State::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    // Read into a local board so a failed read leaves no half-filled fields in m_board.
    Board board;
    const bool ownLoaded = LoadStateFile(
        StateFilePath(folder, kFileName),
        [&board](StateBlobReader& reader)
        {
            // The reserved fields are read only to keep the layout, and their values go unchecked.
            // AtEnd refuses a file with trailing bytes.
            std::uint8_t reservedFlag = 0;
            std::int32_t reserved = 0;
            return reader.GetIntArray(board.sockets) && GetSlider(reader, board.sliders[0]) &&
                   GetSlider(reader, board.sliders[1]) && reader.GetInt(board.carriage) &&
                   reader.GetByte(reservedFlag) && reader.GetInt(reserved) && reader.AtEnd();
        });
    m_board = ownLoaded ? std::move(board) : Board{};
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::KeyPairs
