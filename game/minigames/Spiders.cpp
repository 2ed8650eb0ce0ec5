/*
 * Runs a puzzle in which turning tongs sort rocks into baskets. Free functions hold the rules on a
 * Board: turning tongs and baskets, taking and putting at a basket's front slot, the solved test
 * and the saved blob. Gameplay binds each tongs and slot to scene layers and animates them. Update
 * waits for the start variable, then runs a phase machine: kPlaying reads clicks, the turning
 * phases wait for their animations, and the take, put and missed-grab phases wait for progress
 * values that StepFades advances on every unblocked frame. StepFades also turns board state into
 * alphas and shader frames, and a skip fades every slot out and back in holding the solution
 * rocks.
 */
#include "game/minigames/Spiders.h"

#include <algorithm>

#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/AnimationControl.h"
#include "game/minigames/SpidersState.h"
#include "game/minigames/StateFiles.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

using VovizUrozez::Wide;
using ZephraEngine::AnimationControl;

namespace TheGame::Spiders
{

namespace
{

// Alpha thresholds for StepSkip: below kFaded a fading slot counts as gone, and above kShown a
// returning slot counts as shown.
constexpr float kFaded = 0.0001f;
constexpr float kShown = 0.9999f;

// Checked at compile time. Each place must name a valid start rock and solution rock, and the
// solution rock must be of the basket's kind. Every rock must appear exactly once as a start and
// once as a solution, so the start board holds each rock once and the skip's solution is arranged.
constexpr bool StartAndSolutionArePermutations()
{
    std::array<int, kRocks> start{};
    std::array<int, kRocks> solution{};
    for (const BasketRow& basket : kBasketTable)
    {
        for (const PlaceRow& place : basket.places)
        {
            if (place.start < 0 || place.start >= kRocks || place.solution < 0 ||
                place.solution >= kRocks || kRockTable[place.solution].kind != basket.kind)
                return false;
            ++start[place.start];
            ++solution[place.solution];
        }
    }
    for (std::int32_t rock = 0; rock < kRocks; ++rock)
        if (start[rock] != 1 || solution[rock] != 1)
            return false;
    return true;
}
static_assert(StartAndSolutionArePermutations());
// ReadBoard refuses blobs of any other size, so this must match WriteBoard's output: the tongs
// rotation, then for each basket the tongs' state and held rock, the basket's rotation, and a mode
// and rock pair for each slot.
static_assert(kBlobSize == 160);

// Tongs i must start in pose i, which is the pose TurnTongs and ReadBoard compute for rotation 0.
constexpr bool PosesFaceTheirBaskets()
{
    for (std::int32_t i = 0; i < kTongsCount; ++i)
        if (kTongsTable[i].pose != i)
            return false;
    return true;
}
// Tongs i faces basket (rotation + i) mod 3 from the start on.
static_assert(PosesFaceTheirBaskets());

// A pack sprite moves through its own frames, any other through its model's;
// only the latter has a shader animation beside it.
AnimationControl* FrameAnimation(const SceneTools::SceneLayer& layer)
{
    const GameTools::Sprite2D* sprite = layer.GetSprite();
    return sprite->GetTexturePack() != nullptr ? sprite->GetAnimation()
                                               : sprite->GetModelAnimation();
}

// Pack sprites have no separate shader animation, so ShowShaderFrame does nothing for them.
AnimationControl* ShaderAnimation(const SceneTools::SceneLayer& layer)
{
    const GameTools::Sprite2D* sprite = layer.GetSprite();
    return sprite->GetTexturePack() != nullptr ? nullptr : sprite->GetAnimation();
}

// Cuts the frames into count ranges of step frames each. Range n runs from frame n*step to n*step
// + step; for example, step 10 makes range 2 cover frames 20 to 30, ending on the frame Rest shows
// for range 3.
void SetRanges(const SceneTools::SceneLayer& layer, std::uint32_t count, std::uint32_t step)
{
    if (AnimationControl* animation = FrameAnimation(layer))
        for (std::uint32_t n = 0; n < count; ++n)
            animation->SetRange(n, n * step, n * step + step);
}

// Stopped on the first frame of the range.
void Rest(const SceneTools::SceneLayer& layer, std::int32_t range, std::uint32_t step)
{
    // Every field is set so the layer stops at once, whatever was playing; finished and not
    // playing make IsPlaying return false.
    AnimationControl* animation = FrameAnimation(layer);
    if (animation == nullptr)
        return;
    animation->playing = false;
    animation->finished = true;
    animation->loop = false;
    animation->rangeId = static_cast<std::uint32_t>(range);
    animation->time = 0.0f;
    animation->currentFrame = static_cast<std::uint32_t>(range) * step;
    animation->nextFrame = animation->currentFrame;
    animation->blend = 0.0f;
}

// The range once from its start; it stops on its last frame.
void Play(const SceneTools::SceneLayer& layer, std::int32_t range)
{
    // Range n is the move out of pose or position n, so callers pass the index being left.
    AnimationControl* animation = FrameAnimation(layer);
    if (animation == nullptr)
        return;
    animation->rangeId = static_cast<std::uint32_t>(range);
    animation->time = 0.0f;
    animation->loop = false;
    animation->playing = true;
    animation->finished = false;
}

void ShowShaderFrame(const SceneTools::SceneLayer& layer, std::uint32_t frame)
{
    AnimationControl* animation = ShaderAnimation(layer);
    if (animation == nullptr)
        return;
    // Frames past the end show the last frame; for example, frame 3 of a two-frame animation shows
    // frame 1.
    frame = std::min(frame, animation->GetFrameCount() - 1);
    animation->playing = false;
    animation->finished = true;
    animation->loop = false;
    animation->rangeId = AnimationControl::kAllFrames;
    animation->time = static_cast<float>(frame);
    animation->currentFrame = frame;
    animation->nextFrame = frame;
    animation->blend = 0.0f;
}

bool IsPlaying(const SceneTools::SceneLayer& layer)
{
    // A layer without a frame animation counts as stopped, so AnyPlaying does not wait on it.
    const AnimationControl* animation = FrameAnimation(layer);
    return animation != nullptr && animation->playing;
}

float AddAlpha(const SceneTools::SceneLayer* layer, float delta)
{
    // Returns the sprite's AddAlpha result, which StepSkip compares with kFaded.
    return layer->GetSprite()->AddAlpha(delta);
}

void SetShader(const SceneTools::SceneLayer& layer, const ZephraEngine::Shader* shader)
{
    // A shader missing from the location data leaves the current one in place.
    if (shader != nullptr)
        layer.GetSprite()->SetShader(*shader);
}

} // namespace

// Tongs start empty in their table pose. Slot k starts filled with its start rock at position k,
// which is the position TurnBasket gives slot k at rotation 0.
Board StartBoard()
{
    Board board;
    for (std::int32_t i = 0; i < kTongsCount; ++i)
    {
        board.tongs[i].pose = kTongsTable[i].pose;
        board.tongs[i].state = kEmpty;
        board.tongs[i].heldRock = -1;
    }
    for (std::int32_t b = 0; b < kBaskets; ++b)
    {
        Basket& basket = board.baskets[b];
        basket.kind = kBasketTable[b].kind;
        for (std::int32_t k = 0; k < kPlaces; ++k)
        {
            basket.slots[k].rock = kBasketTable[b].places[k].start;
            basket.slots[k].mode = kFilled;
            basket.slots[k].position = k;
        }
    }
    return board;
}

std::int32_t FacingTongs(const Board& board, std::int32_t basket)
{
    // Inverts pose = (tongsRotation + i) mod kTongsCount; the added kTongsCount keeps negative
    // remainders in range. For example, rotation 2 and basket 0 give (-2 + 3) % 3 = 1, and tongs 1
    // has pose (2 + 1) % 3 = 0.
    return ((basket - board.tongsRotation) % kTongsCount + kTongsCount) % kTongsCount;
}

std::int32_t FrontSlot(const Basket& basket)
{
    // The slot at position 0 is the front one. Solving (rotation + k) mod kPlaces = 0 gives k =
    // -rotation; for example, rotation 2 of five places gives slot 3.
    return ((-basket.rotation) % kPlaces + kPlaces) % kPlaces;
}

void TurnTongs(Board& board)
{
    board.tongsRotation = (board.tongsRotation + 1) % kTongsCount;
    // Poses are recomputed from the rotation rather than stepped, so they stay matched to it.
    for (std::int32_t i = 0; i < kTongsCount; ++i)
        board.tongs[i].pose = (board.tongsRotation + i) % kTongsCount;
}

void TurnBasket(Basket& basket)
{
    basket.rotation = (basket.rotation + 1) % kPlaces;
    // Slot k's position is (rotation + k) mod kPlaces, the same formula ReadBoard uses.
    for (std::int32_t k = 0; k < kPlaces; ++k)
        basket.slots[k].position = (basket.rotation + k) % kPlaces;
}

// Acts with the tongs facing the basket on that basket's front slot. A refused put changes
// nothing, while a grab at an emptied slot leaves the tongs kMissed.
Action TakeOrPut(Board& board, std::int32_t basket)
{
    Tongs& tongs = board.tongs[FacingTongs(board, basket)];
    Basket& target = board.baskets[basket];
    BasketSlot& slot = target.slots[FrontSlot(target)];
    if (tongs.state == kHolding)
    {
        if (slot.mode != kEmptied)
            return Action::kCantPut;
        slot.rock = tongs.heldRock;
        slot.mode = kFilled;
        tongs.state = kEmpty;
        return Action::kPut;
    }
    if (slot.mode == kEmptied)
    {
        tongs.state = kMissed;
        return Action::kCantGet;
    }
    tongs.state = kHolding;
    tongs.heldRock = slot.rock;
    slot.mode = kEmptied;
    return Action::kTake;
}

bool IsRightRock(std::int32_t basket, std::int32_t rock)
{
    return kRockTable[rock].kind == kBasketTable[basket].kind;
}

// Solved when every slot is filled, or being faded by a skip, with a rock of its basket's kind;
// the tongs are not checked.
bool IsArranged(const Board& board)
{
    for (std::int32_t b = 0; b < kBaskets; ++b)
        for (const BasketSlot& slot : board.baskets[b].slots)
            if (slot.mode == kEmptied || !IsRightRock(b, slot.rock))
                return false;
    return true;
}

// Counts each rock held by tongs or lying in a slot that is not emptied, skipping indices outside
// the table. The board passes only when every rock is counted exactly once.
bool RocksAccounted(const Board& board)
{
    std::array<int, kRocks> seen{};
    auto see = [&seen](std::int32_t rock)
    {
        if (rock >= 0 && rock < kRocks)
            ++seen[rock];
    };
    for (const Tongs& tongs : board.tongs)
        if (tongs.state == kHolding)
            see(tongs.heldRock);
    for (const Basket& basket : board.baskets)
        for (const BasketSlot& slot : basket.slots)
            if (slot.mode != kEmptied)
                see(slot.rock);
    return std::all_of(seen.begin(), seen.end(), [](int count) { return count == 1; });
}

std::vector<std::uint8_t> WriteBoard(const Board& board)
{
    std::vector<std::uint8_t> blob;
    StateBlobWriter writer(blob);
    writer.PutInt(board.tongsRotation);
    // Tongs i and basket i are written together in one loop over kBaskets. Poses and positions are
    // left out because ReadBoard recomputes them from the rotations.
    for (std::int32_t i = 0; i < kBaskets; ++i)
    {
        writer.PutInt(board.tongs[i].state);
        writer.PutInt(board.tongs[i].heldRock);
        const Basket& basket = board.baskets[i];
        writer.PutInt(basket.rotation);
        for (const BasketSlot& slot : basket.slots)
            writer.PutIntPair(slot.mode, slot.rock);
    }
    return blob;
}

bool ReadBoard(const std::vector<std::uint8_t>& blob, Board& board)
{
    if (blob.size() != kBlobSize)
        return false;
    auto within = [](std::int32_t value, std::int32_t low, std::int32_t high)
    { return value >= low && value <= high; };
    // Reads into a copy of the board, which keeps its layer pointers, and assigns it only when
    // everything checks out, so a refused blob leaves the board as it was.
    Board read = board;
    StateBlobReader reader(blob);
    bool valid = reader.GetInt(read.tongsRotation) && within(read.tongsRotation, 0, 2);
    for (std::int32_t i = 0; valid && i < kBaskets; ++i)
    {
        Tongs& tongs = read.tongs[i];
        Basket& basket = read.baskets[i];
        // A held rock of -1 is allowed unless the tongs are holding.
        valid = reader.GetInt(tongs.state) && reader.GetInt(tongs.heldRock) &&
                reader.GetInt(basket.rotation) && within(tongs.state, kEmpty, kHolding) &&
                within(tongs.heldRock, -1, kRocks - 1) &&
                (tongs.state != kHolding || tongs.heldRock >= 0) && within(basket.rotation, 0, 4);
        // Slot modes from kFilled to kSkipFading are accepted, and rocks must index the rock
        // table.
        for (BasketSlot& slot : basket.slots)
            valid = valid && reader.GetIntPair(slot.mode, slot.rock) &&
                    within(slot.mode, kFilled, kSkipFading) && within(slot.rock, 0, kRocks - 1);
    }
    // A rock listed twice, or none at all, leaves a puzzle nobody can solve.
    if (!valid || !reader.AtEnd() || !RocksAccounted(read))
        return false;
    // Poses and positions are derived here, as TurnTongs and TurnBasket would set them.
    for (std::int32_t i = 0; i < kTongsCount; ++i)
        read.tongs[i].pose = (read.tongsRotation + i) % kTongsCount;
    for (Basket& basket : read.baskets)
        for (std::int32_t k = 0; k < kPlaces; ++k)
            basket.slots[k].position = (basket.rotation + k) % kPlaces;
    board = read;
    return true;
}

Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    VovizUrozez::QuestInfo(L"Doors minigame constructor says you: Hi!");
    // Update compares this variable with "start" on each frame while waiting.
    m_start = &GetContext().variables->GetOrCreateVar(kStartVariable);
    // Without location data the rock shaders stay null, and SetShader then leaves the layers'
    // shaders alone.
    if (GameTools::DataKeeper* keeper = GetContext().locationData)
        for (std::int32_t rock = 0; rock < kRocks; ++rock)
            m_rockShaders[rock] = keeper->GetShader(kRockTable[rock].shader);

