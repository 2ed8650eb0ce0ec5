/*
 * Tests the card-pairs game (Gameplay) through CardPairsFixture: how a layout file becomes cards,
 * which content faults abort and with what message, the turn, compare and panel flow with its
 * timings, pair removal at start, hints, glows, restoring saved state, and the ways the game ends.
 * A layout gives the field size and one pair index per card. The first cell-count cards (layer 0)
 * sit in parent_cards_0, and the next cell-count cards (layer 1) sit in parent_cards_1; each
 * layer-1 card is covered and points at the card above it. Clicks turn cards, and a matching pair
 * moves to the panel. In the fixture's content, a panel holding four faces earns the item, and
 * OnItemCollected then flies the faces away, marks them gone and uncovers the cards beneath.
 */
#include "game/minigames/HoCardPairs.h"

#include <algorithm>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "game/minigames/HoCardPairsLayout.h"
#include "game/minigames/HoCardPairsState.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tests/minigames/CardPairsFixture.h"
#include "tests/support/minigames/CardPairsContent.h"
#include "tests/support/minigames/CardPairsDriver.h"
#include "tests/support/minigames/ContentKit.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using TheGame::HoCardPairs::HoCardPairsState;
using ZephraEngine::Vector2;

namespace
{

using HoCardPairs = CardPairsFixture;
using Gameplay = TheGame::HoCardPairs::Gameplay;
using Card = TheGame::HoCardPairs::Card;

float Alpha(const GameTools::Sprite2D& sprite)
{
    return sprite.GetColor().a;
}

// Counts the cards flagged gone; the tests use (cards - gone) / 2 as the number of pairs still in
// play.
std::size_t GoneCount(const Gameplay& game)
{
    return static_cast<std::size_t>(std::count_if(game.GetCards().begin(), game.GetCards().end(),
                                                  [](const auto& card) { return card->gone; }));
}

TEST_F(HoCardPairs, LayoutPlacesLayerZeroThenLayerOneUnderItThroughASeededPermutation)
{
    // Indices in reverse, so a card's pair id shows which child made it.
    std::vector<std::uint32_t> indices;
    // For example, card 0 and card 6 both get index 5, and card 5 and card 11 both get index 0, so
    // each layer-0 card pairs with the layer-1 card in the same cell.
    for (std::uint32_t i = 0; i < 12; ++i)
        indices.push_back(5 - i % 6);
    WriteFile(CardPairsLayoutPath("small"), CardPairsLayoutXml("3 2", indices, false));

    // Replays the shuffle the game is expected to make from seed 77: for each i from 1, entry i
    // swaps with RandomBelow(i + 1). This predicts the permutation and the seed that should be
    // left afterwards.
    ZephraEngine::SetRandomSeed(77);
    std::vector<std::int32_t> permutation = {0, 1, 2, 3, 4, 5};
    for (std::size_t i = 1; i < permutation.size(); ++i)
        std::swap(permutation[i],
                  permutation[ZephraEngine::RandomBelow(static_cast<std::uint32_t>(i + 1))]);
    const std::uint32_t seedAfter = ZephraEngine::GetRandomSeed();

    ZephraEngine::SetRandomSeed(77);
    m_game = Make("small");
    // The shuffle draws exactly n - 1 numbers.
    EXPECT_EQ(seedAfter, ZephraEngine::GetRandomSeed());
    EXPECT_EQ("small", m_game->GetLayoutName());

    const auto& cards = m_game->GetCards();
    ASSERT_EQ(12u, cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i)
    {
        SCOPED_TRACE(i);
        const Card& card = *cards[i];
        const std::size_t cell = i % 6;
        // A card's pair id is the shuffled value of its layout index; card 0 has index 5, so its
        // pair id must be permutation[5].
        EXPECT_EQ(permutation[indices[i]], card.pairId);
        // Cells run row by row across a 3-wide field, so cell 4 is column 1, row 1, at
        // (kCardWidth, kCardHeight).
        const Vector2 position{static_cast<float>(cell % 3) * kCardWidth,
                               static_cast<float>(cell / 3) * kCardHeight};
        EXPECT_EQ(position.x, card.back->GetPosition().x);
        EXPECT_EQ(position.y, card.back->GetPosition().y);
        EXPECT_EQ(position.x, card.face->GetPosition().x);
        EXPECT_EQ(position.y, card.face->GetPosition().y);
        EXPECT_EQ(card.face->GetControl(), card.picture->GetControl()->GetParent());
        EXPECT_EQ(card.back->GetControl(), card.glow->GetControl()->GetParent());
        EXPECT_EQ(kPictureX, card.pictureOffset.x);
        // The fixture expects the layout to set the picture offset at kPictureX and kPictureY less
        // 5.
        EXPECT_EQ(kPictureY - 5.0f, card.pictureOffset.y);
        EXPECT_EQ(0.0f, Alpha(*card.face));
        EXPECT_EQ(1.0f, Alpha(*card.back));
        EXPECT_EQ(0.0f, Alpha(*card.glow));
        EXPECT_EQ(Gameplay::PictureFrame(card.pairId), card.picture->GetLayerName());
        // Cards 6 to 11 are layer 1: each is covered, points at card i - 6 above it, has its back
        // disabled and is parented to parent_cards_1.
        const bool under = i >= 6;
        EXPECT_EQ(under, card.covered);
        EXPECT_EQ(under ? cards[i - 6].get() : nullptr, card.above);
        EXPECT_EQ(!under, card.back->GetControl()->IsOwnEnabled());
        EXPECT_EQ(
            m_game->GetPlayer().GetLayer(under ? "parent_cards_1" : "parent_cards_0")->GetControl(),
            card.back->GetControl()->GetParent());
    }
    // Frame names number pairs from 1 and pad to at least two digits: id 0 gives picture_01, 9
    // gives picture_10, and 99 gives picture_100.
    EXPECT_EQ("picture_01", Gameplay::PictureFrame(0));
    EXPECT_EQ("picture_10", Gameplay::PictureFrame(9));
    EXPECT_EQ("picture_100", Gameplay::PictureFrame(99));
}

// Each case writes bad.xml and expects an abort whose message is the file prefix plus the fault. A
// 3 by 2 field has 6 cells and needs 12 cards, so 11 is too few. Valid indices are 0 to 5. For
// 65536 by 65536, the count needed is 2 * 4294967296 = 8589934592, which is 0 in 32-bit
// arithmetic.
TEST_F(HoCardPairs, ContentFaultsEndTheProgramNamingTheFileAndTheFault)
{
    const std::wstring file = L"Card pairs layout 'data\\ho_card_pairs\\layouts\\bad.xml': ";
    const struct
    {
        std::string xml;
        std::wstring message;
    } cases[] = {
        {"", file + L"no root element!"},
        {"<!-- nothing -->", file + L"no root element!"},
        {CardPairsLayoutXml("", AdjacentPairIndices(6), false), file + L"the field has no cells!"},
        {CardPairsLayoutXml("0 3", AdjacentPairIndices(6), false),
         file + L"the field has no cells!"},
        {CardPairsLayoutXml("3 0", AdjacentPairIndices(6), false),
         file + L"the field has no cells!"},
        {CardPairsLayoutXml("3 2", std::vector<std::uint32_t>(11, 0), false),
         file + L"fewer than 12 cards!"},
        // A huge field must not wrap into a small one.
        {CardPairsLayoutXml("65536 65536", AdjacentPairIndices(6), false),
         file + L"fewer than 8589934592 cards!"},
        {CardPairsLayoutXml("3 2", {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6}, false),
         file + L"card 11 has index 6, beyond the 6 pairs!"},
        {CardPairsLayoutXml("3 2", {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 4294967295u}, false),
         file + L"card 11 has index 4294967295, beyond the 6 pairs!"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.xml);
        WriteFile(CardPairsLayoutPath("bad"), test.xml);
        EXPECT_EQ(test.message, AbortMessage([&] { Make("bad"); }));
    }
    // The missing layout's message is only checked to name missing.xml, not matched in full.
    const std::wstring missing = AbortMessage([&] { Make("missing"); });
    EXPECT_NE(std::wstring::npos, missing.find(L"missing.xml")) << missing;
    // A name that climbs out of the data folder is the content path check's.
    EXPECT_NE(L"(no abort)", AbortMessage([&] { Make("..\\..\\outside"); }));
}

// Thirteen children in a 3 by 2 field still give 12 cards, so the extra child with index 99 is
// never checked against the pair count.
TEST_F(HoCardPairs, ExtraChildrenAndTheLayersValueAreIgnored)
{
    std::vector<std::uint32_t> indices = AdjacentPairIndices(6);
    indices.push_back(99);
    WriteFile(CardPairsLayoutPath("extra"), CardPairsLayoutXml("3 2", indices, false));
    m_game = Make("extra");
    EXPECT_EQ(12u, m_game->GetCards().size());
}

// Text that WithStrayWords puts between the card elements must not add entries, so reading the
// file back yields exactly the 12 written indices.
TEST_F(HoCardPairs, WordsBetweenCardsAreNoCards)
{
    const std::vector<std::uint32_t> indices = AdjacentPairIndices(6);
    WriteFile(CardPairsLayoutPath("words"),
              ContentKit::WithStrayWords(CardPairsLayoutXml("3 2", indices, false)));
    using TheGame::HoCardPairs::HoCardPairsLayout;
    EXPECT_EQ(indices, HoCardPairsLayout::Read(HoCardPairsLayout::PathOf("words")).GetIndices());
}

// Parameterised over layer names: each run passes one name to WriteContent, and Make must then
// abort naming that layer.
class HoCardPairsLayers : public CardPairsFixture, public testing::WithParamInterface<const char*>
{
};

TEST_P(HoCardPairsLayers, AMissingLayerEndsTheProgramNamingIt)
{
    WriteContent(GetParam());
    EXPECT_EQ(L"Mini game 'ho_card_pairs': cannot find layer '" +
                  ZephraEngine::NarrowToWide(GetParam()) + L"'!",
              AbortMessage([&] { Make(); }));
}

INSTANTIATE_TEST_SUITE_P(EveryLayer, HoCardPairsLayers,
                         testing::Values("parent_cards_0", "parent_cards_1", "button_instruction",
                                         "close_button", "panel/slot_2", "vorlenik"));

// Timeline of a mismatch: the second click starts the compare phase. The phase is still running
// 0.9 s later, and by 1.05 s it has returned to play, played the failed sound and cleared the
// first card.
TEST_F(HoCardPairs, AMismatchTurnsBackAfterOneSecond)
{
    EnableSounds();
    Open();
    Card& first = CardOf(0);
    const Card& other = *StrangerOf(first);
    ClickCard(first);
    EXPECT_EQ(&first, m_game->GetFirstCard());
    EXPECT_EQ(1.0f, first.faceTarget);
    EXPECT_FALSE(first.back->GetControl()->IsOwnEnabled());
    // Its back is disabled: a second click on it turns nothing.
    ClickCard(first);
    EXPECT_EQ(nullptr, m_game->GetSecondCard());
    EXPECT_EQ(Gameplay::PHASE_PLAY, m_game->GetPhase());
    // Half a second is enough for the turn animation to finish, leaving the face fully shown and
    // the back fully hidden.
    Wait(0.5f);
    EXPECT_NEAR(1.0f, Alpha(*first.face), 1e-4f);
    EXPECT_NEAR(0.0f, Alpha(*first.back), 1e-4f);

    // The sound count is taken just before the click so the comparison proves this click played
    // card_select.
    const std::uint64_t selected = Starts("sounds/ho_alternative/card_select");
    ClickCard(other);
    EXPECT_LT(selected, Starts("sounds/ho_alternative/card_select"));
    EXPECT_EQ(Gameplay::PHASE_COMPARE, m_game->GetPhase());
    Wait(0.9f);
    EXPECT_EQ(Gameplay::PHASE_COMPARE, m_game->GetPhase());
    EXPECT_EQ(0u, Starts("sounds/ho_alternative/selected_cards_failed"));
    Wait(0.15f);
    EXPECT_EQ(Gameplay::PHASE_PLAY, m_game->GetPhase());
    EXPECT_NE(0u, Starts("sounds/ho_alternative/selected_cards_failed"));
    EXPECT_EQ(nullptr, m_game->GetFirstCard());
    EXPECT_EQ(0.0f, first.faceTarget);
    EXPECT_TRUE(first.back->GetControl()->IsOwnEnabled());
    Wait(0.5f);
    EXPECT_NEAR(1.0f, Alpha(*first.back), 1e-4f);
    EXPECT_EQ(0, m_game->GetPanelCount());
}

// Each match goes to the panel in click order. The compare phase then holds the game for between
// 0.6 and 0.75 s after the first second.
TEST_F(HoCardPairs, MatchesFillThePanelAndPlayResumesSevenTenthsLater)
{
    EnableSounds();
    Open();
    // Two matches, the second 0.7 s after the first was placed.
    for (int match = 0; match < 2; ++match)
    {
        SCOPED_TRACE(match);
        Card& first = CardOf(static_cast<std::size_t>(2 * match));
        Card& second = *const_cast<Card*>(PartnerOf(first));
        ClickCard(first);
        ClickCard(second);
        Wait(1.0f);
        // The panel grows by two per match: 2 after the first, 4 after the second.
        EXPECT_EQ(2 * match + 2, m_game->GetPanelCount());
        EXPECT_TRUE(first.onPanel);
        EXPECT_TRUE(second.onPanel);
        EXPECT_EQ(&first, m_game->GetPanel()[static_cast<std::size_t>(2 * match)].card);
        EXPECT_EQ(&second, m_game->GetPanel()[static_cast<std::size_t>(2 * match + 1)].card);
        EXPECT_NE(0u, Starts("sounds/ho_alternative/selected_cards_agree"));
        EXPECT_EQ(Gameplay::PHASE_COMPARE, m_game->GetPhase());
        // The item is only earned once the compare phase of the match that filled the panel has
        // ended.
        EXPECT_FALSE(m_game->IsItemEarned());
        Wait(0.6f);
        EXPECT_EQ(Gameplay::PHASE_COMPARE, m_game->GetPhase());
        Wait(0.15f);
        EXPECT_EQ(Gameplay::PHASE_PLAY, m_game->GetPhase());
    }
    EXPECT_TRUE(m_game->IsItemEarned());

    // The faces have moved onto their places and shrunk to their size.
    Wait(0.6f);
    // Place i lies kPlaceStep further right than place 0. The face is scaled to the place size,
    // and the picture's x offset is scaled by the same kPlaceWidth / kCardWidth ratio.
    for (std::size_t i = 0; i < 4; ++i)
    {
        const Card& card = *m_game->GetPanel()[i].card;
        const ZephraEngine::GUIWindow& face = *card.face->GetControl();
        EXPECT_EQ(m_game->GetPanel()[i].place->GetControl(), face.GetParent());
        EXPECT_NEAR(kPanelX + static_cast<float>(i) * kPlaceStep, face.GetAbsolutePosition().x,
                    1e-3f);
        EXPECT_NEAR(kPanelY, face.GetAbsolutePosition().y, 1e-3f);
        EXPECT_NEAR(kPlaceWidth, face.GetSize().x, 1e-3f);
        EXPECT_NEAR(kPlaceHeight, face.GetSize().y, 1e-3f);
        EXPECT_NEAR(kPictureX * kPlaceWidth / kCardWidth, card.picture->GetPosition().x, 1e-3f);
    }

    // While the panel is full no card turns: a third pair would have no place.
    Card& waiting = *const_cast<Card*>(StrangerOf(*m_game->GetPanel()[0].card));
    ClickCard(waiting);
    EXPECT_EQ(nullptr, m_game->GetFirstCard());

    std::vector<Card*> flown;
    for (const auto& slot : m_game->GetPanel())
        flown.push_back(slot.card);
    // Collecting the item sends the four faces towards (300, 500), plays the panel-full sound,
    // empties the panel and clears the earned flag.
    m_game->OnItemCollected({300.0f, 500.0f});
    EXPECT_NE(0u, Starts("sounds/ho_alternative/cards_panel_is_full"));
    EXPECT_EQ(0, m_game->GetPanelCount());
    EXPECT_FALSE(m_game->IsItemEarned());
    Wait(1.0f);
    for (Card* card : flown)
    {
        EXPECT_TRUE(card->gone);
        EXPECT_FALSE(card->back->GetControl()->IsOwnVisible());
        const ZephraEngine::GUIWindow& face = *card->face->GetControl();
        // The face's centre ends on the target, faded out.
        EXPECT_NEAR(300.0f, face.GetAbsolutePosition().x + face.GetSize().x / 2, 1e-3f);
        EXPECT_NEAR(500.0f, face.GetAbsolutePosition().y + face.GetSize().y / 2, 1e-3f);
        EXPECT_NEAR(0.0f, Alpha(*card->face), 1e-4f);
    }
    // The cards under the matched ones are uncovered.
    for (std::size_t i = 0; i < 4; ++i)
    {
        // A flown card at cell c had card kCells + c under it; flown card 2, for instance,
        // uncovers card kCells + 2.
        const Card& under = CardOf(kCells + IndexOf(*flown[i]) % kCells);
        EXPECT_FALSE(under.covered);
        EXPECT_TRUE(under.back->GetControl()->IsOwnEnabled());
    }
    ClickCard(waiting);
    EXPECT_EQ(&waiting, m_game->GetFirstCard());
}

// A click on a cell turns only its top card until that card has reached the panel.
TEST_F(HoCardPairs, ACoveredCardTurnsOnlyOnceTheCardAboveIsOnThePanel)
{
    Open();
    Card& top = CardOf(0);
    Card& under = CardOf(kCells);
    // The click on the cell turns the top card, never the one under it.
    ClickCard(top);
    EXPECT_EQ(&top, m_game->GetFirstCard());
    EXPECT_EQ(0.0f, under.faceTarget);
    EXPECT_TRUE(under.covered);
    ClickCard(*PartnerOf(top));
    Wait(1.0f);
    ASSERT_TRUE(top.onPanel);
    // The next animation step uncovered it.
    Step();
    EXPECT_FALSE(under.covered);
    // Waiting 0.8 s lets the 0.7 s compare phase end so the next click is accepted.
    Wait(0.8f);
    ClickCard(under);
    EXPECT_EQ(&under, m_game->GetFirstCard());
    EXPECT_EQ(1.0f, under.faceTarget);
}

// The pairs kept are twice the items still needed, capped at the 24 pairs present, and none for
// zero or negative counts, including the lowest int. Gone cards from the state count as removed:
// with 11 items and 6 cards gone, (48 - 6) / 2 = 21 pairs remain, fewer than 22, so nothing more
// is removed.
TEST_F(HoCardPairs, StartRemovesThePairsTheRemainingItemsDoNotNeed)
{
    const struct
    {
        std::int32_t items;
        std::int32_t goneBefore;
        std::size_t pairsLeft;
    } cases[] = {
        {12, 0, 24},
        {13, 0, 24},
        {100, 0, 24},
        {11, 0, 22},
        {6, 0, 12},
        {1, 0, 2},
        {0, 0, 0},
        {-5, 0, 0},
        {-2147483647 - 1, 0, 0},
        // Pairs collected before count as removed: 2 x 2 - 2 more go.
        {10, 4, 20},
        {10, 5, 19},
        {11, 6, 21},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.items);
        m_game.reset();
        m_game = Make();
        HoCardPairsState state;
        for (std::int32_t i = 0; i < test.goneBefore; ++i)
            state.GetGone().push_back(1);
        m_game->SetState(state);
        m_game->Start(test.items);
        EXPECT_EQ(test.pairsLeft, (m_game->GetCards().size() - GoneCount(*m_game)) / 2);
        std::map<std::int32_t, int> gonePerPair;
        for (const auto& card : m_game->GetCards())
            gonePerPair[card->pairId] += card->gone ? 1 : 0;
        for (const auto& [pair, gone] : gonePerPair)
            EXPECT_TRUE(gone == 0 || gone == 2 || test.goneBefore % 2 != 0) << pair;
    }
}

