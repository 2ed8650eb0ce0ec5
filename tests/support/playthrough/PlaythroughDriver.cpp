/*
 * Runs the game inside a test. The constructor fakes the desktop, clock, sound, settings file and
 * program makers; Install and Start then bring up a game, and each input method queues SDL events
 * and advances the game by Tick. Tick steps the fake clock by whole 1/60 s frames, mixes sound,
 * ticks the game, and then calls the trace and the m_afterFrame hook, which is where a per-frame
 * observer such as a recorder runs. ToWindow and FromWindow map between the GUI's virtual screen
 * and window pixels. ClickLayer uses them with Scenes and IsDrawnAt to click a layer only where it
 * both takes the mouse and is seen. Play runs a parsed PlayScript step by step, and the destructor
 * stops the game and undoes the global settings the constructor made.
 */
#include "tests/support/playthrough/PlaythroughDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string_view>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Window.h"
#include "framework/ProfileManagerBase.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GameLogicFactory.h"
#include "game/logic/HoAlternativeContext.h"
#include "game/logic/Inventory.h"
#include "game/logic/UI.h"
#include "game/logic/effects/EffectsFactory.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/Game.h"
#include "game/shell/GameHandlerGameLogic.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/Profile.h"
#include "quests/Diary.h"
#include "quests/GameplayProgress.h"
#include "quests/HoAlternativeMinigame.h"
#include "quests/Map.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/game/BackBuffer.h"
#include "tests/support/game/GameStart.h"
#include "tests/support/platform/SdlEventTap.h"
#include "tests/support/platform/SdlEvents.h"