    m_board = StartBoard();
    for (std::int32_t i = 0; i < kTongsCount; ++i)
    {
        Tongs& tongs = m_board.tongs[i];
        tongs.tongsLayer = &FindSpriteLayer(kTongsTable[i].tongs);
        tongs.glowLayer = &FindSpriteLayer(kTongsTable[i].glow);
        tongs.rockLayer = &FindSpriteLayer(kTongsTable[i].rock);
        for (const SceneTools::SceneLayer* layer :
             {tongs.tongsLayer, tongs.glowLayer, tongs.rockLayer})
        {
            // Each tongs layer gets one range per basket it can face; shader frame 0 is the empty
            // look that StepFades also uses.
            SetRanges(*layer, kBaskets, kTongsStep);
            ShowShaderFrame(*layer, 0);
        }
    }
    // Stops each tongs layer on the first frame of its starting pose; SetState reuses this after a
    // load.
    RestPoses();
    for (std::int32_t b = 0; b < kBaskets; ++b)
    {
        Basket& basket = m_board.baskets[b];
        for (std::int32_t k = 0; k < kPlaces; ++k)
        {
            BasketSlot& slot = basket.slots[k];
            slot.layer = &FindSpriteLayer(kBasketTable[b].places[k].layer);
            // One range per position; then ShowRock gives the slot its rock's shader and its
            // right-or-wrong frame.
            SetRanges(*slot.layer, kPlaces, kPlaceStep);
            ShowRock(slot, b, slot.rock);
        }
        RestPositions(basket);
    }
    m_centre = &FindSpriteLayer(kCentreLayer);
    for (std::int32_t b = 0; b < kBaskets; ++b)
    {
        m_selections[b] = &FindSpriteLayer(kBasketLayers[b]);
        m_zones[b] = &FindSpriteLayer(kZoneLayers[b]);
    }
    // Inactive until the start variable reads "start".
    SetActive(false);
}

