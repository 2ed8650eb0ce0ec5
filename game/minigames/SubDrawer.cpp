/*
 * Runs the sub drawer puzzle over m_arrangement, which holds the piece in each slot. Update polls
 * the ring buttons, and Turn sets the moving pieces' animations before it rotates the arrangement,
 * so kTurning can wait for those pictures to finish. Each frame, a piece's final and glow layers
 * fade in or out by whether it is in place. A skip fades the pictures out, then shows piece i in
 * slot i. The arrangement is saved as seven ints.
 */
#include "game/minigames/SubDrawer.h"

#include <algorithm>

#include "engine/core/MessageManager.h"
#include "engine/platform/Controls.h"
#include "engine/resources/AnimationControl.h"
#include "game/minigames/StateFiles.h"
#include "game/minigames/SubDrawerState.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneServices.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

using VovizUrozez::Wide;

namespace TheGame::SubDrawer
{

namespace
{

// Alpha change per second, scaled by the frame time: from 0, an in-place piece's layers reach 1 in
// two thirds of a second.
constexpr float kFadeInSpeed = 1.5f;
constexpr float kFadeOutSpeed = 3.0f;
constexpr float kSkipFadeSpeed = 2.0f;
constexpr float kFadeDone = 0.0001f;

// pressed comes from a once-per-press check, so holding the button down turns a ring only once.
bool Clicked(const SceneTools::SceneLayer& layer, bool pressed)
{
    return pressed && layer.IsMouseOver();
}

float Alpha(const SceneTools::SceneLayer& layer)
{
    return layer.GetSprite()->GetColor().a;
}

} // namespace

// Piece i in slot i passes for each i, because each accepted list starts with the piece's own
// index.
bool IsSolved(const Arrangement& arrangement)
{
    for (std::int32_t slot = 0; slot < kPieces; ++slot)
    {
        if (!InPlace(arrangement[static_cast<std::size_t>(slot)], slot))
            return false;
    }
    return true;
}

// All three pieces are read before any is written. From the start layout, ring 0's slots 3, 5 and
// 6 hold pieces 0, 1 and 3: forward leaves 3, 0, 1 in them, and backward leaves 1, 3, 0.
void TurnArrangement(Arrangement& arrangement, std::int32_t ring, bool forward)
{
    const auto& entries = kRingTable[static_cast<std::size_t>(ring)].entries;
    std::int32_t& e0 = arrangement[static_cast<std::size_t>(entries[0].slot)];
    std::int32_t& e1 = arrangement[static_cast<std::size_t>(entries[1].slot)];
    std::int32_t& e2 = arrangement[static_cast<std::size_t>(entries[2].slot)];
    const std::int32_t p0 = e0;
    const std::int32_t p1 = e1;
    const std::int32_t p2 = e2;
    if (forward)
    {
        e1 = p0;
        e2 = p1;
        e0 = p2;
    }
    else
    {
        e2 = p0;
        e0 = p1;
        e1 = p2;
    }
}

// Seven in-range values with none repeated must be a permutation; {0, 1, 2, 3, 4, 5, 5} fails at
// the second 5.
bool IsArrangement(const std::vector<std::int32_t>& values)
{
    if (values.size() != static_cast<std::size_t>(kPieces))
        return false;
    std::array<bool, kPieces> seen{};
    for (const std::int32_t value : values)
    {
        if (value < 0 || value >= kPieces || seen[static_cast<std::size_t>(value)])
            return false;
        seen[static_cast<std::size_t>(value)] = true;
    }
    return true;
}

// Slots 2 and 3 lie on two rings, so the later ring's Arrange wins: a piece in slot 3 rests on
// ring 1's frame 31.
Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    if (ZephraEngine::MessageManager::instance != nullptr)
        ZephraEngine::MessageManager::instance->Write(L"SubDrawer minigame started",
                                                      ZephraEngine::MESSAGE_HIGHLIGHT);
    for (std::int32_t piece = 0; piece < kPieces; ++piece)
    {
        const std::string suffix = kPieceTable[static_cast<std::size_t>(piece)].suffix;
        PieceLayers& layers = m_pieces[static_cast<std::size_t>(piece)];
        layers.pic = &FindSpriteLayer("pics/pic_" + suffix);
        layers.final = &FindSpriteLayer("pics/final_" + suffix);
        layers.glow = &FindSpriteLayer("pics/glow_" + suffix);
        m_arrangement[static_cast<std::size_t>(piece)] =
            kPieceTable[static_cast<std::size_t>(piece)].start;
    }
    for (std::int32_t ring = 0; ring < kRings; ++ring)
    {
        const RingRow& row = kRingTable[static_cast<std::size_t>(ring)];
        m_buttons[static_cast<std::size_t>(ring)] = {&FindSpriteLayer(row.forwardButton),
                                                     &FindSpriteLayer(row.backwardButton)};
        m_rings[static_cast<std::size_t>(ring)].index = ring;
        Arrange(m_rings[static_cast<std::size_t>(ring)], false);
    }
}

