/*
 * Runs a lamp-loop puzzle on a grid of points joined by lamps, where each numbered cell says how
 * many of its four sides must be lit. The constructor reads every level, builds a lamp sprite with
 * a light child for each edge and records each point's edges. LoadLevel makes the cells of m_level
 * and links each edge to the cells beside it. Update steps through fade in, play, solved, replay
 * and finish. In play a click toggles a lamp through SetEdge, which keeps the cells' counts, and
 * FindLoop looks for a closed loop of lit lamps. A skip replays the solution lamp by lamp before
 * the game completes.
 */
#include "game/minigames/CircuitMinigame.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/minigames/CircuitState.h"
#include "game/minigames/StateFiles.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using VovizUrozez::Wide;
using ZephraEngine::Vector2;

namespace TheGame::CircuitMinigame
{

namespace
{

constexpr float kFadeTime = 0.5f;
constexpr float kReplayDelay = 0.33f;
constexpr float kLightSpeed = 5.0f;
constexpr float kCellSize = 64.0f;
constexpr float kCellStartAlpha = 0.1f;
const ZephraEngine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// An absent or unreadable attribute reads as 0.
std::uint32_t UnsignedAttribute(GameTools::XMLNode<char>& node, const char* name)
{
    const char* text = node.GetAttribute(name);
    std::uint32_t value = 0;
    // Only a leading part must parse: "7px" reads as 7, while "-3" or "x" read as 0.
    if (text == nullptr || std::from_chars(text, text + std::strlen(text), value).ec != std::errc())
        return 0;
    return value;
}

} // namespace

NumberCell::NumberCell() = default;
NumberCell::~NumberCell() = default;
Edge::Edge() = default;
Edge::~Edge() = default;

bool Edge::HitTest() const
{
    const Vector2 at =
        ZephraEngine::GUIManager::instance->GetCursorPosition() - lamp->GetAbsolutePosition();
    const Vector2& size = lamp->GetControl()->GetSize();
    // A lamp taller than it is wide is vertical; each orientation has its own fixed clickable
    // rectangle inside the sprite, measured from its top-left corner.
    if (size.x < size.y)
        return at.x > 5.0f && at.x < 27.0f && at.y > 18.0f && at.y < 77.0f;
    return at.x > 14.0f && at.x < 69.0f && at.y > 5.0f && at.y < 27.0f;
}

std::int32_t Gameplay::HorizontalEdge(std::int32_t row, std::int32_t column)
{
    // Each board row takes 11 indices, five horizontal lamps then six vertical ones: row 2, column
    // 3 is horizontal edge 25 and vertical edge 30.
    return 11 * row + column;
}

std::int32_t Gameplay::VerticalEdge(std::int32_t row, std::int32_t column)
{
    return 11 * row + 5 + column;
}

std::array<std::int32_t, 4> Gameplay::SquareEdges(std::int32_t row, std::int32_t column)
{
    // These are the four sides of cell (row, column): top, left, right, then bottom, which is the
    // top lamp of the row below.
    return {HorizontalEdge(row, column), VerticalEdge(row, column), VerticalEdge(row, column + 1),
            HorizontalEdge(row + 1, column)};
}

Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    m_back = LayerWindow(kBackLayer);
    m_resetButton = LayerWindow(kResetLayer);
    ReadLevels();

