/*
 * Saved state of a video sub-animation: the base record plus, only when the layer has a video
 * player, that player's own state, whose read values are cleaned of non-finite numbers.
 */
#include "scenes/SceneVideoSubAnimationState.h"

#include <cmath>

#include "engine/core/FileBinary.h"
#include "scenes/SceneStateRecordWriter.h"

namespace SceneTools
{

// 4 is SUB_ANIMATION_VIDEO in the sub-animation type table.
SceneVideoSubAnimationState::SceneVideoSubAnimationState(bool hasPlayer) : SceneSubAnimationState(4)
{
    if (hasPlayer)
        player.emplace();
}

std::unique_ptr<SceneSubAnimationState> SceneVideoSubAnimationState::CreateDefault() const
{
    // The new state copies whether a player part exists, so it reads records of the same shape.
    return std::make_unique<SceneVideoSubAnimationState>(player.has_value());
}

void SceneVideoSubAnimationState::WriteBody(SceneStateRecordWriter& record) const
{
    if (player.has_value())
        player->Save(record.Stream());
}

void SceneVideoSubAnimationState::ReadBody(SceneStateRecordReader& /*fixed*/,
                                           ZephraEngine::FileBinary& stream)
{
    if (!player.has_value())
        return;
    player->Load(stream);
    if (!std::isfinite(player->speed))
        player->speed = 0.0f;
    if (!std::isfinite(player->colourTime))
        player->colourTime = 0.0;
    if (!std::isfinite(player->alphaTime))
        player->alphaTime = 0.0;
}

} // namespace SceneTools
