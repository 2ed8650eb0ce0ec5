/*
 * Tests Sprite2D with its SpriteManager on a SpriteTestSystem fixture. Sprites are built from
 * layer XML or from constructors, and the tests check the GUI control each one makes. They also
 * check the quad texture coordinates under flips, turns, pack frames and movement files, and the
 * blend settings written to the shader. Scaling, alpha, parent offsets, mask-based hit tests and
 * the manager's list and cleanup are covered too. Each sprite joins the list of whichever manager
 * SpriteManager::instance points at and leaves it when destroyed. PoolSizes counts controls in six
 * pools, so tests can show that failed or destroyed sprites leave nothing. Frame advances time,
 * and the manager's Update and Render then step animations and push frame state to the control.
 */
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/Matrix4.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vector3.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Model.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "tests/support/MovementFiles.h"
#include "tests/tools/SpriteTestSystem.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"
#include "tools/SpriteManager.h"
#include "tools/TexturePack.h"

using namespace GameTools;
using namespace TestSupport;
using namespace ZephraEngine;

namespace
{

// Turns a vector into a pair so that EXPECT_EQ can compare and print it.
std::pair<float, float> XY(const Vector2& point)
{
    return {point.x, point.y};
}

using Pairs = std::vector<std::pair<float, float>>;

// Collects the control's four quad texture coordinates in vertex order. Tests compare whole lists,
// so a swapped vertex shows.
Pairs TexCoords(const Sprite2D& sprite)
{
    Pairs pairs;
    for (const Vector2& pair : QuadTexCoords(*sprite.GetControl()))
        pairs.push_back(XY(pair));
    return pairs;
}

class SpriteTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    // Wraps the attributes in a layer element and builds the sprite from it. The keeper supplies
    // the shaders, models and packs the XML names.
    std::unique_ptr<Sprite2D> FromXml(const std::string& attributes)
    {
        return std::make_unique<Sprite2D>(m_system.Parse("<layer " + attributes + "/>"),
                                          m_system.Keeper());
    }

    // True when the resource log contains the text anywhere.
    bool Logged(const std::wstring& text) { return m_system.Resources().Log().Contains(text); }

    SpriteTestSystem m_system;
};

// Frames on 64 x 32 atlases: frame 0 plain at offset (2, 0), frame 1
// rotated at offset (10, 0) on atlas 1, 32 x 16 on the atlas.
std::vector<PackLayerSpec> TwoFrameLayer(float speed = 10.0f)
{
    PackFrameSpec first;
    first.textureIndex = 0;
    first.minU = 0.0f;
    first.minV = 0.0f;
    first.maxU = 0.5f;
    first.maxV = 0.5f;
    first.offsetX = 2.0f;
    first.width = 32;
    first.height = 16;
    PackFrameSpec second;
    second.textureIndex = 1;
    second.minU = 0.25f;
    second.minV = 0.5f;
    second.maxU = 0.75f;
    second.maxV = 1.0f;
    second.rotated = true;
    // An offset of 10 against frame 0's 2 moves the control 8 units right while this frame shows.
    second.offsetX = 10.0f;
    second.width = 16;
    second.height = 16;
    return {{"idle", speed, {first, second}}};
}

TEST_F(SpriteTest, XmlTypeMakesItsControl)
{
    // The pool each type adds one control to. No type, "window", "panel" and the wrongly cased
    // "Button" all land in pool 0.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"type=\"window\"", 0},
        {"type=\"panel\"", 0},
        {"type=\"Button\"", 0},
        {"type=\"button\"", 1},
        {"type=\"check_box\"", 2},
        {"type=\"slider\"", 3},
        {"type=\"text_label\"", 4},
        {"type=\"edit_box\"", 5},
    };
    // Sizes are compared against this baseline so that only the sprite under test counts.
    const std::array<std::size_t, 6> before = m_system.PoolSizes();
    for (const auto& [attribute, pool] : cases)
    {
        SCOPED_TRACE(attribute);
        auto sprite = FromXml(attribute);
        std::array<std::size_t, 6> expected = before;
        ++expected[pool];
        EXPECT_EQ(expected, m_system.PoolSizes());
        EXPECT_EQ(1u, m_system.Sprites().GetSprites().GetList().size());
        // Destroying the sprite must take its control out of its pool and drop the sprite from the
        // manager's list.
        sprite.reset();
        EXPECT_EQ(before, m_system.PoolSizes());
        EXPECT_TRUE(m_system.Sprites().GetSprites().GetList().empty());
    }
    // Any other text is the window's code, so no type is unknown.
    EXPECT_FALSE(Logged(L"sprite type"));
}

TEST_F(SpriteTest, XmlGUISoundsReachTheControl)
{
    auto button = FromXml("type=\"button\" button_click_sound=\"snd_click\"");
    auto* control = static_cast<GUIButton*>(button->GetControl());
    // A sound named in XML is set on the control; the select sound, left out here, keeps its
    // default name.
    EXPECT_EQ("snd_click", control->GetClickSound());
    EXPECT_EQ("gui_default_button_select", control->GetSelectSound());
    auto box = FromXml("type=\"edit_box\" editbox_print_sound=\"snd_type\"");
    EXPECT_EQ("snd_type", static_cast<GUIEditBox*>(box->GetControl())->GetPrintSound());
}

