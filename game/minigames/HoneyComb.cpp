/*
 * Runs the honeycomb slide puzzle as a phase machine driven by Update: kWaiting until the
 * activation variable reads "1", a one-second marker fade, play, slides made of one-cell steps,
 * the skip's replay and the win fade. The board is a 5 × 5 array of cell pointers in which only
 * the 19 slots inside kRowLengths are filled and addressed as (column, row); every loop either
 * stays inside kRowLengths or skips the null slots. LayBoard resets the cells from kLayout, and
 * SlideStep moves the marker one cell and is called again each time a step's timer ends.
 * UpdateCells and UpdateArrows redraw from the state every frame, and GetState and SetState share
 * one fixed blob order that must change together.
 */
#include "game/minigames/HoneyComb.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/minigames/HoneyCombState.h"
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
using ZephraEngine::Vector2;

namespace TheGame::HoneyComb
{

namespace
{

// Position of column 0 of each row. Each row sits 37 in x and 77 in y from its neighbour, about
// half of kColumnStep, so the rows interlock as a hexagon; rows 0 and 4 share an x, as do rows 1
// and 3.
constexpr Vector2 kRowOrigins[Gameplay::kRows] = {
    {404.0f, 534.0f}, {367.0f, 457.0f}, {330.0f, 380.0f}, {367.0f, 303.0f}, {404.0f, 226.0f}};
// Picture variant per cell, 0 to 3, which gets 1 added to form the sprite name suffix. Rows
// shorter than five leave their trailing zeros unused.
constexpr std::int32_t kVariants[Gameplay::kRows][5] = {
    {0, 1, 3}, {2, 1, 3, 0}, {3, 1, 0, 2, 0}, {0, 2, 3, 1}, {0, 2, 1}};
// 'O' lays a free cell and 'X' an obstacle, with one letter per cell of kRowLengths. The start
// cell (2, 2) is an 'O' that LayBoard then overrides.
constexpr const char* kLayout[Gameplay::kRows] = {"OXO", "OOOO", "OOOOO", "OXOO", "OOX"};
// Angle in degrees along which each direction's arrow bobs, in Neighbour's order: 0 and 1 run
// along the row, 2 and 3 go to row r - 1 to the left and right, and 4 and 5 go to row r + 1.
constexpr float kArrowAngles[Gameplay::kDirections] = {180.0f, 0.0f, 120.0f, 60.0f, 240.0f, 300.0f};
constexpr float kColumnStep = 73.0f;
// Each passed cell's cross-fade lasts twice kSlideTime, so a cell keeps fading for one more step
// after the marker has left it.
constexpr float kCellFade = 0.5f;
constexpr float kSlideTime = 0.25f;
constexpr float kWonFadeSpeed = 0.6f;
constexpr std::int32_t kWonLevel = 10;
// Sprite names in MarkerSprite order: index 0 is kMarker, 1 kDeadEnd, 2 kPlace and 3 kWonMarker.
constexpr const char* kMarkerNames[4] = {"tekuschaya", "tekuschaya_nedostup", "mesto_pod_fishku",
                                         "tekuschaya_vyigrysh"};

void SetShown(GameTools::Sprite2D& sprite, bool shown)
{
    sprite.GetControl()->SetVisible(shown);
}

} // namespace

Cell::Cell() = default;

// The sprites are destroyed before the window that holds their controls is released.
Cell::~Cell()
{
    obstaclePicture.reset();
    passedPicture.reset();
    freePicture.reset();
    SceneTools::ReleaseGUIWindow(window);
}

// The clamp at length makes IsFinished turn true exactly and keeps GetProgress at most 1: with
// length 0.25 and done 0.2, a 0.1 s frame leaves done at 0.25.
void StepTimer::Advance(float seconds)
{
    done = std::min(done + seconds, length);
}

Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    // The pointer to the scene variable is kept, so Update sees later writes to it each frame.
    m_activate = &GetContext().variables->GetOrCreateVar(kActivateVariable);
    m_pack = GetContext().locationData->GetTexturePack(kPack);
    SceneTools::SceneLayer* board = &FindWindowLayer(kBoardLayer);
    m_parent = board->GetControl();
    ZephraEngine::GUIManager& gui = *ZephraEngine::GUIManager::instance;