namespace TestSupport
{

namespace
{

constexpr const char* kSettingsFile = "data/Ternwick Games/Quillmora Vostrand Marnith Edition/"
                                      "Quillmora Vostrand Marnith Edition.ini";
// The programs the game may start: the shell's opener and the wallpaper setters.
const std::vector<std::string> kShellPrograms = {"xdg-open", "gsettings",
                                                 "plasma-apply-wallpaperimage", "xfconf-query"};
constexpr std::uint64_t kReadStepNanoseconds = 20000;
// The most Moves ClickLayer makes while waiting for a layer to stop moving; each Move costs two
// frames.
constexpr int kSettleMoves = 8;
// A clicked layer is seen when the frame drawn without it differs by more
// than this in some channel of a pixel this close to the click.
constexpr int kSeenRadius = 4;
constexpr int kSeenTolerance = 2;

Uint8 ButtonOf(const std::string& name)
{
    // Any name other than "right" or "middle" gives the left button.
    if (name == "right")
        return SDL_BUTTON_RIGHT;
    return name == "middle" ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
}

// The engine's errors carry wide text, which gtest and what() do not show.
[[noreturn]] void Rethrow(const ZephraEngine::Error& error)
{
    // Only the message text is carried over into the std::runtime_error.
    throw std::runtime_error(compat::WideToUtf8(error.GetMessageText()));
}

// The log's warnings (grey) and errors (red), as plain text.
void ReadLogProblems(const std::string& path, std::vector<std::string>& problems)
{
    std::ifstream file(path, std::ios::binary);
    // A log that cannot be opened reads as empty and adds no problems.
    const std::string html((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    static const std::regex kProblem("<FONT color=\"(#7F7F7F|#FF00)\">([^<]*(<BR>[^<]*)*)</FONT>");
    for (auto match = std::sregex_iterator(html.begin(), html.end(), kProblem);
         match != std::sregex_iterator(); ++match)
    {
        std::string text = (*match)[2].str();
        ZephraEngine::ReplaceAll(text, "<BR>", " ");
        ZephraEngine::ReplaceAll(text, "&lt;", "<");
        ZephraEngine::ReplaceAll(text, "&gt;", ">");
        // &amp; is decoded last, so "&amp;lt;" becomes "&lt;" and not "<".
        ZephraEngine::ReplaceAll(text, "&amp;", "&");
        // Leading blanks are dropped, and an entry of blanks alone is skipped.
        const std::size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos)
            problems.push_back(text.substr(first));
    }
}

} // namespace

// Without fakeClock there is no clock, and Tick then leaves time and sound to the platform.
PlaythroughDriver::PlaythroughDriver(const Options& options)
    : m_options(options),
      m_clock(options.fakeClock ? std::make_unique<FakeClock>(1000000000ull) : nullptr),
      m_data("XDG_DATA_HOME", (m_folder.Path() / "data").string()),
      m_config("XDG_CONFIG_HOME", (m_folder.Path() / "config").string()),
      m_programs(m_folder.Path(), kShellPrograms), m_install(m_folder.Path() / "install")
{
    // The previous sound backend is saved for the destructor to restore; with the Manual backend,
    // Tick mixes each frame's sound itself through MixToClock.
    if (m_clock != nullptr)
    {
        m_clock->SetStepNanoseconds(kReadStepNanoseconds);
        m_soundBackend = compat::GetDirectSoundBackend();
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Manual);
    }
    const char* trace = std::getenv("QM_PLAYTHROUGH_TRACE");
    // Tracing is on only when the variable is exactly "1".
    m_trace = trace != nullptr && std::string(trace) == "1";
    if (options.headless)
    {
        // The described desktop goes to the compat layer both as the display and as the D3D8
        // adapter. Both are members of this driver, so the destructor clears the compat layer's
        // pointers.
        const auto desktopWidth = static_cast<int>(options.desktopWidth);
        const auto desktopHeight = static_cast<int>(options.desktopHeight);
        m_desktop.width = desktopWidth;
        m_desktop.height = desktopHeight;
        m_desktop.workArea = RECT{0, 0, desktopWidth, desktopHeight - 40};
        compat::SetDisplayDescription(&m_desktop);
        m_adapter.desktop = {options.desktopWidth, options.desktopHeight, 60, D3DFMT_X8R8G8B8};
        // A real adapter lists its desktop's mode too: a player who chose
        // full screen starts at it.
        m_adapter.modes = {{options.width, options.height, 60, D3DFMT_X8R8G8B8},
                           {1024, 768, 60, D3DFMT_X8R8G8B8},
                           {options.desktopWidth, options.desktopHeight, 60, D3DFMT_X8R8G8B8}};
        compat::SetD3D8DisplayDescription(&m_adapter);
        UseHeadlessVideo();
    }
    // A start at the chosen size, as a player's settings file.
    m_folder.WriteFile(kSettingsFile, std::string("v_fullscreen ") +
                                          (options.fullScreen ? "1" : "0") + "\nv_widescreen " +
                                          (options.wideScreen ? "1" : "0") + "\nv_mode " +
                                          std::to_string(options.width) + "x" +
                                          std::to_string(options.height) + "x32\n");
    // The program's own makers, as its main installs them.
    TheGame::GameLogicFactoryBase::SetCurrent(std::make_unique<TheGame::GameLogicFactory>());
    TheGame::GameMainMenu::SetEffectsFactoryMaker(&TheGame::EffectsFactory::Make);
    TheGame::GameLogic::SetCardPairsMaker(&TheGame::GameLogic::MakeCardPairs);
    // The settings file just written (for example "v_fullscreen 0\nv_widescreen 0\nv_mode
    // 1280x720x32\n" for a 1280 x 720 window) and the new folders make cached paths stale.
    compat::InvalidatePathCache();
}

PlaythroughDriver::~PlaythroughDriver()
{
    // Stop comes first, so the game is gone before the makers it was built with are cleared.
    Stop();
    TheGame::GameLogic::SetCardPairsMaker(nullptr);
    TheGame::GameMainMenu::SetEffectsFactoryMaker(nullptr);
    TheGame::GameLogicFactoryBase::SetCurrent(nullptr);
    if (m_clock != nullptr)
        compat::SetDirectSoundBackend(m_soundBackend);
    if (m_options.headless)
    {
        compat::SetD3D8DisplayDescription(nullptr);
        compat::SetDisplayDescription(nullptr);
    }
}

void PlaythroughDriver::Install(const std::filesystem::path& content, bool copy)
{
    // Without copying, the game runs from the content folder itself, and nothing is written to it
    // here.
    if (!copy)
    {
        m_install = content;
        return;
    }
    // data and logos are always copied, and std::filesystem::copy throws when one is missing;
    // extras is copied only when present.
    std::filesystem::create_directories(m_install);
    // The extras (guide, soundtrack, concept art) as the installed game has
    // them, where the content carries them.
    for (const char* part : {"data", "logos", "extras"})
        if (part != std::string_view("extras") || std::filesystem::exists(content / part))
            std::filesystem::copy(content / part, m_install / part,
                                  std::filesystem::copy_options::recursive);
    // The new files are not in any path cache yet.
    compat::InvalidatePathCache();
}

void PlaythroughDriver::Start()
{
    try
    {
        // Starts from m_install, which Install may have changed; without Install it is the
        // "install" folder under the driver's folder.
        m_game = StartGame(m_install, m_options.headless);
        KeepDisplaySize();
    }
    catch (const ZephraEngine::Error& error)
    {
        Rethrow(error);
    }
}

void PlaythroughDriver::Restart()
{
    Stop();
    Start();
}

void PlaythroughDriver::Stop()
{
    // On a stopped driver this does nothing, so the destructor and Restart can always call it.
    if (m_game == nullptr)
        return;
    // The log's path is taken while the game still exists, and the file is read only after the
    // game is destroyed.
    const std::wstring log = ZephraEngine::MessageManager::instance != nullptr
                                 ? ZephraEngine::MessageManager::instance->GetPath()
                                 : std::wstring();
    m_game.reset();
    // Each start writes the log anew: its problems are kept before the next.
    if (!log.empty())
        ReadLogProblems(compat::NativePath(log), m_loggedProblems);
}

void PlaythroughDriver::KeepDisplaySize()
{
    // SDL's offscreen display is 1024 x 768 whatever desktop the test
    // describes, so a full-screen window would cover that and every pushed
    // pixel be scaled into the game's larger client area. A real display of
    // the described size shows the window pixel for pixel.
    const ZephraEngine::Window* window = ZephraEngine::Window::instance;
    // Only a headless, full-screen window is changed; a window or a real display is left as the
    // game made it.
    if (!m_options.headless || window == nullptr || !window->IsFullScreen())
        return;
    SDL_Window* sdl = SDL_GetWindowFromID(WindowId());
    if (sdl == nullptr)
        return;
    const auto width = static_cast<int>(m_options.desktopWidth);
    const auto height = static_cast<int>(m_options.desktopHeight);
    int shownWidth = 0;
    int shownHeight = 0;
    SDL_GetWindowSize(sdl, &shownWidth, &shownHeight);
    // Tick calls this every frame, so this check makes the resize happen only while the size is
    // off.
    if (shownWidth == width && shownHeight == height)
        return;
    // The window leaves full screen, then takes the described desktop's size at the display's
    // corner.
    SDL_SetWindowFullscreen(sdl, 0);
    SDL_SetWindowSize(sdl, width, height);
    SDL_SetWindowPosition(sdl, 0, 0);
}

void PlaythroughDriver::Tick()
{
    KeepDisplaySize();
    if (m_clock != nullptr)
    {
        // Whole frames of 1/60 s from the start, so no rounding drifts.
        const std::uint64_t before = m_frames * 1000000000ull / 60;
        const std::uint64_t after = (m_frames + 1) * 1000000000ull / 60;
        m_clock->AdvanceNanoseconds(after - before);
        m_clock->ResetReadCount();
        // The frame's sound is heard (and so ends) before the game looks.
        if (IDirectSound8* device = compat::LatestDirectSoundDevice())
        {
            compat::MixToClock(device, m_mixed);
            // Cleared after each mix, so each frame's buffer starts empty.
            m_mixed.clear();
        }
    }
    // Counted before the game's tick, so traces and the hook see the number of the frame that just
    // ran.
    ++m_frames;
    try
    {
        m_game->Tick();
    }
    catch (const ZephraEngine::Error& error)
    {
        Rethrow(error);
    }
    if (m_trace)
        TraceChanges();
    // The hook runs after the game's tick and the trace, so it sees the frame's input and changes
    // together.
    if (m_afterFrame)
        m_afterFrame();
}

void PlaythroughDriver::TraceChanges()
{
    // Only names whose value is new or changed are printed; a name that vanishes prints nothing.
    std::map<std::string, std::string> now = Variables();
    for (const auto& [name, value] : now)
    {
        const auto before = m_traced.find(name);
        if (before == m_traced.end() || before->second != value)
            std::fprintf(stderr, "frame %llu: %s = \"%s\"\n",
                         static_cast<unsigned long long>(m_frames), name.c_str(), value.c_str());
    }
    m_traced = std::move(now);
}

void PlaythroughDriver::WaitVar(const std::string& name, const std::string& value,
                                std::uint64_t maxFrames)
{
    // The value is checked before each Tick, so a variable that already holds it costs no frame;
    // at most maxFrames Ticks run, and maxFrames 0 only checks.
    for (std::uint64_t frame = 0; frame < maxFrames && Var(name) != value; ++frame)
        Tick();
    if (Var(name) != value)
        throw std::runtime_error(name + " holds \"" + Var(name) + "\", not \"" + value +
                                 "\", after " + std::to_string(maxFrames) + " frames");
}

std::string PlaythroughDriver::Var(const std::string& name) const
{
    // The game's own variables are looked up before the current profile's gameplay variables; with
    // neither holding the name, or no profile, the result is empty.
    const auto& own = m_game->GetVariables().GetVariables();
    if (const auto found = own.find(name); found != own.end())
        return found->second;
    GameFramework::ProfileBase* profile = m_game->GetProfileManager()->GetCurrent();
    if (profile == nullptr)
        return {};
    return static_cast<TheGame::Profile&>(*profile).GetCurrentGameplay().GetVariables().GetVar(
        name);
}

std::map<std::string, std::string> PlaythroughDriver::Variables() const
{
    std::map<std::string, std::string> all;
    for (const auto& [name, value] : m_game->GetVariables().GetVariables())
        all[name] = value;
    // The profile's values are written second, so on a shared name the map keeps the profile's
    // value, while Var returns the game's own.
    if (GameFramework::ProfileBase* profile = m_game->GetProfileManager()->GetCurrent())
    {
        for (const auto& [name, value] : static_cast<TheGame::Profile&>(*profile)
                                             .GetCurrentGameplay()
                                             .GetVariables()
                                             .GetVariables())
            all[name] = value;
    }
    return all;
}

std::vector<PlaythroughDriver::NamedScene> PlaythroughDriver::Scenes() const
{
    std::vector<NamedScene> scenes;
    const auto* logic =
        dynamic_cast<const TheGame::GameLogic*>(m_game->GetGameLogicHandler()->GetActive());
    // Only an active GameLogic handler adds the location, close-ups, UI, inventory, diary and map.
    // The location's own scene is listed under the place's name.
    if (logic != nullptr)
    {
        // The location's own scene goes by its place; close-ups by name.
        if (logic->GetScenes() != nullptr)
            for (const auto& player : logic->GetScenes()->GetPlayers())
                scenes.push_back({player.get() == logic->GetLocationScene() ? logic->GetPlace()
                                                                            : player->GetName(),
                                  player.get()});
        if (logic->GetUI() != nullptr)
            scenes.push_back({logic->GetUI()->GetScene().GetName(), &logic->GetUI()->GetScene()});
        if (logic->GetInventory() != nullptr)
            scenes.push_back({"inventory", &logic->GetInventory()->GetScene()});
        if (logic->GetDiary() != nullptr)
            scenes.push_back({"diary", &logic->GetDiary()->GetPlayer()});
        if (logic->GetMap() != nullptr)
            scenes.push_back({"map", &logic->GetMap()->GetPlayer()});
    }
    // The game UI's and main menu's scenes come last; FindScene returns the first match, so on a
    // clash of names an earlier scene wins.
    if (m_game->GetGameUI() != nullptr && m_game->GetGameUI()->GetScenePlayer() != nullptr)
        scenes.push_back({m_game->GetGameUI()->GetScenePlayer()->GetName(),
                          m_game->GetGameUI()->GetScenePlayer()});
    if (m_game->GetMainMenu() != nullptr && m_game->GetMainMenu()->GetScenePlayer() != nullptr)
        scenes.push_back({m_game->GetMainMenu()->GetScenePlayer()->GetName(),
                          m_game->GetMainMenu()->GetScenePlayer()});
    return scenes;
}

SceneTools::ScenePlayer* PlaythroughDriver::FindScene(const std::string& name) const
{
    for (const NamedScene& scene : Scenes())
        if (scene.name == name)
            return scene.player;
    return nullptr;
}

float PlaythroughDriver::LetterboxScale()
{
    const ZephraEngine::Window& window = *ZephraEngine::Window::instance;
    // The scale is 1 in a window, or on a full screen whose desktop is the picture's shape.
    if (!window.IsFullScreen() || !(window.IsDesktopWider() || window.IsDesktopNarrower()))
        return 1.0f;
    const float aspect = window.GetDesktopAspect();
    // With wide screen on, this is the aspect divided by itself, so only a full screen of another
    // shape without wide screen gets a letterbox.
    return aspect / (window.IsWideScreen() ? aspect : ZephraEngine::Window::kPictureAspect);
}

void PlaythroughDriver::ToWindow(float x, float y, int& windowX, int& windowY) const
{
    // As the GUI moves the system cursor: the virtual screen to the client
    // area, then through the letterbox of a full screen of another shape.
    const ZephraEngine::Window& window = *ZephraEngine::Window::instance;
    const auto width = static_cast<float>(window.GetWidth());
    const auto height = static_cast<float>(window.GetHeight());
    const auto& gui = *ZephraEngine::GUIManager::instance;
    float px = x / gui.GetVirtualWidth() * width;
    // Virtual y grows upward, so y 0 is window row height - 1. For example, with a virtual 1024 x
    // 768 in a 1280 x 960 window, (512, 0) maps to (640, 959).
    float py = height - y / gui.GetVirtualHeight() * height - 1.0f;
    const float d = LetterboxScale();
    if (d != 1.0f)
    {
        // A wider desktop adds bars left and right, so only x moves; a narrower one adds them
        // above and below, so only y moves.
        if (window.IsDesktopWider())
            px = (px + width * (d - 1.0f) * 0.5f) / d;
        else
            py = d * (py + height * (1.0f / d - 1.0f) * 0.5f);
    }
    // Rounded to the nearest pixel, so a mapping there and back lands within a pixel.
    windowX = static_cast<int>(std::lround(px));
    windowY = static_cast<int>(std::lround(py));
}

void PlaythroughDriver::FromWindow(int windowX, int windowY, float& x, float& y) const
{
    // ToWindow backwards: out of the letterbox first, then to the GUI.
    const ZephraEngine::Window& window = *ZephraEngine::Window::instance;
    const auto width = static_cast<float>(window.GetWidth());
    const auto height = static_cast<float>(window.GetHeight());
    const auto& gui = *ZephraEngine::GUIManager::instance;
    auto px = static_cast<float>(windowX);
    auto py = static_cast<float>(windowY);
    const float d = LetterboxScale();
    if (d != 1.0f)
    {
        // Each line solves the matching ToWindow line for its input, in reverse order.
        if (window.IsDesktopWider())
            px = px * d - width * (d - 1.0f) * 0.5f;
        else
            py = py / d - height * (1.0f / d - 1.0f) * 0.5f;
    }
    x = px / width * gui.GetVirtualWidth();
    // The same -1 as in ToWindow flips rows back: window row height - 1 gives virtual y 0.
    y = (height - py - 1.0f) / height * gui.GetVirtualHeight();
}

void PlaythroughDriver::ClickLayer(const std::string& sceneName, const std::string& path)
{
    SceneTools::ScenePlayer* scene = FindScene(sceneName);
    if (scene == nullptr)
    {
        std::string names;
        for (const NamedScene& each : Scenes())
            names += (names.empty() ? "" : ", ") + each.name;
        // The error lists every scene name, to show which ones the name could have been.
        throw std::runtime_error("no scene \"" + sceneName + "\" (there are: " + names + ")");
    }
    SceneTools::SceneLayer* layer = scene->GetLayer(path);
    if (layer == nullptr)
        throw std::runtime_error("no layer \"" + path + "\" in scene \"" + sceneName + "\"");
    const ZephraEngine::GUIWindow* control = layer->GetMouseControl();
    // A selection control may be hidden until hovered: the hover test below
    // says whether the layer takes the mouse.
    if (control == nullptr)
        throw std::runtime_error("layer \"" + path + "\" of scene \"" + sceneName +
                                 "\" has no control");
    // A layer still moving in (a pop-up's show animation) is followed until
    // it rests.
    float x = -1.0f;
    float y = -1.0f;
    // Each pass reads the control's centre and moves the mouse there. x and y start at -1, so the
    // first pass moves unless the centre is exactly (-1, -1). The loop ends when two reads agree
    // or after kSettleMoves passes.
    for (int attempt = 0; attempt < kSettleMoves; ++attempt)
    {
        const ZephraEngine::Vector2 corner = control->GetAbsolutePosition();
        const ZephraEngine::Vector2& size = control->GetSize();
        const float centreX = corner.x + size.x * 0.5f;
        const float centreY = corner.y + size.y * 0.5f;
        if (centreX == x && centreY == y)
            break;
        x = centreX;
        y = centreY;
        Move(x, y);
    }
    // The hovered list is used only by the trace and by the error below.
    std::string hovered;
    for (const NamedScene& each : Scenes())
        if (each.player->GetLayers().IsHovered())
            hovered += " " + each.name + ":" + each.player->GetLayers().GetHoveredPath();
    if (m_trace)
        std::fprintf(stderr, "frame %llu: hovered%s\n", static_cast<unsigned long long>(m_frames),
                     hovered.c_str());
    // A layer under another (or off the screen) would take no click.
    if (!layer->IsMouseOver())
    {
        throw std::runtime_error("the mouse on layer \"" + path + "\" of scene \"" + sceneName +
                                 "\" is not over it (hovered:" +
                                 (hovered.empty() ? std::string(" nothing") : hovered) + ")");
    }
    // clicksSeen adds the pixel test, which reads the back buffer again for each control along the
    // layer's parents.
    if (m_options.clicksSeen)
    {
        int windowX = 0;
        int windowY = 0;
        ToWindow(x, y, windowX, windowY);
        if (!IsDrawnAt(*layer, windowX, windowY))
            throw std::runtime_error("layer \"" + path + "\" of scene \"" + sceneName +
                                     "\" takes the mouse but is not seen where it is clicked "
                                     "(hidden under another layer or drawing nothing there)");
    }
    // The click lands at the last Move's point, because QueueButton uses m_mouseX and m_mouseY;
    // Down and Up take one frame each.
    Down("left");
    Up("left");
}

bool PlaythroughDriver::IsDrawnAt(const SceneTools::SceneLayer& layer, int windowX, int windowY)
{
    const ZephraEngine::GUIWindow* own = layer.GetControl();
    // A layer whose own control is missing or not visible is never counted as seen.
    if (own == nullptr || !own->IsVisible())
        return false;
    const BackBuffer shown = ReadBackBuffer(true);
    // The back buffer may be larger than the window's client pixels.
    const ZephraEngine::Window& window = *ZephraEngine::Window::instance;
    // Window pixels are scaled into back-buffer pixels by integer division. For example, x 640 in
    // a 1280-wide window is column 960 of a 1920-wide buffer; std::max keeps a zero width from
    // dividing.
    const int centreX =
        windowX * static_cast<int>(shown.width) / std::max(1, static_cast<int>(window.GetWidth()));
    const int centreY = windowY * static_cast<int>(shown.height) /
                        std::max(1, static_cast<int>(window.GetHeight()));
    const auto differs = [&](const BackBuffer& hidden)
    {
        // A 9 x 9 patch (radius 4) around the point. Pixels off the buffer are skipped, and only
        // blue, green and red are compared, not alpha.
        for (int y = centreY - kSeenRadius; y <= centreY + kSeenRadius; ++y)
        {
            for (int x = centreX - kSeenRadius; x <= centreX + kSeenRadius; ++x)
            {
                if (x < 0 || y < 0 || x >= static_cast<int>(shown.width) ||
                    y >= static_cast<int>(shown.height))
                    continue;
                const std::size_t at = (std::size_t(y) * shown.width + std::size_t(x)) * 4;
                for (std::size_t channel = 0; channel < 3; ++channel)
                    if (std::abs(int(shown.bgra[at + channel]) - int(hidden.bgra[at + channel])) >
                        kSeenTolerance)
                        return true;
            }
        }
        return false;
    };
    // A control that draws nothing itself (an empty edit box over its field,
    // a click area) is seen through what its parent layers draw there.
    for (const SceneTools::SceneLayer* each = &layer; each != nullptr;
         each = each->GetParentLayer())
    {
        // Each control up the parent chain that is visible in its own right is hidden in turn and
        // the frame read again. The layer is seen if any hiding changes the patch; controls
        // already hidden on their own are skipped.
        ZephraEngine::GUIWindow* control = each->GetControl();
        if (control == nullptr || !control->IsOwnVisible())
            continue;
        control->SetVisible(false);
        BackBuffer hidden;
        try
        {
            hidden = ReadBackBuffer(true);
        }
        catch (...)
        {
            // Visibility is restored even when the read throws, and then the error goes on.
            control->SetVisible(true);
            throw;
        }
        control->SetVisible(true);
        if (differs(hidden))
            return true;
    }
    return false;
}

void PlaythroughDriver::Type(const std::string& utf8)
{
    QueueText(utf8);
    Tick();
}

void PlaythroughDriver::Key(const std::string& name)
{
    // A key SDL cannot name queues nothing, and the call fails before any frame runs.
    if (!QueueKey(name, true))
        throw std::runtime_error("SDL knows no key \"" + name + "\"");
    Tick();
    // The release's result is not checked, since the same name was just accepted for the press.
    QueueKey(name, false);
    Tick();
}

void PlaythroughDriver::Move(float x, float y)
{
    int windowX = 0;
    int windowY = 0;
    ToWindow(x, y, windowX, windowY);
    // The point is kept in window pixels for the button events that follow.
    QueueMotion(windowX, windowY);
    // The scene notes the layer under the mouse a frame before a press.
    Tick();
    Tick();
}

void PlaythroughDriver::Down(const std::string& button)
{
    QueueButton(button, true);
    Tick();
}

void PlaythroughDriver::Up(const std::string& button)
{
    QueueButton(button, false);
    Tick();
}

void PlaythroughDriver::QueueMotion(int windowX, int windowY)
{
    PushMotion(WindowId(), windowX, windowY, 0, 0);
    m_mouseX = windowX;
    m_mouseY = windowY;
}

void PlaythroughDriver::QueueButton(const std::string& button, bool down)
{
    PushButton(WindowId(), ButtonOf(button), down, m_mouseX, m_mouseY);
}

bool PlaythroughDriver::QueueKey(const std::string& name, bool down)
{
    return PushNamedKey(WindowId(), name, down);
}

void PlaythroughDriver::QueueText(const std::string& utf8)
{
    PushText(WindowId(), utf8.c_str());
}

void PlaythroughDriver::QueueWheel(int steps)
{
    PushWheel(WindowId(), steps);
}

void PlaythroughDriver::QueueFocus(bool gained)
{
    PushWindowEvent(WindowId(), gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

Picture PlaythroughDriver::Screenshot()
{
    const BackBuffer buffer = ReadBackBuffer(true);
    Picture picture;
    picture.width = buffer.width;
    picture.height = buffer.height;
    // Both buffers hold four bytes per pixel in the same pixel order; only the channel order
    // differs.
    picture.rgba.resize(std::size_t(picture.width) * picture.height * 4);
    for (std::size_t at = 0; at < picture.rgba.size(); at += 4)
    {
        // Blue, green, red in the buffer; red, green, blue out.
        picture.rgba[at] = buffer.bgra[at + 2];
        picture.rgba[at + 1] = buffer.bgra[at + 1];
        picture.rgba[at + 2] = buffer.bgra[at];
        // Alpha is always opaque; the back buffer's fourth byte is not used.
        picture.rgba[at + 3] = 255;
    }
    return picture;
}

void PlaythroughDriver::Play(
    const PlayScript& script,
    const std::function<void(const std::string&, const Picture&)>& onScreenshot)
{
    for (const PlayStep& step : script.GetSteps())
    {
        const std::vector<std::string>& words = step.arguments;
        try
        {
            switch (step.kind)
            {
            case PlayStep::Kind::ClickLayer:
                ClickLayer(words[0], words[1]);
                break;
            case PlayStep::Kind::Type:
                Type(words[0]);
                break;
            case PlayStep::Kind::Key:
                Key(words[0]);
                break;
            case PlayStep::Kind::Move:
                // Move's numbers are virtual-screen points, which Move maps to the window through
                // ToWindow.
                Move(std::stof(words[0]), std::stof(words[1]));
                break;
            case PlayStep::Kind::Down:
                // A Down or Up written without a button uses the left one, matching its usage in
                // kKinds.
                Down(words.empty() ? "left" : words[0]);
                break;
            case PlayStep::Kind::Up:
                Up(words.empty() ? "left" : words[0]);
                break;
            case PlayStep::Kind::Restart:
                Restart();
                break;
            case PlayStep::Kind::WaitVar:
                // Parse has checked the frame count to be from 1 to kMaxGateFrames, so std::stoull
                // gets a valid number.
                WaitVar(words[0], words[1], std::stoull(words[2]));
                break;
            case PlayStep::Kind::Wait:
                // Wait runs exactly that many frames and checks nothing.
                for (unsigned long long frame = std::stoull(words[0]); frame > 0; --frame)
                    Tick();
                break;
            case PlayStep::Kind::Screenshot:
                onScreenshot(words[0], Screenshot());
                break;
            }
        }
        catch (const PlayScriptError&)
        {
            // A PlayScriptError passes on as it is, so one raised by onScreenshot is not wrapped a
            // second time.
            throw;
        }
        catch (const std::exception& error)
        {
            // Any other failure gains the step's place and text, for example: a.play:12: WaitVar
            // door open 120: door holds "shut", not "open", after 120 frames.
            throw PlayScriptError(script.Where(step) + ": " + PlayScript::Format(step) + ": " +
                                  error.what());
        }
    }
}

std::filesystem::path PlaythroughDriver::UserFolder() const
{
    // The same folder that XDG_DATA_HOME points at.
    return m_folder.Path() / "data";
}

std::uint32_t PlaythroughDriver::WindowId() const
{
    // Every Queue method pushes its events to this window, so the game's window must exist before
    // any input is queued.
    return compat::WindowIdOf(ZephraEngine::Window::instance->GetHandle());
}

} // namespace TestSupport
