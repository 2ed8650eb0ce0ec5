/*
 * Runs the extras jigsaw: found pieces wait in a column of panel slots beside the picture, the
 * player carries one at a time, and a drop near its home fixes it there. m_pieceOrder lists piece
 * numbers in the order they reach the panel and m_next counts how many have. m_slotEntries maps
 * each slot to an order position, m_panel mirrors it with piece pointers, and m_placed lists fixed
 * piece numbers. Update drives every animation through m_moving and turns presses into Pick and
 * Drop, and CheckLayout states the rules these lists keep across saves.
 */
#include "game/shell/PiecesManager.h"

#include <algorithm>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "game/shell/ExtrasPuzzleState.h"
#include "game/shell/PuzzlePiece.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

// A piece arriving in a new slot moves fast, and a return or slide to a slot moves slowly; the
// layers put a held piece above a returning one, and both above resting pieces.
constexpr float kSlotSpeed = 100.0f;
constexpr float kReturnSpeed = 4.0f;
constexpr float kFadeSpeed = 3.0f;
constexpr std::int32_t kPieceLayer = 2;
constexpr std::int32_t kReturningLayer = 20;
constexpr std::int32_t kHeldLayer = 21;

// Sorts a copy, so the caller's list is left alone; true when no value repeats, and also for an
// empty list.
bool Distinct(std::vector<std::uint32_t> values)
{
    std::sort(values.begin(), values.end());
    return std::adjacent_find(values.begin(), values.end()) == values.end();
}

void Log(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(text, MESSAGE_INFORMATION);
}

} // namespace

PiecesManager::PiecesManager(GUIWindow& panel, GUIWindow& picture, GameTools::TexturePack& pack,
                             std::uint32_t panelSize, float radius, std::uint32_t pieceCount,
                             GameTools::SoundCatalogue* sounds)
    : m_sounds(sounds), m_panelSize(std::min(panelSize, pieceCount)), m_radius(radius)
{
    // Only a requested size of 0 is warned about; a piece count of 0 also leaves no slots, without
    // a warning.
    if (panelSize == 0 && MessageManager::instance != nullptr)
        MessageManager::instance->Warning(L"PiecesManager: the panel has no slots");
    // Slot centres are in the picture's coordinates: the panel's local centre minus the picture's
    // offset from the panel. With a panel 600 high and 4 slots, each slot is 150 high, with
    // centres at y 75, 225, 375 and 525 before the offset.
    const Vector2 offset = picture.GetAbsolutePosition() - panel.GetAbsolutePosition();
    const Vector2 panelSizeXY = panel.GetSize();
    const float slotHeight =
        m_panelSize > 0 ? panelSizeXY.y / static_cast<float>(m_panelSize) : 0.0f;
    for (std::uint32_t i = 0; i < m_panelSize; ++i)
        m_slotCentres.push_back(
            {panelSizeXY.x / 2.0f - offset.x,
             static_cast<float>(i) * slotHeight + slotHeight / 2.0f - offset.y});
    for (std::uint32_t number = 0; number < pieceCount; ++number)
    {
        m_pieces.push_back(std::make_unique<PuzzlePiece>(number, picture, pack,
                                                         Vector2{panelSizeXY.x, slotHeight}));
        m_pieces.back()->GetControl().SetLayer(kPieceLayer);
    }
}

PiecesManager::~PiecesManager() = default;

void PiecesManager::PlaySound(const char* name) const
{
    if (m_sounds != nullptr)
        m_sounds->PlaySound(name, false, 0.0f);
}

void PiecesManager::StartMoving(PuzzlePiece& piece)
{
    // Adds each piece to m_moving only once, so Update advances it once per frame.
    if (std::find(m_moving.begin(), m_moving.end(), &piece) == m_moving.end())
        m_moving.push_back(&piece);
}

