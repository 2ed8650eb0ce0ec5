/*
 * Implements the scene player. The constructor sets up the managers, then parses the scene file
 * and builds layers, animations, event maps and scripts, tracking progress in m_loadStage until it
 * becomes kLoaded. Update then advances scene time and runs each frame's timers, scripts, init
 * event, sounds and layers in a fixed order. The variable and event managers are either borrowed
 * or owned, and Release tears everything down for both the destructor and a failed constructor.
 * Script queries find layers by path and abort the scene on unknown names. SaveState and LoadState
 * copy layers, timers, sounds, owned variables, time and play state.
 */
#include "scenes/ScenePlayer.h"

#include <cstdlib>
#include <set>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/ContentPath.h"
#include "engine/core/Error.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneAnimationContainer.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/SceneLoader.h"
#include "scenes/SceneScriptManager.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneSoundManager.h"
#include "scenes/SceneState.h"
#include "scenes/SceneTimerManager.h"
#include "scenes/SceneVariableManager.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;
using GameTools::XMLNode;

namespace SceneTools
{

namespace
{

// Fired on the first frame after construction or Play. Init creates it in the event manager when
// missing, so firing it never warns.
constexpr const char* kInitEvent = "_init";
// Made once: the frame reads the variable every time.
const std::string kMemoryReportVariable = "d_print_frame_scripts_memory";

// The sub-animation kinds the completion queries know, in the order they
// are tested.
struct QueryType
{
    const char* name;
    std::uint32_t typeId;
};
// The first name that matches wins. The ids are not in list order ("movement" is 3 and comes after
// "video" at 4), and any other name aborts in QueryTypeId.
constexpr QueryType kQueryTypes[] = {{"fade", 0},  {"model", 1},    {"shader", 2},
                                     {"video", 4}, {"movement", 3}, {"text_label", 10}};

std::wstring Wide(const std::string& text)
{
    return NarrowToWide(text);
}

// Null while the layers' input is off, so every key query made through it answers false.
Controls* InputOf(const SceneLayerContainer& layers)
{
    return layers.IsInputEnabled() ? Controls::instance : nullptr;
}

} // namespace

ScenePlayer::ScenePlayer(const std::string& fileName, GameTools::DataKeeper& keeper,
                         GUIWindow* parentWindow, GUITools::GUITextTool* textTool,
                         GameTools::SoundCatalogue* sounds, SceneVariableManager* variables,
                         SceneEventManager* events, bool inGroup)
    : m_keeper(&keeper), m_textTool(textTool), m_catalogue(sounds), m_fileName(fileName),
      m_inGroup(inGroup)
{
    try
    {
        // Init must run first: Build needs the scene window, the variable and event managers and
        // the script manager that Init sets.
        Init(parentWindow, variables, events);
        Load(fileName);
    }
    catch (...)
    {
        // No destructor runs for a constructor that throws.
        Release();
        throw;
    }
    // Reached only after a full load; until then CheckLoaded aborts Update, UpdateFrame and
    // UpdateScripts.
    m_loadStage = kLoaded;
}

ScenePlayer::~ScenePlayer()
{
    Release();
}

void ScenePlayer::Release()
{
    // The layers' controls hang below the scene window; they become top
    // level and go with their sprites below.
    ReleaseGUIWindow(m_sceneWindow);
    m_sceneWindow = nullptr;
    m_ownVariables.reset();
    // A shared manager outlives this scene: it must not keep its layers.
    if (m_ownEvents == nullptr && m_events != nullptr && m_layers != nullptr)
        m_events->RemoveLayers(*m_layers);
    m_ownEvents.reset();
    m_scripts.reset();
    m_animations.reset();
    // Reset only after a shared event manager has dropped these layers above.
    m_layers.reset();
    m_timers.reset();
    m_sounds.reset();
    m_root.reset();
}

void ScenePlayer::Init(GUIWindow* parentWindow, SceneVariableManager* variables,
                       SceneEventManager* events)
{
    m_sceneWindow = GUIManager::instance->CreateEmptyGUIWindow(parentWindow);
    if (variables == nullptr)
    {
        m_ownVariables = std::make_unique<SceneVariableManager>();
        variables = m_ownVariables.get();
    }
    m_variables = variables;
    m_scripts = std::make_unique<SceneScriptManager>(*this);
    if (events == nullptr)
    {
        m_ownEvents = std::make_unique<SceneEventManager>();
        events = m_ownEvents.get();
    }
    m_events = events;
    // A shared manager may already hold "_init" from another scene, so it is created only when
    // missing.
    if (m_events->FindEvent(kInitEvent) == nullptr)
        m_events->CreateEvent(kInitEvent);
    m_timers = std::make_unique<SceneTimerManager>();
    m_sounds = std::make_unique<SceneSoundManager>(m_catalogue);
    m_playState = PLAY_STOPPED;
    m_sceneTime = 0.0f;
    // Armed so the first frame runs the "init" script and fires "_init".
    m_initPending = true;
    m_startupDone = false;
}

void ScenePlayer::Load(const std::string& fileName)
{
    m_fileName = fileName;
    SceneLoader loader;
    m_root = loader.Load(fileName);
    Build(*m_root);
    // When the root gives no name, the text after the last backslash is used: "scenes\intro.xml"
    // gives "intro.xml".
    if (m_name.empty())
    {
        const std::size_t cut = fileName.rfind('\\');
        m_name = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
    }
}

void ScenePlayer::Build(XMLNode<char>& root)
{
    try
    {
        m_name = root.GetName();
        // The stage records how far building got: 1 before the layers are made, 2 after, 3 only
        // when CreateLayers succeeds, 4 before the scripts.
        m_loadStage = 1;
        m_layers = std::make_unique<SceneLayerContainer>(root, *m_keeper, m_textTool, *m_variables,
                                                         *m_sceneWindow);
        m_loadStage = 2;
        if (m_layers->CreateLayers())
            m_loadStage = 3;
        m_animations = std::make_unique<SceneAnimationContainer>(root);
        LoadMaps(root);
        // LoadMaps aborts when "maps" is missing, so the node exists here.
        XMLNode<char>& maps = *root.GetChild("maps");
        for (const auto& layer : m_layers->GetLayers())
            layer->SubscribeMaps(*m_events, *m_animations, maps);
        m_loadStage = 4;
        LoadScripts(root);
    }
    catch (const FatalError&)
    {
        // Already logged by the abort.
        throw;
    }
    catch (const Error& error)
    {
        // The rethrown abort above keeps its own message; any other Error gets the scene's file
        // name added.
        AbortScene(L"Scene '" + Wide(m_fileName) + L"': Error loading: " + error.GetMessageText());
    }
}

void ScenePlayer::LoadMaps(XMLNode<char>& root)
{
    XMLNode<char>* maps = root.GetChild("maps");
    if (maps == nullptr)
        AbortScene(L"Scene '" + Wide(m_fileName) + L"': Does not contain 'maps' node!");
    std::set<std::string, std::less<>> names;
    for (const auto* child : maps->GetChildren())
    {
        // Unnamed children are skipped and never counted as duplicates.
        if (child->name[0] == '\0')
            continue;
        // emplace reports false for a name already seen, so a second map "a" aborts the scene.
        if (!names.emplace(child->name).second)
            AbortScene(L"Scene '" + Wide(m_fileName) + L"': Map '" + CStrToWide(child->name) +
                       L"' is duplicated!");
    }
}

void ScenePlayer::LoadScripts(XMLNode<char>& root)
{
    XMLNode<char>* scripts = root.GetChild("scripts");
    if (scripts == nullptr)
        return;
    // Relative to the scene file's folder ("\" at the front: the base
    // folder), then held under the base folder.
    auto resolve = [this](const char* relative)
    {
        std::string path;
        ResolveRelativePath(m_fileName, relative, path);
        return CheckContentPath(path);
    };
    for (const auto* child : scripts->GetChildren())
    {
        if (child->name[0] == '\0')
            continue;
        XMLNode<char>& entry = *child->node;
        const char* mainName = entry.GetAttribute("file_name");
        // An entry without a file loads nothing.
        if (mainName == nullptr || mainName[0] == '\0')
            continue;
        const std::string main = resolve(mainName);
        std::vector<std::string> includes;
        for (const auto* include : entry.GetChildren())
        {
            if (include->name[0] == '\0')
                continue;
            const char* includeName = include->node->GetAttribute("file_name");
            // Only a missing attribute is skipped here. An empty one is still resolved and passed
            // on.
            if (includeName == nullptr)
            {
                WarnScene(L"Scene '" + Wide(m_fileName) + L"': script include '" +
                          CStrToWide(include->name) + L"' has no 'file_name' and is skipped");
                continue;
            }
            includes.push_back(resolve(includeName));
        }
        // One call per entry, with the entry's resolved includes and its main file.
        m_scripts->LoadScript(includes, main);
    }
}

void ScenePlayer::Play()
{
    if (m_playState != PLAY_STOPPED)
        return;
    // The next frame runs "init" and fires "_init" again. m_startupDone is not reset, so "startup"
    // does not run again.
    m_initPending = true;
    m_sceneTime = 0.0f;
    m_playState = PLAY_RUNNING;
}

void ScenePlayer::CheckLoaded() const
{
    if (m_loadStage != kLoaded)
        AbortScene(L"Scene '" + Wide(m_name) +
                   L"': Trying to call Update() but the scene is not completely loaded yet!");
}

void ScenePlayer::Update()
{
    CheckLoaded();
    // Paused and stopped scenes keep their time and skip the frame, but still reach the memory
    // report below.
    if (m_playState != PLAY_STOPPED && m_playState != PLAY_PAUSED)
    {
        m_sceneTime += SceneFrameTime();
        UpdateFrame();
    }
    if (Config::instance == nullptr)
        return;
    // Any value atoi reads as nonzero, such as "1", logs the report every Update. An empty or
    // non-numeric value reads as 0 and logs nothing.
    if (std::atoi(Config::instance->GetValue(kMemoryReportVariable).c_str()) != 0)
    {
        // 1048576 bytes per mebibyte: 3145728 bytes logs as 3.00 Mb.
        const double mebibytes = static_cast<double>(m_scripts->GetMemoryUsed()) / 1048576.0;
        LogSceneInformation(L"Scene '" + Wide(m_name) + L"' Scripts Memory Used: " +
                            FloatToWString(static_cast<float>(mebibytes), 2) + L" Mb");
    }
}

void ScenePlayer::UpdateFrame()
{
    CheckLoaded();
    // A scene in a group leaves timers and scripts to the group, which calls UpdateScripts itself.
    if (!m_inGroup)
    {
        if (m_playState == PLAY_RUNNING)
            m_timers->Advance();
        UpdateScripts();
    }
    // UpdateScripts above has already read the pending flag. The "init" script therefore runs
    // before "_init" is fired, and the flag is cleared only afterwards.
    if (m_initPending)
    {
        m_initPending = false;
        FireEvent(kInitEvent);
    }
    m_sounds->Update();
    m_layers->Update();
    // Elapsed timers are purged last, after scripts and layers have had the whole frame to see
    // them.
    if (!m_inGroup)
        m_timers->PurgeElapsed();
}

void ScenePlayer::UpdateScripts()
{
    CheckLoaded();
    // Runs on every call while init is pending; UpdateFrame clears the flag.
    if (m_initPending)
        m_scripts->CallFunction("init");
    // Once per player: Play does not reset this flag.
    if (!m_startupDone)
    {
        m_scripts->CallFunction("startup");
        m_startupDone = true;
    }
    m_scripts->CallFunction("update");
}

void ScenePlayer::SetPaused(bool paused)
{
    // Pausing works only from running and resuming only from paused. SetPaused(true) while stopped
    // changes nothing.
    if (paused ? m_playState != PLAY_RUNNING : m_playState != PLAY_PAUSED)
        return;
    m_playState = paused ? PLAY_PAUSED : PLAY_RUNNING;
    m_layers->SetPaused(paused);
    m_sounds->SetPaused(paused);
}

void ScenePlayer::FireEvent(const std::string& event)
{
    FireEvent(event, std::string(), 0.0f);
}

void ScenePlayer::FireEvent(const std::string& event, float startTime)
{
    FireEvent(event, std::string(), startTime);
}

void ScenePlayer::FireEvent(const std::string& event, const std::string& layers, float startTime)
{
    if (SceneEvent* found = m_events->FindEvent(event))
    {
        // An empty layers string is passed on as it stands.
        found->Fire(startTime, layers);
        return;
    }
    WarnScene(L"Scene '" + Wide(m_name) + L"': Trying to fire event '" + Wide(event) +
              L"', but there are no layers subscribed to this event!");
}

void ScenePlayer::PlayAnimationOnLayer(const std::string& animation, const std::string& path)
{
    SceneLayer* layer = GetLayer(path);
    if (layer == nullptr)
        AbortScene(L"Scene '" + Wide(m_name) +
                   L"'. Function PlayAnimationOnLayer(): Can't find layer with name '" +
                   Wide(path) + L"'!");
    const SceneAnimationDescription* description = m_animations->FindAnimation(animation);
    if (description == nullptr)
        AbortScene(L"Scene '" + Wide(m_name) +
                   L"' . Function PlayAnimationOnLayer(): Can't find animation with name '" +
                   Wide(animation) + L"'!");
    // The animation starts from the layer's own time, and the layer is then made visible so it
    // shows.
    layer->GetAnimation()->Change(*description, layer->GetLayerTime(), 0.0f, 0.0f);
    layer->GetControl()->SetVisible(true);
}

SceneLayer& ScenePlayer::FindQueryLayer(const std::string& function, const std::string& path) const
{
    SceneLayer* layer = GetLayer(path);
    if (layer == nullptr)
        AbortScene(L"Scene '" + Wide(m_name) + L"'. Function " + Wide(function) +
                   L"(): Cannot find layer '" + Wide(path) + L"'!");
    return *layer;
}

std::uint32_t ScenePlayer::QueryTypeId(const std::string& function, const std::string& type) const
{
    for (const QueryType& known : kQueryTypes)
        if (type == known.name)
            return known.typeId;
    // AbortScene does not return here, which is why no value follows.
    AbortScene(L"Scene '" + Wide(m_name) + L"'. Function " + Wide(function) +
               L"(): Unknown sub animation type '" + Wide(type) + L"'!");
}

bool ScenePlayer::IsAnimationComplete(const std::string& type, const std::string& path)
{
    SceneLayer& layer = FindQueryLayer("IsAnimationComplete", path);
    return layer.GetAnimation()->IsSubAnimationComplete(QueryTypeId("IsAnimationComplete", type));
}

bool ScenePlayer::IsPlayingAnimation(const std::string& type, const std::string& path)
{
    SceneLayer& layer = FindQueryLayer("IsPlayingAnimation", path);
    return layer.GetAnimation()->IsPlayingSubAnimation(QueryTypeId("IsPlayingAnimation", type));
}

bool ScenePlayer::IsLayer(const std::string& path) const
{
    return GetLayer(path) != nullptr;
}

SceneLayer* ScenePlayer::GetLayer(std::string_view path) const
{
    return m_layers->GetLayer(std::string_view(), path);
}

bool ScenePlayer::IsMouseOnLayer(const std::string& path) const
{
    const auto& under = m_layers->GetUnderCursor();
    // Only the first layer in the under-cursor list counts, compared by its full path.
    return m_layers->IsInputEnabled() && !under.empty() && under.front()->GetPath() == path;
}

bool ScenePlayer::IsMouseClickedOnLayer(const std::string& path) const
{
    const Controls* input = InputOf(*m_layers);
    // The layer first: asked every frame, and the key's look-up costs more.
    return IsMouseOnLayer(path) && input != nullptr && input->IsKeyPressedOnce("MOUSE1");
}

bool ScenePlayer::IsButtonPushed(const std::string& path) const
{
    // Input off answers false before the look-up, so even an unknown path does not abort then.
    if (!m_layers->IsInputEnabled())
        return false;
    SceneLayer* layer = GetLayer(path);
    if (layer == nullptr)
        AbortScene(L"Scene '" + Wide(m_name) + L"'. FunctionIsButtonPushed(): Can't find button '" +
                   Wide(path) + L"' in scene!");
    return IsButtonPushed(*layer);
}

bool ScenePlayer::IsButtonPushed(const SceneLayer& layer) const
{
    if (!m_layers->IsInputEnabled())
        return false;
    // A check box is a button too.
    const std::int32_t type = layer.GetSprite()->GetType();
    // The type check guards the cast to GUIButton below.
    if (type != GameTools::Sprite2D::SPRITE_BUTTON && type != GameTools::Sprite2D::SPRITE_CHECK_BOX)
        AbortScene(L"Scene '" + Wide(m_name) + L"'. FunctionIsButtonPushed(): Layer '" +
                   Wide(layer.GetName()) + L"' is not a button!");
    return static_cast<const GUIButton*>(layer.GetControl())->IsClicked();
}

bool ScenePlayer::IsKeyPressed(const std::string& key) const
{
    const Controls* input = InputOf(*m_layers);
    return input != nullptr && input->IsKeyPressed(key);
}

bool ScenePlayer::IsKeyPressedOnce(const std::string& key) const
{
    const Controls* input = InputOf(*m_layers);
    return input != nullptr && input->IsKeyPressedOnce(key);
}

bool ScenePlayer::IsAnyKeyPressed() const
{
    const Controls* input = InputOf(*m_layers);
    return input != nullptr && input->IsAnyKeyPressed();
}

bool ScenePlayer::IsAnyKeyPressedOnce() const
{
    const Controls* input = InputOf(*m_layers);
    return input != nullptr && input->IsAnyKeyPressedOnce();
}

std::string ScenePlayer::GetHoveredLayerCursor() const
{
    const auto& under = m_layers->GetUnderCursor();
    // With nothing under the cursor the answer is the empty string.
    return under.empty() ? std::string() : under.front()->GetCursor();
}

std::string ScenePlayer::GetSliderTickStr(const std::string& path) const
{
    return UIntToString(m_layers->GetSliderTick(path));
}

std::string ScenePlayer::GetSliderTickCountStr(const std::string& path) const
{
    return UIntToString(m_layers->GetSliderTickCount(path));
}

std::string ScenePlayer::GetVar(const std::string& name) const
{
    return m_variables->GetVar(name);
}

void ScenePlayer::SetVar(const std::string& name, const std::string& value)
{
    m_variables->SetVar(name, value);
}

void ScenePlayer::CreateTimer(const std::string& name, float seconds)
{
    m_timers->CreateTimer(name, seconds, 0.0f);
}

void ScenePlayer::CreateTimer(const std::string& name, float minimum, float maximum)
{
    m_timers->CreateTimer(name, minimum, maximum);
}

bool ScenePlayer::IsTimerElapsed(const std::string& name) const
{
    return m_timers->IsTimerElapsed(name);
}

void ScenePlayer::PlaySound(const std::string& name)
{
    PlaySound(name, 0);
}

void ScenePlayer::PlaySound(const std::string& name, std::int32_t group)
{
    // The signed group is cast as it stands: -1 becomes 4294967295.
    m_sounds->PlaySound(name, static_cast<std::uint32_t>(group));
}

void ScenePlayer::StopSound(const std::string& name)
{
    StopSound(name, 0.0f);
}

void ScenePlayer::StopSound(const std::string& name, float fadeTime)
{
    // Without a catalogue or while sounds are paused, the call does nothing and the record stays
    // as it was.
    if (m_catalogue == nullptr || m_sounds->IsPaused())
        return;
    m_catalogue->StopSound(name, true, fadeTime);
    SceneSoundRecord& record = m_sounds->FindSound(name);
    // After this, IsSoundComplete answers true and IsPlayingSound answers false for the name.
    record.playing = false;
    record.complete = true;
}

void ScenePlayer::MuteSoundsGroup(std::int32_t group)
{
    m_sounds->SetSoundsGroupMuted(static_cast<std::uint32_t>(group), true);
}

void ScenePlayer::UnmuteSoundsGroup(std::int32_t group)
{
    m_sounds->SetSoundsGroupMuted(static_cast<std::uint32_t>(group), false);
}

void ScenePlayer::SetSoundsGroupVolumeMultiplier(std::int32_t group, float factor)
{
    m_sounds->SetSoundsGroupVolumeMultiplier(static_cast<std::uint32_t>(group), factor);
}

bool ScenePlayer::IsSoundComplete(const std::string& name) const
{
    const auto& sounds = m_sounds->GetSounds();
    const auto found = sounds.find(name);
    // An unknown name answers false here and in IsPlayingSound.
    return found != sounds.end() && found->second.complete;
}

bool ScenePlayer::IsPlayingSound(const std::string& name) const
{
    const auto& sounds = m_sounds->GetSounds();
    const auto found = sounds.find(name);
    return found != sounds.end() && found->second.playing;
}

void ScenePlayer::DbgWrite(const std::string& /*text*/) {}

std::unique_ptr<SceneState> ScenePlayer::CreateState() const
{
    // The second argument is true only when this player owns its variables.
    auto state = std::make_unique<SceneState>(m_name, m_ownVariables != nullptr);
    std::unique_ptr<SceneLayerContainerState> layers = m_layers->CreateState();
    // Only the layer list is taken from the container's state; the rest of that object is dropped.
    state->layers.layers = std::move(layers->layers);
    return state;
}

void ScenePlayer::SaveState(SceneState& state) const
{
    m_layers->SaveState(state.layers);
    m_timers->SaveState(state.timers);
    m_sounds->SaveState(state.sounds);
    // Shared variables are left to their owner. Owned ones are saved only when the state has room
    // for them.
    if (m_ownVariables != nullptr && state.variables != nullptr)
        m_ownVariables->SaveState(*state.variables);
    state.sceneTime = m_sceneTime;
    state.playState = m_playState;
    state.SetFilled(true);
}

void ScenePlayer::LoadState(const SceneState& state)
{
    // A state that was not filled leaves layers, timers, sounds, time and play state untouched.
    if (!state.IsFilled())
    {
        if (ZephraEngine::MessageManager::instance != nullptr)
            ZephraEngine::MessageManager::instance->Error(
                L"Scene '" + NarrowToWide(m_name) +
                L"': the scene state was not read whole, the scene stays as built");
        return;
    }
    m_layers->LoadState(state.layers);
    m_timers->LoadState(state.timers);
    m_sounds->LoadState(state.sounds);
    if (m_ownVariables != nullptr && state.variables != nullptr)
        m_ownVariables->LoadState(*state.variables);
    m_sceneTime = state.sceneTime;
    // The play state is restored as it was saved, so a saved paused scene comes back paused.
    m_playState = state.playState;
    // A restored scene has had its start.
    m_initPending = false;
}

} // namespace SceneTools
