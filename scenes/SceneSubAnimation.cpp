/*
 * Base behaviour shared by a layer's sub-animations. The sprite, layer and variable store are
 * taken from the context. The default update only steps completion, and SaveState and LoadState
 * copy the four common flags. CreateState maps a type id to the state class whose record layout
 * that kind uses, falling back to the plain state for any other id.
 */
#include "scenes/SceneSubAnimation.h"

#include "scenes/SceneFadeSubAnimationState.h"
#include "scenes/SceneFollowMouseSubAnimationState.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneModelSubAnimationState.h"
#include "scenes/SceneMovementSubAnimationState.h"
#include "scenes/SceneShaderSubAnimationState.h"
#include "scenes/SceneTextLabelSubAnimationState.h"
#include "scenes/SceneVideoSubAnimationState.h"
#include "tools/Sprite2D.h"

namespace SceneTools
{

SceneSubAnimation::SceneSubAnimation(const SubAnimationContext& context)
    : m_sprite(context.layer->GetSprite()), m_layer(context.layer), m_variables(context.variables)
{
}

void SceneSubAnimation::Update(float /*layerTime*/)
{
    StepCompletion();
}

// Pausing does nothing by default.
void SceneSubAnimation::SetPaused(bool /*paused*/) {}

void SceneSubAnimation::Change(GameTools::XMLNode<char>& /*node*/, float /*layerTime*/,
                               float /*startTime*/, float /*startOffset*/)
{
    BeginChange();
}

std::unique_ptr<SceneSubAnimationState> SceneSubAnimation::CreateState(std::uint32_t typeId) const
{
    // The record's layout follows the type id, so every slot gets its kind's
    // state here.
    switch (typeId)
    {
    case SUB_ANIMATION_FADE:
        return std::make_unique<SceneFadeSubAnimationState>();
    case SUB_ANIMATION_MODEL:
        return std::make_unique<SceneModelSubAnimationState>();
    case SUB_ANIMATION_SHADER:
        return std::make_unique<SceneShaderSubAnimationState>();
    case SUB_ANIMATION_MOVEMENT:
        return std::make_unique<SceneMovementSubAnimationState>();
    case SUB_ANIMATION_VIDEO:
        // A layer with no sprite or no video player still gets a video state, built with false.
        return std::make_unique<SceneVideoSubAnimationState>(m_sprite != nullptr &&
                                                             m_sprite->GetVideoPlayer() != nullptr);
    case SUB_ANIMATION_FOLLOW_MOUSE:
        return std::make_unique<SceneFollowMouseSubAnimationState>();
    case SUB_ANIMATION_TEXT_LABEL:
    case SUB_ANIMATION_EDIT_BOX:
        // Text labels and edit boxes share one state class, which is given the type id.
        return std::make_unique<SceneTextLabelSubAnimationState>(typeId);
    default:
        // Any other id gets the base state, which is given the id.
        return std::make_unique<SceneSubAnimationState>(typeId);
    }
}

void SceneSubAnimation::SaveState(SceneSubAnimationState& state) const
{
    // Only the four common flags are copied here.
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