Gameplay::~Gameplay()
{
    VovizUrozez::QuestInfo(L"mn_rocks minigame: destructor");
}

void Gameplay::RestPoses()
{
    for (const Tongs& tongs : m_board.tongs)
        for (const SceneTools::SceneLayer* layer :
             {tongs.tongsLayer, tongs.glowLayer, tongs.rockLayer})
            Rest(*layer, tongs.pose, kTongsStep);
}

void Gameplay::RestPositions(const Basket& basket)
{
    for (const BasketSlot& slot : basket.slots)
        Rest(*slot.layer, slot.position, kPlaceStep);
}

void Gameplay::ShowRock(BasketSlot& slot, std::int32_t basket, std::int32_t rock)
{
    slot.rock = rock;
    SetShader(*slot.layer, m_rockShaders[rock]);
    // Shader frame 1 marks a rock of the basket's kind, and frame 0 any other rock.
    ShowShaderFrame(*slot.layer, IsRightRock(basket, rock) ? 1 : 0);
}

void Gameplay::TurnTongsAnimated()
{
    // The old poses are recorded before turning because each layer plays the range of the pose it
    // leaves.
    std::array<std::int32_t, kTongsCount> from{};
    for (std::int32_t i = 0; i < kTongsCount; ++i)
        from[i] = m_board.tongs[i].pose;
    TurnTongs(m_board);
    for (std::int32_t i = 0; i < kTongsCount; ++i)
    {
        const Tongs& tongs = m_board.tongs[i];
        for (const SceneTools::SceneLayer* layer :
             {tongs.tongsLayer, tongs.glowLayer, tongs.rockLayer})
            Play(*layer, from[i]);
    }
}

