#pragma once

// The sub drawer's saved state: the base's flags, then
// "<folder>\SubDrawer.mgs": int32 byte count (28), then the piece in each
// slot as seven int32.

#include <cstdint>
#include <string>
#include <vector>

#include "quests/MiniGameStateBase.h"

namespace TheGame::SubDrawer
{

class SubDrawerState : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kFileName = L"SubDrawer.mgs";
    static constexpr std::uint32_t kBlobSize = 28;

    // False when either file could not be written (the old ones stay).
    bool Save(const std::wstring& folder) override;
    // A missing file, a blob of another length or one that is not each
    // piece once leaves the blob empty (one error line naming the file);
    // the flags read from the base's file still hold.
    bool Load(const std::wstring& folder) override;

    std::vector<std::uint8_t>& GetBlob() { return m_blob; }
    const std::vector<std::uint8_t>& GetBlob() const { return m_blob; }

private:
    std::vector<std::uint8_t> m_blob;
};

} // namespace TheGame::SubDrawer
