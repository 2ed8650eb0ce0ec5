/*
 * Builds a grid puzzle of gold and silver chips from an XML configuration file and runs it on GUI
 * windows. The constructor reads the config, makes a root window, a selection sprite and click
 * area for each unlocked cell, and a window with three sprites for each chip, while m_field keeps
 * the rules. Each Update polls a scene variable that reveals hidden chips one by one until "done"
 * starts play. A click then selects a chip and either moves it or plays a refused bounce, and
 * UpdateChip animates and fades every chip. A skip flies chips to their targets, and the saved
 * state is one cell per chip.
 */
#include "game/minigames/SpidersChess.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/minigames/MiniGameConfigFile.h"
#include "game/minigames/SpidersChessState.h"
#include "quests/QuestLog.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"

using VovizUrozez::Wide;
using ZephraEngine::Vector2;

namespace TheGame::SpidersChess
{

namespace
{

// Draw layers: chips sit on kChipLevel, and inside a chip window the push overlay sits on 2 and
// the light overlay on 3.
constexpr std::int32_t kChipLevel = 10;
constexpr std::int32_t kPushLevel = 2;
constexpr std::int32_t kLightLevel = 3;
// Motion speeds are progress per second, since t grows by frameTime * speed. At 3.0 a move takes
// about a third of a second, and at 0.9 a skip flight takes about 1.1 seconds.
constexpr float kMoveSpeed = 3.0f;
constexpr float kLungeSpeed = 1.5f;
constexpr float kFlightSpeed = 0.9f;
// Alpha change per second, so a full fade in or out takes half a second.
constexpr float kFadeSpeed = 2.0f;
// A leg ends once t passes this. Because t is clamped to 1, reaching 1 always ends the leg.
constexpr float kDone = 0.9999f;
// Offset of the Bezier control point from the start of a curve, independent of the target.
constexpr Vector2 kCurveBend{75.0f, 75.0f};
// Quads made in code start transparent black.
const ZephraEngine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Prefix of the chip's sprite names. Any colour other than gold gets the silver sprites.
const char* ColourName(std::int32_t colour)
{
    return colour == Field::kGold ? "gold" : "silver";
}

// Returns false and leaves value untouched when the attribute is missing, so the caller's default
// stays.
bool IntAttribute(GameTools::XMLNode<char>& node, const char* name, std::int32_t& value)
{
    const char* text = node.GetAttribute(name);
    if (text == nullptr)
        return false;
    value = ZephraEngine::StrToInt32(text);
    return true;
}

// A missing attribute gives (0, 0).
Vector2 FloatPair(GameTools::XMLNode<char>& node, const char* name)
{
    float pair[2] = {0.0f, 0.0f};
    if (const char* text = node.GetAttribute(name))
        ZephraEngine::ParseFloats(text, pair, 2);
    return {pair[0], pair[1]};
}

// The leading decimal digits, 0 when none; large values stop growing.
std::uint32_t LeadingNumber(const std::string& text)
{
    // Reads digits until the first non-digit, so "3rd" gives 3 and "abc" gives 0.
    std::uint32_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            break;
        value = std::min<std::uint32_t>(value * 10 + static_cast<std::uint32_t>(c - '0'), 1u << 30);
    }
    return value;
}

} // namespace

Chip::Chip() = default;
Chip::~Chip() = default;
CellView::CellView() = default;
CellView::~CellView() = default;

