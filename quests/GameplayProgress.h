#pragma once

// One gameplay's saved progress ("se" the main story, "mn" the bonus
// chapter): a block inside the profile file and side files in the gameplay
// folder, profile folder\<name>\. The Save functions answer false when a
// file could not be written; outside a save batch they log one error line
// naming it, inside one the batch's commit fails and names it. A damaged
// side file is logged by name and takes its fallback; names read back that
// would become file names must be single safe components.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quests/DialogState.h"
#include "quests/InventoryState.h"
#include "quests/SceneProgress.h"
#include "quests/SubscreenManagerState.h"

namespace ZephraEngine
{
class FileBinary;
}

namespace SceneTools
{
class SceneVariableManager;
}

namespace VovizUrozez
{

class HintSystem;
class HoAlternativeMinigame;
class MiniGameBase;
class MiniGameStateBase;

class GameplayProgress
{
public:
    // folder := profileFolder\name. The records start empty; Reset fills
    // what only a reset may (the hint system reads the gameplay's files).
    GameplayProgress(const std::wstring& name, const std::wstring& profileFolder);
    virtual ~GameplayProgress();

    GameplayProgress(const GameplayProgress&) = delete;
    GameplayProgress& operator=(const GameplayProgress&) = delete;

    // After a failed write: inside a save batch, makes the batch fail (its
    // commit names the file) and answers true; outside one, false, and the
    // caller logs.
    static bool FailOpenSaveBatch();

    void Reset();
    // Deletes the folder (inside a save batch: when the batch lands) and
    // starts the gameplay anew; the dialog state stays.
    void Restart(const std::wstring& folder);
    // A new hint system over the variables and data\hint_system\*_<name>.xml.
    void CreateHintSystem();

    // Minigame states, the block, then inventory, hint state and variables.
    // The block's rows throw FileError; false when a side file failed.
    bool Write(ZephraEngine::FileBinary& stream);
    // The block (its rows throw FileError), then the scene records it names
    // and the side files, each taking its fallback. A damaged variables file
    // leaves the variables as reset and marks the story damaged.
    void Read(ZephraEngine::FileBinary& stream);
    // From a Read that found the variables file damaged until the story
    // starts anew.
    bool IsStoryDamaged() const { return m_storyDamaged; }
    // The story starts over from its beginning, as by Restart, but the
    // files of the folder (its minigames' folders too) are renamed
    // <file>.corrupt and kept, with one error line naming them; files an
    // earlier damage set aside stay. The player is told.
    void SetStoryAside();

    // Keeps the minigame's flags in memory under its name.
    void SaveMiniGameState(MiniGameBase& game);
    // The kept state, else the one in its folder (when it holds the base
    // file), else nothing.
    void LoadMiniGameState(MiniGameBase& game);
    // Every kept state into its folder, in name order. A state whose name is
    // not a safe folder name stays in memory only (an error line).
    bool SaveMiniGameStates();

    SceneProgress* FindSceneInfo(const std::string& sceneName);
    // The record, appended empty when missing.
    SceneProgress& GetSceneInfo(const std::string& sceneName);
    bool WriteSceneInfo(const SceneProgress& record);
    // A missing or damaged file empties both lists (damage is logged).
    bool ReadSceneInfo(SceneProgress& record);
    // True when the scene's file reads back as this record; a missing or
    // damaged file is a difference, and nothing is logged.
    bool IsSceneInfoSaved(const SceneProgress& record);

    bool SaveHoAlternativeState(HoAlternativeMinigame& game, const std::string& sceneName);
    // Only when the file exists; true when a state was applied.
    bool LoadHoAlternativeState(HoAlternativeMinigame& game, const std::string& sceneName);

    bool SaveVariables();
    // A missing or damaged file leaves the variables as they are (the
    // player is told of the damage).
    bool LoadVariables();
    bool SaveInventory();
    // A missing or damaged file leaves a new, empty inventory.
    bool LoadInventory();
    bool SaveHintSystemState();
    // A missing or damaged file leaves the quest flags as they are.
    bool LoadHintSystemState();

    const std::wstring& GetFolder() const { return m_folder; }
    void SetFolder(const std::wstring& folder) { m_folder = folder; }
    const std::wstring& GetName() const { return m_name; }

    InventoryState& GetInventoryState() { return *m_inventory; }
    SceneTools::SceneVariableManager& GetVariables() { return *m_variables; }
    SubscreenManagerState& GetSubscreenState() { return *m_subscreens; }
    // Null before the first reset.
    HintSystem* GetHintSystem() { return m_hintSystem.get(); }
    DialogState& GetDialogState() { return *m_dialog; }
    const std::map<std::string, std::unique_ptr<MiniGameStateBase>>& GetMiniGameStates() const
    {
        return m_miniGameStates;
    }
    const std::vector<std::unique_ptr<SceneProgress>>& GetSceneInfos() const
    {
        return m_sceneInfos;
    }

    // The gameplay's position in the level list.
    std::int32_t levelIndex = 0;
    std::int32_t stageIndex = 0;
    // Kept and saved unchanged by this layer.
    float floatValue = 0.0f;
    std::int32_t intValue = 0;
    // Seconds, updated when a location is left.
    float playTime = 0.0f;
    bool finished = false;

private:
    enum class VariablesFile
    {
        Read,
        Missing,
        Damaged,
    };

    // Loads the variables only from a file that reads whole.
    VariablesFile ReadVariablesFile();
    // Restart's records, without the folder.
    void StartAnew();
    // False (an error line) when name is not one safe file name.
    bool SidePath(const std::string& name, const std::wstring& prefix, const std::wstring& suffix,
                  std::wstring& path) const;

    std::wstring m_folder;
    std::wstring m_name;
    std::unique_ptr<InventoryState> m_inventory;
    std::unique_ptr<SceneTools::SceneVariableManager> m_variables;
    std::unique_ptr<SubscreenManagerState> m_subscreens;
    std::unique_ptr<HintSystem> m_hintSystem;
    std::unique_ptr<DialogState> m_dialog;
    std::map<std::string, std::unique_ptr<MiniGameStateBase>> m_miniGameStates;
    std::vector<std::unique_ptr<SceneProgress>> m_sceneInfos;
    bool m_storyDamaged = false;
};

} // namespace VovizUrozez
