#include "scenes/SceneMovementSubAnimationState.h"

#include <initializer_list>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "scenes/SceneStateFields.h"

namespace SceneTools
{

namespace
{
constexpr std::uint32_t kPointSize = 8;
}

std::unique_ptr<SceneSubAnimationState> SceneMovementSubAnimationState::CreateDefault() const
{
    return std::make_unique<SceneMovementSubAnimationState>();
}

void SceneMovementSubAnimationState::WriteBody(ZephraEngine::FileBinary& stream) const
{
    control.Write(stream);
    stream.WriteUInt32(segmentFrom);
    stream.WriteUInt32(segmentTo);
    stream.WriteUInt32(rangeId);
    stream.WriteUInt32(rangeFirst);
    stream.WriteUInt32(rangeLast);
    stream.WriteFloat(speed);
    stream.WriteUInt32(static_cast<std::uint32_t>(points.size()));
    for (const ZephraEngine::Vector2& point : points)
    {
        stream.WriteFloat(point.x);
        stream.WriteFloat(point.y);
    }
}

void SceneMovementSubAnimationState::ReadBody(ZephraEngine::FileBinary& stream)
{
    control.Read(stream);
    segmentFrom = stream.ReadUInt32();
    segmentTo = stream.ReadUInt32();
    rangeId = stream.ReadUInt32();
    rangeFirst = stream.ReadUInt32();
    rangeLast = stream.ReadUInt32();
    speed = ReadStateFloat(stream);
    const std::uint32_t count = ReadStateCount(stream, kPointSize);
    points.assign(count, ZephraEngine::Vector2{});
    for (ZephraEngine::Vector2& point : points)
    {
        point.x = ReadStateFloat(stream);
        point.y = ReadStateFloat(stream);
    }
    // The movement indexes its points with these.
    if (count < 2)
        return;
    for (std::uint32_t index :
         {rangeFirst, rangeLast, control.currentFrame, control.nextFrame, segmentFrom, segmentTo})
        if (index >= count)
            throw ZephraEngine::FileError(L"Movement state in '" + stream.GetName() +
                                          L"' file points past its " + std::to_wstring(count) +
                                          L" points");
}

} // namespace SceneTools
