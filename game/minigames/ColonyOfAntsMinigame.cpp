/*
 * Runs a maze minigame in which an ant is led from its start cell to a colony cell, by on-screen
 * arrow buttons or the arrow keys. The maze is a character grid whose even coordinates are cells
 * and whose odd ones are the walls or openings between them. A move slides the ant cell by cell to
 * a wall or a side opening, and a timed walk carries it there while a fog with a hole follows it.
 * Update dispatches on the phase: play reads input, a skip replays a fixed list of single steps
 * from the start, and the won phase completes the base. GetState writes a blob that SetState
 * checks whole before any of it applies.
 */
#include "game/minigames/ColonyOfAntsMinigame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/AnimationControl.h"
#include "game/minigames/ColonyOfAntsState.h"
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

namespace TheGame::ColonyOfAntsMinigame
{

namespace
{

// Cells sit at even columns and rows, so this 29 by 17 grid holds 15 by 9 cell positions; an odd
// position between two cells is a wall ('+') or an opening.
constexpr std::int32_t kMazeColumns = 29;
constexpr std::int32_t kMazeRows = 17;
// Stored top line first; row 0 is the last line.
constexpr const char* kMaze[kMazeRows] = {
    "     +     +       +         ", " +++ +++ + +++++++ +++++++ + ",
    " +     + +  .....+   +   + + ", " + +++ + +++.+++.+ + +++ + + ",
    " +...+ +   +.+...+ +   +   + ", " +.+.+ +++ +.+.+++++ + + +++ ",
    " +.+.....+ +.+.....+ + + +...", " +.+++++.+++.+ +++.+ +++++.+.",
    " +.+    .....+ + +.........+.", "++.+ +++++++++ + +++++++++ +.",
    " +.+       +   +       +   +.", " +.+++++++ +++++ +++++++ +++.",
    "  .....+   +   +     +   +  .", " +++++.+++++ +++++ + + +++ +.",
    " +***+.....+     + +   + + +.", "++*+*+++++.+++ + +++ + + + +.",
    "++****.....  + +     +     +@",
};
// One direction per skip step, played back by SkipPhase through Step from the start cell; its
// length is kSkipSteps.
constexpr std::array<std::int32_t, Gameplay::kSkipSteps> kSkipTable = {
    2, 2, 2, 2, 2, 3, 4, 3, 3, 3, 3, 2, 3, 3, 2, 1, 2, 3, 3, 4, 4,
    4, 3, 3, 2, 3, 3, 2, 3, 4, 4, 4, 4, 1, 1, 4, 1, 1, 4, 3, 3, 3};

constexpr float kCellWidth = 48.2f;
constexpr float kCellHeight = 56.0f;
// A walk lasts 0.3 s for each cell crossed, so a three-cell slide takes 0.9 s.
constexpr float kWalkSecondsPerCell = 0.3f;
// Alpha per second in Update's crossfade: a full fade between the walking and staying ants takes
// 0.2 s.
constexpr float kFadeSpeed = 5.0f;
constexpr float kFrameRate = 24.0f;
// The staying animation rests on its last frame.
constexpr float kRestFrame = 56.0f;
const Vector2 kWalkingOffset{-30.0f, -66.0f};
const Vector2 kStayingOffset{-94.0f, -130.0f};
const Vector2 kHoleOffset{-103.0f, -121.0f};
const Vector2 kArrowsOffset{-588.0f, -450.0f};
// Left, right, up, down.
const Vector2 kButtonOffsets[4] = {{-5.0f, 17.0f}, {5.0f, 17.0f}, {0.0f, 17.0f}, {0.0f, 28.0f}};
constexpr const char* kButtonNames[4] = {"left", "right", "up", "down"};
constexpr const char* kKeys[4] = {"LEFTARROW", "RIGHTARROW", "UPARROW", "DOWNARROW"};

// Row 0 is the bottom line. Any position off the grid reads as a wall, which closes the outer
// edge: the last cell column is grid column 28, and its right-hand opening at 29 is off the grid.
char MazeAt(std::int32_t column, std::int32_t row)
{
    if (column < 0 || column >= kMazeColumns || row < 0 || row >= kMazeRows)
        return '+';
    return kMaze[kMazeRows - 1 - row][column];
}

// Unit step in grid coordinates; any value other than right, up or left counts as down.
Vector2 DirectionStep(std::int32_t direction)
{
    switch (direction)
    {
    case Gameplay::kRight:
        return {1.0f, 0.0f};
    case Gameplay::kUp:
        return {0.0f, 1.0f};
    case Gameplay::kLeft:
        return {-1.0f, 0.0f};
    default:
        return {0.0f, -1.0f};
    }
}

// A part with zero width or height, which FogRects gives when the hole reaches an edge of the play
// area, is kept nearly transparent instead of being sized to nothing.
void ApplyFogRect(SceneTools::SceneLayer& layer, const Rect& rect)
{
    ZephraEngine::GUIWindow& window = *layer.GetControl();
    if (rect.width != 0.0f && rect.height != 0.0f)
    {
        window.SetSize({rect.width, rect.height});
        window.SetPosition({rect.minX, rect.minY});
        window.SetAlpha(1.0f);
    }
    else
    {
        window.SetAlpha(0.0001f);
    }
}

// A missing Controls instance reads as nothing held.
bool Held(const char* key)
{
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    return input != nullptr && input->IsKeyPressed(key);
}

} // namespace

ArrowButton::ArrowButton() = default;

// The sprites are parented to the container window, so they are destroyed before it is released.
ArrowButton::~ArrowButton()
{
    for (auto& sprite : sprites)
        sprite.reset();
    SceneTools::ReleaseGUIWindow(container);
}

// The frame's position is offset by the button's own position, which AdvanceAnt keeps following
// the ant, to give the box in screen space.
bool ArrowButton::HitTest(std::int32_t index) const
{
    const ZephraEngine::GUIWindow& window = *sprites[static_cast<std::size_t>(index)]->GetControl();
    const Vector2 low = window.GetPosition() + position;
    const Vector2 high = low + window.GetSize();
    const Vector2 cursor = ZephraEngine::GUIManager::instance->GetCursorPosition();
    return cursor.x >= low.x && cursor.x <= high.x && cursor.y >= low.y && cursor.y <= high.y;
}

// The state doubles as the index of the one sprite shown, so it must match the normal, pressed,
// over order the constructor builds the frames in; the hit test uses the normal frame only.
void ArrowButton::Update()
{
    state = HitTest(kNormal) ? (Held("MOUSE1") ? kPressed : kHover) : kNormal;
    for (std::size_t i = 0; i < sprites.size(); ++i)
        sprites[i]->GetControl()->SetVisible(static_cast<std::int32_t>(i) == state);
}

// Used both for cells and for the openings between them; only '+' and off-grid positions block.
bool Gameplay::IsPassable(std::int32_t column, std::int32_t row)
{
    const char character = MazeAt(column, row);
    return character == ' ' || character == '.' || character == '*' || character == '@';
}

bool Gameplay::IsColony(const Cell& cell)
{
    return MazeAt(2 * cell.x, 2 * cell.y) == '*';
}

// Scans cells from the bottom row up for the '@' mark; with none, a default Cell is returned.
Gameplay::Cell Gameplay::StartCell()
{
    for (std::int32_t y = 0; y < kRows; ++y)
    {
        for (std::int32_t x = 0; x < kColumns; ++x)
        {
            if (MazeAt(2 * x, 2 * y) == '@')
                return {x, y};
        }
    }
    return {};
}

// For cell (1, 2): x = 118 + 48.2 + 24.1 = 190.3 and y = 191 + 112 + 28 = 331.
Vector2 Gameplay::CellCenter(const Cell& cell)
{
    const float x = 118.0f + kCellWidth * static_cast<float>(cell.x);
    const float y = 191.0f + kCellHeight * static_cast<float>(cell.y);
    return {x + kCellWidth / 2.0f, y + kCellHeight / 2.0f};
}

// step must be below kSkipSteps; SkipPhase only calls it while that holds.
std::int32_t Gameplay::SkipDirection(std::int32_t step)
{
    return kSkipTable[static_cast<std::size_t>(step)];
}

// Splits the fog into a full-height strip left of the hole, the parts below and above it, and a
// full-height strip to its right. For an ant at (142.1, 219) the hole corner is (39.1, 98), so the
// gap runs x 41.1 to 245.1 and y 100 to 340 before clamping.
std::array<Rect, 4> Gameplay::FogRects(const Vector2& position)
{
    const Vector2 hole = position + kHoleOffset;
    // Clamped into the play area, so a hole beyond an edge leaves no part
    // outside it or turned inside out.
    const float left = std::clamp(hole.x + 2.0f, kFogLeft, kFogRight);
    const float right = std::clamp(hole.x + 206.0f, left, kFogRight);
    const float bottom = std::clamp(hole.y + 2.0f, kFogBottom, kFogTop);
    const float top = std::clamp(hole.y + 242.0f, bottom, kFogTop);
    std::array<Rect, 4> parts;
    parts[0].Set({kFogLeft, kFogBottom}, {left, kFogTop});
    parts[1].Set({left, kFogBottom}, {right, bottom});
    parts[2].Set({left, top}, {right, kFogTop});
    parts[3].Set({right, kFogBottom}, {kFogRight, kFogTop});
    return parts;
}

// The cursor is taken here and handed back by ReleaseCursor. The staying ant starts stopped, to be
// played by PlayPhase's light timer; the walking ant plays its animation throughout, and only its
// alpha decides whether it shows.
Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    SetCursorOwner(true);
    VovizUrozez::QuestInfo(L"Colony Of Ants Minigame");
    m_cell = StartCell();
    SceneTools::SceneLayer* fog = &FindWindowLayer("fog_layer");
    SceneTools::SceneLayer* arrows = &FindWindowLayer("arrows_layer");
    SceneTools::SceneLayer* highlight = &FindWindowLayer("highlight_layer");

