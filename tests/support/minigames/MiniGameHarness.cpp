/*
 * Drives one minigame through the real manager on a fake clock and an offscreen system. The
 * constructor builds the profile, scene group and factory. Setup calls such as InstallCircles,
 * EnableSounds and AddLayer come before Prepare. Prepare writes the location scene and level
 * entry, parses the entry and creates the manager around them. Open and Close toggle the host
 * layer and run a frame, Step runs frames and counts sound starts, and the log queries read the
 * message manager's frame messages.
 */
#include "tests/support/minigames/MiniGameHarness.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/SaveBatch.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "framework/ProfileBase.h"
#include "game/minigames/CirclesMiniGame.h"
#include "game/minigames/MiniGamesFactory.h"
#include "quests/GameplayProgress.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGamesManager.h"
#include "quests/ProfileHOG.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/AudioListFiles.h"
#include "tests/support/LocationXml.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturePackFiles.h"
#include "tests/support/minigames/ContentKit.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/TexturePack.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

namespace TestSupport
{

namespace
{
constexpr std::uint32_t kHostColour = 0x101010;
constexpr const char* kScriptFile = "data/scenes/workshop/workshop.lua";
} // namespace

MiniGameHarness::MiniGameHarness()
{
    // When the offscreen system failed, every owned pointer stays null, so the methods that
    // dereference them cannot be used.
    if (!m_system.Ok())
        return;
    m_system.MakeFlatShader("flat", kHostColour);
    for (const auto& [path, text] : OnePlaceHintFiles())
        WriteFile(path, text);
    // Variables() reads through m_profile, so the profile must exist and be reset before the group
    // below is built with those variables.
    m_profile = std::make_unique<VovizUrozez::ProfileHOG>(
        m_system.Gui().Gui().Resources().Folder().EnginePath(), 0, L"ann.upf");
    m_profile->Reset(GameFramework::ProfileBase::kModeCreate);
    m_events = std::make_unique<SceneTools::SceneEventManager>();
    m_group = std::make_unique<SceneTools::ScenePlayersGroup>(m_system.Keeper(), nullptr, nullptr,
                                                              Variables(), *m_events);
    m_factory = std::make_unique<TheGame::MiniGamesFactory>();
}

MiniGameHarness::~MiniGameHarness()
{
    // The manager keeps the running minigame's state on the way out.
    m_manager.reset();
    // The group is then released before the sound catalogue and the profile, which default reverse
    // member order would destroy ahead of it.
    m_group.reset();
    m_sounds.reset();
}

void MiniGameHarness::WriteFile(const std::string& path, const std::string& text)
{
    m_system.Gui().Gui().Resources().Folder().WriteFile(path, text);
}

void MiniGameHarness::InstallCircles(const std::string& config)
{
    using CirclesGame = TheGame::CirclesMiniGame::Gameplay;
    // Writes the pack files to disk first, so the TexturePack the keeper registers can open
    // packs\circles_items.gtp.
    WriteTexturePackFiles(m_system.Gui().Gui().Resources().Folder(), "circles_items",
                          ContentKit::CirclesPackLayers(), {ContentKit::CirclesPackAtlas()});
    m_system.Keeper().AddTexturePack(
        CirclesGame::kTexturePack,
        std::make_unique<GameTools::TexturePack>("packs\\circles_items.gtp", false));
    m_system.MakeFlatShader(CirclesGame::kGlowShader, 0xFFFFFF);
    WriteFile("data/mini_games/circles.xml", config);
}

void MiniGameHarness::Prepare(const std::string& name, const std::string& type,
                              const XmlAttributes& attributes,
                              const std::vector<XmlElement>& children)
{
    // Kept for Entry and for the completion and kill counters, which build their expected line
    // from it.
    m_name = name;
    // The script records exactly the two calls that CompleteCalls and KillCalls count.
    WriteFile(kScriptFile, RecordingScript("workshop", {"ON_MINI_GAME_COMPLETE_" + name,
                                                        "ON_MINI_GAME_KILL_" + name}));
    SceneXml scene;
    // The host starts disabled, so registering below does not open the minigame; Open enables it.
    scene.Layer(kHostLayer, {{"shader", "flat"},
                             {"size", "800 600"},
                             {"color", "1 1 1 1"},
                             {"enabled", "0"},
                             {"mini_game_name", name}});
    // Layers from AddLayer or AddLayers follow the host, in the order they were given.
    for (const auto& [layer, attributes] : m_extraLayers)
        scene.Layer(layer, attributes);
    m_system.Write(scene.Script("workshop.lua"), kLocationScene);
    m_location = &m_group->AddScene(kLocationScene, nullptr, "workshop");
    m_location->Play();

    // The type attribute comes first and the caller's attributes follow, so a caller's own "type"
    // would be a second one.
    XmlElement entry{name, {{"type", type}}, children, {}};
    entry.attributes.insert(entry.attributes.end(), attributes.begin(), attributes.end());
    WriteFile("data/levels/levels.xml",
              "<workshop><mini_games>" + entry.Text() + "</mini_games></workshop>");
    // Reads the file back through the engine parser, so m_level holds what the engine sees;
    // Entry() looks into this tree.
    GameTools::XMLParser().ParseFile("data\\levels\\levels.xml", m_level);
    // Passes m_sounds as it stands now, which is null unless EnableSounds ran before this call.
    m_manager = std::make_unique<VovizUrozez::MiniGamesManager>(
        m_system.Keeper(), m_system.Keeper(), *m_level, *m_factory, Variables(), *m_group,
        m_sounds.get(), nullptr, *m_profile);
    SceneTools::SceneLayer& host = *m_location->GetLayer(kHostLayer);
    m_manager->RegisterMiniGame(host, host, *m_location, name);
}

// Counts for the given names restart at zero. Names from an earlier call stay tracked, and Step
// looks each one up in the new catalogue.
void MiniGameHarness::EnableSounds(const std::vector<std::string>& names)
{
    m_system.Gui().EnableSounds({});
    // "a/b/c" is element c in b in a, as the catalogue names its entries.
    XmlElement audio{"audio", {}, {}, {}};
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        XmlElement* parent = &audio;
        std::size_t start = 0;
        // Walks each slash, so "ui/menu/click" adds or reuses elements ui and menu, then adds
        // click under menu. A name with no slash goes straight under audio.
        for (std::size_t slash = names[i].find('/'); slash != std::string::npos;
             slash = names[i].find('/', start))
        {
            const std::string folder = names[i].substr(start, slash - start);
            XmlElement* next = parent->Find(folder);
            parent = next != nullptr ? next : &parent->Add(folder);
            start = slash + 1;
        }
        // File names come from the index, so a repeated name still gets its own file but shares
        // one m_starts entry.
        const std::string file = "sound" + std::to_string(i) + ".wav";
        WriteFile("data/audio/" + file, TinyWav(0.05));
        parent->Add(names[i].substr(start), {{"file_name", file}});
        m_starts[names[i]] = {0, 0};
    }
    WriteFile("data/audio/audio.xml", audio.Text());
    m_sounds = std::make_unique<GameTools::SoundCatalogue>(1.0f, 1.0f, 1.0f, 1.0f);
    m_sounds->Load();
}

