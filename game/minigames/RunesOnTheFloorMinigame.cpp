/*
 * Runs the floor runes mini game. The player takes one of three coloured chalks and clicks dots to
 * draw strokes between neighbouring dots, then wipes strokes with the rag or by clicking them with
 * an empty hand. Update calls Head to move the tool sprites with the cursor, then the handler for
 * m_mode, then Tail to set the cursor name and fade the rune symbols. Every drawing or wiping ends
 * in CheckAll, which reruns Board::FindChain for each rune; once all three runes are found, the
 * game reaches kSolved and Complete. A skip instead walks three markers along the fixed paths,
 * drawing the strokes as they go.
 */
#include "game/minigames/RunesOnTheFloorMinigame.h"

#include "engine/core/Color.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/Shader.h"
#include "game/minigames/RunesOnTheFloorState.h"
#include "game/minigames/StrokeBand.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneServices.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

using VovizUrozez::Wide;
using ZephraEngine::Color;
using ZephraEngine::Vector2;

namespace TheGame::RunesOnTheFloorMinigame
{

namespace
{

// Indexed by colour code minus one, so blue, green and red line up with kBlue, kGreen and kRed in
// the stroke shader names.
constexpr const char* kColourNames[kColours] = {"blue", "green", "red"};
// Chalk tints in the same colour order, as 0-255 components divided by 255.
const Color kTints[kColours] = {{95.0f / 255.0f, 155.0f / 255.0f, 219.0f / 255.0f, 1.0f},
                                {47.0f / 255.0f, 177.0f / 255.0f, 139.0f / 255.0f, 1.0f},
                                {231.0f / 255.0f, 128.0f / 255.0f, 102.0f / 255.0f, 1.0f}};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// One style shared by the preview line and every drawn stroke.
const StrokeBand::Style kStrokeStyle{{256.0f, 8.0f}, 1, 8.0f, 610.0f, 0.5957f};
const Vector2 kToolSize{64.0f, 64.0f};
// Where the tools and the markers stand from the cursor or the dot.
const Vector2 kChalkOffset{3.0f, 45.0f};
const Vector2 kEraserOffset{6.0f, 53.0f};
const Vector2 kMarkerOffset{-4.0f, -44.0f};
// With chalk in hand, a cursor this close to a dot centre points at that dot.
constexpr float kDotReach = 32.0f;
// Distance per unit of frame time that a dropped chalk covers on its way home.
constexpr float kFlyBackSpeed = 900.0f;
// Speed of the skip markers along each path segment.
constexpr float kMarkerSpeed = 200.0f;
constexpr float kFadeSpeed = 2.0f;
constexpr float kSoundFade = 0.2f;
// Tail resets the cursor to this name each frame. Head, ChalkInHand and RagInHand read the name
// left by the previous frame's Tail, so tools hide while the cursor is over the back or book zone.
constexpr const char* kDefaultCursor = "default";

std::string TwoDigits(std::int32_t value)
{
    return ZephraEngine::UIntToString(static_cast<std::uint32_t>(value), 2);
}

const Color& Tint(std::int32_t colour)
{
    // Codes 1 to 3 take kTints[code - 1], so kRed (3) gives kTints[2]; kNoColour and any other
    // code give white.
    return colour >= 1 && colour <= kColours ? kTints[colour - 1] : kWhite;
}

void ShowSprite(GameTools::Sprite2D& sprite, bool visible)
{
    // The sprite must have a control, because it is dereferenced here without the check that
    // Hovered makes.
    ZephraEngine::GUIWindow& control = *sprite.GetControl();
    control.SetVisible(visible);
    control.UpdateVisibility();
}

bool Hovered(const GameTools::Sprite2D* sprite)
{
    return sprite != nullptr && sprite->GetControl() != nullptr &&
           sprite->GetControl()->IsHovered();
}

// from moved toward to by at most length; a zero vector stays zero.
Vector2 Scaled(const Vector2& vector, float length)
{
    // Rescales the vector to exactly length: (30, 40) with 18 gives (10.8, 14.4). A zero or NaN
    // length returns the zero vector instead of dividing.
    const float current = vector.Length();
    if (!(current > 0.0f))
        return {};
    return vector * (length / current);
}

} // namespace

Rib::Rib() = default;
Rib::~Rib() = default;

void RunePath::HeadFor(std::int32_t next)
{
    // Velocity toward the next point at kMarkerSpeed, plus the time the segment takes: a segment
    // of (100, 0) gives travel (200, 0) and remaining 0.5.
    const Vector2 segment =
        points[static_cast<std::size_t>(next)] - points[static_cast<std::size_t>(index)];
    travel = Scaled(segment, kMarkerSpeed);
    remaining = segment.Length() / kMarkerSpeed;
}

void RunePath::Start()
{
    index = 0;
    if (marker != nullptr)
        marker->SetPosition(points[0]);
    HeadFor(1);
}

std::int32_t RunePath::Step(float frameTime)
{
    // Leftover time is not carried into the next segment, because the marker snaps to the point it
    // reached.
    remaining -= frameTime;
    if (remaining > 0.0f)
    {
        if (marker != nullptr)
            marker->SetPosition(marker->GetPosition() + travel * frameTime);
        return 0;
    }
    // The last point repeats the one before it, so index kPathPoints - 2 is the final dot. The
    // marker stops there and reports that index once more; the large remaining then makes later
    // frames return 0 without moving.
    if (index >= static_cast<std::int32_t>(points.size()) - 2)
    {
        travel = {};
        remaining = 1000.0f;
        return index;
    }
    // Returns the index of the point just reached, from 1 to kPathPoints - 2; Skipping draws the
    // rib leading into it.
    ++index;
    if (marker != nullptr)
        marker->SetPosition(points[static_cast<std::size_t>(index)]);
    HeadFor(index + 1);
    return index;
}

Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    SceneTools::SceneLayer& linesLayer = FindSpriteLayer("parent_lines");
    m_linesParent = linesLayer.GetSprite()->GetControl();
    SceneTools::ScenePlayer* scene = GetContext().scenePlayer;
    m_toolsParent = scene->GetLayers().GetLayersWindow();
    GameTools::DataKeeper* keeper = GetContext().locationData;
    // Each colour has a plain shader "line_<name>" and a highlighted one with "2" appended.
    // Without location data both are null, and ApplyStrokeShader then does nothing for that
    // colour.
    for (std::int32_t colour = 1; colour <= kColours; ++colour)
    {
        const std::string name =
            std::string(kShaderBase) + "line_" + kColourNames[static_cast<std::size_t>(colour - 1)];
        auto& shaders = m_strokeShaders[static_cast<std::size_t>(colour - 1)];
        shaders[0] = keeper != nullptr ? keeper->GetShader(name) : nullptr;
        shaders[1] = keeper != nullptr ? keeper->GetShader(name + "2") : nullptr;
    }
    // The preview starts with the blue shader; SelectColour replaces it when a chalk is taken.
    m_previewLine =
        std::make_unique<Line>(GetStrokeShader(kBlue, false), m_linesParent, kStrokeStyle);
    SetCursorOwner(true);
    SetActive(true);