    GameTools::DataKeeper& keeper = *GetContext().locationData;
    m_staying = std::make_unique<GameTools::Sprite2D>(keeper.GetShader(kStayingShader), Vector2{},
                                                      Vector2{256.0f, 256.0f}, Vector2{1, 1});
    m_staying->GetControl()->SetParent(highlight->GetControl());
    if (ZephraEngine::AnimationControl* animation = m_staying->GetAnimation())
    {
        animation->speed = kFrameRate;
        animation->playing = false;
        animation->finished = true;
        animation->loop = false;
        animation->time = 0.0f;
    }
    m_walking = std::make_unique<GameTools::Sprite2D>(keeper.GetShader(kWalkingShader), Vector2{},
                                                      Vector2{128.0f, 128.0f}, Vector2{1, 1});
    m_walking->GetControl()->SetParent(highlight->GetControl());
    if (ZephraEngine::AnimationControl* animation = m_walking->GetAnimation())
    {
        animation->speed = kFrameRate;
        animation->playing = true;
        animation->finished = false;
    }
    for (GameTools::Sprite2D* sprite : {m_staying.get(), m_walking.get()})
        sprite->GetControl()->RotateTexture(false);
    // A quad made in code starts transparent black; the walking ant fades in
    // once it moves.
    m_staying->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    m_walking->SetColor({1.0f, 1.0f, 1.0f, 0.0f});

