/*
 * Checks, writes and reads the runes puzzle's own state file, kept beside the base's flags. Load
 * checks a read copy as a whole and takes its values only after that, so a bad file never leaves a
 * half-read position.
 */
#include "game/minigames/RunesOnTheFloorState.h"

#include "game/minigames/RunesOnTheFloorBoard.h"
#include "game/minigames/StateFiles.h"

namespace TheGame::RunesOnTheFloorMinigame
{

namespace
{

// Colours run from kNoColour up to kColours inclusive, so a rib with no colour is valid.
bool IsColour(std::int32_t value)
{
    return value >= kNoColour && value <= kColours;
}

} // namespace

bool RunesOnTheFloorState::IsValid() const
{
    if (ribColours.size() != static_cast<std::size_t>(kRibs))
        return false;
    for (const std::int32_t colour : ribColours)
        if (!IsColour(colour))
            return false;
    // Mode 1 is not one of Gameplay's modes, so it is refused.
    const bool knownMode = mode == 0 || (mode >= 2 && mode <= 7);
    // kNoRune lies outside 0 to kRunes - 1 and is allowed as a separate case.
    const bool knownRune = (runeInHand >= 0 && runeInHand < kRunes) || runeInHand == kNoRune;
    // A chalk in hand without a colour would draw strokes without a shader.
    const bool drawable = mode != 2 || selectedColour != kNoColour;
    return knownMode && knownRune && IsColour(selectedColour) && drawable;
}

bool RunesOnTheFloorState::Save(const std::wstring& folder)
{
    // Both files are written even when the first one fails; the result is false if either failed.
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved = SaveStateFile(StateFilePath(folder, kFileName),
                                        [this](StateBlobWriter& writer)
                                        {
                                            writer.PutInt(mode);
                                            writer.PutIntArray(ribColours);
                                            writer.PutInt(selectedColour);
                                            writer.PutInt(runeInHand);
                                        });
    return baseSaved && ownSaved;
}

bool RunesOnTheFloorState::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    RunesOnTheFloorState read;
    const bool ownLoaded =
        LoadStateFile(StateFilePath(folder, kFileName),
                      [&read](StateBlobReader& reader)
                      {
                          // With 32 ribs the file holds 36 int32 values (mode, count, 32 colours,
                          // chalk colour, rune), which is the 144 bytes kFileSize demands.
                          // Checking the size first refuses short or long files before any value
                          // is read.
                          return reader.GetRemaining() == kFileSize && reader.GetInt(read.mode) &&
                                 reader.GetIntArray(read.ribColours) &&
                                 reader.GetInt(read.selectedColour) &&
                                 reader.GetInt(read.runeInHand) && reader.AtEnd() && read.IsValid();
                      });
    if (ownLoaded)
    {
        mode = read.mode;
        ribColours = std::move(read.ribColours);
        selectedColour = read.selectedColour;
        runeInHand = read.runeInHand;
    }
    else
    {
        // An empty list is the sign SetState reads as nothing to restore, so the current position
        // stays.
        ribColours.clear();
    }
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::RunesOnTheFloorMinigame