TEST_F(SpriteTest, XmlPlacementAndTextureAttributes)
{
    // Registers a shader named plate with a 64 x 32 texture in the keeper.
    m_system.MakeShader("plate", 64, 32);
    struct Case
    {
        std::string attributes;
        std::pair<float, float> position;
        std::pair<float, float> size;
        std::pair<float, float> scale;
    };
    // With scale 2 and no second number, the size comes out 64 * 2 = 128 by 32 * 0 = 0.
    const std::vector<Case> cases = {
        // Without size a shader sprite takes its texture's size.
        {"shader=\"plate\" position=\"100 200\"", {100, 200}, {64, 32}, {1, 1}},
        {"shader=\"plate\" size=\"10 20\"", {0, 0}, {10, 20}, {1, 1}},
        // One number: the other factor is 0.
        {"shader=\"plate\" scale=\"2\"", {0, 0}, {128, 0}, {2, 0}},
        {"size=\"5 6\"", {0, 0}, {5, 6}, {1, 1}},
        {"", {0, 0}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        auto sprite = FromXml(c.attributes);
        EXPECT_EQ(c.position, XY(sprite->GetPosition()));
        EXPECT_EQ(c.size, XY(sprite->GetControl()->GetSize()));
        EXPECT_EQ(c.scale, XY(sprite->GetScale()));
    }
}

TEST_F(SpriteTest, XmlFlipsAndTurnsTheTexture)
{
    m_system.MakeShader("plate", 64, 32);
    // The unflipped coordinates are the reference, and each case is a permutation of these four
    // pairs.
    const Pairs plain = TexCoords(*FromXml("shader=\"plate\""));
    ASSERT_EQ(4u, plain.size());
    struct Case
    {
        std::string attributes;
        // Vertex i shows the pair plain[from[i]].
        std::array<int, 4> from;
    };
    // "v" swaps vertices 0 and 1 with 2 and 3, and "h" swaps within each pair. "vh" reverses all
    // four, the same order a half turn gives.
    const std::vector<Case> cases = {
        {"flip_uv=\"v\"", {2, 3, 0, 1}},
        {"flip_uv=\"h\"", {1, 0, 3, 2}},
        {"flip_uv=\"vh\"", {3, 2, 1, 0}},
        // Two quarter turns either way are a half turn.
        {"rotate_uv=\"-2\"", {3, 2, 1, 0}},
        // Out of range: no turn.
        {"rotate_uv=\"7\"", {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        Pairs expected;
        for (int index : c.from)
            expected.push_back(plain[index]);
        // Each flipped sprite is built fresh, so no state carries over from the last case.
        EXPECT_EQ(expected, TexCoords(*FromXml("shader=\"plate\" " + c.attributes)));
    }
}

TEST_F(SpriteTest, XmlShaderWinsOverVideoAndPositionMayNameAModel)
{
    m_system.MakeShader("plate", 64, 32);
    // When both shader and video_file are given, the control gets a model and takes the shader
    // texture's 64 x 32 size.
    auto shaded = FromXml("shader=\"plate\" video_file=\"video\\intro.ogv\"");
    ASSERT_NE(nullptr, shaded->GetControl()->GetModel());
    EXPECT_EQ(std::pair(64.0f, 32.0f), XY(shaded->GetControl()->GetSize()));

    auto box = std::make_unique<Model>(Vector3{30, 40, 0}, Vector3{50, 60, 1}, 0);
    // The box minimum is set by hand to (30, 40, 0), and the sprite takes its position from that
    // value.
    box->GetBox().worldMin = {30, 40, 0};
    m_system.Keeper().AddModel("anchor", std::move(box));
    auto placed = FromXml("position=\"anchor\"");
    EXPECT_EQ(std::pair(30.0f, 40.0f), XY(placed->GetPosition()));
}

TEST_F(SpriteTest, XmlControlStateAfterSetUp)
{
    // A colour of three numbers leaves alpha 0, and the control's own alpha follows it. The other
    // settings reach the control unchanged.
    auto sprite = FromXml("color=\"1 0.5 0.25\" enabled=\"0\" click_priority=\"2\"");
    EXPECT_EQ(0.0f, sprite->GetColor().a);
    EXPECT_EQ(0.5f, sprite->GetColor().g);
    EXPECT_EQ(0.0f, sprite->GetControl()->GetOwnAlpha());
    EXPECT_FALSE(sprite->GetControl()->IsOwnEnabled());
    EXPECT_EQ(2, sprite->GetControl()->GetClickPriority());

    // A separate alpha attribute replaces the colour's fourth number, on both the sprite and its
    // control.
    auto faded = FromXml("color=\"1 1 1 1\" alpha=\"0.5\"");
    EXPECT_EQ(0.5f, faded->GetColor().a);
    EXPECT_EQ(0.5f, faded->GetControl()->GetOwnAlpha());
}

TEST_F(SpriteTest, XmlBlendModesWriteTheShader)
{
    m_system.MakeShader("plate", 64, 32);
    struct Case
    {
        std::string attributes;
        std::int32_t source;
        std::int32_t destination;
        bool disabled;
    };
    // The numbers follow ParseBlendFactor's order. normal is 4 and 5 (src_alpha,
    // one_minus_src_alpha), add is 4 and 1 (one), and multiply is 2 and 0 (dst_color, zero). none
    // keeps normal's factors but turns blending off.
    const std::vector<Case> cases = {
        {"blend_mode=\"normal\"", 4, 5, false},
        {"blend_mode=\"add\"", 4, 1, false},
        {"blend_mode=\"multiply\"", 2, 0, false},
        {"blend_mode=\"none\"", 4, 5, true},
        {"blend_factor_src=\"zero\" blend_factor_dst=\"src_color\"", 0, 9, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        auto sprite = FromXml("shader=\"plate\" " + c.attributes);
        EXPECT_EQ(c.source, sprite->GetBlendSource());
        EXPECT_EQ(c.destination, sprite->GetBlendDestination());
        EXPECT_EQ(c.disabled, sprite->IsBlendingDisabled());
        // The factors must also reach the shader of the control's model, not only the sprite's own
        // fields.
        const Shader& shader = *sprite->GetControl()->GetModel()->GetShader();
        EXPECT_EQ(static_cast<std::uint32_t>(c.source), shader.GetSourceBlend());
        EXPECT_EQ(static_cast<std::uint32_t>(c.destination), shader.GetDestinationBlend());
    }
}

TEST_F(SpriteTest, BadBlendSettingsAbortAndLeaveNothing)
{
    // A FatalError must leave construction with no control in any pool and no sprite in the
    // manager.
    const std::array<std::size_t, 6> before = m_system.PoolSizes();
    const std::vector<std::pair<std::string, std::wstring>> cases = {
        {"blend_mode=\"bogus\"", L"wrong blend_mode: bogus node: layer"},
        {"blend_factor_src=\"foo\"", L"wrong blend_factor_src: foo node: layer"},
        {"blend_factor_dst=\"one_minus\"", L"wrong blend_factor_dst: one_minus node: layer"},
    };
    for (const auto& [attributes, message] : cases)
    {
        SCOPED_TRACE(attributes);
        try
        {
            FromXml(attributes);
            // Returning normally counts as a failure. The message must name the attribute, the bad
            // value and the node.
            ADD_FAILURE() << "no abort";
        }
        catch (const FatalError& error)
        {
            EXPECT_EQ(message, error.GetMessageText());
        }
        EXPECT_EQ(before, m_system.PoolSizes());
        EXPECT_TRUE(m_system.Sprites().GetSprites().GetList().empty());
    }
}

TEST(Sprite2D, ParseBlendFactorKnowsEveryName)
{
    // The index in this list is the value ParseBlendFactor returns. Matching is case-sensitive, so
    // "ONE" and the empty name both give -1.
    const std::vector<std::string> names = {"zero",
                                            "one",
                                            "dst_color",
                                            "one_minus_dst_color",
                                            "src_alpha",
                                            "one_minus_src_alpha",
                                            "dst_alpha",
                                            "one_minus_dst_alpha",
                                            "src_alpha_saturate",
                                            "src_color",
                                            "one_minus_src_color"};
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(static_cast<std::int32_t>(i), Sprite2D::ParseBlendFactor(names[i])) << names[i];
    EXPECT_EQ(-1, Sprite2D::ParseBlendFactor("ONE"));
    EXPECT_EQ(-1, Sprite2D::ParseBlendFactor(""));
}

TEST_F(SpriteTest, CodeConstructors)
{
    Shader* shader = m_system.MakeShader("plate", 64, 32);
    Model model(Vector3{0, 0, 0}, Vector3{1, 1, 1}, 0);
    // Built from a model, the sprite takes its size from the model's 1 x 1 box and uses the
    // model's own animation.
    Sprite2D modelled({5, 6}, &model, shader);
    EXPECT_EQ(std::pair(5.0f, 6.0f), XY(modelled.GetPosition()));
    EXPECT_EQ(std::pair(1.0f, 1.0f), XY(modelled.GetControl()->GetSize()));
    ASSERT_NE(nullptr, modelled.GetControl()->GetModel());
    EXPECT_EQ(&modelled.GetControl()->GetModel()->GetAnimation(), modelled.GetModelAnimation());

    // The fourth vector scales the texture coordinates, so u runs up to 2 across the quad.
    Sprite2D shaded(shader, {7, 8}, {30, 40}, {2, 1});
    EXPECT_EQ(std::pair(30.0f, 40.0f), XY(shaded.GetControl()->GetSize()));
    EXPECT_EQ(shaded.GetControl()->GetModel()->GetShader()->GetShaderLayers()[0].animation.get(),
              shaded.GetAnimation());
    float maxU = 0.0f;
    for (const auto& [u, v] : TexCoords(shaded))
        maxU = std::max(maxU, u);
    EXPECT_FLOAT_EQ(2.0f, maxU);

    // The pack has two 64 x 32 atlases. The sprite starts on frame 0, takes that frame's offsetX
    // of 2 as its position, and plays the layer in a loop.
    TexturePack* pack = m_system.MakePack("hud", TwoFrameLayer(), 2, 64, 32);
    Sprite2D packed(pack, "idle");
    EXPECT_EQ(pack, packed.GetTexturePack());
    EXPECT_EQ(std::pair(2.0f, 0.0f), XY(packed.GetPosition()));
    EXPECT_EQ(0, packed.GetShownFrame());
    EXPECT_TRUE(packed.GetControl()->IsHoverLatched());
    ASSERT_NE(nullptr, packed.GetAnimation());
    EXPECT_TRUE(packed.GetAnimation()->playing);
    EXPECT_TRUE(packed.GetAnimation()->loop);
    // The manager now lists the three sprites made here: modelled, shaded and packed.
    EXPECT_EQ(3u, m_system.Sprites().GetSprites().GetList().size());
}

TEST_F(SpriteTest, EmptyPackLayerGivesAnEmptyWindow)
{
    // Layer "idle" holds one default frame and layer "none" holds no frames at all.
    TexturePack* pack =
        m_system.MakePack("hud", {{"idle", 10.0f, {{}}}, {"none", 5.0f, {}}}, 1, 64, 32);
    // A layer with no frames is logged, and the sprite becomes an empty window. Update and Render
    // must still run with it in the list.
    Sprite2D sprite(pack, "none");
    EXPECT_EQ(nullptr, sprite.GetTexturePack());
    EXPECT_EQ(nullptr, sprite.GetControl()->GetModel());
    EXPECT_EQ(std::pair(0.0f, 0.0f), XY(sprite.GetControl()->GetSize()));
    EXPECT_FALSE(sprite.HitTest({0, 0}));
    EXPECT_TRUE(Logged(L"layer 'none' has no frames"));
    m_system.Sprites().Update();
    m_system.Sprites().Render();
}

class SpriteMovementTest : public SpriteTest
{
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        // Every movement test uses a four-frame shader with 64 x 32 textures.
        m_system.MakeFramesShader("walk", 4, 64, 32);
    }

    void WriteMovement(const std::string& bytes)
    {
        // Movement files are read under tex/, so walk.mvf in the XML resolves to this file.
        m_system.Resources().Folder().WriteFile("tex/walk.mvf", bytes);
    }
};

TEST_F(SpriteMovementTest, FramesMoveAndSizeTheControl)
{
    // Frame f moves the control by (5f, f) from the sprite's position and sizes it (20 + f) by (10
    // + f). Frame 2 therefore places it at (110, 52), 22 x 12.
    WriteMovement(MakeMovementFile({{0, 0}, {5, 1}, {10, 2}, {15, 3}},
                                   {{20, 10}, {21, 11}, {22, 12}, {23, 13}}));
    auto sprite = FromXml("shader=\"walk\" movement_file=\"walk.mvf\" position=\"100 50\"");
    ASSERT_TRUE(sprite->HasMovement());
    EXPECT_EQ(std::pair(100.0f, 50.0f), XY(sprite->GetPosition()));
    for (std::uint32_t frame : {2u, 0u})
    {
        SCOPED_TRACE(frame);
        sprite->GetAnimation()->currentFrame = frame;
        // Render applies the current frame's movement to the control.
        m_system.Sprites().Render();
        const float f = static_cast<float>(frame);
        EXPECT_EQ(std::pair(100.0f + 5 * f, 50.0f + f), XY(sprite->GetControl()->GetPosition()));
        EXPECT_EQ(std::pair(20.0f + f, 10.0f + f), XY(sprite->GetControl()->GetSize()));
        // One pixel in from the texture's corner.
        const float right = (21.0f + f) / 64.0f;
        const float top = (11.0f + f) / 32.0f;
        EXPECT_EQ(
            (Pairs{{right, 1 / 32.0f}, {right, top}, {1 / 64.0f, 1 / 32.0f}, {1 / 64.0f, top}}),
            TexCoords(*sprite));
    }
    // The loop ends on frame 0, whose offset is zero, so the control lands exactly where the
    // sprite does.
    sprite->SetPosition({0, 0});
    EXPECT_EQ(std::pair(0.0f, 0.0f), XY(sprite->GetPosition()));
    EXPECT_EQ(std::pair(0.0f, 0.0f), XY(sprite->GetControl()->GetPosition()));
}

TEST_F(SpriteMovementTest, DamagedFilesLeaveNothingBehind)
{
    const std::array<std::size_t, 6> before = m_system.PoolSizes();
    // Each damaged file must throw an Error that is not fatal, log its message, and leave no
    // control or sprite behind.
    std::vector<DamagedMovementFile> files = DamagedMovementFiles(4);
    for (const DamagedMovementFile& file : files)
    {
        SCOPED_TRACE(file.name);
        WriteMovement(file.bytes);
        std::wstring message = file.message;
        // Expected messages may hold {path}, which is replaced by the backslash path the loader
        // reports.
        const std::size_t at = message.find(L"{path}");
        if (at != std::wstring::npos)
            message.replace(at, 6, L"tex\\walk.mvf");
        try
        {
            FromXml("shader=\"walk\" movement_file=\"walk.mvf\"");
            ADD_FAILURE() << "no error";
        }
        catch (const FatalError&)
        {
            ADD_FAILURE() << "aborted";
        }
        catch (const Error& error)
        {
            // find returning 0 means the reported message starts with the expected text; anything
            // after it is allowed.
            EXPECT_EQ(0u, error.GetMessageText().find(message))
                << WideToNarrow(error.GetMessageText());
            EXPECT_TRUE(Logged(error.GetMessageText()));
        }
        EXPECT_EQ(before, m_system.PoolSizes());
        EXPECT_TRUE(m_system.Sprites().GetSprites().GetList().empty());
    }

    // A shader without a texture layer has no frames for any file.
    WriteMovement(MakeMovementFile({}, {}));
    // A shader built from an empty descriptor has no texture layer, so even an empty movement file
    // fails on its frame count.
    m_system.Keeper().AddShader(
        "bare", ShaderManager::instance->CreateShader(ShaderDescriptor(), 0, true, false));
    try
    {
        FromXml("shader=\"bare\" movement_file=\"walk.mvf\"");
        ADD_FAILURE() << "no error";
    }
    catch (const Error& error)
    {
        EXPECT_EQ(L"Incorrect 'walk.mvf' file. (incorrect frames count)", error.GetMessageText());
    }
    EXPECT_EQ(before, m_system.PoolSizes());
}

class SpritePackTest : public SpriteTest
{
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        // Every pack test shares the pack hud, made of two 64 x 32 atlases and the TwoFrameLayer
        // layer.
        m_pack = m_system.MakePack("hud", TwoFrameLayer(), 2, 64, 32);
    }

    // Sets the frame directly and makes the sprite apply it at once, without going through the
    // manager's Update and Render.
    void ShowFrame(Sprite2D& sprite, std::uint32_t frame)
    {
        sprite.GetAnimation()->currentFrame = frame;
        sprite.UpdatePackFrame();
    }

    TexturePack* m_pack = nullptr;
};

// kFirstFrame is frame 0's region, 0 to 0.5 in both u and v, in vertex order. kRotatedFrame gives
// frame 1's corners in the turned order.
const Pairs kFirstFrame = {{0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.5f}};
const Pairs kRotatedFrame = {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 1.0f}, {0.75f, 1.0f}};

TEST_F(SpritePackTest, FramesWriteCoordinatesSizeAndTexture)
{
    Sprite2D sprite(m_pack, "idle");
    struct Case
    {
        std::uint32_t frame;
        Pairs coordinates;
        std::pair<float, float> size;
        std::pair<float, float> position;
    };
    // The rotated region shows upright: its width and height exchanged.
    const std::vector<Case> cases = {
        {1, kRotatedFrame, {16, 32}, {10, 0}},
        {0, kFirstFrame, {32, 16}, {2, 0}},
    };
    EXPECT_EQ(kFirstFrame, TexCoords(sprite));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frame);
        ShowFrame(sprite, c.frame);
        EXPECT_EQ(static_cast<std::int32_t>(c.frame), sprite.GetShownFrame());
        EXPECT_EQ(c.coordinates, TexCoords(sprite));
        EXPECT_EQ(c.size, XY(sprite.GetControl()->GetSize()));
        EXPECT_EQ(c.position, XY(sprite.GetControl()->GetPosition()));
        const AnimationControl& textures =
            *sprite.GetControl()->GetModel()->GetShader()->GetShaderLayers()[0].animation;
        // The texture animation is parked on the frame index and stopped, so the shader shows this
        // frame and never steps on by itself.
        EXPECT_EQ(static_cast<float>(c.frame), textures.time);
        EXPECT_FALSE(textures.playing);
        EXPECT_TRUE(textures.finished);
    }

    // The scale applies to the size shown upright: the rotated frame's 16 x 32 becomes 32 x 64.
    sprite.SetScale({2, 2});
    ShowFrame(sprite, 1);
    EXPECT_EQ(std::pair(32.0f, 64.0f), XY(sprite.GetControl()->GetSize()));
}