    // Gives each sprite full white colour and parents its control to the given window; the caller
    // owns the returned sprite.
    const auto attach = [this](const std::string& name, ZephraEngine::GUIWindow* window)
    {
        auto sprite = std::make_unique<GameTools::Sprite2D>(m_pack, name);
        // Pack quads start transparent black.
        sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        sprite->GetControl()->SetParent(window);
        return sprite;
    };
    // Only the kRowLengths[row] slots of each row are filled; the rest of the 5 × 5 array stays
    // null.
    for (std::int32_t row = 0; row < kRows; ++row)
    {
        for (std::int32_t column = 0; column < kRowLengths[row]; ++column)
        {
            auto cell = std::make_unique<Cell>();
            cell->window = gui.CreateEmptyGUIWindow(m_parent);
            const std::string variant = std::to_string(kVariants[row][column] + 1);
            cell->freePicture = attach("neproydennaya_" + variant, cell->window);
            cell->passedPicture = attach("proydennaya_" + variant, cell->window);
            cell->obstaclePicture = attach("prepyatstvie", cell->window);
            // Column c sits c × 73 to the right of its row origin, so row 2 column 2 lands at
            // (476, 380).
            cell->position =
                kRowOrigins[row] + Vector2{kColumnStep * static_cast<float>(column), 0};
            cell->window->SetPosition(cell->position);
            m_cells[row][column] = std::move(cell);
        }
    }
    // Arrow windows share the board's layer. Each holds an unlit and a lit sprite, named by d + 1
    // with the suffix _0 or _1.
    for (std::int32_t d = 0; d < kDirections; ++d)
    {
        m_arrowWindows[d] = gui.CreateEmptyGUIWindow(m_parent);
        m_arrowWindows[d]->SetLayer(m_parent->GetLayer());
        const std::string name = "strelka_" + std::to_string(d + 1);
        m_arrowsOff[d] = attach(name + "_0", m_arrowWindows[d]);
        m_arrowsOn[d] = attach(name + "_1", m_arrowWindows[d]);
    }
    m_markerWindow = gui.CreateEmptyGUIWindow(m_parent);
    m_markerWindow->SetLayer(m_parent->GetLayer());
    // All marker sprites start hidden; Update's phases choose which one to show.
    for (std::size_t i = 0; i < m_marker.size(); ++i)
    {
        m_marker[i] = attach(kMarkerNames[i], m_markerWindow);
        SetShown(*m_marker[i], false);
    }
    // Only the won marker gets a layer of its own, kWonLevel.
    m_marker[kWonMarker]->GetControl()->SetLayer(kWonLevel);

    // m_phase must be set before LayBoard. When the variable already reads "1", the game opens
    // straight in kPlay and skips the start fade, and LayBoard then marks the start cell passed
    // instead of hidden.
    const bool active = *m_activate == "1";
    m_phase = active ? kPlay : kWaiting;
    SetActive(active);
    SetCursorOwner(active);
    LayBoard();
}

Gameplay::~Gameplay()
{
    // Sprites go before the windows their controls are parented to; each cell releases its own
    // window in ~Cell.
    for (std::int32_t d = 0; d < kDirections; ++d)
    {
        m_arrowsOn[d].reset();
        m_arrowsOff[d].reset();
        SceneTools::ReleaseGUIWindow(m_arrowWindows[d]);
    }
    for (auto& row : m_cells)
    {
        for (auto& cell : row)
            cell.reset();
    }
    for (auto& sprite : m_marker)
        sprite.reset();
    SceneTools::ReleaseGUIWindow(m_markerWindow);
}

bool Gameplay::IsOnBoard(const CellPlace& place)
{
    // The row is tested before kRowLengths is indexed with it; (-1, -1) counts as off the board.
    return place.y >= 0 && place.y < kRows && place.x >= 0 && place.x < kRowLengths[place.y];
}

