/*
 * Keeps one gameplay's progress in memory and moves it to and from disk. The progress is a block
 * that Write and Read put into the profile stream, plus side files in m_folder for scene records,
 * minigame states, inventory, the hint system's quest graph and the story variables. Every
 * side-file path that takes a name from content or saved data goes through SidePath, which refuses
 * names that MiniGameStateBase::GetFolder rejects. Saves report failure by their result and,
 * through FailOpenSaveBatch, fail an open SaveBatch. Loads fall back file by file, and the hint
 * system is rebuilt whenever the variables it reads are replaced.
 */
#include "quests/GameplayProgress.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "compat/win32/FileSystem.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SaveBatch.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/SaveNotice.h"
#include "framework/ProfileBase.h"
#include "quests/HintSystem.h"
#include "quests/HoAlternativeMinigame.h"
#include "quests/HoAlternativeMinigameState.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGameStateBase.h"
#include "quests/QuestLog.h"
#include "quests/SideFile.h"
#include "scenes/SceneVariableManager.h"
#include "scenes/SceneVariableManagerState.h"

using ZephraEngine::CheckRecordCount;
using ZephraEngine::FileBinary;
using ZephraEngine::SaveBatch;

namespace VovizUrozez
{

namespace
{

// A missing file is the usual state of a new gameplay, not a fault.
bool ReadIfPresent(const std::wstring& path, const std::wstring& what,
                   const std::function<void(FileBinary&)>& readBody)
{
    return ReadSideFile(path, what, readBody, true);
}

// A record's file read over it; a record without a readable file is empty.
bool ReadSceneInfoAt(SceneProgress& record, const std::wstring& path)
{
    // When the read answers false, both lists are cleared instead of being left half-read, and
    // sceneName stays, so the record still matches its scene.
    if (ReadIfPresent(path, L"scene progress",
                      [&record](FileBinary& stream) { record.Read(stream); }))
        return true;
    record.groupOrder.clear();
    record.foundFlags.clear();
    return false;
}

bool IsSetAside(const std::wstring& name)
{
    // LowerCaseW makes the check case-insensitive, so a name ending in ".CORRUPT" also counts as
    // set aside.
    return ZephraEngine::LowerCaseW(ZephraEngine::GetFileExtension(name)) == L"corrupt";
}

// A folder whose files were all set aside holds no saved state. Listed only
// without the base file every state writes, so a usual load asks the disk
// one question.
bool HoldsSavedFiles(const std::wstring& folder)
{
    if (ZephraEngine::FileExistsOnDisk(MiniGameStateBase::BaseInfoPath(folder)))
        return true;
    std::vector<compat::FolderEntry> entries;
    // A folder that cannot be listed counts as holding nothing.
    if (!compat::ListFolder(folder, entries))
        return false;
    // Only visible plain files that are not set aside count. A folder holding just
    // "board.dat.corrupt", or only subfolders, answers false, so LoadMiniGameState leaves the game
    // as it is.
    return std::any_of(entries.begin(), entries.end(),
                       [](const compat::FolderEntry& entry)
                       { return !entry.isHidden && !entry.isFolder && !IsSetAside(entry.name); });
}

// Every file below folder renamed <file>.corrupt, its name (relative, "/"
// between folders) listed in setAside, or in kept when it stayed.
void SetFilesAside(const std::wstring& folder, const std::wstring& relative, std::wstring& setAside,
                   std::wstring& kept)
{
    std::vector<compat::FolderEntry> entries;
    compat::ListFolder(folder, entries);
    for (const compat::FolderEntry& entry : entries)
    {
        if (entry.isHidden)
            continue;
        // name is relative to the gameplay folder: a file "x.dat" inside subfolder "puzzle" is
        // reported as "puzzle/x.dat".
        const std::wstring name = relative + entry.name;
        // A link is listed as a file: it is renamed, never followed.
        if (entry.isFolder)
        {
            // Paths on disk are joined with "\\", but the reported name uses "/".
            SetFilesAside(folder + L"\\" + entry.name, name + L"/", setAside, kept);
            continue;
        }
        // What an earlier damage set aside stays as it is.
        if (IsSetAside(entry.name))
            continue;
        // SetFileAside's answer picks the list, so each visible file not already set aside lands
        // in exactly one of the two lists.
        std::wstring& list =
            GameFramework::ProfileBase::SetFileAside(folder + L"\\" + entry.name) ? setAside : kept;
        // Names are joined with ", ": after "a" and then "b", the list reads "a, b".
        list += (list.empty() ? L"" : L", ") + name;
    }
}

} // namespace

// Only the containers are made here. The hint system stays null until CreateHintSystem runs, and
// the scene records and minigame states start empty.
GameplayProgress::GameplayProgress(const std::wstring& name, const std::wstring& profileFolder)
    : m_folder(profileFolder + L"\\" + name), m_name(name),
      m_inventory(std::make_unique<InventoryState>()),
      m_variables(std::make_unique<SceneTools::SceneVariableManager>()),
      m_subscreens(std::make_unique<SubscreenManagerState>()),
      m_dialog(std::make_unique<DialogState>())
{
}

GameplayProgress::~GameplayProgress() = default;

bool GameplayProgress::FailOpenSaveBatch()
{
    // Outside a batch nothing is done, and the caller has to log the failure itself.
    if (!SaveBatch::IsOpen())
        return false;
    // A joined batch that ends without Commit fails the outermost one.
    SaveBatch failed(L"", L"");
    return true;
}

void GameplayProgress::Reset()
{
    // Reset replaces the inventory, variables, subscreens and dialog, but keeps the scene records,
    // minigame states, intValue and the damaged mark. StartAnew is its counterpart: it clears all
    // of those and keeps the dialog. floatValue starts at 1 here, while the member default is 0.
    playTime = 0.0f;
    floatValue = 1.0f;
    m_inventory = std::make_unique<InventoryState>();
    // The hint system reads the variables it was made with: it goes first.
    m_hintSystem.reset();
    m_variables = std::make_unique<SceneTools::SceneVariableManager>();
    m_subscreens = std::make_unique<SubscreenManagerState>();
    // Made only after the new variables exist, since the hint system is built over the object
    // m_variables holds.
    CreateHintSystem();
    levelIndex = 0;
    stageIndex = 0;
    finished = false;
    m_dialog = std::make_unique<DialogState>();
}

void GameplayProgress::Restart(const std::wstring& folder)
{
    // The folder goes first; StartAnew only resets memory and never touches the disk.
    ZephraEngine::DeletePath(folder);
    StartAnew();
}

void GameplayProgress::StartAnew()
{
    m_inventory = std::make_unique<InventoryState>();
    floatValue = 1.0f;
    levelIndex = 0;
    stageIndex = 0;
    intValue = 0;
    playTime = 0.0f;
    // Same order as in Reset: the old hint system is released before the variables it reads are
    // replaced.
    m_hintSystem.reset();
    m_variables = std::make_unique<SceneTools::SceneVariableManager>();
    CreateHintSystem();
    m_subscreens = std::make_unique<SubscreenManagerState>();
    m_sceneInfos.clear();
    m_miniGameStates.clear();
    finished = false;
    // Clearing the mark ends the damaged state that IsStoryDamaged reports.
    m_storyDamaged = false;
}

void GameplayProgress::CreateHintSystem()
{
    // The old system is released before the new one is built, so two never exist at once.
    m_hintSystem.reset();
    const std::string name = ZephraEngine::WideToNarrow(m_name);
    // For a gameplay named "se", the files are data\hint_system\navigation_se.xml and
    // data\hint_system\quest_se.xml.
    m_hintSystem =
        std::make_unique<HintSystem>(*m_variables, "data\\hint_system\\navigation_" + name + ".xml",
                                     "data\\hint_system\\quest_" + name + ".xml");
}

bool GameplayProgress::SidePath(const std::string& name, const std::wstring& prefix,
                                const std::wstring& suffix, std::wstring& path) const
{
    // The names come from content and saved files: every file they name
    // follows the rule of a minigame's folder.
    std::wstring folder;
    // GetFolder is the check: for a name it rejects, the answer is false and path is left as it
    // was.
    if (!MiniGameStateBase::GetFolder(m_folder, name, folder))
        return false;
    // Prefix and suffix pick the kind of file. "ho_alternative_state_" + "kitchen" + ".hst" gives
    // m_folder\ho_alternative_state_kitchen.hst, while empty ones give the minigame folder
    // m_folder\kitchen.
    path = m_folder + L"\\" + prefix + Wide(name) + suffix;
    return true;
}

bool GameplayProgress::Write(FileBinary& stream)
{
    // Minigame folders are written before the block; a failure there only lowers the result.
    bool saved = SaveMiniGameStates();
    stream.WriteInt32(levelIndex);
    stream.WriteInt32(stageIndex);
    stream.WriteFloat(floatValue);
    stream.WriteInt32(intValue);
    stream.WriteFloat(playTime);
    stream.WriteBool(finished);
    // Only the scene names go into the block. Each record's content lives in its own .sif side
    // file, written by WriteSceneInfo.
    stream.WriteUInt32(static_cast<std::uint32_t>(m_sceneInfos.size()));
    for (const auto& record : m_sceneInfos)
        stream.WriteString(record->sceneName);
    stream.WriteString(m_subscreens->currentName);
    stream.WriteString(m_subscreens->parentName);
    stream.WriteBool(m_dialog->running);
    stream.WriteBool(m_dialog->modal);
    stream.WriteString(m_dialog->dialogName);
    stream.WriteInt32(m_dialog->phraseIndex);
    // Each save runs before its result is combined, so a failed earlier file never skips a later
    // one.
    saved = SaveInventory() && saved;
    saved = SaveHintSystemState() && saved;
    saved = SaveVariables() && saved;
    return saved;
}

void GameplayProgress::Read(FileBinary& stream)
{
    // Fields are read in exactly the order Write writes them, so a change to one must be mirrored
    // in the other.
    levelIndex = stream.ReadInt32();
    stageIndex = stream.ReadInt32();
    floatValue = stream.ReadFloat();
    intValue = stream.ReadInt32();
    playTime = stream.ReadFloat();
    finished = stream.ReadBool();
    const std::uint32_t sceneCount = stream.ReadUInt32();
    // The count passes through CheckRecordCount before it sizes the reserve below.
    CheckRecordCount(stream, sceneCount, SceneProgress::kMinGroupBytes);
    std::vector<std::string> sceneNames;
    sceneNames.reserve(sceneCount);
    for (std::uint32_t i = 0; i < sceneCount; ++i)
        sceneNames.push_back(stream.ReadString());
    m_subscreens->currentName = stream.ReadString();
    m_subscreens->parentName = stream.ReadString();
    m_dialog->running = stream.ReadBool();
    m_dialog->modal = stream.ReadBool();
    m_dialog->dialogName = stream.ReadString();
    m_dialog->phraseIndex = stream.ReadInt32();

    std::wstring path;
    // Records are read only after the whole block, so the profile stream is consumed completely
    // before any side file is opened.
    for (const std::string& sceneName : sceneNames)
    {
        // The name becomes a file name: a damaged block must not reach
        // beyond the gameplay folder.
        if (SidePath(sceneName, L"", L".sif", path))
            ReadSceneInfoAt(GetSceneInfo(sceneName), path);
    }
    // Each side file takes its own fallback; none stops the others from loading.
    LoadInventory();
    LoadHintSystemState();
    // The profile starts it over once the whole file has read (see
    // ProfileHOG::Load): a damaged profile is set aside with its folder as is.
    m_storyDamaged = ReadVariablesFile() == VariablesFile::Damaged;
}

void GameplayProgress::SaveMiniGameState(MiniGameBase& game)
{
    // operator[] inserts an empty entry the first time a name is seen. The state is created once,
    // then refilled from the game on every call.
    std::unique_ptr<MiniGameStateBase>& state = m_miniGameStates[game.GetName()];
    if (state == nullptr)
        state = game.CreateState();
    game.GetState(*state);
}

void GameplayProgress::LoadMiniGameState(MiniGameBase& game)
{
    // A state already in memory wins over the disk, so progress kept since the last save is not
    // replaced by older files.
    const auto kept = m_miniGameStates.find(game.GetName());
    if (kept != m_miniGameStates.end())
    {
        game.SetState(*kept->second);
        return;
    }
    std::wstring folder;
    // An unusable name, or a folder holding only set-aside files, leaves the game untouched.
    if (!SidePath(game.GetName(), L"", L"", folder) || !HoldsSavedFiles(folder))
        return;
    std::unique_ptr<MiniGameStateBase> state = game.CreateState();
    state->Load(folder);
    game.SetState(*state);
    // The state is kept after loading, so later calls for this game take the memory branch and the
    // folder is read at most once.
    m_miniGameStates[game.GetName()] = std::move(state);
}

bool GameplayProgress::SaveMiniGameStates()
{
    bool saved = true;
    // Every state is tried even after a failure; the map's ordering gives name order.
    for (const auto& [name, state] : m_miniGameStates)
    {
        // A name that cannot be a folder keeps its state in memory only.
        std::wstring folder;
        if (SidePath(name, L"", L"", folder))
            saved = state->Save(folder) && saved;
    }
    return saved;
}

SceneProgress* GameplayProgress::FindSceneInfo(const std::string& sceneName)
{
    // A linear search by exact name, answering null when the scene has no record yet.
    for (const auto& record : m_sceneInfos)
    {
        if (record->sceneName == sceneName)
            return record.get();
    }
    return nullptr;
}

SceneProgress& GameplayProgress::GetSceneInfo(const std::string& sceneName)
{
    if (SceneProgress* record = FindSceneInfo(sceneName))
        return *record;
    auto record = std::make_unique<SceneProgress>();
    record->sceneName = sceneName;
    // Records are held through unique_ptr, so references returned earlier stay valid when later
    // records are appended.
    m_sceneInfos.push_back(std::move(record));
    return *m_sceneInfos.back();
}

bool GameplayProgress::WriteSceneInfo(const SceneProgress& record)
{
    std::wstring path;
    if (!SidePath(record.sceneName, L"", L".sif", path))
        return false;
    // A name SidePath refuses writes nothing and answers false.
    return SaveSideFile(path, L"scene progress",
                        [&record](FileBinary& stream) { record.Write(stream); });
}

bool GameplayProgress::ReadSceneInfo(SceneProgress& record)
{
    std::wstring path;
    // A refused name answers false without touching the record; otherwise a failed read empties
    // its lists.
    return SidePath(record.sceneName, L"", L".sif", path) && ReadSceneInfoAt(record, path);
}

bool GameplayProgress::IsSceneInfoSaved(const SceneProgress& record)
{
    std::wstring path;
    if (!SidePath(record.sceneName, L"", L".sif", path))
        return false;
    // A fresh record under the same scene name, so the comparison differs only where the content
    // does.
    SceneProgress onDisk;
    onDisk.sceneName = record.sceneName;
    return TryReadSideFile(path, [&onDisk](FileBinary& stream) { onDisk.Read(stream); }) &&
           onDisk == record;
}

bool GameplayProgress::SaveHoAlternativeState(HoAlternativeMinigame& game,
                                              const std::string& sceneName)
{
    std::wstring path;
    if (!SidePath(sceneName, L"ho_alternative_state_", L".hst", path))
        return false;
    // A new state object for each save, filled from the game and written; nothing of it is kept in
    // memory.
    std::unique_ptr<HoAlternativeMinigameState> state = game.CreateState();
    game.GetState(*state);
    return state->Save(path);
}

bool GameplayProgress::LoadHoAlternativeState(HoAlternativeMinigame& game,
                                              const std::string& sceneName)
{
    std::wstring path;
    if (!SidePath(sceneName, L"ho_alternative_state_", L".hst", path))
        return false;
    // Checked before a state is created, so a missing file leaves the game as it is.
    if (!ZephraEngine::FileExistsOnDisk(path))
        return false;
    std::unique_ptr<HoAlternativeMinigameState> state = game.CreateState();
    state->Load(path);
    game.SetState(*state);
    return true;
}

bool GameplayProgress::SaveVariables()
{
    SceneTools::SceneVariableManagerState state;
    m_variables->SaveState(state);
    if (state.SaveToFile(m_folder + L"\\_variables.ffs"))
        return true;
    // Inside a batch this fails the batch; either way the answer is false.
    FailOpenSaveBatch();
    return false;
}

bool GameplayProgress::LoadVariables()
{
    const VariablesFile read = ReadVariablesFile();
    // Between visits the story in memory is the one saved last: it goes on,
    // and the next save writes it over the damaged file.
    if (read == VariablesFile::Damaged)
        ZephraEngine::SaveNotice::Damaged(
            L"The saved story of this player was damaged and could not be read, so the "
            L"story goes on without it.");
    // Only a whole read answers true. A missing file is silent, and both a missing and a damaged
    // file leave the variables as they were.
    return read == VariablesFile::Read;
}

GameplayProgress::VariablesFile GameplayProgress::ReadVariablesFile()
{
    SceneTools::SceneVariableManagerState state;
    // A file that does not load whole changes nothing: the caller decides
    // what story goes on.
    const std::wstring path = m_folder + L"\\_variables.ffs";
    if (!state.LoadFromFile(path))
    {
        // Asked only after a failure: the usual first run has no file.
        return ZephraEngine::FileExistsOnDisk(path) ? VariablesFile::Damaged
                                                    : VariablesFile::Missing;
    }
    // m_variables is changed only here, after a full load, and it keeps the same object that the
    // hint system was built over.
    m_variables->LoadState(std::move(state));
    return VariablesFile::Read;
}

void GameplayProgress::SetStoryAside()
{
    std::wstring setAside;
    std::wstring kept;
    // Files are renamed before StartAnew so the error line can name them, for example "...; set
    // aside as .corrupt: _variables.ffs, puzzle/board.dat".
    SetFilesAside(m_folder, L"", setAside, kept);
    std::wstring line = L"The saved story in '" + compat::DisplayPath(m_folder) +
                        L"' is damaged: it starts over from its beginning";
    if (!setAside.empty())
        line += L"; set aside as .corrupt: " + setAside;
    if (!kept.empty())
        line += L"; could not be set aside: " + kept;
    QuestError(line);
    StartAnew();
    ZephraEngine::SaveNotice::Damaged(
        L"The saved story of a player was damaged and could not be read, so that story starts "
        L"over from its beginning. Its saved files were set aside.");
}

bool GameplayProgress::SaveInventory()
{
    return SaveSideFile(m_folder + L"\\_inventory.ffs", L"inventory",
                        [this](FileBinary& stream) { m_inventory->Write(stream); });
}

bool GameplayProgress::LoadInventory()
{
    // The read goes into a copy of the current inventory, so a partial read never touches
    // m_inventory.
    auto state = std::make_unique<InventoryState>(*m_inventory);
    const bool read = ReadIfPresent(m_folder + L"\\_inventory.ffs", L"inventory",
                                    [&state](FileBinary& stream) { state->Read(stream); });
    // On failure the result is a new empty inventory, not the one held before the call.
    m_inventory = read ? std::move(state) : std::make_unique<InventoryState>();
    return read;
}

bool GameplayProgress::SaveHintSystemState()
{
    const std::wstring path = m_folder + L"\\_hint_system_state.ffs";
    // Without a hint system the save fails with an error line, while LoadHintSystemState answers
    // false silently.
    if (m_hintSystem == nullptr)
    {
        QuestError(L"Cannot save '" + compat::DisplayPath(path) +
                   L"': the gameplay has no hint system");
        return false;
    }
    return SaveSideFile(path, L"hint system state",
                        [this](FileBinary& stream)
                        { m_hintSystem->GetQuestGraph().SaveState(stream); });
}

bool GameplayProgress::LoadHintSystemState()
{
    const std::wstring path = m_folder + L"\\_hint_system_state.ffs";
    if (m_hintSystem == nullptr)
        return false;
    return ReadIfPresent(path, L"hint system state",
                         [this](FileBinary& stream)
                         { m_hintSystem->GetQuestGraph().LoadState(stream); });
}

} // namespace VovizUrozez
