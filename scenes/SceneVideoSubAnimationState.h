#pragma once

#include <optional>

#include "scenes/SceneSubAnimationState.h"
#include "tools/VideoPlayerState.h"

namespace SceneTools
{

class SceneVideoSubAnimationState : public SceneSubAnimationState
{
public:
    // With a player part only when the layer's sprite has a video player.
    explicit SceneVideoSubAnimationState(bool hasPlayer);

    // Absent on a layer without a video player: its record is the head only.
    std::optional<GameTools::VideoPlayerState> player;

protected:
    std::unique_ptr<SceneSubAnimationState> CreateDefault() const override;
    void WriteBody(SceneStateRecordWriter& record) const override;
    // Non-finite speeds and times read as 0.
    void ReadBody(SceneStateRecordReader& fixed, ZephraEngine::FileBinary& stream) override;
};

} // namespace SceneTools