TEST_F(HoCardPairs, HintsShowAPairAndTurnBackACardWhosePartnerIsOutOfReach)
{
    // Layer 1's pairs straddle two cells: card 28's partner is card 27.
    std::vector<std::uint32_t> indices = AdjacentPairIndices(24);
    for (std::uint32_t i = 0; i < kCells; ++i)
        indices[kCells + i] = 12 + (i + 1) % kCells / 2;
    WriteFile(CardPairsLayoutPath("straddle"), CardPairsLayoutXml("6 4", indices, false));
    Open("straddle");
    std::vector<Gameplay::HintArea> areas;
    m_game->GetHintAreas(areas);
    ASSERT_EQ(2u, areas.size());
    // The areas are the faces of one pair, in card order.
    int pairsShown = 0;
    for (std::int32_t id = 0; id < 24; ++id)
    {
        std::vector<Vector2> faces;
        for (const auto& card : m_game->GetCards())
            if (card->pairId == id)
                faces.push_back(card->face->GetControl()->GetAbsolutePosition());
        ASSERT_EQ(2u, faces.size());
        if (faces[0].x == areas[0].x && faces[0].y == areas[0].y && faces[1].x == areas[1].x &&
            faces[1].y == areas[1].y)
            ++pairsShown;
    }
    EXPECT_LE(1, pairsShown);
    EXPECT_EQ(kCardWidth, areas[0].width);
    EXPECT_EQ(kCardHeight, areas[0].height);

    // With one card turned whose partner is free, that pair is hinted.
    Card& first = CardOf(5);
    ClickCard(first);
    areas.clear();
    m_game->GetHintAreas(areas);
    ASSERT_EQ(2u, areas.size());
    // Card order: the partner (card 4) comes first.
    EXPECT_EQ(CardOf(4).face->GetControl()->GetAbsolutePosition().x, areas[0].x);
    EXPECT_EQ(first.face->GetControl()->GetAbsolutePosition().x, areas[1].x);
    EXPECT_EQ(&first, m_game->GetFirstCard());
    Wait(0.5f);
    ClickCard(*PartnerOf(first));
    // By now the pair has reached the panel and the cards under cells 4 and 5 are uncovered.
    Wait(1.8f);

    // A card of layer 1 uncovered, whose partner still lies covered.
    Card& under = CardOf(kCells + 4);
    ASSERT_FALSE(under.covered);
    ASSERT_EQ(nullptr, PartnerOf(under));
    ClickCard(under);
    ASSERT_EQ(&under, m_game->GetFirstCard());
    areas.clear();
    // Asking for a hint turns back the first card, because its partner cannot be reached, and
    // still returns two areas for another pair.
    m_game->GetHintAreas(areas);
    EXPECT_EQ(nullptr, m_game->GetFirstCard());
    EXPECT_EQ(0.0f, under.faceTarget);
    EXPECT_TRUE(under.back->GetControl()->IsOwnEnabled());
    EXPECT_EQ(2u, areas.size());

    // Nothing left to match: no hint.
    HoCardPairsState all;
    all.GetGone().assign(48, 1);
    m_game = Make();
    m_game->SetState(all);
    areas.clear();
    m_game->GetHintAreas(areas);
    EXPECT_TRUE(areas.empty());
}