// Any fault sets fault and returns a default Config, so the caller checks fault rather than the
// result. Cells are pushed row by row, so a cell's index is r * width + c, which is the layout
// CellPlace decodes.
Config Gameplay::ReadConfig(GameTools::XMLNode<char>& root, std::wstring& fault)
{
    Config config;
    GameTools::XMLNode<char>* window = root.GetChild("window");
    GameTools::XMLNode<char>* field = root.GetChild("field");
    GameTools::XMLNode<char>* directions = root.GetChild("directions");
    // All three elements must exist before any of them is dereferenced below.
    for (const auto& [element, name] : {std::pair{window, L"window"}, std::pair{field, L"field"},
                                        std::pair{directions, L"directions"}})
        if (element == nullptr)
        {
            fault = std::wstring(L"has no '") + name + L"' element!";
            return {};
        }
    config.windowPosition = FloatPair(*window, "position");
    config.cellSize = FloatPair(*field, "cell_size");
    config.chipOffset = FloatPair(*field, "chip_offset");

    const auto rows = field->GetElementChildren();
    // The field's width comes from the first row, and every later row must match it. A field with
    // no rows is 0 x 0.
    const std::size_t width = rows.empty() ? 0 : rows.front()->GetElementChildren().size();
    // The size limit is checked before the sizes are narrowed to 32 bits.
    if (rows.size() > kMaxSide || width > kMaxSide)
    {
        fault = L"has a field of " + std::to_wstring(width) + L" x " +
                std::to_wstring(rows.size()) + L" cells (at most 64 x 64)!";
        return {};
    }
    config.width = static_cast<std::uint32_t>(width);
    config.rows = static_cast<std::uint32_t>(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        const auto cells = rows[r]->GetElementChildren();
        if (cells.size() != width)
        {
            fault = L"has row " + std::to_wstring(r) + L" of " + std::to_wstring(cells.size()) +
                    L" cells, not " + std::to_wstring(width) + L"!";
            return {};
        }
        for (std::size_t c = 0; c < cells.size(); ++c)
        {
            GameTools::XMLNode<char>& node = *cells[c];
            Config::Cell cell;
            std::int32_t value = 0;
            // A cell is locked only when "lock" is present and nonzero.
            cell.locked = IntAttribute(node, "lock", value) && value != 0;
            IntAttribute(node, "chip", cell.chip);
            IntAttribute(node, "slot", cell.slot);
            // Chip 0 means an empty cell, and values above Field::kSilver are refused.
            if (cell.chip < 0 || cell.chip > Field::kSilver)
            {
                fault = L"puts chip " + std::to_wstring(cell.chip) + L" on row " +
                        std::to_wstring(r) + L", cell " + std::to_wstring(c) + L" (0 to 2)!";
                return {};
            }
            value = 0;
            // "show" counts only on a cell that has a chip.
            cell.show = cell.chip != 0 && IntAttribute(node, "show", value) && value != 0;
            config.cells.push_back(cell);
        }
    }
    for (GameTools::XMLNode<char>* entry : directions->GetElementChildren())
    {
        std::int32_t step[2] = {0, 0};
        // An entry without "dir" gives the step (0, 0).
        if (const char* text = entry->GetAttribute("dir"))
            ZephraEngine::ParseInts(text, step, 2);
        if (std::abs(step[0]) > kMaxStep || std::abs(step[1]) > kMaxStep)
        {
            fault = L"has a direction " + std::to_wstring(step[0]) + L", " +
                    std::to_wstring(step[1]) + L" (steps -64 to 64)!";
            return {};
        }
        config.directions.emplace_back(step[0], step[1]);
    }
    return config;
}

// The steps run in a fixed order. Every field cell gets its slot and lock before FindSlotCells
// runs, and chips are added only after that, in cell order. Lookups such as m_chips[cell.chip] and
// m_chips[m_selectedChip] rely on each chip's index from AddChip equalling its position in
// m_chips.
Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    const Config config = ReadConfiguration();
    m_root = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(GetWindow());
    m_root->SetPosition(config.windowPosition);
    m_cellSize = config.cellSize;
    m_chipOffset = config.chipOffset;
    m_directions = config.directions;
    m_field = Field(config.width, config.rows, config.directions);
    for (std::size_t i = 0; i < config.cells.size(); ++i)
        BuildCell(static_cast<std::int32_t>(i), config.cells[i]);
    m_field.FindSlotCells();
    for (std::size_t i = 0; i < config.cells.size(); ++i)
        if (config.cells[i].chip != 0)
            BuildChip(static_cast<std::int32_t>(i), config.cells[i].chip, config.cells[i].show);
    // The pointer to the scene variable is kept and read on every Update by Activate.
    m_activate = &GetContext().variables->GetOrCreateVar(kActivateVariable);
    // The game starts inactive and without the cursor until Activate sees "done".
    SetActive(false);
    SetCursorOwner(false);
}

// Children are released before their parents. Each click area goes before the selection sprite it
// hangs on, and chip sprites go before the chip window.
Gameplay::~Gameplay()
{
    for (const auto& view : m_cellViews)
    {
        SceneTools::ReleaseGUIWindow(view->clickArea);
        view->selectionSprite.reset();
    }
    for (const auto& chip : m_chips)
    {
        chip->lightSprite.reset();
        chip->pushSprite.reset();
        chip->sprite.reset();
        SceneTools::ReleaseGUIWindow(chip->window);
    }
    SceneTools::ReleaseGUIWindow(m_root);
}

Config Gameplay::ReadConfiguration() const
{
    const char* name = GetContext().node->GetAttribute("config_file_name");
    if (name == nullptr)
        VovizUrozez::QuestAbort(L"Mini game '" + Wide(GetName()) + L"' has no 'config_file_name'!");
    const MiniGameConfigFile file(GetName(), L"configuration", name);
    std::wstring fault;
    Config config = ReadConfig(file.Root(), fault);
    file.Check(fault);
    return config;
}

