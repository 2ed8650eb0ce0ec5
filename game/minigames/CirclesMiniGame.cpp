/*
 * Runs the ring puzzle. The constructor reads each place's point from the texture pack, gives each
 * place a click window, gives each chip a sprite with two glows, and reads the configuration. Each
 * frame Update reads the scene variables, starts a turn when a ring centre is clicked and animates
 * the chips. When all moves end it rebuilds the place-to-chip table and checks for a solution.
 * Chip::place changes as soon as a turn starts, but Place::chip changes only after the turn ends,
 * so the two agree whenever no ring is rotating. A skip replays m_skipSequence from m_replayStep,
 * and the place table is saved together with that step.
 */
#include "game/minigames/CirclesMiniGame.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/minigames/MiniGameCirclesState.h"
#include "game/minigames/MiniGameConfigFile.h"
#include "quests/QuestLog.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"

using VovizUrozez::Wide;
using ZephraEngine::Vector2;

namespace TheGame::CirclesMiniGame
{

namespace
{

// The click window is a 50-pixel square placed 20 pixels up and left of its place's point.
constexpr float kClickSize = 50.0f;
constexpr float kClickInset = 20.0f;
// Glow sprites are 64-pixel squares, placed at the chip's offset less these insets inside the chip
// sprite.
constexpr float kGlowSize = 64.0f;
constexpr float kGlowInsetX = 23.0f;
constexpr float kGlowInsetY = 22.0f;
// Per second: a turn takes a third of a second.
constexpr float kMoveSpeed = 3.0f;
// Alpha changes per second: the hover glow goes from 0 to 1 in half a second, the press glow in an
// eighth and the chip in about a third.
constexpr float kHoverFade = 2.0f;
constexpr float kPressFade = 8.0f;
constexpr float kChipFade = 3.0f;
const ZephraEngine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// The whole text as one decimal integer.
bool ReadInteger(std::string_view text, std::int32_t& value)
{
    // from_chars must succeed and use every character: "12" reads, while "12x", " 12", "+1" and ""
    // are refused.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

std::string PointFrame(std::int32_t place)
{
    // Frame names count places from 1 with at least two digits: place 0 is "point_01" and place 18
    // is "point_19".
    const std::string number = std::to_string(place + 1);
    return (number.size() < 2 ? "point_0" : "point_") + number;
}

} // namespace

Chip::Chip() = default;
Chip::~Chip() = default;

Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    ZephraEngine::GUIManager& gui = *ZephraEngine::GUIManager::instance;
    GameTools::DataKeeper& keeper = *GetContext().locationData;
    GameTools::TexturePack* pack = keeper.GetTexturePack(kTexturePack);
    for (std::int32_t i = 0; i < kPlaces; ++i)
    {
        Place& place = m_places[i];
        place.clickWindow =
            gui.CreateGUIWindow({0.0f, 0.0f}, {kClickSize, kClickSize}, nullptr, nullptr, nullptr);
        // The temporary sprite is used only to read where that frame lies.
        const Vector2 position = GameTools::Sprite2D(pack, PointFrame(i)).GetPosition();
        place.x = position.x;
        place.y = position.y;
        place.clickWindow->SetPosition({place.x - kClickInset, place.y - kClickInset});
        place.clickWindow->SetParent(GetWindow());
        place.chip = i;
    }

    std::vector<ChipEntry> entries;
    ReadConfiguration(entries);
    // A step equal to the sequence's size means no replay is pending; Update replays turns only
    // while the step is below it.
    m_replayStep = static_cast<std::int32_t>(m_skipSequence.size());