TEST_F(HoCardPairs, TheTutorGlowBlinksOnOnePair)
{
    // The last argument set to true is the layout variant under which exactly two cards of one
    // pair get a tutor glow.
    WriteFile(CardPairsLayoutPath("tutor"),
              CardPairsLayoutXml("6 4", AdjacentPairIndices(24), true));
    Open("tutor");
    std::vector<const Card*> glowing;
    for (const auto& card : m_game->GetCards())
        if (card->tutorGlow)
            glowing.push_back(card.get());
    ASSERT_EQ(2u, glowing.size());
    EXPECT_EQ(glowing[0]->pairId, glowing[1]->pairId);
    EXPECT_FALSE(glowing[0]->covered);
    EXPECT_EQ(glowing[0]->back->GetControl(), glowing[0]->tutorGlow->GetControl()->GetParent());

    // Up to 1 in 2/3 s, then down again.
    float highest = 0.0f;
    for (int i = 0; i < 40; ++i)
    {
        Step();
        highest = std::max(highest, Alpha(*glowing[0]->tutorGlow));
    }
    EXPECT_NEAR(1.0f, highest, 1e-4f);
    // 0.3 s after the sampled peak, the glow must already have dropped below 0.8.
    Wait(0.3f);
    EXPECT_LT(Alpha(*glowing[0]->tutorGlow), 0.8f);
}

