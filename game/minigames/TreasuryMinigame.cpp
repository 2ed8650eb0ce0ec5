/*
 * Runs the treasury puzzle: caps are draggable sprites inside a holder window, joined by links
 * drawn as stretched bands, and it is won when no two links cross. The constructor reads caps and
 * links from a configuration file, builds their sprites and mirrors the caps' centres in a Board.
 * Each unblocked Update marks crossing links on the Board, then steps one phase: hovering and
 * grabbing, dragging with pushes away from other caps, a short wait after release before judging,
 * or a skip's flight to the final positions. MoveCap keeps a cap's sprite, position and Board
 * centre together, and links are reshaped after it.
 */
#include "game/minigames/TreasuryMinigame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/Model.h"
#include "game/minigames/MiniGameConfigFile.h"
#include "game/minigames/StrokeBand.h"
#include "game/minigames/TreasuryState.h"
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

namespace TheGame::TreasuryMinigame
{

namespace
{

// Links at 43 sit below the caps, and a cap's select and use sprites, at 78 and 80 plus its index,
// sit above its normal sprite at 50 plus the index.
constexpr std::int32_t kCapLevel = 50;
constexpr std::int32_t kUseLevel = 80;
constexpr std::int32_t kSelectLevel = 78;
constexpr std::int32_t kLinkLevel = 43;
// The link sprites' size before their band matrix reshapes them.
constexpr Vector2 kLinkSize{1024.0f, 16.0f};
// The cursor's reach inside the holder while dragging.
constexpr float kMinX = 30.0f;
constexpr float kMaxX = 620.0f;
constexpr float kMinY = 30.0f;
constexpr float kMaxY = 460.0f;
// Seconds a drop waits before it is judged. kFlightSpeed 2 makes the skip's flight last half a
// second, and kMoveFadeIn is the looping move sound's fade-in.
constexpr float kJudgeDelay = 0.3f;
constexpr float kFlightSpeed = 2.0f;
constexpr float kMoveFadeIn = 0.2f;

// Two integers from a required attribute; false when it is missing.
bool ReadPair(GameTools::XMLNode<char>& node, const char* name, std::int32_t (&pair)[2])
{
    const char* value = node.GetAttribute(name);
    if (value == nullptr)
        return false;
    // Zeroed first, so any number ParseInts leaves unset reads as 0.
    pair[0] = pair[1] = 0;
    ZephraEngine::ParseInts(value, pair, 2);
    return true;
}

// A missing attribute reads as 0, which passes. A negative count is caught before the unsigned
// cast could make it large, and the fault shows the value read, as in "gives -1 links".
bool ReadCount(GameTools::XMLNode<char>& root, const char* name, const wchar_t* what,
               std::uint32_t& count, std::wstring& fault)
{
    const char* value = root.GetAttribute(name);
    const std::int32_t read = value != nullptr ? ZephraEngine::StrToInt32(value) : 0;
    if (read < 0 || static_cast<std::uint32_t>(read) > Gameplay::kMaxCount)
    {
        fault = L"gives " + std::to_wstring(read) + L" " + what + L" (0 to 256)!";
        return false;
    }
    count = static_cast<std::uint32_t>(read);
    return true;
}

Vector2 ToVector(const std::int32_t (&pair)[2])
{
    return {static_cast<float>(pair[0]), static_cast<float>(pair[1])};
}

} // namespace

Item::Item() = default;
Item::~Item() = default;

// Position plus half the control's size: a 64 by 64 cap at (100, 40) has its centre at (132, 72).
Vector2 Item::GetCenter() const
{
    return position + normalSprite->GetControl()->GetSize() * 0.5f;
}

Link::Link() = default;
Link::~Link() = default;

// The line and glow sprites share one matrix, built from the holder's absolute position and the
// two centres, and the same middle slice of texture. With span 0.25, u runs from 0.375 to 0.625. A
// control without a model keeps its coordinates but still takes the matrix.
void Link::UpdateShape(const ZephraEngine::GUIWindow& holder)
{
    const Vector2 a = first->GetCenter();
    const Vector2 b = second->GetCenter();
    const float length = (a - b).Length();
    const ZephraEngine::Matrix4 matrix =
        StrokeBand::BandMatrix(holder.GetAbsolutePosition(), a, b, Gameplay::kLinkThickness);
    // The middle of the texture, length / 768 of it.
    const float span = length / Gameplay::kTexturePeriod;
    const float u0 = (1.0f - span) * 0.5f;
    const float u1 = (1.0f + span) * 0.5f;
    for (GameTools::Sprite2D* sprite : {lineSprite.get(), glowSprite.get()})
    {
        ZephraEngine::GUIWindow& control = *sprite->GetControl();
        if (ZephraEngine::Model* model = control.GetModel())
            GameTools::Sprite2D::WriteQuadTexCoords(
                *model, {{u0, 0.0f}, {u0, 1.0f}, {u1, 0.0f}, {u1, 1.0f}});
        control.SetCustomTransform(true, matrix);
    }
}

// Reads caps_number caps named cap0, cap1 and so on, then links_number links whose caps pair must
// name two different existing caps. Any fault returns an empty Config with fault set, so a failed
// read yields no caps and no links.
Config Gameplay::ReadConfig(GameTools::XMLNode<char>& root, std::wstring& fault)
{
    Config config;
    std::uint32_t caps = 0;
    std::uint32_t links = 0;
    if (!ReadCount(root, "caps_number", L"caps", caps, fault) ||
        !ReadCount(root, "links_number", L"links", links, fault))
        return {};
    for (std::uint32_t i = 0; i < caps; ++i)
    {
        const std::string name = "cap" + std::to_string(i);
        GameTools::XMLNode<char>* element = root.GetChild(name.c_str());
        std::int32_t position[2];
        std::int32_t final[2];
        if (element == nullptr || !ReadPair(*element, "position", position) ||
            !ReadPair(*element, "final", final))
        {
            fault = L"has no element '" + Wide(name) + L"' with 'position' and 'final'!";
            return {};
        }
        config.caps.push_back({ToVector(position), ToVector(final)});
    }
    for (std::uint32_t i = 0; i < links; ++i)
    {
        const std::string name = "link" + std::to_string(i);
        GameTools::XMLNode<char>* element = root.GetChild(name.c_str());
        std::int32_t ends[2];
        if (element == nullptr || !ReadPair(*element, "caps", ends))
        {
            fault = L"has no element '" + Wide(name) + L"' with 'caps'!";
            return {};
        }
        for (const std::int32_t cap : ends)
            if (cap < 0 || static_cast<std::uint32_t>(cap) >= caps)
            {
                fault = L"joins a cap " + std::to_wstring(cap) + L" in '" + Wide(name) +
                        L"' that it does not have!";
                return {};
            }
        if (ends[0] == ends[1])
        {
            fault =
                L"joins cap " + std::to_wstring(ends[0]) + L" to itself in '" + Wide(name) + L"'!";
            return {};
        }
        config.links.emplace_back(ends[0], ends[1]);
    }
    return config;
}

// Caps are built first and in order, so m_caps[i] has index i and links can keep pointers into it.
// The Board's links follow m_links' order, which lets MarkCrossings match results to link sprites
// by index. The glow stays hidden until a crossing shows it.
Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    SceneTools::SceneLayer* layer = &FindWindowLayer(kHolderLayer);
    m_holder = layer->GetControl();

