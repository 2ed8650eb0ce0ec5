/*
 * Packs the platform switcher's Snapshot into a byte blob and back, and saves or loads that blob
 * beside the base class's flags. Encode writes the fields in a fixed order that Decode reads in
 * the same order, so the two must change together. Decode checks the sizes before it trusts a
 * count and reports problems as a fault text instead of throwing.
 */
#include "game/minigames/PlSwitcherState.h"

#include <cmath>

#include "game/minigames/StateFiles.h"

namespace TheGame::PlatformSwitcher
{

void Snapshot::Encode(std::vector<std::uint8_t>& blob) const
{
    // Starts from an empty blob, so nothing is left over from an earlier encode.
    blob.clear();
    StateBlobWriter writer(blob);
    writer.PutInt(phase);
    writer.PutIntPair(column, row);
    for (const std::int32_t counter : counters)
        writer.PutInt(counter);
    for (const auto& [prevColumn, prevRow] : previous)
        writer.PutIntPair(prevColumn, prevRow);
    // The line count comes before the lines so Decode can check it against the blob's length.
    writer.PutInt(static_cast<std::int32_t>(lines.size()));
    for (const auto& line : lines)
        for (const float value : line)
            writer.PutFloat(value);
    writer.PutInt(pathPosition);
}

std::wstring Snapshot::Decode(const std::vector<std::uint8_t>& blob)
{
    // Checked before any read: 512 bytes is 480 plus two 16-byte lines and passes, while 500 is
    // refused because 20 is no multiple of 16.
    if (blob.size() < kFixedSize || (blob.size() - kFixedSize) % kLineSize != 0)
        return L"it holds " + std::to_wstring(blob.size()) + L" bytes";
    StateBlobReader reader(blob);
    std::int32_t count = 0;
    reader.GetInt(phase);
    reader.GetIntPair(column, row);
    for (std::int32_t& counter : counters)
        reader.GetInt(counter);
    for (auto& [prevColumn, prevRow] : previous)
        reader.GetIntPair(prevColumn, prevRow);
    reader.GetInt(count);
    // The stored count must lie in 0 to kMaxLines and equal the count derived from the length, so
    // no line storage is sized from an unchecked count.
    if (count < 0 || static_cast<std::size_t>(count) > kMaxLines ||
        static_cast<std::size_t>(count) != (blob.size() - kFixedSize) / kLineSize)
        return L"it holds " + std::to_wstring(count) + L" lines in " +
               std::to_wstring(blob.size()) + L" bytes";
    lines.assign(static_cast<std::size_t>(count), {});
    for (auto& line : lines)
        for (float& value : line)
        {
            reader.GetFloat(value);
            // A non-finite coordinate refuses the blob, but the fields read before it keep their
            // new values.
            if (!std::isfinite(value))
                return L"a line ends nowhere";
        }
    reader.GetInt(pathPosition);
    return {};
}

bool PlSwitcherState::Save(const std::wstring& folder)
{
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved = SaveBlobFile(StateFilePath(folder, kFileName), m_blob);
    return baseSaved && ownSaved;
}

bool PlSwitcherState::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    const bool ownLoaded = LoadBlobFile(StateFilePath(folder, kFileName), m_blob);
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::PlatformSwitcher
