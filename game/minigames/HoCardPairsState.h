#pragma once

// The card-pairs game's saved state: one int32 per card in card order, 1
// when the card is gone (collected or removed), else 0. Its file holds an
// int32 count and the values, little-endian, no header.

#include <cstdint>
#include <string>
#include <vector>

#include "quests/HoAlternativeMinigameState.h"

namespace TheGame::HoCardPairs
{

class HoCardPairsState : public VovizUrozez::HoAlternativeMinigameState
{
public:
    // False when the file cannot be written: the previous file stays.
    bool Save(const std::wstring& path) override;
    // A missing or damaged file logs one error naming it and leaves the
    // state empty.
    bool Load(const std::wstring& path) override;

    std::vector<std::int32_t>& GetGone() { return m_gone; }
    const std::vector<std::int32_t>& GetGone() const { return m_gone; }

private:
    std::vector<std::int32_t> m_gone;
};

} // namespace TheGame::HoCardPairs