TEST_F(SpritePackTest, FlipsSurviveFrameChanges)
{
    std::vector<PackLayerSpec> layers = TwoFrameLayer();
    layers[0].name = "walk";
    // Frame 1 becomes an upright copy of frame 0, shifted right by half the atlas in u.
    layers[0].frames[1] = layers[0].frames[0];
    layers[0].frames[1].minU = 0.5f;
    layers[0].frames[1].maxU = 1.0f;
    m_system.MakePack("walker", layers, 1, 64, 32);
    auto sprite = FromXml("texture_pack=\"walker\" texture_name=\"walk\" flip_uv=\"v\"");
    // Left and right exchange their u.
    auto flipped = [](Pairs pairs)
    {
        std::swap(pairs[0].first, pairs[2].first);
        std::swap(pairs[1].first, pairs[3].first);
        return pairs;
    };
    EXPECT_EQ(flipped(kFirstFrame), TexCoords(*sprite));
    ShowFrame(*sprite, 1);
    EXPECT_EQ(flipped({{1.0f, 0.0f}, {1.0f, 0.5f}, {0.5f, 0.0f}, {0.5f, 0.5f}}),
              TexCoords(*sprite));
}

TEST_F(SpritePackTest, PositionFollowsTheFrameOffset)
{
    Sprite2D sprite(m_pack, "idle");
    ShowFrame(sprite, 1);
    sprite.SetPosition({100, 50});
    EXPECT_EQ(std::pair(100.0f, 50.0f), XY(sprite.GetPosition()));
    // Frame 1's offset less frame 0's.
    EXPECT_EQ(std::pair(108.0f, 50.0f), XY(sprite.GetControl()->GetPosition()));

    // With no pack there is no frame offset, so the sprite and its control share one position.
    Sprite2D plain(nullptr, {0, 0}, {4, 4}, {1, 1});
    plain.SetPosition({3, 4});
    EXPECT_EQ(std::pair(3.0f, 4.0f), XY(plain.GetPosition()));
    EXPECT_EQ(std::pair(3.0f, 4.0f), XY(plain.GetControl()->GetPosition()));
}

