/*
 * Runs the fuse-exchange puzzle. Fuses sit in a row of sockets, and a carriage with two sliders
 * moves along them; one press of the change button starts a stroke on both sliders at once, with
 * sliderA working the socket right of the carriage index and sliderB the socket at it. A stroke
 * runs forward, pulls out or pushes in a fuse at the top, and runs back; a pulled fuse is carried
 * to the next stroke, which puts it into that socket. Update shows the player's fuses, takes
 * button input only while the carriage is idle, and completes once every fuse sits in its home
 * socket. A skip flies all fuses home along curves, and GetState and SetState save the sockets,
 * the slider records and the carriage index.
 */
#include "game/minigames/KeyPairs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Shader.h"
#include "game/minigames/KeyPairsState.h"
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

namespace TheGame::KeyPairs
{

namespace
{

// Per second: a stroke takes 0.2 s each way, a carriage move 0.1 s.
constexpr float kStrokeSpeed = 5.0f;
constexpr float kMoveSpeed = 10.0f;
// Alpha change per second: the carriage window fades fully in 0.2 s and the all-placed layer in
// 0.5 s.
constexpr float kFadeSpeed = 5.0f;
constexpr float kAllPlacedSpeed = 2.0f;
// Thresholds let a stroke or move count as arrived without exact float equality; the code then
// sets t to its end.
constexpr float kTop = 0.9999f;
constexpr float kBottom = 0.0001f;
constexpr float kSocketSpacing = 48.5f;
// Where a held fuse sits relative to its slider's holder window.
const Vector2 kHeldFuse{-150.0f, -10.0f};

// Sockets are 48.5 apart, so socket 2 is at (435, 254).
Vector2 SocketPosition(std::int32_t index)
{
    return {338.0f + kSocketSpacing * static_cast<float>(index), 254.0f};
}

// Takes a float so a moving carriage can be drawn between sockets: index 2.4 gives x 452.4.
Vector2 CarriagePosition(float index)
{
    return {336.0f + kSocketSpacing * index, 382.0f};
}

// kNone stands for an empty socket or an empty hand in the saved records; FuseOf maps it back.
std::int32_t NumberOf(const Fuse* fuse)
{
    return fuse != nullptr ? fuse->number : Gameplay::kNone;
}

} // namespace

Fuse::Fuse() = default;
Fuse::~Fuse() = default;
Slider::Slider() = default;
Slider::~Slider() = default;
Carriage::Carriage() = default;
Carriage::~Carriage() = default;

// Fuse n starts in socket kStart[n], and the fuses in kPlayerFuses stay hidden until the player
// has them. The game waits inactive until the can-start variable is set.
Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context)
    : MiniGameBase(context), m_parent(context.layerWindow)
{
    SceneTools::SceneLayer* allPlaced = &FindWindowLayer(kAllPlacedLayer);
    m_allPlacedWindow = allPlaced->GetControl();

    ZephraEngine::GUIManager& gui = *ZephraEngine::GUIManager::instance;
    for (std::int32_t i = 0; i < kFuses; ++i)
    {
        Socket& socket = m_sockets[static_cast<std::size_t>(i)];
        socket.index = i;
        socket.position = SocketPosition(i);
        // Socket windows are 50 × 50 and sit 10 px in from the socket position; fuses are attached
        // at their origin.
        socket.window = gui.CreateGUIWindow(socket.position + Vector2{10.0f, 10.0f}, {50.0f, 50.0f},
                                            nullptr, nullptr, m_parent);
    }
    GameTools::TexturePack* pack = GetContext().locationData->GetTexturePack(kTexturePack);
    for (std::int32_t n = 0; n < kFuses; ++n)
    {
        auto fuse = std::make_unique<Fuse>();
        fuse->number = n;
        fuse->home = n;
        fuse->sprite =
            std::make_unique<GameTools::Sprite2D>(pack, "predohranitel_0" + std::to_string(n + 1));
        fuse->sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        fuse->sprite->GetControl()->SetParent(m_parent);
        fuse->sprite->SetPosition({});
        m_fuses.push_back(std::move(fuse));
        // PutInSocket takes the fuse from m_fuses.back(), so the push must come first.
        PutInSocket(m_sockets[static_cast<std::size_t>(kStart[static_cast<std::size_t>(n)])],
                    m_fuses.back().get());
    }
    for (const std::int32_t n : kPlayerFuses)
        m_fuses[static_cast<std::size_t>(n)]->sprite->GetControl()->SetVisible(false);

    // The pointer to the variable is kept, so Update sees when it gets set.
    m_canStart = &GetContext().variables->GetOrCreateVar(kCanStartVariable);
    MakeCarriage();
    SetActive(false);
}