    ZephraEngine::Shader* glowShader = keeper.GetShader(kGlowShader);
    for (std::int32_t i = 0; i < kPlaces; ++i)
    {
        auto chip = std::make_unique<Chip>();
        chip->number = i;
        chip->sprite = std::make_unique<GameTools::Sprite2D>(pack, entries[i].texture);
        // A quad made in code starts transparent black.
        chip->sprite->SetColor(kWhite);
        chip->sprite->GetControl()->SetParent(GetWindow());
        const Place& place = m_places[i];
        // PutChip puts the sprite at the place's point minus this offset. With place 0 at (100,
        // 50) and the sprite at (80, 30), the offset is (20, 20), so at a place at (200, 90) the
        // sprite goes to (180, 70).
        chip->offset = Vector2{place.x, place.y} - chip->sprite->GetPosition();
        chip->place = i;
        chip->destination = entries[i].destination;
        PutChip(*chip, i);
        // Both glows are children of the chip's sprite, so they travel with it; they start fully
        // transparent.
        const Vector2 glowPosition{chip->offset.x - kGlowInsetX, chip->offset.y - kGlowInsetY};
        for (auto* glow : {&chip->hoverGlow, &chip->pressGlow})
        {
            *glow = std::make_unique<GameTools::Sprite2D>(
                glowShader, glowPosition, Vector2{kGlowSize, kGlowSize}, Vector2{1.0f, 1.0f});
            (*glow)->SetParent(chip->sprite.get());
            (*glow)->SetColor(kWhite);
            (*glow)->SetAlpha(0.0f);
        }
        m_chips.push_back(std::move(chip));
    }
    // The brought chip is not on the board until the player uses it.
    Chip& brought = *m_chips[m_broughtChip];
    brought.shown = false;
    brought.sprite->SetAlpha(0.0f);

