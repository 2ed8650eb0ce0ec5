/*
 * Tests DataKeeper: how it reads XML resource lists into a queue of typed records, how each
 * element's attributes become record fields, immediate loading, fallback objects for unknown
 * names, stepwise loading against a time budget, and the handling of duplicate names. The fixture
 * installs the global TimerManager, ShaderManager, ModelManager and SpriteGroupManager instances
 * before it builds the keeper and clears them after destroying it, so every test runs on its own
 * managers. A FakeClock advances on each timer read, which makes budget-limited loading
 * deterministic. The Queue and Queued helpers turn the keeper's queue into plain values or typed
 * records for assertions.
 */
#include "tools/DataKeeper.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/TimerManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/ShaderTextures.h"
#include "engine/resources/SpriteGroup.h"
#include "engine/resources/SpriteGroupManager.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TexturePackWriter.h"
#include "tests/support/resources/ResourceTestSystem.h"
#include "tools/TexturePack.h"

using namespace GameTools;
using namespace TestSupport;
using namespace ZephraEngine;

namespace
{

using Kind = DataKeeper::RecordKind;

// A comparable kind-and-name pair, so a whole queue can be checked with a single EXPECT_EQ.
struct QueuedEntry
{
    std::int32_t kind;
    std::string name;

    bool operator==(const QueuedEntry&) const = default;
};

// Lets GoogleTest print queue entries readably when a comparison fails.
void PrintTo(const QueuedEntry& entry, std::ostream* out)
{
    *out << "{" << entry.kind << ", " << entry.name << "}";
}

class DataKeeperTest : public testing::Test
{
protected:
    // The timer instance and the resource system must be ready before the ShaderManager is built
    // from its renderer, and the keeper is created only after every manager instance is in place.
    void SetUp() override
    {
        TimerManager::instance = &m_timers;
        ASSERT_TRUE(m_system.Ok());
        m_shaders = std::make_unique<ShaderManager>(m_system.Render());
        ShaderManager::instance = m_shaders.get();
        ModelManager::instance = &m_models;
        SpriteGroupManager::instance = &m_groups;
        m_keeper = std::make_unique<DataKeeper>();
        // Start-up lines of the render system.
        m_system.Log().Log().ClearFrameMessages();
    }

    // The keeper goes first so it can release its resources while the managers still exist; each
    // pool is emptied before its instance pointer is cleared.
    void TearDown() override
    {
        m_keeper.reset();
        m_groups.GetPool().DeleteAll();
        SpriteGroupManager::instance = nullptr;
        m_models.GetPool().DeleteAll();
        ModelManager::instance = nullptr;
        ShaderManager::instance = nullptr;
        m_shaders.reset();
        TimerManager::instance = nullptr;
    }

    // Writes the list below the base folder; returns its content path.
    std::string WriteList(const std::string& relative, const std::string& xml)
    {
        m_system.Folder().WriteFile(relative, xml);
        std::string path = relative;
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }

    // A list of count shaders without textures, cheap to make.
    std::string PlainShaders(std::size_t count)
    {
        std::string xml = "<resources>";
        for (std::size_t i = 0; i < count; ++i)
            xml += "<shader name=\"s" + std::to_string(i) + "\"/>";
        // For count 2 this writes <resources><shader name="s0"/><shader name="s1"/></resources>.
        return WriteList("plain.xml", xml + "</resources>");
    }

    std::vector<QueuedEntry> Queue() const
    {
        std::vector<QueuedEntry> entries;
        for (const DataKeeper::Record* record : m_keeper->GetQueue())
            entries.push_back({record->kind, record->name});
        return entries;
    }

    // Returns the first record with that name; throwing turns a missing entry into a test failure
    // rather than a dangling reference.
    const DataKeeper::Record& Queued(const std::string& name) const
    {
        for (const DataKeeper::Record* record : m_keeper->GetQueue())
            if (record->name == name)
                return *record;
        throw std::runtime_error("not queued: " + name);
    }

    const ShaderDescriptor& QueuedDescription(const std::string& name) const
    {
        // The caller must name a shader record, since the cast is not checked.
        return static_cast<const DataKeeper::ShaderRecord&>(Queued(name)).description;
    }

