/*
 * Runs a 21-piece jigsaw. The constructor reads a layout file of start positions and makes two
 * sprites per piece on a board window. Each frame, Update drives every piece through a small state
 * machine in UpdatePiece and hands mouse clicks to Click. Click either picks up the topmost
 * hovered piece or drops the one in m_held, which is the single piece following the cursor. Enter
 * sets up each state's fields as the state begins, and MoveHome drives both snaps and flights
 * after a skip. GetState and SetState store and restore the set of placed pieces.
 */
#include "game/minigames/MirrorPuzzle.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/minigames/MiniGameConfigFile.h"
#include "game/minigames/MirrorPuzzleState.h"
#include "quests/QuestLog.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"

using VovizUrozez::Wide;
using ZephraEngine::Vector2;

namespace TheGame::MirrorPuzzle
{

namespace
{

// Per second: a return takes 0.2 s, a snap 0.04 s, settling 0.4 s and a
// flight home one second.
constexpr float kReturnSpeed = 5.0f;
constexpr float kSnapSpeed = 25.0f;
constexpr float kGlowSpeed = 2.5f;
constexpr float kFlightSpeed = 1.0f;
// Seconds between the starts of successive flights home after a skip; the k-th flying piece waits
// 0.2·k s.
constexpr float kFlightGap = 0.2f;
// Brightness a settling piece starts from; it rises linearly to full as glow goes from 0 to 1.
constexpr float kSettleDim = 0.65f;
// Progress above this counts as finished, so a float that stops just short of 1 still ends the
// move; the progress is then set to exactly 1.
constexpr float kDone = 0.9999f;

// Steps a 0-to-1 progress value and keeps it in range; for example, 0.9 plus 0.25 gives 1, not
// 1.15.
float Advance(float value, float delta)
{
    return std::clamp(value + delta, 0.0f, 1.0f);
}

void SetShown(GameTools::Sprite2D& sprite, bool shown)
{
    sprite.GetControl()->SetVisible(shown);
}

} // namespace

Piece::Piece() = default;
Piece::~Piece() = default;

// Children are read in document order, so the i-th child gives piece i its start; pieces with no
// child keep an empty optional.
Gameplay::Layout Gameplay::ReadLayout(GameTools::XMLNode<char>& root, std::wstring& fault)
{
    Layout layout;
    const auto pieces = root.GetElementChildren();
    if (pieces.size() > static_cast<std::size_t>(kPieces))
        VovizUrozez::QuestWarning(L"Mirror puzzle layout: " + std::to_wstring(pieces.size()) +
                                  L" pieces given, the ones past 21 are ignored.");
    const std::size_t count = std::min(pieces.size(), static_cast<std::size_t>(kPieces));
    for (std::size_t i = 0; i < count; ++i)
    {
        const char* value = pieces[i]->GetAttribute("value");
        if (value == nullptr)
        {
            fault = L"gives piece " + std::to_wstring(i + 1) + L" no 'value'!";
            // A piece without a value abandons the whole layout; the caller passes the fault to
            // Check, which aborts.
            return {};
        }
        float xy[2] = {0.0f, 0.0f};
        ZephraEngine::ParseFloats(value, xy, 2);
        layout[i] = Vector2{xy[0], xy[1]};
    }
    return layout;
}

Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    Layout layout;
    // The layout is read before any window or sprite exists, so a bad file aborts before the board
    // is built.
    ReadConfiguration(layout);

    ZephraEngine::GUIManager& gui = *ZephraEngine::GUIManager::instance;
    // The board spans the minigame window from its origin; pieces are parented to it, so piece
    // positions and home are in board coordinates.
    m_board = gui.CreateGUIWindow({0.0f, 0.0f}, GetWindow()->GetSize(), nullptr, nullptr, nullptr);
    m_board->SetParent(GetWindow());

