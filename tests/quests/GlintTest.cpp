/*
 * Checks glints end to end: the fixture writes quests and glint files, builds a GlintManager over
 * the room and its desk and drawer close-ups, then steps frames and reads back visibility,
 * positions, playback and drawn pixels. BuildRooms must run before any glint is fetched, because
 * Get looks names up in the manager it creates. Each test restarts the glints it checks so that
 * they are playing when Step runs, and it judges them through IsShown, IsLit, absolute control
 * positions or colours sampled after Draw.
 */
#include "quests/Glint.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "quests/GlintManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tests/quests/GlintTestSystem.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using namespace VovizUrozez;
using namespace TestSupport;
using ZephraEngine::Vector2;

namespace
{

class GlintTest : public testing::Test
{
protected:
    // If the offscreen system failed to start, the test stops here before anything touches the
    // scenes.
    void SetUp() override { ASSERT_TRUE(m_glints.Ok()); }

    // Location glints on chest (quest qa), lamp (qa and qb) and cart (none);
    // one on the picture of desk and of drawer.
    GlintManager& BuildRooms()
    {
        // qa names chest and lamp while qb names only lamp, so lamp stays open until both are
        // solved; cart is named by no quest.
        m_glints.SetQuests("<room><qa type=\"dialog\" dialog=\"d\" glints=\"chest|lamp\"/>"
                           "<qb type=\"dialog\" dialog=\"d\" glints=\"lamp\"/></room>");
        // The chest layer sits under frame/inner, which is what lets the "ancestor layer disabled"
        // case hide it by switching off "frame".
        m_glints.WriteGlints("glints.xml",
                             {GlintEntry("chest", "frame/inner/chest"), GlintEntry("lamp", "lamp"),
                              GlintEntry("cart", "cart")});
        // Each close-up gets its own glints file in its scene folder, lighting that scene's
        // "picture" layer.
        for (const char* name : {"desk", "drawer"})
            m_glints.WriteFile(std::string("data/scenes/") + name + "/glints.xml",
                               GlintsXml({GlintEntry(name, "picture")}));
        // Drawer is nested inside desk here, matching the subscreen list the fixture loaded, so
        // drawer opens over desk.
        return m_glints.Build(GlintTestSystem::Location(
            "glints.xml",
            {GlintTestSystem::Subscreen("desk", "glints.xml",
                                        {GlintTestSystem::Subscreen("drawer", "glints.xml")})}));
    }
    Vector2 Absolute(const std::string& glint)
    {
        // The on-screen position of the glint sprite's control, including every parent's offset.
        return m_glints.Get(glint).GetSprite().GetControl()->GetAbsolutePosition();
    }
    Vector2 LayerAbsolute(const std::string& path)
    {
        return m_glints.Room().GetLayer(path)->GetSprite()->GetControl()->GetAbsolutePosition();
    }
    // EXPECT_FLOAT_EQ allows a few ULPs, which is enough because these positions are sums of whole
    // numbers.
    void ExpectAt(const Vector2& expected, const Vector2& actual)
    {
        EXPECT_FLOAT_EQ(expected.x, actual.x);
        EXPECT_FLOAT_EQ(expected.y, actual.y);
    }
    // A flat square of the colour on the room's window at a GUI layer.
    std::unique_ptr<GameTools::Sprite2D> Square(const std::string& shader, std::uint32_t colour,
                                                const Vector2& position, const Vector2& size,
                                                std::int32_t layer)
    {
        // The shader is registered under its name first so that the keeper lookup below finds it.
        m_glints.System().MakeFlatShader(shader, colour);
        auto square = std::make_unique<GameTools::Sprite2D>(
            m_glints.System().Keeper().GetShader(shader), position, size, Vector2{1.0f, 1.0f});
        square->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        // Parenting the square to the scene window puts it in the same coordinates as the layers
        // and glints, and its GUI layer then orders it against the glint.
        square->GetControl()->SetParent(m_glints.Room().GetSceneWindow());
        square->GetControl()->SetLayer(layer);
        return square;
    }