// Column offsets depend on the row because rows widen from 3 to 5 cells up to row 2 and narrow
// after it. From the start (2, 2), direction 2 gives (1, 1), 3 gives (2, 1), 4 gives (1, 3) and 5
// gives (2, 3). The result may be off the board, so callers test it with IsOnBoard or IsFree.
CellPlace Gameplay::Neighbour(const CellPlace& place, std::int32_t direction)
{
    const std::int32_t c = place.x;
    const std::int32_t r = place.y;
    switch (direction)
    {
    case 0:
        return {c - 1, r};
    case 1:
        return {c + 1, r};
    case 2:
        return {r < 3 ? c - 1 : c, r - 1};
    case 3:
        return {r > 2 ? c + 1 : c, r - 1};
    case 4:
        return {r > 1 ? c - 1 : c, r + 1};
    default:
        return {r < 2 ? c + 1 : c, r + 1};
    }
}

bool Gameplay::IsFree(const CellPlace& place) const
{
    // The board test comes first, so GetCell is only indexed with a filled slot.
    return IsOnBoard(place) && GetCell(place).state == kFree;
}

// True when any of the six neighbours of the marker's cell is free; false means the marker is at a
// dead end.
bool Gameplay::HasFreeNeighbour() const
{
    for (std::int32_t d = 0; d < kDirections; ++d)
    {
        if (IsFree(Neighbour(m_current, d)))
            return true;
    }
    return false;
}

// Resets every cell to its kLayout state with no fade pending and puts the marker back on kStart.
// The phase, the replay counter and the dead-end sound flag are left as they are.
void Gameplay::LayBoard()
{
    for (std::int32_t row = 0; row < kRows; ++row)
    {
        for (std::int32_t column = 0; column < kRowLengths[row]; ++column)
        {
            Cell& cell = *m_cells[row][column];
            const char mark = kLayout[row][column];
            if (mark == 'O')
                cell.state = kFree;
            else if (mark == 'X')
                cell.state = kObstacle;
            // Mode 1 draws the state's picture at once, so any fade under way is dropped.
            cell.mode = 1;
        }
    }
    // Before play starts the start cell is hidden; it turns passed when kStartFade ends.
    CellAt(kStart).state = m_phase == kWaiting || m_phase == kStartFade ? kHidden : kPassed;
    m_current = kStart;
    MoveMarker(CellAt(kStart).position);
}

void Gameplay::StartReplay()
{
    LayBoard();
    m_phase = kReplay;
    m_replayStep = 0;
    // m_replaying stays set from here on, so a later skip does not restart the replay.
    m_replaying = true;
}

void Gameplay::MoveMarker(const Vector2& position)
{
    m_markerWindow->SetPosition(position);
}

void Gameplay::ShowMarker(MarkerSprite shown)
{
    for (std::size_t i = 0; i < m_marker.size(); ++i)
        SetShown(*m_marker[i], i == shown);
}

void Gameplay::AllowClose()
{
    // Writes "1" only while the variable is empty, so a value already there is kept; without a
    // scene player nothing is written.
    SceneTools::ScenePlayer* scene = GetContext().scenePlayer;
    if (scene != nullptr && scene->GetVar(kAllowCloseVariable).empty())
        scene->GetVariables().SetVar(kAllowCloseVariable, "1");
}

void Gameplay::FindHovered()
{
    // Scans the cells in row order and takes the first whose free picture contains the cursor,
    // both by its control's bounds and by the sprite's hit test, or (-1, -1) when none does. The
    // free picture is tested whatever the cell's state.
    const Vector2 cursor = ZephraEngine::GUIManager::instance->GetCursorPosition();
    m_hovered = {-1, -1};
    for (std::int32_t row = 0; row < kRows; ++row)
    {
        for (std::int32_t column = 0; column < kRowLengths[row]; ++column)
        {
            const GameTools::Sprite2D& picture = *m_cells[row][column]->freePicture;
            if (picture.GetControl()->ContainsPoint(cursor) && picture.HitTest(cursor))
            {
                m_hovered = {column, row};
                return;
            }
        }
    }
}