// The top-left of the cell plus the chip offset. For example, with width 4, cell 6 is column 2 and
// row 1, giving (2 * cellSize.x, 1 * cellSize.y) + chipOffset.
Vector2 Gameplay::CellPlace(std::int32_t cell) const
{
    const auto width = static_cast<std::int32_t>(m_field.GetWidth());
    return Vector2{m_cellSize.x * static_cast<float>(cell % width),
                   m_cellSize.y * static_cast<float>(cell / width)} +
           m_chipOffset;
}

// A locked cell gets an empty view with a null sprite and no click area, which Update and TryMove
// skip.
void Gameplay::BuildCell(std::int32_t index, const Config::Cell& entry)
{
    Field::Cell& cell = m_field.GetCell(index);
    cell.slot = entry.slot;
    cell.locked = entry.locked;
    auto view = std::make_unique<CellView>();
    if (!entry.locked)
    {
        GameTools::TexturePack* pack = GetContext().locationData->GetTexturePack(kTexturePack);
        view->selectionSprite = std::make_unique<GameTools::Sprite2D>(pack, "selection");
        view->selectionSprite->SetColor(kWhite);
        ZephraEngine::GUIWindow& control = *view->selectionSprite->GetControl();
        control.SetParent(m_root);
        // Subtracting the chip offset puts the highlight at the cell's own corner.
        view->selectionSprite->SetPosition(CellPlace(index) - m_chipOffset);
        view->selectionSprite->SetAlpha(0.0f);
        // The click area is a child of the highlight control and covers the whole cell.
        view->clickArea = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(&control);
        view->clickArea->SetSize(m_cellSize);
    }
    m_cellViews.push_back(std::move(view));
}

// The chip window starts transparent and fades in through UpdateChip once shown is true.
void Gameplay::BuildChip(std::int32_t cell, std::int32_t colour, bool show)
{
    GameTools::TexturePack* pack = GetContext().locationData->GetTexturePack(kTexturePack);
    auto chip = std::make_unique<Chip>();
    chip->index = m_field.AddChip(cell, colour);
    chip->colour = colour;
    chip->window = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(m_root);
    chip->window->SetLayer(kChipLevel);
    chip->window->SetAlpha(0.0f);
    const std::string name = ColourName(colour);
    chip->sprite = std::make_unique<GameTools::Sprite2D>(pack, name);
    chip->pushSprite = std::make_unique<GameTools::Sprite2D>(pack, name + "_push");
    chip->lightSprite = std::make_unique<GameTools::Sprite2D>(pack, name + "_light");
    for (GameTools::Sprite2D* sprite :
         {chip->sprite.get(), chip->pushSprite.get(), chip->lightSprite.get()})
        sprite->SetColor(kWhite);
    // The main sprite moves to the window's origin. Each overlay keeps its offset from the main
    // sprite's original pack position, so the three sprites stay aligned inside the window.
    const Vector2 base = chip->sprite->GetPosition();
    chip->sprite->GetControl()->SetParent(chip->window);
    chip->sprite->SetPosition({0.0f, 0.0f});
    const std::pair<GameTools::Sprite2D*, std::int32_t> overlays[] = {
        {chip->pushSprite.get(), kPushLevel}, {chip->lightSprite.get(), kLightLevel}};
    for (const auto& [sprite, level] : overlays)
    {
        const Vector2 offset = sprite->GetPosition() - base;
        sprite->GetControl()->SetParent(chip->window);
        sprite->GetControl()->SetLayer(level);
        sprite->SetPosition(offset);
        sprite->SetAlpha(0.0f);
    }
    chip->window->SetPosition(CellPlace(cell));
    chip->shown = show;
    m_chips.push_back(std::move(chip));
    // Hidden chips are listed in cell order, and Activate's numbers count from 1 in this order.
    if (!show)
        m_hiddenChips.push_back(m_chips.back().get());
}

void Gameplay::StartMotion(Chip& chip, const Vector2& target, float speed, std::int32_t motion)
{
    // Motion starts from where the window is now, so a new motion begun mid-flight carries on from
    // there.
    chip.start = chip.window->GetPosition();
    chip.target = target;
    chip.t = 0.0f;
    chip.speed = speed;
    chip.motion = motion;
}

