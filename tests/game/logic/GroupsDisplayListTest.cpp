/*
 * Drives GroupsDisplayList, its GroupTitle entries and HoItemFly through an InventoryBarSystem
 * that supplies GUI, sounds, texts, variables and a 20 ms frame clock. Each test writes an items
 * file, builds a GroupManager from it and then the list on top of it. It then steps frames that
 * update the list first and any fly second. Checks cover the entry grid, single-group mode,
 * colours and the strip's bounce. They also cover crossing out finished groups, the pulse phases,
 * the flight path and timing of a collected item toward its entry, and the pixels drawn for both.
 */
#include "game/logic/GroupsDisplayList.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/ParticleSystem.h"
#include "game/logic/BounceCurve.h"
#include "game/logic/GroupTitle.h"
#include "game/logic/HoItemFly.h"
#include "quests/Group.h"
#include "quests/GroupManager.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneAnimationDescription.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/logic/InventoryBarSystem.h"
#include "tests/support/HiddenObjectXml.h"
#include "tools/Spline.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using TheGame::GroupsDisplayList;
using TheGame::GroupTitle;
using TheGame::HoItemFly;
using ZephraEngine::Vector2;

namespace
{

// Path passed to every GroupManager built here; Groups writes the items file just before, so each
// build reads fresh contents.
constexpr const char* kItemsPath = "data\\scenes\\room\\items.xml";

class GroupsDisplayListTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_bar.Ok()); }
    // Order matters: the fly refers to the scene, a title and its group, and the list refers to
    // the GroupManager, so dependents go first. Resetting an already empty pointer does nothing,
    // so calling this mid-test and again at the end works.
    void TearDown() override
    {
        m_fly.reset();
        m_list.reset();
        m_groups.reset();
        m_scene.reset();
    }

    // Replaces any earlier GroupManager; call this before List, which dereferences m_groups.
    VovizUrozez::GroupManager& Groups(const std::string& items)
    {
        m_bar.Write("data/scenes/room/items.xml", items);
        m_groups = std::make_unique<VovizUrozez::GroupManager>(kItemsPath, m_bar.Texts(), "room");
        return *m_groups;
    }
    // Builds a new list over the current groups and replaces the old one. Construction may abort,
    // which AbortMessage captures below.
    GroupsDisplayList& List()
    {
        m_list = std::make_unique<GroupsDisplayList>(
            ZephraEngine::GUIManager::instance->GetRootWindow(), &m_bar.Sounds(), m_bar.Keeper(),
            m_bar.Texts(), *m_groups, m_bar.Variables());
        return *m_list;
    }
    // One 20 ms frame: between the bar's frame start and end, the list updates before the fly. The
    // paused flag goes only to the list.
    void Step(bool paused = false)
    {
        m_bar.Frame(20);
        if (m_list != nullptr)
            m_list->Update(paused);
        if (m_fly != nullptr)
            m_fly->Update();
        m_bar.EndFrame();
    }
    void Steps(int count, bool paused = false)
    {
        for (int i = 0; i < count; ++i)
            Step(paused);
    }
    // Marks items found from the front, leaving the last `leave` unmarked; with three items and
    // leave 2, only the first is found.
    static void FindAll(VovizUrozez::Group& group, std::size_t leave = 0)
    {
        for (std::size_t i = 0; i + leave < group.GetItems().size(); ++i)
            group.GetItems()[i]->SetFound(true);
    }
    // A list of two groups of three items and a location whose item "cup"
    // stands at the place given.
    void MakeFly(Vector2 itemPlace, std::size_t group = 0)
    {
        // Two groups of three items; one Step before the location loads lets the list run its
        // first frame.
        Groups(ItemsXml(2, 3));
        List();
        Step();
        m_scene = m_bar.System().Load(HoLocationXml({{"cup", {itemPlace.x, itemPlace.y}}}));
        m_scene->Play();
        m_scene->Update();
        GroupTitle& title = *m_list->GetTitles()[group];
        // The fly ties the cup's layer to the chosen group's title and flies within the root
        // window.
        m_fly = std::make_unique<HoItemFly>(&m_bar.Sounds(), *m_scene, m_bar.Keeper(),
                                            title.GetGroup(), title, *Layer(),
                                            ZephraEngine::GUIManager::instance->GetRootWindow());
    }
    SceneTools::SceneLayer* Layer() const { return m_scene->GetLayer("room/cup"); }
    std::string LastAnimation() const
    {
        // Name of the description behind the cup layer's most recent animation change.
        return Layer()->GetAnimation()->GetLastChange().description->GetName();
    }

    InventoryBarSystem m_bar;
    std::unique_ptr<VovizUrozez::GroupManager> m_groups;
    std::unique_ptr<GroupsDisplayList> m_list;
    std::unique_ptr<SceneTools::ScenePlayer> m_scene;
    std::unique_ptr<HoItemFly> m_fly;
};

