/*
 * Runs the platform-switcher puzzle, a walk over a grid of coloured cells whose rows are offset by
 * half a cell. The walk and the per-colour counters live in Board. Gameplay draws one three-sprite
 * Button per coloured cell, one StrokeBand line per step, and a token that flies to the colour's
 * counter label. Update dispatches on m_phase: play handles clicks, and reaching the end either
 * finishes or restarts the walk. After a skip, the configured path is replayed step by step before
 * Finish completes the game. GetState and SetState round-trip everything through a Snapshot blob.
 */
#include "game/minigames/PlatformSwitcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/minigames/MiniGameConfigFile.h"
#include "game/minigames/PlSwitcherState.h"
#include "game/minigames/StrokeBand.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneServices.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"

using VovizUrozez::Wide;
using ZephraEngine::Vector2;

namespace TheGame::PlatformSwitcher
{

namespace
{

constexpr const char* kColourNames[Board::kColours] = {"red", "green", "blue"};
constexpr float kCellStep = 57.0f;
constexpr float kRowShift = 28.5f;
constexpr float kRowStep = 48.0f;
constexpr float kTopMargin = 64.0f;
// Alpha per second for the hover and pressed overlays, so a full fade takes 0.2 s.
constexpr float kHoverSpeed = 5.0f;
// Units per second the token moves towards its label.
constexpr float kTokenSpeed = 400.0f;
constexpr float kTokenAlpha = 0.5f;
constexpr std::int32_t kTokenLayer = 10;
constexpr std::int32_t kHoverLayer = 2;
constexpr std::int32_t kPressedLayer = 4;
// Seconds between replayed steps.
constexpr float kReplayPause = 0.125f;
// Alpha per second added to the light layers once the game is finished.
constexpr float kLightSpeed = 0.5f;
const ZephraEngine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

const StrokeBand::Style kLineStyle{{128.0f, 16.0f}, -5, 8.0f, 610.0f, 0.5957f};

} // namespace

Button::Button() = default;
Button::~Button() = default;

// Index i is column i mod kColumns and row i / kColumns. Even rows shift right by half a step, and
// each row sits 48 less in y. For example, column 2 of row 0 lands at x = 114 + 28.5 = 142.5, y =
// fieldHeight − 64.
Vector2 Gameplay::CellPosition(std::int32_t index, float fieldHeight)
{
    const std::int32_t column = index % Board::kColumns;
    const std::int32_t row = index / Board::kColumns;
    return {kCellStep * static_cast<float>(column) + (row % 2 == 0 ? kRowShift : 0.0f),
            fieldHeight - kTopMargin - kRowStep * static_cast<float>(row)};
}

// A fault aborts through Check before the Configuration is returned, so the constructor never
// receives a bad one.
Configuration Gameplay::ReadConfiguration(const std::string& gameName)
{
    const MiniGameConfigFile file(gameName, L"configuration", Configuration::kFile);
    std::wstring fault;
    Configuration config = Configuration::Read(file.Root(), fault);
    file.Check(fault);
    return config;
}

// m_board is built from the colours and counters of m_config, which is read first.
Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context)
    : MiniGameBase(context), m_config(ReadConfiguration(GetName())),
      m_board(m_config.colours, m_config.counters)
{
    VovizUrozez::QuestInfo(L"PlatformSwitcher Minigame started");
    SetCursorOwner(true);
    // Without the layer the cells hang under the minigame's own window.
    SceneTools::SceneLayer* field = Layer("mini_game");
    // Every cell sprite, line and size below uses m_field, so the field's size sets the board's
    // geometry.
    m_field =
        field != nullptr && field->GetControl() != nullptr ? field->GetControl() : GetWindow();
    const float width = m_field->GetSize().x;
    m_fieldHeight = m_field->GetSize().y;
    if (width < kMinWidth || width >= kMaxWidth)
        VovizUrozez::QuestWarning(L"Mini game '" + Wide(GetName()) + L"': a field " +
                                  std::to_wstring(width) + L" wide does not hold 8 cells a row.");
    for (std::int32_t c = 0; c < Board::kColours; ++c)
    {
        SceneTools::SceneLayer* label = Layer(("number_" + std::string(kColourNames[c])).c_str());
        // A missing or non-text label stays null; every label user checks for that.
        m_labels[c] = label != nullptr
                          ? dynamic_cast<ZephraEngine::GUITextLabel*>(label->GetControl())
                          : nullptr;
    }
    for (std::int32_t i = 0; i < Board::kCells; ++i)
        MakeButton(i, m_board.GetCell(i).colour);
    RestartWalk();
    // RestartWalk runs first, so the walk, toggles and labels are set before play begins.
    m_phase = PHASE_PLAYING;
}