TEST_F(HoCardPairs, HoverLightsTheGlowOfTheCardUnderTheCursor)
{
    Open();
    // Cell (2, 1) of the 6-wide field is card 1 * 6 + 2 = 8; moving to (3, 1) puts the cursor on
    // card 9 and lets card 8's glow fade.
    m_system.MoveTo(CellCentreX(2), CellCentreY(1));
    Wait(0.5f);
    EXPECT_NEAR(1.0f, Alpha(*CardOf(8).glow), 1e-4f);
    EXPECT_EQ(0.0f, Alpha(*CardOf(7).glow));
    m_system.MoveTo(CellCentreX(3), CellCentreY(1));
    Wait(0.5f);
    EXPECT_NEAR(0.0f, Alpha(*CardOf(8).glow), 1e-4f);
}

// Each case restores a gone list and checks the collected pairs, the gone flags, and that GetState
// writes back exactly 48 entries of 1 for gone and 0 otherwise. Three or more gone entries can
// still count as only one pair.
TEST_F(HoCardPairs, RestoringFliesTheGoneCardsAwayAndCountsTheirPairs)
{
    const struct
    {
        std::vector<std::int32_t> entries;
        std::int32_t pairs;
    } cases[] = {
        {{}, 0},
        {{1, 1}, 1},
        // Any non-zero entry is gone.
        {{7, -1, 0, 1}, 1},
        {{1, 1, 1}, 1},
        // Entries beyond the 48 cards are ignored.
        {std::vector<std::int32_t>(60, 1), 24},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.entries.size());
        m_game = Make();
        HoCardPairsState state;
        state.GetGone() = test.entries;
        m_game->SetState(state);
        EXPECT_EQ(test.pairs, m_game->GetCollectedPairs());
        for (std::size_t i = 0; i < m_game->GetCards().size(); ++i)
        {
            const bool gone = i < test.entries.size() && test.entries[i] != 0;
            EXPECT_EQ(gone, CardOf(i).gone) << i;
        }
        HoCardPairsState saved;
        m_game->GetState(saved);
        ASSERT_EQ(48u, saved.GetGone().size());
        for (std::size_t i = 0; i < 48; ++i)
            EXPECT_EQ(CardOf(i).gone ? 1 : 0, saved.GetGone()[i]);
    }
    // The gone cards fly towards (0, 0) as the game opens.
    HoCardPairsState state;
    state.GetGone() = {1, 1};
    m_game = Make();
    m_game->SetState(state);
    Wait(1.0f);
    const ZephraEngine::GUIWindow& face = *CardOf(0).face->GetControl();
    EXPECT_NEAR(0.0f, face.GetAbsolutePosition().x + face.GetSize().x / 2, 1e-3f);
    EXPECT_NEAR(0.0f, face.GetAbsolutePosition().y + face.GetSize().y / 2, 1e-3f);
    EXPECT_FALSE(CardOf(kCells).covered);
}