TEST_F(GroupsDisplayListTest, EntriesFillFourColumnsRowByRow)
{
    Groups(ItemsXml(12, 1));
    GroupsDisplayList& list = List();
    EXPECT_EQ(12, list.GetSlotCount());
    ASSERT_EQ(12u, list.GetTitles().size());
    for (std::size_t i = 0; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        const GroupTitle& title = *list.GetTitles()[i];
        EXPECT_EQ(m_groups->GetGroups()[i].get(), &title.GetGroup());
        // Four columns 165 wide and rows 20 high: entry 5 sits at (165, 20) and entry 11 at (495,
        // 40).
        EXPECT_EQ(static_cast<float>(i % 4) * 165.0f, title.GetWindow()->GetPosition().x);
        EXPECT_EQ(static_cast<float>(i / 4) * 20.0f, title.GetWindow()->GetPosition().y);
        EXPECT_EQ(165.0f, title.GetLabel()->GetSize().x);
        EXPECT_EQ(&title, list.FindTitle(title.GetGroup()));
    }

    // A thirteenth group aborts with this message instead of building the list; AbortMessage runs
    // the build and returns what was reported.
    Groups(ItemsXml(13, 1));
    EXPECT_EQ(L"Number of HO items from items.xml is greater than number of slots in items list!",
              SceneTestSystem::AbortMessage([&] { List(); }));
    // With no groups there are no slots and no titles.
    Groups("<items/>");
    EXPECT_EQ(0, List().GetSlotCount());
    EXPECT_TRUE(m_list->GetTitles().empty());
}

TEST_F(GroupsDisplayListTest, SingleGroupModeListsOnlyTheFirstGroup)
{
    // Two groups, but only g1 gets an entry, and it is placed away from the grid at (225, 23).
    Groups(R"(<items single_group_mode="1"><a group="g1"/><b group="g2"/></items>)");
    GroupsDisplayList& list = List();
    ASSERT_EQ(1u, list.GetTitles().size());
    EXPECT_EQ(m_groups->GetGroups()[0].get(), &list.GetTitles()[0]->GetGroup());
    EXPECT_EQ(225.0f, list.GetTitles()[0]->GetWindow()->GetPosition().x);
    EXPECT_EQ(23.0f, list.GetTitles()[0]->GetWindow()->GetPosition().y);
    // A group that is not listed has no target: no fly is made for it.
    EXPECT_EQ(nullptr, list.FindTitle(*m_groups->GetGroups()[1]));

    // Single-group mode with no group at all does not abort, and the empty list must still get
    // through a frame.
    Groups(R"(<items single_group_mode="1"/>)");
    EXPECT_EQ(L"(no abort)", SceneTestSystem::AbortMessage([&] { List(); }));
    EXPECT_TRUE(m_list->GetTitles().empty());
    Step();
}

TEST_F(GroupsDisplayListTest, ColoursFollowTheGroupUnlessItsVariableReverts)
{
    // plain has no colour and takes default_color. revert shows blue until _blue_off holds "1",
    // then falls back to the default grey.
    Groups(R"(<items default_color="0.5 0.5 0.5 1">)"
           R"(<a group="plain"/><b group="red" color="1 0 0 1"/>)"
           R"(<c group="revert" color="0 0 1 1" revert_color_condition="_blue_off"/></items>)");
    GroupsDisplayList& list = List();
    Step();
    const auto red = [&](std::size_t i) { return list.GetTitles()[i]->GetColour().r; };
    const auto blue = [&](std::size_t i) { return list.GetTitles()[i]->GetColour().b; };
    EXPECT_EQ(0.5f, red(0));
    EXPECT_EQ(1.0f, red(1));
    EXPECT_EQ(1.0f, blue(2));
    EXPECT_EQ(1.0f, list.GetTitles()[1]->GetShownColour().r);
    m_bar.Variables().SetVar("_blue_off", "1");
    Step();
    // One Step after the variable changes switches both the colour and the shown colour to 0.5
    // blue.
    EXPECT_EQ(0.5f, blue(2));
    EXPECT_EQ(0.5f, list.GetTitles()[2]->GetShownColour().b);
}