    GameTools::TexturePack* pack = GetContext().locationData->GetTexturePack(kTexturePack);
    for (std::int32_t i = 0; i < kPieces; ++i)
    {
        auto piece = std::make_unique<Piece>();
        piece->index = i;
        piece->name = "piece" + std::to_string(i + 1);
        piece->sprite = std::make_unique<GameTools::Sprite2D>(pack, piece->name);
        // Each piece has a loose sprite named pieceN and a placed sprite named pieceN_1; the
        // placed one stays at alpha 0 until the piece enters the placed state.
        piece->placedSprite = std::make_unique<GameTools::Sprite2D>(pack, piece->name + "_1");
        for (GameTools::Sprite2D* sprite : {piece->sprite.get(), piece->placedSprite.get()})
        {
            sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
            sprite->GetControl()->SetParent(m_board);
        }
        piece->placedSprite->SetAlpha(0.0f);
        // Home is taken from the sprite's initial position before the layout moves it, so the
        // layout only changes where a piece starts, never where it belongs.
        piece->home = piece->sprite->GetPosition();
        // Levels run from 50 for index 0 (0 + 1 + 49) to 70 for index 20, giving each loose piece
        // its own level.
        piece->sprite->GetControl()->SetLayer(i + 1 + kLevelBase);
        Enter(*piece, PIECE_SHOWN);
        VovizUrozez::QuestInfo(L"Popping piece :" + Wide(piece->name));
        if (layout[i])
            piece->sprite->SetPosition(*layout[i]);
        m_pieces.push_back(std::move(piece));
    }
    // Kept as a pointer and read every frame in Update, so a change to the variable takes effect
    // without looking it up again.
    m_activate = &GetContext().variables->GetOrCreateVar(kActivateVariable);
}

Gameplay::~Gameplay()
{
    // Pieces are cleared first so their sprites go while the board they are parented to still
    // exists.
    m_pieces.clear();
    SceneTools::ReleaseGUIWindow(m_board);
}

void Gameplay::ReadConfiguration(Layout& layout) const
{
    // A missing config element or attribute aborts before any file is opened.
    GameTools::XMLNode<char>* config = GetContext().node->GetChild("config");
    const char* name = config != nullptr ? config->GetAttribute("layout_file_name") : nullptr;
    if (name == nullptr)
        VovizUrozez::QuestAbort(L"Mini game '" + Wide(GetName()) +
                                L"' has no 'config' element with a 'layout_file_name'!");
    const MiniGameConfigFile file(GetName(), L"layout", name);
    std::wstring fault;
    layout = ReadLayout(file.Root(), fault);
    file.Check(fault);
}

// Gives where the sprite's origin must be for the grabbed point to stay under the cursor: the
// cursor in board coordinates minus the grab offset.
Vector2 Gameplay::CursorOnBoard(const Piece& piece) const
{
    return ZephraEngine::GUIManager::instance->GetCursorPosition() -
           m_board->GetAbsolutePosition() - piece.grab;
}

void Gameplay::Enter(Piece& piece, std::int32_t state)
{
    piece.state = state;
    GameTools::Sprite2D& sprite = *piece.sprite;
    switch (state)
    {
    case PIECE_SHOWN:
        piece.snapT = 0.0f;
        SetShown(sprite, true);
        break;
    case PIECE_HELD:
        // grab is set first because CursorOnBoard subtracts it. pickUp is then cursor − board −
        // (cursor − sprite) = sprite − board, which is the piece's board position at the moment it
        // was seized.
        piece.grab =
            ZephraEngine::GUIManager::instance->GetCursorPosition() - sprite.GetAbsolutePosition();
        piece.pickUp = CursorOnBoard(piece);
        break;
    case PIECE_RETURNING:
        piece.returnT = 0.0f;
        // A return starts at the drop point and lerps back to pickUp in UpdatePiece.
        piece.from = CursorOnBoard(piece);
        break;
    case PIECE_SNAPPING:
        piece.snapT = 0.0f;
        piece.from = CursorOnBoard(piece);
        break;
    case PIECE_SETTLING:
        piece.glow = 0.0f;
        // Its level drops to its index (0 to 20), which is below every loose piece at 50 or above,
        // so loose pieces draw over placed ones.
        sprite.GetControl()->SetLayer(piece.index);
        break;
    case PIECE_PLACED:
        SetShown(sprite, false);
        // The loose sprite hides and the placed art takes over at full alpha.
        piece.placedSprite->SetAlpha(1.0f);
        sprite.GetControl()->SetLayer(piece.index);
        break;
    case PIECE_FLYING_HOME:
        // From where it lies, fully shown: it is already on the board.
        piece.from = sprite.GetPosition();
        SetShown(sprite, true);
        sprite.SetAlpha(1.0f);
        // delay has already been set by Complete; the wait and the progress restart here.
        piece.waited = 0.0f;
        piece.snapT = 0.0f;
        break;
    default:
        break;
    }
}

