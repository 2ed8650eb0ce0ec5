/*
 * Builds "ZEMVF" movement file bytes for tests. The body is two counted lists of float pairs,
 * offsets then sizes, and MakeHeaderFile wraps it at version 100 with its last flag false.
 * DamagedMovementFiles starts from a good body made by Pairs(frameCount) and derives each damaged
 * file from it. Each damaged file is paired with the error text the reader should report. The
 * truncated and huge_count cases rely on the first four bytes of the file holding the stored
 * length.
 */
#include "tests/support/MovementFiles.h"

#include <bit>
#include <cstdint>

#include "tests/support/HeaderWriter.h"
#include "tests/support/PackWriter.h"

namespace TestSupport
{
namespace
{

using ZephraEngine::Vector2;

// Writes a uint32 count, then each pair's x and y as their raw float bits, little-endian through
// PutUInt32, so a list of n pairs takes 4 + 8n bytes.
void PutPairs(std::string& out, const std::vector<Vector2>& pairs)
{
    PutUInt32(out, static_cast<std::uint32_t>(pairs.size()));
    for (const Vector2& pair : pairs)
    {
        PutUInt32(out, std::bit_cast<std::uint32_t>(pair.x));
        PutUInt32(out, std::bit_cast<std::uint32_t>(pair.y));
    }
}

std::string MovementData(const std::vector<Vector2>& offsets, const std::vector<Vector2>& sizes)
{
    std::string data;
    PutPairs(data, offsets);
    PutPairs(data, sizes);
    return data;
}

// Pair i is (i, 2i); for example, count 3 gives (0,0), (1,2), (2,4).
std::vector<Vector2> Pairs(std::size_t count)
{
    std::vector<Vector2> pairs;
    for (std::size_t i = 0; i < count; ++i)
        pairs.push_back({static_cast<float>(i), static_cast<float>(2 * i)});
    return pairs;
}

} // namespace

std::string MakeMovementFile(const std::vector<Vector2>& offsets, const std::vector<Vector2>& sizes)
{
    return MakeHeaderFile("ZEMVF", 100, MovementData(offsets, sizes), false);
}

std::vector<DamagedMovementFile> DamagedMovementFiles(std::size_t frameCount)
{
    const std::wstring format = L"Incorrect '{path}' file format";
    const std::wstring frames = L"Incorrect '{path}' file. (incorrect frames count)";
    const std::wstring shortRead = L"Failed to read ";
    const std::vector<Vector2> good = Pairs(frameCount);
    const std::string goodData = MovementData(good, good);

    std::vector<DamagedMovementFile> files;
    files.push_back(
        {"offset_count", MakeMovementFile(Pairs(frameCount + 2), Pairs(frameCount + 2)), frames});
    // frameCount - 1 wraps around for a frameCount of 0, so callers must pass at least 1.
    files.push_back({"size_count", MakeMovementFile(good, Pairs(frameCount - 1)), frames});
    files.push_back({"version", MakeHeaderFile("ZEMVF", 101, goodData, false),
                     L"Incorrect '{path}' format version, current is 100"});
    files.push_back({"magic", MakeHeaderFile("ZEMVX", 100, goodData, false), format});
    files.push_back({"length",
                     MakeHeaderFile("ZEMVF", 100, goodData, false, HeaderDamage::LengthOffByOne),
                     format});

    // Cut inside the sizes, with the stored length made to match.
    std::string truncated = MakeMovementFile(good, good);
    // Dropping four bytes removes the last size's y, so the cut falls inside the sizes list rather
    // than in the header.
    truncated.resize(truncated.size() - 4);
    std::string length;
    PutUInt32(length, static_cast<std::uint32_t>(truncated.size()));
    // Overwrites the stored length in the first four bytes with the shortened size, leaving the
    // short read as the only damage.
    truncated.replace(0, 4, length);
    files.push_back({"truncated", truncated, shortRead});

    // A count far beyond the file, as big as the field holds.
    std::string huge;
    PutUInt32(huge, 0xFFFFFFFFu);
    // substr(4) drops the good body's own offset count, keeping its pairs and the whole sizes list
    // behind the 0xFFFFFFFF count.
    huge += goodData.substr(4);
    files.push_back({"huge_count", MakeHeaderFile("ZEMVF", 100, huge, false), shortRead});
    return files;
}

} // namespace TestSupport