TEST_F(GroupsDisplayListTest, StripBouncesInAndStays)
{
    // The curve is read as A·t² + B·t with At(0) = 0, At(1) = -100 and a top of 5. A + B = -100
    // and B² = -20A give A² + 220A + 10000 = 0, so A = -110 - 2√525 ≈ -155.8 and B ≈ 55.8. The top
    // is at t = -B/2A ≈ 0.179.
    const TheGame::BounceCurve curve(5.0f, -100.0f);
    EXPECT_FLOAT_EQ(-110.0f - 2.0f * std::sqrt(525.0f), curve.GetA());
    EXPECT_FLOAT_EQ(0.0f, curve.At(0.0f));
    EXPECT_FLOAT_EQ(-100.0f, curve.At(1.0f));
    const float peak = -curve.GetB() / (2.0f * curve.GetA());
    EXPECT_NEAR(0.179f, peak, 0.001f);
    EXPECT_NEAR(5.0f, curve.At(peak), 1e-3f);

    Groups(ItemsXml(2, 1));
    GroupsDisplayList& list = List();
    EXPECT_EQ(GroupsDisplayList::SLIDE_HIDDEN, list.GetSlideState());
    // Asked to hide, it comes in all the same.
    list.SetShown(false);
    Step();
    EXPECT_EQ(GroupsDisplayList::SLIDE_IN, list.GetSlideState());
    // After the first 20 ms frame the strip sits at At(0.94), about -85. The parameter therefore
    // runs from t = 1 (hidden, at -100) toward t = 0, passing the +5 overshoot near t ≈ 0.179.
    EXPECT_NEAR(curve.At(0.94f), list.GetSlider()->GetPosition().y, 1e-3f);
    Steps(17);
    EXPECT_EQ(GroupsDisplayList::SLIDE_SHOWN, list.GetSlideState());
    Step();
    // Once shown, the strip rests at exactly 0.
    EXPECT_EQ(0.0f, list.GetSlider()->GetPosition().y);
}

TEST_F(GroupsDisplayListTest, GroupCompleteAtLoadIsCrossedSilently)
{
    Groups(ItemsXml(2, 2));
    // Group 1 is finished before the list exists, so it must start crossed without playing
    // anything.
    FindAll(*m_groups->GetGroups()[1]);
    GroupsDisplayList& list = List();
    const GroupTitle& done = *list.GetTitles()[1];
    EXPECT_EQ(GroupTitle::STATE_FINISHED, done.GetState());
    EXPECT_TRUE(done.IsCrossed());
    // Finished entries are drawn at alpha 0.4, with the stroke held on its last frame and stopped.
    EXPECT_FLOAT_EQ(0.4f, done.GetColour().a);
    EXPECT_TRUE(done.GetCrossOut().GetControl()->IsOwnVisible());
    EXPECT_EQ(kFlashFrames - 1, done.GetCrossOut().GetAnimation()->currentFrame);
    EXPECT_FALSE(done.GetCrossOut().GetAnimation()->playing);
    Steps(5);
    // LastStart returns 0 for a sound that was never started, so the stroke was silent.
    EXPECT_EQ(0u, m_bar.LastStart("sounds/ho_item_cross_out"));
    EXPECT_FLOAT_EQ(0.4f, done.GetShownColour().a);
    EXPECT_EQ(GroupTitle::STATE_NEW, list.GetTitles()[0]->GetState());
    EXPECT_FALSE(list.GetTitles()[0]->GetCrossOut().GetControl()->IsOwnVisible());
}

