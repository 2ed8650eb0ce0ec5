// The hidden-object search around the clicks: found items flying to the
// list, items found or given by scripts, the end of a search and its reward
// on the way back, and the card-pairs game offered instead of the search.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/WindowSystem.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Window.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GroupTitle.h"
#include "game/logic/GroupsDisplayList.h"
#include "game/logic/HoAlternativeContext.h"
#include "game/logic/HoItemFly.h"
#include "game/logic/Inventory.h"
#include "game/logic/UI.h"
#include "game/shell/Profile.h"
#include "quests/Diary.h"
#include "quests/GameplayProgress.h"
#include "quests/Group.h"
#include "quests/GroupManager.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/InventorySlotBase.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tests/support/logic/PixelColours.h"
#include "tests/support/logic/ScriptedCardPairs.h"
#include "tests/support/logic/SearchFiles.h"
#include "tests/support/platform/SdlEvents.h"
#include "tools/Sprite2D.h"

using TestSupport::ScriptedCardPairs;
using TheGame::GameLogic;

namespace
{

// Each test visits three written search locations or the sample's own places such as harbour and
// shop; m_logic holds the current visit and the per-frame hook updates it.
class SearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two searches beside the sample's harbour, and one listing a
        // single group at a time.
        m_harness.AddStages({TestSupport::SearchStage("market"), TestSupport::SearchStage("stall"),
                             TestSupport::SearchStage("booth")});
        // The true on booth marks it as the single-group location.
        TestSupport::WriteSearchLocation(m_harness, "market");
        TestSupport::WriteSearchLocation(m_harness, "stall");
        TestSupport::WriteSearchLocation(m_harness, "booth", true);
        m_harness.Start();
        // Registered after Start; it runs the current visit's Update each frame and skips while no
        // visit exists.
        m_harness.RunEachFrame(
            [this]
            {
                if (m_logic != nullptr)
                    m_logic->Update();
            });
    }
    // The card-pairs maker is static on GameLogic and outlives the test, so it is reset here for
    // the tests that follow.
    void TearDown() override { GameLogic::SetCardPairsMaker(nullptr); }

    // Ends the current visit (saving it) and loads the place.
    GameLogic& Visit(const std::string& place)
    {
        // The old visit is destroyed before the new one is made, so the new one reads the state
        // the old one saved.
        m_logic.reset();
        m_logic = m_harness.Make(place);
        EXPECT_LT(0, m_harness.LoadFully(*m_logic)) << place;
        return *m_logic;
    }
    void Frame(int count = 1) { m_harness.RunFrames(count); }

    SceneTools::SceneVariableManager& Vars()
    {
        return m_harness.Profile().GetCurrentGameplay().GetVariables();
    }
    std::string Var(const std::string& name) { return Vars().GetVar(name); }

    // Dereferences the find result, so the name must be an item of the current visit.
    VovizUrozez::Item& Item(const std::string& name) const
    {
        return *m_logic->GetGroups()->FindItem(name);
    }
    VovizUrozez::Group& GroupOf(const std::string& item) const
    {
        return *m_logic->GetGroups()->FindGroupOfItem(item);
    }
    SceneTools::SceneLayer& ItemLayer(const std::string& name) const
    {
        // Item layers sit under the shelf layer, so the full name is shelf/ plus the item name.
        return *m_logic->GetLocationScene()->GetLayer("shelf/" + name);
    }
    TheGame::GroupTitle* Title(const std::string& item) const
    {
        // Null when the list shows no entry for the item's group, as in booth for any group but
        // the listed one.
        return m_logic->GetUI()->GetItemsList()->FindTitle(GroupOf(item));
    }
    // Found without a click or a fly, as a saved game leaves it.
    void MarkFound(const std::vector<std::string>& names) const
    {
        for (const std::string& name : names)
            Item(name).SetFound(true);
    }
    // Collected by the script command, one per frame.
    void Collect(const std::vector<std::string>& names)
    {
        // One per frame because _collect_ho_item holds a single name, which the frame's update
        // takes and empties.
        for (const std::string& name : names)
        {
            Vars().SetVar("_collect_ho_item", name);
            Frame();
        }
    }

    // True when a line of this frame's log holds text.
    static int Logged(const std::wstring& text)
    {
        // Counts the lines of the current frame's messages containing text, rather than answering
        // yes or no, so a caller can sum it over frames.
        int count = 0;
        for (const ZephraEngine::LogMessage& line :
             ZephraEngine::MessageManager::instance->GetFrameMessages())
            count += line.text.find(text) != std::wstring::npos ? 1 : 0;
        return count;
    }

    std::uint32_t WindowId() const
    {
        // SDL events name the window they belong to.
        return compat::WindowIdOf(ZephraEngine::Window::instance->GetHandle());
    }
    // A click of the next frame at a point of the GUI's screen.
    void PushClick(float x, float y)
    {
        const int column = static_cast<int>(x);
        // The GUI counts y up from the bottom of a 768-row screen while window rows go down: y 100
        // gives row 667.
        const int row = 767 - static_cast<int>(y);
        // A motion first so the cursor is at the point, then a press and a release there; all are
        // read in the next frame.
        TestSupport::PushMotion(WindowId(), column, row, 0, 0);
        TestSupport::PushButton(WindowId(), SDL_BUTTON_LEFT, true, column, row);
        TestSupport::PushButton(WindowId(), SDL_BUTTON_LEFT, false, column, row);
    }
    static ZephraEngine::Vector2 Centre(const TestSupport::SearchItem& item)
    {
        // The centre of the item's square: its place plus half the item size on each axis.
        return {item.place[0] + TestSupport::kSearchItemSize / 2.0f,
                item.place[1] + TestSupport::kSearchItemSize / 2.0f};
    }
    static const TestSupport::SearchItem& SearchItem(const std::string& name)
    {
        // Dereferences the find, so the name must be one of kSearchItems.
        return *std::find_if(
            std::begin(TestSupport::kSearchItems), std::end(TestSupport::kSearchItems),
            [&name](const TestSupport::SearchItem& item) { return item.name == name; });
    }

    std::int32_t CountOf(const std::string& item) const
    {
        // The first slot holding the item gives its count; no such slot gives 0.
        for (const auto& slot : m_logic->GetInventory()->GetSlots())
        {
            if (slot->GetItemManager()->GetInfo().GetName() == item)
                return slot->GetItemManager()->GetCount();
        }
        return 0;
    }

    TestSupport::GameLogicHarness m_harness;
    std::unique_ptr<GameLogic> m_logic;
};