// When the next cell in m_direction is free, marks it passed, starts its 0.5 s cross-fade and a
// 0.25 s move toward it, and returns true. Update calls again when that move ends, so one slide is
// a chain of steps that lasts until the next cell is not free. Then the marker snaps onto its
// cell. In a replay the step counter rises and AllowClose runs on the twelfth; otherwise play
// resumes and the move sound stops.
bool Gameplay::SlideStep(bool replay)
{
    const CellPlace next = Neighbour(m_current, m_direction);
    if (IsFree(next))
    {
        Cell& cell = CellAt(next);
        cell.state = kPassed;
        cell.mode = 2;
        cell.fadeTime = 0.0f;
        cell.fadeLength = kCellFade;
        m_slideFrom = m_current;
        m_slideTo = next;
        // m_current moves at the start of the step, and the marker's drawn position catches up
        // over m_slideTimer.
        m_current = next;
        m_phase = kSlide;
        m_slideTimer = {0.0f, kSlideTime};
        return true;
    }
    MoveMarker(CellAt(m_current).position);
    if (replay)
    {
        ++m_replayStep;
        if (m_replayStep == static_cast<std::int32_t>(kSolution.size()))
            AllowClose();
        else
            m_phase = kReplay;
    }
    else
    {
        m_phase = kPlay;
        if (GetContext().sounds != nullptr)
            GetContext().sounds->StopSound(kMoveSound, false, 0.0f);
    }
    return false;
}

void Gameplay::Update(bool inputBlocked)
{
    // While input is blocked nothing advances, not even m_clock or the timers.
    if (inputBlocked)
        return;
    const float frameTime = SceneTools::SceneFrameTime();
    m_clock += frameTime;
    FindHovered();

    switch (m_phase)
    {
    case kWaiting:
        if (*m_activate == "1")
        {
            // The board is laid while the phase is still kWaiting, so the start cell stays hidden
            // until the fade ends.
            LayBoard();
            m_startTimer = {0.0f, 1.0f};
            m_phase = kStartFade;
            SetActive(true);
            SetCursorOwner(true);
        }
        for (auto& sprite : m_marker)
            SetShown(*sprite, false);
        break;
    case kStartFade:
    {
        // Over one second the marker fades in as the place marker fades out. At the end the start
        // cell turns passed and play begins.
        m_startTimer.Advance(frameTime);
        if (m_startTimer.IsFinished())
        {
            CellAt(m_current).state = kPassed;
            m_phase = kPlay;
        }
        ShowMarker(kMarker);
        // At progress 0.25 the marker's alpha is 0.25 and the place marker's is 0.75.
        const float progress = m_startTimer.GetProgress();
        m_marker[kMarker]->SetAlpha(progress);
        m_marker[kPlace]->SetAlpha(1.0f - progress);
        break;
    }
    case kPlay:
    {
        // The board is laid again and the click ignored: a player's slide
        // taken now would count as a step of the replay.
        if (WasSkipped() && !m_replaying)
        {
            StartReplay();
            break;
        }
        const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
        // A click counts only on a free neighbour that is also the hovered cell, and its direction
        // fixes the slide. The return skips this frame's cell and arrow redraw.
        if (input != nullptr && input->IsKeyPressedOnce("MOUSE1"))
        {
            for (std::int32_t d = 0; d < kDirections; ++d)
            {
                const CellPlace next = Neighbour(m_current, d);
                if (!IsFree(next) || next.x != m_hovered.x || next.y != m_hovered.y)
                    continue;
                m_direction = d;
                if (SlideStep(true))
                    PlaySound(kMoveSound);
                return;
            }
        }
        // A free cell left anywhere keeps the game going. None left is the win, which is checked
        // before the dead end.
        bool anyFree = false;
        for (const auto& row : m_cells)
        {
            for (const auto& cell : row)
                anyFree = anyFree || (cell != nullptr && cell->state == kFree);
        }
        if (!anyFree)
        {
            m_marker[kWonMarker]->SetAlpha(0.0f);
            m_phase = kWon;
            // The last slide is no dead end.
            break;
        }
        if (HasFreeNeighbour())
        {
            ShowMarker(kMarker);
            break;
        }
        // m_deadEndSounded is set here and cleared nowhere in this code, so the wrong sound plays
        // at most once.
        if (!m_deadEndSounded)
        {
            PlaySound(kWrongSound);
            m_deadEndSounded = true;
        }
        ShowMarker(kDeadEnd);
        break;
    }
    case kSlide:
        // A skip during the player's slide replays from the start too.
        if (WasSkipped() && !m_replaying)
        {
            StartReplay();
            break;
        }
        // When the step's timer ends, SlideStep either starts the next step in the same direction
        // or ends the slide. Until then the marker is drawn between the two cells, for example 40%
        // of the way at progress 0.4.
        m_slideTimer.Advance(frameTime);
        if (m_slideTimer.IsFinished())
        {
            SlideStep(WasSkipped());
        }
        else
        {
            const Vector2 from = GetCell(m_slideFrom).position;
            const Vector2 to = GetCell(m_slideTo).position;
            MoveMarker(from + (to - from) * m_slideTimer.GetProgress());
        }
        break;
    case kReplay:
        // Twelve slides done: the replay plays nothing more.
        if (m_replayStep < static_cast<std::int32_t>(kSolution.size()))
        {
            // Each solution entry is one whole slide. The step counter rises only when SlideStep
            // finds that slide blocked.
            m_direction = kSolution[m_replayStep];
            if (SlideStep(WasSkipped()))
                PlaySound(kMoveSound);
        }
        break;
    case kWon:
    {
        GameTools::Sprite2D& won = *m_marker[kWonMarker];
        // At 0.6 per second the won marker goes from 0 to the 0.9999 threshold in about 1.67 s,
        // while the plain marker loses the same alpha.
        const float alpha = won.AddAlpha(kWonFadeSpeed * frameTime);
        m_marker[kMarker]->SetAlpha(1.0f - alpha);
        // The phase stays kWon, so IsCompleted is what keeps this to one Complete call.
        if (alpha >= 0.9999f && !IsCompleted())
        {
            VovizUrozez::QuestInfo(L"HoneyComb Minigame called MiniGameBase::Complete(false)");
            AllowClose();
            MiniGameBase::Complete(false);
        }
        for (std::size_t i = 0; i < m_marker.size(); ++i)
            SetShown(*m_marker[i], i == kMarker || i == kWonMarker);
        break;
    }
    default:
        break;
    }

    // Cells and arrows are redrawn in every phase from the state set above.
    UpdateCells(frameTime);
    SetCursorName(UpdateArrows() ? "finger" : "default");
}