TEST_F(SpriteTest, AbsolutePositionAddsTheParents)
{
    // Absolute position adds up the chain: (10, 20) + (1, 2) + (0.5, 0.25) = (11.5, 22.25).
    // Unparenting leaves only the sprite's own position.
    Sprite2D outer(nullptr, {10, 20}, {50, 50}, {1, 1});
    Sprite2D middle(nullptr, {1, 2}, {5, 5}, {1, 1});
    Sprite2D inner(nullptr, {0.5f, 0.25f}, {1, 1}, {1, 1});
    middle.SetParent(&outer);
    inner.SetParent(&middle);
    EXPECT_EQ(std::pair(11.5f, 22.25f), XY(inner.GetAbsolutePosition()));
    inner.SetParent(nullptr);
    EXPECT_EQ(std::pair(0.5f, 0.25f), XY(inner.GetAbsolutePosition()));
}

TEST_F(SpriteTest, ScalingAlwaysStartsFromTheBaseSize)
{
    Sprite2D sprite(nullptr, {0, 0}, {30, 40}, {1, 1});
    // Each scale multiplies the base 30 x 40, not the previous size, so a zero factor loses
    // nothing for later steps.
    const std::vector<std::pair<Vector2, std::pair<float, float>>> steps = {
        {{2, 2}, {60, 80}}, {{1, 1}, {30, 40}},   {{0, 1}, {0, 40}},
        {{2, 2}, {60, 80}}, {{0.5f, 0}, {15, 0}}, {{1, 1}, {30, 40}},
    };
    for (const auto& [scale, size] : steps)
    {
        sprite.SetScale(scale);
        EXPECT_EQ(size, XY(sprite.GetControl()->GetSize())) << scale.x << " " << scale.y;
    }
}

