#pragma once

// The game's profile file written from its format, row by row: the progress
// block of each gameplay (the saved game's writer), the base block,
// then the game's own rows. Tests cut, replace or extend rows to damage it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ProfileFiles.h"
#include "tests/support/SavedGameWriter.h"

namespace TestSupport
{

struct GameProfile
{
    GameplayBlock main;
    GameplayBlock bonus;
    ProfileBlock base;
    std::string mode = "-1";
    std::int32_t hintMode = 0;
    std::int32_t skipMode = 0;
    bool penalty = false;
    bool sparklesScenes = true;
    bool sparklesHidden = true;
    std::int32_t score = 0;
    struct Plate
    {
        std::string icon;
        std::uint32_t points = 0;
        std::string name;
        bool addScore = false;
    };
    std::vector<Plate> plates;
    std::vector<std::string> plateIds;
    std::vector<std::string> bonusIds;
    std::vector<std::int32_t> collector;
    bool puzzleSaved = false;
    std::vector<std::uint32_t> pieceOrder;
    std::vector<std::uint32_t> slotEntries;
    std::vector<std::uint32_t> placed;
    std::uint32_t next = 0;
    std::string spareText;
    std::u16string impName = u"Imp";
    bool spareFlag = true;
    bool gameCompleted = false;
};

// Engine narrow string: count byte with the zero, the bytes, the zero.
std::string NarrowString8(const std::string& text);
std::string UInt32Bytes(std::uint32_t value);

// Each row's bytes with its name, in file order.
std::vector<std::pair<std::string, std::string>> GameProfileRows(const GameProfile& profile);
std::string JoinRows(const std::vector<std::pair<std::string, std::string>>& rows);
// The whole file with a correct header over data.
std::string MakeGameProfileFile(const std::string& data);
std::string MakeGameProfileFile(const GameProfile& profile);

} // namespace TestSupport