// Mode 2 is a cell fading from its free picture to its passed one, and mode 1 is a still cell. The
// fade ends on the frame fadeTime reaches fadeLength, and that same frame already draws the still
// picture. A still kHidden cell shows no picture.
void Gameplay::UpdateCells(float frameTime)
{
    for (const auto& row : m_cells)
    {
        for (const auto& cell : row)
        {
            if (cell == nullptr)
                continue;
            if (cell->mode == 2)
            {
                cell->fadeTime = std::min(cell->fadeTime + frameTime, cell->fadeLength);
                if (cell->fadeLength <= cell->fadeTime)
                    cell->mode = 1;
            }
            if (cell->mode == 1)
            {
                SetShown(*cell->freePicture, cell->state == kFree);
                SetShown(*cell->passedPicture, cell->state == kPassed);
                SetShown(*cell->obstaclePicture, cell->state == kObstacle);
                cell->freePicture->SetAlpha(1.0f);
                cell->passedPicture->SetAlpha(1.0f);
                cell->obstaclePicture->SetAlpha(1.0f);
                continue;
            }
            // fadeLength stays positive, so t lies in 0..1: 0.25 s into a 0.5 s fade, both
            // pictures are drawn at alpha 0.5.
            const float t = cell->fadeTime / cell->fadeLength;
            SetShown(*cell->freePicture, true);
            SetShown(*cell->passedPicture, true);
            SetShown(*cell->obstaclePicture, false);
            cell->passedPicture->SetAlpha(t);
            cell->freePicture->SetAlpha(1.0f - t);
        }
    }
}