    GameTools::DataKeeper& keeper = *GetContext().locationData;
    const std::string folder = kShaderFolder;
    ZephraEngine::Shader* lampShaders[2] = {keeper.GetShader(folder + "lamp_horiz"),
                                            keeper.GetShader(folder + "lamp_vert")};
    ZephraEngine::Shader* lightShaders[2] = {keeper.GetShader(folder + "light_horiz"),
                                             keeper.GetShader(folder + "light_vert")};
    for (std::int32_t index = 0; index < kEdges; ++index)
    {
        const std::int32_t row = index / 11;
        const std::int32_t rest = index % 11;
        const bool vertical = rest >= 5;
        const std::int32_t column = vertical ? rest - 5 : rest;
        Edge& edge = m_edges[index];
        // A horizontal lamp joins a point to its right neighbour; a vertical one joins it to the
        // point kSide further on, in the next row.
        edge.pointA = kSide * row + column;
        edge.pointB = vertical ? edge.pointA + kSide : edge.pointA + 1;
        const auto x = static_cast<float>(column);
        const auto y = static_cast<float>(row);
        // Lamps sit 69 pixels apart across and 79 pixels apart down, and vertical and horizontal
        // lamps have slightly different origins.
        const Vector2 position = vertical ? Vector2{69.0f * x + 428.0f, 229.0f + 79.0f * y}
                                          : Vector2{69.0f * x + 432.0f, 221.0f + 79.0f * y};
        const Vector2 size = vertical ? Vector2{32.0f, 128.0f} : Vector2{128.0f, 32.0f};
        edge.lamp = std::make_unique<GameTools::Sprite2D>(lampShaders[vertical], position, size,
                                                          Vector2{1.0f, 1.0f});
        edge.lamp->SetColor(kWhite);
        edge.lamp->GetControl()->SetParent(m_back);
        edge.light = std::make_unique<GameTools::Sprite2D>(lightShaders[vertical], Vector2{}, size,
                                                           Vector2{1.0f, 1.0f});
        // The light is a child of its lamp at the same size, hidden until the lamp is lit or
        // flashes.
        edge.light->SetParent(edge.lamp.get());
        edge.light->SetColor(kWhite);
        edge.light->SetAlpha(0.0f);
        m_points[edge.pointA].edges.push_back(index);
        m_points[edge.pointB].edges.push_back(index);
    }

    SetCursorOwner(true);
    SetCursorName("default");
    SetSoftReset(true);
    m_complete = &GetContext().variables->GetOrCreateVar(kCompleteVariable);
    LoadLevel();
    m_phase = kFadeIn;
}

Gameplay::~Gameplay()
{
    m_cells.clear();
}

ZephraEngine::GUIWindow* Gameplay::LayerWindow(const char* layer) const
{
    return FindWindowLayer(layer).GetControl();
}

void Gameplay::ReadLevels()
{
    std::unique_ptr<GameTools::XMLNode<char>> root;
    try
    {
        GameTools::XMLParser().ParseFile(kLevelFile, root);
    }
    catch (const ZephraEngine::FileError& error)
    {
        VovizUrozez::QuestAbort(error.GetMessageText());
    }
    const std::wstring file =
        L"Mini game '" + Wide(GetName()) + L"': level file '" + Wide(kLevelFile) + L"' ";
    if (root == nullptr)
        VovizUrozez::QuestAbort(file + L"has no root element!");
    for (GameTools::XMLNode<char>* child : root->GetElementChildren())
    {
        GameTools::XMLNode<char>& levelNode = *child;
        // Levels are kept in file order, but their numbers come from the level attribute, so they
        // are looked up by number.
        Level& level = m_levels.emplace_back();
        level.number = UnsignedAttribute(levelNode, "level");
        for (const auto* part : levelNode.GetChildren())
        {
            GameTools::XMLNode<char>& node = *part->node;
            const char kind = node.GetName()[0];
            // Only the first letter of a child's name matters: c for a number cell, h and v for
            // the horizontal and vertical lamps of the solution; other children are skipped.
            if (kind != 'c' && kind != 'h' && kind != 'v')
                continue;
            const std::uint32_t x = UnsignedAttribute(node, "x");
            const std::uint32_t y = UnsignedAttribute(node, "y");
            // Columns from x = 1 on the left, rows from y = 5 (0 for the
            // bottom horizontal lamps) at the top.
            const std::uint32_t maxX = kind == 'v' ? 6 : 5;
            const std::uint32_t minY = kind == 'h' ? 0 : 1;
            if (x < 1 || x > maxX || y < minY || y > 5)
                VovizUrozez::QuestAbort(file + L"places <" + Wide(node.GetName()) + L" x=\"" +
                                        std::to_wstring(x) + L"\" y=\"" + std::to_wstring(y) +
                                        L"\"> of level " + std::to_wstring(level.number) +
                                        L" off the board!");
            const auto column = static_cast<std::int32_t>(x) - 1;
            // The file counts y up from the bottom: y 5 is row 0 at the top, and a horizontal lamp
            // at y 0 is row 5, the bottom line. For example, <v x="6" y="1"> becomes row 4, column
            // 5, which is edge 54.
            const auto row = 5 - static_cast<std::int32_t>(y);
            // Solution lamps keep their file order, which LoadLevel turns into the replay order.
            if (kind == 'c')
                level.cells.push_back(
                    {row, column, static_cast<std::int32_t>(UnsignedAttribute(node, "number"))});
            else
                level.solution.push_back(kind == 'h' ? HorizontalEdge(row, column)
                                                     : VerticalEdge(row, column));
        }
    }
}