    GlintTestSystem m_glints;
};

TEST_F(GlintTest, EachConditionAloneHidesALitGlint)
{
    // setup runs after the rebuild and before the restart; enabled is passed to Step; shown is the
    // expected visibility afterwards.
    struct Case
    {
        const char* what;
        std::string glint;
        std::function<void()> setup;
        bool enabled;
        bool shown;
    };
    // Each case changes one condition from the "all clear" baseline, so a wrong result points at
    // that condition alone.
    const std::vector<Case> cases = {
        {"all clear", "chest", [] {}, true, true},
        {"manager disabled", "chest", [] {}, false, false},
        {"subscreen current", "chest", [&] { m_glints.Subscreens().OpenSubscreen("desk"); }, true,
         false},
        {"its subscreen current", "desk", [&] { m_glints.Subscreens().OpenSubscreen("desk"); },
         true, true},
        {"no subscreen current", "desk", [] {}, true, false},
        {"child over it", "desk",
         [&]
         {
             m_glints.Subscreens().OpenSubscreen("desk");
             m_glints.Subscreens().OpenSubscreen("drawer");
         },
         true, false},
        {"child current", "drawer",
         [&]
         {
             m_glints.Subscreens().OpenSubscreen("desk");
             m_glints.Subscreens().OpenSubscreen("drawer");
         },
         true, true},
        {"its one quest solved", "chest", [&] { m_glints.Solve("qa"); }, true, false},
        {"one of two quests open", "lamp", [&] { m_glints.Solve("qa"); }, true, true},
        {"both quests solved", "lamp",
         [&]
         {
             m_glints.Solve("qa");
             m_glints.Solve("qb");
         },
         true, false},
        {"no quests", "cart",
         [&]
         {
             m_glints.Solve("qa");
             m_glints.Solve("qb");
         },
         true, true},
        {"ancestor layer disabled", "chest",
         [&] { m_glints.Room().GetLayer("frame")->GetControl()->SetEnabled(false); }, true, false},
        {"toggled off", "chest", [&] { m_glints.Manager().ToggleGlint("chest", false); }, true,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The room scene and the subscreen manager outlive each case, so an open close-up or a
        // disabled "frame" left by an earlier case is undone first.
        m_glints.Subscreens().CloseAll();
        m_glints.Room().GetLayer("frame")->GetControl()->SetEnabled(true);
        // Rebuilding also calls SetQuests, which makes a new hint system, so quests solved by an
        // earlier case are open again.
        BuildRooms();
        c.setup();
        // The restart comes after setup so the glint is playing when Step runs and only the case's
        // condition decides whether it shows.
        m_glints.Get(c.glint).Restart();
        m_glints.Step(c.enabled);
        EXPECT_EQ(c.shown, m_glints.IsShown(c.glint));
    }
}

TEST_F(GlintTest, PlaysOnceAndHidesWhenFinished)
{
    BuildRooms();
    m_glints.Get("chest").Restart();
    // Four frames at 10 a second: the play ends as it reaches the last one,
    // 0.3 s in, within the third step of 0.125 s.
    for (int step = 1; step <= 2; ++step)
    {
        m_glints.Step();
        EXPECT_TRUE(m_glints.IsShown("chest")) << step;
    }
    // The third step reaches 0.375 s, past the 0.3 s at which the last frame arrives, so the play
    // ends and the glint is hidden.
    m_glints.Step();
    EXPECT_FALSE(m_glints.Get("chest").IsPlaying());
    EXPECT_FALSE(m_glints.IsShown("chest"));
}

TEST_F(GlintTest, DisablingHidesAllAtOnceAndToggleTurnsBack)
{
    BuildRooms();
    const auto restart = [&]
    {
        for (const char* glint : {"chest", "lamp", "cart"})
            m_glints.Get(glint).Restart();
    };
    restart();
    // Disabled, even cart, which no quest holds back, is hidden in the same step.
    m_glints.Step(false);
    for (const char* glint : {"chest", "lamp", "cart"})
        EXPECT_FALSE(m_glints.IsShown(glint)) << glint;
    // After one step the glints are only 0.125 s into their 0.3 s play, so enabling again shows
    // them without a restart.
    m_glints.Step(true);
    for (const char* glint : {"chest", "lamp", "cart"})
        EXPECT_TRUE(m_glints.IsShown(glint)) << glint;

    restart();
    // Toggling names one glint; cart, checked below, keeps showing.
    m_glints.Manager().ToggleGlint("lamp", false);
    m_glints.Step();
    EXPECT_FALSE(m_glints.IsShown("lamp"));
    EXPECT_TRUE(m_glints.IsShown("cart"));
    // The restart keeps lamp inside its play, so only the toggle decides whether it shows in the
    // next step.
    restart();
    m_glints.Manager().ToggleGlint("lamp", true);
    m_glints.Step();
    EXPECT_TRUE(m_glints.IsShown("lamp"));
}

TEST_F(GlintTest, CentredOnItsLayerAndShiftedByItsOffset)
{
    // The window offset (15, 25) makes absolute positions differ from window positions, which the
    // last check relies on.
    m_glints.Room().GetSceneWindow()->SetPosition({15.0f, 25.0f});
    m_glints.WriteGlints("glints.xml", {GlintEntry("plain", "frame/inner/chest"),
                                        GlintEntry("shifted", "frame/inner/chest", "10 -5"),
                                        GlintEntry("one", "frame/inner/chest", "7")});
    m_glints.Build(GlintTestSystem::Location("glints.xml"));
    // Two parents put the 100 x 50 chest at (180, 120) in the scene.
    ExpectAt({195.0f, 145.0f}, LayerAbsolute("frame/inner/chest"));
    // Centred: (100 - 64) / 2 across, (50 - 64) / 2 up; placed when built.
    ExpectAt({213.0f, 138.0f}, Absolute("plain"));
    // The position set when built is kept unchanged by the first update.
    m_glints.Step();
    ExpectAt({213.0f, 138.0f}, Absolute("plain"));
    // The offset "10 -5" moves it from (213, 138) to (223, 133).
    ExpectAt({223.0f, 133.0f}, Absolute("shifted"));
    // A single number shifts only across: 213 + 7 = 220, with y still 138.
    ExpectAt({220.0f, 138.0f}, Absolute("one"));
    // The sprite's own position is in window coordinates: (213 - 15, 138 - 25) = (198, 113).
    ExpectAt({198.0f, 113.0f}, m_glints.Get("plain").GetSprite().GetPosition());
}

TEST_F(GlintTest, FollowsALayerMovedByAnEvent)
{
    m_glints.WriteGlints("glints.xml", {GlintEntry("cart", "cart", "0 10")});
    m_glints.Build(GlintTestSystem::Location("glints.xml"));
    // The event starts moving the cart layer; each step below must find it further right than
    // before.
    m_glints.Room().FireEvent("roll_cart");
    float last = LayerAbsolute("cart").x;
    for (int step = 0; step < 8; ++step)
    {
        SCOPED_TRACE(step);
        m_glints.Step();
        const Vector2 cart = LayerAbsolute("cart");
        EXPECT_GT(cart.x, last);
        last = cart.x;
        // 18 is the centring across and 3 is -7 from centring up plus the offset of 10, the same
        // sums as for the 100 x 50 chest.
        ExpectAt(cart + Vector2{18.0f, 3.0f}, Absolute("cart"));
    }
}

TEST_F(GlintTest, LitGlintDrawsBetweenLayers49And51UntilItsPlayEnds)
{
    constexpr std::uint32_t kBelow = 0x800000;
    constexpr std::uint32_t kAbove = 0x000040;
    m_glints.WriteGlints("glints.xml", {GlintEntry("chest", "frame/inner/chest")});
    m_glints.Build(GlintTestSystem::Location("glints.xml"));
    // The glint covers (198, 113) to (262, 177) around the chest (180, 120)
    // to (280, 170).
    auto below = Square("below", kBelow, {190.0f, 100.0f}, {40.0f, 90.0f}, 49);
    // Layer 51 is above the glint: the square spans x 240 to 270, overlapping its right edge at
    // 262.
    auto above = Square("above", kAbove, {240.0f, 100.0f}, {30.0f, 90.0f}, 51);
    // Forty steps are 5 s, the time at which the first glint lights.
    for (int step = 0; step < 40; ++step)
        m_glints.Step();
    ASSERT_TRUE(m_glints.IsLit("chest"));

    struct Probe
    {
        float x;
        float y;
        std::uint32_t colour; // 0: the glint's current frame
    };
    // In order: glint over the layer-49 square, glint over the chest, glint over the backdrop
    // below the chest, the layer-51 square over the glint, chest right of the glint, layer-49
    // square left of it, backdrop below it.
    const std::vector<Probe> lit = {{210.0f, 145.0f, 0},
                                    {235.0f, 145.0f, 0},
                                    {235.0f, 175.0f, 0},
                                    {250.0f, 145.0f, kAbove},
                                    {275.0f, 145.0f, GlintTestSystem::kLayer},
                                    {195.0f, 145.0f, kBelow},
                                    {235.0f, 180.0f, GlintTestSystem::kBack}};
    // 1.25 frames a step: frames 0, 1 and 2 show, the last ends the play.
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        m_glints.System().Draw();
        for (const Probe& probe : lit)
        {
            const std::uint32_t colour =
                probe.colour == 0 ? GlintTestSystem::kGlintFrames[frame] : probe.colour;
            EXPECT_EQ(colour, m_glints.System().At(probe.x, probe.y)) << probe.x << "," << probe.y;
        }
        m_glints.Step();
    }
    // Played out: the layers show through again.
    m_glints.System().Draw();
    // Where the glint was, the layer-49 square, the chest and the backdrop show again.
    EXPECT_EQ(kBelow, m_glints.System().At(210.0f, 145.0f));
    EXPECT_EQ(GlintTestSystem::kLayer, m_glints.System().At(235.0f, 145.0f));
    EXPECT_EQ(GlintTestSystem::kBack, m_glints.System().At(235.0f, 175.0f));
}

TEST_F(GlintTest, WithASubscreenCurrentOnlyItsGlintDraws)
{
    BuildRooms();
    // Opening the desk makes it the current subscreen, so room glints such as lamp stay hidden
    // while they play.
    m_glints.Subscreens().OpenSubscreen("desk");
    // Both groups light their first glint at 5 s; the desk has faded in.
    for (int step = 0; step < 40; ++step)
        m_glints.Step();
    ASSERT_TRUE(m_glints.IsLit("desk"));
    ASSERT_TRUE(m_glints.IsLit("lamp"));
    EXPECT_FALSE(m_glints.IsShown("lamp"));
    m_glints.System().Draw();
    // The picture (200, 150) to (600, 450) carries the glint at its centre.
    EXPECT_EQ(GlintTestSystem::kGlintFrames[0], m_glints.System().At(400.0f, 300.0f));
    // x 360 lies 40 left of centre, outside the glint, where the picture's layer colour shows.
    EXPECT_EQ(GlintTestSystem::kLayer, m_glints.System().At(360.0f, 300.0f));
}

} // namespace