// Arrows sit on free neighbours and bob 2 px along their direction's angle with a period of about
// 0.84 s (2π / 7.5); the lit one shows on the hovered cell. The phase then overrides this: no
// arrows while waiting, sliding or replaying, and during the start fade every unlit arrow fades in
// with the start timer. The returned flag comes from the hover test alone.
bool Gameplay::UpdateArrows()
{
    bool fingered = false;
    const float bob = 2.0f * std::sin(7.5f * m_clock);
    for (std::int32_t d = 0; d < kDirections; ++d)
    {
        GameTools::Sprite2D& off = *m_arrowsOff[d];
        GameTools::Sprite2D& on = *m_arrowsOn[d];
        const CellPlace next = Neighbour(m_current, d);
        if (IsFree(next))
        {
            const float theta = kArrowAngles[d] * 3.1415927f / 180.0f;
            m_arrowWindows[d]->SetPosition(GetCell(next).position +
                                           Vector2{bob * std::cos(theta), bob * std::sin(theta)});
            const bool hovered = next.x == m_hovered.x && next.y == m_hovered.y;
            SetShown(on, hovered);
            SetShown(off, !hovered);
            fingered = fingered || hovered;
        }
        else
        {
            SetShown(on, false);
            SetShown(off, false);
        }
        if (m_phase == kWaiting || m_phase == kSlide || m_phase == kReplay)
        {
            SetShown(on, false);
            SetShown(off, false);
        }
        else if (m_phase == kStartFade)
        {
            SetShown(off, true);
            SetShown(on, false);
            off.SetAlpha(m_startTimer.GetProgress());
            on.SetAlpha(m_startTimer.GetProgress());
        }
    }
    return fingered;
}

void Gameplay::SoftReset()
{
    // Outside the two start phases the board is laid again, and the phase is left as it was.
    if (m_phase != kWaiting && m_phase != kStartFade)
        LayBoard();
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<HoneyCombState>();
}

void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    // The order written here is read back field by field in SetState, so any change must be made
    // in both and kStateSize must follow.
    MiniGameBase::GetState(state);
    auto* own = dynamic_cast<HoneyCombState*>(&state);
    if (own == nullptr)
        return;
    std::vector<std::uint8_t>& blob = own->GetBlob();
    blob.clear();
    StateBlobWriter writer(blob);
    writer.PutInt(m_phase);
    writer.PutIntPair(m_current.x, m_current.y);
    writer.PutIntPair(m_hovered.x, m_hovered.y);
    // Cells are written in row order with the null slots skipped, giving 19 records.
    for (const auto& row : m_cells)
    {
        for (const auto& cell : row)
        {
            if (cell == nullptr)
                continue;
            writer.PutInt(cell->state);
            writer.PutFloat(cell->position.x);
            writer.PutFloat(cell->position.y);
            writer.PutInt(cell->mode);
            writer.PutFloat(cell->fadeTime);
            writer.PutFloat(cell->fadeLength);
        }
    }
    writer.PutFloat(m_clock);
    writer.PutInt(m_direction);
    writer.PutFloat(m_slideTimer.done);
    writer.PutFloat(m_slideTimer.length);
    writer.PutIntPair(m_slideTo.x, m_slideTo.y);
    writer.PutIntPair(m_slideFrom.x, m_slideFrom.y);
    writer.PutFloat(m_startTimer.done);
    writer.PutFloat(m_startTimer.length);
    writer.PutInt(m_replayStep);
}