Gameplay::~Gameplay()
{
    m_token.reset();
    // Lines are destroyed newest first.
    while (!m_lines.empty())
        m_lines.pop_back();
}

SceneTools::SceneLayer* Gameplay::Layer(const char* name) const
{
    const SceneTools::ScenePlayer* scene = GetContext().scenePlayer;
    return scene != nullptr ? scene->GetLayer(name) : nullptr;
}

void Gameplay::MakeButton(std::int32_t index, std::int32_t colour)
{
    // colour is 1-based into kColourNames; 0 means the cell has no button.
    if (colour == 0)
        return;
    Button& button = m_buttons[index];
    const std::string base = kShaderBase + std::string(kColourNames[colour - 1]);
    GameTools::DataKeeper& keeper = *GetContext().locationData;
    const Vector2 position = CellPosition(index, m_fieldHeight);
    std::unique_ptr<GameTools::Sprite2D>* sprites[] = {&button.baseSprite, &button.hoverSprite,
                                                       &button.pressedSprite};
    const char* suffixes[] = {"_n", "_s", "_p"};
    // The suffixes _n, _s and _p give the normal, hover and pressed sprites, all at the cell's
    // position.
    for (int i = 0; i < 3; ++i)
    {
        auto sprite = std::make_unique<GameTools::Sprite2D>(keeper.GetShader(base + suffixes[i]),
                                                            position, Vector2{kCellSize, kCellSize},
                                                            Vector2{1.0f, 1.0f});
        // A quad made in code starts transparent black.
        sprite->SetColor(kWhite);
        sprite->GetControl()->SetParent(m_field);
        sprite->GetControl()->SetVisible(true);
        *sprites[i] = std::move(sprite);
    }
    button.hoverSprite->GetControl()->SetLayer(kHoverLayer);
    button.hoverSprite->SetAlpha(0.0f);
    button.pressedSprite->GetControl()->SetLayer(kPressedLayer);
    button.pressedSprite->SetAlpha(0.0f);
    // Hover (level 2) and pressed (level 4) start at alpha 0 and fade in through UpdateHover.
    button.ready = true;
}

void Gameplay::Toggle(Button& button)
{
    // Swapping the normal and pressed sprites, and then their levels, makes a cell on the walk
    // show the pressed art as its base; a second toggle restores the original.
    std::swap(button.baseSprite, button.pressedSprite);
    button.pressedSprite->SetAlpha(0.0f);
    button.baseSprite->SetAlpha(1.0f);
    const std::int32_t baseLayer = button.baseSprite->GetControl()->GetLayer();
    button.baseSprite->GetControl()->SetLayer(button.pressedSprite->GetControl()->GetLayer());
    button.pressedSprite->GetControl()->SetLayer(baseLayer);
    button.toggled = !button.toggled;
}

void Gameplay::SyncToggles()
{
    for (std::int32_t i = 0; i < Board::kCells; ++i)
    {
        Button& button = m_buttons[i];
        // Only buttons whose shown state differs from the board's walk flag are toggled, so this
        // can run after any board change and a repeat call does nothing.
        if (button.ready && button.toggled != m_board.GetCell(i).onWalk)
            Toggle(button);
    }
}

bool Gameplay::IsHovered(const Button& button) const
{
    return button.ready && button.baseSprite->GetControl()->IsHovered();
}

void Gameplay::UpdateHover(std::int32_t index, float frameTime)
{
    Button& button = m_buttons[index];
    if (!button.ready)
        return;
    const bool hovered = IsHovered(button);
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    const bool held = input != nullptr && input->IsKeyPressed("MOUSE1");
    // Hover fades in while the cursor is over the cell, and the pressed overlay only while the
    // mouse button is also held. Only cells passed here change, so other cells keep their alpha.
    button.hoverSprite->AddAlpha((hovered ? kHoverSpeed : -kHoverSpeed) * frameTime);
    button.pressedSprite->AddAlpha((hovered && held ? kHoverSpeed : -kHoverSpeed) * frameTime);
}

void Gameplay::SetLabel(std::int32_t colour, std::int32_t value)
{
    // Labels are indexed by colour − 1, and a missing label is skipped.
    if (ZephraEngine::GUITextLabel* label = m_labels[colour - 1])
        label->SetText(std::to_wstring(value));
}

std::wstring Gameplay::GetLabelText(std::int32_t colour) const
{
    const ZephraEngine::GUITextLabel* label = m_labels[colour - 1];
    return label != nullptr ? label->GetText() : std::wstring();
}

