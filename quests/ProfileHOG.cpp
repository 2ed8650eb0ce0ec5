/*
 * Gives a profile two gameplay progress objects, the main story and the bonus chapter, and an
 * achievement manager. Scene states are kept as files named after the scene under the current
 * gameplay's folder. The profile stream holds the main block, then the bonus block, then the base
 * block, while achievements go to a separate file written and read alongside the stream. Changes
 * that must land with the profile file go through SaveWith, which opens a save batch, applies the
 * change, saves the profile and commits. File failures are logged with QuestError and reported
 * through SaveNotice.
 */
#include "quests/ProfileHOG.h"

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SaveBatch.h"
#include "engine/platform/SaveNotice.h"
#include "quests/AchievementManager.h"
#include "quests/GameplayProgress.h"
#include "quests/MiniGameStateBase.h"
#include "quests/QuestLog.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneState.h"

using ZephraEngine::FileBinary;
using ZephraEngine::FileError;
using ZephraEngine::SaveBatch;

namespace VovizUrozez
{

ProfileHOG::ProfileHOG(const std::wstring& saveFolder, std::int32_t mode, const std::wstring& name)
    : ProfileBase(saveFolder, mode, name), m_achievements(std::make_unique<AchievementManager>()),
      m_main(std::make_unique<GameplayProgress>(L"se", m_profileFolder)),
      m_bonus(std::make_unique<GameplayProgress>(L"mn", m_profileFolder))
{
}

ProfileHOG::~ProfileHOG() = default;

void ProfileHOG::Reset(std::int32_t mode)
{
    ProfileBase::Reset(mode);
    m_main->Reset();
    m_bonus->Reset();
    m_achievements = std::make_unique<AchievementManager>();
}

GameplayProgress& ProfileHOG::GetCurrentGameplay()
{
    // Any index other than kBonusGameplay, including out-of-range values, selects the main story.
    return m_currentGameplay == kBonusGameplay ? *m_bonus : *m_main;
}

std::wstring ProfileHOG::GetGameplayFolder()
{
    const std::wstring folder =
        m_profileFolder + (m_currentGameplay == kBonusGameplay ? L"\\mn" : L"\\se");
    // The profile folder is created first because the gameplay folder lies inside it.
    if (!ZephraEngine::IsDirectory(m_profileFolder))
        ZephraEngine::CreateFolder(m_profileFolder);
    if (!ZephraEngine::IsDirectory(folder))
        ZephraEngine::CreateFolder(folder);
    return folder;
}

DialogState& ProfileHOG::GetDialogState()
{
    return GetCurrentGameplay().GetDialogState();
}

bool ProfileHOG::ScenePath(const std::string& name, std::wstring& path)
{
    // The rule of every file a saved name becomes.
    const std::wstring folder = GetGameplayFolder();
    // GetFolder fills path with the folder and name or rejects the name; the extension is appended
    // only after it succeeds.
    if (!MiniGameStateBase::GetFolder(folder, name, path))
        return false;
    path += L".scf";
    return true;
}

bool ProfileHOG::SaveScene(SceneTools::ScenePlayer& player, const std::string& name)
{
    std::wstring path;
    if (!ScenePath(name, path))
        return false;
    std::unique_ptr<SceneTools::SceneState> state = player.CreateState();
    player.SaveState(*state);
    if (state->Save(path))
        return true;
    // A failed write is reported through GameplayProgress before false is returned, so the open
    // batch knows a file is missing.
    GameplayProgress::FailOpenSaveBatch();
    return false;
}

void ProfileHOG::LoadScene(SceneTools::ScenePlayer& player, const std::string& name)
{
    std::wstring path;
    // A rejected name or a missing file leaves the scene untouched, and a failed Load skips
    // LoadState in the same way.
    if (!ScenePath(name, path) || !ZephraEngine::FileExistsOnDisk(path))
        return;
    std::unique_ptr<SceneTools::SceneState> state = player.CreateState();
    if (state->Load(path))
        player.LoadState(*state);
}

void ProfileHOG::WriteData(FileBinary& stream)
{
    // The order must match ReadData: main, bonus, then base. Achievements are written to their own
    // file, not to this stream.
    m_main->Write(stream);
    m_bonus->Write(stream);
    SaveAchievements();
    ProfileBase::WriteData(stream);
}

void ProfileHOG::ReadData(FileBinary& stream)
{
    m_main->Read(stream);
    m_bonus->Read(stream);
    LoadAchievements();
    ProfileBase::ReadData(stream);
}

std::wstring ProfileHOG::AchievementsPath() const
{
    return m_profileFolder + L"\\_achievements.ffs";
}

bool ProfileHOG::SaveAchievements()
{
    return m_achievements->SaveFile(AchievementsPath());
}

bool ProfileHOG::LoadAchievements()
{
    // A profile without the file keeps its registered achievements.
    const std::wstring path = AchievementsPath();
    // Short-circuit evaluation means a missing file returns false without touching the manager.
    return ZephraEngine::FileExistsOnDisk(path) && m_achievements->LoadFile(path);
}

void ProfileHOG::Load()
{
    ProfileBase::Load();
    // Only a file that read whole: a damaged one is set aside with its
    // folder as it is.
    for (GameplayProgress* gameplay : {m_main.get(), m_bonus.get()})
    {
        if (!gameplay->IsStoryDamaged())
            continue;
        // Set aside at once: the fresh story goes on even when its save fails.
        gameplay->SetStoryAside();
        // The change is empty: the story was already set aside, so this only saves the profile in
        // its own batch.
        SaveWith([] {});
    }
}

bool ProfileHOG::Restart(GameplayProgress& gameplay)
{
    // The folder goes when the save lands, never without it.
    return SaveWith([&gameplay] { gameplay.Restart(gameplay.GetFolder()); });
}

bool ProfileHOG::SaveWith(const std::function<void()>& change)
{
    try
    {
        // The batch opens before the change runs, so the change's file operations and Save join
        // it. A FileError from opening it is caught below like any other.
        std::unique_ptr<SaveBatch> batch = OpenSaveBatch();
        change();
        // Save leaves the log to this batch; dropped, it lands nothing.
        if (!Save())
        {
            QuestError(L"Profile '" + m_name + L"' is not saved: Failed to save '" +
                       compat::DisplayPath(GetFilePath(m_fileName)) + L"' file");
            return false;
        }
        // Commit errors are caught inside CommitSaveBatch, which logs and notifies them the same
        // way.
        return CommitSaveBatch(std::move(batch));
    }
    catch (const FileError& error)
    {
        QuestError(L"Profile '" + m_name + L"' is not saved: " +
                   ZephraEngine::SaveNotice::Describe(error));
        ZephraEngine::SaveNotice::NotSaved(error);
        return false;
    }
}

bool ProfileHOG::RestartMainGameplay()
{
    return Restart(*m_main);
}

bool ProfileHOG::RestartBonusGameplay()
{
    return Restart(*m_bonus);
}

std::unique_ptr<SaveBatch> ProfileHOG::OpenSaveBatch()
{
    // The batch covers the profiles subfolder of the save folder and is keyed by the profile's
    // file name.
    return std::make_unique<SaveBatch>(m_saveFolder + L"\\profiles", m_fileName);
}

bool ProfileHOG::CommitSaveBatch(std::unique_ptr<SaveBatch> batch)
{
    try
    {
        batch->Commit();
        return true;
    }
    catch (const FileError& error)
    {
        QuestError(L"Profile '" + m_name + L"' is not saved: " +
                   ZephraEngine::SaveNotice::Describe(error));
        ZephraEngine::SaveNotice::NotSaved(error);
        return false;
    }
}

} // namespace VovizUrozez