void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const HoneyCombState*>(&state);
    // Empty: nothing was saved, or the file was refused when it was read.
    if (own != nullptr && !own->GetBlob().empty())
    {
        // Mirrors the six per-cell values that GetState writes.
        struct CellRecord
        {
            std::int32_t state = 0;
            Vector2 position;
            std::int32_t mode = 0;
            float fadeTime = 0.0f;
            float fadeLength = 0.0f;
        };
        // Everything is read into locals and checked first, so a refused blob leaves the board
        // exactly as it was laid.
        StateBlobReader reader(own->GetBlob());
        std::int32_t phase = 0;
        CellPlace current;
        CellPlace hovered;
        std::array<CellRecord, 19> cells;
        float clock = 0.0f;
        std::int32_t direction = 0;
        StepTimer slideTimer;
        CellPlace slideTo;
        CellPlace slideFrom;
        StepTimer startTimer;
        std::int32_t replayStep = 0;
        // The size must match exactly. With four bytes for each int and float, a 20-byte head, 19
        // cells of 24 bytes and a 44-byte tail make 520.
        bool valid = own->GetBlob().size() == kStateSize && reader.GetInt(phase) &&
                     reader.GetIntPair(current.x, current.y) &&
                     reader.GetIntPair(hovered.x, hovered.y);
        std::vector<float> floats;
        // A zero or non-finite length would be divided by in StepTimer::GetProgress or
        // UpdateCells, so every length must be finite and positive.
        const auto length = [](float value) { return std::isfinite(value) && value > 0.0f; };
        for (CellRecord& cell : cells)
        {
            valid = valid && reader.GetInt(cell.state) && reader.GetFloat(cell.position.x) &&
                    reader.GetFloat(cell.position.y) && reader.GetInt(cell.mode) &&
                    reader.GetFloat(cell.fadeTime) && reader.GetFloat(cell.fadeLength) &&
                    cell.state >= kHidden && cell.state <= kObstacle && cell.mode >= 1 &&
                    cell.mode <= 2 && length(cell.fadeLength);
            floats.insert(floats.end(), {cell.position.x, cell.position.y, cell.fadeTime});
        }
        valid = valid && reader.GetFloat(clock) && reader.GetInt(direction) &&
                reader.GetFloat(slideTimer.done) && reader.GetFloat(slideTimer.length) &&
                reader.GetIntPair(slideTo.x, slideTo.y) &&
                reader.GetIntPair(slideFrom.x, slideFrom.y) && reader.GetFloat(startTimer.done) &&
                reader.GetFloat(startTimer.length) && reader.GetInt(replayStep);
        floats.insert(floats.end(), {clock, slideTimer.done, startTimer.done});
        // hovered may also be (-1, -1), the value FindHovered uses when no cell is hovered.
        valid = valid && phase >= kWaiting && phase <= kWon && IsOnBoard(current) &&
                (IsOnBoard(hovered) || (hovered.x == -1 && hovered.y == -1)) && direction >= 0 &&
                direction < kDirections && IsOnBoard(slideTo) && IsOnBoard(slideFrom) &&
                length(slideTimer.length) && length(startTimer.length) && replayStep >= 0 &&
                std::all_of(floats.begin(), floats.end(), [](float f) { return std::isfinite(f); });
        if (valid)
        {
            m_phase = phase;
            m_current = current;
            m_hovered = hovered;
            // Records are handed out in the same row order, with the null slots skipped, as
            // GetState wrote them.
            std::size_t i = 0;
            for (auto& row : m_cells)
            {
                for (auto& cell : row)
                {
                    if (cell == nullptr)
                        continue;
                    const CellRecord& record = cells[i++];
                    cell->state = record.state;
                    cell->position = record.position;
                    cell->mode = record.mode;
                    cell->fadeTime = record.fadeTime;
                    cell->fadeLength = record.fadeLength;
                }
            }
            m_clock = clock;
            m_direction = direction;
            m_slideTimer = slideTimer;
            m_slideTo = slideTo;
            m_slideFrom = slideFrom;
            m_startTimer = startTimer;
            m_replayStep = replayStep;
        }
        else
        {
            VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) +
                                    L"': the saved position is damaged; the game starts anew.");
        }
    }
    // This runs whether or not a blob was applied, so the marker window always matches m_current.
    MoveMarker(CellAt(m_current).position);
    // Without a skip, the restored phase simply resumes.
    if (!WasSkipped())
        return;
    ShowMarker(kMarker);
    // Saved before the replay began: it begins now, on a board laid again.
    if (m_phase != kSlide && m_phase != kReplay)
        StartReplay();
    // A game saved during a slide or during the replay keeps its cells and step counter and goes
    // on replaying from there.
    m_phase = kReplay;
    m_replaying = true;
}

} // namespace TheGame::HoneyComb
