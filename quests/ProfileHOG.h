#pragma once

// The quest engine's layer of a player profile: the progress of the main
// story ("se", gameplay 0) and of the bonus chapter ("mn", gameplay 1), and
// the achievements (profile folder\_achievements.ffs). The profile file holds
// the main-story block, the bonus-chapter block, then the base block.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/ProfileBase.h"

namespace ZephraEngine
{
class SaveBatch;
}

namespace SceneTools
{
class ScenePlayer;
}

namespace VovizUrozez
{

class AchievementManager;
class GameplayProgress;
struct DialogState;

class ProfileHOG : public GameFramework::ProfileBase
{
public:
    static constexpr std::int32_t kMainGameplay = 0;
    static constexpr std::int32_t kBonusGameplay = 1;

    ProfileHOG(const std::wstring& saveFolder, std::int32_t mode, const std::wstring& name);
    ~ProfileHOG() override;

    // The base's reset, both gameplays' resets and a new, empty achievement
    // manager.
    void Reset(std::int32_t mode) override;
    // Scenes are saved by name through the overloads below.
    void SaveScene() override {}
    void LoadScene() override {}
    // <gameplay folder>\<name>.scf. False when the name is not a safe file
    // name or the file could not be written (see GameplayProgress).
    bool SaveScene(SceneTools::ScenePlayer& player, const std::string& name);
    // Only when that file exists; a damaged one leaves the scene as built.
    void LoadScene(SceneTools::ScenePlayer& player, const std::string& name);
    void WriteData(ZephraEngine::FileBinary& stream) override;
    void ReadData(ZephraEngine::FileBinary& stream) override;
    // The base's load; then a gameplay whose story is damaged starts over
    // as a restart starts it, its files set aside instead of deleted
    // (GameplayProgress::SetStoryAside), and the profile is saved.
    void Load() override;

    // Profile folder\se or \mn for the current gameplay, created when
    // missing (Error when it cannot be).
    std::wstring GetGameplayFolder();
    DialogState& GetDialogState();
    bool SaveAchievements();
    // A missing file keeps the achievements; a damaged one is logged.
    bool LoadAchievements();
    // Starts that gameplay anew and saves the profile in one batch: its
    // folder is gone once this returns true. False when the save failed.
    bool RestartMainGameplay();
    bool RestartBonusGameplay();

    // A batch for everything written until CommitSaveBatch (the profile's
    // Save joins it), so leaving a location lands whole or not at all.
    // Throws FileError when the batch cannot begin.
    std::unique_ptr<ZephraEngine::SaveBatch> OpenSaveBatch();
    // False, with one error line naming the file, when nothing landed.
    bool CommitSaveBatch(std::unique_ptr<ZephraEngine::SaveBatch> batch);

    std::int32_t GetCurrentGameplayIndex() const { return m_currentGameplay; }
    void SetCurrentGameplayIndex(std::int32_t index) { m_currentGameplay = index; }
    GameplayProgress& GetCurrentGameplay();
    GameplayProgress& GetMainGameplay() { return *m_main; }
    GameplayProgress& GetBonusGameplay() { return *m_bonus; }
    AchievementManager& GetAchievements() { return *m_achievements; }

private:
    bool Restart(GameplayProgress& gameplay);
    // change, then the profile's save, in one batch. False when the save
    // failed (logged, the player told).
    bool SaveWith(const std::function<void()>& change);
    // <gameplay folder>\<name>.scf; false (an error line) for an unsafe name.
    bool ScenePath(const std::string& name, std::wstring& path);
    std::wstring AchievementsPath() const;

    std::int32_t m_currentGameplay = kMainGameplay;
    std::unique_ptr<AchievementManager> m_achievements;
    std::unique_ptr<GameplayProgress> m_main;
    std::unique_ptr<GameplayProgress> m_bonus;
};

} // namespace VovizUrozez
