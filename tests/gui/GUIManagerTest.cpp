/*
 * Checks GUIManager through the same harness. It covers the camera, layer windows and border bars
 * built at start, and the mapping of client pixels into the virtual screen. It also covers modal
 * routing, pool removal order, the destruction of labels and edit boxes, and letter settings
 * reaching old and new controls. RecordingWindow logs its name and whether it got the far point on
 * each update. That log shows the order windows are visited in and which of them see the real
 * cursor. A parameterized suite checks bar geometry for several desktop aspect ratios.
 */
#include "engine/gui/GUIManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUITextLabelGroupManager.h"
#include "engine/platform/Controls_DI8.h"
#include "engine/resources/Camera.h"
#include "engine/resources/Model.h"
#include "tests/gui/GuiControlsSystem.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// A window that writes its name and the point it saw into a shared log.
class RecordingWindow : public GUIWindow
{
public:
    // Built at zero position and size with no parents or model; it writes into the fixture's m_log
    // by reference, so the log must outlive it.
    RecordingWindow(Camera* camera, std::string name, std::vector<std::string>& log)
        : GUIWindow(camera, nullptr, Vector2(), Vector2(), nullptr, nullptr),
          m_name(std::move(name)), m_log(log)
    {
    }

    bool Update(const std::vector<Vector2>& points, bool held, bool hit) override
    {
        // The far point is a single (10000, -10000) with neither held nor hit, which the modal
        // test shows the manager passes to windows outside the modal list.
        const bool far = points.size() == 1 && points[0].x == 10000.0f &&
                         points[0].y == -10000.0f && !held && !hit;
        m_log.push_back(m_name + (far ? " far" : " real"));
        // Still forwards to GUIWindow::Update so the window's cursor state is updated, which the
        // modal test reads back.
        return GUIWindow::Update(points, held, hit);
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class GUIManagerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    GUIManager& Gui() { return m_system.Manager(); }

    // Adds the window straight to the manager's window pool, so Gui().Update visits it with the
    // built-in windows.
    RecordingWindow* Recording(const std::string& name)
    {
        auto* window = new RecordingWindow(Gui().GetCamera(), name, m_log);
        Gui().GetWindows().Add(window);
        return window;
    }

    // The log of the recording windows alone, for one update.
    std::vector<std::string> UpdateLog()
    {
        m_log.clear();
        Gui().Update();
        return m_log;
    }

    GuiControlsSystem m_system;
    std::vector<std::string> m_log;
};

// Fixed layout: a 1024 x 768 camera with near 500 and far -500, a root at top-level depth, three
// layers parented to it at about -400, -250 and -100, and two hidden bars with full alpha and a
// model.
TEST_F(GUIManagerTest, BuildsTheCameraAnchorsAndBlackBars)
{
    Camera* camera = Gui().GetCamera();
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ(1024.0f, camera->GetWidth());
    EXPECT_EQ(768.0f, camera->GetHeight());
    EXPECT_EQ(500.0f, camera->GetNear());
    EXPECT_EQ(-500.0f, camera->GetFar());

    EXPECT_EQ(GUIWindow::kTopLevelDepth, Gui().GetRootWindow()->GetDepth());
    const float depths[] = {-400.0f, -250.0f, -100.0f};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(depths[i], Gui().GetLayerWindow(i)->GetDepth(), 0.005f) << i;
        EXPECT_EQ(Gui().GetRootWindow(), Gui().GetLayerWindow(i)->GetParent());
    }
    for (std::size_t i = 0; i < 2; ++i)
    {
        GUIWindow* bar = Gui().GetBorderBar(i);
        EXPECT_FALSE(bar->IsVisible());
        EXPECT_EQ(1.0f, bar->GetOwnAlpha());
        ASSERT_NE(nullptr, bar->GetModel());
    }
    // Root, three layers and two bars, all in the window pool.
    EXPECT_EQ(6u, Gui().GetWindows().GetList().size());
    // Before any update the cursor point is (0, 0), not the (10000, -10000) point that non-modal
    // windows get.
    EXPECT_EQ(XY({0, 0}), XY(Gui().GetCursorPosition())) << "the zeroed point, not the fallback";
}