    const Config config = ReadConfiguration();
    for (std::size_t i = 0; i < config.caps.size(); ++i)
        BuildCap(static_cast<std::int32_t>(i), config.caps[i]);

    GameTools::DataKeeper& keeper = *GetContext().locationData;
    ZephraEngine::Shader* lineShader = keeper.GetShader(kLineShader);
    ZephraEngine::Shader* glowShader = keeper.GetShader(kGlowShader);
    std::vector<Vector2> centres;
    for (const auto& cap : m_caps)
        centres.push_back(cap->GetCenter());
    for (const auto& [a, b] : config.links)
    {
        auto link = std::make_unique<Link>();
        link->first = m_caps[a].get();
        link->second = m_caps[b].get();
        link->lineSprite = std::make_unique<GameTools::Sprite2D>(lineShader, Vector2{}, kLinkSize,
                                                                 Vector2{1.0f, 1.0f});
        link->glowSprite = std::make_unique<GameTools::Sprite2D>(glowShader, Vector2{}, kLinkSize,
                                                                 Vector2{1.0f, 1.0f});
        for (GameTools::Sprite2D* sprite : {link->lineSprite.get(), link->glowSprite.get()})
        {
            ZephraEngine::GUIWindow& control = *sprite->GetControl();
            control.SetParent(m_holder);
            control.SetLayer(kLinkLevel);
            control.SetVisible(true);
            // A quad made in code starts transparent black.
            sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        }
        link->glowSprite->SetAlpha(0.0f);
        m_links.push_back(std::move(link));
    }
    m_board = Board(std::move(centres), config.links);
    UpdateLinks();
    SetCursorOwner(true);
}

