/*
 * Runs the gear puzzle: the constructor reads an XML file of pins and gears, builds each gear's
 * sprites under the holder layer and works out the first speeds. Each frame, Update turns every
 * gear by its speed, then steps a stage machine. That machine takes a loose gear from the tray or
 * lifts it off a pin, has it follow the cursor, and then drops it on a free pin or sends it back
 * to the tray. Whenever the pins change, Drive and Propagate work out the speeds again, passing
 * motion from pin 0 through gears whose rims meet. The output pin's gear turning forward completes
 * the game, and a skip runs the extra stages that fade in kSolution. The saved state holds one
 * gear index per pin.
 */
#include "game/minigames/GearsMinigame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/IntPoint.h"
#include "engine/core/Matrix4.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/minigames/GearsState.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneServices.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using VovizUrozez::Wide;
using ZephraEngine::Matrix4;
using ZephraEngine::Vector2;

namespace TheGame::GearsMinigame
{

namespace
{

// Sprites are built at unit size and scaled up by this in the transform, so pivots and radii are
// measured in picture pixels.
constexpr float kPictureSize = 512.0f;
// Horizontal squeeze applied to every gear picture on screen; GetCentre divides it back out before
// meshing.
constexpr float kSqueeze = 0.8533f;
// The meshing test undoes the squeeze with this slightly different figure.
constexpr float kUnsqueeze = 0.85333f;
// Alpha distance treated as a finished fade; Update also uses it as the least speed that counts as
// the output gear turning forward.
constexpr float kFadeDone = 0.0001f;
// A gear being dragged is raised to this layer, and a dropped gear goes down to kPinnedLayer.
// Loose gears are built on layer 3 and main gears on layer 2.
constexpr std::int32_t kDragLayer = 50;
constexpr std::int32_t kPinnedLayer = 2;
const ZephraEngine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Sets only m[0] and m[5]; every other entry stays as Matrix4's default constructor leaves it, and
// the z note in UpdateTransform relies on that.
Matrix4 Scaling(float x, float y)
{
    Matrix4 matrix;
    matrix.m[0] = x;
    matrix.m[5] = y;
    return matrix;
}

// White sprite with a 512 x 512 picture size and unit scale, from the named shader in the keeper.
std::unique_ptr<GameTools::Sprite2D> MakeSprite(GameTools::DataKeeper& keeper,
                                                const std::string& shader)
{
    auto sprite = std::make_unique<GameTools::Sprite2D>(keeper.GetShader(shader), Vector2{},
                                                        Vector2{kPictureSize, kPictureSize},
                                                        Vector2{1.0f, 1.0f});
    sprite->SetColor(kWhite);
    return sprite;
}

// The child sits at its parent's origin. The given layer orders it among the parent's other
// children: select 1, over 2 and shadow -1, so the shadow is the only one below the normal
// picture.
std::unique_ptr<GameTools::Sprite2D> MakeChild(GameTools::DataKeeper& keeper,
                                               const std::string& shader,
                                               GameTools::Sprite2D& parent, std::int32_t layer)
{
    auto sprite = MakeSprite(keeper, shader);
    sprite->SetParent(&parent);
    sprite->GetControl()->SetLayer(layer);
    sprite->SetPosition(Vector2{});
    return sprite;
}

void FadeLayer(SceneTools::SceneLayer& layer, float delta)
{
    layer.GetSprite()->AddAlpha(delta);
}

void SetLayerAlpha(SceneTools::SceneLayer& layer, float alpha)
{
    layer.GetSprite()->SetAlpha(alpha);
}

float LayerAlpha(const SceneTools::SceneLayer& layer)
{
    return layer.GetSprite()->GetColor().a;
}

float Distance(const Vector2& a, const Vector2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// A main gear returns early, so its select, over and shadow stay null. For that reason every loop
// over a gear's sprites skips null entries, and UpdateIdle skips gears without an over sprite.
Gear::Gear(GameTools::DataKeeper& keeper, ZephraEngine::GUIWindow* parent, std::int32_t entry,
           bool isMain)
    : main(isMain)
{
    const std::string number = std::to_string(entry);
    if (main)
    {
        normal = MakeSprite(keeper, "gears_minigame/main_gear" + number);
        normal->GetControl()->SetParent(parent);
        normal->GetControl()->SetLayer(2);
        return;
    }
    const std::string name = "gears_minigame/gear" + number;
    normal = MakeSprite(keeper, name + "_normal");
    normal->GetControl()->SetParent(parent);
    normal->GetControl()->SetLayer(3);
    select = MakeChild(keeper, name + "_select", *normal, 1);
    select->GetControl()->SetVisible(false);
    over = MakeChild(keeper, name + "_over", *normal, 2);
    over->SetAlpha(0.0f);
    shadow = MakeChild(keeper, name + "_shadow", *normal, -1);
}

Gear::~Gear()
{
    shadow.reset();
    over.reset();
    select.reset();
    normal.reset();
}

// Matrices are multiplied left to right, so the rightmost applies first: the unit picture grows to
// 512, shifts so the pivot is at the origin, turns, is squeezed in x and then moves to point.
// Example: with pivot (100, 100), picture pixel (100, 100) lands exactly on point, and that is why
// a gear spins in place.
void Gear::UpdateTransform(const Vector2& point)
{
    const float theta = angle * 3.14f / 180.0f;
    Matrix4 rotation;
    rotation.m[0] = std::cos(theta);
    rotation.m[1] = -std::sin(theta);
    rotation.m[4] = std::sin(theta);
    rotation.m[5] = std::cos(theta);
    // z keeps its scale so the mouse test can invert the matrix.
    Matrix4 transform = Matrix4::Translation({point.x, point.y, 0.0f});
    transform = Matrix4::Multiply(transform, Scaling(kSqueeze, 1.0f));
    transform = Matrix4::Multiply(transform, rotation);
    transform = Matrix4::Multiply(transform, Matrix4::Translation({-pivot.x, -pivot.y, 0.0f}));
    transform = Matrix4::Multiply(transform, Scaling(kPictureSize, kPictureSize));
    for (GameTools::Sprite2D* sprite : {normal.get(), select.get(), over.get(), shadow.get()})
    {
        if (sprite != nullptr)
            sprite->GetControl()->SetCustomTransform(true, transform);
    }
    // position is the squeezed screen point; the pick and drop tests use it directly.
    position = point;
}

void Gear::SetAlpha(float alpha)
{
    for (GameTools::Sprite2D* sprite : {normal.get(), select.get(), over.get(), shadow.get()})
    {
        if (sprite != nullptr)
            sprite->SetAlpha(alpha);
    }
}

void Gear::AddAlpha(float delta)
{
    for (GameTools::Sprite2D* sprite : {normal.get(), select.get(), over.get(), shadow.get()})
    {
        if (sprite != nullptr)
            sprite->AddAlpha(delta);
    }
}

// Example: a position x of 512 gives 512 / 0.85333, about 600, so meshing distances are measured
// on the round, unsqueezed picture.
Vector2 Gear::GetCentre() const
{
    return {position.x / kUnsqueeze, position.y};
}

// Reads the normal sprite only; the constructor creates it for every gear, so it is never null
// here.
float Gear::GetAlpha() const
{
    return normal->GetColor().a;
}

// The tray and panel layers are found before ReadConfig, and m_holder must be set first because
// every Gear made there parents its sprites to it.
Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    GameTools::XMLNode<char>* config = GetContext().node->GetChild("config");
    const char* file = config != nullptr ? config->GetAttribute("config_file_name") : nullptr;
    if (file == nullptr)
        VovizUrozez::QuestAbort(L"Mini game '" + Wide(GetName()) +
                                L"': no <config config_file_name=...> element!");
    for (const char* kind : {"_01", "_02"})
    {
        // Slots 1 to 5 fill tray entries 0 to 4. The "_01" layers become icons and the "_02"
        // layers highlights, chosen by the character at kind[2].
        for (int slot = 1; slot <= static_cast<int>(kLooseGears); ++slot)
        {
            SceneTools::SceneLayer& layer = FindSpriteLayer("gear_" + std::to_string(slot) + kind);
            SetLayerAlpha(layer, 1.0f);
            (kind[2] == '1' ? m_trayIcons : m_trayHighlights).push_back(&layer);
        }
    }
    m_panel = &FindSpriteLayer(kPanelLayer);
    m_holder = FindSpriteLayer(kHolderLayer).GetControl();
    ReadConfig(file);
    SetCursorOwner(true);
}

Gameplay::~Gameplay()
{
    m_pins.clear();
    m_gears.clear();
}

void Gameplay::ReadConfig(const std::string& file)
{
    const std::wstring prefix = L"Gears configuration '" + Wide(file) + L"': ";
    std::unique_ptr<GameTools::XMLNode<char>> root;
    try
    {
        GameTools::XMLParser().ParseFile(file, root);
    }
    catch (const ZephraEngine::FileError& error)
    {
        VovizUrozez::QuestAbort(prefix + error.GetMessageText());
    }
    if (root == nullptr)
        VovizUrozez::QuestAbort(prefix + L"no root element");

    // A missing count attribute becomes 0, which then fails its check below; pins_number goes
    // through atoi, so text that is not a number also reads as 0.
    const char* pinsText = root->GetAttribute("pins_number");
    const std::int32_t pinCount = pinsText != nullptr ? std::atoi(pinsText) : 0;
    const char* mainText = root->GetAttribute("main_gears_number");
    m_mainCount = mainText != nullptr ? ZephraEngine::StrToUInt32(mainText) : 0;
    const char* looseText = root->GetAttribute("gears_number");
    m_looseCount = looseText != nullptr ? ZephraEngine::StrToUInt32(looseText) : 0;
    if (pinCount < kMinPins)
        VovizUrozez::QuestAbort(prefix + L"pins_number " + std::to_wstring(pinCount) +
                                L" is below 11");
    if (m_mainCount != kMainGears)
        VovizUrozez::QuestAbort(prefix + L"main_gears_number " + std::to_wstring(m_mainCount) +
                                L" is not 2");
    if (m_looseCount != kLooseGears)
        VovizUrozez::QuestAbort(prefix + L"gears_number " + std::to_wstring(m_looseCount) +
                                L" is not 5");

    // Every listed attribute is required only on the first entry. Later entries may leave out any
    // of them and carry on the previous entry's value, because position, pin and pivot are
    // declared outside their loops.
    const auto entry =
        [&](const std::string& name, bool first, std::initializer_list<const char*> attributes)
    {
        GameTools::XMLNode<char>* node = root->GetChild(name.c_str());
        if (node == nullptr)
            VovizUrozez::QuestAbort(prefix + L"no <" + Wide(name) + L"> element");
        for (const char* attribute : attributes)
        {
            if (first && node->GetAttribute(attribute) == nullptr)
                VovizUrozez::QuestAbort(prefix + L"<" + Wide(name) + L"> has no \"" +
                                        Wide(attribute) + L"\"");
        }
        return node;
    };

    m_pins.clear();
    float position[2] = {0.0f, 0.0f};
    for (std::int32_t i = 0; i < pinCount; ++i)
    {
        GameTools::XMLNode<char>* node = entry("pin" + std::to_string(i), i == 0, {"position"});
        if (const char* text = node->GetAttribute("position"))
        {
            // Cleared before parsing, so a position with fewer than two numbers leaves zeros
            // rather than the previous pin's values.
            position[0] = position[1] = 0.0f;
            ZephraEngine::ParseFloats(text, position, 2);
        }
        m_pins.push_back({position[0], position[1], nullptr});
    }

    GameTools::DataKeeper& keeper = *GetContext().locationData;
    // pin carries over from one gear entry to the next, so a loose gear without a pin attribute
    // takes the previous gear's pin.
    std::int32_t pin = 0;
    ZephraEngine::IntPoint pivot;
    for (std::uint32_t i = 0; i < m_mainCount + m_looseCount; ++i)
    {
        const bool isMain = i < m_mainCount;
        // Main gears are numbered 0 and 1 and loose gears 0 to 4, giving the names main_gear0 and
        // gear0 onward and the sprite set number passed to Gear.
        const std::uint32_t number = isMain ? i : i - m_mainCount;
        const std::string name = (isMain ? "main_gear" : "gear") + std::to_string(number);
        GameTools::XMLNode<char>* node = entry(name, i == 0, {"pin", "pivot"});
        if (const char* text = node->GetAttribute("pin"))
            pin = ZephraEngine::StrToInt32(text);
        GameTools::GetAttributeIntPair(*node, "pivot", pivot);
        const char* speedText = node->GetAttribute("speed");

        auto gear =
            std::make_unique<Gear>(keeper, m_holder, static_cast<std::int32_t>(number), isMain);
        gear->pivot = {static_cast<float>(pivot.x), static_cast<float>(pivot.y)};
        // Only a main gear is put on its pin; a loose gear only stands at that pin's point, and
        // any out-of-range pin for a loose gear, even -1, ends the program.
        Vector2 at;
        if (pin >= 0 && pin < pinCount)
        {
            at = {m_pins[pin].x, m_pins[pin].y};
            if (isMain)
                m_pins[pin].gear = gear.get();
        }
        else if (isMain && pin == -1)
        {
            VovizUrozez::QuestWarning(prefix + L"<" + Wide(name) +
                                      L"> is on no pin; it stands at (0, 0).");
        }
        else
        {
            VovizUrozez::QuestAbort(prefix + L"<" + Wide(name) + L"> names pin " +
                                    std::to_wstring(pin) + L", outside 0 to " +
                                    std::to_wstring(pinCount - 1));
        }
        gear->UpdateTransform(at);
        // A missing speed is 0; Drive then sets every gear after the first back to 0, so only
        // m_gears[0] keeps its configured speed.
        gear->speed = speedText != nullptr ? std::strtof(speedText, nullptr) : 0.0f;
        // index is the gear's place in m_gears: main gears are 0 and 1 and loose gears 2 to 6. The
        // saved state, m_selected and kSolution all use this number.
        gear->index = static_cast<std::int32_t>(m_gears.size());
        m_gears.push_back(std::move(gear));
    }
    Drive();
}

void Gameplay::Drive()
{
    for (std::size_t i = 1; i < m_gears.size(); ++i)
        m_gears[i]->speed = 0.0f;
    m_visited.clear();
    Propagate(0);
}

// Depth-first walk from the given pin. The driven gear turns the opposite way, and its speed is
// scaled by the ratio of the two radii. Example: radii 97 and 47 (pivots 100 and 50) at a distance
// of 140 give |144 - 140| = 4, within 6, so they mesh, and a driver speed of 30 gives the driven
// gear -30 x 97 / 47, about -61.9. m_visited stops a pin reached once from being driven again.
void Gameplay::Propagate(std::int32_t pin)
{
    const Gear* driver = m_pins[pin].gear;
    if (driver == nullptr)
        return;
    const Vector2 centre = driver->GetCentre();
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_pins.size()); ++i)
    {
        if (i == pin || std::find(m_visited.begin(), m_visited.end(), i) != m_visited.end())
            continue;
        Gear* driven = m_pins[i].gear;
        if (driven == nullptr)
            continue;
        const float distance = Distance(centre, driven->GetCentre());
        if (std::abs(driver->GetRadius() + driven->GetRadius() - distance) > kMeshTolerance)
            continue;
        driven->speed = -driver->speed * driver->GetRadius() / driven->GetRadius();
        m_visited.push_back(i);
        Propagate(i);
    }
}