void Gameplay::UpdateLabels()
{
    for (std::int32_t c = 1; c <= Board::kColours; ++c)
        SetLabel(c, m_board.GetCounter(c));
}

void Gameplay::ReplayLabels()
{
    // The start cell counts as walked even while the replay has it off the
    // walk.
    const Cell& start = m_board.GetCell(Board::kStart);
    for (std::int32_t c = 1; c <= Board::kColours; ++c)
    {
        const std::int32_t walked =
            m_board.WalkCount(c) + (!start.onWalk && start.colour == c ? 1 : 0);
        SetLabel(c, std::max(0, m_board.GetConfigured(c) - walked));
    }
}

void Gameplay::PlaySound(const char* name) const
{
    VovizUrozez::MiniGameBase::PlaySound(kSoundBase + std::string(name));
}

void Gameplay::RestartWalk()
{
    m_board.Restart();
    const std::int32_t colour = m_board.GetCell(Board::kStart).colour;
    // When the start colour's counter is already 0 after the restart, the same sound as a refused
    // step plays.
    if (m_board.GetCounter(colour) == 0)
        PlaySound("zerro_counter");
    SyncToggles();
    UpdateLabels();
}

void Gameplay::Update(bool inputBlocked)
{
    if (inputBlocked)
        return;
    const float frameTime = SceneTools::SceneFrameTime();
    const SceneTools::SceneLayer* back = Layer("active_zone_go_back");
    // The back-arrow cursor shows over the go-back zone, and the default cursor everywhere else.
    SetCursorName(back != nullptr && back->IsMouseOver() ? "arrow_back" : "default");
    switch (m_phase)
    {
    case PHASE_PLAYING:
        Play(frameTime);
        FlyToken(frameTime);
        EndTest();
        break;
    case PHASE_REPLAY_STEP:
        ReplayStep();
        break;
    case PHASE_REPLAY_PAUSE:
        m_replayTimer += frameTime;
        if (m_replayTimer >= kReplayPause)
            m_phase = PHASE_REPLAY_STEP;
        break;
    default:
        // Finished, and any other phase, goes to Finish.
        Finish(frameTime);
        break;
    }
}

void Gameplay::Play(float frameTime)
{
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    const bool click = input != nullptr && input->IsKeyPressedOnce("MOUSE1");
    const std::int32_t current = m_board.GetCurrent();
    UpdateHover(current, frameTime);
    // Clicking the current cell steps back, except at the start, and nothing else is tried that
    // frame.
    if (click && IsHovered(m_buttons[current]) && current != Board::kStart)
    {
        StepBack();
        return;
    }
    for (std::int32_t k = 0; k < Board::kNeighbours; ++k)
    {
        const std::int32_t neighbour = Board::NeighbourOf(m_board.GetColumn(), m_board.GetRow(), k);
        if (!m_board.IsOffered(neighbour))
            continue;
        UpdateHover(neighbour, frameTime);
        // The first offered neighbour that is hovered takes the click, and the loop stops there.
        if (click && IsHovered(m_buttons[neighbour]))
        {
            StepTo(neighbour);
            break;
        }
    }
}

void Gameplay::StepBack()
{
    PlaySound("button_click");
    m_board.StepBack();
    SyncToggles();
    UpdateLabels();
    // Removes the line of the step just undone, since lines are added once per step.
    if (!m_lines.empty())
        m_lines.pop_back();
}

void Gameplay::StepTo(std::int32_t index)
{
    const std::int32_t from = m_board.GetCurrent();
    // colour is read before the step so its counter can be checked after it.
    const std::int32_t colour = m_board.GetCell(index).colour;
    if (m_board.StepTo(index) != Board::Step::MOVED)
    {
        // A refused step plays the zero-counter sound and draws nothing.
        PlaySound("zerro_counter");
        return;
    }
    PlaySound("button_click");
    const Vector2 offset{kLineOffsetX, kLineOffsetY};
    const Vector2 a = CellPosition(from, m_fieldHeight) + offset;
    const Vector2 b = CellPosition(index, m_fieldHeight) + offset;
    // The point with the smaller x is passed first, so every stored line runs left to right.
    if (a.x < b.x)
        AddLine(a, b);
    else
        AddLine(b, a);
    MakeToken(index);
    if (m_board.GetCounter(colour) == 0)
        PlaySound("zerro_counter");
    SyncToggles();
    UpdateLabels();
}

void Gameplay::AddLine(const Vector2& from, const Vector2& to)
{
    auto line = std::make_unique<StrokeBand>(
        GetContext().locationData->GetShader(kShaderBase + std::string("line")), m_field,
        kLineStyle);
    line->SetFrom(from);
    line->SetTo(to);
    m_lines.push_back(std::move(line));
}

