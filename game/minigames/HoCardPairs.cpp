/*
 * Runs the card-pairs memory game inside its own scene player. The constructor finds the scene's
 * layers and builds two stacked layers of cards from a shuffled layout. Each frame, Update
 * advances every card's animations and then steps a phase machine: fade in, play, compare,
 * closing, fade out, finished. Clicks fill m_first and m_second; after a pause a matching pair
 * moves into the next two panel places, and a mismatch turns face down again. The game logic polls
 * IsItemEarned, calls OnItemCollected to send the panel's cards away, and uses Start and SetState
 * to remove whole pairs at once.
 */
#include "game/minigames/HoCardPairs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Random.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/minigames/HoCardPairsLayout.h"
#include "game/minigames/HoCardPairsState.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneServices.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/TexturePack.h"
#include "tools/XMLNode.h"

using ZephraEngine::GUIWindow;
using ZephraEngine::Vector2;

namespace TheGame::HoCardPairs
{

namespace
{

// Alphas closer than this count as equal, so fades and the tutor pulse settle on their target
// instead of creeping toward it forever.
constexpr float kTolerance = 0.0001f;
// Alpha per second when a card turns; a full turn from 0 to 1 takes about a third of a second.
constexpr float kTurnSpeed = 3.0f;
constexpr float kFadeSpeed = 3.0f;
constexpr float kTutorSpeed = 1.5f;
// Seconds both turned cards stay visible before they are compared.
constexpr float kCompareTime = 1.0f;
// A match leaves the timer here, so play resumes 0.7 s later.
constexpr float kAfterMatch = 0.3f;
// Seconds between the last collected item and the start of the fade out.
constexpr float kClosingPause = 0.5f;

bool Differ(float a, float b)
{
    return std::fabs(a - b) > kTolerance;
}

// The step from value towards target, at most amount long.
float Approach(float value, float target, float amount)
{
    // Example: value 0.2, target 1, amount 0.05 gives 0.05; value 0.98 gives 0.02, so the caller
    // lands exactly on the target instead of overshooting.
    const float distance = target - value;
    return std::clamp(distance, -amount, amount);
}

// The engine's shuffle: for i from 1 to n - 1, swap i with RandomBelow(i + 1).
template <typename T>
void Shuffle(std::vector<T>& items)
{
    // Starts at 1 because the element at index 0 has nothing earlier to swap with; empty and
    // one-element vectors stay as they are.
    for (std::size_t i = 1; i < items.size(); ++i)
        std::swap(items[i], items[ZephraEngine::RandomBelow(static_cast<std::uint32_t>(i + 1))]);
}

// The first pair id that occurs twice, scanning from the front; -1 for none.
std::int32_t FirstRepeatedId(const std::vector<Card*>& cards)
{
    // Because callers shuffle the list first, the pair found is a random one rather than the
    // layout's first; the scan is quadratic in the card count.
    for (std::size_t i = 0; i < cards.size(); ++i)
        for (std::size_t j = i + 1; j < cards.size(); ++j)
            if (cards[j]->pairId == cards[i]->pairId)
                return cards[i]->pairId;
    return -1;
}

float AlphaOf(const GameTools::Sprite2D& sprite)
{
    return sprite.GetColor().a;
}

} // namespace

std::string Gameplay::PictureFrame(std::int32_t pairId)
{
    // Widened before adding one so that even the largest id cannot overflow. Id 0 gives
    // "picture_01", id 9 gives "picture_10" and id 99 gives "picture_100".
    const std::int64_t number = std::int64_t{pairId} + 1;
    return std::string("picture_") + (number < 10 ? "0" : "") + std::to_string(number);
}

Gameplay::Gameplay(GUITools::GUITextTool* textTool, SceneTools::SceneVariableManager* variables,
                   GameTools::DataKeeper& gameData, GameTools::SoundCatalogue* sounds,
                   GUIWindow* parentWindow, GameTools::XMLNode<char>* levelNode)
    : HoAlternativeMinigame(textTool, variables, &gameData, sounds, parentWindow)
{
    VovizUrozez::QuestInfo(L"HoCardPairs");
    // Without a level node the default layout name set in the class stays.
    if (levelNode != nullptr)
        levelNode->ReadStringAttribute("ho_alternative_layout", m_layoutName);

    m_player = std::make_unique<SceneTools::ScenePlayer>(
        kSceneFile, gameData, parentWindow, textTool, sounds, variables, nullptr, false);
    // Play is called only when the scene is stopped, so a scene that is already playing is not
    // restarted.
    if (m_player->GetPlayState() == SceneTools::ScenePlayer::PLAY_STOPPED)
        m_player->Play();

    // FindLayer and FindButton abort on a missing layer or a wrong control type, so every pointer
    // kept from here on is non-null.
    m_layer0 = FindLayer("parent_cards_0")->GetControl();
    m_layer1 = FindLayer("parent_cards_1")->GetControl();
    m_instructionButton = FindButton("button_instruction");
    m_closeButton = FindButton("close_button");
    for (std::size_t i = 0; i < kPanelPlaces; ++i)
        m_panel[i].place = FindLayer("panel/slot_" + std::to_string(i))->GetSprite();
    FindLayer("vorlenik");

    // The pack must be fetched before LoadLayout, because every sprite MakeSprite creates is cut
    // from it.
    m_pack = gameData.GetTexturePack(kPackName);
    if (!m_layoutLoaded)
    {
        LoadLayout();
        m_layoutLoaded = true;
    }
}

Gameplay::~Gameplay()
{
    VovizUrozez::QuestInfo(L"~HoCardPairs");
    // Children first: a deleted window leaves its children top-level.
    for (auto& card : m_cards)
    {
        card->tutorGlow.reset();
        card->glow.reset();
        card->picture.reset();
        card->face.reset();
        card->back.reset();
    }
    m_cards.clear();
    m_player.reset();
}

SceneTools::SceneLayer* Gameplay::FindLayer(const std::string& path) const
{
    SceneTools::SceneLayer* layer = m_player->GetLayer(path);
    // A layer without a control counts as missing, because callers use the control straight away.
    if (layer == nullptr || layer->GetControl() == nullptr)
        VovizUrozez::QuestAbort(L"Mini game 'ho_card_pairs': cannot find layer '" +
                                VovizUrozez::Wide(path) + L"'!");
    return layer;
}

ZephraEngine::GUIButton* Gameplay::FindButton(const std::string& path) const
{
    // The cast yields null when the layer's control is some other kind of window, and that also
    // aborts.
    auto* button = dynamic_cast<ZephraEngine::GUIButton*>(FindLayer(path)->GetControl());
    if (button == nullptr)
        VovizUrozez::QuestAbort(L"Mini game 'ho_card_pairs': layer '" + VovizUrozez::Wide(path) +
                                L"' is not a button!");
    return button;
}

void Gameplay::LoadLayout()
{
    const std::string path = HoCardPairsLayout::PathOf(m_layoutName);
    const HoCardPairsLayout layout = HoCardPairsLayout::Read(path);
    m_tutor = layout.IsTutorNeeded();

    const std::uint32_t cells = layout.GetCells();
    // Maps each layout index to a pair id and is shuffled, so the same layout shows different
    // pictures at each start. With 12 cells the ids run from 0 to 11.
    std::vector<std::int32_t> permutation(cells);
    for (std::uint32_t i = 0; i < cells; ++i)
        permutation[i] = static_cast<std::int32_t>(i);
    Shuffle(permutation);

    const Vector2 cellSize = m_layer0->GetSize();
    const std::vector<std::uint32_t>& indices = layout.GetIndices();
    // The first cells entries hold layer 0 and the rest hold layer 1; LoadLayout relies on that
    // order when linking the covered cards.
    m_cards.reserve(2 * std::size_t{cells});
    for (std::uint32_t layer = 0; layer < 2; ++layer)
    {
        GUIWindow& window = layer == 0 ? *m_layer0 : *m_layer1;
        for (std::uint32_t i = 0; i < cells; ++i)
        {
            auto card = std::make_unique<Card>();
            // Layer 0 reads indices 0 to cells - 1 of the layout's list, and layer 1 reads the
            // rest.
            card->pairId = permutation[indices[layer * cells + i]];
            // Cells fill row by row. With 6 columns, cell 8 sits at column 2, row 1, so its
            // position is (2 * width, 1 * height) of a layer-0 cell.
            const Vector2 position{static_cast<float>(i % layout.GetColumns()) * cellSize.x,
                                   static_cast<float>(i / layout.GetColumns()) * cellSize.y};

            card->picture = MakeSprite(PictureFrame(card->pairId), 1.0f);
            card->face = MakeSprite("card_1", 0.0f);
            card->back = MakeSprite("card_0", 1.0f);
            card->glow = MakeSprite("glow", 0.0f);
            // The picture is raised 5 units on its face, and the offset is kept so that Animate
            // can scale it along with the face.
            card->picture->SetPosition(card->picture->GetPosition() + Vector2{0.0f, -5.0f});
            card->pictureOffset = card->picture->GetPosition();
            // Face and back share the layer window and the cell position. The picture rides on the
            // face and the glow on the back, so moving the face also moves the picture.
            card->face->GetControl()->SetParent(&window);
            card->back->GetControl()->SetParent(&window);
            card->picture->SetParent(card->face.get());
            card->glow->SetParent(card->back.get());
            card->face->SetPosition(position);
            card->back->SetPosition(position);
            if (layer == 1)
            {
                // m_cards[i] is the layer-0 card in the same cell. This card stays covered and
                // unclickable until Animate sees that card gone or on the panel.
                card->above = m_cards[i].get();
                card->covered = true;
                card->back->GetControl()->SetEnabled(false);
            }
            m_cards.push_back(std::move(card));
        }
    }
    if (m_tutor)
        GiveTutorGlow();
}

std::unique_ptr<GameTools::Sprite2D> Gameplay::MakeSprite(const std::string& frame,
                                                          float alpha) const
{
    auto sprite = std::make_unique<GameTools::Sprite2D>(m_pack, frame);
    // A quad made in code starts with transparent black vertices.
    sprite->SetColor({1.0f, 1.0f, 1.0f, alpha});
    return sprite;
}

void Gameplay::GiveTutorGlow()
{
    // Chooses a random pair among the uncovered cards that are off the panel. When no id repeats,
    // no card gets a glow; m_tutor is cleared either way, so the hint is given at most once.
    const std::int32_t id = FirstRepeatedId(ShuffledAvailable(false));
    for (auto& card : m_cards)
    {
        if (id < 0 || card->pairId != id)
            continue;
        card->tutorGlow = MakeSprite("tutor_glow", 0.0f);
        card->tutorTarget = 1.0f;
        card->tutorGlow->SetParent(card->back.get());
    }
    m_tutor = false;
}

std::vector<Card*> Gameplay::ShuffledAvailable(bool panelCardsToo)
{
    std::vector<Card*> available;
    for (auto& card : m_cards)
        if (!card->gone && !card->covered && (panelCardsToo || !card->onPanel))
            available.push_back(card.get());
    // Shuffled so that FirstRepeatedId picks a random pair rather than always the first one in
    // card order.
    Shuffle(available);
    return available;
}

void Gameplay::PlaySound(const char* name)
{
    // Without a sound catalogue every sound is skipped silently.
    if (GetSounds() != nullptr)
        GetSounds()->PlaySound(name, false, 0.0f);
}

void Gameplay::Update(bool inputBlocked)
{
    GUIWindow& root = *m_player->GetSceneWindow();
    // While input is blocked, the whole scene is disabled and nothing advances: no animation,
    // timer or phase.
    root.SetEnabled(!inputBlocked);
    if (inputBlocked)
        return;

    m_player->Update();
    SetCursorName("default");
    SetCursorVisible(true);
    const float step = SceneTools::SceneFrameTime();
    // Card animations run before the phase step and in every phase, so flips, flights and glows
    // continue during comparing, closing and fading.
    AnimateAll(step);

    switch (m_phase)
    {
    case PHASE_FADE_IN:
        if (1.0f - root.GetOwnAlpha() > kTolerance)
        {
            // At 3 per second, a fade from 0 reaches 1 in about a third of a second; min keeps the
            // alpha from passing 1.
            root.SetAlpha(std::min(1.0f, root.GetOwnAlpha() + kFadeSpeed * step));
        }
        else
        {
            // The timer is reset so that the first comparison waits its full kCompareTime.
            m_timer = 0.0f;
            m_phase = PHASE_PLAY;
        }
        break;
    case PHASE_CLOSING:
        if (m_timer < kClosingPause)
            m_timer += step;
        else
            m_phase = PHASE_FADE_OUT;
        break;
    case PHASE_FADE_OUT:
        // After the fade out, PHASE_FINISHED is what IsFinished reports to the game logic.
        if (root.GetOwnAlpha() > kTolerance)
            root.SetAlpha(std::max(0.0f, root.GetOwnAlpha() - kFadeSpeed * step));
        else
            m_phase = PHASE_FINISHED;
        break;
    case PHASE_PLAY:
        UpdatePlay();
        break;
    case PHASE_COMPARE:
        UpdateCompare(step);
        break;
    default:
        break;
    }
}

void Gameplay::UpdatePlay()
{
    // A click on the close button or the layer switches to the fade out; the rest of this frame's
    // play code still runs.
    if (m_player->IsMouseClickedOnLayer("vorlenik") || m_closeButton->IsClicked())
        m_phase = PHASE_FADE_OUT;
    m_instructionButton->SetEnabled(true);
    m_closeButton->SetEnabled(true);

    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    // Only a press in this frame counts, so holding the button turns no further cards.
    const bool pressed = input != nullptr && input->IsKeyPressedOnce("MOUSE1");
    // A full panel waits for the game logic to clear it: another match would
    // have no place to go.
    if (!pressed || m_panelCount >= static_cast<std::int32_t>(kPanelPlaces))
        return;
    for (auto& card : m_cards)
    {
        // Overlapping cards could turn a third one, which nothing would
        // ever turn back.
        if (m_second != nullptr)
            break;
        // A card is chosen by having its back hovered at the moment of the press; TurnUp then
        // disables that back.
        if (!card->back->GetControl()->IsHovered())
            continue;
        TurnUp(*card);
        PlaySound("sounds/ho_alternative/card_select");
        // The first turned card waits in m_first; the second one starts the comparison.
        if (m_first == nullptr)
        {
            m_first = card.get();
        }
        else
        {
            m_second = card.get();
            m_phase = PHASE_COMPARE;
        }
    }
}

void Gameplay::UpdateCompare(float step)
{
    if (m_timer < kCompareTime)
    {
        m_timer += step;
        return;
    }
    // Reached after a match, when m_first was cleared and the timer restarted at kAfterMatch. The
    // game returns to play once the rest of the pause has passed.
    if (m_first == nullptr)
    {
        m_timer = 0.0f;
        m_phase = PHASE_PLAY;
        return;
    }
    // Clicks are accepted only while fewer than four places are filled, and places fill two at a
    // time. So m_panelCount is 0 or 2 here, and both slot indices stay inside the panel.
    if (m_second != nullptr && m_first->pairId == m_second->pairId)
    {
        ToPanel(*m_first, m_panel[static_cast<std::size_t>(m_panelCount)]);
        ++m_panelCount;
        ToPanel(*m_second, m_panel[static_cast<std::size_t>(m_panelCount)]);
        ++m_panelCount;
        m_first = nullptr;
        m_second = nullptr;
        // The phase stays PHASE_COMPARE, so IsItemEarned reports a full panel only after this
        // pause ends.
        m_timer = kAfterMatch;
        PlaySound("sounds/ho_alternative/selected_cards_agree");
        return;
    }
    // A mismatch, or a comparison with no second card, turns the cards back down and re-enables
    // their backs.
    TurnDown(*m_first);
    if (m_second != nullptr)
        TurnDown(*m_second);
    m_first = nullptr;
    m_second = nullptr;
    m_timer = 0.0f;
    m_phase = PHASE_PLAY;
    PlaySound("sounds/ho_alternative/selected_cards_failed");
}

void Gameplay::TurnUp(Card& card)
{
    // The face fades in toward 1 while Animate fades the back out by the same amount.
    card.faceTarget = 1.0f;
    card.flipSpeed = kTurnSpeed;
    // Disabling the back keeps an already turned card from being picked again.
    card.back->GetControl()->SetEnabled(false);
}

void Gameplay::TurnDown(Card& card)
{
    card.faceTarget = 0.0f;
    card.flipSpeed = kTurnSpeed;
    card.back->GetControl()->SetEnabled(true);
}

void Gameplay::ToPanel(Card& card, PanelSlot& slot)
{
    GUIWindow& face = *card.face->GetControl();
    GUIWindow& place = *slot.place->GetControl();
    const Vector2 screen = face.GetAbsolutePosition();
    face.SetParent(&place);
    // Reparents the face while keeping it where it was on screen: its new local position is its
    // old screen position minus the slot's.
    card.face->SetPosition(screen - place.GetAbsolutePosition());

    card.scaleStart = card.face->GetScale();
    // The unscaled face size. For example, a face 100 wide at scale 1 on a place 50 wide gets a
    // target scale of 0.5.
    const Vector2 faceSize{face.GetSize().x / card.scaleStart.x,
                           face.GetSize().y / card.scaleStart.y};
    // An empty face frame keeps its scale on that axis.
    card.scaleTarget = {faceSize.x > 0.0f ? place.GetSize().x / faceSize.x : 1.0f,
                        faceSize.y > 0.0f ? place.GetSize().y / faceSize.y : 1.0f};
    card.scaleProgress = 0.0f;
    // At speed 2, both the shrink and the move to the slot's origin take half a second.
    card.scaleSpeed = 2.0f;
    // onPanel removes the card from ShuffledAvailable(false) and lets Animate uncover the card
    // beneath it.
    card.onPanel = true;
    card.moveStart = card.face->GetPosition();
    card.moveEnd = {0.0f, 0.0f};
    card.moveProgress = 0.0f;
    card.moveSpeed = 2.0f;
    slot.card = &card;
}

void Gameplay::FlyAway(Card& card, const Vector2& target)
{
    GUIWindow& face = *card.face->GetControl();
    // The back is hidden, and the face fades out at speed 1, taking a full second.
    card.back->GetControl()->SetVisible(false);
    card.faceTarget = 0.0f;
    card.flipSpeed = 1.0f;
    card.moveStart = card.face->GetPosition();
    // Aims the face's centre at the target. The target is given in the face parent's coordinates
    // plus that parent's offset, so the offset is subtracted.
    card.moveEnd = target - face.GetParentOffset() - face.GetSize() * 0.5f;
    // Marked gone at once, so the card drops out of every availability check even while it is
    // still flying.
    card.gone = true;
    card.moveProgress = 0.0f;
    card.moveSpeed = 1.5f;
}

void Gameplay::AnimateAll(float step)
{
    for (auto& card : m_cards)
        Animate(*card, step);
}

void Gameplay::Animate(Card& card, float step)
{
    // Progress is clamped to exactly 1, so the exact comparison ends the animation; a finished
    // move or scale no longer touches the face.
    if (card.moveProgress != 1.0f)
    {
        card.moveProgress = std::clamp(card.moveProgress + step * card.moveSpeed, 0.0f, 1.0f);
        card.face->SetPosition(card.moveEnd * card.moveProgress +
                               card.moveStart * (1.0f - card.moveProgress));
    }
    if (card.scaleProgress != 1.0f)
    {
        card.scaleProgress = std::clamp(card.scaleProgress + step * card.scaleSpeed, 0.0f, 1.0f);
        const Vector2 scale =
            card.scaleTarget * card.scaleProgress + card.scaleStart * (1.0f - card.scaleProgress);
        card.face->SetScale(scale);
        card.picture->SetScale(scale);
        // The picture's offset from the face is scaled along with the face, so it keeps its place
        // on the shrunken card.
        card.picture->SetPosition({card.pictureOffset.x * scale.x, card.pictureOffset.y * scale.y});
    }

    const float faceAlpha = AlphaOf(*card.face);
    if (Differ(faceAlpha, card.faceTarget))
    {
        const float delta = Approach(faceAlpha, card.faceTarget, card.flipSpeed * step);
        card.face->SetAlpha(faceAlpha + delta);
        // The back loses what the face gains, so the two crossfade and their alphas always sum to
        // the same amount.
        card.back->SetAlpha(std::clamp(AlphaOf(*card.back) - delta, 0.0f, 1.0f));
    }

    // The hover glow follows the mouse at the card's flip speed, so it fades more slowly on cards
    // that FlyAway has set to speed 1.
    card.glowTarget = card.back->GetControl()->IsHovered() ? 1.0f : 0.0f;
    const float glowAlpha = AlphaOf(*card.glow);
    if (Differ(glowAlpha, card.glowTarget))
        card.glow->SetAlpha(glowAlpha +
                            Approach(glowAlpha, card.glowTarget, card.flipSpeed * step));

    if (card.tutorGlow)
    {
        const float tutorAlpha = AlphaOf(*card.tutorGlow);
        // The tutor glow pulses: once it reaches its target, the target flips between 0 and 1, and
        // each half of the pulse takes about two thirds of a second.
        if (Differ(tutorAlpha, card.tutorTarget))
            card.tutorGlow->SetAlpha(tutorAlpha +
                                     Approach(tutorAlpha, card.tutorTarget, kTutorSpeed * step));
        else
            card.tutorTarget = card.tutorTarget > 0.5f ? 0.0f : 1.0f;
    }

    // A bottom card becomes clickable once the card above it is gone or on the panel; this check
    // runs only here, so callers animate after removing cards.
    if (card.covered && card.above != nullptr && (card.above->gone || card.above->onPanel))
    {
        card.covered = false;
        card.back->GetControl()->SetEnabled(true);
    }
}

ZephraEngine::GUIWindow* Gameplay::GetHintWindow() const
{
    return m_player->GetLayers().GetTopWindow();
}

void Gameplay::GetHintAreas(std::vector<HintArea>& areas)
{
    const std::vector<Card*> available = ShuffledAvailable(false);
    std::int32_t id = -1;
    // When a single card is turned and its partner is free, the hint shows that pair. Otherwise
    // the lone card is turned back down, and a random available pair is hinted instead.
    if (m_first != nullptr && m_second == nullptr)
    {
        const bool partnerFree =
            std::any_of(available.begin(), available.end(),
                        [this](const Card* card)
                        { return card != m_first && card->pairId == m_first->pairId; });
        if (partnerFree)
        {
            id = m_first->pairId;
        }
        else
        {
            TurnDown(*m_first);
            m_first = nullptr;
        }
    }
    if (id < 0)
        id = FirstRepeatedId(available);
    // With no pair left to match, no area is added.
    if (id < 0)
        return;
    for (const auto& card : m_cards)
    {
        if (card->pairId != id)
            continue;
        const GUIWindow& face = *card->face->GetControl();
        const Vector2 position = face.GetAbsolutePosition();
        // One area per card carrying the id: width, height, then the face's screen position.
        areas.push_back({face.GetSize().x, face.GetSize().y, position.x, position.y});
    }
}

bool Gameplay::IsFinished()
{
    return m_phase == PHASE_FINISHED;
}

bool Gameplay::IsItemEarned()
{
    // Requires a full panel and the end of the post-match pause, because during that pause the
    // phase is still PHASE_COMPARE.
    return m_panelCount == static_cast<std::int32_t>(kPanelPlaces) && m_phase == PHASE_PLAY;
}

void Gameplay::OnItemCollected(const Vector2& position)
{
    for (PanelSlot& slot : m_panel)
    {
        // Every filled slot sends its card toward position, and the panel then starts over empty.
        if (slot.card != nullptr)
            FlyAway(*slot.card, position);
        slot.card = nullptr;
    }
    m_panelCount = 0;
    PlaySound("sounds/ho_alternative/cards_panel_is_full");
}

void Gameplay::Start(std::int32_t itemCount)
{
    // In 64 bits, and never more steps than there are cards: past that no
    // step could find a pair.
    const std::int64_t wanted = 2 * (12 - std::int64_t{itemCount}) - m_collectedPairs;
    // Example: itemCount 10 with 2 pairs already collected gives 2 * 2 - 2 = 2 steps. A negative
    // count runs no step at all.
    const std::int64_t pairs =
        std::min<std::int64_t>(wanted, static_cast<std::int64_t>(m_cards.size()));
    const float step = SceneTools::SceneFrameTime();
    for (std::int64_t i = 0; i < pairs; ++i)
    {
        // Panel cards count too, so the pairs lying on the panel can be removed as well.
        const std::int32_t id = FirstRepeatedId(ShuffledAvailable(true));
        if (id < 0)
            continue;
        for (auto& card : m_cards)
            if (card->pairId == id)
                FlyAway(*card, {0.0f, 0.0f});
        // Animating after each removal lets the cards beneath the removed ones become uncovered
        // before the next step searches for a pair.
        AnimateAll(step);
    }
}

void Gameplay::OnAllItemsCollected()
{
    PlaySound("sounds/ho_alternative/all_pairs_collected");
    m_phase = PHASE_CLOSING;
}

std::unique_ptr<VovizUrozez::HoAlternativeMinigameState> Gameplay::CreateState() const
{
    return std::make_unique<HoCardPairsState>();
}

void Gameplay::GetState(VovizUrozez::HoAlternativeMinigameState& state) const
{
    // A state of some other type is ignored and nothing is written.
    auto* own = dynamic_cast<HoCardPairsState*>(&state);
    if (own == nullptr)
        return;
    std::vector<std::int32_t>& gone = own->GetGone();
    gone.clear();
    for (const auto& card : m_cards)
        gone.push_back(card->gone ? 1 : 0);
}

void Gameplay::SetState(const VovizUrozez::HoAlternativeMinigameState& state)
{
    const auto* own = dynamic_cast<const HoCardPairsState*>(&state);
    if (own == nullptr)
        return;
    const std::vector<std::int32_t>& gone = own->GetGone();
    const std::size_t count = std::min(gone.size(), m_cards.size());
    std::int32_t collected = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (gone[i] == 0)
            continue;
        FlyAway(*m_cards[i], {0.0f, 0.0f});
        ++collected;
    }
    // Example: six gone entries give 3 collected pairs, which Start then subtracts from its count.
    m_collectedPairs = collected / 2;
    // Animates once so the cards beneath the removed ones are uncovered at once.
    AnimateAll(SceneTools::SceneFrameTime());
}

} // namespace TheGame::HoCardPairs