TEST_F(SpriteTest, AlphaIsStoredUnclampedAndShownClamped)
{
    Sprite2D sprite(nullptr, {0, 0}, {1, 1}, {1, 1});
    // The colour keeps 1.5 while the control sees 1. AddAlpha(-0.25) shows 1, and the next call
    // gives 0.75, so the value is clamped before it is stored. Subtracting 2 then gives 0.
    sprite.SetAlpha(1.5f);
    EXPECT_EQ(1.5f, sprite.GetColor().a);
    EXPECT_EQ(1.0f, sprite.GetControl()->GetOwnAlpha());
    EXPECT_EQ(1.0f, sprite.AddAlpha(-0.25f));
    EXPECT_EQ(0.75f, sprite.AddAlpha(-0.25f));
    EXPECT_EQ(0.75f, sprite.GetControl()->GetOwnAlpha());
    EXPECT_EQ(0.0f, sprite.AddAlpha(-2.0f));
}

TEST_F(SpriteTest, NewShadersBlendAndBringTheirAnimation)
{
    Shader* plate = m_system.MakeShader("plate", 64, 32);
    Shader* walk = m_system.MakeFramesShader("walk", 3, 16, 16);
    Sprite2D sprite(plate, {0, 0}, {10, 10}, {1, 1});

    ShaderDescriptor description(*walk);
    // Blending is asked off with factors 2 and 0, yet the applied shader stays blended with 4 and
    // 5. ApplyShaderDescriptor therefore replaces these settings.
    description.SetBlending(false, 2, 0);
    sprite.ApplyShaderDescriptor(description);
    Shader* applied = sprite.GetControl()->GetModel()->GetShader();
    EXPECT_TRUE(applied->IsAlphaBlended());
    EXPECT_EQ(4u, applied->GetSourceBlend());
    EXPECT_EQ(5u, applied->GetDestinationBlend());
    EXPECT_EQ(applied->GetShaderLayers()[0].animation.get(), sprite.GetAnimation());
    EXPECT_EQ(3u, sprite.GetAnimation()->GetFrameCount());

    // SetShader gives the sprite a shader of its own, not the one passed in. That shader is
    // blended, and the sprite's animation follows its first layer.
    sprite.SetShader(*plate);
    Shader* replaced = sprite.GetControl()->GetModel()->GetShader();
    EXPECT_NE(plate, replaced);
    EXPECT_TRUE(replaced->IsAlphaBlended());
    EXPECT_EQ(replaced->GetShaderLayers()[0].animation.get(), sprite.GetAnimation());

    // An empty descriptor has no layers, so the sprite is left with no animation.
    sprite.ApplyShaderDescriptor(ShaderDescriptor());
    EXPECT_EQ(nullptr, sprite.GetAnimation());
}