Gameplay::~Gameplay()
{
    // Fuse sprites go first, while the socket and holder windows their controls are parented to
    // still exist.
    m_fuses.clear();
    for (Socket& socket : m_sockets)
        SceneTools::ReleaseGUIWindow(socket.window);
    if (m_carriage == nullptr)
        return;
    Carriage& carriage = *m_carriage;
    for (Slider* slider : {&carriage.sliderA, &carriage.sliderB})
    {
        SceneTools::ReleaseGUIWindow(slider->holder);
        slider->sprite.reset();
        SceneTools::ReleaseGUIWindow(slider->window);
    }
    // Reverse order: placeholders 1 and 2 are parented to placeholder 0, which goes last.
    for (auto placeholder = carriage.placeholders.rbegin();
         placeholder != carriage.placeholders.rend(); ++placeholder)
        placeholder->reset();
    for (ZephraEngine::GUIWindow* area : carriage.hoverAreas)
        SceneTools::ReleaseGUIWindow(area);
    SceneTools::ReleaseGUIWindow(carriage.window);
    for (ZephraEngine::GUIWindow* button : {static_cast<ZephraEngine::GUIWindow*>(carriage.right),
                                            static_cast<ZephraEngine::GUIWindow*>(carriage.left),
                                            static_cast<ZephraEngine::GUIWindow*>(carriage.change)})
        SceneTools::ReleaseGUIWindow(button);
}

// Builds the carriage window at socket position 0, then three invisible placeholder sprites, the
// right, left and change buttons, and the two sliders.
void Gameplay::MakeCarriage()
{
    ZephraEngine::GUIManager& gui = *ZephraEngine::GUIManager::instance;
    GameTools::DataKeeper& keeper = *GetContext().locationData;
    m_carriage = std::make_unique<Carriage>();
    Carriage& carriage = *m_carriage;
    carriage.window = gui.CreateEmptyGUIWindow(m_parent);
    carriage.window->SetLayer(20);
    carriage.window->SetPosition(CarriagePosition(0.0f));

    ZephraEngine::Shader* empty = keeper.GetShader(kEmptyShader);
    const Vector2 placeholderAt[3] = {{130.0f, 134.0f}, {130.0f, 134.0f}, {130.0f, 24.0f}};
    for (std::size_t i = 0; i < carriage.placeholders.size(); ++i)
    {
        auto& placeholder = carriage.placeholders[i];
        placeholder = std::make_unique<GameTools::Sprite2D>(empty, placeholderAt[i],
                                                            Vector2{128.0f, 128.0f}, Vector2{1, 1});
        placeholder->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        // Placeholder 0 hangs on the carriage at layer 100, and the other two hang on it at layer
        // -10.
        if (i == 0)
        {
            placeholder->GetControl()->SetParent(carriage.window);
            placeholder->GetControl()->SetLayer(100);
        }
        else
        {
            placeholder->SetParent(carriage.placeholders[0].get());
            placeholder->GetControl()->SetLayer(-10);
        }
    }

    const struct
    {
        ZephraEngine::GUIButton** button;
        const char* shader;
        Vector2 position;
        Vector2 size;
    } buttons[3] = {
        {&carriage.right, kRightShader, {552.0f, 555.0f}, {64.0f, 128.0f}},
        {&carriage.left, kLeftShader, {436.0f, 553.0f}, {128.0f, 128.0f}},
        {&carriage.change, kChangeShader, {500.0f, 559.0f}, {64.0f, 128.0f}},
    };
    for (std::size_t i = 0; i < 3; ++i)
    {
        ZephraEngine::GUIButton* button =
            gui.CreateGUIButton(buttons[i].position, buttons[i].size, nullptr,
                                keeper.GetShader(buttons[i].shader), m_parent);
        // A quad made in code starts transparent black.
        button->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        button->SetLayer(120);
        // Each button gets its own 64 × 64 child window as its hover source.
        carriage.hoverAreas[i] =
            gui.CreateGUIWindow({0.0f, 0.0f}, {64.0f, 64.0f}, nullptr, nullptr, button);
        button->SetHoverSource(carriage.hoverAreas[i]);
        *buttons[i].button = button;
    }
    // sliderA's holder sits one socket spacing further right than sliderB's, matching the sockets
    // Exchange gives them: index + 1 and index.
    MakeSlider(carriage.sliderA, kSocketSpacing);
    MakeSlider(carriage.sliderB, 0.0f);
}