    // Dots 1 to 20 are bound to their scene sprites; entry 0 keeps no sprite, so DotCentre(0) is
    // the zero vector.
    for (std::int32_t id = 1; id <= kDots; ++id)
    {
        Node& node = m_nodes[static_cast<std::size_t>(id)];
        node.id = id;
        node.sprite = FindSpriteLayer("parent_dots/d_" + TwoDigits(id)).GetSprite();
    }
    m_chalkSprite = MakeToolSprite("chalk");
    m_chalkLightSprite = MakeToolSprite("chalk_light");
    m_eraserSprite = MakeToolSprite("eraser");
    m_ragSprite = FindSpriteLayer("tryapka").GetSprite();
    // With no colour, the chalk is tinted white and the preview shader stays as it is.
    SelectColour(kNoColour);
    for (std::int32_t index = 0; index < kRunes; ++index)
    {
        const RuneRow& row = kRuneTable[static_cast<std::size_t>(index)];
        Rune& rune = m_runes[static_cast<std::size_t>(index)];
        rune.chalk = FindSpriteLayer(row.chalkLayer).GetSprite();
        rune.firstSelection = &FindSpriteLayer("rune_selection_" + TwoDigits(row.firstSymbol));
        rune.secondSelection = &FindSpriteLayer("rune_selection_" + TwoDigits(row.secondSymbol));
        const std::int32_t symbols[2] = {row.firstSymbol, row.secondSymbol};
        for (std::size_t i = 0; i < 2; ++i)
        {
            rune.symbols[i] = FindSpriteLayer("rune_" + TwoDigits(symbols[i])).GetSprite();
            rune.glows[i] = FindSpriteLayer("rglow_" + TwoDigits(symbols[i])).GetSprite();
        }
    }
    m_backZone = &FindSpriteLayer("active_zone_go_back");
    m_bookZone = &FindSpriteLayer("active_zone_sub_book");
    SetCursorVisible(true);
    ShowSprite(*m_chalkSprite, false);
    ShowSprite(*m_eraserSprite, false);
    // Path points come from the dot centres once, here, which is why this must follow the binding
    // of the dot sprites; each point is offset by kMarkerOffset.
    for (std::int32_t path = 0; path < kPaths; ++path)
    {
        RunePath& walk = m_paths[static_cast<std::size_t>(path)];
        for (const std::int32_t dot : kPathTable[static_cast<std::size_t>(path)].dots)
            walk.points.push_back(DotCentre(dot) + kMarkerOffset);
    }
}

