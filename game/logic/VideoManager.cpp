/*
 * Plays one full-screen story video at a time under script control. MakePlayer checks the file
 * with IsPlayable, builds and opens a VideoPlayer, and creates the black backdrop on the first
 * success. SetAlpha keeps the video and the backdrop at the same alpha. Update moves that alpha
 * toward 1 or 0 as m_fadingIn says, stops a fully faded-out video, and hides a player after it has
 * been stopped for kStoppedFramesShown updates. SaveState and LoadState carry a video across a
 * visit only while the scene's state variable reads "playing".
 */
#include "game/logic/VideoManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentPath.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "game/logic/VideoManagerState.h"
#include "scenes/SceneVariableManager.h"
#include "tools/Sprite2D.h"
#include "tools/VideoPlayer.h"

using namespace ZephraEngine;

namespace TheGame
{

namespace
{

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;

// NaN and infinities, from scripts or saved records, become the fallback.
float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Logging is skipped when there is no message manager.
void LogError(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(text);
}

// Scripts and saved files name the video: only a content file that exists
// is played, or the player would end the program.
bool IsPlayable(const std::string& file)
{
    // Any other name is a still picture to the player, which would need an
    // alpha video this manager never gives.
    if (!file.ends_with(".ogv"))
    {
        LogError(L"Full-screen video '" + NarrowToWide(file) + L"' is no .ogv video!");
        return false;
    }
    try
    {
        // An empty name, also one left empty once its undecodable bytes are
        // dropped, is the data folder itself, which "exists".
        const std::string checked = file.empty() ? file : CheckContentPath(file);
        // An empty wide form of the checked path and a missing file manager are reported the same
        // way as a missing file.
        if (NarrowToWide(checked).empty() || FileManager::instance == nullptr ||
            !FileManager::instance->FileExists(checked))
        {
            LogError(L"Full-screen video '" + NarrowToWide(file) + L"' not found!");
            return false;
        }
    }
    catch (const FileError& error)
    {
        // A path that CheckContentPath rejects is logged with its reason instead of letting the
        // error escape.
        LogError(L"Full-screen video '" + NarrowToWide(file) + L"' refused: " +
                 error.GetMessageText());
        return false;
    }
    return true;
}

} // namespace

VideoManager::VideoManager(GameTools::SoundCatalogue* soundCatalogue, GUIWindow* parentWindow)
    : m_soundCatalogue(soundCatalogue), m_parentWindow(parentWindow)
{
}

VideoManager::~VideoManager() = default;

GUIWindow* VideoManager::GetBackdrop() const
{
    return m_backdrop != nullptr ? m_backdrop->GetControl() : nullptr;
}

void VideoManager::MakeBackdrop()
{
    // A plain quad blended by its alpha, as the game logic's veil.
    ShaderDescriptor plain;
    plain.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    Shader* shader =
        ShaderManager::instance->CreateShader(plain, ShaderManager::kPrivate, false, true);
    // The sprite covers the whole 1024 by 768 screen.
    m_backdrop = std::make_unique<GameTools::Sprite2D>(
        shader, Vector2{0.0f, 0.0f}, Vector2{kScreenWidth, kScreenHeight}, Vector2{1.0f, 1.0f});
    ShaderManager::instance->ReleaseShader(shader);
    GUIWindow* window = m_backdrop->GetControl();
    window->SetParent(m_parentWindow);
    // Layer 9 keeps the backdrop directly under the video's layer 10.
    window->SetLayer(kBackdropLayer);
    // The colour is opaque black, but the window starts at alpha 0, so the backdrop shows only
    // once SetAlpha raises it with the video.
    m_backdrop->SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f});
    window->SetAlpha(0.0f);
    window->SetVisible(true);
}

float VideoManager::GetAlpha() const
{
    return m_player != nullptr && m_player->GetWindow() != nullptr
               ? m_player->GetWindow()->GetOwnAlpha()
               : 0.0f;
}

bool VideoManager::MakePlayer()
{
    // The old player goes and the backdrop turns transparent before the check, so a failed start
    // leaves nothing on show.
    m_player.reset();
    SetAlpha(0.0f);
    if (!IsPlayable(m_videoFile))
        return false;
    // The video spans the full width from y; with the defaults it runs from 160 to 688.
    auto player = std::make_unique<GameTools::VideoPlayer>(
        GameTools::VideoPlayerFiles{m_videoFile, "", "", m_soundName}, m_soundCatalogue,
        Vector2{0.0f, m_y}, Vector2{kWidth, m_height}, m_parentWindow);
    if (GUIWindow* window = player->GetWindow(); window != nullptr)
        window->SetLayer(kVideoLayer);
    try
    {
        player->OpenFiles();
    }
    catch (const FatalError&)
    {
        // Fatal errors still end the program; any other error is logged, and the unopened player
        // is destroyed when it goes out of scope.
        throw;
    }
    catch (const Error& error)
    {
        LogError(L"Full-screen video '" + NarrowToWide(m_videoFile) + L"' cannot be played: " +
                 error.GetMessageText());
        return false;
    }
    m_player = std::move(player);
    // The backdrop is made only after the first video opens and is then reused.
    if (m_backdrop == nullptr)
        MakeBackdrop();
    return true;
}

