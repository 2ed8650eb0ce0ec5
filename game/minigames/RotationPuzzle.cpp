/*
 * Runs the rotation puzzle each frame: Update reads the activation variable, animates every piece,
 * and then, while the game is active, turns mouse input into drags, quarter turns and snaps. Each
 * Piece owns a GUI window that holds four sprites, and the window's position is the piece's
 * position. ApplyTransform must run again after any move or angle change, because the drawn
 * transform is built from that position. m_pieces owns the pieces in configuration order, while
 * m_hiddenPieces, m_drawOrder, m_dragged, m_turning and m_hovered only point into it. Save states
 * hold one record per piece in that same order.
 */
#include "game/minigames/RotationPuzzle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/Matrix4.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/minigames/MiniGameConfigFile.h"
#include "game/minigames/RotationPuzzleState.h"
#include "quests/QuestLog.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"

using VovizUrozez::Wide;
using ZephraEngine::Matrix4;
using ZephraEngine::Vector2;

namespace TheGame::RotationPuzzle
{

namespace
{

// Per second: a turn and a snap take a third of a second, a flight home
// one second, a fade a quarter.
constexpr float kTurnSpeed = 3.0f;
constexpr float kSnapSpeed = 3.0f;
constexpr float kFlightSpeed = 1.0f;
constexpr float kFadeSpeed = 4.0f;
// Progress counts as finished past this value, so float steps that stop just short of 1 still end
// the animation on that frame.
constexpr float kDone = 0.9999f;
// Degrees per rotation step, so rotations 0 to 3 are drawn at 0, 90, 180 and 270.
constexpr float kQuarter = 90.0f;
constexpr float kPi = 3.1415927f;
// Sprite layers inside the piece window: glow and light at 100 and 101, the on-place mark at 1.
constexpr std::int32_t kGlowLevel = 100;
constexpr std::int32_t kLightLevel = 101;
constexpr std::int32_t kOnPlaceLevel = 1;
const ZephraEngine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

float Advance(float value, float delta)
{
    // Clamping keeps progress within 0 to 1 when a long frame overshoots; for example 0.8 + 0.5
    // gives 1.
    return std::clamp(value + delta, 0.0f, 1.0f);
}

// Moves progress on by step, at most to 1; true on the frame it gets
// there (from then on the animation is over).
bool Progress(float& progress, float step)
{
    // An animation that has already finished reports false, so the caller's state change happens
    // on one frame only.
    if (progress >= 1.0f)
        return false;
    progress = Advance(progress, step);
    if (progress <= kDone)
        return false;
    progress = 1.0f;
    return true;
}

// Quadratic Bezier: t 0 gives from and t 1 gives to, and the curve bends toward control without
// passing through it; at t 0.5 the weights are 0.25, 0.5 and 0.25.
Vector2 Bezier(const Vector2& from, const Vector2& control, const Vector2& to, float t)
{
    const float u = 1.0f - t;
    return from * (u * u) + control * (2.0f * u * t) + to * (t * t);
}

Matrix4 Translation(const Vector2& offset)
{
    return Matrix4::Translation({offset.x, offset.y, 0.0f});
}

// Alpha rises or falls by 4 per second, so a full fade takes a quarter second.
void Fade(GameTools::Sprite2D& sprite, bool in, float frameTime)
{
    sprite.AddAlpha((in ? kFadeSpeed : -kFadeSpeed) * frameTime);
}

// The value's leading decimal number, as the scene scripts write it; 0 for
// none.
long LeadingNumber(const std::string& text)
{
    // strtol skips leading white space and reads an optional sign, so "3rd" gives 3 and " -2"
    // gives -2, which Activate ignores.
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace

Piece::Piece() = default;

// The sprites, whose controls MakePiece parented to the window, are released before the window
// itself.
Piece::~Piece()
{
    image.reset();
    glowSprite.reset();
    lightSprite.reset();
    onPlaceSprite.reset();
    SceneTools::ReleaseGUIWindow(window);
}

// Strict distance test, and only for an upright piece: with placeRadius 10, a window 10 units off
// its right place does not snap, while one 9.9 off does if rotation is 0.
bool Gameplay::Snaps(const Vector2& at, const Vector2& rightPlace, std::int32_t rotation,
                     float placeRadius)
{
    return (rightPlace - at).Length() < placeRadius && rotation == 0;
}

// Example: value 5, lo 10, hi 8 gives min 5 and then max 10.
float Gameplay::KeepWithin(float value, float lo, float hi)
{
    return std::max(lo, std::min(value, hi));
}

// Checks run in order and the first failure is returned, with pieces numbered from 1. placed must
// be 0 or 1, rotation must be 0 to 3 (and 0 when pieces do not turn), and both coordinates must be
// finite, so a NaN or an infinity never reaches a window position.
std::wstring Gameplay::CheckRecords(const std::vector<PieceRecord>& records, std::size_t pieceCount,
                                    bool needRotation)
{
    if (records.size() != pieceCount)
        return L"it holds " + std::to_wstring(records.size()) + L" pieces, not " +
               std::to_wstring(pieceCount);
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        const PieceRecord& record = records[i];
        const std::wstring piece = L"piece " + std::to_wstring(i + 1);
        if (record.placed > 1)
            return piece + L" has the placed flag " + std::to_wstring(record.placed);
        if (record.rotation < 0 || record.rotation > 3)
            return piece + L" has the rotation " + std::to_wstring(record.rotation);
        if (!needRotation && record.rotation != 0)
            return piece + L" is turned, while pieces do not turn";
        if (!std::isfinite(record.x) || !std::isfinite(record.y))
            return piece + L" lies nowhere";
    }
    return {};
}

// The configuration must be read first, because the activation variable, the texture pack and the
// piece list all come from it. Pieces are made in configuration order, so a piece's index in
// m_pieces is its configuration index. The game starts inactive and without the cursor until
// Activate sees "done".
Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    ReadConfiguration();
    // The pointer is kept and read again each frame by Activate, so scene scripts steer the game
    // by writing this variable.
    m_activation = &GetContext().variables->GetOrCreateVar(m_config.activationVariable);
    GameTools::TexturePack* pack = GetContext().locationData->GetTexturePack(m_config.packName);
    for (std::size_t i = 0; i < m_config.pieces.size(); ++i)
        MakePiece(m_config.pieces[i], pack, static_cast<std::int32_t>(i));
    SetActive(false);
    SetCursorOwner(false);
}

// The two pointer lists are cleared before m_pieces, which owns the pieces they point to.
Gameplay::~Gameplay()
{
    m_drawOrder.clear();
    m_hiddenPieces.clear();
    m_pieces.clear();
}

void Gameplay::ReadConfiguration()
{
    // A missing attribute aborts the quest, naming the game; a fault from Read is handed to Check
    // along with the game name and the file.
    const char* name = GetContext().node->GetAttribute("config_file_name");
    if (name == nullptr)
        VovizUrozez::QuestAbort(L"Mini game '" + Wide(GetName()) + L"' has no 'config_file_name'!");
    const MiniGameConfigFile file(GetName(), L"configuration", name);
    std::wstring fault;
    m_config = Configuration::Read(file.Root(), fault);
    file.Check(fault);
}

// The image sprite's position as loaded from the pack becomes the right place, and the image
// itself moves to the window origin. All four sprites are parented to the piece window, so moving
// the window moves the whole piece. The overlays start transparent, and UpdatePiece fades them by
// the hover, lit and placed flags. Window layers start at index + 1, matching order = index, until
// SortDrawOrder renumbers them.
void Gameplay::MakePiece(const PieceEntry& entry, GameTools::TexturePack* pack, std::int32_t index)
{
    auto piece = std::make_unique<Piece>();
    piece->window = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(GetWindow());
    piece->window->SetLayer(1);
    piece->image = std::make_unique<GameTools::Sprite2D>(pack, entry.image);
    piece->glowSprite = std::make_unique<GameTools::Sprite2D>(pack, entry.glow);
    piece->lightSprite = std::make_unique<GameTools::Sprite2D>(pack, entry.light);
    piece->onPlaceSprite = std::make_unique<GameTools::Sprite2D>(pack, entry.onPlace);
    piece->rightPlace = piece->image->GetPosition();
    for (GameTools::Sprite2D* sprite : {piece->image.get(), piece->glowSprite.get(),
                                        piece->lightSprite.get(), piece->onPlaceSprite.get()})
    {
        sprite->SetColor(kWhite);
        sprite->GetControl()->SetParent(piece->window);
        if (sprite != piece->image.get())
        {
            // Overlays keep their layout relative to the image: an image at (200, 150) and a glow
            // at (195, 145) leave the glow at (-5, -5) inside the window.
            sprite->SetPosition(sprite->GetPosition() - piece->rightPlace);
            sprite->SetAlpha(0.0f);
        }
    }
    piece->glowSprite->GetControl()->SetLayer(kGlowLevel);
    piece->lightSprite->GetControl()->SetLayer(kLightLevel);
    piece->onPlaceSprite->GetControl()->SetLayer(kOnPlaceLevel);
    piece->image->SetPosition({0.0f, 0.0f});
    piece->shown = entry.shown;
    // A hidden piece starts fully transparent; UpdatePiece fades its window in once shown becomes
    // true.
    piece->window->SetAlpha(piece->shown ? 1.0f : 0.0f);
    piece->rotation = entry.startRotation;
    piece->angle = kQuarter * static_cast<float>(piece->rotation);
    piece->window->SetLayer(index + 1);
    piece->order = index;
    // Sets the start position and builds the turned transform for the start rotation in one step.
    MoveWindow(*piece, entry.startPosition);
    // Only pieces hidden at the start are listed, in configuration order, and Activate's numbers
    // count within this list.
    if (!piece->shown)
        m_hiddenPieces.push_back(piece.get());
    m_drawOrder.push_back(piece.get());
    m_pieces.push_back(std::move(piece));
}

// The rotation uses the negated angle in radians, written into the upper 2x2 of the matrix, and
// about turns around the image centre, which is the window's absolute position plus half the image
// size. Each sprite is then shifted by its offset from that centre and scaled by its control size.
// For example, angle 90 gives m[0] and m[5] of 0, m[1] of 1 and m[4] of -1. The on-place sprite is
// not in the list and keeps its own layout.
void Gameplay::ApplyTransform(Piece& piece) const
{
    const Vector2 centre = piece.image->GetControl()->GetSize() * 0.5f;
    const float radians = -piece.angle * kPi / 180.0f;
    Matrix4 turn;
    turn.m[0] = std::cos(radians);
    turn.m[1] = -std::sin(radians);
    turn.m[4] = std::sin(radians);
    turn.m[5] = std::cos(radians);
    const Matrix4 about =
        Matrix4::Multiply(Translation(piece.window->GetAbsolutePosition() + centre), turn);
    for (GameTools::Sprite2D* sprite :
         {piece.image.get(), piece.glowSprite.get(), piece.lightSprite.get()})
    {
        ZephraEngine::GUIWindow& control = *sprite->GetControl();
        Matrix4 scale;
        scale.m[0] = control.GetSize().x;
        scale.m[5] = control.GetSize().y;
        Matrix4 transform = Matrix4::Multiply(about, Translation(sprite->GetPosition() - centre));
        control.SetCustomTransform(true, Matrix4::Multiply(transform, scale));
    }
}

// Position comes first because ApplyTransform reads the window's absolute position; the other
// order would draw the piece one move behind.
void Gameplay::MoveWindow(Piece& piece, const Vector2& position) const
{
    piece.window->SetPosition(position);
    ApplyTransform(piece);
}

// The box test comes first. Without a texture pack the box alone decides; otherwise the image's
// pixel test must also pass.
bool Gameplay::OnImage(const Piece& piece, const Vector2& point) const
{
    const GameTools::Sprite2D& image = *piece.image;
    if (!image.GetControl()->ContainsPoint(point))
        return false;
    return image.GetTexturePack() == nullptr || image.HitTest(point);
}

// Only idle pieces can be picked or hovered, so dragged, turning, snapping, flying and in-place
// pieces are skipped. Among overlapping pieces the highest order, the one drawn on top, wins; on
// equal order the first in m_pieces stays.
Piece* Gameplay::PieceUnder(const Vector2& point) const
{
    Piece* found = nullptr;
    for (const auto& piece : m_pieces)
    {
        if (piece->anim != ANIM_IDLE || !OnImage(*piece, point))
            continue;
        if (found == nullptr || piece->order > found->order)
            found = piece.get();
    }
    return found;
}

void Gameplay::UpdatePiece(Piece& piece, float frameTime, const Vector2& cursor)
{
    switch (piece.anim)
    {
    case ANIM_DRAGGED:
    {
        // The window is clamped so the whole image stays inside the field: with left 0, right 800,
        // width 100 and a wanted x of 750, x becomes 700.
        const Vector2 size = piece.image->GetControl()->GetSize();
        const Vector2 at = cursor + piece.grab;
        MoveWindow(piece, {KeepWithin(at.x, m_config.left, m_config.right - size.x),
                           KeepWithin(at.y, m_config.top, m_config.bottom - size.y)});
        break;
    }
    case ANIM_TURNING:
        // Progress returns true once, on the frame the turn ends, and that hands the piece back to
        // idle.
        if (Progress(piece.turnT, kTurnSpeed * frameTime))
            piece.anim = ANIM_IDLE;
        // The angle follows turnT between fromAngle and toAngle; for example 270 to 360 at turnT
        // 0.5 gives 315.
        piece.angle = std::lerp(piece.fromAngle, piece.toAngle, piece.turnT);
        // A full turn shows as upright again.
        if (piece.anim == ANIM_IDLE)
            piece.angle = kQuarter * static_cast<float>(piece.rotation);
        ApplyTransform(piece);
        break;
    case ANIM_SNAPPING:
        // A snap moves in a straight line from where the piece was let go to its right place
        // within a third of a second, and the piece then rests in place.
        if (Progress(piece.t, kSnapSpeed * frameTime))
            piece.anim = ANIM_IN_PLACE;
        MoveWindow(piece, Vector2::Lerp(piece.start, piece.rightPlace, piece.t));
        break;
    case ANIM_FLYING_HOME:
    {
        // A flight takes one second along a curve bent toward the field's centre while the angle
        // runs to 0 or 360; on arrival, rotation and angle are reset to upright.
        if (Progress(piece.t, kFlightSpeed * frameTime))
            piece.anim = ANIM_IN_PLACE;
        piece.angle = std::lerp(piece.fromAngle, piece.toAngle, piece.t);
        if (piece.anim == ANIM_IN_PLACE)
        {
            piece.rotation = 0;
            piece.angle = 0.0f;
        }
        const Vector2 middle{(m_config.left + m_config.right) * 0.5f,
                             (m_config.top + m_config.bottom) * 0.5f};
        MoveWindow(piece, Bezier(piece.start, middle, piece.rightPlace, piece.t));
        break;
    }
    default:
        break;
    }
    // Fades run every frame for every piece whatever its animation, so a flag change shows as a
    // quarter-second fade rather than a jump.
    piece.window->ChangeAlpha((piece.shown ? kFadeSpeed : -kFadeSpeed) * frameTime);
    Fade(*piece.glowSprite, piece.hover, frameTime);
    Fade(*piece.lightSprite, piece.lit, frameTime);
    Fade(*piece.onPlaceSprite, piece.placed, frameTime);
}

// Runs every frame. "done" reveals every hidden piece and activates the game, but only while it is
// not completed; after that, "done" falls through, and its leading number 0 reveals nothing.
void Gameplay::Activate()
{
    if (*m_activation == "done" && !IsCompleted())
    {
        for (Piece* piece : m_hiddenPieces)
            piece->shown = true;
        SetActive(true);
        return;
    }
    // A number past the hidden pieces reveals nothing.
    const long n = LeadingNumber(*m_activation);
    // Numbers count from 1 into m_hiddenPieces, so "2" shows the second piece that was hidden at
    // the start. Setting shown again changes nothing, so a value left standing is harmless.
    if (n >= 1 && static_cast<unsigned long>(n) <= m_hiddenPieces.size())
        m_hiddenPieces[static_cast<std::size_t>(n - 1)]->shown = true;
}

// Called on the frame the button goes up while a piece is held. The snap test uses the window
// position, not the cursor; a snapped piece counts as placed at once and then glides in. Otherwise
// the piece returns to idle, and if pieces turn and the cursor moved no more than dragRadius since
// the press, the release counts as a click and turns it a quarter. A snapped piece is never
// turned, because its anim is no longer idle.
void Gameplay::Release(const Vector2& cursor)
{
    Piece& piece = *m_dragged;
    const float travel = (cursor - m_dragStart).Length();
    piece.placed =
        Snaps(piece.window->GetPosition(), piece.rightPlace, piece.rotation, m_config.placeRadius);
    if (piece.placed)
    {
        piece.start = piece.window->GetPosition();
        piece.t = 0.0f;
        piece.anim = ANIM_SNAPPING;
    }
    else
    {
        piece.anim = ANIM_IDLE;
    }
    piece.dragging = false;
    piece.lit = false;
    if (piece.placed)
        PlaySound(m_config.rightPlaceSound);
    if (m_config.needRotation && travel <= m_config.dragRadius && piece.anim == ANIM_IDLE)
    {
        m_turning = &piece;
        piece.turnT = 0.0f;
        piece.fromAngle = kQuarter * static_cast<float>(piece.rotation);
        // toAngle reaches 360 when rotation was 3, so the turn keeps its direction; UpdatePiece
        // then shows 0, matching (3 + 1) % 4 = 0.
        piece.toAngle = kQuarter * static_cast<float>(piece.rotation + 1);
        piece.rotation = (piece.rotation + 1) % 4;
        piece.anim = ANIM_TURNING;
        PlaySound(m_config.rotateSound);
    }
    // The released piece gives up the top layer it got in PlayInput and is ranked again with the
    // rest.
    SortDrawOrder();
    m_dragged = nullptr;
}

// Placed pieces sort first and so get the lowest layers, leaving loose pieces drawn above them;
// within each group the lower order stays below. For example, A placed with order 3, B with order
// 1 and C with order 2 sort to A, B, C, taking layers 2, 3, 4 and orders 1, 2, 3. The stable sort
// keeps ties as they were.
void Gameplay::SortDrawOrder()
{
    std::stable_sort(m_drawOrder.begin(), m_drawOrder.end(),
                     [](const Piece* a, const Piece* b)
                     {
                         if (a->placed != b->placed)
                             return a->placed;
                         return a->order < b->order;
                     });
    for (std::size_t i = 0; i < m_drawOrder.size(); ++i)
    {
        m_drawOrder[i]->window->SetLayer(static_cast<std::int32_t>(i) + 2);
        m_drawOrder[i]->order = static_cast<std::int32_t>(i) + 1;
    }
}

// A press on an idle piece starts a drag, and the release hands over to Release. Completion is
// tested only when nothing is held or turning, so the last placed piece may still be gliding in.
void Gameplay::PlayInput(const Vector2& cursor)
{
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    const bool held = input != nullptr && input->IsKeyPressed("MOUSE1");
    if (held)
    {
        if (m_dragged == nullptr)
        {
            if (Piece* piece = PieceUnder(cursor))
            {
                // count + 2 is above every layer SortDrawOrder hands out (at most count + 1), so
                // the held piece draws over all others.
                const auto count = static_cast<std::int32_t>(m_pieces.size());
                m_dragged = piece;
                piece->window->SetLayer(count + 2);
                piece->order = count + 1;
                // Keeping the offset from cursor to window stops the piece from jumping so that
                // its corner sits under the cursor.
                piece->grab = piece->window->GetPosition() - cursor;
                piece->anim = ANIM_DRAGGED;
                piece->dragging = true;
                piece->lit = true;
                m_dragStart = cursor;
            }
        }
    }
    else if (m_dragged != nullptr)
    {
        Release(cursor);
    }

    if (m_dragged == nullptr && m_turning == nullptr && AllPlaced())
        Complete(false);

    // The hovered piece glows only while nothing is held. A newly found piece gets its flag
    // through this line on the next frame.
    if (m_hovered != nullptr)
        m_hovered->hover = m_dragged == nullptr;
    Piece* under = PieceUnder(cursor);
    if (under != m_hovered)
    {
        if (m_hovered != nullptr)
            m_hovered->hover = false;
        m_hovered = under;
    }
    // A turning piece is not idle, so PieceUnder never returns it. Its hover is tracked directly
    // until the turn ends, and is then cleared and the slot freed.
    if (m_turning != nullptr)
    {
        m_turning->hover = OnImage(*m_turning, cursor);
        if (m_turning->anim == ANIM_IDLE)
        {
            m_turning->hover = false;
            m_turning = nullptr;
        }
    }
}

// Activate comes first, so a reveal or start written this frame acts at once; then the animations
// run, then input, which needs the game active and not yet completed. After a skip every piece is
// marked placed, so the last test passes and completes the game unskipped, which deactivates it.
void Gameplay::Update(bool)
{
    const float frameTime = SceneTools::SceneFrameTime();
    const Vector2 cursor = ZephraEngine::GUIManager::instance->GetCursorPosition();
    Activate();
    for (const auto& piece : m_pieces)
        UpdatePiece(*piece, frameTime, cursor);
    if (IsActive() && !IsCompleted())
        PlayInput(cursor);
    if (WasSkipped() && AllPlaced())
        Complete(false);
}

bool Gameplay::AllPlaced() const
{
    return std::all_of(m_pieces.begin(), m_pieces.end(),
                       [](const auto& piece) { return piece->placed; });
}

// A normal completion only deactivates the game. A skip sends every unplaced piece home from where
// it stands and marks it placed at once, so AllPlaced holds from then on. A turned piece runs
// forward to 360 (rotation 1 goes from 90 to 360), and an upright one stays at 0. The game stays
// active here until Update completes it.
void Gameplay::Complete(bool skipped)
{
    MiniGameBase::Complete(skipped);
    if (!skipped)
    {
        SetActive(false);
        return;
    }
    for (const auto& piece : m_pieces)
    {
        if (piece->placed)
            continue;
        piece->start = piece->window->GetPosition();
        piece->t = 0.0f;
        piece->turnT = 0.0f;
        piece->fromAngle = kQuarter * static_cast<float>(piece->rotation);
        piece->toAngle = piece->rotation == 0 ? 0.0f : 360.0f;
        piece->placed = true;
        piece->anim = ANIM_FLYING_HOME;
        piece->dragging = false;
        piece->lit = false;
    }
    // The flights take over a held or turning piece.
    m_dragged = nullptr;
    m_turning = nullptr;
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<State>();
}

// The base state is written first, and a state of another type gets nothing more. There is one
// record per piece in m_pieces order, so indices match on reload, and a piece in mid-animation is
// saved where its window stands.
void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    auto* own = dynamic_cast<State*>(&state);
    if (own == nullptr)
        return;
    std::vector<PieceRecord>& records = own->GetPieces();
    records.clear();
    for (const auto& piece : m_pieces)
    {
        const Vector2 at = piece->window->GetPosition();
        records.push_back(
            {static_cast<std::uint8_t>(piece->placed ? 1 : 0), piece->rotation, at.x, at.y});
    }
}