    GameTools::TexturePack* pack = keeper.GetTexturePack(kTexturePack);
    m_hole = std::make_unique<GameTools::Sprite2D>(pack, "empty_circle");
    m_hole->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    m_hole->GetControl()->SetParent(fog->GetControl());
    // The fog's parts are layers 3 to 6 of kLayers; UpdateFog pairs them by index with FogRects'
    // rectangles.
    for (std::size_t i = 0; i < m_fogParts.size(); ++i)
        m_fogParts[i] = &FindWindowLayer(kLayers[3 + i]);

    ZephraEngine::GUIManager& gui = *ZephraEngine::GUIManager::instance;
    // Each arrow gets an empty container under the arrows layer holding its three frames; button i
    // is named from kButtonNames[i], so m_buttons runs left, right, up, down.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
    {
        auto button = std::make_unique<ArrowButton>();
        button->container = gui.CreateEmptyGUIWindow(arrows->GetControl());
        const std::string name = kButtonNames[i];
        const std::string frames[3] = {name + "_0", name + "_pressed", name + "_over"};
        for (std::size_t k = 0; k < 3; ++k)
        {
            button->sprites[k] = std::make_unique<GameTools::Sprite2D>(pack, frames[k]);
            button->sprites[k]->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
            button->sprites[k]->GetControl()->SetParent(button->container);
        }
        m_buttons[i] = std::move(button);
    }
    // Puts the ant, its buttons and the fog hole on the start cell's center before play begins.
    ResetAnt();
    AdvanceAnt(0.0f);
    UpdateFog();
    m_phase = kPlay;
}