void Gameplay::MoveHome(Piece& piece, float step)
{
    // On completion it enters settling in this same frame, and the position below is still
    // written, exactly at home with snapT 1.
    piece.snapT = Advance(piece.snapT, step);
    if (piece.snapT > kDone)
    {
        piece.snapT = 1.0f;
        Enter(piece, PIECE_SETTLING);
    }
    piece.sprite->SetPosition(Vector2::Lerp(piece.from, piece.home, piece.snapT));
    // Flights call this with step 0 while they wait, which keeps the piece visible where it lies.
    SetShown(*piece.sprite, true);
}

void Gameplay::UpdatePiece(Piece& piece, float frameTime)
{
    GameTools::Sprite2D& sprite = *piece.sprite;
    switch (piece.state)
    {
    case PIECE_SHOWN:
        // Set directly rather than through Enter, so a shown piece becomes lying after one frame
        // with no further setup.
        piece.state = PIECE_LYING;
        break;
    case PIECE_HELD:
        sprite.SetPosition(CursorOnBoard(piece));
        break;
    case PIECE_RETURNING:
        // At speed 5 and 60 frames per second, returnT grows by about 0.083 per frame and reaches
        // 1 after 12 frames.
        piece.returnT = Advance(piece.returnT, kReturnSpeed * frameTime);
        if (piece.returnT > kDone)
        {
            piece.returnT = 1.0f;
            // Set directly, so the piece ends lying at pickUp with no Enter side effects.
            piece.state = PIECE_LYING;
        }
        sprite.SetPosition(Vector2::Lerp(piece.from, piece.pickUp, piece.returnT));
        break;
    case PIECE_SNAPPING:
        MoveHome(piece, kSnapSpeed * frameTime);
        break;
    case PIECE_SETTLING:
    {
        piece.glow = Advance(piece.glow, kGlowSpeed * frameTime);
        if (piece.glow > kDone)
        {
            piece.glow = 1.0f;
            Enter(piece, PIECE_PLACED);
        }
        // c goes from 0.65 at glow 0 to 1 at glow 1; at glow 0.5 it is 0.5 + 0.65·0.5 = 0.825.
        const float c = piece.glow + kSettleDim * (1.0f - piece.glow);
        sprite.SetColor({c, c, c, 1.0f});
        break;
    }
    case PIECE_FLYING_HOME:
        piece.waited += frameTime;
        // Until waited exceeds delay the step is 0. For example, the third flying piece (delay
        // 0.4) starts after 0.4 s and lands one second later.
        MoveHome(piece, piece.waited > piece.delay ? kFlightSpeed * frameTime : 0.0f);
        break;
    default:
        break;
    }
}

void Gameplay::Click()
{
    // A click while a piece is held only drops that piece; no other piece can be picked up in the
    // same click.
    if (m_held != nullptr)
    {
        Piece& piece = *m_held;
        const Vector2 lies = CursorOnBoard(piece);
        // The distance is from where the sprite's origin would lie to home; anything under 20
        // units snaps.
        if ((lies - piece.home).Length() < kSnapDistance)
        {
            PlaySound(kPlaceSound);
            Enter(piece, PIECE_SNAPPING);
        }
        else
        {
            PlaySound(kPutSound);
            const ZephraEngine::GUIWindow* area = GetContext().clickAreaWindow;
            if (area != nullptr && area->IsHovered())
                piece.state = PIECE_LYING;
            else
                Enter(piece, PIECE_RETURNING);
        }
        // Closing was blocked from the pick-up until this drop.
        SetAllowToClose(true);
        m_held = nullptr;
        return;
    }

    Piece* top = nullptr;
    for (const auto& piece : m_pieces)
    {
        // Only loose pieces under the cursor compete, and the highest drawing level wins, so the
        // click takes the piece drawn on top.
        if (piece->state == PIECE_SETTLING || piece->state == PIECE_PLACED ||
            !piece->sprite->GetControl()->IsHovered())
            continue;
        if (top == nullptr ||
            piece->sprite->GetControl()->GetLayer() > top->sprite->GetControl()->GetLayer())
            top = piece.get();
    }
    if (top == nullptr)
        return;
    const std::int32_t level = top->sprite->GetControl()->GetLayer();
    // Every piece above the chosen one moves down one level, keeping levels distinct. For example,
    // picking the piece at 55 shifts pieces at 56 to 70 down to 55 to 69, and the picked piece
    // then goes to 70.
    for (const auto& piece : m_pieces)
    {
        ZephraEngine::GUIWindow& control = *piece->sprite->GetControl();
        if (control.GetLayer() > level)
            control.SetLayer(control.GetLayer() - 1);
    }
    top->sprite->GetControl()->SetLayer(kPieces + kLevelBase);
    m_held = top;
    Enter(*top, PIECE_HELD);
    // Closing stays blocked until the piece is dropped or the game is skipped.
    SetAllowToClose(false);
    PlaySound(kPickSound);
}