class SpriteHitTest : public SpriteTest
{
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        // All four layers use the same 8 x 2 frame on an 8 x 2 atlas. They differ only in their
        // mask: full, absent, too short for row 1, and zero width.
        PackFrameSpec bits;
        bits.width = 8;
        bits.height = 2;
        // Row 0 (the bottom): x = 0 and 2; row 1: x = 7.
        bits.mask = std::string("\x05\x80", 2);
        PackFrameSpec plain = bits;
        plain.mask.clear();
        PackFrameSpec shortMask = bits;
        shortMask.mask = "\x05";
        PackFrameSpec empty = bits;
        empty.width = 0;
        m_pack = m_system.MakePack("hits",
                                   {{"bits", 0, {bits}},
                                    {"plain", 0, {plain}},
                                    {"short", 0, {shortMask}},
                                    {"empty", 0, {empty}}},
                                   1, 8, 2);
    }

    // Makes a sprite on a layer of the hits pack at the given position. Hit points are given in
    // the same space.
    std::unique_ptr<Sprite2D> At(const std::string& layer, const Vector2& position)
    {
        auto sprite = std::make_unique<Sprite2D>(m_pack, layer);
        sprite->SetPosition(position);
        return sprite;
    }

    TexturePack* m_pack = nullptr;
};