Gameplay::~Gameplay()
{
    // Stops the walking sound that moves start, then frees the buttons before the hole and ant
    // sprites.
    if (GetContext().sounds != nullptr)
        GetContext().sounds->StopSound(kWalkingSound, false, 0.0f);
    for (auto& button : m_buttons)
        button.reset();
    m_hole.reset();
    m_walking.reset();
    m_staying.reset();
}

ZephraEngine::GUIWindow* Gameplay::GetFogPart(std::int32_t part) const
{
    return m_fogParts[static_cast<std::size_t>(part)]->GetControl();
}

// Reads only the odd position between the current cell and its neighbour, the wall or opening; the
// neighbour cell itself is not read.
bool Gameplay::PassageOpen(std::int32_t direction) const
{
    const Vector2 step = DirectionStep(direction);
    return IsPassable(2 * m_cell.x + static_cast<std::int32_t>(step.x),
                      2 * m_cell.y + static_cast<std::int32_t>(step.y));
}

void Gameplay::MoveCell(std::int32_t direction)
{
    const Vector2 step = DirectionStep(direction);
    m_cell.x += static_cast<std::int32_t>(step.x);
    m_cell.y += static_cast<std::int32_t>(step.y);
}

// Rotates both textures once per unit of difference between direction values, one way when the new
// value is lower and the other way otherwise: going from value 3 to 1 rotates twice.
void Gameplay::Turn(std::int32_t direction)
{
    const std::int32_t turns = std::abs(direction - m_direction);
    for (std::int32_t i = 0; i < turns; ++i)
    {
        m_staying->GetControl()->RotateTexture(direction < m_direction);
        m_walking->GetControl()->RotateTexture(direction < m_direction);
    }
    m_direction = direction;
}

// Past the first cell the ant stops at the first cell with an opening across its path, or at a
// wall. A move that cannot start still turns the ant. Returns whether it ended on a colony cell.
bool Gameplay::Slide(std::int32_t direction)
{
    const bool horizontal = direction == kRight || direction == kLeft;
    std::int32_t cells = 0;
    while (PassageOpen(direction))
    {
        const bool sideOpen = horizontal ? PassageOpen(kUp) || PassageOpen(kDown)
                                         : PassageOpen(kLeft) || PassageOpen(kRight);
        if (cells > 0 && sideOpen)
            break;
        MoveCell(direction);
        ++cells;
    }
    if (cells > 0)
        StartWalk(cells);
    Turn(direction);
    return IsColony(m_cell);
}