    // Counts only messages logged since the last ClearFrameMessages.
    std::size_t LogLines() { return m_system.Log().Log().GetFrameMessages().size(); }
    bool Logged(const std::wstring& text) { return m_system.Log().Contains(text); }

    // Steps on every read, so the timers move without sleeping.
    FakeClock m_clock{1000 * 1000000000ull};
    TimerManager m_timers;
    ResourceTestSystem m_system;
    std::unique_ptr<ShaderManager> m_shaders;
    ModelManager m_models;
    SpriteGroupManager m_groups;
    std::unique_ptr<DataKeeper> m_keeper;
};

// Wrapping elements such as ui and panel prefix their tag name, even when the name attribute is
// empty, and a nested resources adds nothing. Text, unknown elements such as sound, and a shader
// nested inside a shader queue nothing, a 300-character name stays whole, and none of this is
// logged.
TEST_F(DataKeeperTest, GroupsPrefixNamesAndOnlyKnownElementsQueue)
{
    const std::string longName(300, 'n');
    const std::string list = WriteList("lists/ui.xml", R"(<resources>
  <ui>
    text
    <shader name="button"/>
    <panel name=""><model name="door"/></panel>
    <resources><particles name="sparks"/></resources>
  </ui>
  <texture_pack name="hud"/>
  <sound name="ignored"/>
  <shader name=")" + longName + R"("><shader name="inner"/></shader>
</resources>)");

    m_keeper->AddResourceFile(list, false);

    const std::vector<QueuedEntry> expected = {
        {Kind::RECORD_SHADER, "ui/button"},
        {Kind::RECORD_MODEL, "ui/panel/door"},
        {Kind::RECORD_PARTICLE_SYSTEM, "ui/sparks"},
        {Kind::RECORD_TEXTURE_PACK, "hud"},
        {Kind::RECORD_SHADER, longName},
    };
    EXPECT_EQ(expected, Queue());
    EXPECT_EQ(0u, LogLines());
}

TEST_F(DataKeeperTest, ShaderAttributesChooseTheLayer)
{
    struct Case
    {
        const char* attributes;
        bool hasLayer;
        std::uint32_t kind;
        std::uint32_t across;
        std::uint32_t down;
        std::uint16_t frames;
        bool netSizeLogged;
    };
    // Each case gives whether a layer exists, its kind, cells across and down, frame count, and
    // whether the net_size warning is expected; a frame_count of 0 or 1 leaves a single layer even
    // when net_size is present.
    const Case cases[] = {
        {"", false, 0, 1, 1, 1, false},
        {R"(texture_name="")", false, 0, 1, 1, 1, false},
        {R"(texture_name="t")", true, TEXTURE_LAYER_SINGLE, 1, 1, 1, false},
        {R"(texture_name="t" frame_count="4")", true, TEXTURE_LAYER_FRAMES, 1, 1, 4, false},
        {R"(texture_name="t" frame_count="4" net_size="2 2")", true, TEXTURE_LAYER_NET, 2, 2, 4,
         false},
        {R"(texture_name="t" frame_count="1" net_size="3 3")", true, TEXTURE_LAYER_SINGLE, 1, 1, 1,
         false},
        {R"(texture_name="t" frame_count="0")", true, TEXTURE_LAYER_SINGLE, 1, 1, 1, false},
        // One number leaves the other at 0; below 1 is logged and becomes 1.
        {R"(texture_name="t" frame_count="4" net_size="4")", true, TEXTURE_LAYER_NET, 4, 1, 4,
         true},
        {R"(texture_name="t" frame_count="4" net_size="0 -2")", true, TEXTURE_LAYER_FRAMES, 1, 1, 4,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // A fresh keeper and a cleared log for each case, so neither records nor warnings carry
        // over from the previous one.
        m_keeper = std::make_unique<DataKeeper>();
        m_system.Log().Log().ClearFrameMessages();
        m_keeper->AddResourceFile(
            WriteList("lists/s.xml", std::string("<shader name=\"e\" ") + c.attributes + "/>"),
            false);
        const ShaderDescriptor& description = QueuedDescription("e");
        ASSERT_EQ(c.hasLayer ? 1u : 0u, description.GetLayers().size());
        EXPECT_EQ(c.netSizeLogged,
                  Logged(L"(DataKeeper::AddResourceFile): Shader 'e' has net_size below 1"));
        if (!c.hasLayer)
            continue;
        const TextureLayer& layer = description.GetLayers()[0];
        // The texture name is resolved against the list's own folder, so "t" becomes "lists\t".
        EXPECT_EQ("lists\\t", layer.name);
        EXPECT_EQ(c.kind, layer.kind);
        EXPECT_EQ(c.across, layer.cellsAcross);
        EXPECT_EQ(c.down, layer.cellsDown);
        EXPECT_EQ(c.frames, layer.frameCount);
    }
}

TEST_F(DataKeeperTest, AttributeDefaultsAndValuesPerKind)
{
    const std::string list = WriteList("lists/all.xml", R"(<resources>
  <shader name="s0" texture_name="t"/>
  <shader name="s1" texture_name="\abs" alpha_blend="1" mip_map="1" border_clamp="0"
          frame_count="3" animation_speed="8.5" temporary_textures="1" do_not_skip_frames="1"/>
  <model name="m0"/>
  <model name="m1" file_name="box.zml" color_verticies="0" animation_speed="0"
         temporary_textures="0"/>
  <model name="m2" animation_speed="-1"/>
  <particles name="p0" file_name="fx\sparks.psf"/>
  <texture_pack name="t0" file_name="hud.gtp"/>
  <texture_pack name="t1" temporary_textures="1"/>
</resources>)");
    m_keeper->AddResourceFile(list, false);

    // s0 shows the shader defaults: no blending, no mip maps, address mode 0, eager textures,
    // frame skipping allowed, not a tile.
    const ShaderDescriptor& plain = QueuedDescription("s0");
    EXPECT_FALSE(plain.IsAlphaBlended());
    EXPECT_FALSE(plain.GetLayers()[0].mipMaps);
    EXPECT_EQ(0u, plain.GetLayers()[0].addressMode); // border clamp by default
    const auto& s0 = static_cast<const DataKeeper::ShaderRecord&>(Queued("s0"));
    EXPECT_FALSE(s0.lazyTextures);
    EXPECT_FALSE(s0.doNotSkipFrames);
    EXPECT_FALSE(s0.tile);

    const ShaderDescriptor& full = QueuedDescription("s1");
    EXPECT_TRUE(full.IsAlphaBlended());
    EXPECT_EQ(4u, full.GetSourceBlend());
    EXPECT_EQ(5u, full.GetDestinationBlend());
    const TextureLayer& layer = full.GetLayers()[0];
    EXPECT_EQ("abs", layer.name); // a leading "\" is from the base folder
    EXPECT_TRUE(layer.mipMaps);
    EXPECT_EQ(1u, layer.addressMode);
    EXPECT_FLOAT_EQ(8.5f, layer.speed);
    const auto& s1 = static_cast<const DataKeeper::ShaderRecord&>(Queued("s1"));
    EXPECT_TRUE(s1.lazyTextures);
    EXPECT_TRUE(s1.doNotSkipFrames);

    const auto& m0 = static_cast<const DataKeeper::ModelRecord&>(Queued("m0"));
    // Without file_name a model's path is the list itself, and colour vertices and lazy textures
    // default to on.
    EXPECT_EQ(list, m0.path);
    EXPECT_TRUE(m0.colorVertices);
    EXPECT_TRUE(m0.lazyTextures);
    EXPECT_FALSE(m0.speedGiven);
    const auto& m1 = static_cast<const DataKeeper::ModelRecord&>(Queued("m1"));
    EXPECT_EQ("lists\\box.zml", m1.path);
    EXPECT_FALSE(m1.colorVertices);
    EXPECT_FALSE(m1.lazyTextures);
    // animation_speed="0" counts as given, while -1 in m2 counts as not given.
    EXPECT_TRUE(m1.speedGiven);
    EXPECT_EQ(0.0f, m1.speed);
    EXPECT_FALSE(static_cast<const DataKeeper::ModelRecord&>(Queued("m2")).speedGiven);

    const auto& p0 = static_cast<const DataKeeper::FileRecord&>(Queued("p0"));
    EXPECT_EQ("lists\\fx\\sparks.psf", p0.path);
    EXPECT_TRUE(p0.lazyTextures); // particle systems always load lazily
    const auto& t0 = static_cast<const DataKeeper::FileRecord&>(Queued("t0"));
    EXPECT_EQ("lists\\hud.gtp", t0.path);
    EXPECT_FALSE(t0.lazyTextures);
    const auto& t1 = static_cast<const DataKeeper::FileRecord&>(Queued("t1"));
    EXPECT_EQ(list, t1.path);
    EXPECT_TRUE(t1.lazyTextures);
}

TEST_F(DataKeeperTest, LoadNowRegistersEachKindAtOnce)
{
    m_system.Folder().WriteFile("lists/hud.gtp", MakeTexturePack({{"idle", 10.0f, {{}}}}));
    const std::string list = WriteList("lists/now.xml", R"(<resources>
  <shader name="fire" texture_name="fire_0" frame_count="2" animation_speed="4"
          do_not_skip_frames="1"/>
  <model name="box" animation_speed="2.5"/>
  <particles name="sparks"/>
  <texture_pack name="hud" file_name="hud.gtp"/>
</resources>)");

    // Loading at once leaves nothing in the queue; each kind becomes available by name straight
    // away.
    m_keeper->AddResourceFile(list, true);

    EXPECT_TRUE(m_keeper->GetQueue().empty());
    Shader* fire = m_keeper->GetShader("fire");
    ASSERT_EQ(1u, fire->GetShaderLayers().size());
    EXPECT_TRUE(fire->GetShaderLayers()[0].animation->noFrameSkip);
    // Exactly one shader is registered under the new shader's key.
    EXPECT_EQ(1u, m_shaders->GetShaders(fire->GetKey()).size());
    EXPECT_TRUE(m_keeper->HasModel("box"));
    // HasModel is kind-specific: the shader named fire is not a model.
    EXPECT_FALSE(m_keeper->HasModel("fire"));
    EXPECT_FLOAT_EQ(2.5f, m_keeper->GetModel("box")->GetAnimation().speed);
    EXPECT_NE(nullptr, m_keeper->GetParticleSystem("sparks"));
    EXPECT_EQ(1u, m_keeper->GetTexturePack("hud")->GetLayers().count("idle"));
    EXPECT_FALSE(Logged(L"There is no"));
}

TEST_F(DataKeeperTest, UnknownNamesAreLoggedAndGetTheDefaults)
{
    Shader* shader = m_keeper->GetShader("a");
    EXPECT_TRUE(Logged(L"(DataKeeper::GetShader): There is no 'a' resource"));
    EXPECT_TRUE(shader->GetShaderLayers().empty());

    // The fallback model is a box of 24 vertices reaching x = 1.
    Model* model = m_keeper->GetModel("b");
    EXPECT_TRUE(Logged(L"(DataKeeper::GetModel): There is no 'b' resource"));
    EXPECT_EQ(24u, model->GetVertexBuffer().GetCount());
    EXPECT_FLOAT_EQ(1.0f, model->GetLocalBox().localMax.x);

    ParticleSystem* particles = m_keeper->GetParticleSystem("c");
    EXPECT_TRUE(Logged(L"(DataKeeper::GetParticleSystem): There is no 'c' resource"));
    // The fallback particle system's model is not visible.
    EXPECT_EQ(0u, particles->GetSpriteGroup().GetModel().GetFlags() & Model::kVisible);

    TexturePack* pack = m_keeper->GetTexturePack("d");
    EXPECT_TRUE(Logged(L"(DataKeeper::GetTexturePack): There is no 'd' resource"));
    ASSERT_EQ(1u, pack->GetLayers().size());
    EXPECT_EQ("default", pack->GetLayers().begin()->first);

    // An unknown name never becomes a real entry, yet repeated lookups return the same fallback
    // object.
    EXPECT_FALSE(m_keeper->HasModel("b"));
    EXPECT_EQ(shader, m_keeper->GetShader("a"));
    EXPECT_EQ(model, m_keeper->GetModel("b"));
}

TEST_F(DataKeeperTest, ListsWithoutARootAddNothingSilently)
{
    // Empty text, whitespace only, a bare declaration and a lone comment have no root element.
    for (const char* xml : {"", "   \n", "<?xml version=\"1.0\"?>", "<!-- only -->"})
    {
        SCOPED_TRACE(xml);
        m_keeper->AddResourceFile(WriteList("empty.xml", xml), false);
        m_keeper->AddResourceFile(WriteList("empty.xml", xml), true);
        EXPECT_TRUE(m_keeper->GetQueue().empty());
        EXPECT_EQ(0u, LogLines());
    }
}

// Both a malformed list and a missing file throw FatalError, and the malformed one leaves the
// queue untouched.
TEST_F(DataKeeperTest, AListThatCannotBeReadIsFatal)
{
    const std::string broken = WriteList("broken.xml", "<resources><shader name=");
    EXPECT_THROW(m_keeper->AddResourceFile(broken, false), FatalError);
    EXPECT_TRUE(Logged(L"PROGRAM ABORTING: XML format error in file"));
    EXPECT_TRUE(m_keeper->GetQueue().empty());

    EXPECT_THROW(m_keeper->AddResourceFile("missing.xml", true), FatalError);
}

TEST_F(DataKeeperTest, TileExpansionPutsFrameShadersAheadOfTheirEntry)
{
    ZesrfDescription boxDescription;
    boxDescription.layers.resize(2);
    boxDescription.layers[0].name = "skin";
    boxDescription.layers[1].kind = TEXTURE_LAYER_FRAMES;
    boxDescription.layers[1].frameCount = 3;
    boxDescription.layers[1].mipMaps = true;
    boxDescription.layers[1].name = "glow_00";
    const Bytes srf = MakeZesrf(boxDescription);
    m_system.Folder().WriteFile("lists/box.srf", std::string(srf.begin(), srf.end()));
    const std::string list = WriteList("lists/tiles.xml", R"(<resources>
  <shader name="plain" texture_name="t"/>
  <model name="box" file_name="box.zml" temporary_textures="0"/>
  <model name="lazybox" file_name="box.zml"/>
  <shader name="fire" texture_name="fire_0" frame_count="2"/>
  <shader name="lazyfire" texture_name="fire_0" frame_count="2" temporary_textures="1"/>
  <shader name="net" texture_name="n" frame_count="2" net_size="2 1"/>
</resources>)");
    // Tile shaders are named tl_<entry>_<layer>_<frame>: box is entry 1 with its frame layer at
    // index 1 and three frames, and fire is entry 3 with layer 0 and two frames.
    m_keeper->AddResourceFile(list, false);

    // The first step only expands tiles, so it processes no entry.
    m_keeper->LoadStep();

    EXPECT_EQ(1u, m_keeper->GetStep());
    EXPECT_EQ(0u, m_keeper->GetProcessed());
    // lazybox, lazyfire and the net shader produce no tiles; lazybox is lazy by default and
    // lazyfire through temporary_textures.
    const std::vector<QueuedEntry> expected = {
        {Kind::RECORD_SHADER, "plain"},    {Kind::RECORD_SHADER, "tl_1_1_0"},
        {Kind::RECORD_SHADER, "tl_1_1_1"}, {Kind::RECORD_SHADER, "tl_1_1_2"},
        {Kind::RECORD_MODEL, "box"},       {Kind::RECORD_MODEL, "lazybox"},
        {Kind::RECORD_SHADER, "tl_3_0_0"}, {Kind::RECORD_SHADER, "tl_3_0_1"},
        {Kind::RECORD_SHADER, "fire"},     {Kind::RECORD_SHADER, "lazyfire"},
        {Kind::RECORD_SHADER, "net"},
    };
    EXPECT_EQ(expected, Queue());

    const auto& tile = static_cast<const DataKeeper::ShaderRecord&>(Queued("tl_1_1_2"));
    EXPECT_TRUE(tile.tile);
    EXPECT_FALSE(tile.lazyTextures);
    ASSERT_EQ(1u, tile.description.GetLayers().size());
    const TextureLayer& layer = tile.description.GetLayers()[0];
    EXPECT_EQ(TEXTURE_LAYER_SINGLE, layer.kind);
    // Frame 2 of "glow_00" is named "glow_02", keeping the digit width.
    EXPECT_EQ("lists\\glow_02", layer.name);
    EXPECT_TRUE(layer.mipMaps);
    EXPECT_EQ(0u, layer.addressMode);
    EXPECT_EQ("lists\\fire_1", QueuedDescription("tl_3_0_1").GetLayers()[0].name);

    // Tiles load as private shaders of their own and are never registered.
    ASSERT_TRUE(m_keeper->LoadResources(DataKeeper::kAllSteps, 0.0f));
    // Five tiles in total: three from box and two from fire.
    ASSERT_EQ(5u, m_keeper->GetTileShaders().size());
    EXPECT_EQ("lists\\glow_00", m_keeper->GetTileShaders()[0]->GetLayers()[0].name);
    m_keeper->GetShader("tl_1_1_0");
    EXPECT_TRUE(Logged(L"There is no 'tl_1_1_0' resource"));
}

TEST_F(DataKeeperTest, StepTargetsArePercentagesOfTheQueueInIntegers)
{
    // 84 x 75 and 106 x 50: length / 100 x step in floats truncates one short.
    for (std::size_t length : {10u, 84u, 106u})
    {
        SCOPED_TRACE(length);
        m_keeper = std::make_unique<DataKeeper>();
        m_keeper->SetStepBudget(1000.0f);
        m_keeper->AddResourceFile(PlainShaders(length), false);
        for (std::uint32_t step = 1; step <= 100; ++step)
        {
            ASSERT_TRUE(m_keeper->LoadResources(step, 0.0f));
            // With length 84 and step 75 the integer target is 84 * 75 / 100 = 6300 / 100 = 63.
            ASSERT_EQ(length * step / 100, m_keeper->GetProcessed()) << "step " << step;
        }
    }
    // Steps 0 and 101 are outside 1 to 100 and are refused.
    EXPECT_FALSE(m_keeper->LoadResources(0, 0.0f));
    EXPECT_FALSE(m_keeper->LoadResources(101, 0.0f));
}

TEST_F(DataKeeperTest, StepwiseLoadingTakesAFramePerStepAndReportsProgress)
{
    m_keeper->AddResourceFile(PlainShaders(10), false);

    // With ten entries the step counter reaches 102 and stays there, and the extra two frames
    // check that it stops.
    for (std::uint32_t frame = 1; frame <= 104; ++frame)
    {
        m_keeper->LoadStep();
        const std::uint32_t step = std::min(frame, 102u);
        ASSERT_EQ(step, m_keeper->GetStep()) << "frame " << frame;
        // Progress is step / 102, so step 51 reports 0.5.
        ASSERT_FLOAT_EQ(step / 102.0f, m_keeper->GetProgress());
    }
    m_keeper->GetShader("s9");
    EXPECT_EQ(0u, LogLines());

    // After full loading, 101 and kAllSteps report true while 100 and 102 report false.
    EXPECT_FALSE(m_keeper->FinishLoading(100));
    EXPECT_TRUE(m_keeper->FinishLoading(101));
    EXPECT_FALSE(m_keeper->FinishLoading(102));
    EXPECT_TRUE(m_keeper->FinishLoading(DataKeeper::kAllSteps));
}

TEST_F(DataKeeperTest, TheBudgetCutsASlowStepAfterTheEntryThatSpentIt)
{
    m_keeper->AddResourceFile(PlainShaders(12), false);
    // With 30 ms per read and a 0.1 s budget, the fourth entry takes a pass to 120 ms, so each
    // frame processes four entries.
    m_clock.SetStepNanoseconds(30 * 1000000ull); // each timer read is 30 ms later
    m_keeper->SetStepBudget(0.1f);

    // 4 entries reach 120 ms; the third pass ends on the budget, so the
    // expansion finishes a frame later.
    for (std::uint32_t processed : {4u, 8u, 12u, 0u})
    {
        EXPECT_EQ(0u, m_keeper->GetStep());
        m_keeper->LoadStep();
        EXPECT_EQ(processed, m_keeper->GetProcessed());
    }
    EXPECT_EQ(1u, m_keeper->GetStep());

    // A fresh step's budget again allows four entries.
    EXPECT_FALSE(m_keeper->LoadResources(100, 0.0f));
    EXPECT_EQ(4u, m_keeper->GetProcessed());
    // The start seconds count against the budget.
    EXPECT_FALSE(m_keeper->LoadResources(100, 0.05f));
    // Starting at 0.05 s leaves room for only two more entries, so 4 + 2 = 6.
    EXPECT_EQ(6u, m_keeper->GetProcessed());
    EXPECT_FALSE(m_keeper->LoadResources(100, 0.0f));
    EXPECT_EQ(10u, m_keeper->GetProcessed());
    // Four more, then the last two; only the call that reaches the end of the queue returns true.
    EXPECT_TRUE(m_keeper->LoadResources(100, 0.0f));
    EXPECT_EQ(12u, m_keeper->GetProcessed());
}

TEST_F(DataKeeperTest, ContinuingWithinAFrameRunsStepsUntilTheBudgetIsSpent)
{
    m_keeper->AddResourceFile(PlainShaders(50), false);
    // This setting lets one LoadStep run several steps until the budget is spent.
    m_keeper->SetContinueWithinFrame(true);
    m_keeper->LoadStep();
    ASSERT_EQ(1u, m_keeper->GetStep());

    m_clock.SetStepNanoseconds(5 * 1000000ull);
    m_keeper->LoadStep();
    const std::uint32_t step = m_keeper->GetStep();
    EXPECT_GT(step, 3u);
    EXPECT_LT(step, 101u);
    // Step 1 only expands, so step s has finished (s - 1) percent of the 50 entries.
    EXPECT_EQ(50u * (step - 1) / 100, m_keeper->GetProcessed());

    // With room to spare the rest and the finishing step fit one frame.
    m_clock.SetStepNanoseconds(0);
    m_keeper->LoadStep();
    EXPECT_EQ(102u, m_keeper->GetStep());
    EXPECT_FLOAT_EQ(1.0f, m_keeper->GetProgress());
    EXPECT_EQ(50u, m_keeper->GetProcessed());
}

TEST_F(DataKeeperTest, DuplicatesAreLoggedAndReleased)
{
    m_system.Folder().WriteFile("lists/hud.gtp", MakeTexturePack({{"idle", 0.0f, {{}}}}));
    const std::string list = WriteList("lists/dup.xml", R"(<resources>
  <shader name="button" texture_name="btn"/>
  <model name="box"/>
  <particles name="sparks"/>
  <texture_pack name="hud" file_name="hud.gtp"/>
</resources>)");
    m_keeper->AddResourceFile(list, false);
    // The first full load registers each kind; nothing is reported as duplicated yet.
    ASSERT_TRUE(m_keeper->LoadResources(DataKeeper::kAllSteps, 0.0f));
    Shader* first = m_keeper->GetShader("button");
    Model* model = m_keeper->GetModel("box");
    EXPECT_FALSE(Logged(L"is duplicated"));

    // A second full load registers the same names again, which logs all four kinds as duplicated.
    ASSERT_TRUE(m_keeper->LoadResources(DataKeeper::kAllSteps, 0.0f));

    for (const wchar_t* message :
         {L"(DataKeeper::AddModel): Shader 'button' is duplicated",
          L"(DataKeeper::AddModel): Model 'box' is duplicated",
          L"(DataKeeper::AddModel): Particle System 'sparks' is duplicated",
          L"(DataKeeper::AddModel): Texture Pack 'hud' is duplicated"})
        EXPECT_TRUE(Logged(message)) << testing::PrintToString(std::wstring(message));
    // The first objects stay registered under their names.
    EXPECT_EQ(first, m_keeper->GetShader("button"));
    EXPECT_EQ(model, m_keeper->GetModel("box"));
    // The rejected copy is gone: only the first shader of its textures lives.
    EXPECT_EQ(std::vector<Shader*>{first}, m_shaders->GetShaders(first->GetKey()));
    // The rejected copy's textures were released, so the shared textures have one user.
    EXPECT_EQ(1, first->GetShaderLayers()[0].textures->GetUsers());

    ShaderDescriptor description;
    description.AddTexture("lists\\btn", false, true);
    // Adding a shader by hand under a taken name also leaves only the first shader under that key.
    m_keeper->AddShader("button",
                        m_shaders->CreateShader(description, ShaderManager::kShared, true, false));
    EXPECT_EQ(1u, m_shaders->GetShaders(first->GetKey()).size());
}

} // namespace