// The tray is scanned first and then the pins. Hovering a tray icon already records it as the
// selection, so a later click in kTake fades that icon out.
void Gameplay::UpdateIdle(const Vector2& cursor, bool click, float frameTime)
{
    for (std::uint32_t slot = 0; slot < kLooseGears; ++slot)
    {
        SceneTools::SceneLayer& icon = *m_trayIcons[slot];
        SceneTools::SceneLayer& highlight = *m_trayHighlights[slot];
        Gear& gear = *m_gears[m_mainCount + slot];
        if (!icon.IsMouseOver())
        {
            FadeLayer(highlight, -8.0f * frameTime);
            continue;
        }
        FadeLayer(highlight, 4.0f * frameTime);
        m_selected = gear.index;
        m_selectedIcon = &icon;
        m_selectedHighlight = &highlight;
        if (!click)
            continue;
        PlaySound(kGetSound);
        // The gear starts invisible at the cursor; kTake fades the tray icon out and then fades
        // the gear in.
        m_stage = kTake;
        gear.SetAlpha(0.0f);
        gear.UpdateTransform(cursor);
        // One pick per click: a gear picked later in the scan would be lost
        // on no pin and out of the tray.
        return;
    }
    // Only loose gears have an over sprite, so main gears can never be lifted. Hovering within 50
    // pixels brightens the over sprite to about 0.6.
    for (GearPin& pin : m_pins)
    {
        Gear* gear = pin.gear;
        if (gear == nullptr || gear->over == nullptr)
            continue;
        if (Distance(cursor, gear->position) > kPickRadius)
        {
            gear->over->AddAlpha(-8.0f * frameTime);
            continue;
        }
        if (gear->over->GetColor().a <= 0.6f)
            gear->over->AddAlpha(4.0f * frameTime);
        if (!click)
            continue;
        PlaySound(kGetSound);
        m_selected = gear->index;
        // The pin is cleared before Drive, so the lifted gear drives nothing and its own speed
        // falls back to 0.
        pin.gear = nullptr;
        Drive();
        m_stage = kLift;
        return;
    }
}

