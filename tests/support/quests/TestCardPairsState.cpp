/*
 * Saves and loads the card-pairs state through the side-file helpers under the title "card pairs
 * state", and builds the same payload bytes by hand so tests can write damaged files. The payload
 * is a uint32 card count, that many int32 cards, then an int32 pair count.
 */
#include "tests/support/quests/TestCardPairsState.h"

#include "engine/core/FileBinary.h"
#include "quests/SideFile.h"

namespace TestSupport
{

bool TestCardPairsState::Save(const std::wstring& path)
{
    return VovizUrozez::SaveSideFile(path, L"card pairs state",
                                     [this](ZephraEngine::FileBinary& stream)
                                     {
                                         // Count first, so Load knows how many cards to read
                                         // before the pair count.
                                         stream.WriteUInt32(
                                             static_cast<std::uint32_t>(cards.size()));
                                         for (std::int32_t card : cards)
                                             stream.WriteInt32(card);
                                         stream.WriteInt32(pairsFound);
                                     });
}

bool TestCardPairsState::Load(const std::wstring& path)
{
    // Reads go into locals, so a failed read leaves cards and pairsFound as they were.
    std::vector<std::int32_t> readCards;
    std::int32_t readPairs = 0;
    if (!VovizUrozez::ReadSideFile(path, L"card pairs state",
                                   [&](ZephraEngine::FileBinary& stream)
                                   {
                                       const std::uint32_t count = stream.ReadUInt32();
                                       // Checks the claimed count, at 4 bytes per card, before the
                                       // vector is sized from it.
                                       ZephraEngine::CheckRecordCount(stream, count, 4);
                                       readCards.resize(count);
                                       for (std::int32_t& card : readCards)
                                           card = stream.ReadInt32();
                                       readPairs = stream.ReadInt32();
                                   }))
        return false;
    // Reached only when the whole read succeeded.
    cards = std::move(readCards);
    pairsFound = readPairs;
    return true;
}

std::string CardPairsStateBytes(const std::vector<std::int32_t>& cards, std::int32_t pairsFound,
                                std::uint32_t count)
{
    std::string bytes;
    const auto append = [&bytes](std::uint32_t value)
    {
        // Little-endian, low byte first: 0x01020304 becomes 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    };
    // count is written as given rather than cards.size(), so a test can make the count disagree
    // with the cards that follow.
    append(count);
    for (std::int32_t card : cards)
        append(static_cast<std::uint32_t>(card));
    append(static_cast<std::uint32_t>(pairsFound));
    return bytes;
}

} // namespace TestSupport