Gameplay::~Gameplay()
{
    m_caps.clear();
    m_links.clear();
}

// A missing config element or file name goes to QuestAbort; ReadConfig's fault is handed to the
// file's Check.
Config Gameplay::ReadConfiguration() const
{
    GameTools::XMLNode<char>* element = GetContext().node->GetChild("config");
    const char* name = element != nullptr ? element->GetAttribute("config_file_name") : nullptr;
    if (name == nullptr)
        VovizUrozez::QuestAbort(L"Mini game '" + Wide(GetName()) +
                                L"' has no 'config' element with a 'config_file_name'!");
    const MiniGameConfigFile file(GetName(), L"configuration", name);
    std::wstring fault;
    Config config = ReadConfig(file.Root(), fault);
    file.Check(fault);
    return config;
}

// The pack places a cap's three pictures, and their offsets from the normal one are kept so use
// and select can become its children at the same relative spot. Normal is parked at the origin
// while the children are attached and placed, then moved to the configured position. Use and
// select start hidden.
void Gameplay::BuildCap(std::int32_t index, const Config::Cap& entry)
{
    GameTools::TexturePack* pack = GetContext().locationData->GetTexturePack(kTexturePack);
    const std::string number = std::to_string(index);
    auto cap = std::make_unique<Item>();
    cap->index = index;
    cap->normalSprite = std::make_unique<GameTools::Sprite2D>(pack, "normal_" + number);
    cap->useSprite = std::make_unique<GameTools::Sprite2D>(pack, "use_" + number);
    cap->selectSprite = std::make_unique<GameTools::Sprite2D>(pack, "select_" + number);
    // A quad made in code starts transparent black.
    for (GameTools::Sprite2D* sprite :
         {cap->normalSprite.get(), cap->useSprite.get(), cap->selectSprite.get()})
        sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    GameTools::Sprite2D& normal = *cap->normalSprite;
    normal.GetControl()->SetParent(m_holder);
    normal.GetControl()->SetLayer(kCapLevel + index);
    normal.GetControl()->SetVisible(true);
    const Vector2 base = normal.GetPosition();
    cap->useOffset = cap->useSprite->GetPosition() - base;
    cap->selectOffset = cap->selectSprite->GetPosition() - base;
    normal.SetPosition({0.0f, 0.0f});
    const std::pair<GameTools::Sprite2D*, std::int32_t> children[] = {
        {cap->useSprite.get(), kUseLevel}, {cap->selectSprite.get(), kSelectLevel}};
    for (const auto& [sprite, level] : children)
    {
        sprite->SetParent(&normal);
        sprite->GetControl()->SetLayer(level + index);
        sprite->GetControl()->SetVisible(true);
        sprite->SetAlpha(0.0f);
    }
    cap->useSprite->SetPosition(cap->useOffset);
    cap->selectSprite->SetPosition(cap->selectOffset);
    normal.SetPosition(entry.position);
    cap->position = entry.position;
    cap->finalPosition = entry.finalPosition;
    m_caps.push_back(std::move(cap));
}

// Links are not reshaped here, so callers follow with UpdateShape or UpdateLinks.
void Gameplay::MoveCap(Item& cap, const Vector2& position)
{
    cap.normalSprite->SetPosition(position);
    cap.position = position;
    m_board.SetCentre(cap.index, cap.GetCenter());
}

