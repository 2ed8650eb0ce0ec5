// The input as the extras puzzle's stored layout, read as the profile reads
// it, then checked as the puzzle checks it on 45 pieces and 6 slots. A layout
// the check lets through must hold every index the pieces manager uses in
// range, each found piece exactly once, placed or in a slot.

#include <cstdint>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/MessageManager.h"
#include "fuzz/FuzzFile.h"
#include "game/shell/ExtrasPuzzleState.h"
#include "game/shell/PiecesManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ZephraEngine::MessageManager log(L"fuzz", L"fuzz", false, false, L"");
    ZephraEngine::MessageManager::instance = &log;
    constexpr std::uint32_t kPieces = 45;
    constexpr std::uint32_t kSlots = 6;
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    TheGame::ExtrasPuzzleState state;
    try
    {
        ZephraEngine::FileBinary stream(file.Path(), false, 1 << 20, 0);
        state.Read(stream);
    }
    catch (const ZephraEngine::FileError&)
    {
        return 0;
    }
    if (!TheGame::PiecesManager::CheckLayout(state, kPieces, kSlots).empty())
        return 0;
    if (state.next > state.pieceOrder.size() || state.slotEntries.size() > kSlots)
        __builtin_trap();
    std::vector<int> uses(kPieces, 0);
    for (const std::uint32_t number : state.pieceOrder)
        if (number >= kPieces)
            __builtin_trap();
    for (const std::uint32_t entry : state.slotEntries)
    {
        if (entry >= state.next)
            __builtin_trap();
        ++uses[state.pieceOrder[entry]];
    }
    for (const std::uint32_t number : state.placed)
    {
        if (number >= kPieces)
            __builtin_trap();
        ++uses[number];
    }
    for (std::uint32_t i = 0; i < state.next; ++i)
        if (uses[state.pieceOrder[i]] != 1)
            __builtin_trap();
    log.ClearFrameMessages();
    return 0;
}