// On a click, the first free pin within 15 pixels of the cursor takes the gear; failing that, a
// click on the panel sends it back to the tray. A click anywhere else keeps the gear on the
// cursor.
bool Gameplay::UpdateFollow(const Vector2& cursor, bool click)
{
    Gear& gear = *m_gears[m_selected];
    gear.UpdateTransform(cursor);
    if (!click)
        return true;
    for (GearPin& pin : m_pins)
    {
        if (pin.gear != nullptr || Distance(cursor, {pin.x, pin.y}) > kDropRadius)
            continue;
        PlaySound(kPutSound);
        pin.gear = &gear;
        gear.UpdateTransform({pin.x, pin.y});
        m_stage = kDrop;
        return false;
    }
    if (!m_panel->IsMouseOver())
        return true;
    PlaySound(kPutSound);
    m_stage = kReturn;
    // Example: gear index 4 minus two main gears is tray entry 2, the layers named gear_3.
    const std::size_t slot = static_cast<std::size_t>(m_selected) - m_mainCount;
    SetLayerAlpha(*m_trayIcons[slot], 1.0f);
    SetLayerAlpha(*m_trayHighlights[slot], 0.5f);
    m_timer = 0.0f;
    return false;
}

// Clears every pin, main ones included, before laying the pairs; gears 0 and 1, the main gears, go
// back to pins 0 and 10.
void Gameplay::LaySolution()
{
    for (GearPin& pin : m_pins)
        pin.gear = nullptr;
    for (const auto& [pin, gear] : kSolution)
        m_pins[pin].gear = m_gears[gear].get();
    for (GearPin& pin : m_pins)
    {
        if (pin.gear != nullptr)
            pin.gear->UpdateTransform({pin.x, pin.y});
    }
}