Gameplay::~Gameplay()
{
    // Code-made lines and tool sprites are released in the body, before any other member or the
    // base is destroyed.
    for (Rib& rib : m_ribs)
        rib.line.reset();
    m_chalkSprite.reset();
    m_eraserSprite.reset();
    m_chalkLightSprite.reset();
    m_previewLine.reset();
}

std::unique_ptr<GameTools::Sprite2D> Gameplay::MakeToolSprite(const char* shader) const
{
    GameTools::DataKeeper* keeper = GetContext().locationData;
    // Tool sprites are 64 by 64, parented to the scene's layers window rather than the lines
    // parent, and start hidden.
    auto sprite = std::make_unique<GameTools::Sprite2D>(
        keeper != nullptr ? keeper->GetShader(std::string(kShaderBase) + shader) : nullptr,
        Vector2{}, kToolSize, Vector2{1.0f, 1.0f});
    // A quad made in code starts transparent black.
    sprite->SetColor(kWhite);
    sprite->GetControl()->SetParent(m_toolsParent);
    ShowSprite(*sprite, false);
    return sprite;
}

ZephraEngine::Shader* Gameplay::GetStrokeShader(std::int32_t colour, bool highlighted) const
{
    if (colour < 1 || colour > kColours)
        return nullptr;
    return m_strokeShaders[static_cast<std::size_t>(colour - 1)][highlighted ? 1 : 0];
}

void Gameplay::PlaySound(const char* name, bool fadeIn) const
{
    VovizUrozez::MiniGameBase::PlaySound(std::string(kSoundBase) + name, fadeIn,
                                         fadeIn ? kSoundFade : 0.0f);
}

Vector2 Gameplay::DotCentre(std::int32_t id) const
{
    const GameTools::Sprite2D* sprite = m_nodes[static_cast<std::size_t>(id)].sprite;
    if (sprite == nullptr)
        return {};
    // Position plus half the control's size: position (100, 200) and size (32, 32) give (116,
    // 216).
    return sprite->GetPosition() + sprite->GetControl()->GetSize() * 0.5f;
}

void Gameplay::ApplyStrokeShader(Line& line, std::int32_t colour, bool highlighted) const
{
    if (ZephraEngine::Shader* shader = GetStrokeShader(colour, highlighted))
    {
        line.GetSprite().ApplyShaderDescriptor(*shader);
        // A new shader comes without the repeating texture.
        line.Layout();
    }
}

void Gameplay::SelectColour(std::int32_t colour)
{
    m_chalkSprite->SetColor(Tint(colour));
    m_chalkLightSprite->SetColor(Tint(colour));
    // kNoColour keeps the preview's previous shader; only the tint turns white.
    if (colour >= 1 && colour <= kColours)
        ApplyStrokeShader(*m_previewLine, colour, false);
}