Gameplay::~Gameplay() = default;

// Without play, each animation stops at time 0 on its range's first frame, with the piece at rest;
// with play, it runs once. Turn calls this before rotating, so a piece leaving slot 3 forward
// plays frames 10 to 20 and ends on slot 5's rest frame.
void Gameplay::Arrange(const Ring& ring, bool play)
{
    for (const RingEntry& entry : kRingTable[static_cast<std::size_t>(ring.index)].entries)
    {
        const PieceLayers& layers =
            m_pieces[static_cast<std::size_t>(m_arrangement[static_cast<std::size_t>(entry.slot)])];
        const std::uint32_t(&range)[2] = ring.direction == 0 ? entry.forward : entry.backward;
        for (SceneTools::SceneLayer* layer : {layers.pic, layers.glow, layers.final})
        {
            ZephraEngine::AnimationControl* animation = layer->GetSprite()->GetAnimation();
            if (animation == nullptr)
                continue;
            animation->playing = false;
            animation->finished = true;
            // A turn plays once and rests on its last frame.
            animation->loop = false;
            animation->SetRange(0, range[0], range[1]);
            animation->rangeId = 0;
            animation->time = 0.0f;
            animation->speed = kFramesPerSecond;
            if (play)
            {
                animation->playing = true;
                animation->finished = false;
            }
        }
    }
}

// Arrange must come first, while the arrangement still names each piece's old slot; TurnFinished
// later finds the same three pieces in the ring's slots.
void Gameplay::Turn(std::int32_t ring, bool forward)
{
    m_turningRing = ring;
    Ring& turned = m_rings[static_cast<std::size_t>(ring)];
    turned.direction = forward ? 0 : 1;
    Arrange(turned, true);
    PlaySound(kRotateSound);
    TurnArrangement(m_arrangement, ring, forward);
}

// Only the pictures are checked, and a picture without an animation counts as finished.
bool Gameplay::TurnFinished() const
{
    if (m_turningRing < 0)
        return true;
    for (const RingEntry& entry : kRingTable[static_cast<std::size_t>(m_turningRing)].entries)
    {
        const PieceLayers& layers =
            m_pieces[static_cast<std::size_t>(m_arrangement[static_cast<std::size_t>(entry.slot)])];
        const ZephraEngine::AnimationControl* animation = layers.pic->GetSprite()->GetAnimation();
        if (animation != nullptr && !animation->finished)
            return false;
    }
    return true;
}