void VideoManager::Start(const std::string& videoFile, const std::string& soundName,
                         const Options& options)
{
    m_player.reset();
    m_videoFile = videoFile;
    m_soundName = soundName;
    m_y = FiniteOr(options.y, kDefaultY);
    m_height = FiniteOr(options.height, kDefaultHeight);
    m_stoppedFrames = 0;
    // Set before MakePlayer, so even a failed start leaves the manager fading in.
    m_fadingIn = true;
    if (!MakePlayer())
        return;
    // With fade the video starts transparent and Update raises it by 2 per second, reaching opaque
    // after 0.5 s.
    SetAlpha(options.fade ? 0.0f : 1.0f);
    m_player->SetShown(true);
    m_player->SetLoop(options.loop);
    m_player->Play();
}

void VideoManager::SetAlpha(float alpha)
{
    if (m_player != nullptr && m_player->GetWindow() != nullptr)
        m_player->GetWindow()->SetAlpha(alpha);
    if (m_backdrop != nullptr)
        m_backdrop->GetControl()->SetAlpha(alpha);
}

void VideoManager::Hide()
{
    m_fadingIn = false;
    SetAlpha(0.0f);
}

void VideoManager::Stop(bool fade)
{
    // A looping video would otherwise run on unseen, its track audible.
    m_fadingIn = false;
    // With fade only the direction changes, and Update stops the player once it reaches 0.
    if (fade || m_player == nullptr)
        return;
    Hide();
    m_player->Stop();
}

void VideoManager::Update()
{
    if (m_player == nullptr)
        return;
    GUIWindow* window = m_player->GetWindow();
    if (window != nullptr)
    {
        // With 0.016 s frames the step is 0.032, so a full fade takes about 31 frames.
        const float step = kFadeSpeed * TimerManager::instance->GetFrameTime();
        const float alpha = window->GetOwnAlpha() + (m_fadingIn ? step : -step);
        SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
        // Stops the player in the update when its faded-out alpha reaches 0.
        if (!m_fadingIn && window->GetOwnAlpha() <= 0.0f &&
            m_player->GetState() == GameTools::VideoPlayer::STATE_PLAYING)
            m_player->Stop();
    }
    m_player->Update();
    if (m_player->GetState() != GameTools::VideoPlayer::STATE_PLAYING)
    {
        // The counter is reset only by Start and keeps counting; from the second stopped update
        // on, Hide runs each time.
        ++m_stoppedFrames;
        if (m_stoppedFrames >= kStoppedFramesShown)
            Hide();
    }
}

void VideoManager::SaveState(const SceneTools::SceneVariableManager& variables,
                             VideoManagerState& record)
{
    // The state text is refreshed on every call, even when nothing is saved.
    m_stateText = variables.GetVar(kStateVariable);
    if (m_stateText != kPlaying)
        return;
    record.fadingIn = m_fadingIn;
    record.spareFlag = m_spareFlag;
    record.stoppedFrames = m_stoppedFrames;
    record.stateText = m_stateText;
    record.videoFile = m_videoFile;
    record.soundName = m_soundName;
    record.height = m_height;
    record.y = m_y;
    // Without a player the record keeps its default player state.
    if (m_player != nullptr)
        m_player->SaveState(record.player);
}

void VideoManager::LoadState(const VideoManagerState& record,
                             SceneTools::SceneVariableManager& variables)
{
    if (record.stateText != kPlaying)
        return;
    m_fadingIn = record.fadingIn;
    m_spareFlag = record.spareFlag;
    m_stoppedFrames = record.stoppedFrames;
    m_videoFile = record.videoFile;
    m_soundName = record.soundName;
    m_height = FiniteOr(record.height, kDefaultHeight);
    m_y = FiniteOr(record.y, kDefaultY);
    m_stateText = kPlaying;
    // The variable is set to "playing" even when the player cannot be made.
    variables.SetVar(kStateVariable, kPlaying);
    if (!MakePlayer())
        return;
    // The video comes back opaque; a saved m_fadingIn of false makes Update fade it out from
    // there.
    SetAlpha(1.0f);
    m_player->SetShown(true);
    m_player->SetLoop(false);
    m_player->Play();
    m_player->LoadState(record.player);
    // Restored without looping, whatever the saved player said.
    m_player->SetLoop(false);
    if (m_player->GetState() == GameTools::VideoPlayer::STATE_STOPPED)
    {
        // It ended in the frame the visit was left: ended, not a still frame
        // over the scene.
        m_stoppedFrames = std::max(m_stoppedFrames, kStoppedFramesShown);
        Hide();
    }
}

} // namespace TheGame