void Gameplay::DrawRib(std::int32_t rib, std::int32_t colour)
{
    Rib& drawn = m_ribs[static_cast<std::size_t>(rib)];
    // Any old line is replaced by a new, unhighlighted one; the board's highlight flag is left for
    // CheckAll to redo.
    drawn.line.reset();
    drawn.line =
        std::make_unique<Line>(GetStrokeShader(colour, false), m_linesParent, kStrokeStyle);
    const Board::Rib& ends = m_board.GetRib(rib);
    drawn.line->SetFrom(DotCentre(ends.a));
    drawn.line->SetTo(DotCentre(ends.b));
    m_board.SetColour(rib, colour);
}

void Gameplay::EraseRib(std::int32_t rib)
{
    m_ribs[static_cast<std::size_t>(rib)].line.reset();
    m_board.SetColour(rib, kNoColour);
}

std::int32_t Gameplay::HitRib(const Vector2& point) const
{
    // Ribs are tried in table order and the first one within reach wins, so near a shared dot the
    // lower-numbered rib is hit.
    for (std::int32_t rib = 0; rib < kRibs; ++rib)
    {
        const Board::Rib& ends = m_board.GetRib(rib);
        if (HitsSegment(DotCentre(ends.a), DotCentre(ends.b), point))
            return rib;
    }
    return kNoRib;
}

std::int32_t Gameplay::CheckRune(std::int32_t index)
{
    Rune& rune = m_runes[static_cast<std::size_t>(index)];
    // A rune not found loses its found flag; CheckAll has already unhighlighted its ribs.
    if (!m_board.FindChain(index, m_chain))
    {
        rune.found = false;
        return 0;
    }
    // The completion sound plays only on the check where the rune turns from not found to found.
    const bool newlyDrawn = !rune.found;
    if (newlyDrawn)
    {
        PlaySound("complite_line", false);
        rune.found = true;
    }
    // Completing the rune whose chalk is in hand sends that chalk home at once.
    if (index == m_runeInHand && newlyDrawn)
    {
        m_runeInHand = kNoRune;
        ShowSprite(*m_chalkSprite, true);
        ShowSprite(*m_chalkLightSprite, false);
        SetCursorVisible(true);
        m_mode = kChalkFlyingBack;
    }
    // The chain's ribs switch to their colour's highlighted shader.
    for (const std::int32_t rib : m_chain)
    {
        m_board.SetHighlighted(rib, true);
        if (Line* line = m_ribs[static_cast<std::size_t>(rib)].line.get())
            ApplyStrokeShader(*line, m_board.GetRib(rib).colour, true);
    }
    return 1;
}

bool Gameplay::CheckAll()
{
    // All highlights are cleared first, so a rune broken since the last check loses its glow; the
    // runes found again then highlight their chains once more.
    for (std::int32_t rib = 0; rib < kRibs; ++rib)
    {
        const Board::Rib& state = m_board.GetRib(rib);
        if (!state.highlighted)
            continue;
        m_board.SetHighlighted(rib, false);
        Line* line = m_ribs[static_cast<std::size_t>(rib)].line.get();
        if (line != nullptr && state.colour >= 1 && state.colour <= kColours)
            ApplyStrokeShader(*line, state.colour, false);
    }
    std::int32_t drawn = 0;
    for (std::int32_t rune = 0; rune < kRunes; ++rune)
        drawn += CheckRune(rune);
    return drawn == kRunes;
}

bool Gameplay::ChalkPick(bool clicked)
{
    // Only the first hovered chalk counts. Hovering alone returns true without a click, which
    // tells callers the cursor is on a chalk.
    for (std::int32_t index = 0; index < kRunes; ++index)
    {
        if (!Hovered(m_runes[static_cast<std::size_t>(index)].chalk))
            continue;
        if (clicked)
        {
            // Taking a chalk sets the colour, puts the chalk sprite in place of the cursor, hides
            // the eraser and preview, and forgets any start dot.
            m_selectedColour = kRuneTable[static_cast<std::size_t>(index)].colour;
            SelectColour(m_selectedColour);
            PlaySound("select", true);
            SetCursorVisible(false);
            ShowSprite(*m_chalkSprite, true);
            ShowSprite(*m_chalkLightSprite, false);
            ShowSprite(*m_eraserSprite, false);
            m_runeInHand = index;
            m_mode = kChalkInHand;
            m_startDot = kNoDot;
            ShowSprite(m_previewLine->GetSprite(), false);
        }
        return true;
    }
    return false;
}