void PiecesManager::SetPieceOnPanel(std::uint32_t index)
{
    // index may equal the slot count, which appends a slot; the call is logged and ignored when
    // the slot is outside the panel or no ordered piece is left.
    if (index > m_slotEntries.size() || index >= m_panelSize || m_next >= m_pieceOrder.size())
    {
        Log(L"PiecesManager::SetPieceOnPanel( uint32 _index ) ошибка :(");
        return;
    }
    PuzzlePiece& piece = *m_pieces[m_pieceOrder[m_next]];
    piece.SetPanelScale(true);
    StartMoving(piece);
    piece.FadeTo(1.0f, kFadeSpeed);
    piece.MoveTo(m_slotCentres[index], kSlotSpeed);
    if (index < m_slotEntries.size())
    {
        m_panel[index] = &piece;
        m_slotEntries[index] = m_next;
    }
    else
    {
        m_panel.push_back(&piece);
        m_slotEntries.push_back(m_next);
    }
    ++m_next;
}

void PiecesManager::AddFoundPieces(const std::set<std::uint32_t>& found)
{
    for (const std::uint32_t number : found)
    {
        // A number the layout has no piece for is not ours to show.
        if (number >= m_pieces.size())
            continue;
        // Numbers already in the order are skipped; new ones join in the set's ascending order.
        if (std::find(m_pieceOrder.begin(), m_pieceOrder.end(), number) == m_pieceOrder.end())
            m_pieceOrder.push_back(number);
    }
    // Each free slot takes the next waiting piece, appended at the end. Example: a panel of 3 with
    // one slot used and next at 1 of 5 ordered brings order[1] and order[2] into slots 1 and 2,
    // leaving next at 3.
    const std::size_t free =
        m_slotEntries.size() < m_panelSize ? m_panelSize - m_slotEntries.size() : 0;
    for (std::size_t i = 0; i < free; ++i)
    {
        if (m_next < m_pieceOrder.size())
            SetPieceOnPanel(static_cast<std::uint32_t>(m_slotEntries.size()));
    }
    // m_panel is rebuilt from m_slotEntries. A layout set by RestoreState, which moves no pieces
    // itself, gets its pieces laid out here, and placed pieces are snapped home below.
    m_panel.resize(m_slotEntries.size());
    for (std::size_t slot = 0; slot < m_slotEntries.size(); ++slot)
    {
        PuzzlePiece& piece = *m_pieces[m_pieceOrder[m_slotEntries[slot]]];
        m_panel[slot] = &piece;
        piece.MoveTo(m_slotCentres[slot], kSlotSpeed);
        piece.FadeTo(1.0f, kFadeSpeed);
        StartMoving(piece);
    }
    for (const std::uint32_t number : m_placed)
    {
        PuzzlePiece& piece = *m_pieces[number];
        piece.SnapHome();
        piece.FadeTo(1.0f, kFadeSpeed);
        StartMoving(piece);
    }
}

void PiecesManager::Update(float seconds, bool reveal, const Vector2& cursor, bool pressed)
{
    for (auto it = m_moving.begin(); it != m_moving.end();)
    {
        PuzzlePiece& piece = **it;
        // A piece leaves m_moving once its Update returns true; a placed piece then goes back to
        // the resting layer.
        if (piece.Update(seconds))
        {
            if (piece.IsPlaced())
                piece.GetControl().SetLayer(kPieceLayer);
            it = m_moving.erase(it);
        }
        else
        {
            ++it;
        }
    }
    if (m_held != nullptr)
        m_held->GetSprite().SetPosition(cursor - m_held->GetGrabOffset());
    // A press either drops a held piece or picks one up, never both in one frame, and nothing is
    // picked up while revealing.
    if (pressed)
    {
        if (m_held != nullptr)
            Drop();
        else if (!reveal)
            Pick(cursor);
    }
    m_cursorName = "default";
    for (PuzzlePiece* piece : m_panel)
    {
        if (piece->GetControl().ContainsPoint(cursor))
        {
            m_cursorName = "finger";
            break;
        }
    }
}

void PiecesManager::Pick(const Vector2& cursor)
{
    // Takes the first panel piece under the cursor; it loses the panel scale and rises to the held
    // layer.
    for (PuzzlePiece* piece : m_panel)
    {
        if (!piece->GetControl().ContainsPoint(cursor))
            continue;
        m_held = piece;
        piece->SetPanelScale(false);
        piece->GetControl().SetLayer(kHeldLayer);
        PlaySound(kPickSound);
        return;
    }
}