// The close button and vorlenik go straight to fade-out, while finishing passes through a 0.5 s
// closing phase first. Fade-out then ends within a further 0.45 s, leaving the scene window at
// alpha 0.
TEST_F(HoCardPairs, CloseButtonVorlenikAndFinishEndTheGame)
{
    EnableSounds();
    const struct
    {
        const char* name;
        std::function<void()> end;
        float closing;
    } cases[] = {
        // A pack button hovers from the frame after the cursor came.
        {"close button",
         [&]
         {
             m_system.MoveTo(kCloseX, kCloseY);
             Step();
             Click(kCloseX, kCloseY);
         },
         0.0f},
        {"vorlenik", [&] { Click(kVorlenikX, kVorlenikY); }, 0.0f},
        {"finish", [&] { m_game->OnAllItemsCollected(); }, 0.5f},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        Open();
        test.end();
        EXPECT_EQ(test.closing > 0.0f ? Gameplay::PHASE_CLOSING : Gameplay::PHASE_FADE_OUT,
                  m_game->GetPhase());
        Wait(test.closing + 0.05f);
        EXPECT_EQ(Gameplay::PHASE_FADE_OUT, m_game->GetPhase());
        EXPECT_FALSE(m_game->IsFinished());
        Wait(0.4f);
        EXPECT_TRUE(m_game->IsFinished());
        EXPECT_NEAR(0.0f, m_game->GetPlayer().GetSceneWindow()->GetOwnAlpha(), 1e-4f);
    }
    EXPECT_NE(0u, Starts("sounds/ho_alternative/all_pairs_collected"));
}

