#pragma once

// A minigame state whose own file is one blob: the base's flags, then
// "<folder>\<file name>", an int32 byte count and the bytes, which the game
// lays out and reads back itself.

#include <cstdint>
#include <string>
#include <vector>

#include "quests/MiniGameStateBase.h"

namespace TheGame
{

class BlobState : public VovizUrozez::MiniGameStateBase
{
public:
    explicit BlobState(const wchar_t* fileName) : m_fileName(fileName) {}

    // False when either file could not be written (the old ones stay).
    bool Save(const std::wstring& folder) override;
    // A missing or damaged own file leaves the blob empty (one error line
    // naming it); the flags read from the base's file still hold.
    bool Load(const std::wstring& folder) override;

    std::vector<std::uint8_t>& GetBlob() { return m_blob; }
    const std::vector<std::uint8_t>& GetBlob() const { return m_blob; }

private:
    const wchar_t* m_fileName;
    std::vector<std::uint8_t> m_blob;
};

} // namespace TheGame