void PiecesManager::Drop()
{
    PuzzlePiece& piece = *m_held;
    m_held = nullptr;
    const auto found = std::find(m_panel.begin(), m_panel.end(), &piece);
    if (found == m_panel.end())
        return;
    const auto slot = static_cast<std::uint32_t>(found - m_panel.begin());
    StartMoving(piece);
    // Outside m_radius of its home, the piece slides slowly back to its own slot at panel scale.
    if (!piece.IsNearHome(m_radius))
    {
        piece.SetPanelScale(true);
        piece.GetControl().SetLayer(kReturningLayer);
        piece.MoveTo(m_slotCentres[slot], kReturnSpeed);
        return;
    }
    piece.SnapHome();
    PlaySound(kApplySound);
    // m_placed records the piece number, not the order position.
    m_placed.push_back(m_pieceOrder[m_slotEntries[slot]]);
    // A waiting piece refills the same slot. Otherwise the slot closes and later pieces slide up
    // one slot: dropping slot 1 of 3 moves the piece from slot 2 to slot 1's centre.
    if (m_next < m_pieceOrder.size())
    {
        SetPieceOnPanel(slot);
        return;
    }
    m_panel.erase(m_panel.begin() + slot);
    m_slotEntries.erase(m_slotEntries.begin() + slot);
    for (std::size_t later = slot; later < m_panel.size(); ++later)
    {
        StartMoving(*m_panel[later]);
        m_panel[later]->MoveTo(m_slotCentres[later], kReturnSpeed);
    }
}

bool PiecesManager::IsComplete() const
{
    // True once every piece has reached the panel and no slot still holds one.
    return m_next == m_pieces.size() && m_slotEntries.empty();
}

void PiecesManager::StoreState(ExtrasPuzzleState& state) const
{
    state.saved = true;
    state.pieceOrder = m_pieceOrder;
    state.slotEntries = m_slotEntries;
    state.placed = m_placed;
    state.next = m_next;
}

void PiecesManager::RestoreState(const ExtrasPuzzleState& state)
{
    if (!state.saved)
        return;
    // The state is checked against this manager's piece count and panel size; a failing state is
    // warned about and leaves the current layout untouched.
    const std::string problem = CheckLayout(state, GetPieceCount(), m_panelSize);
    if (!problem.empty())
    {
        if (MessageManager::instance != nullptr)
            MessageManager::instance->Warning(L"PiecesManager: the stored puzzle layout is "
                                              L"dropped: " +
                                              NarrowToWide(problem));
        return;
    }
    m_pieceOrder = state.pieceOrder;
    m_slotEntries = state.slotEntries;
    m_placed = state.placed;
    m_next = state.next;
}

std::string PiecesManager::CheckLayout(const ExtrasPuzzleState& state, std::uint32_t pieceCount,
                                       std::uint32_t panelSize)
{
    // A valid layout keeps these rules: order numbers are distinct and below pieceCount; next
    // stays within the order; the slots fit the panel; and each of the first next order positions
    // is either in a slot or placed, never both and never neither.
    const std::vector<std::uint32_t>& order = state.pieceOrder;
    for (const std::uint32_t number : order)
    {
        if (number >= pieceCount)
            return "piece " + std::to_string(number) + " beyond the pieces";
    }
    if (!Distinct(order))
        return "a piece twice in the order";
    if (state.next > order.size())
        return "next beyond the order";
    if (state.slotEntries.size() > panelSize)
        return "more slots than the panel";
    if (!Distinct(state.slotEntries) || !Distinct(state.placed))
        return "a slot or a placed piece twice";
    // seen is indexed by order position, not by piece number. Example: order [4,1,7], next 2,
    // slots [1], placed [4] marks positions 1 and 0 and passes, because piece 7 has not reached
    // the panel.
    std::vector<bool> seen(state.next, false);
    for (const std::uint32_t entry : state.slotEntries)
    {
        if (entry >= state.next)
            return "a slot beyond next";
        seen[entry] = true;
    }
    const auto firstEnd = order.begin() + state.next;
    for (const std::uint32_t number : state.placed)
    {
        const auto at = std::find(order.begin(), firstEnd, number);
        if (at == firstEnd)
            return "a placed piece not yet on the panel";
        const auto index = static_cast<std::size_t>(at - order.begin());
        if (seen[index])
            return "a piece both placed and in a slot";
        seen[index] = true;
    }
    if (std::find(seen.begin(), seen.end(), false) != seen.end())
        return "a piece neither placed nor in a slot";
    return std::string();
}

} // namespace TheGame