void Gameplay::MakeToken(std::int32_t index)
{
    m_token.reset();
    const std::int32_t colour = m_board.GetCell(index).colour;
    ZephraEngine::GUITextLabel* label = m_labels[colour - 1];
    if (label == nullptr)
        return;
    // The token is parented to the colour's label and placed at the cell's offset from it, so its
    // position is its vector to the label and FlyToken shrinks that vector towards zero.
    const Vector2 cell = m_field->GetAbsolutePosition() + CellPosition(index, m_fieldHeight);
    m_token = std::make_unique<GameTools::Sprite2D>(
        GetContext().locationData->GetShader(kShaderBase + std::string(kColourNames[colour - 1]) +
                                             "_n"),
        cell - label->GetAbsolutePosition(), Vector2{kCellSize, kCellSize}, Vector2{1.0f, 1.0f});
    m_token->SetColor(kWhite);
    m_token->GetControl()->SetParent(label);
    m_token->GetControl()->SetVisible(true);
    m_token->SetAlpha(kTokenAlpha);
    m_token->GetControl()->SetLayer(kTokenLayer);
}

void Gameplay::FlyToken(float frameTime)
{
    if (m_token == nullptr)
        return;
    const Vector2 at = m_token->GetPosition();
    const float distance = at.Length();
    const float step = frameTime * kTokenSpeed;
    // One step short of the label it lands; a step past it would swing
    // about the label for ever.
    if (distance <= step)
    {
        m_token.reset();
        return;
    }
    // Moves straight at the label by 400·frameTime units. At 60 fps that is about 6.7 units a
    // frame, so a token 200 units away lands in 30 frames.
    const Vector2 next = at - at * (step / distance);
    m_token->SetPosition(next);
    // The token is also removed once it is within √2 units of the label.
    if (next.LengthSquared() < 2.0f)
        m_token.reset();
}

void Gameplay::EndTest()
{
    if (!m_board.AtEnd())
        return;
    // Reaching the end with every counter spent finishes the game; otherwise the walk restarts
    // below.
    if (m_board.AllSpent())
    {
        PlaySound("complete");
        m_phase = PHASE_FINISHED;
        return;
    }
    m_token.reset();
    PlaySound("reset_line");
    m_lines.clear();
    // This reference is taken before RestartWalk moves the current cell back to the start, so the
    // end cell's highlights can be cleared.
    Button& end = m_buttons[m_board.GetCurrent()];
    RestartWalk();
    if (end.ready)
    {
        end.hoverSprite->SetAlpha(0.0f);
        end.pressedSprite->SetAlpha(0.0f);
        end.baseSprite->SetAlpha(1.0f);
    }
}

void Gameplay::ReplayStep()
{
    const std::string& path = m_config.path;
    const auto at = static_cast<std::size_t>(m_pathPosition);
    // A short tail, a character that is no digit, or a cell off the field
    // or without colour ends the replay.
    const auto digit = [&path](std::size_t i)
    { return i < path.size() && path[i] >= '0' && path[i] <= '9' ? path[i] - '0' : -1; };
    // The column digit is at p and the row digit at p + 2, and each step advances p by 4; for
    // example, 0 and 2 give the first step and 4 and 6 the next.
    const std::int32_t column = digit(at);
    const std::int32_t row = digit(at + 2);
    if (column < 0 || row < 0 || !m_board.ReplayTo(column, row))
    {
        m_phase = PHASE_FINISHED;
        return;
    }
    m_pathPosition += 4;
    SyncToggles();
    const std::int32_t colour = m_board.GetCell(m_board.GetCurrent()).colour;
    std::int32_t shown = 0;
    if (const ZephraEngine::GUITextLabel* label = m_labels[colour - 1])
        shown = static_cast<std::int32_t>(std::wcstol(label->GetText().c_str(), nullptr, 10));
    SetLabel(colour, std::max(0, shown - 1));
    m_phase = PHASE_REPLAY_PAUSE;
    m_replayTimer = 0.0f;
}

void Gameplay::Finish(float frameTime)
{
    // The lights keep brightening every frame, even after completion.
    for (const char* name : {"light_start", "light_end"})
        if (SceneTools::SceneLayer* light = Layer(name))
            if (light->GetSprite() != nullptr)
                light->GetSprite()->AddAlpha(frameTime * kLightSpeed);
    if (IsCompleted())
        return;
    SetCursorName("default");
    SetCursorOwner(false);
    // The base completion happens here, once, after the replay ends or the puzzle is won.
    MiniGameBase::Complete(WasSkipped());
}