TEST_F(SearchTest, FliesRunInTheirOrderAndGoASecondAfterLanding)
{
    Visit("market");
    Collect({"cup_a", "bell"});
    // A reference to the live list: it shrinks as frames remove finished flies.
    const auto& flies = m_logic->GetItemFlies();
    ASSERT_EQ(2u, flies.size());
    const TheGame::HoItemFly* first = flies[0].get();
    const TheGame::HoItemFly* second = flies[1].get();
    EXPECT_EQ(&GroupOf("cup_a"), &first->GetGroup());
    EXPECT_EQ(&GroupOf("bell"), &second->GetGroup());
    // The first fly, started a frame earlier, has run longer.
    EXPECT_GT(first->GetTime(), second->GetTime());

    // The first lands and is kept for a second more; then only the second
    // remains, still in the list.
    const float landsAfter = TheGame::HoItemFly::kLiftOff + first->GetFlightTime();
    int frames = 0;
    // Frames are capped so a fly that never ends fails the test instead of hanging it.
    while (flies.size() == 2u && frames < 1000)
    {
        Frame();
        ++frames;
    }
    ASSERT_EQ(1u, flies.size());
    EXPECT_EQ(second, flies[0].get());
    // Frames are 0.02 long, with two frames of slack: the first fly is removed no earlier than its
    // lift-off, its flight and kDoneAfter together.
    EXPECT_GE(frames * 0.02f + 0.04f, landsAfter + TheGame::HoItemFly::kDoneAfter);
    // The landed item's layer is fully transparent.
    EXPECT_EQ(0.0f, ItemLayer("cup_a").GetSprite()->GetControl()->GetOwnAlpha());
    while (!flies.empty() && frames < 2000)
    {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(flies.empty());
}

TEST_F(SearchTest, CollectingByNameFindsOnlyUnfoundItemsAndFliesOnlyWithALayer)
{
    struct Case
    {
        const char* name;
        bool flies;
        bool marked;
    };
    Visit("market");
    MarkFound({"cup_b"});
    // nothing is no item and cup_b is already found, so neither flies nor is marked; ghost is
    // found and marked but does not fly; cup_a does both. The request variable is emptied in every
    // case.
    for (const Case& c : {Case{"nothing", false, false}, Case{"cup_b", false, false},
                          Case{"ghost", false, true}, Case{"cup_a", true, true}})
    {
        SCOPED_TRACE(c.name);
        const std::size_t before = m_logic->GetItemFlies().size();
        Collect({c.name});
        EXPECT_EQ("", Var("_collect_ho_item"));
        EXPECT_EQ(c.flies ? before + 1 : before, m_logic->GetItemFlies().size());
        EXPECT_EQ(c.marked ? "1" : "",
                  Var(std::string("_collected-market-shelf/") + c.name)); // place's mark
    }
    EXPECT_TRUE(Item("ghost").IsFound());
    EXPECT_TRUE(Item("cup_a").IsFound());
    // A mark a script set before is kept.
    Vars().SetVar("_collected-market-shelf/bell", "kept");
    Collect({"bell"});
    EXPECT_EQ("kept", Var("_collected-market-shelf/bell"));
}

TEST_F(SearchTest, AnItemWithoutAListEntryLeavesTheSceneAtOnce)
{
    // The list shows only the first group in single-group mode.
    Visit("booth");
    ASSERT_EQ(nullptr, Title("bell"));
    ASSERT_NE(nullptr, Title("cup_a"));
    Collect({"bell"});
    EXPECT_TRUE(Item("bell").IsFound());
    EXPECT_TRUE(m_logic->GetItemFlies().empty());
    // Without an entry to fly to, the item is hidden at once and still gets the place's mark.
    EXPECT_EQ(0.0f, ItemLayer("bell").GetSprite()->GetControl()->GetOwnAlpha());
    EXPECT_EQ("1", Var("_collected-booth-shelf/bell"));
}

TEST_F(SearchTest, TheLastClickEndsTheSearchInItsOwnFrame)
{
    // No hint in the market, one in the stall.
    for (const std::string place : {"market", "stall"})
    {
        SCOPED_TRACE(place);
        // Only the stall has a hint used, which decides the no-hint achievement.
        const bool hinted = place == "stall";
        Vars().SetVar("_hint_used_on-" + place, hinted ? "1" : "");
        Vars().SetVar("_achievement_no_hint_on_ho", "");
        Vars().SetVar("_achievement_no_hint_on_ho_name", "");
        Visit(place);
        // Five of the six items are found without flies; a frame lets the visit see them while the
        // shell keeps the search open.
        MarkFound({"cup_a", "cup_b", "cup_c", "bell", "ghost"});
        Frame();
        ASSERT_FALSE(m_logic->IsHiddenObjectsDone());
        // The click's step finds the shell as a hit does.
        std::string doneInClickFrame;
        // At the Click step the observer finds and collects the shell as a hit would; at the
        // Comments step, later in the same frame, it reads the completion mark, so a 1 there shows
        // the search ended in the click's frame.
        m_logic->SetHookObserver(
            [&](GameLogic::Hook hook)
            {
                if (hook == GameLogic::Hook::Click && !Item("shell").IsFound())
                {
                    Item("shell").SetFound(true);
                    m_logic->CollectHiddenObjectItem(ItemLayer("shell"),
                                                     *m_logic->GetLocationScene());
                }
                if (hook == GameLogic::Hook::Comments)
                    doneInClickFrame = Var("_hidden_completed-" + place);
            });
        const ZephraEngine::Vector2 shell = Centre(SearchItem("shell"));
        PushClick(shell.x, shell.y);
        Frame();
        m_logic->SetHookObserver(nullptr);
        EXPECT_EQ("1", doneInClickFrame);
        EXPECT_TRUE(m_logic->IsHiddenObjectsDone());
        EXPECT_EQ("1", Var("_all_items_collected_on-" + place));
        EXPECT_EQ("shell", Var("_item_name_after_hidden_completed"));
        // The no-hint achievement is set only without a hint, but its name variable holds the
        // place either way.
        EXPECT_EQ(hinted ? "" : "1", Var("_achievement_no_hint_on_ho"));
        EXPECT_EQ(place, Var("_achievement_no_hint_on_ho_name"));
        // Nothing is handed out inside a search.
        EXPECT_EQ(0, CountOf("shell"));
    }
}

TEST_F(SearchTest, TheRewardWaitsForTheFirstLocationWithoutASearch)
{
    struct Case
    {
        const char* search;
        const char* other;
        const char* hintUsed;
        const char* noHint;
        const char* achievement;
    };
    // The second search passes through the finished first.
    for (const Case& c :
         {Case{"market", "stall", "", "1", "1"}, Case{"stall", "market", "1", "0", ""}})
    {
        SCOPED_TRACE(c.search);
        Vars().SetVar("_hint_used_on-" + std::string(c.search), c.hintUsed);
        Visit(c.search);
        // All six found: the next frame completes the search.
        MarkFound({"cup_a", "cup_b", "cup_c", "bell", "ghost", "shell"});
        Frame();
        ASSERT_EQ("1", Var("_hidden_completed-" + std::string(c.search)));

        // Another search hands out nothing.
        Visit(c.other);
        // Two frames in the other search leave the reward's name pending.
        Frame(2);
        EXPECT_EQ("shell", Var("_item_name_after_hidden_completed"));

        Visit("harbour");
        std::string achievement;
        std::string achievementId;
        // The achievement variables are read at the Comments step of the reward frame, before that
        // frame ends.
        m_logic->SetHookObserver(
            [&](GameLogic::Hook hook)
            {
                if (hook != GameLogic::Hook::Comments)
                    return;
                achievement = Var("_achievment_02");
                achievementId = Var("_achievment_02_id");
            });
        Frame();
        m_logic->SetHookObserver(nullptr);
        // Harbour has no search, so its first frame hands out the shell, shows the inventory
        // pop-up and empties the pending name.
        EXPECT_EQ(1, CountOf("shell"));
        EXPECT_TRUE(m_logic->GetInventory()->IsPopUpShowing());
        EXPECT_EQ("", Var("_item_name_after_hidden_completed"));
        EXPECT_EQ(c.noHint, Var("_no_hint_on_ho-" + std::string(c.search)));
        EXPECT_EQ(c.achievement, achievement);
        EXPECT_EQ(*c.achievement != '\0' ? c.search : "", achievementId);
        EXPECT_EQ("", Var("_achievement_no_hint_on_ho"));
        EXPECT_EQ("", Var("_achievement_no_hint_on_ho_name"));
        // Once.
        m_logic->GetInventory()->RemoveItem("shell");
        Frame();
        EXPECT_EQ(0, CountOf("shell"));
        // Cleared so the next case starts from empty achievement variables.
        Vars().SetVar("_achievment_02", "");
        Vars().SetVar("_achievment_02_id", "");
    }
}

TEST_F(SearchTest, ScriptsGiveAndRemoveItems)
{
    Visit("harbour");
    // The same item is given twice with a position; both rounds must leave one slot with count 1.
    for (int round = 1; round <= 2; ++round)
    {
        Vars().SetVar("_collect_position", "10 10");
        Vars().SetVar("_collect_item", "lantern");
        Frame();
        // A whole item is held once however often it is given.
        EXPECT_EQ(1, CountOf("lantern"));
        EXPECT_EQ(1u, m_logic->GetInventory()->GetSlots().size());
        EXPECT_EQ("", Var("_collect_item"));
        EXPECT_EQ("", Var("_collect_position"));
        EXPECT_EQ("1", Var("_collected-harbour-lantern"));
        EXPECT_TRUE(m_logic->GetInventory()->IsPopUpShowing());
    }

    // An unknown name to remove is ignored, and the variable is still emptied.
    Vars().SetVar("_remove_item", "no_such_item");
    Frame();
    EXPECT_EQ("", Var("_remove_item"));
    EXPECT_EQ(1, CountOf("lantern"));
    Vars().SetVar("_remove_item", "lantern");
    Frame();
    EXPECT_EQ("", Var("_remove_item"));
    EXPECT_EQ(0, CountOf("lantern"));

    // Giving an unknown item is fatal, with this exact message, thrown from inside the frame.
    Vars().SetVar("_collect_item", "no_such_item");
    try
    {
        Frame();
        ADD_FAILURE() << "no abort";
    }
    catch (const ZephraEngine::FatalError& error)
    {
        EXPECT_EQ(L"Cannot find item 'no_such_item'", error.GetMessageText());
    }
    // The visit is destroyed here, after the abort, rather than left to the fixture.
    m_logic.reset();
}

TEST_F(SearchTest, TheSampleShopIsASearchForFourGroupsWithASparklingBell)
{
    // Cleared before the visit so EffectLayers holds only the shop's effect layers.
    m_harness.ClearEffectLayers();
    Visit("shop");
    EXPECT_TRUE(m_logic->IsHiddenObjectLocation());
    // Nothing on its shelves is an inventory item: the search gives nothing.
    EXPECT_EQ("", m_logic->GetHiddenItemReward());
    EXPECT_EQ(4u, m_logic->GetGroups()->CountUnfinishedGroups());
    // The coin group's label counts its items left: 3 before, 2 after coin_2 is collected.
    EXPECT_EQ(L"Coin x3", GroupOf("coin_1").UpdateLabel());
    EXPECT_EQ(L"Bell", GroupOf("bell").UpdateLabel());
    const std::vector<std::string>& effects = m_harness.EffectLayers();
    EXPECT_NE(effects.end(), std::find(effects.begin(), effects.end(), "shelf/bell/sparkles"));
    Collect({"coin_2"});
    EXPECT_EQ(1u, m_logic->GetItemFlies().size());
    EXPECT_EQ("1", Var("_collected-shop-shelf/coin_2"));
    EXPECT_EQ(L"Coin x2", GroupOf("coin_1").UpdateLabel());
}

// The card-pairs game, with the scripted double.
class CardPairsTest : public SearchTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the locations and the per-frame hook exist.
        SearchTest::SetUp();
        m_record = std::make_shared<ScriptedCardPairs::Record>();
        // The maker captures the shared record by value, so the record outlives every game it
        // makes and the test can read its calls, contexts and counters.
        GameLogic::SetCardPairsMaker([record = m_record](const TheGame::HoAlternativeContext& c)
                                     { return ScriptedCardPairs::Make(c, record); });
    }

    ScriptedCardPairs* Game() const
    {
        // Null when there is no game or the game is of another type.
        return dynamic_cast<ScriptedCardPairs*>(m_logic->GetCardPairs());
    }
    void StartGame()
    {
        // The game is asked for through the variable; the next frame makes it.
        Vars().SetVar("_ho_alternative_minigame_active", "1");
        Frame();
        // ASSERT in a void helper returns from the helper only; the calling test goes on.
        ASSERT_NE(nullptr, Game());
    }
    std::filesystem::path StateFile(const std::string& place) const
    {
        // Where a game that is left or finished saves its state, one file per place.
        return m_harness.GameplayFolder() / ("ho_alternative_state_" + place + ".hst");
    }

    std::shared_ptr<ScriptedCardPairs::Record> m_record;
};

