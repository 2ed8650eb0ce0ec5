/*
 * Runs a self-contained glint scene. The constructor writes the scene, glint, navigation and quest
 * XML under the given folder, makes flat textures and an animated sparkle strip, then builds a
 * scene group, a subscreen manager, a hint system and a glint manager, all over one data keeper
 * and one variable manager. Update steps the scenes, subscreens and glints each frame, and
 * SolveLampQuest marks one quest solved. The members take each other by reference, so the
 * constructor builds them in dependency order and the destructor resets them explicitly in
 * reverse.
 */
#include "demo/DemoGlints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "demo/DemoContent.h"
#include "engine/core/MessageManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/resources/Image.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "quests/Glint.h"
#include "quests/GlintManager.h"
#include "quests/HintSystem.h"
#include "quests/QuestItem.h"
#include "quests/SubscreenManager.h"
#include "scenes/SceneEventManager.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/XMLNode.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{

namespace
{

// Four frames of 64 x 64 each, laid out as one 256 x 64 strip.
constexpr std::uint32_t kFrames = 4;
constexpr std::uint32_t kCell = 64;

// Upper middle of the 1024 x 768 screen, clear of the other pieces.
constexpr const char* kScene = R"(<glint_room>
  <layers offset="380 600">
    <shelf shader="glint_wood" size="280 120" color="1 1 1 1">
      <lamp shader="glint_brass" position="30 25" size="60 70" color="1 1 1 1"/>
      <chest shader="glint_oak" position="150 30" size="100 60" color="1 1 1 1"/>
    </shelf>
  </layers>
  <animations/>
  <maps/>
</glint_room>
)";

// Each glint names a layer by its path under the scene's layers; the chest's glint also carries an
// offset of 0 10.
constexpr const char* kGlints = R"(<glints>
  <lamp_glint layer="shelf/lamp"/>
  <chest_glint layer="shelf/chest" offset="0 10"/>
</glints>
)";

constexpr const char* kNavigation = "<navigation><glint_room/></navigation>";
// Each quest names its glint through the glints attribute, and final_quest names the chest's
// quest.
constexpr const char* kQuests = R"(<quests final_quest="open_chest">
  <glint_room>
    <light_lamp type="dialog" dialog="lamp" glints="lamp_glint"/>
    <open_chest type="dialog" dialog="chest" glints="chest_glint"/>
  </glint_room>
</quests>
)";

// A four-point star that grows and shrinks again over the frames.
std::unique_ptr<Image> MakeSparkleNet()
{
    auto image = std::make_unique<Image>();
    image->Create(kCell * kFrames, kCell, 32, true);
    constexpr float kSizes[kFrames] = {0.35f, 0.8f, 1.0f, 0.5f};
    const float half = kCell * 0.5f;
    for (std::uint32_t row = 0; row < kCell; ++row)
    {
        std::uint8_t* pixel = image->GetRow(row);
        for (std::uint32_t column = 0; column < kCell * kFrames; ++column, pixel += 4)
        {
            // x and y are the distance of each pixel centre from the cell centre, scaled to 0..1:
            // column 0 gives |0.5 - 32| / 32 ≈ 0.98, and column 31 gives ≈ 0.016.
            const float x = std::fabs(static_cast<float>(column % kCell) + 0.5f - half) / half;
            const float y = std::fabs(static_cast<float>(row) + 0.5f - half) / half;
            const float size = kSizes[column / kCell];
            // Thin arms along the axes, thicker near the middle.
            const float arm = std::min(x * (y + 0.08f), y * (x + 0.08f)) * 6.0f;
            // In the largest frame (size 1) the centre is close to 1. In frame 0 (size 0.35) a
            // pixel stays lit only while 0.6 * max(x, y) is under 0.35, so its arms reach at most
            // about 0.58 of the half-cell.
            const float glow = std::clamp(size - arm - std::max(x, y) * 0.6f, 0.0f, 1.0f);
            // The colour is a fixed warm white; only the alpha channel carries the star shape.
            pixel[0] = 255;
            pixel[1] = 250;
            pixel[2] = 200;
            pixel[3] = static_cast<std::uint8_t>(glow * 255.0f);
        }
    }
    return image;
}

} // namespace