void Gameplay::MakeSlider(Slider& slider, float offsetX)
{
    ZephraEngine::GUIManager& gui = *ZephraEngine::GUIManager::instance;
    slider.window = gui.CreateEmptyGUIWindow(m_carriage->window);
    slider.window->SetLayer(120);
    slider.sprite = std::make_unique<GameTools::Sprite2D>(
        GetContext().locationData->GetTexturePack(kTexturePack), "begunok");
    slider.sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    slider.sprite->GetControl()->SetParent(slider.window);
    slider.sprite->SetPosition({});
    // The holder is a child of the slider sprite's control, so a held fuse rides up and down with
    // the stroke.
    slider.holder = gui.CreateEmptyGUIWindow(slider.sprite->GetControl());
    slider.holder->SetLayer(1);
    slider.holder->SetPosition({12.0f + offsetX, -16.0f});
}

Fuse* Gameplay::FuseOf(std::int32_t number) const
{
    // number must be kNone or below the fuse count.
    return number == kNone ? nullptr : m_fuses[static_cast<std::size_t>(number)].get();
}

void Gameplay::Attach(Fuse& fuse, ZephraEngine::GUIWindow* window, const Vector2& at)
{
    fuse.sprite->GetControl()->SetParent(window);
    fuse.sprite->SetPosition(at);
}

void Gameplay::PutInSocket(Socket& socket, Fuse* fuse)
{
    // A null fuse only empties the socket.
    socket.fuse = fuse;
    if (fuse != nullptr)
        Attach(*fuse, socket.window, {});
}

void Gameplay::Hold(Slider& slider, Fuse* fuse)
{
    // A null fuse is ignored, so callers can pass an empty hand.
    if (fuse != nullptr)
        Attach(*fuse, slider.holder, kHeldFuse);
}

// Picks the stroke mode from the socket. An empty socket gets a push: of the carried fuse if there
// is one, otherwise a dry stroke. A full socket gets a pull, except in a final exchange, where a
// slider with nothing in work pushes the socket's own fuse back in place. Each case starts forward
// from t = 0 and marks the slider busy.
void Gameplay::StartStroke(Slider& slider, Socket& socket, bool final)
{
    slider.socket = &socket;
    slider.t = 0.0f;
    if (socket.fuse == nullptr)
    {
        slider.mode = Slider::kPush;
        if (slider.carried != nullptr)
        {
            slider.fuseInWork = slider.carried;
            slider.carried = nullptr;
            Hold(slider, slider.fuseInWork);
            PlaySound(kPushSound);
        }
    }
    else if (final)
    {
        // The stroke puts the same fuse back.
        if (slider.fuseInWork == nullptr)
        {
            slider.mode = Slider::kPush;
            slider.fuseInWork = socket.fuse;
        }
    }
    else
    {
        slider.mode = Slider::kPull;
        PlaySound(kPullSound);
    }
    slider.forward = true;
    slider.busy = true;
}

void Gameplay::Exchange()
{
    Carriage& carriage = *m_carriage;
    // Both index + 1 and index must be valid sockets.
    Socket& right = m_sockets[static_cast<std::size_t>(carriage.index + 1)];
    Socket& above = m_sockets[static_cast<std::size_t>(carriage.index)];
    std::int32_t home = 0;
    // With exactly one fuse away from home the exchange is the final one. It stops being final
    // when a carried fuse meets a full socket, because that stroke has to pull.
    for (const Socket& socket : m_sockets)
        home += socket.fuse != nullptr && socket.fuse->home == socket.index ? 1 : 0;
    bool final = home == kFuses - 1;
    if ((carriage.sliderA.carried != nullptr && right.fuse != nullptr) ||
        (carriage.sliderB.carried != nullptr && above.fuse != nullptr))
        final = false;
    StartStroke(carriage.sliderA, right, final);
    StartStroke(carriage.sliderB, above, final);
    carriage.busy = true;
}