TEST_F(GroupsDisplayListTest, PulseRunsItsPhasesAndEndsCrossedOut)
{
    Groups(ItemsXml(1, 2));
    GroupsDisplayList& list = List();
    GroupTitle& title = *list.GetTitles()[0];
    VovizUrozez::Group& group = title.GetGroup();
    Step();

    // The last item found: the stroke and its sound start in that frame.
    FindAll(group);
    Step();
    EXPECT_TRUE(title.IsCrossed());
    EXPECT_TRUE(title.GetCrossOut().GetAnimation()->playing);
    const std::uint64_t stroke = m_bar.LastStart("sounds/ho_item_cross_out");
    EXPECT_NE(0u, stroke);

    // StartPulse marks the title as landed and begins the first phase, STATE_SWELL.
    title.StartPulse();
    EXPECT_TRUE(title.HasLanded());
    // A phase lasts 0.9999 / 1.7 s: 30 frames of 20 ms.
    const std::int32_t phases[] = {GroupTitle::STATE_FADE_OUT, GroupTitle::STATE_FADE_IN,
                                   GroupTitle::STATE_SETTLE, GroupTitle::STATE_FINISHED};
    // 0.9999 / 1.7 ≈ 0.588 s: 29 frames (0.58 s) fall short and the 30th (0.6 s) crosses it. Each
    // of the four changes therefore lands on the 30th frame, and the scale stays at or above 1
    // meanwhile.
    for (const std::int32_t next : phases)
    {
        Steps(29);
        EXPECT_NE(next, title.GetState());
        EXPECT_GE(title.GetShownScale(), 1.0f);
        Step();
        EXPECT_EQ(next, title.GetState());
    }
    // After FINISHED the title no longer counts as landed. It keeps the 0.4 alpha and its normal
    // scale, sits on window layer 1, and the stroke sound was not started again.
    EXPECT_FALSE(title.HasLanded());
    EXPECT_FLOAT_EQ(0.4f, title.GetShownColour().a);
    EXPECT_EQ(1.0f, title.GetShownScale());
    EXPECT_EQ(stroke, m_bar.LastStart("sounds/ho_item_cross_out"));
    EXPECT_EQ(1, title.GetWindow()->GetLayer());

    // Paused, the entries are transparent and the strip stays.
    Step(true);
    EXPECT_EQ(0.0f, title.GetWindow()->GetOwnAlpha());
    EXPECT_EQ(GroupsDisplayList::SLIDE_SHOWN, list.GetSlideState());
}

TEST_F(GroupsDisplayListTest, SecondLandingRestartsThePulse)
{
    Groups(ItemsXml(1, 3));
    GroupTitle& title = *List().GetTitles()[0];
    // Only the first of three items is found, so this landing does not finish the group.
    FindAll(title.GetGroup(), 2);
    title.StartPulse();
    // 45 frames: 30 of SWELL, then 15 into FADE_OUT.
    Steps(45);
    EXPECT_EQ(GroupTitle::STATE_FADE_OUT, title.GetState());
    // Halfway out: swollen and fading.
    EXPECT_GT(title.GetShownScale(), 1.1f);
    EXPECT_LT(title.GetShownColour().a, 0.6f);
    FindAll(title.GetGroup(), 1);
    // A second landing mid-pulse starts over from SWELL with the phase clock at 0.
    title.StartPulse();
    EXPECT_EQ(GroupTitle::STATE_SWELL, title.GetState());
    EXPECT_EQ(0.0f, title.GetPhaseTime());
    // 120 frames = four 30-frame phases. The group still has an item left, so the run ends in
    // IDLE, fully opaque and not crossed.
    Steps(120);
    EXPECT_EQ(GroupTitle::STATE_IDLE, title.GetState());
    EXPECT_FLOAT_EQ(1.0f, title.GetShownColour().a);
    EXPECT_FALSE(title.IsCrossed());
}

TEST_F(GroupsDisplayListTest, FlightSwingsPastItsTargetSideways)
{
    // Two item places, so the sign of the sideways overshoot is exercised on whichever side each
    // one falls.
    for (const float itemX : {50.0f, 700.0f})
    {
        SCOPED_TRACE(itemX);
        MakeFly({itemX, 400.0f});
        const Vector2 target = m_list->GetTitles()[0]->GetCentre();
        const Vector2 start = m_fly->GetControlPoint(0);
        // The path starts 20 past the item's place on both axes, for example (70, 420) for x = 50.
        EXPECT_EQ(itemX + 20.0f, start.x);
        EXPECT_EQ(420.0f, start.y);
        // Control 1 is 40% of the way across. Control 2 overshoots the target by 30 on the far
        // side and sits 60% of the way down. Control 3 ends on the target's x.
        EXPECT_FLOAT_EQ(start.x + 0.4f * (target.x - start.x), m_fly->GetControlPoint(1).x);
        EXPECT_EQ(target.x + (target.x >= start.x ? 30.0f : -30.0f), m_fly->GetControlPoint(2).x);
        EXPECT_FLOAT_EQ(start.y + 0.6f * (target.y - start.y), m_fly->GetControlPoint(2).y);
        EXPECT_EQ(target.x, m_fly->GetControlPoint(3).x);
        // While the item flies, the fly window is on layer 5000 and the target title is raised to
        // 10, with its label at 20.
        EXPECT_EQ(5000, m_fly->GetFlyWindow()->GetLayer());
        EXPECT_EQ(10, m_list->GetTitles()[0]->GetWindow()->GetLayer());
        EXPECT_EQ(20, m_list->GetTitles()[0]->GetLabel()->GetLayer());
        EXPECT_EQ("collect_item_ho_0", LastAnimation());
        // Tearing down by hand lets the next item place build a fresh scene, list and fly; the
        // fixture's own TearDown then finds everything empty.
        TearDown();
    }
}

