/*
 * Drives the video player of a layer's sprite from scene nodes and follows its state each frame.
 * Change applies a node's play, pause or stop, its loop and its speed, then records in m_playing
 * whether the player is playing. Update passes that flag, the player's current state and a restart
 * callback to m_repeat, and keeps the flag it returns. SaveState and LoadState add the player's
 * own state after the base flags, but skip it for an initial state.
 */
#include "scenes/SceneVideoSubAnimation.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "scenes/AnimationControlAttributes.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVideoSubAnimationState.h"
#include "tools/Sprite2D.h"
#include "tools/VideoPlayer.h"

using GameTools::VideoPlayer;

namespace SceneTools
{

namespace
{

bool PlayerIsPlaying(const VideoPlayer& player)
{
    // Only the playing state counts, so paused and stopped players both read as not playing.
    return player.GetState() == VideoPlayer::STATE_PLAYING;
}

} // namespace

SceneVideoSubAnimation::SceneVideoSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

void SceneVideoSubAnimation::SetPaused(bool paused)
{
    // Only the player's timer is paused; a sprite without a player is left alone.
    if (VideoPlayer* player = m_sprite->GetVideoPlayer())
        player->SetTimerPaused(paused);
}

void SceneVideoSubAnimation::Change(GameTools::XMLNode<char>& node, float /*layerTime*/,
                                    float /*startTime*/, float /*startOffset*/)
{
    BeginChange();
    VideoPlayer* player = m_sprite->GetVideoPlayer();
    if (player == nullptr)
        AbortScene(L"SceneVideoSubAnimation::Change: Layer is not a video layer.");

    // Every value as written: no variables.
    if (const char* state = node.GetAttribute("video_state"))
    {
        const std::string value = state;
        // Values other than these three are ignored and leave the player as it was.
        if (value == "play")
        {
            player->Play();
        }
        else if (value == "pause")
        {
            player->Pause();
        }
        else if (value == "stop")
        {
            player->Stop();
            m_playing = false;
        }
    }

    // No "loop" counts as false.
    const char* loop = node.GetAttribute("loop");
    const bool looping = loop != nullptr && ZephraEngine::StrToInt32(loop) != 0;
    // The player's own loop flag changes only when m_repeat returns a value; the node's written
    // count is passed in along with the loop flag.
    if (const std::optional<bool> driven = m_repeat.ApplyLoop(looping, ReadWrittenCount(node)))
        player->SetLoop(*driven);

    if (const char* multiplier = node.GetAttribute("speed_multiplier"))
        player->SetSpeed(static_cast<float>(std::atof(multiplier)));

    // This is read from the player after every change, so it replaces the false that stop set.
    m_playing = PlayerIsPlaying(*player);
}

void SceneVideoSubAnimation::Update(float layerTime)
{
    StepCompletion();
    VideoPlayer* player = m_sprite->GetVideoPlayer();
    if (player == nullptr)
    {
        m_playing = false;
        return;
    }
    // The callback restarts the player when m_repeat calls for another round; the time passed to
    // it is not used.
    m_playing = m_repeat.Step(layerTime, m_playing, PlayerIsPlaying(*player),
                              [player](float /*sinceLast*/) { player->Play(); });
}

void SceneVideoSubAnimation::SaveState(SceneSubAnimationState& state) const
{
    SceneSubAnimation::SaveState(state);
    // An initial state holds only the base flags, so a layer without video can still save one.
    if (state.initial)
        return;
    auto& saved = static_cast<SceneVideoSubAnimationState&>(state);
    VideoPlayer* player = m_sprite->GetVideoPlayer();
    if (player == nullptr)
        AbortScene(L"SceneVideoSubAnimation::SaveState: Layer is not a video layer.");
    if (saved.player.has_value())
        player->SaveState(*saved.player);
}

void SceneVideoSubAnimation::LoadState(const SceneSubAnimationState& state)
{
    SceneSubAnimation::LoadState(state);
    if (state.initial)
        return;
    const auto& saved = static_cast<const SceneVideoSubAnimationState&>(state);
    VideoPlayer* player = m_sprite->GetVideoPlayer();
    // Unlike Change and SaveState, a missing player or player part only logs and returns, and the
    // player is left as it was.
    if (player == nullptr || !saved.player.has_value())
    {
        // Only a file can ask this; it must not end the game.
        if (ZephraEngine::MessageManager::instance != nullptr)
            ZephraEngine::MessageManager::instance->Error(
                L"SceneVideoSubAnimation::LoadState: Layer is not a video layer.");
        return;
    }
    player->LoadState(*saved.player);
}

} // namespace SceneTools