TEST_F(GUIManagerTest, MapsTheCursorIntoTheVirtualScreenRoundingHalfUp)
{
    const struct
    {
        const char* name;
        std::uint32_t width, height; // client
        float virtualWidth, virtualHeight;
        int x, y;
        Vector2 expected;
    } cases[] = {
        {"top-left pixel", 1024, 768, 1024, 768, 0, 0, {0, 767}},
        {"bottom-right pixel", 1024, 768, 1024, 768, 1023, 767, {1023, 0}},
        {"n + 0.5 becomes n + 1", 1024, 768, 512, 384, 1, 767, {1, 0}},
        {"1.5 and 383.5", 1024, 768, 512, 384, 3, 0, {2, 384}},
        {"-0.707 truncates to 0", 1024, 100, 1024, 0.7f, 0, 200, {0, 0}},
        {"-200.5 truncates to -200", 1024, 100, 1024, 100, 0, 300, {0, -200}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_system.Window().SetMode(c.width, c.height, false, false, false);
        Gui().SetVirtualScreen(c.virtualWidth, c.virtualHeight);
        m_system.MoveCursor(c.x, c.y);
        Gui().Update();
        EXPECT_EQ(XY(c.expected), XY(Gui().GetCursorPosition()));
    }
}

// A client area with zero width or zero height leaves the mapped point where the previous update
// put it, whatever the cursor does.
TEST_F(GUIManagerTest, AnEmptyClientAreaKeepsTheLastPoint)
{
    m_system.MoveCursor(100, 100);
    Gui().Update();
    const Vector2 before = Gui().GetCursorPosition();
    for (const auto& [width, height] : {std::pair{0u, 768u}, {1024u, 0u}, {0u, 0u}})
    {
        m_system.Window().SetMode(width, height, false, false, false);
        m_system.MoveCursor(300, 300);
        Gui().Update();
        EXPECT_EQ(XY(before), XY(Gui().GetCursorPosition())) << width << " x " << height;
    }
}

// Setting the point moves the system cursor to the matching pixel, y 767 - 200 = 567.
// IsCursorMoved stays true until the next Update clears it, and that update maps the pixel back to
// the same point.
TEST_F(GUIManagerTest, SettingTheCursorMovesTheSystemCursorToThePointsPixel)
{
    Gui().SetCursorPosition(Vector2{100, 200});
    EXPECT_TRUE(Gui().IsCursorMoved());
    EXPECT_EQ(XY({100, 200}), XY(Gui().GetCursorPosition()));
    float x = 0;
    float y = 0;
    m_system.Input().GetCursorPosition(x, y);
    EXPECT_EQ(100.0f, x);
    EXPECT_EQ(567.0f, y);
    Gui().Update();
    EXPECT_FALSE(Gui().IsCursorMoved());
    EXPECT_EQ(XY({100, 200}), XY(Gui().GetCursorPosition())) << "maps back to the same point";
}

// The full-screen button sits under the cursor, so only modal routing keeps it from being hovered
// or pressed.
TEST_F(GUIManagerTest, ModalWindowsAloneSeeTheCursorAndComeAfterEveryPool)
{
    RecordingWindow* first = Recording("first");
    Recording("second");
    GUIButton* outside = Gui().CreateGUIButton({0, 0}, {1024, 768}, nullptr, nullptr, nullptr);
    EXPECT_EQ((std::vector<std::string>{"first real", "second real"}), UpdateLog());

    // Adding the same window twice keeps a single entry.
    Gui().AddModal(first);
    Gui().AddModal(first);
    EXPECT_TRUE(first->IsModal());
    EXPECT_EQ(1u, Gui().GetModalWindows().size()) << "added once";
    m_system.MoveCursor(500, 400);
    m_system.Mouse(true);
    // The non-modal "second" is updated first with the far point; the modal "first" comes after
    // and gets the real point, (500, 767 - 400 = 367).
    EXPECT_EQ((std::vector<std::string>{"second far", "first real"}), UpdateLog());
    EXPECT_EQ(XY({10000, -10000}), XY(outside->GetCursor()));
    EXPECT_FALSE(outside->IsHovered());
    EXPECT_FALSE(outside->IsPressed());
    EXPECT_EQ(XY({500, 367}), XY(first->GetCursor()));

    // Removing twice and removing null are harmless; the flag and the list both clear.
    Gui().RemoveModal(first);
    Gui().RemoveModal(first);
    Gui().RemoveModal(nullptr);
    EXPECT_FALSE(first->IsModal());
    EXPECT_TRUE(Gui().GetModalWindows().empty());
}

// From [a, b, c], removing a moves c into its slot, so the next update visits c then b. A second
// removal returns false, and the test then deletes a itself.
TEST_F(GUIManagerTest, RemovingFromAPoolMovesItsLastControlIntoTheGap)
{
    RecordingWindow* a = Recording("a");
    Recording("b");
    RecordingWindow* c = Recording("c");
    EXPECT_TRUE(Gui().GetWindows().Remove(a));
    EXPECT_EQ((std::vector<std::string>{"c real", "b real"}), UpdateLog());
    EXPECT_FALSE(Gui().GetWindows().Remove(a));
    delete a;
    (void)c;
}

// Each of the three controls joins the "titles" group and the modal list before two of them are
// destroyed through the manager.
TEST_F(GUIManagerTest, DestroyingLabelsAndBoxesLeavesGroupsAndTheModalList)
{
    GUITextLabel* label = Gui().CreateGUITextLabel({0, 0}, {100, 20}, nullptr);
    GUIEditBox* box = Gui().CreateGUIEditBox({0, 0}, {100, 20}, nullptr, nullptr, nullptr);
    GUITextLabel* other = Gui().CreateGUITextLabel({0, 0}, {100, 20}, nullptr);
    for (GUITextLabel* member : {label, static_cast<GUITextLabel*>(box), other})
    {
        member->SetInscribableGroup("titles");
        Gui().AddModal(member);
    }
    GUITextLabelGroupManager& groups = Gui().GetLabelGroupManager();
    ASSERT_EQ(3u, groups.GetGroup("titles").size());

    // Destroying through the manager also takes the control out of its label group and the modal
    // list and deletes it.
    Gui().DestroyGUITextLabel(label);
    Gui().DestroyGUIEditBox(box);
    EXPECT_EQ(std::vector<GUITextLabel*>{other}, groups.GetGroup("titles"));
    EXPECT_EQ(std::vector<GUIWindow*>{other}, Gui().GetModalWindows());
    EXPECT_EQ(1u, Gui().GetTextLabels().GetList().size());
    EXPECT_TRUE(Gui().GetEditBoxes().GetList().empty());

    // Not in its pool: left alone, not deleted.
    ASSERT_TRUE(Gui().GetTextLabels().Remove(other));
    Gui().DestroyGUITextLabel(other);
    EXPECT_TRUE(other->IsModal());
    EXPECT_EQ(std::vector<GUITextLabel*>{other}, groups.GetGroup("titles"));
    Gui().RemoveModal(other);
    delete other;
    EXPECT_TRUE(groups.GetGroup("titles").empty());
    Gui().DestroyGUITextLabel(nullptr);
    Gui().DestroyGUIEditBox(nullptr);
}

// The manager deletes its controls before the label groups they leave as
// they die; the sanitizers watch the teardown.
TEST_F(GUIManagerTest, TearsDownWithLabelsAndBoxesStillInAGroup)
{
    // Both controls are still grouped when the fixture ends, so teardown runs with live group
    // memberships.
    Gui().CreateGUITextLabel({0, 0}, {100, 20}, nullptr)->SetInscribableGroup("titles");
    Gui()
        .CreateGUIEditBox({0, 0}, {100, 20}, nullptr, nullptr, nullptr)
        ->SetInscribableGroup("titles");
    EXPECT_EQ(2u, Gui().GetLabelGroupManager().GetGroup("titles").size());
}

// The no-break letters, input letters and break-anywhere flag are set between the two creations,
// and both the earlier and later controls must report them.
TEST_F(GUIManagerTest, LettersAndBreakAnywhereReachExistingAndNewControls)
{
    GUITextLabel* before = Gui().CreateGUITextLabel({0, 0}, {100, 20}, nullptr);
    GUIEditBox* boxBefore = Gui().CreateGUIEditBox({0, 0}, {100, 20}, nullptr, nullptr, nullptr);
    Gui().SetNoBreakLinesLetters(L"\u3002\u3001");
    Gui().SetInputLetters(L"abc");
    Gui().SetBreakAnywhere(true);
    GUITextLabel* after = Gui().CreateGUITextLabel({0, 0}, {100, 20}, nullptr);
    GUIEditBox* boxAfter = Gui().CreateGUIEditBox({0, 0}, {100, 20}, nullptr, nullptr, nullptr);
    for (GUITextLabel* label : {before, after})
    {
        EXPECT_EQ(L"\u3002\u3001", label->GetNoBreakLetters());
        EXPECT_TRUE(label->IsBreakAnywhere());
    }
    for (GUIEditBox* box : {boxBefore, boxAfter})
        EXPECT_EQ(L"abc", box->GetInputLetters());
}

// Expected bar rectangles in virtual units for a 1024 x 768 window shown on a desktop of the given
// size.
struct BarCase
{
    const char* name;
    std::uint32_t desktopWidth, desktopHeight;
    Vector2 firstPosition, firstSize, secondPosition, secondSize;
};

class GUIManagerBars : public testing::TestWithParam<BarCase>
{
};

// Only the first of the three SetMode calls makes the bars visible. Their geometry is checked the
// same way in all three, so it is set whether or not they show.
TEST_P(GUIManagerBars, CoverTheDisplayOutsideThe4To3Picture)
{
    const BarCase& c = GetParam();
    GuiControlsSystem system({.width = 1024,
                              .height = 768,
                              .desktopWidth = c.desktopWidth,
                              .desktopHeight = c.desktopHeight});
    ASSERT_TRUE(system.Ok());
    GUIManager& gui = system.Manager();
    auto expectBars = [&](bool shown)
    {
        GUIWindow* first = gui.GetBorderBar(0);
        GUIWindow* second = gui.GetBorderBar(1);
        EXPECT_NEAR(c.firstPosition.x, first->GetPosition().x, 0.001f);
        EXPECT_NEAR(c.firstPosition.y, first->GetPosition().y, 0.001f);
        EXPECT_NEAR(c.firstSize.x, first->GetSize().x, 0.001f);
        EXPECT_NEAR(c.firstSize.y, first->GetSize().y, 0.001f);
        EXPECT_NEAR(c.secondPosition.x, second->GetPosition().x, 0.001f);
        EXPECT_NEAR(c.secondPosition.y, second->GetPosition().y, 0.001f);
        EXPECT_NEAR(c.secondSize.x, second->GetSize().x, 0.001f);
        EXPECT_NEAR(c.secondSize.y, second->GetSize().y, 0.001f);
        EXPECT_EQ(shown, first->IsVisible());
        EXPECT_EQ(shown, second->IsVisible());
        EXPECT_EQ(401.0f, first->GetModel()->depth) << "in front of every layer";
    };

    system.Window().SetMode(1024, 768, true, false, false);
    gui.SetVirtualScreen(1024, 768);
    gui.Update();
    expectBars(true);
    system.Window().SetMode(1024, 768, true, true, false);
    gui.Update();
    expectBars(false);
    system.Window().SetMode(1024, 768, false, false, false);
    gui.Update();
    expectBars(false);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, GUIManagerBars,
    testing::Values(
        // k = 1.6 / 1.3333334, b = 102.4.
        BarCase{"16by10", 1920, 1200, {-103.4f, 0}, {104.4f, 768}, {1023, 0}, {104.4f, 768}},
        BarCase{"16by9", 1920, 1080, {-171.667f, 0}, {172.667f, 768}, {1023, 0}, {172.667f, 768}},
        // Taller: k = 1.3333334 / 1.25, b = 25.6.
        BarCase{"5by4", 1280, 1024, {0, -26.6f}, {1024, 26.6f}, {0, 768}, {1024, 26.6f}},
        BarCase{"4by3", 1024, 768, {0, -1}, {1024, 1}, {0, 768}, {1024, 1}},
        // 1.339 is inside the tolerance: not wider, and k < 1 gives b = 0,
        // so no bar reaches into the picture.
        BarCase{"InsideTheTolerance", 1339, 1000, {0, -1}, {1024, 1}, {0, 768}, {1024, 1}}),
    [](const testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

} // namespace
