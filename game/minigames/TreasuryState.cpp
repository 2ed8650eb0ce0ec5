/*
 * Saves and loads the treasury puzzle's cap positions alongside the base state's flags. Save
 * writes the base file and then its own file whatever the first result was. Load reads both, but
 * keeps positions only when its own file parses completely, as an int32 count followed by one x,y
 * float pair per cap.
 */
#include "game/minigames/TreasuryState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame::TreasuryMinigame
{

namespace
{
// One record is one position: two 4-byte floats.
constexpr std::uint32_t kPairSize = 8;
} // namespace

bool TreasuryState::Save(const std::wstring& folder)
{
    // The base result is held rather than returned early, so a failed base save still lets the own
    // file be written.
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved =
        SaveStateFile(StateFilePath(folder, kFileName),
                      [this](StateBlobWriter& writer)
                      {
                          writer.PutInt(static_cast<std::int32_t>(m_positions.size()));
                          for (const ZephraEngine::Vector2& position : m_positions)
                          {
                              writer.PutFloat(position.x);
                              writer.PutFloat(position.y);
                          }
                      });
    // True only when both files were written.
    return baseSaved && ownSaved;
}

bool TreasuryState::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    std::vector<ZephraEngine::Vector2> read;
    const bool ownLoaded =
        LoadStateFile(StateFilePath(folder, kFileName),
                      [&read](StateBlobReader& reader)
                      {
                          std::vector<std::uint8_t> pairs;
                          // The count and its records are read in one step; bytes left after them
                          // make the file count as damaged.
                          if (!reader.GetRecords(pairs, kPairSize) || !reader.AtEnd())
                              return false;
                          // A second reader walks the raw record bytes and splits each 8 bytes
                          // into x then y.
                          StateBlobReader values(pairs);
                          // For example, 24 record bytes give three positions.
                          read.resize(pairs.size() / kPairSize);
                          for (ZephraEngine::Vector2& position : read)
                              if (!values.GetFloat(position.x) || !values.GetFloat(position.y))
                                  return false;
                          return true;
                      });
    // On any failure, partly read positions are dropped, so the state holds either every position
    // or none.
    m_positions = ownLoaded ? std::move(read) : std::vector<ZephraEngine::Vector2>{};
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::TreasuryMinigame