// Here Step(true) is a frame with input blocked. The scene window is disabled, the click turns
// nothing, and the closing phase is held through 100 such frames. The first unblocked step enables
// the scene again.
TEST_F(HoCardPairs, BlockedInputDisablesTheSceneAndStopsTheGame)
{
    Open();
    m_system.MoveTo(CellCentreX(0), CellCentreY(0));
    m_system.Mouse(true);
    Step(true);
    m_system.Mouse(false);
    EXPECT_FALSE(m_game->GetPlayer().GetSceneWindow()->IsOwnEnabled());
    EXPECT_EQ(nullptr, m_game->GetFirstCard());
    m_game->OnAllItemsCollected();
    for (int i = 0; i < 100; ++i)
        Step(true);
    EXPECT_EQ(Gameplay::PHASE_CLOSING, m_game->GetPhase());
    Step();
    EXPECT_TRUE(m_game->GetPlayer().GetSceneWindow()->IsOwnEnabled());
}

// With one item and a target of (400, 300), Begin leaves two pairs in play. Each round clicks a
// free, uncovered pair at its cell centres, then runs 200 frames so the driver can collect the
// panel.
TEST_F(HoCardPairs, TheDriverEarnsAnItemPerFullPanelAndTheGameFinishes)
{
    Open();
    CardPairsDriver driver(*m_game, 1, {400.0f, 300.0f});
    driver.Begin();
    EXPECT_EQ(2u, (m_game->GetCards().size() - GoneCount(*m_game)) / 2);
    for (int round = 0; round < 2; ++round)
    {
        const Card* first = nullptr;
        for (const auto& card : m_game->GetCards())
            if (!card->gone && !card->covered && !card->onPanel)
            {
                first = card.get();
                break;
            }
        ASSERT_NE(nullptr, first);
        const Card* second = PartnerOf(*first);
        ASSERT_NE(nullptr, second);
        for (const Card* card : {first, second})
        {
            // A card's cell is its index modulo kCells; the column is cell % kColumns and the row
            // is cell / kColumns.
            const std::size_t cell = IndexOf(*card) % kCells;
            m_system.MoveTo(CellCentreX(static_cast<std::uint32_t>(cell % kColumns)),
                            CellCentreY(static_cast<std::uint32_t>(cell / kColumns)));
            m_system.Mouse(true);
            m_system.Frame(kFrameMs);
            driver.Frame();
            m_system.EndFrame();
            m_system.Mouse(false);
        }
        for (int i = 0; i < 200; ++i)
        {
            m_system.Frame(kFrameMs);
            driver.Frame();
            m_system.EndFrame();
        }
    }
    EXPECT_EQ(1, driver.GetItemsEarned());
    EXPECT_EQ(0, driver.GetItemsLeft());
    EXPECT_TRUE(driver.IsFinished());
    EXPECT_EQ(48u, GoneCount(*m_game));
}

} // namespace
