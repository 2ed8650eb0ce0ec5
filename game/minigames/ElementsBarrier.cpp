/*
 * Runs a tile-rotation puzzle: a board maps each slot to the tile drawn there, and a button click
 * rotates the four tiles of a two-by-two block, animated before the board itself changes. Each
 * frame Update dispatches on the phase: waiting for the amulets, playing, turning, assembling
 * after a skip, or finishing, which reports completion to the base class. Tile sprites are placed
 * as offsets from each tile's home slot, so a zero offset draws the tile where the solved picture
 * wants it. GetState and SetState carry phase, timer, block, board and turn start positions in a
 * fixed-size blob.
 */
#include "game/minigames/ElementsBarrier.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/minigames/ElementsBarierState.h"
#include "game/minigames/StateFiles.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneServices.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

using VovizUrozez::Wide;
using ZephraEngine::Vector2;

namespace TheGame::ElementsBarrier
{

namespace
{

// True only when every entry lies in [0, kSlots) and none repeats, so a duplicate or out-of-range
// tile fails.
constexpr bool IsPermutationOf(const Board& board)
{
    std::array<bool, kSlots> seen{};
    for (const std::int32_t tile : board)
    {
        if (tile < 0 || tile >= kSlots || seen[tile])
            return false;
        seen[tile] = true;
    }
    return true;
}

// The start table's offsets are the ones the board gives.
constexpr bool OffsetsFollowBoard()
{
    for (std::int32_t s = 0; s < kSlots; ++s)
    {
        const std::int32_t t = kStartLayout[s];
        // The stored offset is the tile's home minus its slot in columns and rows: slot 0 holding
        // tile 5 needs (1, 1), since 0%4 - 5%4 and 0/4 - 5/4 are both -1.
        if (-kStartOffsets[s][0] != s % 4 - t % 4 || -kStartOffsets[s][1] != s / 4 - t / 4)
            return false;
    }
    return true;
}

// No quarter of the start holds its four tiles.
constexpr bool StartUnsolved()
{
    // Counts, per target element, the slots whose start tile already carries that element; a count
    // of four would mean that element starts finished.
    std::array<std::int32_t, kElements> right{};
    for (std::int32_t s = 0; s < kSlots; ++s)
        if (kTileElements[kStartLayout[s]] == kTargets[s])
            ++right[kTargets[s]];
    for (const std::int32_t count : right)
        if (count == 4)
            return false;
    return true;
}

static_assert(IsPermutationOf(kStartLayout));
static_assert(OffsetsFollowBoard());
static_assert(StartUnsolved());

// Each tile's home slot holds its element in the solved picture.
constexpr bool HomesSolved()
{
    // This makes the identity board a solution, which the skip relies on by sliding every tile to
    // a zero offset without changing the board.
    for (std::int32_t t = 0; t < kSlots; ++t)
        if (kTileElements[t] != kTargets[t])
            return false;
    return true;
}
static_assert(HomesSolved());

constexpr std::array<std::int32_t, 4> BlockSlots(std::int32_t block)
{
    // Rows are four slots wide, so block 5 covers slots 5, 6, 9 and 10.
    return {block, block + 1, block + 4, block + 5};
}

bool IsFinite(const Vector2& v)
{
    // Used on restore so NaN or infinite start positions are refused.
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

Vector2 SlotOffset(std::int32_t tile, std::int32_t slot)
{
    // Offset from the tile's home to slot: tile 5 in slot 2 gives (2%4 - 5%4, 2/4 - 5/4) = (1,
    // -1), that is (kCellWidth, -kCellHeight).
    return {static_cast<float>(slot % 4 - tile % 4) * kCellWidth,
            static_cast<float>(slot / 4 - tile / 4) * kCellHeight};
}

void TurnBlock(Board& board, std::int32_t block)
{
    const auto [tl, tr, bl, br] = BlockSlots(block);
    // Rotates the contents one place: top-right's tile goes to top-left, bottom-right's to
    // top-right, bottom-left's to bottom-right, and the old top-left tile to bottom-left.
    const std::int32_t oldTopLeft = board[tl];
    board[tl] = board[tr];
    board[tr] = board[br];
    board[br] = board[bl];
    board[bl] = oldTopLeft;
}

bool IsElementComplete(const Board& board, std::int32_t element)
{
    std::int32_t count = 0;
    // An element is complete only when four of its target slots each hold a tile of that element.
    for (std::int32_t s = 0; s < kSlots; ++s)
        if (kTargets[s] == element && kTileElements[board[s]] == element)
            ++count;
    return count == 4;
}

bool IsSolved(const Board& board)
{
    for (std::int32_t element = 0; element < kElements; ++element)
        if (!IsElementComplete(board, element))
            return false;
    return true;
}

bool IsPermutation(const Board& board)
{
    return IsPermutationOf(board);
}

bool IsBlock(std::int32_t block)
{
    for (const std::int32_t known : kBlocks)
        if (block == known)
            return true;
    return false;
}

BarrierTile::BarrierTile() = default;
BarrierTile::~BarrierTile() = default;

Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    VovizUrozez::QuestInfo(L"ElementsBarrier Minigame started");
    // Each button has three layers by suffix: _n, whose control gives the hover test, _s, faded in
    // on hover, and _u, faded in while hovered with MOUSE1 held.
    for (std::size_t b = 0; b < kButtons.size(); ++b)
    {
        const std::string name = kButtons[b].name;
        m_buttons[b] = {&FindSpriteLayer(name + "_n"), &FindSpriteLayer(name + "_s"),
                        &FindSpriteLayer(name + "_u")};
    }
    for (std::int32_t t = 0; t < kSlots; ++t)
    {
        const std::string path = kTileLayers[t];
        // The inner sprite's layer is a child named after the last path segment minus its last two
        // characters: "x/ab12" gives "x/ab12/ab".
        const std::string last = path.substr(path.rfind('/') + 1);
        auto tile = std::make_unique<BarrierTile>();
        tile->base = FindSpriteLayer(path).GetSprite();
        tile->inner = FindSpriteLayer(path + "/" + last.substr(0, last.size() - 2)).GetSprite();
        tile->element = kTileElements[t];
        tile->index = t;
        m_tiles[t] = std::move(tile);
    }
    for (std::int32_t e = 0; e < kElements; ++e)
        m_glows[e] = &FindSpriteLayer(kGlows[e]);
    m_whirligigLight = &FindSpriteLayer(kWhirligigLight);
    // The picture follows the board, whatever positions the scene restored.
    PlaceTiles();
    // Stays inactive until the waiting phase sees all amulets.
    SetSoftReset(true);
    SetActive(false);
}

Gameplay::~Gameplay() = default;

void Gameplay::PlaceTiles()
{
    // Tile m_board[s] is shifted from its home to slot s, so the picture matches the board.
    for (std::int32_t s = 0; s < kSlots; ++s)
        m_tiles[m_board[s]]->base->SetPosition(SlotOffset(m_board[s], s));
}

void Gameplay::FadeInner(float frameTime)
{
    for (std::int32_t s = 0; s < kSlots; ++s)
    {
        const BarrierTile& tile = *m_tiles[m_board[s]];
        // During assembly every inner sprite fades in, since the tiles are sliding home.
        const bool right = tile.element == kTargets[s] || m_phase == kAssembling;
        tile.inner->AddAlpha((right ? kFadeSpeed : -kFadeSpeed) * frameTime);
    }
}

bool Gameplay::CheckElements(float frameTime)
{
    // Glows and the whirligig light are cleared first, so only elements complete now end up
    // glowing.
    for (SceneTools::SceneLayer* layer : m_glows)
        layer->GetSprite()->SetAlpha(0.0f);
    m_whirligigLight->GetSprite()->SetAlpha(0.0f);
    FadeInner(frameTime);
    bool any = false;
    bool all = true;
    for (std::int32_t e = 0; e < kElements; ++e)
    {
        const bool complete = IsElementComplete(m_board, e);
        if (complete)
            m_glows[e]->GetSprite()->SetAlpha(1.0f);
        any = any || complete;
        all = all && complete;
    }
    // The sound plays whenever any element is complete after the check, not only when one newly
    // completes.
    if (any)
        PlaySound(kCompleteSound);
    return all;
}

void Gameplay::UpdateButtons(float frameTime, bool clicked)
{
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    // Without a controls instance nothing counts as held.
    const bool held = input != nullptr && input->IsKeyPressed("MOUSE1");
    if (clicked)
        PlaySound(kRotateSound);
    std::int32_t selected = -1;
    for (std::size_t b = 0; b < kButtons.size(); ++b)
    {
        const bool over = m_buttons[b][0]->GetControl()->IsHovered();
        const float step = kFadeSpeed * frameTime;
        m_buttons[b][1]->GetSprite()->AddAlpha(over ? step : -step);
        m_buttons[b][2]->GetSprite()->AddAlpha(over && held ? step : -step);
        // If several buttons report hover, the last in kButtons order wins.
        if (clicked && over)
            selected = kButtons[b].block;
    }
    if (selected < 0)
        return;
    m_turningBlock = selected;
    m_timer = 0.0f;
    m_phase = kTurning;
    const auto slots = BlockSlots(selected);
    // Starts are stored in top-left, top-right, bottom-left, bottom-right order, the order
    // PlaceTurning unpacks them in.
    for (std::size_t i = 0; i < slots.size(); ++i)
        m_turnStart[i] = m_tiles[m_board[slots[i]]]->base->GetPosition();
}

void Gameplay::PlaceTurning(float u)
{
    // The bow is zero at u = 0 and u = 1 and largest at u = 0.5, so each tile swings off its
    // straight path mid-turn.
    const float b = std::sin(u * std::numbers::pi_v<float>) * -kBow;
    const auto [tl, tr, bl, br] = BlockSlots(m_turningBlock);
    const auto& [startTL, startTR, startBL, startBR] = m_turnStart;
    // Each tile moves one cell toward the slot TurnBlock gives it: top-left's to bottom-left,
    // top-right's to top-left, bottom-left's to bottom-right, bottom-right's to top-right.
    m_tiles[m_board[tl]]->base->SetPosition({startTL.x + b, startTL.y + kCellHeight * u});
    m_tiles[m_board[tr]]->base->SetPosition({startTR.x - kCellWidth * u, startTR.y + b});
    m_tiles[m_board[bl]]->base->SetPosition({startBL.x + kCellWidth * u, startBL.y - b});
    m_tiles[m_board[br]]->base->SetPosition({startBR.x - b, startBR.y - kCellHeight * u});
}

void Gameplay::UpdateTurn(float frameTime)
{
    m_timer += frameTime;
    // The last frame clamps the timer so the final pose uses exactly kTurnTime; the board changes
    // only then.
    const bool ended = m_timer > kTurnTime;
    if (ended)
        m_timer = kTurnTime;
    PlaceTurning(m_timer * 2.0f);
    if (ended)
    {
        m_phase = kPlaying;
        TurnBlock(m_board, m_turningBlock);
        m_timer = 0.0f;
        if (CheckElements(frameTime))
            m_phase = kFinishing;
    }
    if (m_phase != kFinishing)
        UpdateButtons(frameTime, false);
}

void Gameplay::UpdateAssembly(float frameTime)
{
    m_timer += frameTime;
    bool allHome = true;
    for (const auto& tile : m_tiles)
    {
        // Positions are offsets from home, so each tile walks straight toward zero: at (30, 40)
        // with a step of 10, the distance is 50 and it moves to (24, 32).
        const Vector2 at = tile->base->GetPosition();
        const float distance = at.Length();
        const float step = kSkipSpeed * frameTime;
        // Within sqrt 2 or one step of home the tile snaps to zero instead of stepping past it.
        if (distance < std::numbers::sqrt2_v<float> || distance <= step)
            tile->base->SetPosition({0.0f, 0.0f});
        else
        {
            tile->base->SetPosition(at - at * (step / distance));
            allHome = false;
        }
    }
    // Assembly also ends after kSkipTime with tiles still away; restoring a skipped finishing
    // phase puts them home.
    if (allHome || m_timer > kSkipTime)
    {
        // Kept within the range a restore accepts: the last frame overshoots.
        m_timer = std::min(m_timer, kSkipTime);
        m_phase = kFinishing;
    }
}

void Gameplay::Update(bool inputBlocked)
{
    // Blocked input freezes the whole minigame for the frame, fades included.
    if (inputBlocked)
        return;
    const float frameTime = SceneTools::SceneFrameTime();
    FadeInner(frameTime);
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    switch (m_phase)
    {
    case kWaiting:
    {
        bool shown = true;
        for (std::int32_t a = 0; a < kAmulets; ++a)
            shown = shown && m_buttons[a][0]->GetControl()->GetOwnAlpha() > kAmuletShown;
        if (!shown)
            break;
        VovizUrozez::QuestInfo(L"All 4 amulets inserted");
        SetActive(true);
        SetCursorOwner(true);
        m_phase = kPlaying;
        break;
    }
    case kPlaying:
        UpdateButtons(frameTime, input != nullptr && input->IsKeyPressedOnce("MOUSE1"));
        break;
    case kTurning:
        UpdateTurn(frameTime);
        break;
    case kAssembling:
        UpdateAssembly(frameTime);
        break;
    case kFinishing:
        // The phase stays finishing, so this guard keeps completion from being reported again each
        // frame.
        if (IsCompleted())
            break;
        m_whirligigLight->GetSprite()->SetAlpha(1.0f);
        SetCursorName("default");
        SetCursorOwner(false);
        // Calls the base directly, so this class's Complete, which starts assembly on a skip, is
        // not re-entered.
        MiniGameBase::Complete(m_skipRecorded);
        break;
    default:
        break;
    }
}

void Gameplay::Complete(bool skipped)
{
    // A normal completion only records the flag; a skip switches to assembly with a fresh timer.
    m_skipRecorded = skipped;
    if (!skipped)
        return;
    m_phase = kAssembling;
    m_timer = 0.0f;
}

void Gameplay::SoftReset()
{
    VovizUrozez::QuestInfo(L"Reset ElementsBarrier Minigame");
    // Back to the start layout, waiting for the amulets again.
    m_board = kStartLayout;
    PlaceTiles();
    CheckElements(SceneTools::SceneFrameTime());
    SetActive(false);
    m_phase = kWaiting;
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<ElementsBarierState>();
}

void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    // A skip still assembling completes as skipped after a restart.
    if (m_skipRecorded)
        state.SetSkipped(true);
    auto* own = dynamic_cast<ElementsBarierState*>(&state);
    if (own == nullptr)
        return;
    std::vector<std::uint8_t>& blob = own->GetBlob();
    blob.clear();
    StateBlobWriter writer(blob);
    // Field order must match SetState's reads; the fourth integer is always written as zero.
    writer.PutInt(m_phase);
    writer.PutFloat(m_timer);
    writer.PutInt(m_turningBlock);
    writer.PutInt(0);
    for (const std::int32_t tile : m_board)
        writer.PutInt(tile);
    for (const Vector2& start : m_turnStart)
    {
        writer.PutFloat(start.x);
        writer.PutFloat(start.y);
    }
}

void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const ElementsBarierState*>(&state);
    // Another state type or an empty blob keeps the current position, with only the base's flags
    // restored.
    if (own == nullptr || own->GetBlob().empty())
        return;
    StateBlobReader reader(own->GetBlob());
    std::int32_t phase = -1;
    float timer = -1.0f;
    std::int32_t block = -1;
    std::int32_t zero = 0;
    Board board{};
    std::array<Vector2, 4> starts{};
    // The size check comes first, so a blob of the wrong length fails before any read.
    bool valid = own->GetBlob().size() == kStateSize && reader.GetInt(phase) &&
                 reader.GetFloat(timer) && reader.GetInt(block) && reader.GetInt(zero);
    for (std::int32_t& tile : board)
        valid = valid && reader.GetInt(tile);
    for (Vector2& start : starts)
        valid = valid && reader.GetFloat(start.x) && reader.GetFloat(start.y) && IsFinite(start);
    valid = valid &&
            (phase == kWaiting || phase == kPlaying || phase == kTurning || phase == kAssembling ||
             phase == kFinishing) &&
            IsBlock(block) && IsPermutation(board) && timer >= 0.0f && timer <= kSkipTime;
    if (!valid)
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) +
                                L"': the saved position is damaged; the game starts anew.");
        return;
    }
    m_phase = phase;
    m_timer = timer;
    m_turningBlock = block;
    m_board = board;
    m_turnStart = starts;
    // A saved assembling phase always counts as a skip, whatever the flags say.
    m_skipRecorded = phase == kAssembling || state.IsSkipped();
    // Tiles at home show the solved picture; otherwise they follow the board.
    const bool home = phase == kAssembling || (phase == kFinishing && m_skipRecorded);
    if (home)
        for (const auto& tile : m_tiles)
            tile->base->SetPosition({0.0f, 0.0f});
    else
        PlaceTiles();
    // A restored turn may carry a timer up to kSkipTime, so it is clamped to kTurnTime before the
    // pose is replayed from the saved starts.
    if (phase == kTurning)
        PlaceTurning(std::min(m_timer, kTurnTime) * 2.0f);
}

} // namespace TheGame::ElementsBarrier