// Moves at most one cell and ignores junctions, so the skip table can trace any path; a wall
// leaves the ant in place but turned.
bool Gameplay::Step(std::int32_t direction)
{
    if (PassageOpen(direction))
    {
        MoveCell(direction);
        StartWalk(1);
    }
    Turn(direction);
    return IsColony(m_cell);
}

// A constant velocity that reaches the target center exactly when the walk time ends: three cells
// sideways is 144.6 units in 0.9 s, about 160.7 per second. cells must be positive; both callers
// ensure it.
void Gameplay::StartWalk(std::int32_t cells)
{
    m_target = CellCenter(m_cell);
    m_walkDuration = static_cast<float>(cells) * kWalkSecondsPerCell;
    m_speed = (m_target - m_position) * (1.0f / m_walkDuration);
    m_moving = true;
    m_walkElapsed = 0.0f;
}

// Drops any walk in progress and puts the ant at rest on its cell's center.
void Gameplay::ResetAnt()
{
    m_moving = false;
    m_walkElapsed = 0.0f;
    m_position = CellCenter(m_cell);
    m_target = m_position;
    m_speed = {};
}

// Snapping to the target once the walk time is used keeps rounding from leaving the ant short of
// or past the center. The ant sprites and arrow buttons then follow the position with fixed
// offsets.
void Gameplay::AdvanceAnt(float frameTime)
{
    m_position = m_position + m_speed * frameTime;
    m_walkElapsed += frameTime;
    if (m_walkElapsed >= m_walkDuration)
    {
        m_moving = false;
        m_position = m_target;
    }
    m_walking->SetPosition(m_position + kWalkingOffset);
    m_staying->SetPosition(m_position + kStayingOffset);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
    {
        ArrowButton& button = *m_buttons[i];
        button.position = m_position + kArrowsOffset + kButtonOffsets[i];
        button.container->SetPosition(button.position);
    }
}

void Gameplay::UpdateFog()
{
    m_hole->SetPosition(m_position + kHoleOffset);
    const std::array<Rect, 4> parts = FogRects(m_position);
    for (std::size_t i = 0; i < parts.size(); ++i)
        ApplyFogRect(*m_fogParts[i], parts[i]);
}

// The flag makes later calls return at once, so a caller that must hide the arrows regardless has
// to set it true first.
void Gameplay::HideArrows()
{
    if (!m_arrowsVisible)
        return;
    m_arrowsVisible = false;
    for (auto& button : m_buttons)
    {
        button->visible = false;
        button->container->SetVisible(false);
    }
}

void Gameplay::PlayPhase(float frameTime)
{
    // While a walk is in progress only the ant and fog advance, so input is ignored until the ant
    // arrives.
    if (m_moving)
    {
        AdvanceAnt(frameTime);
        UpdateFog();
        return;
    }
    bool pressed[4] = {};
    bool hover = false;
    // A button counts as pressed with the mouse held over any of its three frames; hover comes
    // from the state ArrowButton::Update set this frame.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
    {
        const ArrowButton& button = *m_buttons[i];
        pressed[i] =
            (button.HitTest(0) || button.HitTest(1) || button.HitTest(2)) && Held("MOUSE1");
        hover = hover || button.state == ArrowButton::kHover;
    }
    // Up, down, left, right: the first held wins.
    const struct
    {
        Button button;
        Direction direction;
    } order[4] = {
        {kUpButton, kUp}, {kDownButton, kDown}, {kLeftButton, kLeft}, {kRightButton, kRight}};
    // 0 means no direction here, so every Direction value must be nonzero.
    std::int32_t direction = 0;
    for (const auto& entry : order)
    {
        // Screen button and arrow key share one index, so kKeys must follow the button order; only
        // a screen press plays the click.
        if (pressed[entry.button] || Held(kKeys[entry.button]))
        {
            direction = entry.direction;
            if (pressed[entry.button])
                PlaySound(kClickSound);
            break;
        }
    }
    SetCursorName(hover ? "finger" : "default");
    ZephraEngine::AnimationControl* staying = m_staying->GetAnimation();
    // A move stops the staying animation, and reaching a colony completes the game at once; the
    // walking sound plays even when a wall stopped the slide.
    if (direction != 0)
    {
        if (staying != nullptr)
        {
            staying->playing = false;
            staying->finished = true;
            staying->time = 0.0f;
        }
        if (Slide(direction))
        {
            Complete(false);
            HideArrows();
        }
        PlaySound(kWalkingSound);
        return;
    }
    // Idle: every 5 to 10 seconds the staying ant plays its animation once with a sound; between
    // plays it is held on the rest frame.
    m_lightTimer -= frameTime;
    if (m_lightTimer <= 0.0f)
    {
        if (staying != nullptr)
        {
            staying->playing = true;
            staying->finished = false;
            staying->time = 0.0f;
        }
        m_lightTimer = ZephraEngine::RandomBetween(5.0f, 10.0f);
        PlaySound(kLightSound);
    }
    if (staying != nullptr && !staying->playing)
        staying->time = kRestFrame;
}

