#pragma once

// The game's player profile: the quest engine's progress of both gameplays
// and the achievements, then the game's own fields: difficulty, score, the
// saved score plates, the extras-puzzle pieces and layout, the imp's name and
// two flags. Every save first copies the cross-gameplay variables between
// the gameplays.

#include <cstdint>
#include <memory>
#include <string>

#include "game/shell/DifficultySettings.h"
#include "game/shell/LevelManager.h"
#include "quests/ProfileHOG.h"

namespace SceneTools
{
class ScenePlayer;
class SceneVariableManager;
} // namespace SceneTools

namespace TheGame
{

class BonusPlateQueueState;
class ExtrasPuzzleCollectorState;
class ExtrasPuzzleState;

class Profile : public VovizUrozez::ProfileHOG
{
public:
    static constexpr const char* kCrossGameplayFile = "data\\levels\\cross_gameplay_vars.xml";
    static constexpr const char* kCrossGameplayMarker = "__cross_gameplay_variables_init";
    // A name or imp name the file's one-byte length can hold, in UTF-16
    // units.
    static constexpr std::size_t kMaxNameUnits = 253;

    Profile(const std::wstring& saveFolder, std::int32_t mode, const std::wstring& name);
    ~Profile() override;

    // The quest engine's reset, the game's achievements, default difficulty
    // and no saved plates; score, imp name, puzzle states, spare text and
    // both flags stay.
    void Reset(std::int32_t mode) override;
    // Copies the cross-gameplay variables, then both progress blocks, the
    // base block and the game's fields.
    void WriteData(ZephraEngine::FileBinary& stream) override;
    // Throws FileError for a damaged block, and for one that ends before or
    // after the game's last field.
    void ReadData(ZephraEngine::FileBinary& stream) override;

    // "_ui_mn.ffs" for the bonus chapter (1), "_ui_se.ffs" for any other.
    static std::string UISceneName(std::int32_t gameplay);
    bool SaveUIScene(SceneTools::ScenePlayer& player);
    void LoadUIScene(SceneTools::ScenePlayer& player);

    // Stores the position in the current gameplay; saves only a change.
    void SetCurrentLevel(const LevelPosition& position);
    SceneTools::SceneVariableManager& GetCurrentGameplayVariables();
    // The first step of every save.
    void CopyCrossGameplayVariables();

    // The gameplay's quest progress 0..1, recounted; 0 without quests.
    float GetGameplayProgress(std::int32_t gameplay);
    float GetPlayTime(std::int32_t gameplay);

    // False (logged, the old name kept) for a name over kMaxNameUnits.
    bool SetImpName(const std::wstring& name);
    // The name cut to kMaxNameUnits UTF-16 units at a character boundary.
    static std::wstring CutName(const std::wstring& name);

    DifficultySettings& GetDifficulty() { return m_difficulty; }
    BonusPlateQueueState& GetPlates() { return *m_plates; }
    ExtrasPuzzleCollectorState& GetCollectorState() { return *m_collector; }
    ExtrasPuzzleState& GetPuzzleState() { return *m_puzzle; }
    const std::wstring& GetImpName() const { return m_impName; }

    std::int32_t score = 0;
    std::string spareText;
    bool spareFlag = true;
    bool gameCompleted = false;

private:
    DifficultySettings m_difficulty;
    std::unique_ptr<BonusPlateQueueState> m_plates;
    std::unique_ptr<ExtrasPuzzleCollectorState> m_collector;
    std::unique_ptr<ExtrasPuzzleState> m_puzzle;
    std::wstring m_impName = L"Imp";
};

} // namespace TheGame