bool Gameplay::RagPick(bool clicked)
{
    // Only a click on the rag does anything, and the eraser then replaces the cursor.
    if (!clicked || !Hovered(m_ragSprite))
        return false;
    ShowSprite(m_previewLine->GetSprite(), false);
    ShowSprite(*m_chalkSprite, false);
    ShowSprite(*m_chalkLightSprite, false);
    ShowSprite(*m_eraserSprite, true);
    m_mode = kRagInHand;
    SetCursorVisible(false);
    return true;
}

void Gameplay::EmptyHand(const Vector2& point, bool clicked)
{
    // Over a dot the empty hand only tries the chalks.
    for (std::int32_t id = 1; id <= kDots; ++id)
    {
        if (Hovered(m_nodes[static_cast<std::size_t>(id)].sprite))
        {
            ChalkPick(clicked);
            return;
        }
    }
    const std::int32_t rib = HitRib(point);
    // Over a coloured stroke the eraser replaces the cursor; a click there wipes the stroke and
    // returns before ChalkPick.
    if (rib != kNoRib && m_board.GetRib(rib).colour != kNoColour)
    {
        ShowSprite(*m_eraserSprite, true);
        SetCursorVisible(false);
        if (clicked)
        {
            EraseRib(rib);
            CheckAll();
            PlaySound("erase_line", true);
            // The click wiped; it picks up nothing.
            return;
        }
    }
    else
    {
        // Elsewhere the cursor comes back and the rag may be taken.
        SetCursorVisible(true);
        ShowSprite(*m_eraserSprite, false);
        RagPick(clicked);
    }
    // ChalkPick runs last, so a click that also lands on a chalk picks it up even after the rag
    // branch.
    ChalkPick(clicked);
}

void Gameplay::ChalkInHand(const Vector2& cursor, const Vector2& point, bool clicked)
{
    // The preview's loose end follows the pointer every frame, whether it is shown or not.
    m_previewLine->SetTo(point);

    std::int32_t target = kNoDot;
    const std::int32_t inHand = RuneOfColour(m_selectedColour);
    // A click on a selection of the selected colour's rune aims at that rune's own dot; the red
    // rune's first selection gives dot 1.
    if (clicked && inHand >= 0)
    {
        const Rune& rune = m_runes[static_cast<std::size_t>(inHand)];
        const RuneRow& row = kRuneTable[static_cast<std::size_t>(inHand)];
        if (rune.firstSelection->IsMouseOver())
            target = row.firstDot;
        else if (rune.secondSelection->IsMouseOver())
            target = row.secondDot;
    }
    // The lowest-numbered dot within kDotReach of the cursor overrides the symbol target, clicked
    // or not, and lights the chalk.
    for (std::int32_t id = 1; id <= kDots; ++id)
    {
        if ((DotCentre(id) - cursor).Length() < kDotReach)
        {
            target = id;
            break;
        }
    }

    if (target != kNoDot)
    {
        ShowSprite(*m_eraserSprite, false);
        ShowSprite(*m_chalkSprite, true);
        ShowSprite(*m_chalkLightSprite, true);
        if (clicked)
        {
            // The clicked dot becomes the new start whether or not a stroke is drawn. From start
            // 1, a click on 16 draws rib 0, and a next click on 10 draws rib 3.
            const std::int32_t from = m_startDot;
            m_startDot = target;
            ShowSprite(m_previewLine->GetSprite(), true);
            m_previewLine->SetFrom(DotCentre(target));
            // Nothing is drawn for the first click, for two dots that are not neighbours, or for
            // the same dot twice, since no rib joins a dot to itself.
            const std::int32_t rib = from != kNoDot ? m_board.FindRib(target, from) : kNoRib;
            if (rib != kNoRib)
            {
                // A stroke of another colour is replaced by the selected one.
                EraseRib(rib);
                DrawRib(rib, m_selectedColour);
                // With all three runes drawn, the start dot and preview are dropped, and Update
                // completes the game on the next frame in kSolved.
                if (CheckAll())
                {
                    PlaySound("complite_game", false);
                    m_mode = kSolved;
                    m_startDot = kNoDot;
                    ShowSprite(m_previewLine->GetSprite(), false);
                }
                else
                {
                    PlaySound("draw_line", true);
                }
            }
        }
    }
    else if (HitRib(point) != kNoRib)
    {
        // A click on any stroke, drawn or not, away from a dot drops the chalk and sends it home.
        if (clicked)
        {
            m_startDot = kNoDot;
            ShowSprite(m_previewLine->GetSprite(), false);
            ShowSprite(*m_chalkSprite, true);
            ShowSprite(*m_chalkLightSprite, false);
            SetCursorVisible(true);
            m_mode = kChalkFlyingBack;
        }
    }
    else if (GetCursorName() == kDefaultCursor)
    {
        // Over empty floor with the default cursor, a click first cancels the start dot; a click
        // with no start dot sends the chalk home.
        ShowSprite(*m_eraserSprite, false);
        if (m_selectedColour != kNoColour)
        {
            ShowSprite(*m_chalkSprite, true);
            ShowSprite(*m_chalkLightSprite, false);
        }
        if (clicked && m_startDot != kNoDot)
        {
            m_startDot = kNoDot;
            ShowSprite(m_previewLine->GetSprite(), false);
        }
        else if (clicked)
        {
            ShowSprite(*m_chalkSprite, true);
            ShowSprite(*m_chalkLightSprite, false);
            ShowSprite(*m_eraserSprite, false);
            SetCursorVisible(true);
            m_mode = kChalkFlyingBack;
        }
    }

    // A click on another chalk swaps to it. The rag can be taken only when no chalk is hovered,
    // which also clears the colour and start dot and rechecks the runes.
    if (!ChalkPick(clicked) && RagPick(clicked))
    {
        m_selectedColour = kNoColour;
        m_startDot = kNoDot;
        CheckAll();
    }
}

