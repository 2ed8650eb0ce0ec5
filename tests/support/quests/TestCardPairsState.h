#pragma once

// The state of TestCardPairsGame in its own file: uint32 n, n int32 card
// ids still on the table, then int32 pairs found.

#include <cstdint>
#include <string>
#include <vector>

#include "quests/HoAlternativeMinigameState.h"

namespace TestSupport
{

class TestCardPairsState : public VovizUrozez::HoAlternativeMinigameState
{
public:
    bool Save(const std::wstring& path) override;
    // A damaged file leaves the state as it was.
    bool Load(const std::wstring& path) override;

    std::vector<std::int32_t> cards;
    std::int32_t pairsFound = 0;
};

// The file's bytes as a test writes them; count overrides n.
std::string CardPairsStateBytes(const std::vector<std::int32_t>& cards, std::int32_t pairsFound,
                                std::uint32_t count);

} // namespace TestSupport