// Order matters: turning all gears first, then this frame's stage step, then the completion check,
// then the skip stages. A false return from UpdateFollow skips the completion check for that
// frame.
void Gameplay::Update(bool inputBlocked)
{
    if (inputBlocked)
        return;
    const float frameTime = SceneTools::SceneFrameTime();
    const Vector2 cursor = ZephraEngine::GUIManager::instance->GetCursorPosition();
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    const bool click = input != nullptr && input->IsKeyPressedOnce("MOUSE1");

    // Gears in the tray or on the cursor turn too, but Drive has set their speed to 0.
    for (const auto& gear : m_gears)
    {
        gear->angle += gear->speed * frameTime;
        gear->UpdateTransform(gear->position);
    }

    switch (m_stage)
    {
    case kIdle:
        UpdateIdle(cursor, click, frameTime);
        break;
    case kFollow:
        if (!UpdateFollow(cursor, click))
            return;
        break;
    // The gear's own fade-in only starts once the icon is gone, and the gear is raised to the drag
    // layer once its alpha passes 0.5.
    case kTake:
    {
        FadeLayer(*m_selectedIcon, -16.0f * frameTime);
        FadeLayer(*m_selectedHighlight, -16.0f * frameTime);
        Gear& gear = *m_gears[m_selected];
        gear.UpdateTransform(cursor);
        if (LayerAlpha(*m_selectedIcon) <= kFadeDone)
        {
            SetLayerAlpha(*m_selectedIcon, 0.0f);
            SetLayerAlpha(*m_selectedHighlight, 0.0f);
            if (gear.GetAlpha() > 0.5f)
            {
                gear.normal->GetControl()->SetLayer(kDragLayer);
                m_stage = kFollow;
            }
            else
            {
                gear.AddAlpha(16.0f * frameTime);
            }
        }
        break;
    }
    // A lifted gear is already fully opaque, so it normally goes straight on to kFollow while its
    // over sprite brightens.
    case kLift:
    {
        Gear& gear = *m_gears[m_selected];
        gear.UpdateTransform(cursor);
        gear.over->AddAlpha(32.0f * frameTime);
        if (gear.GetAlpha() >= 0.5f)
            gear.AddAlpha(16.0f * frameTime);
        if (1.0f - gear.GetAlpha() < kFadeDone)
        {
            gear.normal->GetControl()->SetLayer(kDragLayer);
            m_stage = kFollow;
        }
        break;
    }
    // After fading in fully, Drive adds the dropped gear to the train, and the completion check
    // below can then see the output gear turn.
    case kDrop:
    {
        Gear& gear = *m_gears[m_selected];
        gear.normal->GetControl()->SetLayer(kPinnedLayer);
        if (1.0f - gear.GetAlpha() > kFadeDone)
        {
            gear.AddAlpha(16.0f * frameTime);
            break;
        }
        m_stage = kIdle;
        m_selected = -1;
        Drive();
        break;
    }
    // The tray icon was restored in UpdateFollow; the gear fades out over one second of m_timer.
    case kReturn:
        m_timer += frameTime;
        if (m_timer <= 1.0f)
        {
            m_gears[m_selected]->AddAlpha(-8.0f * frameTime);
            break;
        }
        m_stage = kIdle;
        m_selected = -1;
        Drive();
        break;
    default:
        break;
    }

    // Pin 0 drives; pin 10 holds the output gear, which must turn forward.
    if (m_pins[0].gear != nullptr && m_pins[kOutputPin].gear != nullptr &&
        m_pins[kOutputPin].gear->speed > kFadeDone)
    {
        // Setting kDrive makes the second switch work out the speeds again in this same frame and
        // then move to kFinished.
        MiniGameBase::Complete(false);
        m_stage = kDrive;
    }
    // The skip stages come after every playing stage in the enum, so this test starts the skip
    // from any playing stage exactly once.
    if (IsCompleted() && WasSkipped() && m_stage < kSkipTray)
    {
        m_timer = 0.0f;
        m_stage = kSkipTray;
    }

    switch (m_stage)
    {
    case kSkipTray:
        // At 8 per second the timer reaches 1 after 0.125 seconds, which is how long each timed
        // skip stage lasts.
        m_timer += 8.0f * frameTime;
        for (std::uint32_t slot = 0; slot < kLooseGears; ++slot)
        {
            FadeLayer(*m_trayIcons[slot], -8.0f * frameTime);
            FadeLayer(*m_trayHighlights[slot], -8.0f * frameTime);
        }
        if (m_timer >= 1.0f)
        {
            m_stage = kSkipGears;
            m_timer = 0.0f;
        }
        break;
    case kSkipGears:
        m_timer += 8.0f * frameTime;
        // Only loose gears fade, by two steps per frame, 16 per second in all; each stops turning
        // once it is invisible.
        for (std::size_t i = m_mainCount; i < m_gears.size(); ++i)
        {
            Gear& gear = *m_gears[i];
            gear.AddAlpha(-8.0f * frameTime);
            gear.AddAlpha(-8.0f * frameTime);
            if (gear.GetAlpha() <= kFadeDone)
                gear.speed = 0.0f;
        }
        if (m_timer >= 1.0f)
        {
            m_stage = kSkipSolution;
            m_timer = 0.0f;
            LaySolution();
        }
        break;
    case kSkipSolution:
        // Each laid loose gear fades in at 4 per second, and the first to reach full alpha moves
        // the game on to kDrive.
        for (const GearPin& pin : m_pins)
        {
            if (pin.gear == nullptr || pin.gear->main)
                continue;
            pin.gear->AddAlpha(4.0f * frameTime);
            if (1.0f - pin.gear->GetAlpha() <= kFadeDone)
                m_stage = kDrive;
        }
        break;
    // Unlike Drive, this keeps the current speeds and only passes motion on from pin 0 again.
    case kDrive:
        m_visited.clear();
        Propagate(0);
        m_stage = kFinished;
        break;
    default:
        break;
    }
    if (m_stage == kFinished)
    {
        for (const auto& gear : m_gears)
        {
            if (gear->over != nullptr)
                gear->over->AddAlpha(-4.0f * frameTime);
        }
    }
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<GearsState>();
}

