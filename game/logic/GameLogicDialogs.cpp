// The frame's steps that speak to the player in words and pictures: the
// character dialogs with their lowered music, the comment box, the penalty
// for wild misclicking in a search, and the story videos the scripts start.

#include <string>
#include <vector>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "game/logic/CommentBox.h"
#include "game/logic/Dialog.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GameLogicVariableManager.h"
#include "game/logic/Inventory.h"
#include "game/logic/PlayCommandReaders.h"
#include "game/logic/RapidClickPenaltyVideo.h"
#include "game/logic/UI.h"
#include "game/logic/VideoManager.h"
#include "game/shell/PublishState.h"
#include "quests/CommentManager.h"
#include "quests/DialogQuest.h"
#include "quests/HintSystem.h"
#include "quests/QuestGraph.h"
#include "quests/RapidClickManager.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"
#include "tools/VideoPlayer.h"

using namespace ZephraEngine;

namespace TheGame
{

namespace
{

using Vars = GameLogicVariableManager;

// These groups are lowered while a dialog runs.
constexpr const char* kDialogGroups[] = {"music", "sounds"};
// The groups fade to this volume at a dialog's start and back to 1.0 when it ends.
constexpr float kDialogVolume = 0.75f;
constexpr float kDialogFadeSeconds = 0.5f;
constexpr float kCommentSeconds = 3.0f;
constexpr const char* kSceneComments = "gameplay/comments/scenes/";
constexpr const char* kRapidClickComments = "gameplay/comments/rapid_clicks";
// A video this opaque hides the scenes behind it.
constexpr float kOpaqueVideo = 0.9999f;

// Does nothing when no message manager exists.
void LogInformation(const std::string& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(NarrowToWide(text), MESSAGE_INFORMATION);
}

// Does nothing without a sound catalogue; otherwise each dialog group fades to the volume over
// kDialogFadeSeconds.
void FadeDialogGroups(GameTools::SoundCatalogue* sounds, float volume)
{
    if (sounds == nullptr)
        return;
    for (const char* group : kDialogGroups)
        sounds->FadeGroup(group, volume, kDialogFadeSeconds);
}

} // namespace

// A running dialog is watched for a stop command and for its end. With none running, a start
// command begins one. Either way the dialog updates unless paused.
void GameLogic::UpdateDialogs()
{
    if (m_dialog == nullptr)
        return;
    Dialog& dialog = *m_dialog;
    std::string& start = Command(Vars::START_DIALOG);
    std::string& startModal = Command(Vars::START_DIALOG_MODAL);
    if (m_dialogRunning)
    {
        // The stop command also empties both start commands, so the stopped dialog does not start
        // again on a later frame.
        if (std::string& stop = Command(Vars::STOP_DIALOG); !stop.empty())
        {
            dialog.Stop();
            stop.clear();
            start.clear();
            startModal.clear();
        }
        // On the dialog's end its quest is solved, the commands cleared, the volume restored and
        // the running flag dropped.
        if (!dialog.IsActive())
        {
            if (m_hintSystem != nullptr)
            {
                VovizUrozez::QuestGraph& quests = m_hintSystem->GetQuestGraph();
                if (VovizUrozez::DialogQuest* quest = quests.FindDialogQuest(dialog.GetName()))
                {
                    quest->SetSolved(true);
                    quests.CountProgress();
                }
            }
            start.clear();
            startModal.clear();
            FadeDialogGroups(m_sounds, 1.0f);
            m_dialogRunning = false;
            LogInformation("Stopping dialog " + dialog.GetName());
        }
    }
    else if (!dialog.IsActive() && (!start.empty() || !startModal.empty())) [[unlikely]]
    {
        // The command stays set while the dialog runs; its end empties it.
        const bool modal = start.empty();
        // When both commands are set the non-modal one wins; modal applies only when the plain
        // start command is empty.
        const std::string& name = modal ? startModal : start;
        dialog.Start(name, modal);
        FadeDialogGroups(m_sounds, kDialogVolume);
        m_dialogRunning = true;
        LogInformation((modal ? "Starting modal dialog " : "Starting dialog ") + name);
    }
    if (!m_paused)
        dialog.Update();
}

void GameLogic::UpdateFullScreenVideo()
{
    std::string& state = Command(Vars::FULLSCREEN_VIDEO_STATE);
    // The state variable is both the command the scripts write and the state reported back.
    const VideoCommand command = ReadVideoCommand(state);
    if (command.start) [[unlikely]]
    {
        VideoManager::Options options;
        options.loop = command.loop;
        options.fade = command.fade;
        // Size and position come from variables and fall back to the manager's defaults when they
        // cannot be read.
        options.height = ReadVideoNumber(m_variables->GetVar("_full_screen_video_size"),
                                         VideoManager::kDefaultHeight);
        options.y = ReadVideoNumber(m_variables->GetVar("_full_screen_video_position"),
                                    VideoManager::kDefaultY);
        m_video->Start(m_variables->GetVar("_full_screen_video_file_name"),
                       m_variables->GetVar("_full_screen_video_sound_name"), options);
        // The start command is replaced by the playing state as soon as the video starts.
        state = VideoManager::kPlaying;
    }
    else if (command.stop) [[unlikely]]
    {
        // Without "fade" the video goes at once, sound and all; with it the
        // manager stops the player once it has faded out.
        m_video->Stop(command.fade);
        state = "stopped";
    }
    GameTools::VideoPlayer* player = m_video->GetPlayer();
    // The video's timer follows the game's pause, and the manager updates only while unpaused.
    if (player != nullptr)
        player->SetTimerPaused(m_paused);
    if (!m_paused)
        m_video->Update();
    const bool videoWindow = player != nullptr && player->GetWindow() != nullptr;
    // Scenes stay shown unless a video window exists and the video is at least 0.9999 opaque.
    const bool scenesShown = !videoWindow || m_video->GetAlpha() < kOpaqueVideo;
    for (const auto& scene : m_scenes->GetPlayers())
        if (GUIWindow* window = scene->GetSceneWindow(); window != nullptr)
            window->SetVisible(scenesShown);
    // The interface hides with them: under the film's backdrop its buttons
    // would take clicks the player cannot see.
    for (SceneTools::ScenePlayer* scene :
         {m_ui != nullptr ? &m_ui->GetScene() : nullptr,
          m_inventory != nullptr ? &m_inventory->GetScene() : nullptr})
        if (GUIWindow* window = scene != nullptr ? scene->GetSceneWindow() : nullptr)
            window->SetVisible(scenesShown);
    // With no player, or a player not playing, the state is handed to PublishState together with
    // "stopped".
    if (player == nullptr || player->GetState() != GameTools::VideoPlayer::STATE_PLAYING)
        PublishState(state, "stopped");
}

void GameLogic::UpdateRapidClicks()
{
    if (m_rapidClicks == nullptr)
        return;
    VovizUrozez::RapidClickManager& clicks = *m_rapidClicks;
    // The manager always updates, paused or not; the penalty follows only when it reports rapid
    // clicking.
    clicks.Update(m_paused);
    // No penalty is given while an item is held, the pop-up, diary or card pairs are up, penalties
    // are off in the timings, or there is no interface.
    if (!clicks.IsRapid() || IsItemInHand() || IsGiveItemPopUpShowing() || IsDiaryOpen() ||
        IsCardPairsRunning() || !m_timings.misses.penalty || m_ui == nullptr)
        return;
    // Content without such comments still gets the penalty, only silently.
    if (m_comments != nullptr && m_comments->HasComments(kRapidClickComments))
        m_ui->GetCommentBox().Show(m_comments->GetRandomComment(kRapidClickComments),
                                   kCommentSeconds, false);
    RapidClickPenaltyVideo& penalty = m_ui->GetPenaltyVideo();
    // A penalty video already playing is not restarted.
    if (penalty.GetPlayer().GetState() != GameTools::VideoPlayer::STATE_PLAYING)
        penalty.Play();
    // The rapid state and misses are reset, so another penalty needs a new run of misses.
    clicks.SetRapid(false);
    clicks.ClearMisses();
}

void GameLogic::ShowComments()
{
    if (m_ui == nullptr)
        return;
    CommentBox& box = m_ui->GetCommentBox();
    // The named comment is read as text under the scenes comments. The command is cleared even
    // without a text tool, so it is never retried.
    if (std::string& name = Command(Vars::SHOW_COMMENT); !name.empty()) [[unlikely]]
    {
        if (m_textTool != nullptr)
            box.Show(m_textTool->GetText(kSceneComments + name), kCommentSeconds, true);
        name.clear();
    }
    // The random comment comes from the named group under the scenes comments and is cleared like
    // the single one.
    if (std::string& group = Command(Vars::SHOW_RANDOM_COMMENT); !group.empty()) [[unlikely]]
    {
        if (m_comments != nullptr)
            box.Show(m_comments->GetRandomComment(kSceneComments + group), kCommentSeconds, true);
        group.clear();
    }
    if (m_inventory != nullptr)
    {
        // The inventory's pending comment is shown once and emptied through the returned
        // reference.
        std::wstring& pending = m_inventory->PendingComment();
        if (!pending.empty()) [[unlikely]]
        {
            box.Show(pending, kCommentSeconds, true);
            pending.clear();
        }
    }
}

} // namespace TheGame