void Gameplay::Update(bool inputBlocked)
{
    if (inputBlocked)
        return;
    const float frameTime = SceneTools::SceneFrameTime();
    switch (m_phase)
    {
    case kWaiting:
    {
        const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
        const bool pressed = input != nullptr && input->IsKeyPressedOnce("MOUSE1");
        for (std::int32_t ring = 0; ring < kRings; ++ring)
        {
            const bool forward = Clicked(GetButton(ring, true), pressed);
            if (forward || Clicked(GetButton(ring, false), pressed))
            {
                Turn(ring, forward);
                m_phase = kTurning;
                break;
            }
        }
        // This also runs on the frame of a click, against the arrangement already turned, so the
        // last turn completes at once; IsCompleted keeps completion from repeating.
        if (!IsCompleted() && IsSolved(m_arrangement))
        {
            MiniGameBase::Complete(false);
            SetCursorOwner(false);
        }
        break;
    }
    case kTurning:
        // The match sound plays at most once per turn, for the first slot of the ring that fits
        // its new piece.
        if (TurnFinished())
        {
            for (const RingEntry& entry :
                 kRingTable[static_cast<std::size_t>(m_turningRing)].entries)
            {
                if (Fits(entry.slot, m_arrangement[static_cast<std::size_t>(entry.slot)]))
                {
                    PlaySound(kMatchSound);
                    break;
                }
            }
            m_phase = kWaiting;
        }
        break;
    // Entered through Complete(true). Once any picture falls below kFadeDone, the pieces go to
    // their own slots, which is solved, and every ring is set at rest.
    case kSkipFadeOut:
    {
        bool faded = false;
        for (const PieceLayers& layers : m_pieces)
        {
            layers.pic->GetSprite()->AddAlpha(-kSkipFadeSpeed * frameTime);
            faded = faded || Alpha(*layers.pic) < kFadeDone;
        }
        if (faded)
        {
            for (std::int32_t slot = 0; slot < kPieces; ++slot)
                m_arrangement[static_cast<std::size_t>(slot)] = slot;
            for (const Ring& ring : m_rings)
                Arrange(ring, false);
            m_phase = kSkipShown;
        }
        break;
    }
    case kSkipShown:
        for (const PieceLayers& layers : m_pieces)
        {
            layers.glow->GetSprite()->AddAlpha(kSkipFadeSpeed * frameTime);
            layers.final->GetSprite()->AddAlpha(kSkipFadeSpeed * frameTime);
        }
        break;
    default:
        break;
    }

    // Runs in every phase; at a frame time of 0.02, an in-place piece gains 0.03 and a misplaced
    // one loses 0.06.
    for (std::int32_t slot = 0; slot < kPieces; ++slot)
    {
        const std::int32_t piece = m_arrangement[static_cast<std::size_t>(slot)];
        const PieceLayers& layers = m_pieces[static_cast<std::size_t>(piece)];
        const float delta =
            InPlace(piece, slot) ? kFadeInSpeed * frameTime : -kFadeOutSpeed * frameTime;
        layers.final->GetSprite()->AddAlpha(delta);
        layers.glow->GetSprite()->AddAlpha(delta);
    }
}

void Gameplay::Complete(bool skipped)
{
    if (skipped)
    {
        m_phase = kSkipFadeOut;
        SetActive(false);
    }
    MiniGameBase::Complete(skipped);
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<SubDrawerState>();
}

// A state of another type gets only the base's flags.
void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    auto* own = dynamic_cast<SubDrawerState*>(&state);
    if (own == nullptr)
        return;
    std::vector<std::uint8_t>& blob = own->GetBlob();
    blob.clear();
    StateBlobWriter writer(blob);
    for (const std::int32_t piece : m_arrangement)
        writer.PutInt(piece);
}

// values starts at -1, so any int the reader leaves unset fails IsArrangement, and trailing bytes
// also refuse the load. On refusal the current arrangement stays; on success the rings are set at
// rest without playing.
void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const SubDrawerState*>(&state);
    // An empty blob was refused on loading, which said so.
    if (own == nullptr || own->GetBlob().empty())
        return;
    std::vector<std::int32_t> values(kPieces, -1);
    StateBlobReader reader(own->GetBlob());
    for (std::int32_t& value : values)
        reader.GetInt(value);
    if (!reader.AtEnd() || !IsArrangement(values))
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) + L"': the saved file '" +
                                SubDrawerState::kFileName +
                                L"' is not an arrangement of the pieces; the game starts anew.");
        return;
    }
    std::copy(values.begin(), values.end(), m_arrangement.begin());
    for (const Ring& ring : m_rings)
        Arrange(ring, false);
}

} // namespace TheGame::SubDrawer