void Gameplay::UpdateLinks()
{
    for (const auto& link : m_links)
        link->UpdateShape(*m_holder);
}

// Alphas change only for links whose crossed flag flips: a crossing link hides its line and shows
// its glow, and the reverse happens when it clears. m_anyCrossing feeds the judge in kReleased.
void Gameplay::MarkCrossings()
{
    m_board.FindCrossings(m_crossing);
    m_anyCrossing = false;
    for (std::size_t i = 0; i < m_links.size(); ++i)
    {
        Link& link = *m_links[i];
        const bool crossing = m_crossing[i] != 0;
        m_anyCrossing = m_anyCrossing || crossing;
        if (crossing == link.crossed)
            continue;
        link.crossed = crossing;
        link.lineSprite->SetAlpha(crossing ? 0.0f : 1.0f);
        link.glowSprite->SetAlpha(crossing ? 1.0f : 0.0f);
    }
}

// Records each cap's current position as the flight's start and resets the timer, so kSkipFlight
// runs from 0 to 1.
void Gameplay::StartSkip()
{
    for (const auto& cap : m_caps)
    {
        cap->skipStart = cap->position;
        cap->held = false;
    }
    UpdateLinks();
    // A skip lets go of a dragged cap.
    if (m_grabbing || m_phase == kDragging)
    {
        m_grabbing = false;
        StopMoveSound();
        SetAllowToClose(true);
    }
    m_timer = 0.0f;
    m_phase = kSkipFlight;
}

// Each frame, m_heldCap becomes the last hovered cap in order, or -1. A held button over a cap
// starts the drag; m_grabOffset is the cap's absolute position minus the cursor's, so the cap
// keeps its place under the cursor instead of jumping its corner to it.
void Gameplay::UpdateFree()
{
    SetAllowToClose(true);
    m_heldCap = -1;
    for (const auto& cap : m_caps)
    {
        const bool over = cap->normalSprite->GetControl()->IsHovered();
        cap->selectSprite->SetAlpha(over ? 1.0f : 0.0f);
        cap->useSprite->SetAlpha(0.0f);
        if (over)
            m_heldCap = cap->index;
    }
    if (m_heldCap < 0)
    {
        SetCursorName("default");
        return;
    }
    SetCursorName("finger");
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    if (m_grabbing || input == nullptr || !input->IsKeyPressed("MOUSE1"))
        return;
    Item& grabbed = *m_caps[m_heldCap];
    grabbed.useSprite->SetAlpha(1.0f);
    m_grabbing = true;
    for (const auto& cap : m_caps)
        cap->held = cap->index == m_heldCap;
    m_grabOffset = grabbed.normalSprite->GetAbsolutePosition() -
                   ZephraEngine::GUIManager::instance->GetCursorPosition();
    PlaySound(kGetSound, false, 0.0f);
    m_phase = kDragging;
    m_timer = 0.0f;
}

// The cursor, relative to the holder, is clamped to 30..620 by 30..460 before the grab offset is
// added, so a cursor at (700, 10) counts as (620, 30). Board::Push then moves the goal clear of
// the other caps. Only links touching the held cap are reshaped. On release the move sound stops,
// the highlights clear and kReleased starts its timer.
void Gameplay::UpdateDragging()
{
    SetAllowToClose(false);
    Vector2 rel =
        ZephraEngine::GUIManager::instance->GetCursorPosition() - m_holder->GetAbsolutePosition();
    rel.x = std::clamp(rel.x, kMinX, kMaxX);
    rel.y = std::clamp(rel.y, kMinY, kMaxY);
    std::vector<Vector2> positions;
    positions.reserve(m_caps.size());
    for (const auto& cap : m_caps)
        positions.push_back(cap->position);
    Item& held = *m_caps[m_heldCap];
    MoveCap(held, Board::Push(m_grabOffset + rel, positions, m_heldCap));
    for (const auto& link : m_links)
        if (link->first == &held || link->second == &held)
            link->UpdateShape(*m_holder);

    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    if (input != nullptr && input->IsKeyPressed("MOUSE1"))
    {
        GameTools::SoundCatalogue* sounds = GetContext().sounds;
        if (sounds != nullptr &&
            sounds->GetSoundState(kMoveSound) != GameTools::SoundCatalogue::SOUND_PLAYING)
            PlaySound(kMoveSound, true, kMoveFadeIn);
        return;
    }
    StopMoveSound();
    for (const auto& cap : m_caps)
    {
        cap->selectSprite->SetAlpha(0.0f);
        cap->useSprite->SetAlpha(0.0f);
    }
    m_grabbing = false;
    m_phase = kReleased;
    m_timer = 0.0f;
}