// Unknown names give 0.
std::size_t MiniGameHarness::Plays(const std::string& name) const
{
    const auto found = m_starts.find(name);
    return found != m_starts.end() ? found->second.second : 0;
}

GameTools::XMLNode<char>& MiniGameHarness::Entry()
{
    // Valid only after Prepare, which parses m_level and sets m_name.
    return *m_level->GetChild("mini_games")->GetChild(m_name.c_str());
}

void MiniGameHarness::AddLayers(const std::vector<std::string>& names)
{
    // Replaces any earlier extra layers; each name becomes a plain 800 by 600 layer.
    m_extraLayers.clear();
    for (const std::string& name : names)
        AddLayer(name, {{"size", "800 600"}});
}

void MiniGameHarness::AddLayer(const std::string& path, const XmlAttributes& attributes)
{
    m_extraLayers.emplace_back(path, attributes);
}

void MiniGameHarness::Open()
{
    m_location->GetLayer(kHostLayer)->GetControl()->SetEnabled(true);
    Step();
}

void MiniGameHarness::Close()
{
    m_location->GetLayer(kHostLayer)->GetControl()->SetEnabled(false);
    Step();
}

void MiniGameHarness::Step(int frames)
{
    // Each frame advances the fake clock before the frame and the manager's update, so timers see
    // 1/60 s pass. A start is counted when a sound's startOrder differs from the value seen last
    // frame, so two starts in one frame count once. This needs the manager from Prepare.
    for (int i = 0; i < frames; ++i)
    {
        m_system.Gui().Clock().AdvanceNanoseconds(kFrameNanoseconds);
        m_system.Frame(0);
        m_manager->Update(m_inputBlocked, false, false);
        m_system.EndFrame();
        for (auto& [name, starts] : m_starts)
        {
            const std::uint64_t order = m_sounds->FindSound(name)->startOrder;
            if (order != starts.first)
                ++starts.second;
            starts.first = order;
        }
    }
}

void MiniGameHarness::MoveTo(float x, float y)
{
    m_system.MoveTo(x, y);
}