void Gameplay::Update(bool inputBlocked)
{
    // Blocked input freezes the whole puzzle, animations included.
    if (inputBlocked)
        return;
    // Until the variable reads "1", the puzzle gives up the cursor and does no per-frame work.
    if (*m_activate != "1")
    {
        SetActive(false);
        SetCursorOwner(false);
        return;
    }
    SetActive(!IsCompleted());
    SetCursorOwner(!IsCompleted());
    SetCursorName("default");
    const float frameTime = SceneTools::SceneFrameTime();
    // solved is judged from each piece's state before its own update this frame, so a piece placed
    // now counts on the next frame.
    bool solved = true;
    for (const auto& piece : m_pieces)
    {
        if (piece->state != PIECE_PLACED)
        {
            solved = false;
            // The finger cursor shows over any piece not yet placed; otherwise it stays default.
            if (piece->sprite->GetControl()->IsHovered())
                SetCursorName("finger");
        }
        UpdatePiece(*piece, frameTime);
    }
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    // Clicks are ignored once the game is completed.
    if (input != nullptr && input->IsKeyPressedOnce("MOUSE1") && !IsCompleted())
        Click();
    // IsCompleted guards this, so a solved puzzle reports completion only once.
    if (solved && !IsCompleted())
        Complete(false);
}

void Gameplay::Complete(bool skipped)
{
    // The base records the completion first; only a skip needs the extra steps below.
    MiniGameBase::Complete(skipped);
    if (!skipped)
        return;
    // A held piece is let go; its state is still held, so it joins the flight home from where it
    // hangs.
    if (m_held != nullptr)
    {
        m_held = nullptr;
        SetAllowToClose(true);
    }
    // k counts only the pieces that fly, so their delays are 0, 0.2, 0.4 s and so on, with no gaps
    // for pieces already home.
    std::int32_t k = 0;
    for (const auto& piece : m_pieces)
    {
        if (piece->state == PIECE_SETTLING || piece->state == PIECE_PLACED ||
            piece->state == PIECE_FLYING_HOME)
            continue;
        piece->delay = kFlightGap * static_cast<float>(k++);
        Enter(*piece, PIECE_FLYING_HOME);
    }
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<MirrorPuzzleState>();
}

void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    // Any other state type gets only the base flags.
    auto* own = dynamic_cast<MirrorPuzzleState*>(&state);
    if (own == nullptr)
        return;
    std::vector<std::int32_t>& placed = own->GetPlaced();
    placed.clear();
    // A piece on its way home after a skip is as good as in place.
    for (const auto& piece : m_pieces)
        if (piece->state == PIECE_SETTLING || piece->state == PIECE_PLACED ||
            piece->state == PIECE_FLYING_HOME)
            placed.push_back(piece->index);
}

void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const MirrorPuzzleState*>(&state);
    if (own == nullptr)
        return;
    const std::vector<std::int32_t>& placed = own->GetPlaced();
    // One out-of-range index rejects the whole list, so a damaged file places nothing. A duplicate
    // index passes and places the same piece again, with the same result.
    if (std::any_of(placed.begin(), placed.end(),
                    [](std::int32_t index) { return index < 0 || index >= kPieces; }))
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) +
                                L"': the saved position is damaged; the game starts anew.");
        return;
    }
    for (const std::int32_t index : placed)
        Enter(*m_pieces[index], PIECE_PLACED);
}

} // namespace TheGame::MirrorPuzzle