TEST_F(CardPairsTest, AGameStartsWithTheUnitsLeftInEitherMode)
{
    struct Case
    {
        const char* place;
        std::vector<std::string> found;
        const char* start;
    };
    // Random mode in market starts with the open groups: finding bell alone leaves three, as cup_a
    // does, while bell with ghost leaves two. Single-group mode in booth starts with the items
    // left in the first open group: cup_a found leaves two of the cups, all cups found leaves one.
    for (const Case& c :
         {Case{"market", {"cup_a"}, "Start 3"}, Case{"market", {"bell"}, "Start 3"},
          Case{"market", {"bell", "ghost"}, "Start 2"}, Case{"booth", {"cup_a"}, "Start 2"},
          Case{"booth", {"cup_a", "cup_b", "cup_c"}, "Start 1"}})
    {
        SCOPED_TRACE(c.place + std::string(" ") + c.start);
        m_record->calls.clear();
        Visit(c.place);
        MarkFound(c.found);
        StartGame();
        EXPECT_EQ(std::vector<std::string>{c.start}, m_record->calls);
        const TheGame::HoAlternativeContext& context = m_record->contexts.back();
        // The game's window hangs under layer window 5 and the game shares the visit's variables.
        EXPECT_EQ(m_logic->GetLayerWindow(5), context.parentWindow);
        EXPECT_EQ(&m_logic->GetVariables(), context.variables);
        EXPECT_NE(nullptr, context.levelEntry);
        EXPECT_NE(nullptr, context.dataKeeper);
        // Destroying the visit saves its found items and the game's state, so the flags and state
        // files of both places are cleared before the next case.
        m_logic.reset();
        Vars().SetVar("_ho_alternative_minigame_active", "");
        for (const char* place : {"market", "booth"})
        {
            m_harness.Profile().GetCurrentGameplay().GetSceneInfo(place).foundFlags.clear();
            std::filesystem::remove(StateFile(place));
        }
    }
}