void Gameplay::ChalkFlyingBack(float frameTime)
{
    const std::int32_t rune = RuneOfColour(m_selectedColour);
    Vector2 distance;
    if (rune >= 0)
        distance = m_runes[static_cast<std::size_t>(rune)].chalk->GetPosition() -
                   m_chalkSprite->GetPosition();
    // The chalk arrives once it is within one step of home. With frame time 0.02 the step is 18,
    // so a distance of (30, 40), 2500 squared against 324, still moves.
    const float step = frameTime * kFlyBackSpeed;
    // A chalk already home arrives; a zero vector is never scaled.
    if (distance.LengthSquared() < step * step || !(distance.LengthSquared() > 0.0f))
    {
        // On arrival the hand is empty, the colour is cleared, and the chalk is hidden rather than
        // placed on its home.
        m_mode = kEmptyHand;
        CheckAll();
        m_selectedColour = kNoColour;
        ShowSprite(*m_chalkSprite, false);
        return;
    }
    // Head leaves the chalk alone in this mode, so only this step moves it.
    m_chalkSprite->SetPosition(m_chalkSprite->GetPosition() + Scaled(distance, step));
}

void Gameplay::Skipping(float frameTime)
{
    bool ended = true;
    // All three markers step every frame. Each point reached draws the rib back to the previous
    // point in the path's colour, so the red marker reaching index 1 (dot 16) draws rib 0.
    for (const std::int32_t path : {kRedPath, kGreenPath, kBluePath})
    {
        RunePath& walk = m_paths[static_cast<std::size_t>(path)];
        const PathRow& row = kPathTable[static_cast<std::size_t>(path)];
        const std::int32_t reached = walk.Step(frameTime);
        // Step returns 0 while moving, so only arrival frames draw; the final dot is reported
        // twice, which only redraws the same rib.
        if (reached >= 1 && reached <= kPathPoints - 2)
        {
            const std::int32_t rib =
                m_board.FindRib(row.dots[static_cast<std::size_t>(reached)],
                                row.dots[static_cast<std::size_t>(reached - 1)]);
            if (rib != kNoRib)
                DrawRib(rib, row.colour);
        }
        // The skip ends on the frame the last marker reaches its final dot.
        ended = ended && walk.index == kPathPoints - 2;
    }
    if (ended)
    {
        // CheckAll marks the runes found and highlights the drawn paths.
        CheckAll();
        PlaySound("complite_game", false);
        m_mode = kSkipDone;
    }
}

