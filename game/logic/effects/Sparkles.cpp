/*
 * Runs a Pyro built from the same layer and variables, switching it on each frame only while the
 * layer's window exists and is enabled and the timings ask for sparkles on hidden objects.
 */
#include "game/logic/effects/Sparkles.h"

#include "engine/gui/GUIWindow.h"
#include "game/logic/HintSkipTimings.h"
#include "game/logic/effects/Pyro.h"
#include "scenes/SceneLayer.h"

namespace TheGame
{

Sparkles::Sparkles(const HintSkipTimings& timings, SceneTools::SceneLayer& layer,
                   SceneTools::SceneVariableManager& variables)
    : m_timings(timings), m_window(layer.GetControl()),
      m_pyro(std::make_unique<Pyro>(layer, variables))
{
}

Sparkles::~Sparkles() = default;

void Sparkles::Update(bool paused)
{
    m_pyro->SetEnabled(m_window != nullptr && m_window->IsEnabled() &&
                       m_timings.sparklesHiddenObjects);
    m_pyro->Update(paused);
}

} // namespace TheGame