// t moves at 5 per second, so each leg of a stroke takes 0.2 s. At the top, a pull takes the
// socket's fuse into the hand and drops the carried fuse in its place, while a push drops the fuse
// in work. At the bottom, a pull that still carries a fuse turns around as a push of it; otherwise
// the fuse taken becomes the carried one and the slider goes idle.
void Gameplay::UpdateStroke(Slider& slider, float frameTime)
{
    if (slider.mode == Slider::kIdle)
    {
        slider.sprite->SetPosition({});
        return;
    }
    const float step = kStrokeSpeed * frameTime;
    slider.t = std::clamp(slider.t + (slider.forward ? step : -step), 0.0f, 1.0f);
    if (slider.forward && slider.t > kTop)
    {
        slider.t = 1.0f;
        slider.forward = false;
        if (slider.mode == Slider::kPull)
        {
            slider.fuseInWork = slider.socket->fuse;
            Hold(slider, slider.fuseInWork);
            slider.socket->fuse = nullptr;
            if (slider.carried != nullptr)
            {
                PutInSocket(*slider.socket, slider.carried);
                slider.carried = nullptr;
            }
        }
        else
        {
            // A dry stroke leaves the socket as it is.
            if (slider.fuseInWork != nullptr)
                PutInSocket(*slider.socket, slider.fuseInWork);
            slider.fuseInWork = nullptr;
        }
    }
    else if (!slider.forward && slider.t < kBottom)
    {
        slider.t = 0.0f;
        if (slider.mode == Slider::kPull && slider.carried != nullptr)
        {
            slider.mode = Slider::kPush;
            std::swap(slider.carried, slider.fuseInWork);
            slider.forward = true;
            PlaySound(kPushSound);
        }
        else
        {
            if (slider.mode == Slider::kPull)
            {
                slider.carried = slider.fuseInWork;
                slider.fuseInWork = nullptr;
            }
            slider.mode = Slider::kIdle;
            slider.socket = nullptr;
            slider.busy = false;
        }
    }
    // y runs from 8 at t = 0 to -128 at t = 1, a travel of 136 px; at t = 0.5 it is -60.
    slider.sprite->SetPosition({0.0f, 8.0f * (1.0f - slider.t) - 128.0f * slider.t});
}

void Gameplay::UpdateCarriage(float frameTime)
{
    Carriage& carriage = *m_carriage;
    // Buttons are enabled only while the game is active. Moves and clicks are read only while the
    // carriage is neither moving nor in a stroke.
    carriage.window->SetEnabled(carriage.enabled);
    for (ZephraEngine::GUIButton* button : {carriage.right, carriage.left, carriage.change})
        button->SetEnabled(IsActive());
    if (carriage.enabled)
    {
        if (carriage.moving)
        {
            carriage.moveT = std::clamp(carriage.moveT + kMoveSpeed * frameTime, 0.0f, 1.0f);
            if (carriage.moveT > kTop)
            {
                carriage.moving = false;
                carriage.index = carriage.target;
            }
        }
        // Interpolated index: moving from 2 toward 3 at moveT 0.4, the carriage is drawn at 2.4.
        const float at = (1.0f - carriage.moveT) * static_cast<float>(carriage.index) +
                         carriage.moveT * static_cast<float>(carriage.target);
        carriage.window->SetPosition(
            CarriagePosition(carriage.moving ? at : static_cast<float>(carriage.index)));
        if (!carriage.moving && !carriage.busy)
        {
            std::int32_t step = 0;
            // Right wins when both buttons are clicked in one frame, and each is blocked at its
            // end, kLastPosition or 0.
            if (carriage.right->IsClicked() && carriage.index < kLastPosition)
                step = 1;
            else if (carriage.left->IsClicked() && carriage.index > 0)
                step = -1;
            if (step != 0)
            {
                carriage.target = carriage.index + step;
                carriage.moveT = 0.0f;
                carriage.moving = true;
                PlaySound(kSlideSound);
            }
        }
        UpdateStroke(carriage.sliderA, frameTime);
        UpdateStroke(carriage.sliderB, frameTime);
        // The carriage is free again only after both strokes have returned.
        if (carriage.busy && !carriage.sliderA.busy && !carriage.sliderB.busy)
            carriage.busy = false;
    }
    carriage.window->ChangeAlpha((carriage.shown ? kFadeSpeed : -kFadeSpeed) * frameTime);
}