bool Gameplay::IsLoadable(std::int32_t level) const
{
    return level > 0 && static_cast<std::size_t>(level) <= m_levels.size() &&
           std::any_of(m_levels.begin(), m_levels.end(),
                       [level](const Level& entry)
                       { return entry.number == static_cast<std::uint32_t>(level); });
}

void Gameplay::LoadLevel()
{
    // Lamps are switched off while the old cells still exist, so the old counts are given back
    // before those cells are dropped.
    ClearEdges();
    for (Edge& edge : m_edges)
    {
        edge.cellA = nullptr;
        edge.cellB = nullptr;
        edge.solutionOrder = 0;
    }
    m_cells.clear();
    // A level of 0 or past the end sets m_level to 0 and leaves the board empty, and the solved
    // phase reads that as the end of the game. A number in range that no level carries keeps
    // m_level and simply gives no cells.
    if (m_level == 0 || static_cast<std::size_t>(m_level) > m_levels.size())
    {
        m_level = 0;
        return;
    }
    const auto found = std::find_if(
        m_levels.begin(), m_levels.end(),
        [this](const Level& entry) { return entry.number == static_cast<std::uint32_t>(m_level); });
    if (found == m_levels.end())
        return;

    GameTools::DataKeeper& keeper = *GetContext().locationData;
    for (const CellEntry& entry : found->cells)
    {
        auto cell = std::make_unique<NumberCell>();
        cell->count = entry.number;
        const Vector2 position{69.0f * static_cast<float>(entry.column) + 449.0f,
                               79.0f * static_cast<float>(entry.row) + 245.0f};
        cell->sprite = std::make_unique<GameTools::Sprite2D>(
            keeper.GetShader(kShaderFolder + std::string("red_") + std::to_string(entry.number)),
            position, Vector2{kCellSize, kCellSize}, Vector2{1.0f, 1.0f});
        cell->sprite->SetColor(kWhite);
        cell->sprite->SetAlpha(kCellStartAlpha);
        cell->sprite->GetControl()->SetParent(m_back);
        // Each side of the cell takes the edge's first free cell slot, so an edge between two
        // cells links both.
        for (const std::int32_t index : SquareEdges(entry.row, entry.column))
        {
            Edge& edge = m_edges[index];
            (edge.cellA == nullptr ? edge.cellA : edge.cellB) = cell.get();
        }
        m_cells.push_back(std::move(cell));
    }
    std::int32_t order = 0;
    for (const std::int32_t index : found->solution)
        m_edges[index].solutionOrder = ++order;
}

void Gameplay::SetCellCount(std::int32_t count, NumberCell& cell)
{
    cell.count = count;
    // A count of 0 shows green_0, a count below 0 shows red_0 and a count above 0 shows red_N: a
    // cell of 2 with one lit side shows red_1.
    const std::string name = count == 0  ? "green_0"
                             : count < 0 ? "red_0"
                                         : "red_" + std::to_string(count);
    cell.sprite->SetShader(*GetContext().locationData->GetShader(kShaderFolder + name));
    cell.sprite->GetControl()->SetVisible(true);
}

void Gameplay::SetEdge(Edge& edge, bool on)
{
    if (edge.on == on)
        return;
    // A lamp may not be lit beside a cell whose count has already reached 0.
    const bool full = (edge.cellA != nullptr && edge.cellA->count == 0) ||
                      (edge.cellB != nullptr && edge.cellB->count == 0);
    if (on && full)
    {
        // The lamp stays off: its light flashes and fades.
        edge.light->SetAlpha(1.0f);
        return;
    }
    // Switching off starts the light at full, so LightStep fades it out.
    if (edge.on)
        edge.light->SetAlpha(1.0f);
    for (NumberCell* cell : {edge.cellA, edge.cellB})
    {
        if (cell != nullptr)
            SetCellCount(cell->count + (on ? -1 : 1), *cell);
    }
    edge.on = on;
}

void Gameplay::ClearEdges()
{
    for (Edge& edge : m_edges)
        SetEdge(edge, false);
}