TEST_F(SpriteHitTest, MaskBitsAsATable)
{
    struct Case
    {
        std::string layer;
        Vector2 point;
        bool hit;
    };
    // Each frame pixel (x, y) covers the unit square at position + (x, y). For example, (102.9,
    // 100.9) falls in pixel (2, 0). Outside points clamp to the edge: (200, 150) reads pixel (7,
    // 1), (200, 100.5) reads (7, 0), and (90, 100.5) reads (0, 0).
    const std::vector<Case> cases = {
        {"bits", {100.5f, 100.5f}, true},
        {"bits", {101.5f, 100.5f}, false},
        {"bits", {102.9f, 100.9f}, true},
        {"bits", {107.5f, 101.5f}, true},
        {"bits", {100.5f, 101.5f}, false},
        // Outside the frame the nearest edge pixel answers.
        {"bits", {90.0f, 100.5f}, true},
        {"bits", {200.0f, 150.0f}, true},
        {"bits", {200.0f, 100.5f}, false},
        {"plain", {101.5f, 100.5f}, true},
        {"plain", {-500.0f, 900.0f}, true},
        // Row 1 lies beyond a one-byte mask.
        {"short", {107.5f, 101.5f}, false},
        {"short", {100.5f, 100.5f}, true},
        {"empty", {100.5f, 100.5f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layer + " " + std::to_string(c.point.x) + " " + std::to_string(c.point.y));
        EXPECT_EQ(c.hit, At(c.layer, {100, 100})->HitTest(c.point));
    }
}

TEST_F(SpriteHitTest, ScaleParentAndCustomTransform)
{
    auto sprite = At("bits", {100, 100});
    // Scale 2 doubles each pixel, so (104.5 - 100) / 2 = 2.25 falls in pixel 2, which is set, and
    // 102.5 falls in pixel 1, which is clear.
    sprite->SetScale({2, 2});
    EXPECT_TRUE(sprite->HitTest({104.5f, 100.5f}));
    EXPECT_FALSE(sprite->HitTest({102.5f, 100.5f}));

    Sprite2D parent(nullptr, {50, 0}, {500, 500}, {1, 1});
    auto child = At("bits", {0, 100});
    // The parent's 50 shifts the child, so 52.5 lands in pixel 2 and 51.5 in pixel 1.
    child->SetParent(&parent);
    EXPECT_TRUE(child->HitTest({52.5f, 100.5f}));
    EXPECT_FALSE(child->HitTest({51.5f, 100.5f}));

    // The unit quad placed at (100, 100) and stretched to 8 x 2.
    auto transformed = At("bits", {0, 0});
    Matrix4 transform;
    transform.m[0] = 8.0f;
    transform.m[3] = 100.0f;
    transform.m[5] = 2.0f;
    transform.m[7] = 100.0f;
    transformed->GetControl()->SetCustomTransform(true, transform);
    // (102.5 - 100) / 8 = 0.3125 of the quad, that is 2.5 pixels across, so the point reads pixel
    // 2 of row 0.
    EXPECT_TRUE(transformed->HitTest({102.5f, 100.5f}));
    EXPECT_FALSE(transformed->HitTest({101.5f, 100.5f}));
    // No clamping under a transform.
    EXPECT_FALSE(transformed->HitTest({99.0f, 100.5f}));
    EXPECT_FALSE(transformed->HitTest({102.5f, 103.0f}));
    Matrix4 singular;
    // The test expects a transform with m[0] set to zero to give no hit at all.
    singular.m[0] = 0.0f;
    transformed->GetControl()->SetCustomTransform(true, singular);
    EXPECT_FALSE(transformed->HitTest({102.5f, 100.5f}));
}

TEST_F(SpritePackTest, ManagerAdvancesAnimationsAndFollowsTheCursor)
{
    Sprite2D sprite(m_pack, "idle");
    sprite.SetPosition({100, 100});
    // At ten frames a second, 150 ms crosses one frame boundary. Update steps to frame 1, and
    // Render then writes the rotated coordinates.
    m_system.Frame(150);
    m_system.Sprites().Update();
    EXPECT_EQ(1u, sprite.GetAnimation()->currentFrame);
    m_system.Sprites().Render();
    EXPECT_EQ(1, sprite.GetShownFrame());
    EXPECT_EQ(kRotatedFrame, TexCoords(sprite));

    // A layer of one frame never advances.
    TexturePack* still =
        m_system.MakePack("still", {{"one", 30.0f, {TwoFrameLayer()[0].frames[0]}}}, 1, 64, 32);
    Sprite2D single(still, "one");
    // 500 ms at 30 frames a second would pass many boundaries, yet a one-frame layer stays on
    // frame 0 and does not play.
    m_system.Frame(500);
    m_system.Sprites().Update();
    EXPECT_EQ(0u, single.GetAnimation()->currentFrame);
    EXPECT_FALSE(single.GetAnimation()->playing);
}

TEST_F(SpriteHitTest, HoverOnlyWhileInsideAndOnOpaquePixels)
{
    auto sprite = At("bits", {100, 100});
    GUIWindow& control = *sprite->GetControl();
    const std::vector<std::pair<Vector2, bool>> cases = {
        {{100.5f, 100.5f}, true},
        {{101.5f, 100.5f}, false},
        // Clamping would say yes; the control is not entered.
        {{90.0f, 100.5f}, false},
        {{107.5f, 101.5f}, true},
    };
    for (const auto& [point, hover] : cases)
    {
        SCOPED_TRACE(std::to_string(point.x));
        // The control gets the cursor point, and the manager's Update then decides hover from the
        // mask. Hover counts only when the control itself was entered, so the clamped edge answer
        // at 90 does not.
        control.Update({point}, false, false);
        m_system.Sprites().Update();
        EXPECT_EQ(hover, control.IsHovered());
    }
}

TEST_F(SpriteTest, RenderPushesBlendAndFilterFlags)
{
    m_system.MakeShader("plate", 64, 32);
    auto off = FromXml("shader=\"plate\" disable_blend=\"1\" disable_filter=\"1\"");
    auto on = FromXml("shader=\"plate\" blend_mode=\"add\"");
    // Render pushes each sprite's disable flags to its shader. The add mode keeps blending on with
    // destination factor 1.
    m_system.Sprites().Render();
    const Shader& offShader = *off->GetControl()->GetModel()->GetShader();
    const Shader& onShader = *on->GetControl()->GetModel()->GetShader();
    EXPECT_FALSE(offShader.IsAlphaBlended());
    EXPECT_FALSE(offShader.IsFiltered());
    EXPECT_TRUE(onShader.IsAlphaBlended());
    EXPECT_TRUE(onShader.IsFiltered());
    EXPECT_EQ(1u, onShader.GetDestinationBlend());
}

TEST_F(SpriteTest, ListOrderAndTheManagersDestructor)
{
    auto first = FromXml("name=\"a\"");
    auto second = FromXml("name=\"b\"");
    auto third = FromXml("name=\"c\"");
    // Removing the middle sprite moves the last one into its slot instead of shifting the rest.
    second.reset();
    // The last sprite moves into the freed place.
    EXPECT_EQ((std::vector<Sprite2D*>{first.get(), third.get()}),
              m_system.Sprites().GetSprites().GetList());

    const std::array<std::size_t, 6> before = m_system.PoolSizes();
    auto own = std::make_unique<SpriteManager>();
    // New sprites join whichever manager instance points at, so the next three go to own.
    SpriteManager::instance = own.get();
    // These three sprites are never deleted here. Resetting own must destroy them and free their
    // controls, which the pool check confirms.
    new Sprite2D(nullptr, {0, 0}, {1, 1}, {1, 1});
    FromXml("type=\"button\"").release();
    FromXml("type=\"text_label\"").release();
    EXPECT_EQ(3u, own->GetSprites().GetList().size());
    own.reset();
    // The fixture's manager is restored before anything else creates or destroys a sprite.
    SpriteManager::instance = &m_system.Sprites();
    EXPECT_EQ(before, m_system.PoolSizes());
}

} // namespace