// Each flight takes one second on a quadratic Bezier whose control point is the midpoint shifted
// 100 px right. All flights start together, and the first that lands turns on the all-placed
// layer.
void Gameplay::UpdateFlights(float frameTime)
{
    for (FuseFlight& flight : m_flights)
    {
        flight.t = std::clamp(flight.t + frameTime, 0.0f, 1.0f);
        const Vector2 control = (flight.start + flight.target) * 0.5f + Vector2{100.0f, 0.0f};
        flight.fuse->sprite->SetPosition(
            ZephraEngine::QuadraticBezier(flight.start, control, flight.target, flight.t));
        if (std::fabs(flight.t - 1.0f) < kBottom)
            m_allPlaced = true;
    }
}

void Gameplay::Update(bool /*inputBlocked*/)
{
    const float frameTime = SceneTools::SceneFrameTime();
    Carriage& carriage = *m_carriage;
    const bool started = !m_canStart->empty();
    if (started)
    {
        for (const std::int32_t n : kPlayerFuses)
            m_fuses[static_cast<std::size_t>(n)]->sprite->GetControl()->SetVisible(true);
        if (!IsActive() && !IsCompleted())
            SetActive(true);
    }
    else
    {
        // Until the can-start variable is set, each player fuse shows only while its inventory
        // variable is set, the one at the same index in kInventoryVariables.
        SceneTools::SceneVariableManager& variables = *GetContext().variables;
        for (std::size_t i = 0; i < kPlayerFuses.size(); ++i)
            m_fuses[static_cast<std::size_t>(kPlayerFuses[i])]->sprite->GetControl()->SetVisible(
                !variables.GetVar(kInventoryVariables[i]).empty());
    }
    carriage.enabled = true;
    SetCursorOwner(started);

    // Home fuses are counted before this frame's strokes run, so a stroke that finishes now is
    // seen on the next frame.
    std::int32_t home = 0;
    for (const Socket& socket : m_sockets)
        home += socket.fuse != nullptr && socket.fuse->home == socket.index ? 1 : 0;
    const bool solved = home == kFuses;

    // An exchange starts only when the game has started, is not completed and the carriage is
    // idle.
    if (started && !IsCompleted() && carriage.change->IsClicked() && !carriage.moving &&
        !carriage.busy)
        Exchange();
    UpdateCarriage(frameTime);
    if (!IsCompleted() && solved)
        Complete(false);
    // Flights exist only after a skipped completion; a normal win sets m_allPlaced in Complete.
    if (IsCompleted() && WasSkipped())
        UpdateFlights(frameTime);
    m_allPlacedWindow->ChangeAlpha((m_allPlaced ? kAllPlacedSpeed : -kAllPlacedSpeed) * frameTime);
}