void MiniGameHarness::Click(float x, float y)
{
    // Takes two frames: the press is seen in the first and the release in the second.
    MoveTo(x, y);
    m_system.Mouse(true);
    Step();
    m_system.Mouse(false);
    Step();
}

void MiniGameHarness::Hold(bool down)
{
    // Runs no frame; the next Step sees the button state.
    m_system.Mouse(down);
}

VovizUrozez::MiniGameBase* MiniGameHarness::Game() const
{
    // Null before Prepare and whenever the manager has no minigame.
    return m_manager != nullptr ? m_manager->GetMiniGame() : nullptr;
}

VovizUrozez::GameplayProgress& MiniGameHarness::Progress()
{
    return m_profile->GetCurrentGameplay();
}

SceneTools::SceneVariableManager& MiniGameHarness::Variables()
{
    return Progress().GetVariables();
}

std::string MiniGameHarness::Var(const std::string& name) const
{
    // Same lookup as Variables(), written out so that this method can be const.
    return m_profile->GetCurrentGameplay().GetVariables().GetVar(name);
}

void MiniGameHarness::SetVar(const std::string& name, const std::string& value)
{
    Variables().SetVar(name, value);
}

bool MiniGameHarness::Save()
{
    std::unique_ptr<ZephraEngine::SaveBatch> batch = m_profile->OpenSaveBatch();
    const bool written = Progress().SaveMiniGameStates();
    // The batch is committed even when writing the states failed, because CommitSaveBatch runs
    // before the && tests written; either failure gives false.
    return m_profile->CommitSaveBatch(std::move(batch)) && written;
}

std::wstring MiniGameHarness::StateFolder(const std::string& name)
{
    // For example, "circles" gives the gameplay folder followed by \circles.
    return Progress().GetFolder() + L"\\" + ZephraEngine::NarrowToWide(name);
}

std::string MiniGameHarness::ReadStateFile(const std::string& name, const std::string& file)
{
    try
    {
        std::unique_ptr<ZephraEngine::FileBinary> stream =
            ZephraEngine::FileManager::instance->OpenDiskFile(
                false, StateFolder(name) + L"\\" + ZephraEngine::NarrowToWide(file), 0x100000);
        // An empty file skips Read and returns an empty string. A FileError gives "(missing)", so
        // a file holding exactly those bytes reads the same as no file.
        std::string bytes(stream->GetSize(), '\0');
        if (!bytes.empty())
            stream->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
        return bytes;
    }
    catch (const ZephraEngine::FileError&)
    {
        return "(missing)";
    }
}

void MiniGameHarness::WriteStateFile(const std::string& name, const std::string& file,
                                     const std::string& bytes)
{
    // Unlike ReadStateFile, errors are not caught here. Empty bytes give an empty file.
    std::unique_ptr<ZephraEngine::FileBinary> stream =
        ZephraEngine::FileManager::instance->OpenDiskFile(
            true, StateFolder(name) + L"\\" + ZephraEngine::NarrowToWide(file), 0x100000);
    if (!bytes.empty())
        stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
    stream->Close();
}

std::size_t MiniGameHarness::CountScriptLine(const std::string& function) const
{
    // Matches whole messages of "workshop " followed by the function name.
    return CountText(ZephraEngine::NarrowToWide("workshop " + function));
}

std::size_t MiniGameHarness::CompleteCalls() const
{
    return CountScriptLine("ON_MINI_GAME_COMPLETE_" + m_name);
}

std::size_t MiniGameHarness::KillCalls() const
{
    return CountScriptLine("ON_MINI_GAME_KILL_" + m_name);
}

std::size_t MiniGameHarness::CountText(const std::wstring& text) const
{
    std::size_t count = 0;
    for (const auto& message : ZephraEngine::MessageManager::instance->GetFrameMessages())
    {
        // Counts only exact matches among the frame messages, which ClearLog empties.
        if (message.text == text)
            ++count;
    }
    return count;
}

std::size_t MiniGameHarness::CountLines(std::int32_t level) const
{
    std::size_t count = 0;
    for (const auto& message : ZephraEngine::MessageManager::instance->GetFrameMessages())
    {
        // Uses >=, so messages at higher levels count too.
        if (message.level >= level)
            ++count;
    }
    return count;
}

std::wstring MiniGameHarness::FirstLine(std::int32_t level) const
{
    for (const auto& message : ZephraEngine::MessageManager::instance->GetFrameMessages())
    {
        if (message.level >= level)
            return message.text;
    }
    // Empty when no message reaches the level.
    return L"";
}

void MiniGameHarness::ClearLog()
{
    ZephraEngine::MessageManager::instance->ClearFrameMessages();
}

} // namespace TestSupport