TEST_F(CardPairsTest, UpdatesAreBlockedWhilePausedOrTheDiaryIsOpen)
{
    Visit("market");
    StartGame();
    // The scripted game counts the updates it gets while blocked: a running frame adds none, a
    // paused frame one, and a frame with the diary open one.
    const std::int32_t blocked = m_record->blockedUpdates;
    Frame();
    EXPECT_EQ(blocked, m_record->blockedUpdates);
    m_logic->SetStatus(GameLogic::kPaused);
    Frame();
    EXPECT_EQ(blocked + 1, m_record->blockedUpdates);
    m_logic->SetStatus(GameLogic::kRunning);
    m_logic->GetDiary()->Open();
    Frame();
    EXPECT_EQ(blocked + 2, m_record->blockedUpdates);
}

TEST_F(CardPairsTest, AFullPanelTakesARandomGroupOrOneItemOfTheFirst)
{
    // Random mode: the engine's next draw picks among the open groups.
    Visit("market");
    MarkFound({"bell", "ghost"});
    StartGame();
    // The draw the step makes, from a seed set just before it.
    VovizUrozez::Group* expected = nullptr;
    ZephraEngine::Vector2 centre;
    // At the card-pairs step the observer draws with seed 7 what the step will draw, then sets
    // seed 7 again so the step's own draw repeats the same group; the group's entry centre is kept
    // for the expected call.
    m_logic->SetHookObserver(
        [&](GameLogic::Hook hook)
        {
            if (hook != GameLogic::Hook::CardPairs)
                return;
            ZephraEngine::SetRandomSeed(7);
            expected = m_logic->GetGroups()->PickRandomUnfinishedGroup();
            ZephraEngine::SetRandomSeed(7);
            if (expected != nullptr)
                centre = m_logic->GetUI()->GetItemsList()->FindTitle(*expected)->GetCentre();
        });
    // Earn fills a panel; the frame's card-pairs step answers it.
    Game()->Earn();
    Frame();
    m_logic->SetHookObserver(nullptr);
    ASSERT_NE(nullptr, expected);
    // The whole group is found at once and each of its items gets the place's mark.
    EXPECT_EQ(0, expected->CountRemainingItems());
    EXPECT_EQ(1u, m_logic->GetGroups()->CountUnfinishedGroups());
    for (const auto& item : expected->GetItems())
        EXPECT_EQ("1", Var("_collected-market-" + item->GetLayerFullName()));
    TheGame::GroupTitle* title = m_logic->GetUI()->GetItemsList()->FindTitle(*expected);
    ASSERT_NE(nullptr, title);
    ASSERT_EQ(2u, m_record->calls.size());
    // The game is told where the cards go: the entry centre rounded to whole numbers.
    EXPECT_EQ("Collected " + std::to_string(std::lround(centre.x)) + " " +
                  std::to_string(std::lround(centre.y)),
              m_record->calls[1]);
    // The entry counts as landed and swells at once, and no item fly is made.
    EXPECT_TRUE(title->HasLanded());
    EXPECT_EQ(TheGame::GroupTitle::STATE_SWELL, title->GetState());
    EXPECT_TRUE(m_logic->GetItemFlies().empty());

    // The last group ends the game.
    Game()->Earn();
    Frame();
    EXPECT_EQ(0u, m_logic->GetGroups()->CountUnfinishedGroups());
    EXPECT_EQ("AllCollected", m_record->calls.back());
    m_logic.reset();

    // Single-group mode: one item of the first open group per panel.
    Vars().SetVar("_ho_alternative_minigame_active", "");
    m_record->calls.clear();
    Visit("booth");
    MarkFound({"cup_a"});
    StartGame();
    Game()->Earn();
    Frame();
    // One item per panel: cup_b, the next of the cups, is found while cup_c stays.
    EXPECT_TRUE(Item("cup_b").IsFound());
    EXPECT_FALSE(Item("cup_c").IsFound());
    EXPECT_EQ("1", Var("_collected-booth-shelf/cup_b"));
    ASSERT_EQ(2u, m_record->calls.size());
    EXPECT_NE("AllCollected", m_record->calls.back());
}