void Gameplay::Complete(bool skipped)
{
    m_skipped = skipped;
    // The base Complete is not called here; a skip starts the replay from a cleared walk, and a
    // skip during a replay leaves that replay running.
    if (skipped && m_phase != PHASE_REPLAY_STEP && m_phase != PHASE_REPLAY_PAUSE)
    {
        m_phase = PHASE_REPLAY_STEP;
        m_replayTimer = 0.0f;
        m_board.ClearWalk();
        SyncToggles();
        ReplayLabels();
        m_pathPosition = 0;
        // The reset button is disabled so the replay cannot be interrupted.
        if (SceneTools::SceneLayer* reset = Layer("reset_button"))
            if (reset->GetControl() != nullptr)
                reset->GetControl()->SetEnabled(false);
    }
    m_token.reset();
}

bool Gameplay::WasSkipped() const
{
    // This also covers a skip that was restored from a saved replay.
    return m_skipped || MiniGameBase::WasSkipped();
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<PlSwitcherState>();
}

void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    auto* own = dynamic_cast<PlSwitcherState*>(&state);
    if (own == nullptr)
        return;
    Snapshot snapshot;
    snapshot.phase = m_phase;
    snapshot.column = m_board.GetColumn();
    snapshot.row = m_board.GetRow();
    for (std::int32_t c = 1; c <= Board::kColours; ++c)
        snapshot.counters[c - 1] = m_board.GetCounter(c);
    for (std::int32_t i = 0; i < Board::kCells; ++i)
        snapshot.previous[i] = {m_board.GetCell(i).prevColumn, m_board.GetCell(i).prevRow};
    for (const auto& line : m_lines)
        snapshot.lines.push_back(
            {line->GetFrom().x, line->GetFrom().y, line->GetTo().x, line->GetTo().y});
    snapshot.pathPosition = m_pathPosition;
    // Encode clears the blob first, so a reused state holds only this snapshot.
    snapshot.Encode(own->GetBlob());
}

void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const PlSwitcherState*>(&state);
    // Empty: nothing was saved, or the file was refused when it was read.
    if (own == nullptr || own->GetBlob().empty())
        return;
    Snapshot snapshot;
    // The checks run in order: blob layout, then phase, then path position, then the board's own
    // restore. Each runs only if the earlier ones passed, and the first fault refuses the whole
    // snapshot.
    std::wstring fault = snapshot.Decode(own->GetBlob());
    const bool replaying =
        snapshot.phase == PHASE_REPLAY_STEP || snapshot.phase == PHASE_REPLAY_PAUSE;
    if (fault.empty() && snapshot.phase != PHASE_PLAYING && !replaying &&
        snapshot.phase != PHASE_FINISHED)
        fault = L"phase " + std::to_wstring(snapshot.phase);
    // A position must be a non-negative multiple of 4 and at most the path length + 1. For
    // example, with a 7-character path, 0, 4 and 8 pass, and reading at 8 finds no digit and
    // finishes the replay.
    if (fault.empty() &&
        (snapshot.pathPosition < 0 || snapshot.pathPosition % 4 != 0 ||
         static_cast<std::size_t>(snapshot.pathPosition) > m_config.path.size() + 1))
        fault = L"path position " + std::to_wstring(snapshot.pathPosition);
    if (fault.empty())
        fault = m_board.Restore(snapshot.column, snapshot.row, snapshot.counters, snapshot.previous,
                                snapshot.phase == PHASE_PLAYING);
    if (!fault.empty())
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) +
                                L"': the saved position is damaged (" + fault +
                                L"); the game starts anew.");
        return;
    }

    m_phase = snapshot.phase;
    // Only a skip starts the replay.
    if (replaying)
        m_skipped = true;
    m_pathPosition = snapshot.pathPosition;
    m_token.reset();
    SyncToggles();
    // Every highlight is cleared, since no hover or press survives a load.
    for (Button& button : m_buttons)
    {
        if (!button.ready)
            continue;
        button.hoverSprite->SetAlpha(0.0f);
        button.pressedSprite->SetAlpha(0.0f);
        button.baseSprite->SetAlpha(1.0f);
    }
    // Play shows the board's counters, while a replay or a finished game shows what the replay has
    // counted.
    if (m_phase == PHASE_PLAYING)
        UpdateLabels();
    else
        ReplayLabels();
    // Lines are rebuilt from the snapshot in their saved order, so StepBack still removes the
    // newest one.
    m_lines.clear();
    for (const auto& [x1, y1, x2, y2] : snapshot.lines)
        AddLine({x1, y1}, {x2, y2});
}

} // namespace TheGame::PlatformSwitcher