std::int32_t Gameplay::NextNeighbour(std::int32_t point, std::int32_t previous)
{
    Node& node = m_points[point];
    // searchPosition lets the walk resume where it left off at each visit, so each point's edges
    // are tried at most once per FindLoop.
    while (node.searchPosition < static_cast<std::int32_t>(node.edges.size()))
    {
        const Edge& edge = m_edges[node.edges[node.searchPosition++]];
        if (!edge.on)
            continue;
        const std::int32_t other = edge.pointA == point ? edge.pointB : edge.pointA;
        if (other != previous)
            return other;
    }
    return -1;
}

bool Gameplay::FindLoop(std::int32_t start)
{
    for (Node& node : m_points)
    {
        node.mark = false;
        node.searchPosition = 0;
    }
    // This is a depth-first walk along lit lamps; the marked points are exactly those on the
    // current path, since backtracking unmarks them.
    std::vector<std::int32_t> stack{start};
    m_points[start].mark = true;
    bool loop = false;
    while (!stack.empty() && !loop)
    {
        const std::int32_t top = stack.back();
        const std::int32_t previous = stack.size() > 1 ? stack[stack.size() - 2] : -1;
        const std::int32_t next = NextNeighbour(top, previous);
        if (next < 0)
        {
            m_points[top].mark = false;
            stack.pop_back();
        }
        else if (m_points[next].mark)
        {
            // The points from next up to the top are the loop.
            for (const std::int32_t below : stack)
            {
                if (below == next)
                    break;
                m_points[below].mark = false;
            }
            loop = true;
        }
        else
        {
            m_points[next].mark = true;
            stack.push_back(next);
        }
    }
    if (!loop)
        return false;

    for (Edge& edge : m_edges)
    {
        // Lit lamps that do not join two loop points are branches off the loop; they are switched
        // off, and their cells get their counts back.
        if (edge.on && !(m_points[edge.pointA].mark && m_points[edge.pointB].mark))
            SetEdge(edge, false);
    }
    const bool solved = std::all_of(m_cells.begin(), m_cells.end(),
                                    [](const auto& cell) { return cell->count == 0; });
    PlaySound(solved ? kCompleteSound : kContourSound);
    return solved;
}

void Gameplay::LightStep(Edge& edge, float frameTime) const
{
    // Light moves toward on or off at 5 per second, so a full fade takes a fifth of a second.
    edge.light->AddAlpha((edge.on ? kLightSpeed : -kLightSpeed) * frameTime);
}

void Gameplay::SetCellAlpha(float alpha)
{
    for (const auto& cell : m_cells)
        cell->sprite->SetAlpha(alpha);
}

void Gameplay::Update(bool inputBlocked)
{
    // A blocked frame stops every phase, including fades and timers.
    if (inputBlocked)
        return;
    const float frameTime = SceneTools::SceneFrameTime();
    switch (m_phase)
    {
    case kFadeIn:
        m_timer += frameTime;
        // Cells fade in over half a second: alpha is 2 × timer, which reaches 1 at kFadeTime.
        SetCellAlpha(2.0f * m_timer);
        if (m_timer > kFadeTime)
        {
            m_phase = kPlay;
            m_timer = 0.0f;
        }
        break;
    case kPlay:
    {
        SetCursorName("default");
        const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
        bool click = input != nullptr && input->IsKeyPressedOnce("MOUSE1");
        for (Edge& edge : m_edges)
        {
            LightStep(edge, frameTime);
            if (!edge.HitTest())
                continue;
            SetCursorName("finger");
            if (!click)
                continue;
            // The first lamp hit uses the click, so one click toggles at most one lamp directly.
            click = false;
            PlaySound(kLampSound);
            SetEdge(edge, !edge.on);
            // There is nothing more to check after switching a lamp off, or when SetEdge refused
            // to light it.
            if (!edge.on)
                continue;
            if (FindLoop(edge.pointA))
            {
                // The solved phase fades the cells out and lets LightStep fade every light.
                m_phase = kSolved;
                m_timer = 0.0f;
                // The counts stay: the level is gone in half a second.
                for (Edge& lit : m_edges)
                    lit.on = false;
            }
            else if (!edge.on)
            {
                // The loop closed elsewhere and took the clicked lamp out.
                SetEdge(edge, true);
            }
        }
        break;
    }
    case kSolved:
        m_timer += frameTime;
        SetCellAlpha(1.0f - 2.0f * m_timer);
        for (Edge& edge : m_edges)
            LightStep(edge, frameTime);
        if (m_timer > kFadeTime)
        {
            ++m_level;
            m_timer = 0.0f;
            m_phase = kFadeIn;
            LoadLevel();
            // Solving the last level moves m_level past the end, LoadLevel turns that into 0, and
            // the game finishes: with three levels, solving level 3 gives 4, then 0.
            if (m_level == 0)
                m_phase = kFinish;
        }
        break;
    case kReplay:
        for (Edge& edge : m_edges)
            LightStep(edge, frameTime);
        m_timer += frameTime;
        // Every 0.33 s the next solution order is lit, and when no lamp carries it the replay
        // finishes. Complete sets the step to 0, so the first tick lights order 1.
        if (m_timer > kReplayDelay)
        {
            ++m_replayStep;
            m_timer = 0.0f;
            m_phase = kFinish;
            for (Edge& edge : m_edges)
            {
                if (edge.solutionOrder != m_replayStep)
                    continue;
                m_phase = kReplay;
                SetEdge(edge, true);
            }
        }
        break;
    default:
        // Any other phase completes the game once: it sets the complete variable, gives the cursor
        // back and passes on whether the game was skipped.
        if (!IsCompleted())
        {
            *m_complete = "1";
            SetCursorName("default");
            SetCursorOwner(false);
            MiniGameBase::Complete(m_skipped);
        }
        break;
    }
}