DemoGlints::DemoGlints(const std::wstring& folder, ShaderManager& shaders)
    : m_shaders(shaders), m_keeper(std::make_unique<GameTools::DataKeeper>()),
      m_variables(std::make_unique<SceneTools::SceneVariableManager>()),
      m_events(std::make_unique<SceneTools::SceneEventManager>())
{
    // The later loads name these files by the same paths relative to data.
    WriteDemoText(folder + L"\\data\\scenes\\glint_room\\glint_room.xml", kScene);
    WriteDemoText(folder + L"\\data\\scenes\\glint_room\\glints.xml", kGlints);
    WriteDemoText(folder + L"\\data\\hints\\glint_navigation.xml", kNavigation);
    WriteDemoText(folder + L"\\data\\hints\\glint_quests.xml", kQuests);
    // These three shader names are the ones the scene XML's layers ask for.
    m_textures = AddFlatShaders(m_shaders, *m_keeper,
                                {{"glint_wood", {0.35f, 0.22f, 0.12f, 1.0f}},
                                 {"glint_brass", {0.75f, 0.6f, 0.25f, 1.0f}},
                                 {"glint_oak", {0.5f, 0.33f, 0.18f, 1.0f}}},
                                false);
    m_textures.push_back(m_shaders.GetTextureManager().CreateTexture(MakeSparkleNet(),
                                                                     "demo_sparkle", false, false));
    ShaderDescriptor sparkle;
    sparkle.AddNetTexture(kFrames, 1, "demo_sparkle", kFrames, 0.0f, false, true);
    sparkle.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    // The sparkle shader is put in the keeper under Glint::kShaderName, not under the texture's
    // name.
    m_keeper->AddShader(VovizUrozez::Glint::kShaderName,
                        m_shaders.CreateShader(sparkle, 0, true, false));

    // The keeper, variables and events are made in the member initialisers because the scene group
    // takes all three by reference.
    m_scenes = std::make_unique<SceneTools::ScenePlayersGroup>(*m_keeper, nullptr, nullptr,
                                                               *m_variables, *m_events);
    // The scene is already playing when the subscreen and glint managers are built over the group.
    m_scenes->AddScene("data\\scenes\\glint_room\\glint_room.xml", nullptr, "glint_room").Play();
    m_subscreens = std::make_unique<VovizUrozez::SubscreenManager>(nullptr, "data\\scenes\\",
                                                                   *m_scenes, nullptr);
    m_hints = std::make_unique<VovizUrozez::HintSystem>(
        *m_variables, "data\\hints\\glint_navigation.xml", "data\\hints\\glint_quests.xml");
    // The location node names the place, the scene folder and the glints file, matching the files
    // written above.
    m_location = std::make_unique<GameTools::XMLNode<char>>("glint_stage", nullptr);
    m_location->SetAttribute("place", "glint_room", false);
    m_location->SetAttribute("scene_folder", "glint_room", false);
    m_location->SetAttribute("glints_file", "glints.xml", false);
    m_glints = std::make_unique<VovizUrozez::GlintManager>(
        *m_scenes, *m_hints, *m_keeper, VovizUrozez::GlintTimings{}, *m_subscreens, *m_location);
}

DemoGlints::~DemoGlints()
{
    // The glints go before the scene they sit on.
    m_glints.reset();
    // After the glints, the subscreens and scenes go, then the keeper they were built over. The
    // textures are raw pointers, so they are released by hand and last.
    m_subscreens.reset();
    m_scenes.reset();
    m_keeper.reset();
    for (Texture2D* texture : m_textures)
        m_shaders.GetTextureManager().ReleaseTexture(texture);
}

void DemoGlints::Update()
{
    // The glint manager was built over the scene group and the subscreens, so those two are
    // stepped first each frame.
    m_scenes->Update();
    m_subscreens->Update(false);
    m_glints->SetEnabled(true);
    m_glints->Update();
}

void DemoGlints::SolveLampQuest()
{
    // A missing quest, or one already solved, returns early, so pressing G again neither resets it
    // nor repeats the log.
    VovizUrozez::QuestItem* quest = m_hints->GetQuestGraph().GetQuest("light_lamp");
    if (quest == nullptr || quest->IsSolved())
        return;
    quest->SetSolved(true);
    MessageManager::instance->Write(L"Glints: the lamp's quest is solved, its glint stops");
}

} // namespace QuillmoraDemo