void Gameplay::RagInHand(const Vector2& point, bool clicked)
{
    // The eraser shows only while the cursor is not over the back or book zone.
    if (GetCursorName() == kDefaultCursor)
        ShowSprite(*m_eraserSprite, true);
    if (clicked)
    {
        const std::int32_t rib = HitRib(point);
        // A click on empty floor puts the rag down; a click on an undrawn stroke does nothing.
        if (rib == kNoRib)
        {
            SetCursorVisible(true);
            ShowSprite(*m_eraserSprite, false);
            m_mode = kEmptyHand;
        }
        else if (m_board.GetRib(rib).colour != kNoColour)
        {
            EraseRib(rib);
            CheckAll();
            PlaySound("erase_line", true);
        }
    }
    // A chalk hovered by the same click takes over from the rag.
    ChalkPick(clicked);
}

void Gameplay::Head(const Vector2& cursor)
{
    // The markers of a finished skip stay where they stopped.
    if (m_mode != kSkipDone)
    {
        m_chalkLightSprite->SetPosition(cursor - kChalkOffset);
        m_eraserSprite->SetPosition(cursor - kEraserOffset);
        // A chalk flying home keeps its own course.
        if (m_mode != kChalkFlyingBack)
            m_chalkSprite->SetPosition(cursor - kChalkOffset);
    }
    // Over a zone all tools hide, and the cursor is hidden unless the hand is empty; Tail shows
    // the cursor again later in the frame.
    if (GetCursorName() != kDefaultCursor)
    {
        ShowSprite(*m_chalkSprite, false);
        ShowSprite(*m_chalkLightSprite, false);
        ShowSprite(*m_eraserSprite, false);
        if (m_mode != kEmptyHand)
            SetCursorVisible(false);
    }
}

void Gameplay::Tail(float frameTime)
{
    SetCursorName(kDefaultCursor);
    const auto over = [](const SceneTools::SceneLayer& layer)
    {
        const ZephraEngine::GUIWindow* control =
            layer.GetControl() != nullptr ? layer.GetControl() : layer.GetSprite()->GetControl();
        return control->IsHovered();
    };
    // The back zone takes precedence over the book zone.
    if (over(*m_backZone))
    {
        SetCursorName("arrow_back");
        SetCursorVisible(true);
    }
    else if (over(*m_bookZone))
    {
        SetCursorName("loupe");
        SetCursorVisible(true);
    }
    for (std::int32_t index = 0; index < kRunes; ++index)
    {
        const Rune& rune = m_runes[static_cast<std::size_t>(index)];
        // A symbol fades in while its colour is selected or its rune is found; a glow fades in
        // only while the rune is found.
        const bool lit =
            kRuneTable[static_cast<std::size_t>(index)].colour == m_selectedColour || rune.found;
        for (GameTools::Sprite2D* symbol : rune.symbols)
            symbol->AddAlpha((lit ? kFadeSpeed : -kFadeSpeed) * frameTime);
        for (GameTools::Sprite2D* glow : rune.glows)
            glow->AddAlpha((rune.found ? kFadeSpeed : -kFadeSpeed) * frameTime);
    }
}

void Gameplay::Update(bool inputBlocked)
{
    // With input blocked, nothing moves, fades or completes this frame.
    if (inputBlocked)
        return;
    const float frameTime = SceneTools::SceneFrameTime();
    const Vector2 cursor = ZephraEngine::GUIManager::instance->GetCursorPosition();
    // Strokes are hit-tested against this point, while dot nearness in ChalkInHand uses the raw
    // cursor.
    const Vector2 point = m_linesParent->GetAbsolutePosition() + cursor;
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    // A click is a new press of MOUSE1 this frame; without a Controls instance there are no
    // clicks.
    const bool clicked = input != nullptr && input->IsKeyPressedOnce("MOUSE1");

    // Head is skipped during the skip so the markers are not pulled to the cursor.
    if (m_mode != kSkipping)
        Head(cursor);
    switch (m_mode)
    {
    case kEmptyHand:
        EmptyHand(point, clicked);
        break;
    case kChalkInHand:
        ChalkInHand(cursor, point, clicked);
        break;
    case kChalkFlyingBack:
        ChalkFlyingBack(frameTime);
        break;
    case kSkipping:
        Skipping(frameTime);
        break;
    case kRagInHand:
        RagInHand(point, clicked);
        break;
    case kSolved:
        // IsCompleted keeps Complete from running again on later kSolved frames.
        if (!IsCompleted())
            Complete(false);
        break;
    default:
        break;
    }
    Tail(frameTime);
}