void Gameplay::TurnBasketAnimated(std::int32_t basket)
{
    Basket& turned = m_board.baskets[basket];
    // Likewise, each slot plays the range of the position it leaves.
    std::array<std::int32_t, kPlaces> from{};
    for (std::int32_t k = 0; k < kPlaces; ++k)
        from[k] = turned.slots[k].position;
    TurnBasket(turned);
    for (std::int32_t k = 0; k < kPlaces; ++k)
        Play(*turned.slots[k].layer, from[k]);
}

void Gameplay::TakeOrPutAt(std::int32_t basket)
{
    // Indices are taken before TakeOrPut so the phases can follow the tongs and the slot it used.
    const std::int32_t t = FacingTongs(m_board, basket);
    const std::int32_t s = FrontSlot(m_board.baskets[basket]);
    Tongs& tongs = m_board.tongs[t];
    BasketSlot& slot = m_board.baskets[basket].slots[s];
    switch (TakeOrPut(m_board, basket))
    {
    case Action::kPut:
        // The slot now holds the tongs' rock, so its shader and frame are refreshed; both progress
        // values restart for the kPutting wait.
        ShowRock(slot, basket, slot.rock);
        slot.progress = 0.0f;
        tongs.progress = 0.0f;
        m_busyTongs = t;
        m_busyBasket = basket;
        m_busySlot = s;
        PlaySound(kPutSound);
        m_phase = kPutting;
        break;
    case Action::kCantPut:
        // A refused put only plays a sound, and the phase stays kPlaying.
        PlaySound(kCantPutSound);
        break;
    case Action::kCantGet:
        tongs.progress = 0.0f;
        m_busyTongs = t;
        // No slot is involved, so kMissedGrab waits only on the tongs' progress.
        m_busyBasket = -1;
        m_busySlot = -1;
        PlaySound(kCantGetSound);
        m_phase = kMissedGrab;
        break;
    case Action::kTake:
        tongs.progress = 0.0f;
        // The tongs' rock layer takes the taken rock's shader; StepFades fades it in while the
        // slot fades out.
        SetShader(*tongs.rockLayer, m_rockShaders[tongs.heldRock]);
        ShowShaderFrame(*tongs.rockLayer, 0);
        slot.progress = 0.0f;
        m_busyTongs = t;
        m_busyBasket = basket;
        m_busySlot = s;
        PlaySound(kGetSound);
        m_phase = kTaking;
        break;
    }
}

