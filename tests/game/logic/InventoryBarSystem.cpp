/*
 * Builds the inventory bar's offscreen test system over the quest inventory one. The constructor
 * registers flat and multi-frame shaders, writes and loads curve models and a particle system,
 * loads fonts, writes texts and an audio list with a wave file per sound, loads the sound
 * catalogue, then writes the bar's script and scene and fetches the item catalogue. Files go into
 * the GUI resources folder before the objects that read them are created, and the log is cleared
 * at the end so setup messages do not count in tests. MakeInventory builds bars over this shared
 * state, and Frame steps shader animations after each engine frame.
 */
#include "tests/game/logic/InventoryBarSystem.h"

#include "engine/gui/GUIManager.h"
#include "engine/resources/Model.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ShaderManager.h"
#include "game/logic/Inventory.h"
#include "tests/support/AudioListFiles.h"
#include "tests/support/HiddenObjectXml.h"
#include "tests/support/resources/GuiPictures.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"

namespace TestSupport
{

namespace
{

// Pairs of group and sound name: a non-empty group puts the sound inside the <inventory> element
// of the audio list, an empty one puts it loose under <sounds>.
const char* const kSounds[][2] = {
    {"inventory", "pick_item"},
    {"inventory", "put_item"},
    {"inventory", "show_give_item_pop_up"},
    {"inventory", "give_item_pop_up_item_fly"},
    {"", "ho_item_fly"},
    {"", "ho_item_land"},
    {"", "ho_item_cross_out"},
};

// Registers a net of flat frames, frame i coloured 0x101010 times i + 1: four frames give
// 0x101010, 0x202020, 0x303030 and 0x404040. The pixel test reads a paper's frame back with the
// same formula.
void RegisterNet(GameTools::DataKeeper& keeper, const std::string& name, std::uint32_t frames)
{
    std::vector<std::uint32_t> colours;
    for (std::uint32_t i = 0; i < frames; ++i)
        colours.push_back(0x101010 * (i + 1));
    const ZephraEngine::ShaderDescriptor description =
        RegisterFlatNet(ZephraEngine::ShaderManager::instance->GetTextureManager(), name, colours);
    keeper.AddShader(
        name, ZephraEngine::ShaderManager::instance->CreateShader(description, 0, true, false));
}

} // namespace

InventoryBarSystem::InventoryBarSystem()
{
    if (!m_base.Ok())
        return;
    SceneTestSystem& system = m_base.System();
    GameTools::DataKeeper& keeper = system.Keeper();
    system.MakeFlatShader("flat", 0x808080);
    for (const std::string& name : BarItemShaders())
    {
        system.MakeFlatShader(name, kIconColour);
        // rfind from position 0 only matches at the start, so only names beginning with "item"
        // also get a _big variant in the second colour.
        if (name.rfind("item", 0) == 0)
            system.MakeFlatShader(name + "_big", kBigColour);
    }
    system.MakeFlatShader("gameplay/ui/ho/paper_background", 0xE0D0A0);
    RegisterNet(keeper, "gameplay/ui/inventory/slot_flash", kFlashFrames);
    RegisterNet(keeper, "map/scroll", kScrollFrames);
    // Three stroke nets, cross_out_0 to cross_out_2, each with the flash's frame count.
    for (int i = 0; i < 3; ++i)
        RegisterNet(keeper, "gameplay/ui/ho/cross_out_" + std::to_string(i), kFlashFrames);

    const TempDir& folder = system.Gui().Gui().Resources().Folder();
    // Writes the model file with its shader and loads it straight back from the same stem as a
    // .zml model.
    const auto model = [&](const std::string& stem, const ZemlfModel& source)
    {
        WriteZemlfWithShader(folder, "models/" + stem, MakeZemlf(source));
        return ZephraEngine::Model::Load("models\\" + stem + ".zml", 0, false);
    };
    keeper.AddModel("map/scroll", model("scroll", QuadZemlf(-40.0f, -10.0f, 40.0f, 30.0f)));
    // The file stem is the part after the last slash: "a/b/left" gives "left"; a name with no
    // slash makes rfind return npos, npos + 1 wraps to 0, and the whole name is used.
    for (const auto& [name, curve] : BarCurveModels())
        keeper.AddModel(name, model(name.substr(name.rfind('/') + 1), curve));
    keeper.AddParticleSystem("gameplay/ui/ho/particles_item_fly",
                             ZephraEngine::ParticleSystem::Load("particles\\item_fly.psf", false));

    const std::wstring letters =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz0123456789!%_";
    for (const char* font :
         {"inventory_item_name", "ho_item_title", "items_list_title", "items_count_label"})
        system.Gui().LoadFont(font, letters);

    std::vector<std::pair<std::string, std::string>> texts = {
        {"gameplay/ui/give_item_window/you_got_a", "You got %item_NAME% now"},
        {"gameplay/comments/inventory_item_partially_collected", "Not whole yet"},
        {"gameplay/ui/items_list", "Find"},
        {"gameplay/inventory_items/amulet", "Amulet"},
        {"gameplay/inventory_items/key", "Key"},
    };
    // Ten item names; item 9's is 400 'W's, far wider than a slot, which the tests use to reach
    // the paper's last frame, while the others read "Item 0" to "Item 8".
    for (int i = 0; i < 10; ++i)
        texts.emplace_back("gameplay/inventory_items/item" + std::to_string(i),
                           i == 9 ? std::string(400, 'W') : "Item " + std::to_string(i));
    Write("data/texts/texts.xml", TextsXml(texts));
    m_texts = std::make_unique<GUITools::GUITextTool>();

    std::string audio = "<audio><sounds><inventory>";
    std::string loose;
    // Every sound gets its own wave file under data/audio and one element naming that file.
    for (const auto& sound : kSounds)
    {
        const std::string file = std::string(sound[1]) + ".wav";
        folder.WriteFile("data/audio/" + file, TinyWav(0.5));
        // Grouping is tested by the group's first character; grouped elements go into audio, the
        // rest into loose, which is appended after </inventory> closes.
        const std::string element = "<" + std::string(sound[1]) + " file_name=\"" + file + "\"/>";
        (sound[0][0] != '\0' ? audio : loose) += element;
    }
    Write("data/audio/audio.xml", audio + "</inventory>" + loose + "</sounds></audio>");
    // The catalogue is created only after audio.xml and the wave files are written, and Load reads
    // them at once.
    m_sounds = std::make_unique<GameTools::SoundCatalogue>(1.0f, 1.0f, 1.0f, 1.0f);
    m_sounds->Load();

    Write("data/ingame_ui/inventory.lua", InventoryPopUpScript());
    WriteScene({});
    // A pointer into the base system's catalogue, not owned here; it stays valid only while m_base
    // lives.
    m_catalogue = &m_base.Catalogue(BarInventoryXml());
    m_base.Log().Log().ClearFrameMessages();
}

InventoryBarSystem::~InventoryBarSystem()
{
    // Sounds are released in the body, ahead of the text tool and the base system that member
    // destruction would tear down.
    m_sounds.reset();
}

void InventoryBarSystem::Frame(std::uint32_t milliseconds)
{
    m_base.Frame(milliseconds);
    // Shader animations step after the base frame, so the animations move on within the same frame
    // as the clock.
    ZephraEngine::ShaderManager::instance->Update();
}

void InventoryBarSystem::Write(const std::string& relative, const std::string& text)
{
    m_base.System().Gui().Gui().Resources().Folder().WriteFile(relative, text);
}

void InventoryBarSystem::WriteScene(const InventorySceneFault& fault)
{
    m_base.System().Write(InventorySceneXml(fault), TheGame::Inventory::kSceneFile);
}

std::unique_ptr<TheGame::Inventory> InventoryBarSystem::MakeInventory()
{
    return std::make_unique<TheGame::Inventory>(m_sounds.get(),
                                                ZephraEngine::GUIManager::instance->GetRootWindow(),
                                                m_catalogue, Keeper(), Variables(), m_texts.get());
}

std::uint64_t InventoryBarSystem::LastStart(const std::string& name)
{
    // Keeps the largest startOrder among entries with this name; with none it stays 0.
    std::uint64_t order = 0;
    for (const auto& entry : m_sounds->GetEntries())
        if (entry->name == name)
            order = std::max(order, entry->startOrder);
    return order;
}

} // namespace TestSupport