void Gameplay::Complete(bool skipped)
{
    if (ZephraEngine::MessageManager::instance != nullptr)
        ZephraEngine::MessageManager::instance->Write(
            L"Orsa's room minigame Complete(" + ZephraEngine::BoolToWString(skipped) + L")",
            ZephraEngine::MESSAGE_HIGHLIGHT);
    // A skip wipes every stroke and turns the tool sprites into markers: the chalk goes red, and
    // new chalk sprites replace the light and the eraser as the green and blue markers.
    if (skipped)
    {
        ShowSprite(m_previewLine->GetSprite(), false);
        for (std::int32_t rib = 0; rib < kRibs; ++rib)
            EraseRib(rib);
        SetCursorVisible(false);
        ShowSprite(*m_chalkSprite, true);
        m_chalkSprite->SetColor(Tint(kRed));
        ApplyStrokeShader(*m_previewLine, kRed, false);
        m_chalkLightSprite = MakeToolSprite("chalk");
        m_chalkLightSprite->SetColor(Tint(kGreen));
        ShowSprite(*m_chalkLightSprite, true);
        m_eraserSprite = MakeToolSprite("chalk");
        m_eraserSprite->SetColor(Tint(kBlue));
        ShowSprite(*m_eraserSprite, true);
        m_paths[kRedPath].marker = m_chalkSprite.get();
        m_paths[kBluePath].marker = m_eraserSprite.get();
        m_paths[kGreenPath].marker = m_chalkLightSprite.get();
        // Each path restarts at its first point, and the strokes come back as Skipping walks them.
        for (const std::int32_t path : {kRedPath, kBluePath, kGreenPath})
            m_paths[static_cast<std::size_t>(path)].Start();
        m_mode = kSkipping;
    }
    MiniGameBase::Complete(skipped);
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<RunesOnTheFloorState>();
}

void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    auto* own = dynamic_cast<RunesOnTheFloorState*>(&state);
    if (own == nullptr)
        return;
    own->mode = m_mode;
    own->ribColours.clear();
    // Colours are stored one per rib in rib-table order.
    for (std::int32_t rib = 0; rib < kRibs; ++rib)
        own->ribColours.push_back(m_board.GetRib(rib).colour);
    own->selectedColour = m_selectedColour;
    own->runeInHand = m_runeInHand;
}

void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const RunesOnTheFloorState*>(&state);
    // Empty colours were refused on loading, which said so.
    if (own == nullptr || own->ribColours.empty())
        return;
    // A state that fails IsValid leaves the board untouched, after an error naming the file.
    if (!own->IsValid())
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) + L"': the saved file '" +
                                RunesOnTheFloorState::kFileName +
                                L"' is not a position of the board; the game starts anew.");
        return;
    }
    // Every rib is redrawn or erased, so no stroke from before the load survives.
    for (std::int32_t rib = 0; rib < kRibs; ++rib)
    {
        const std::int32_t colour = own->ribColours[static_cast<std::size_t>(rib)];
        if (colour != kNoColour)
            DrawRib(rib, colour);
        else
            EraseRib(rib);
    }
    m_selectedColour = own->selectedColour;
    m_mode = own->mode;
    m_runeInHand = own->runeInHand;
    SelectColour(m_selectedColour);
    // CheckAll rebuilds the found flags and highlights. It plays the completion sound for each
    // rune not yet marked found, and completing the rune in hand switches to kChalkFlyingBack.
    CheckAll();
    // A save made during the skip restarts the skip from its beginning.
    if (m_mode == kSkipping)
        Complete(true);
}

} // namespace TheGame::RunesOnTheFloorMinigame