bool Gameplay::AnyPlaying(bool tongs) const
{
    // Only the tongs layer is checked, since its glow and rock layers were started on the same
    // range at the same time.
    if (tongs)
        return std::any_of(m_board.tongs.begin(), m_board.tongs.end(),
                           [](const Tongs& each) { return IsPlaying(*each.tongsLayer); });
    for (const Basket& basket : m_board.baskets)
        for (const BasketSlot& slot : basket.slots)
            if (IsPlaying(*slot.layer))
                return true;
    return false;
}

void Gameplay::StepPlay()
{
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    const SceneTools::ScenePlayer& scene = *GetContext().scenePlayer;
    if (input != nullptr && input->IsKeyPressedOnce("MOUSE1") &&
        m_centre->GetSprite()->GetControl()->IsHovered())
    {
        TurnTongsAnimated();
        PlaySound(kRotateSound);
        m_phase = kTongsTurning;
    }
    for (std::int32_t b = 0; b < kBaskets; ++b)
    {
        // Only the first clicked basket is turned this frame.
        if (scene.IsMouseClickedOnLayer(m_selections[b]->GetPath()))
        {
            TurnBasketAnimated(b);
            PlaySound(kRotateBasketSound);
            m_phase = kBasketTurning;
            break;
        }
    }
    for (std::int32_t b = 0; b < kBaskets; ++b)
    {
        Tongs& tongs = m_board.tongs[FacingTongs(m_board, b)];
        const bool hovered = scene.IsMouseOnLayer(m_zones[b]->GetPath());
        // The select sound plays only on the frame hovering starts; glow tells StepFades to fade
        // the tongs' glow in.
        if (hovered && !tongs.glow)
            PlaySound(kSelectSound);
        tongs.glow = hovered;
        if (scene.IsMouseClickedOnLayer(m_zones[b]->GetPath()))
        {
            TakeOrPutAt(b);
            break;
        }
    }
    // Checked on every playing frame, so a put that fills the last slot correctly completes the
    // game at once; the result variable is set before Complete.
    if (!IsCompleted() && IsArranged(m_board))
    {
        SetActive(false);
        m_phase = kSolved;
        GetContext().variables->SetVar(kResultVariable, "game_completed");
        VovizUrozez::QuestInfo(
            L"mn_rocks minigame: All baskets arranged. Now calling Complete(false)");
        Complete(false);
    }
}