    SceneTools::SceneVariableManager& variables = *GetContext().variables;
    // These are pointers into the scene variables, held for the game's life; a non-empty value
    // counts as set.
    m_activate = &variables.GetOrCreateVar(kActivateVariable);
    m_useChip = &variables.GetOrCreateVar(kUseChipVariable);
    m_reset = &variables.GetOrCreateVar(kResetVariable);
    m_skipStarted = &variables.GetOrCreateVar(kSkipStartedVariable);
}

Gameplay::~Gameplay()
{
    m_chips.clear();
    for (Place& place : m_places)
        SceneTools::ReleaseGUIWindow(place.clickWindow);
}

void Gameplay::ReadConfiguration(std::vector<ChipEntry>& entries)
{
    std::string name;
    GetContext().node->ReadStringAttribute("config_file_name", name);
    const MiniGameConfigFile file(GetName(), L"configuration", name);
    GameTools::XMLNode<char>& root = file.Root();
    const auto chips = root.GetElementChildren();
    // Each Fault ends the program, so the code after it can rely on at least 19 chip elements and
    // a skip_sequence.
    if (chips.size() < static_cast<std::size_t>(kPlaces))
        file.Fault(L"has fewer than 19 chips!");
    const char* sequence = root.GetAttribute("skip_sequence");
    if (sequence == nullptr)
        file.Fault(L"has no 'skip_sequence'!");

    const std::string_view text(sequence);
    std::size_t start = 0;
    // Spaces and tabs separate the tokens, and runs of them are skipped: "0  3\t6" gives turns 0,
    // 3 and 6, and an empty attribute gives no turns.
    while (start < text.size())
    {
        if (text[start] == ' ' || text[start] == '\t')
        {
            ++start;
            continue;
        }
        std::size_t end = text.find_first_of(" \t", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view token = text.substr(start, end - start);
        std::int32_t ring = -1;
        if (!ReadInteger(token, ring) || ring < 0 || ring >= kRings)
            file.Fault(L"names ring '" + Wide(std::string(token)) +
                       L"' in 'skip_sequence', not 0 to 6!");
        m_skipSequence.push_back(ring);
        start = end;
    }

    entries.resize(kPlaces);
    for (std::int32_t i = 0; i < kPlaces; ++i)
    {
        GameTools::XMLNode<char>& child = *chips[i];
        child.ReadStringAttribute("texture", entries[i].texture);
        // Without dst_index the destination stays -1, and IsSolved then counts that chip as
        // placed.
        if (const char* destination = child.GetAttribute("dst_index"))
        {
            std::int32_t place = -1;
            if (!ReadInteger(destination, place) || place < 0 || place >= kPlaces)
                file.Fault(L"gives chip " + std::to_wstring(i) + L" the dst_index '" +
                           Wide(destination) + L"', not 0 to 18!");
            entries[i].destination = place;
        }
    }
}

void Gameplay::PutChip(Chip& chip, std::int32_t place)
{
    chip.place = place;
    chip.moving = false;
    chip.sprite->SetPosition(Vector2{m_places[place].x, m_places[place].y} - chip.offset);
}

void Gameplay::Turn(std::int32_t ring)
{
    // These are the ring's six outer places after its centre, in turning order.
    const std::int32_t* places = &kRingTable[ring][1];
    for (std::int32_t k = 0; k < kRingPlaces; ++k)
    {
        // Each chip moves to the next place in the list, and the sixth wraps to the first: for
        // ring 0 the chip at place 0 goes to 3, and the chip at place 1 goes to 0. Place::chip
        // still holds the table from before the turn, so every read here sees the old positions.
        Chip& chip = *m_chips[m_places[places[k]].chip];
        const Place& target = m_places[places[(k + 1) % kRingPlaces]];
        chip.moveStart = chip.sprite->GetPosition() + chip.offset;
        chip.moveTarget = {target.x, target.y};
        chip.moveProgress = 0.0f;
        chip.place = places[(k + 1) % kRingPlaces];
        chip.moving = true;
    }
    PlaySound(kTurnSound);
}

void Gameplay::Animate(Chip& chip, float frameTime) const
{
    if (chip.moving)
    {
        // At 3 per second a 0.1 s frame adds 0.3, so a move reaches 1 after four frames: 0.3, 0.6,
        // 0.9, 1.0.
        chip.moveProgress = Clamp01(chip.moveProgress + kMoveSpeed * frameTime);
        const float t = chip.moveProgress;
        chip.sprite->SetPosition(chip.moveTarget * t + chip.moveStart * (1.0f - t) - chip.offset);
        // The chip snaps to the exact target so that rounding cannot leave it slightly off its
        // place.
        if (chip.moveProgress > 0.9999f)
        {
            chip.moving = false;
            chip.sprite->SetPosition(chip.moveTarget - chip.offset);
        }
    }
    chip.hoverGlow->AddAlpha((chip.hover ? kHoverFade : -kHoverFade) * frameTime);
    chip.pressGlow->AddAlpha((chip.press ? kPressFade : -kPressFade) * frameTime);
    chip.sprite->AddAlpha((chip.shown ? kChipFade : -kChipFade) * frameTime);
}

bool Gameplay::IsSolved() const
{
    return std::all_of(m_chips.begin(), m_chips.end(),
                       [](const auto& chip)
                       { return chip->destination < 0 || chip->place == chip->destination; });
}

bool Gameplay::AnyChipMoving() const
{
    return std::any_of(m_chips.begin(), m_chips.end(),
                       [](const auto& chip) { return chip->moving; });
}

void Gameplay::ClearGlowFlags()
{
    for (const auto& chip : m_chips)
    {
        chip->hover = false;
        chip->press = false;
    }
}

void Gameplay::Update(bool /*inputBlocked*/)
{
    const bool active = !m_activate->empty();
    const bool chipInHand = !m_useChip->empty();
    // Complete clears this variable, so the call happens on one frame only and starts the replay.
    if (!m_skipStarted->empty())
        Complete(true);
    // The brought chip fades in or out with the use-chip variable each frame.
    m_chips[m_broughtChip]->shown = chipInHand;
    SetActive(active);

    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    if (active && !IsCompleted() && !m_rotating && input != nullptr &&
        input->IsKeyPressedOnce("MOUSE1"))
    {
        for (std::int32_t ring = 0; ring < kRings; ++ring)
        {
            if (m_places[kRingTable[ring][0]].clickWindow->IsHovered())
            {
                m_rotating = true;
                Turn(ring);
            }
        }
    }

    const float frameTime = SceneTools::SceneFrameTime();
    for (const auto& chip : m_chips)
        Animate(*chip, frameTime);

    // Once every chip has stopped, the place table is rebuilt from the chips and the solution is
    // checked; during a replay the step then moves to the next turn.
    if (m_rotating && !AnyChipMoving())
    {
        for (const auto& chip : m_chips)
            m_places[chip->place].chip = chip->number;
        m_rotating = false;
        if (IsSolved())
            Complete(false);
        if (m_replayStep < static_cast<std::int32_t>(m_skipSequence.size()))
            ++m_replayStep;
    }

    if (active && !IsCompleted())
    {
        // Glows are cleared and set again each frame: only the chip under a hovered ring centre
        // glows, and it shows the press glow while the button is held.
        ClearGlowFlags();
        const bool held = input != nullptr && input->IsKeyPressed("MOUSE1");
        for (const auto& ring : kRingTable)
        {
            const Place& centre = m_places[ring[0]];
            Chip& chip = *m_chips[centre.chip];
            if (centre.clickWindow->IsHovered())
            {
                chip.hover = true;
                chip.press = held;
            }
        }
    }
    else if (IsCompleted() && WasSkipped() && !m_rotating &&
             m_replayStep < static_cast<std::int32_t>(m_skipSequence.size()))
    {
        // A skipped game replays the configured turns one at a time, each after the last has
        // finished, and lights both glows of the turned ring's centre chip.
        ClearGlowFlags();
        m_rotating = true;
        const std::int32_t ring = m_skipSequence[m_replayStep];
        Turn(ring);
        Chip& centre = *m_chips[m_places[kRingTable[ring][0]].chip];
        centre.hover = true;
        centre.press = true;
    }
}

void Gameplay::Complete(bool skipped)
{
    MiniGameBase::Complete(skipped);
    // A real solution lights both glows on every chip.
    if (!skipped)
    {
        for (const auto& chip : m_chips)
        {
            chip->hover = true;
            chip->press = true;
        }
    }
    else if (!m_skipStarted->empty())
    {
        // This is the fresh game's first frame: the request is used up and the replay starts from
        // the first turn.
        m_skipStarted->clear();
        m_replayStep = 0;
    }
    else
    {
        // The manager makes a fresh game, which sees the variable on its
        // first frame and replays the sequence from the start.
        *m_reset = "1";
        *m_skipStarted = "1";
    }
}

void Gameplay::SoftReset()
{
    // This runs only while a skip is starting: chip i goes back onto place i, and any turn in
    // progress is dropped because PutChip stops each chip's move.
    if (m_skipStarted->empty())
        return;
    m_rotating = false;
    ClearGlowFlags();
    for (std::int32_t i = 0; i < kPlaces; ++i)
    {
        m_places[i].chip = i;
        PutChip(*m_chips[i], i);
    }
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<MiniGameCirclesState>();
}

void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    auto* own = dynamic_cast<MiniGameCirclesState*>(&state);
    if (own == nullptr)
        return;
    std::vector<std::int32_t>& values = own->GetValues();
    values.clear();
    for (const Place& place : m_places)
        values.push_back(place.chip);
    values.push_back(m_replayStep);
}

void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const MiniGameCirclesState*>(&state);
    // Empty: nothing was saved, or the file was refused when it was read.
    if (own == nullptr || own->GetValues().empty())
        return;
    const std::vector<std::int32_t>& values = own->GetValues();
    // There must be 20 values naming each chip exactly once: a repeated 5, or a 19, refuses the
    // whole position.
    bool valid = values.size() == kPlaces + 1;
    std::array<bool, kPlaces> seen{};
    for (std::int32_t i = 0; valid && i < kPlaces; ++i)
    {
        const std::int32_t chip = values[i];
        valid = chip >= 0 && chip < kPlaces && !seen[chip];
        if (valid)
            seen[chip] = true;
    }
    // The step may equal the sequence's size, the value that means no replay is pending.
    valid = valid && values[kPlaces] >= 0 &&
            values[kPlaces] <= static_cast<std::int32_t>(m_skipSequence.size());
    if (!valid)
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) +
                                L"': the saved position is damaged; the game starts anew.");
        return;
    }
    // Any turn in flight is stopped, then chip values[i] is put on place i and both tables are
    // updated.
    m_rotating = false;
    for (std::int32_t i = 0; i < kPlaces; ++i)
    {
        m_places[i].chip = values[i];
        PutChip(*m_chips[values[i]], i);
    }
    m_replayStep = values[kPlaces];
}

} // namespace TheGame::CirclesMiniGame