TEST_F(CardPairsTest, PanelsWithoutAnEntryOrAGroupLeftStillMoveOn)
{
    // The first open group of a single-group list has no entry once the
    // listed one is done: the cards fly to the middle of the screen.
    Visit("booth");
    MarkFound({"cup_a", "cup_b", "cup_c"});
    StartGame();
    ASSERT_EQ(nullptr, Title("shell"));
    Game()->Earn();
    Frame();
    EXPECT_TRUE(Item("shell").IsFound());
    // With no entry for the shell the cards go to 512 384, the middle of the 1024 by 768 screen.
    EXPECT_EQ((std::vector<std::string>{"Start 1", "Collected 512 384"}), m_record->calls);

    // Nothing left: the panel only ends the game.
    MarkFound({"bell", "ghost"});
    m_record->calls.clear();
    Game()->Earn();
    Frame();
    // No item left, so only AllCollected is sent.
    EXPECT_EQ(std::vector<std::string>{"AllCollected"}, m_record->calls);
}

TEST_F(CardPairsTest, NoGameStartsWithoutAnOpenGroupOrAMaker)
{
    Visit("market");
    MarkFound({"cup_a", "cup_b", "cup_c", "bell", "ghost", "shell"});
    Vars().SetVar("_ho_alternative_minigame_active", "1");
    Frame();
    EXPECT_EQ(nullptr, m_logic->GetCardPairs());
    // With nothing left the request is dropped: the variable is emptied and the maker is never
    // called.
    EXPECT_EQ("", Var("_ho_alternative_minigame_active"));
    EXPECT_EQ(0, m_record->made);

    // Without a maker: one error line a visit, and the clicks go on.
    GameLogic::SetCardPairsMaker(nullptr);
    for (const char* clicked : {"bell", "cup_a"})
    {
        SCOPED_TRACE(clicked);
        Visit("stall");
        int errors = 0;
        // Three frames asking for a game without a maker log the error once for the visit; each of
        // the two visits logs it once.
        for (int frame = 0; frame < 3; ++frame)
        {
            Vars().SetVar("_ho_alternative_minigame_active", "1");
            Frame();
            errors += Logged(L"offers no card-pairs game");
        }
        EXPECT_EQ(1, errors);
        EXPECT_EQ(nullptr, m_logic->GetCardPairs());
        bool clickStep = false;
        m_logic->SetHookObserver([&clickStep](GameLogic::Hook hook)
                                 { clickStep = clickStep || hook == GameLogic::Hook::Click; });
        const ZephraEngine::Vector2 point = Centre(SearchItem(clicked));
        PushClick(point.x, point.y);
        Frame();
        m_logic->SetHookObserver(nullptr);
        EXPECT_TRUE(clickStep);
    }
}