void Gameplay::Complete(bool skipped)
{
    // Only the first call acts, as the base does: a second skip would fly
    // the fuses again.
    if (IsCompleted())
        return;
    MiniGameBase::Complete(skipped);
    if (skipped)
    {
        Carriage& carriage = *m_carriage;
        // Flight points are taken relative to m_parent, since every flying fuse is reparented to
        // it.
        const Vector2 parentAt = m_parent->GetAbsolutePosition();
        for (const auto& fuse : m_fuses)
        {
            FuseFlight flight;
            flight.fuse = fuse.get();
            // The target includes the socket window's 10 px inset, where a fuse in its socket is
            // drawn.
            flight.target =
                m_sockets[static_cast<std::size_t>(fuse->home)].position + Vector2{10.0f, 10.0f};
            for (const Socket& socket : m_sockets)
            {
                if (socket.fuse == fuse.get())
                    flight.start = socket.position;
            }
            // A fuse in the middle of a stroke flies from its holder too.
            for (const Slider* slider : {&carriage.sliderA, &carriage.sliderB})
            {
                if (slider->carried == fuse.get() || slider->fuseInWork == fuse.get())
                    flight.start = slider->holder->GetAbsolutePosition() - parentAt;
            }
            fuse->sprite->GetControl()->SetParent(m_parent);
            fuse->sprite->SetPosition(flight.start);
            m_flights.push_back(flight);
        }
        for (Slider* slider : {&carriage.sliderA, &carriage.sliderB})
        {
            // The stroke stops with them: it has no socket left to work on.
            slider->socket = nullptr;
            slider->fuseInWork = nullptr;
            slider->carried = nullptr;
            slider->mode = Slider::kIdle;
            slider->t = 0.0f;
            slider->busy = false;
        }
        carriage.busy = false;
        // Saved solved: the fuses are on their way home.
        for (Socket& socket : m_sockets)
            socket.fuse = m_fuses[static_cast<std::size_t>(socket.index)].get();
    }
    else
    {
        // A normal win needs no flight, so the all-placed layer starts fading in at once.
        m_allPlaced = true;
    }
    // In both cases the buttons go disabled through UpdateCarriage and the cursor is released.
    SetActive(false);
    SetCursorOwner(false);
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> Gameplay::CreateState() const
{
    return std::make_unique<State>();
}

// Saves the fuse number in each socket, each slider's stroke as numbers instead of pointers, and
// the carriage index. A carriage move under way is saved at its starting index.
void Gameplay::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    MiniGameBase::GetState(state);
    auto* own = dynamic_cast<State*>(&state);
    if (own == nullptr)
        return;
    Board& board = own->GetBoard();
    board.sockets.clear();
    for (const Socket& socket : m_sockets)
        board.sockets.push_back(NumberOf(socket.fuse));
    const Slider* sliders[2] = {&m_carriage->sliderA, &m_carriage->sliderB};
    for (std::size_t i = 0; i < 2; ++i)
    {
        const Slider& slider = *sliders[i];
        SliderRecord& record = board.sliders[i];
        record.socket = slider.socket != nullptr ? slider.socket->index : kNone;
        record.carried = NumberOf(slider.carried);
        record.fuseInWork = NumberOf(slider.fuseInWork);
        record.t = slider.t;
        record.forward = slider.forward ? 1 : 0;
        record.busy = slider.busy ? 1 : 0;
        record.mode = slider.mode;
    }
    board.carriage = m_carriage->index;
}

// Turns the saved numbers back into pointers, and both held fuses are attached to the holder
// again.
void Gameplay::RestoreSlider(Slider& slider, const SliderRecord& record)
{
    slider.socket =
        record.socket != kNone ? &m_sockets[static_cast<std::size_t>(record.socket)] : nullptr;
    slider.carried = FuseOf(record.carried);
    slider.fuseInWork = FuseOf(record.fuseInWork);
    slider.t = record.t;
    slider.forward = record.forward != 0;
    slider.busy = record.busy != 0;
    slider.mode = record.mode;
    Hold(slider, slider.fuseInWork);
    Hold(slider, slider.carried);
}

void Gameplay::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    // m_allPlaced follows the completed flag, so a solved game loads with the layer shown. It is
    // set before any early return.
    m_allPlaced = IsCompleted();
    const auto* own = dynamic_cast<const State*>(&state);
    // Empty: nothing was saved, or the file was refused when it was read.
    if (own == nullptr || own->GetBoard().sockets.empty())
        return;
    // Works on a copy of the saved board. If the check fails, nothing from the board is applied
    // and the puzzle keeps its starting layout.
    Board board = own->GetBoard();
    if (!board.SettleStrokes())
    {
        VovizUrozez::QuestError(L"Mini game '" + Wide(GetName()) +
                                L"': the saved position is damaged; the game starts anew.");
        return;
    }
    for (Socket& socket : m_sockets)
        PutInSocket(socket, FuseOf(board.sockets[static_cast<std::size_t>(socket.index)]));
    RestoreSlider(m_carriage->sliderA, board.sliders[0]);
    RestoreSlider(m_carriage->sliderB, board.sliders[1]);
    m_carriage->index = board.carriage;
    // target equals index, so no move is under way after loading.
    m_carriage->target = board.carriage;
    m_carriage->window->SetPosition(CarriagePosition(static_cast<float>(board.carriage)));
}

} // namespace TheGame::KeyPairs