TEST_F(GroupsDisplayListTest, FlightLiftsOffFliesAndLands)
{
    MakeFly({600.0f, 500.0f});
    GameTools::Sprite2D& sprite = *Layer()->GetSprite();
    ZephraEngine::GUIWindow* oldParent = m_scene->GetLayer("room")->GetControl();
    // The cup's sprite is moved into the fly window; its old parent is kept for the comparison
    // after the fly is gone.
    ASSERT_EQ(m_fly->GetFlyWindow(), sprite.GetControl()->GetParent());
    // Keeps its place on the screen.
    EXPECT_EQ(600.0f, sprite.GetAbsolutePosition().x);

    // 49 frames of 20 ms = 0.98 s of lift-off: the sprite has not moved sideways and the fly sound
    // has not started.
    Steps(49);
    EXPECT_NEAR(0.98f, m_fly->GetTime(), 1e-4f);
    EXPECT_EQ(600.0f, sprite.GetAbsolutePosition().x);
    EXPECT_EQ(0u, m_bar.LastStart("sounds/ho_item_fly"));
    Steps(5);
    // 1200 units per second along the path after the lift-off.
    const float flown = 1200.0f * (m_fly->GetTime() - 0.98f);
    const Vector2 point = m_fly->GetPath().GetPoint(flown);
    // The sprite's absolute position plus 20 on each axis follows the path point, and so does the
    // particle offset.
    EXPECT_NEAR(point.x, sprite.GetAbsolutePosition().x + 20.0f, 0.01f);
    EXPECT_NEAR(point.y, sprite.GetAbsolutePosition().y + 20.0f, 0.01f);
    ASSERT_NE(nullptr, m_fly->GetParticles());
    EXPECT_FLOAT_EQ(point.x, m_fly->GetParticles()->offset.x);
    const std::uint64_t flySound = m_bar.LastStart("sounds/ho_item_fly");
    EXPECT_NE(0u, flySound);

    const float flight = m_fly->GetFlightTime();
    // The flight lasts path length / 1200 s. Landing shows on the first frame at or past that, so
    // within one 0.02 s frame after it.
    EXPECT_FLOAT_EQ(m_fly->GetPath().GetLength() / 1200.0f, flight);
    while (!m_fly->HasLanded())
        Step();
    EXPECT_GT(m_fly->GetTime() - 0.98f, flight);
    EXPECT_LT(m_fly->GetTime() - 0.98f - 0.02f, flight);
    // Landing starts the title's pulse, switches the cup to its second animation, stops the
    // particles emitting and plays the land sound, while the fly sound is not restarted.
    EXPECT_EQ(GroupTitle::STATE_SWELL, m_list->GetTitles()[0]->GetState());
    EXPECT_EQ("collect_item_ho_1", LastAnimation());
    EXPECT_FALSE(m_fly->GetParticles()->emitting);
    EXPECT_NE(0u, m_bar.LastStart("sounds/ho_item_land"));
    EXPECT_EQ(flySound, m_bar.LastStart("sounds/ho_item_fly"));

    int frames = 0;
    while (!m_fly->IsDone())
    {
        Step();
        ++frames;
    }
    // After landing, the fly takes 50 more frames, 1 s, to finish.
    EXPECT_EQ(50, frames);

    m_fly.reset();
    // Destroying the fly returns the sprite to its old parent, left fully transparent.
    EXPECT_EQ(oldParent, sprite.GetControl()->GetParent());
    EXPECT_EQ(0.0f, sprite.GetControl()->GetOwnAlpha());
}

TEST_F(GroupsDisplayListTest, ItemLayerStandsJustInFrontOfItsEntry)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With equal depths the item goes one layer above the entry (3 → 4). A depth difference of
    // about 0.2 moves it by 20 either way: 0.505 gives 24 and 0.1 gives -16. Results past the
    // int32 range clamp to its limits, and a NaN depth falls back to layer + 1.
    const struct
    {
        std::int32_t layer;
        float depth;
        float target;
        std::int32_t expected;
    } rows[] = {
        {3, 0.505f, 0.3f, 24},
        {3, 0.3f, 0.3f, 4},
        {3, 0.1f, 0.3f, -16},
        {0, 1e30f, 0.0f, std::numeric_limits<std::int32_t>::max()},
        {0, -1e30f, 0.0f, std::numeric_limits<std::int32_t>::min()},
        {7, nan, 0.0f, 8},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.depth);
        EXPECT_EQ(row.expected, HoItemFly::LayerInFront(row.layer, row.depth, row.target));
    }
}

} // namespace