TEST_F(CardPairsTest, AFinishedOrLeftGameKeepsItsStateForTheNextStart)
{
    Visit("market");
    StartGame();
    // Value is the scripted game's state; 7 is what it must hand back.
    Game()->Value() = 7;
    // Left: saved with the visit; the variable brings it back.
    Visit("market");
    // Leaving the visit writes the state file and deletes the game.
    EXPECT_TRUE(std::filesystem::exists(StateFile("market")));
    EXPECT_EQ(1, m_record->deleted);
    MarkFound({"cup_a"});
    m_record->calls.clear();
    StartGame();
    // The saved state is set on the new game before it starts.
    EXPECT_EQ((std::vector<std::string>{"SetState 7", "Start 3"}), m_record->calls);

    // Finished: saved in its own batch, deleted, the variable emptied.
    Game()->Value() = 9;
    Game()->Finish();
    // A finished game is not ended while the visit is paused; the next running frame ends it.
    m_logic->SetStatus(GameLogic::kPaused);
    Frame();
    ASSERT_NE(nullptr, Game()) << "a paused game is not ended";
    m_logic->SetStatus(GameLogic::kRunning);
    Frame();
    EXPECT_EQ(nullptr, m_logic->GetCardPairs());
    EXPECT_EQ("", Var("_ho_alternative_minigame_active"));
    // The finished game is the second one the record has seen deleted.
    EXPECT_EQ(2, m_record->deleted);
    // The next start reads what the finished game saved.
    m_record->calls.clear();
    StartGame();
    EXPECT_EQ((std::vector<std::string>{"SetState 9", "Start 3"}), m_record->calls);
}

} // namespace

