/*
 * Runs a Pyro particle effect file on a layer. The device, library, file and emitter exist only
 * while the layer is enabled, visible and not transparent: Show builds them in that order and Hide
 * tears them down in reverse. Update splits the frame time into bounded steps and restarts a
 * manual loop once its particles die. A scene variable named after the layer path records a first
 * start, so later shows fast-forward to start_time.
 */
#include "game/logic/effects/Pyro.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/ContentPath.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "game/logic/effects/PyroDevice.h"
#include "game/logic/effects/PyroFileIO.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneVariableManager.h"

using namespace ZephraEngine;

namespace TheGame
{

Pyro::Pyro(SceneTools::SceneLayer& layer, SceneTools::SceneVariableManager& variables)
    : m_window(layer.GetControl()), m_variables(variables), m_layerPath(layer.GetPath()),
      m_startedVariable(layer.GetPath() + "_already_started")
{
    GameTools::XMLNode<char>& node = layer.GetNode();
    node.ReadStringAttribute("effect_file", m_effectFile);
    node.ReadBoolAttribute("manual_loop", m_manualLoop);
    std::string startTime;
    node.ReadStringAttribute("start_time", startTime);
    // An empty or non-numeric text gives 0.
    m_startTime = std::strtof(startTime.c_str(), nullptr);
    if (!std::isfinite(m_startTime))
        m_startTime = 0.0f;
    node.ReadBoolAttribute("offset_movement", m_offsetMovement);
    bool hotStart = false;
    node.ReadBoolAttribute("hot_start", hotStart);
    // A hot start marks the layer as already started, so even the first Show pre-runs to
    // start_time.
    if (hotStart)
        m_variables.SetVar(m_startedVariable, "1");
    if (m_effectFile.empty())
        MessageManager::instance->Abort(L"Pyro effect hasnt effect file_name (" +
                                        NarrowToWide(layer.GetName()) + L")");
}

Pyro::~Pyro()
{
    Hide();
}

void Pyro::Update(bool paused)
{
    // Any failing condition tears the effect down; becoming wanted again rebuilds it from time 0.
    const bool wanted = m_enabled && m_window != nullptr && m_window->IsEnabled() &&
                        m_window->IsVisible() && m_window->GetEffectiveAlpha() > kMinAlpha;
    if (wanted && m_device == nullptr)
        Show();
    else if (!wanted && m_device != nullptr)
        Hide();
    // Placement runs every frame, even while paused.
    if (m_device != nullptr)
        m_device->Place(m_offsetMovement);
    if (m_emitter == nullptr || paused)
        return;

    float frame = TimerManager::instance != nullptr ? TimerManager::instance->GetFrameTime() : 0.0f;
    // Each step is at most kMaxStep. For example, a frame of 2.5 kMaxStep runs two full steps and
    // one half step. Time left after kMaxFrameSteps steps is dropped.
    for (int steps = 0; frame > 0.0f && steps < kMaxFrameSteps; ++steps)
    {
        const float step = std::min(frame, kMaxStep);
        Advance(step);
        frame -= step;
    }
    m_peakParticles = std::max(m_peakParticles, m_emitter->GetNumParticles());
    // The loop restarts only after particles have existed and all have died; immortal particles
    // never trigger it.
    if (m_manualLoop && !m_emitter->HasImmortalParticles() && m_peakParticles > 0 &&
        !m_emitter->HasLiveParticles())
    {
        m_peakParticles = 0;
        m_time = 0.0f;
        m_emitter->Reset();
    }
}

void Pyro::Advance(float step)
{
    const Vector2 position = EmitterPosition();
    // Both calls use the time before this step; m_time advances afterwards.
    m_emitter->Prepare(m_time, step);
    m_emitter->Move(m_time, step, position.x, position.y, 0.0f, true);
    m_time += step;
}

void Pyro::PreRun(float target)
{
    for (int steps = 0; m_time < target; ++steps)
    {
        // The step limit ends a pre-run whose target is too far or never reached.
        if (steps == kMaxPreRunSteps)
        {
            MessageManager::instance->Warning(L"Pyro effect of layer '" +
                                              NarrowToWide(m_layerPath) +
                                              L"' stops its pre-run after 300 seconds");
            return;
        }
        Advance(kPreRunStep);
    }
}

Vector2 Pyro::EmitterPosition() const
{
    // With offset_movement the emitter stays at the origin and the device's placement moves it
    // instead. Otherwise y is negated for the emitter's frame.
    if (m_offsetMovement)
        return {0.0f, 0.0f};
    const Vector2 position = m_window->GetAbsolutePosition();
    return {position.x, -position.y};
}

void Pyro::Show()
{
    // The device comes first because the library's Init takes it; the Pyro object is passed as the
    // render callback's user data.
    m_device = std::make_unique<PyroDevice>(*m_window, &Pyro::RenderEmitter, this);
    try
    {
        m_library = PyroParticles::CreateParticleLibrary(PyroParticles::PYRO_SDK_VERSION, 0);
        m_library->Init(*m_device, 0);
        {
            // The name stays inside the effects folder.
            PyroFileIO io(kFolder + CheckContentPath(m_effectFile));
            m_file = m_library->LoadPyroFile(io);
        }
        m_file->CreateTextures();
        // Only the file's first emitter is used.
        const std::string name = m_file->GetFileEmitter(0).GetName();
        m_emitter = m_file->CreateEmitter(name);
    }
    catch (const PyroParticles::CPyroException& error)
    {
        // Hide frees whatever was built before the failure, then the abort follows.
        Hide();
        MessageManager::instance->Abort(L"Pyro effect '" + NarrowToWide(m_effectFile) + L"': " +
                                        NarrowToWide(error.what()));
    }
    catch (const FileError& error)
    {
        Hide();
        MessageManager::instance->Abort(error.GetMessageText());
    }

    // The first Show for this layer path only marks the variable; every later one, or a hot start,
    // pre-runs to start_time.
    if (!m_variables.GetVar(m_startedVariable).empty())
        PreRun(m_startTime);
    else
        m_variables.SetVar(m_startedVariable, "1");
}

void Pyro::Hide()
{
    // Textures are destroyed before the file is dropped, and the library finishes before it is
    // reset; the device goes last because the library was initialised with it.
    m_time = 0.0f;
    m_peakParticles = 0;
    if (m_file != nullptr)
        m_file->DestroyTextures();
    m_file.reset();
    m_emitter.reset();
    if (m_library != nullptr)
        m_library->Done();
    m_library.reset();
    m_device.reset();
}

// Static render callback; user is the Pyro object passed when the device was made.
void Pyro::RenderEmitter(Model&, void* user)
{
    auto* self = static_cast<Pyro*>(user);
    if (self->m_emitter != nullptr)
        self->m_emitter->Render();
}

} // namespace TheGame