namespace
{

// Each channel within one step of the expected one.
bool Near(std::uint32_t expected, std::uint32_t actual)
{
    // Compares the low three bytes one at a time and ignores the top byte, allowing up to 2 of
    // difference in each; 0x595340 matches 0x5B5341.
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int a = static_cast<int>((expected >> shift) & 0xFF);
        const int b = static_cast<int>((actual >> shift) & 0xFF);
        if (a - b > 2 || b - a > 2)
            return false;
    }
    return true;
}

TEST_F(GroupsDisplayListTest, PixelsShowTheStrokeOverTheDoneEntry)
{
    Groups(ItemsXml(2, 1));
    FindAll(*m_groups->GetGroups()[1]);
    List();
    // Twenty frames let the strip finish sliding in before the base is drawn and sampled.
    Steps(20);
    ASSERT_EQ(GroupsDisplayList::SLIDE_SHOWN, m_list->GetSlideState());
    m_bar.Base().Draw();
    // Entry 1 at (165, 0) under the paper at (91, 0) and the titles at
    // (91, 18), the container 5 down: its stroke reaches 30 up, the label 20.
    constexpr std::uint32_t kPaper = 0xE0D0A0;
    // These come to x = 407 and y = 38, on entry 1's stroke. Entry 0 sits 165 to the left, with no
    // stroke.
    const float x = 91.0f + 91.0f + 165.0f + 60.0f;
    const float y = 18.0f - 5.0f + 25.0f;
    // Black at 0.6 over the paper.
    EXPECT_PRED2(Near, 0x595340u, m_bar.Base().At(x, y));
    EXPECT_PRED2(Near, kPaper, m_bar.Base().At(x - 165.0f, y));
    // A paused frame makes the entries transparent, so only paper remains where the stroke was.
    Step(true);
    m_bar.Base().Draw();
    EXPECT_PRED2(Near, kPaper, m_bar.Base().At(x, y));
}

} // namespace

namespace
{

TEST_F(GroupsDisplayListTest, PixelsShowAFlyHalfWay)
{
    constexpr std::uint32_t kItem = 0x808080;
    MakeFly({600.0f, 500.0f});
    GameTools::Sprite2D& sprite = *Layer()->GetSprite();
    Steps(49);
    m_bar.Base().Draw();
    // At the end of the 0.98 s lift-off, the item's middle, 20 past its place, is still item grey.
    EXPECT_PRED2(Near, kItem, m_bar.Base().At(620.0f, 520.0f));

    // Steps until half the flight time has passed since lift-off.
    while (m_fly->GetTime() - HoItemFly::kLiftOff < m_fly->GetFlightTime() / 2.0f)
        Step();
    m_bar.Base().Draw();
    // Ahead of the item's middle, clear of the trail it leaves behind.
    const float flown = HoItemFly::kSpeed * (m_fly->GetTime() - HoItemFly::kLiftOff);
    const Vector2 here = m_fly->GetPath().GetPoint(flown);
    const Vector2 next = m_fly->GetPath().GetPoint(flown + 1.0f);
    const float length = std::hypot(next.x - here.x, next.y - here.y);
    ASSERT_GT(length, 0.0f);
    const Vector2 middle = {sprite.GetAbsolutePosition().x + 20.0f,
                            sprite.GetAbsolutePosition().y + 20.0f};
    // The path's direction comes from two points 1 unit apart divided by their distance; the
    // sample is taken 12 units along it from the middle.
    const Vector2 ahead = {middle.x + 12.0f * (next.x - here.x) / length,
                           middle.y + 12.0f * (next.y - here.y) / length};
    // The middle must be more than 100 from its start, so the two samples are well apart.
    EXPECT_GT(std::hypot(middle.x - 620.0f, middle.y - 520.0f), 100.0f);
    EXPECT_PRED2(Near, kItem, m_bar.Base().At(ahead.x, ahead.y));
    // Its place in the scene is empty now.
    EXPECT_FALSE(Near(kItem, m_bar.Base().At(620.0f, 520.0f)));
}

} // namespace