void Gameplay::StepSkip(float frameTime)
{
    // On each frame every slot is held at kSkipFading, which StepFades leaves alone, and its alpha
    // is lowered. Once any slot drops below kFaded, every slot takes its solution rock and
    // kFilled, so StepFades raises it again.
    if (m_phase == kSkipFadeOut)
    {
        bool faded = false;
        for (Basket& basket : m_board.baskets)
        {
            for (BasketSlot& slot : basket.slots)
            {
                slot.progress = 0.0f;
                slot.mode = kSkipFading;
                faded = AddAlpha(slot.layer, -kSpeed * frameTime) < kFaded || faded;
            }
        }
        if (!faded)
            return;
        for (std::int32_t b = 0; b < kBaskets; ++b)
        {
            for (std::int32_t k = 0; k < kPlaces; ++k)
            {
                BasketSlot& slot = m_board.baskets[b].slots[k];
                ShowRock(slot, b, kBasketTable[b].places[k].solution);
                slot.progress = 0.0f;
                slot.mode = kFilled;
            }
        }
        m_phase = kSkipFadeIn;
        return;
    }
    // In kSkipFadeIn, the first slot above kShown ends the skip with "skip_done".
    for (const Basket& basket : m_board.baskets)
    {
        for (const BasketSlot& slot : basket.slots)
        {
            if (slot.layer->GetSprite()->GetColor().a > kShown)
            {
                GetContext().variables->SetVar(kResultVariable, "skip_done");
                m_phase = kSkipShown;
                return;
            }
        }
    }
}

void Gameplay::StepFades(float frameTime)
{
    // Progress reaches 1 after 1/kSpeed of summed frame time; the take, put and missed-grab phases
    // wait on that.
    const float step = kSpeed * frameTime;
    for (Tongs& tongs : m_board.tongs)
    {
        tongs.progress += step;
        tongs.tongsLayer->GetSprite()->SetAlpha(1.0f);
        // kMissed tongs match neither branch and keep their current frames and rock alpha.
        if (tongs.state == kEmpty)
        {
            ShowShaderFrame(*tongs.tongsLayer, 0);
            AddAlpha(tongs.rockLayer, -step);
            ShowShaderFrame(*tongs.glowLayer, 2);
        }
        else if (tongs.state == kHolding)
        {
            ShowShaderFrame(*tongs.tongsLayer, 1);
            AddAlpha(tongs.rockLayer, step);
            ShowShaderFrame(*tongs.glowLayer, 3);
        }
        AddAlpha(tongs.glowLayer, tongs.glow ? step : -step);
    }
    for (Basket& basket : m_board.baskets)
    {
        for (BasketSlot& slot : basket.slots)
        {
            slot.progress += step;
            // Emptied slots fade out and filled ones fade in; kSkipFading slots are left to
            // StepSkip.
            if (slot.mode == kFilled)
                AddAlpha(slot.layer, step);
            else if (slot.mode == kEmptied)
                AddAlpha(slot.layer, -step);
        }
    }
}

