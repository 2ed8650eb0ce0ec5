#include "scenes/SceneSubAnimation.h"

#include "scenes/SceneLayer.h"
#include "scenes/SceneSubAnimationState.h"

namespace SceneTools
{

SceneSubAnimation::SceneSubAnimation(const SubAnimationContext& context)
    : m_sprite(context.layer->GetSprite()), m_layer(context.layer), m_keeper(context.keeper),
      m_variables(context.variables), m_textTool(context.textTool), m_container(context.container)
{
}

void SceneSubAnimation::Update(float /*layerTime*/)
{
    StepCompletion();
}

void SceneSubAnimation::SetPaused(bool /*paused*/) {}

void SceneSubAnimation::Change(GameTools::XMLNode<char>& /*node*/, float /*layerTime*/,
                               float /*startTime*/, float /*startOffset*/)
{
    BeginChange();
}

std::unique_ptr<SceneSubAnimationState> SceneSubAnimation::CreateState(std::uint32_t typeId) const
{
    return std::make_unique<SceneSubAnimationState>(typeId);
}

void SceneSubAnimation::SaveState(SceneSubAnimationState& state) const
{
    state.initial = m_initial;
    state.playing = m_playing;
    state.wasPlaying = m_wasPlaying;
    state.complete = m_complete;
}

void SceneSubAnimation::LoadState(const SceneSubAnimationState& state)
{
    m_initial = state.initial;
    m_playing = state.playing;
    m_wasPlaying = state.wasPlaying;
    m_complete = state.complete;
}

} // namespace SceneTools