void Gameplay::Complete(bool skipped)
{
    m_skipped = skipped;
    // Completion waits for the finish phase. A skip first clears the board and replays the
    // solution, and a second skip during the replay changes nothing. Without a skip, only
    // m_skipped is stored.
    if (skipped && m_phase != kReplay)
    {
        m_phase = kReplay;
        m_replayStep = 0;
        m_timer = 0.0f;
        ClearEdges();
        m_resetButton->SetEnabled(false);
    }
}

void Gameplay::SoftReset()
{
    m_replayStep = 1;
    // The current level starts again from a fade-in with every lamp off.
    ClearEdges();
    m_phase = kFadeIn;
    m_timer = 0.0f;
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<State>();
}

void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    auto* own = dynamic_cast<State*>(&state);
    if (own == nullptr)
        return;
    std::vector<std::uint8_t>& blob = own->GetBlob();
    blob.clear();
    StateBlobWriter writer(blob);
    // The fields are written in order: phase, level, one flag per edge and the replay step;
    // SetState reads them back the same way.
    writer.PutInt(m_phase);
    writer.PutInt(m_level);
    for (const Edge& edge : m_edges)
        writer.PutFlag(edge.on);
    writer.PutInt(m_replayStep);
}

void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const State*>(&state);
    // Empty: nothing was saved, or the file was refused when it was read.
    if (own == nullptr || own->GetBlob().empty())
        return;
    StateBlobReader reader(own->GetBlob());
    std::int32_t phase = -1;
    std::int32_t level = -1;
    std::array<std::uint8_t, kEdges> flags{};
    std::int32_t replayStep = -1;
    // The blob must have exactly the expected size, and each field must be in range: flags 0 or 1,
    // a known phase, a level of 0 or a loadable one, and a step not below 0. Anything else refuses
    // the whole position.
    bool valid =
        own->GetBlob().size() == kStateSize && reader.GetInt(phase) && reader.GetInt(level);
    for (std::uint8_t& flag : flags)
        valid = valid && reader.GetByte(flag) && flag <= 1;
    valid = valid && reader.GetInt(replayStep) && phase >= kFadeIn && phase <= kFinish &&
            (level == 0 || IsLoadable(level)) && replayStep >= 0;
    if (!valid)
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) +
                                L"': the saved position is damaged; the game starts anew.");
        return;
    }
    m_phase = phase;
    m_level = level;
    m_timer = 0.0f;
    // The skip is not in the file until the replay has completed the game;
    // only a skip replays, or finishes with a level left.
    m_skipped = phase == kReplay || (phase == kFinish && level != 0);
    // Cells are built before the lamps are relit, so SetEdge takes the saved lamps off the fresh
    // counts.
    LoadLevel();
    for (std::int32_t i = 0; i < kEdges; ++i)
    {
        if (flags[i] != 0)
            SetEdge(m_edges[i], true);
    }
    SetCellAlpha(1.0f);
    m_replayStep = replayStep;
}

} // namespace TheGame::CircuitMinigame
