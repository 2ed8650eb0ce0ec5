/*
 * Checks draw order and visibility by loading scenes of flat-coloured quads, running one frame and
 * reading single pixels back through `SceneTestSystem::At`. `SetUp` registers the four flat
 * shaders that `Flat` layers name. `Frame` runs the system frame, the player update, the draw and
 * the end of frame, in that order. Each test builds `m_player` with `Load` and must call `Play`
 * before `Frame`, since the fixture's `m_player` is empty until then.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tests/scenes/SceneTestSystem.h"

using namespace SceneTools;
using namespace TestSupport;

namespace
{

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kYellow = 0xFFFF00;

// Flat layers drawn offscreen and read back.
class ScenePixels : public testing::Test
{
protected:
    void SetUp() override
    {
        // Shaders can only be registered on a working system, so a failed start ends the test
        // here.
        ASSERT_TRUE(m_system.Ok());
        m_system.MakeFlatShader("red", kRed);
        m_system.MakeFlatShader("green", kGreen);
        m_system.MakeFlatShader("blue", kBlue);
        m_system.MakeFlatShader("yellow", kYellow);
    }

    static XmlAttributes Flat(const std::string& shader, const std::string& position,
                              const std::string& size)
    {
        // A quad starts with transparent black vertices.
        return {{"shader", shader}, {"position", position}, {"size", size}, {"color", "1 1 1 1"}};
    }

    // The player updates before `Draw`, so the pixels read after this call show the scene as this
    // frame's update left it.
    void Frame()
    {
        m_system.Frame();
        m_player->Update();
        m_system.Draw();
        m_system.EndFrame();
    }

    SceneTestSystem m_system;
    std::unique_ptr<ScenePlayer> m_player;
};

TEST_F(ScenePixels, LaterLayersAndChildrenDrawInFront)
{
    // b's subtree comes after a's: b and its child lie above a and a's child.
    m_player = m_system.Load(SceneXml()
                                 .Layer("a", Flat("red", "100 100", "200 200"))
                                 .Layer("a/c", Flat("blue", "20 20", "40 40"))
                                 .Layer("b", Flat("green", "200 200", "200 200"))
                                 .Layer("b/d", Flat("yellow", "-60 -60", "40 40")));
    m_player->Play();
    Frame();
    struct Case
    {
        float x;
        float y;
        std::uint32_t colour;
    };
    // Children are placed relative to their parent. For example, a/c covers 120 to 160, and b/d
    // (-60 from b's 200) covers 140 to 180. So at 150 yellow covers blue, while at 130 only blue
    // covers red. The point 290,150 lies in a but above b, and 50,50 lies on no layer and reads 0.
    const std::vector<Case> cases = {
        {110, 110, kRed}, {130, 130, kBlue},  {150, 150, kYellow}, {170, 170, kYellow},
        {290, 150, kRed}, {250, 250, kGreen}, {350, 350, kGreen},  {50, 50, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        EXPECT_EQ(c.colour, m_system.At(c.x, c.y));
    }
}

TEST_F(ScenePixels, FiredEventShowsAHiddenLayer)
{
    m_player = m_system.Load(SceneXml()
                                 .Layer("back", Flat("blue", "0 0", "800 600"))
                                 .Layer("secret", {{"shader", "yellow"},
                                                   {"position", "300 300"},
                                                   {"size", "100 100"},
                                                   {"color", "1 1 1 1"},
                                                   {"maps", "m"}})
                                 .Animation("appear")
                                 .Map("m", {{"show", "appear"}}));
    // The layer is hidden before the first frame, so only the back quad shows at 350,350.
    m_player->GetLayer("secret")->GetControl()->SetVisible(false);
    m_player->Play();
    Frame();
    EXPECT_EQ(kBlue, m_system.At(350, 350));
    m_player->FireEvent("show");
    Frame();
    EXPECT_EQ(kYellow, m_system.At(350, 350));
    // The point 250,250 lies outside the shown 300 to 400 square, so it keeps the back colour.
    EXPECT_EQ(kBlue, m_system.At(250, 250));
}

} // namespace