void Gameplay::Update(bool inputBlocked)
{
    // Blocked input freezes the whole game, including fades and the skip.
    if (inputBlocked)
        return;
    const float frameTime = SceneTools::SceneFrameTime();
    const Tongs* busy = m_busyTongs >= 0 ? &m_board.tongs[m_busyTongs] : nullptr;
    switch (m_phase)
    {
    case kWaiting:
        if (*m_start == "start")
        {
            SetActive(true);
            VovizUrozez::QuestInfo(L"mn_rocks minigame: now activated from Refresh");
            m_phase = kPlaying;
        }
        break;
    case kPlaying:
        StepPlay();
        break;
    case kTongsTurning:
    case kBasketTurning:
        if (!AnyPlaying(m_phase == kTongsTurning))
            m_phase = kPlaying;
        break;
    case kTaking:
    case kPutting:
        // The busy markers are cleared only when both the tongs and the slot have reached full
        // progress.
        if (busy == nullptr || m_busySlot < 0 ||
            (busy->progress >= 1.0f &&
             m_board.baskets[m_busyBasket].slots[m_busySlot].progress >= 1.0f))
        {
            m_busyTongs = -1;
            m_busyBasket = -1;
            m_busySlot = -1;
            m_phase = kPlaying;
        }
        break;
    case kMissedGrab:
        if (busy == nullptr || busy->progress >= 1.0f)
        {
            // After the grab motion the tongs drop back to kEmpty with fresh progress, and
            // kMissedBack waits one more interval.
            if (busy != nullptr)
            {
                m_board.tongs[m_busyTongs].state = kEmpty;
                m_board.tongs[m_busyTongs].progress = 0.0f;
            }
            m_phase = kMissedBack;
        }
        break;
    case kMissedBack:
        if (busy == nullptr || busy->progress >= 1.0f)
        {
            m_busyTongs = -1;
            m_phase = kPlaying;
        }
        break;
    case kSkipFadeOut:
    case kSkipFadeIn:
        StepSkip(frameTime);
        break;
    default:
        break;
    }
    StepFades(frameTime);
}

void Gameplay::Complete(bool skipped)
{
    VovizUrozez::QuestInfo(std::wstring(L"mn_rocks minigame: overriden Complete(") +
                           (skipped ? L"1" : L"0") + L")");
    if (skipped)
    {
        // Tongs are emptied and slots set to kSkipFading, so StepSkip, not StepFades, drives their
        // fade.
        for (Tongs& tongs : m_board.tongs)
        {
            tongs.progress = 0.0f;
            tongs.state = kEmpty;
        }
        for (Basket& basket : m_board.baskets)
        {
            for (BasketSlot& slot : basket.slots)
            {
                slot.progress = 0.0f;
                slot.mode = kSkipFading;
            }
        }
        m_busyTongs = -1;
        m_busyBasket = -1;
        m_busySlot = -1;
        m_phase = kSkipFadeOut;
        SetActive(false);
    }
    MiniGameBase::Complete(skipped);
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<SpidersState>();
}

void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    // Only a SpidersState gets the board blob; any other state keeps just the base's flags.
    if (auto* own = dynamic_cast<SpidersState*>(&state))
        own->GetBlob() = WriteBoard(m_board);
}

void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const SpidersState*>(&state);
    // An empty blob was refused on loading, which said so.
    if (own == nullptr || own->GetBlob().empty())
        return;
    // On a refused blob the current board stays as it was.
    if (!ReadBoard(own->GetBlob(), m_board))
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) + L"': the saved file '" +
                                SpidersState::kFileName +
                                L"' holds no position of the game; the game starts anew.");
        return;
    }
    // After a load, every layer is stopped at its restored pose or position and given its rock's
    // shader, and progress restarts at 0.
    RestPoses();
    for (Tongs& tongs : m_board.tongs)
    {
        tongs.progress = 0.0f;
        // heldRock is checked rather than the state, so tongs that are not holding but keep a rock
        // index also get its shader.
        if (tongs.heldRock >= 0)
        {
            SetShader(*tongs.rockLayer, m_rockShaders[tongs.heldRock]);
            ShowShaderFrame(*tongs.rockLayer, 0);
        }
    }
    for (std::int32_t b = 0; b < kBaskets; ++b)
    {
        Basket& basket = m_board.baskets[b];
        RestPositions(basket);
        for (BasketSlot& slot : basket.slots)
        {
            ShowRock(slot, b, slot.rock);
            slot.progress = 0.0f;
        }
    }
}

} // namespace TheGame::Spiders