void Gameplay::ReleaseCursor()
{
    SetCursorName("default");
    SetCursorOwner(false);
}

// Waits for each walk to end before starting the next step. The variable is set and the phase ends
// in the same call that starts the last step.
void Gameplay::SkipPhase()
{
    if (m_moving)
    {
        AdvanceAnt(SceneTools::SceneFrameTime());
        UpdateFog();
        return;
    }
    if (m_skipStep < kSkipSteps)
    {
        Step(SkipDirection(m_skipStep));
        PlaySound(kWalkingSound);
        ++m_skipStep;
    }
    if (m_skipStep >= kSkipSteps)
    {
        GetContext().variables->SetVar(kSkippedVariable, "1");
        m_phase = kSkipDone;
    }
}

void Gameplay::Update(bool inputBlocked)
{
    // Blocked input freezes everything, the crossfade included.
    if (inputBlocked)
        return;
    const float frameTime = SceneTools::SceneFrameTime();
    for (auto& button : m_buttons)
        button->Update();
    // Once per change: a line every frame would fill the log.
    if (m_phase != m_loggedPhase)
    {
        VovizUrozez::QuestInfo(std::to_wstring(m_phase));
        m_loggedPhase = m_phase;
    }
    switch (m_phase)
    {
    case kPlay:
        PlayPhase(frameTime);
        break;
    case kSkipWalk:
        SkipPhase();
        break;
    // The base completion runs here only if it has not happened yet, while the ant finishes its
    // last walk.
    case kWon:
        if (!IsCompleted())
        {
            ReleaseCursor();
            MiniGameBase::Complete(m_skipped);
        }
        AdvanceAnt(frameTime);
        UpdateFog();
        break;
    default:
        break;
    }
    // While moving, the walking ant gains and the staying ant loses alpha at kFadeSpeed per
    // second; at rest it runs the other way.
    const float fade = (m_moving ? kFadeSpeed : -kFadeSpeed) * frameTime;
    m_walking->AddAlpha(fade);
    m_staying->AddAlpha(-fade);
}

// A skip puts the ant back at rest on the start cell for SkipPhase to lead it through the table; a
// win moves to the won phase. The base completion is called either way.
void Gameplay::Complete(bool skipped)
{
    ZephraEngine::MessageManager* log = ZephraEngine::MessageManager::instance;
    if (log != nullptr)
        log->Write(std::wstring(L"ColonyOfAntsMinigame received Gameplay::Complete(") +
                       (skipped ? L"1" : L"0") + L")",
                   ZephraEngine::MESSAGE_HIGHLIGHT);
    SetActive(false);
    m_skipped = skipped;
    // However the game ends, the location takes its cursor back now: the
    // base below completes it, so the won phase would not release it.
    ReleaseCursor();
    if (skipped)
    {
        HideArrows();
        m_phase = kSkipWalk;
        m_skipStep = 0;
        m_cell = StartCell();
        ResetAnt();
    }
    else
    {
        m_phase = kWon;
    }
    if (log != nullptr)
        log->Write(L"ColonyOfAntsMinigame: Calling MiniGameBase::Complete",
                   ZephraEngine::MESSAGE_HIGHLIGHT);
    MiniGameBase::Complete(skipped);
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<ColonyOfAntsState>();
}