// Placed pieces go straight to their right place, upright and in place, whatever the record's
// coordinates. Loose pieces take their saved rotation and position, and their anim is left as it
// was. The angle is worked out from the rotation so that the drawn turn matches.
void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const State*>(&state);
    if (own == nullptr || own->GetPieces().empty())
        return;
    const std::vector<PieceRecord>& records = own->GetPieces();
    const std::wstring fault = CheckRecords(records, m_pieces.size(), m_config.needRotation);
    if (!fault.empty())
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) +
                                L"': the saved position is damaged (" + fault +
                                L"); the game starts anew.");
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        Piece& piece = *m_pieces[i];
        const PieceRecord& record = records[i];
        piece.placed = record.placed != 0;
        if (piece.placed)
        {
            piece.rotation = 0;
            piece.anim = ANIM_IN_PLACE;
            piece.window->SetPosition(piece.rightPlace);
        }
        else
        {
            piece.rotation = record.rotation;
            piece.window->SetPosition({record.x, record.y});
        }
        piece.angle = kQuarter * static_cast<float>(piece.rotation);
        ApplyTransform(piece);
    }
}

// A linear search: null matches no piece and gives -1.
std::int32_t Gameplay::IndexOf(const Piece* piece) const
{
    for (std::size_t i = 0; i < m_pieces.size(); ++i)
        if (m_pieces[i].get() == piece)
            return static_cast<std::int32_t>(i);
    return -1;
}

} // namespace TheGame::RotationPuzzle