// The list has one entry per pin, in pin order, including the main gears' indices.
void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    auto* own = dynamic_cast<GearsState*>(&state);
    if (own == nullptr)
        return;
    std::vector<std::int32_t>& list = own->GetPinGears();
    list.clear();
    for (const GearPin& pin : m_pins)
        list.push_back(pin.gear != nullptr ? pin.gear->index : -1);
}

// All values are checked before anything moves, so a refused list leaves the board untouched. Main
// gears and -1 are skipped on restore, so main gears stay where the configuration put them.
// Example: value 4 at pin 2 puts loose gear 4 there and hides tray entry 2.
void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    const auto* own = dynamic_cast<const GearsState*>(&state);
    // Empty: nothing was saved, or the file was refused when it was read.
    if (own == nullptr || own->GetPinGears().empty())
        return;
    const std::vector<std::int32_t>& list = own->GetPinGears();
    const auto gearCount = static_cast<std::int32_t>(m_gears.size());
    const auto mainCount = static_cast<std::int32_t>(m_mainCount);
    bool valid = list.size() == m_pins.size();
    std::vector<bool> placed(m_gears.size());
    for (std::size_t pin = 0; valid && pin < list.size(); ++pin)
    {
        const std::int32_t value = list[pin];
        if (value < -1 || value >= gearCount)
            valid = false;
        else if (value >= mainCount)
        {
            // A loose gear twice, or over a main gear, would be lost.
            const Gear* there = m_pins[pin].gear;
            // The pin's current gear is tested, so a loose gear saved onto a main gear's pin is
            // refused.
            valid = !placed[value] && (there == nullptr || !there->main);
            placed[value] = true;
        }
    }
    if (!valid)
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) +
                                L"': the saved position is damaged; the game starts anew.");
        return;
    }
    for (std::size_t pin = 0; pin < list.size(); ++pin)
    {
        const std::int32_t value = list[pin];
        if (value < mainCount)
            continue;
        Gear& gear = *m_gears[value];
        m_pins[pin].gear = &gear;
        gear.UpdateTransform({m_pins[pin].x, m_pins[pin].y});
        SetLayerAlpha(*m_trayIcons[value - mainCount], 0.0f);
        SetLayerAlpha(*m_trayHighlights[value - mainCount], 0.0f);
    }
    Drive();
}

} // namespace TheGame::GearsMinigame