// Crossings are re-marked every frame before the phase step. The skip starts only once, because
// StartSkip sets kSkipFlight, which fails the check afterwards.
void Gameplay::Update(bool inputBlocked)
{
    if (inputBlocked)
        return;
    MarkCrossings();
    if (WasSkipped() && m_phase < kSkipFlight)
        StartSkip();

    const float frameTime = SceneTools::SceneFrameTime();
    switch (m_phase)
    {
    case kFree:
        UpdateFree();
        break;
    case kDragging:
        UpdateDragging();
        break;
    // After kJudgeDelay, a drop that leaves any crossing returns to kFree; otherwise the game
    // completes.
    case kReleased:
        m_timer += frameTime;
        if (m_timer <= kJudgeDelay)
            break;
        m_timer = 0.0f;
        if (m_anyCrossing)
        {
            m_phase = kFree;
            break;
        }
        SetCursorName("default");
        m_phase = kDone;
        Complete(false);
        break;
    // m_timer rises at 2 a second, so at a frame time of 0.1 each cap moves a fifth of the way
    // from skipStart per frame. Once the timer reaches 1, the caps snap to their final positions.
    case kSkipFlight:
        m_timer += kFlightSpeed * frameTime;
        if (m_timer < 1.0f)
        {
            for (const auto& cap : m_caps)
                MoveCap(*cap, cap->skipStart + (cap->finalPosition - cap->skipStart) * m_timer);
            UpdateLinks();
            break;
        }
        for (const auto& cap : m_caps)
            MoveCap(*cap, cap->finalPosition);
        UpdateLinks();
        m_timer = 0.0f;
        m_phase = kDone;
        break;
    // For the first second, every cap's select and use sprites gain alpha at one per second.
    case kDone:
        StopMoveSound();
        m_timer += frameTime;
        if (m_timer < 1.0f)
            for (const auto& cap : m_caps)
            {
                cap->selectSprite->AddAlpha(frameTime);
                cap->useSprite->AddAlpha(frameTime);
            }
        break;
    default:
        break;
    }
}

void Gameplay::StopMoveSound() const
{
    GameTools::SoundCatalogue* sounds = GetContext().sounds;
    if (sounds != nullptr &&
        sounds->GetSoundState(kMoveSound) == GameTools::SoundCatalogue::SOUND_PLAYING)
        sounds->StopSound(kMoveSound, false, 0.0f);
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<TreasuryState>();
}

void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    auto* own = dynamic_cast<TreasuryState*>(&state);
    if (own == nullptr)
        return;
    std::vector<Vector2>& positions = own->GetPositions();
    positions.clear();
    for (const auto& cap : m_caps)
        positions.push_back(cap->position);
}

// A count that differs from the caps built, or any non-finite coordinate, refuses the whole save
// with one error and keeps the current layout. Otherwise the caps move straight to their saved
// positions, and crossings are marked on the next Update.
void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const TreasuryState*>(&state);
    if (own == nullptr || own->GetPositions().empty())
        return;
    const std::vector<Vector2>& positions = own->GetPositions();
    if (positions.size() != m_caps.size() ||
        std::any_of(positions.begin(), positions.end(),
                    [](const Vector2& position)
                    { return !std::isfinite(position.x) || !std::isfinite(position.y); }))
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) +
                                L"': the saved position is damaged; the game starts anew.");
        return;
    }
    for (std::size_t i = 0; i < m_caps.size(); ++i)
        MoveCap(*m_caps[i], positions[i]);
    UpdateLinks();
}

} // namespace TheGame::TreasuryMinigame