namespace
{

// The market with nothing over it but the interface, read back from the
// frame.
class SearchPixelsTest : public SearchTest
{
protected:
    void SetUp() override
    {
        // SkipMenus must come before the base SetUp, which starts the harness.
        m_harness.SkipMenus();
        SearchTest::SetUp();
    }
    // Inside the item's place, clear of its edges.
    std::uint32_t AtItem(const std::string& name) const
    {
        const ZephraEngine::Vector2 centre = Centre(SearchItem(name));
        // Reads the frame at the item's centre, truncated to whole pixels.
        return m_harness.PixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y));
    }
};

TEST_F(SearchPixelsTest, AFoundItemLeavesTheSceneOnItsFly)
{
    Visit("market");
    Frame();
    // Before the collect, the bell's centre shows the colour the checks call kLocationDoor.
    ASSERT_EQ(TestSupport::kLocationDoor, AtItem("bell"));
    Collect({"bell"});
    ASSERT_EQ(1u, m_logic->GetItemFlies().size());
    const TheGame::HoItemFly& fly = *m_logic->GetItemFlies().front();
    // Half way along its path the item is away from its place.
    while (fly.GetTime() < TheGame::HoItemFly::kLiftOff + fly.GetFlightTime() / 2.0f)
        Frame();
    // Half way along, the bell's place shows the back, while the shell's place still shows its
    // crate colour.
    EXPECT_EQ(TestSupport::kLocationBack, AtItem("bell"));
    EXPECT_EQ(TestSupport::kLocationCrate, AtItem("shell"));
}

} // namespace