// Runs every frame, so a value that stays the same is simply applied again. "done" reveals every
// chip still hidden and starts play, unless the game is already completed.
void Gameplay::Activate()
{
    if (*m_activate == "done")
    {
        if (IsCompleted())
            return;
        for (Chip* chip : m_hiddenChips)
            chip->shown = true;
        m_hiddenChips.clear();
        SetActive(true);
        SetCursorOwner(true);
        return;
    }
    // Numbers beyond the hidden chips are ignored.
    const std::uint32_t n = LeadingNumber(*m_activate);
    if (n >= 1 && n <= m_hiddenChips.size())
        m_hiddenChips[n - 1]->shown = true;
}

// Handles the hovered reachable cell. If it is attacked, the field stays unchanged, the selected
// chip runs there and back, and every attacker lunges at the cell. Otherwise the field moves the
// chip, the move is animated, and the reachable cells are marked again from the chip's new cell.
void Gameplay::TryMove()
{
    for (std::int32_t i = 0; i < m_field.GetCellCount(); ++i)
    {
        const Field::Cell& cell = m_field.GetCell(i);
        const ZephraEngine::GUIWindow* area = m_cellViews[i]->clickArea;
        if (!cell.reachable || area == nullptr || !area->IsHovered())
            continue;
        Chip& selected = *m_chips[m_field.GetCell(m_field.GetSelected()).chip];
        if (cell.attacked)
        {
            StartMotion(selected, CellPlace(i), kMoveSpeed, MOTION_THERE_AND_BACK);
            for (const std::int32_t attacker : cell.attackers)
                StartMotion(*m_chips[m_field.GetCell(attacker).chip], CellPlace(i), kLungeSpeed,
                            MOTION_LUNGE);
            PlaySound(kWrongSound);
            continue;
        }
        m_field.MoveChip(selected.index, i);
        StartMotion(selected, CellPlace(i), kMoveSpeed, MOTION_MOVE);
        m_field.MarkMoves(i);
        PlaySound(kGoodSound);
    }
}

// While the selected chip is still moving, clicks cannot change the selection. Choosing another
// idle, hovered chip turns off the old chip's highlights and marks the new chip's moves. The same
// click then tries a move once the selected chip is idle.
void Gameplay::Click()
{
    const bool selectedMoving = m_selectedChip >= 0 && !IsIdle(*m_chips[m_selectedChip]);
    for (const auto& chip : m_chips)
    {
        if (!IsIdle(*chip) || !chip->sprite->GetControl()->IsHovered())
            continue;
        if (selectedMoving)
            break;
        if (m_selectedChip >= 0)
            m_chips[m_selectedChip]->push = m_chips[m_selectedChip]->light = false;
        m_selectedChip = chip->index;
        chip->push = chip->light = true;
        m_field.MarkMoves(m_field.GetChipCell(chip->index));
    }
    if (m_selectedChip >= 0 && IsIdle(*m_chips[m_selectedChip]))
        TryMove();
}

// t is clamped to [0, 1]. The position is set only while a motion runs, but the three fades step
// every frame.
void Gameplay::UpdateChip(Chip& chip, float frameTime)
{
    if (chip.motion != MOTION_IDLE && chip.t < kDone)
    {
        chip.t = std::clamp(chip.t + frameTime * chip.speed, 0.0f, 1.0f);
        const bool legEnds = chip.t > kDone;
        Vector2 at = Vector2::Lerp(chip.start, chip.target, chip.t);
        // A lunge goes out and back within one leg. At t 0.25 it is a quarter of the way out, at
        // 0.5 halfway, and at 0.75 a quarter of the way again, ending at start. Its highlights are
        // on only for the first half.
        if (chip.motion == MOTION_LUNGE)
        {
            chip.push = chip.light = chip.t < 0.5f;
            if (chip.t >= 0.5f)
                at = Vector2::Lerp(chip.target, chip.start, chip.t);
        }
        else if (chip.motion == MOTION_CURVE)
        {
            // Quadratic Bezier from start to target, bowed by kCurveBend.
            const Vector2 control = chip.start + kCurveBend;
            const float u = 1.0f - chip.t;
            at = chip.start * (u * u) + control * (2.0f * chip.t * u) +
                 chip.target * (chip.t * chip.t);
        }
        if (legEnds && chip.motion == MOTION_THERE_AND_BACK)
        {
            // The chip comes back.
            chip.t = 0.0f;
            // The return leg runs at the same speed as a plain move.
            std::swap(chip.start, chip.target);
            chip.motion = MOTION_MOVE;
        }
        else if (legEnds)
        {
            chip.t = 1.0f;
            chip.motion = MOTION_IDLE;
        }
        chip.window->SetPosition(at);
    }
    const float step = kFadeSpeed * frameTime;
    chip.window->ChangeAlpha(chip.shown ? step : -step);
    chip.pushSprite->AddAlpha(chip.push ? step : -step);
    chip.lightSprite->AddAlpha(chip.light ? step : -step);
}