// The order here is the one SetState reads back: cell, phase, two flags, eight floats, skip step,
// direction. A state of another type gets the base's part only.
void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    auto* own = dynamic_cast<ColonyOfAntsState*>(&state);
    if (own == nullptr)
        return;
    std::vector<std::uint8_t>& blob = own->GetBlob();
    blob.clear();
    StateBlobWriter writer(blob);
    writer.PutIntPair(m_cell.x, m_cell.y);
    writer.PutInt(m_phase);
    writer.PutFlag(m_moving);
    writer.PutFlag(m_arrowsVisible);
    writer.PutFloat(m_walkElapsed);
    writer.PutFloat(m_walkDuration);
    for (const Vector2* pair : {&m_position, &m_target, &m_speed})
    {
        writer.PutFloat(pair->x);
        writer.PutFloat(pair->y);
    }
    writer.PutInt(m_skipStep);
    writer.PutInt(m_direction);
}

void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    // The base flags apply first, so they hold even when the blob is refused.
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const ColonyOfAntsState*>(&state);
    // Empty: nothing was saved, or the file was refused when it was read.
    if (own == nullptr || own->GetBlob().empty())
        return;
    StateBlobReader reader(own->GetBlob());
    Cell cell;
    std::int32_t phase = -1;
    std::uint8_t moving = 0;
    std::uint8_t arrows = 0;
    std::array<float, 8> floats{};
    std::int32_t skipStep = -1;
    std::int32_t direction = 0;
    // Every read and range check must pass before anything is applied; a damaged blob leaves the
    // running game as it is, after one error line.
    bool valid = own->GetBlob().size() == kStateSize && reader.GetIntPair(cell.x, cell.y) &&
                 reader.GetInt(phase) && reader.GetByte(moving) && reader.GetByte(arrows);
    for (float& value : floats)
        valid = valid && reader.GetFloat(value) && std::isfinite(value);
    // The cell must also be open ground, so a blob cannot put the ant inside a wall.
    valid = valid && reader.GetInt(skipStep) && reader.GetInt(direction) && cell.x >= 0 &&
            cell.x < kColumns && cell.y >= 0 && cell.y < kRows &&
            IsPassable(2 * cell.x, 2 * cell.y) && phase >= kPlay && phase <= kSkipDone &&
            moving <= 1 && arrows <= 1 && skipStep >= 0 && skipStep <= kSkipSteps &&
            direction >= kRight && direction <= kDown;
    if (!valid)
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) +
                                L"': the saved position is damaged; the game starts anew.");
        return;
    }
    m_cell = cell;
    m_phase = phase;
    m_arrowsVisible = arrows != 0;
    // floats: elapsed, duration, position, target, speed.
    m_walkDuration = floats[1];
    m_skipStep = skipStep;
    // Taken from the base flags restored above.
    m_skipped = WasSkipped();
    ResetAnt();
    for (std::int32_t i = 0; i < direction + 2; ++i)
    {
        m_staying->GetControl()->RotateTexture(false);
        m_walking->GetControl()->RotateTexture(false);
    }
    m_direction = direction;
    AdvanceAnt(0.0f);
    UpdateFog();
    // The arrows show while the player leads the ant only.
    m_arrowsVisible = true;
    if (m_phase != kPlay)
    {
        HideArrows();
        ReleaseCursor();
    }
}

} // namespace TheGame::ColonyOfAntsMinigame