// Hover lights the push overlay of idle chips other than the selected one, but only on frames
// without a click.
void Gameplay::Update(bool /*inputBlocked*/)
{
    const float frameTime = SceneTools::SceneFrameTime();
    Activate();
    if (IsActive() && !IsCompleted())
    {
        const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
        if (input != nullptr && input->IsKeyPressedOnce("MOUSE1"))
            Click();
        else
            for (const auto& chip : m_chips)
                if (chip->index != m_selectedChip)
                    chip->push = IsIdle(*chip) && chip->sprite->GetControl()->IsHovered();
        if (m_field.IsSolved())
            Complete(false);
    }
    // After a skip, finishing waits until every chip is idle, which means the skip flights have
    // landed.
    if (WasSkipped() && std::all_of(m_chips.begin(), m_chips.end(),
                                    [this](const auto& chip) { return IsIdle(*chip); }))
        Complete(false);
    for (std::int32_t i = 0; i < m_field.GetCellCount(); ++i)
    {
        const CellView& view = *m_cellViews[i];
        if (view.selectionSprite == nullptr)
            continue;
        const float alpha = view.selectionSprite->GetControl()->GetOwnAlpha();
        // A reachable cell fades up while below half alpha, so an unhovered one hovers near 0.5
        // and a hovered one rises to full. Unreachable cells fade out.
        const bool glow =
            m_field.GetCell(i).reachable && (alpha < 0.5f || view.clickArea->IsHovered());
        view.selectionSprite->AddAlpha(glow ? kFadeSpeed * frameTime : -kFadeSpeed * frameTime);
    }
    for (const auto& chip : m_chips)
        UpdateChip(*chip, frameTime);
}

// Clears the move marks and lights every chip in both cases. Only a finish without a skip ends
// activity here.
void Gameplay::Complete(bool skipped)
{
    MiniGameBase::Complete(skipped);
    m_field.ClearMarks();
    for (const auto& chip : m_chips)
        chip->push = chip->light = true;
    if (!skipped)
    {
        SetActive(false);
        SetCursorOwner(false);
        return;
    }
    // The chips take their slots on the field too, so a skipped game kept
    // and reopened shows the solution.
    const std::vector<std::int32_t> targets = m_field.SkipTargets();
    // Targets are indexed by chip, and kNone leaves that chip where it is.
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        if (targets[i] == Field::kNone)
            continue;
        m_field.MoveChip(static_cast<std::int32_t>(i), targets[i]);
        StartMotion(*m_chips[i], CellPlace(targets[i]), kFlightSpeed, MOTION_CURVE);
    }
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<State>();
}

// Saves one cell per chip, in chip order. A state of another type gets only the base fields.
void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    auto* own = dynamic_cast<State*>(&state);
    if (own == nullptr)
        return;
    std::vector<std::int32_t>& cells = own->GetCells();
    cells.clear();
    for (std::int32_t chip = 0; chip < m_field.GetChipCount(); ++chip)
        cells.push_back(m_field.GetChipCell(chip));
}

// An empty cell list keeps the layout built from the configuration. A list is accepted only with
// one in-range cell per chip and no two chips on one cell. For example, cells {3, 3} for two chips
// fail on the second entry, and the current layout stays.
void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    if (IsCompleted())
        for (const auto& chip : m_chips)
            chip->shown = true;
    const auto* own = dynamic_cast<const State*>(&state);
    if (own == nullptr || own->GetCells().empty())
        return;
    const std::vector<std::int32_t>& cells = own->GetCells();
    std::vector<bool> taken(static_cast<std::size_t>(m_field.GetCellCount()), false);
    bool valid = cells.size() == m_chips.size();
    for (std::size_t i = 0; valid && i < cells.size(); ++i)
    {
        valid = cells[i] >= 0 && cells[i] < m_field.GetCellCount() && !taken[cells[i]];
        if (valid)
            taken[cells[i]] = true;
    }
    if (!valid)
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) +
                                L"': the saved position is damaged; the game starts anew.");
        return;
    }
    // Chips snap to their saved cells and any motion stops.
    m_field.ClearChips();
    m_field.ClearMarks();
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        Chip& chip = *m_chips[i];
        m_field.PutChip(chip.index, cells[i]);
        chip.window->SetPosition(CellPlace(cells[i]));
        chip.motion = MOTION_IDLE;
    }
}

} // namespace TheGame::SpidersChess
