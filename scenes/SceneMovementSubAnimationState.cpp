/*
 * Writes and reads the saved state of a movement sub-animation. WriteBody emits the control block,
 * six fixed fields and a point count, then the points as x,y float pairs. ReadBody reads them back
 * in the same order: the fixed part comes from one reader and the variable-length points come
 * straight from the stream. FixedBodySize must equal what WriteBody emits before the points, so
 * these three methods change together.
 */
#include "scenes/SceneMovementSubAnimationState.h"

#include <initializer_list>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "scenes/SceneStateRecordReader.h"
#include "scenes/SceneStateRecordWriter.h"

namespace SceneTools
{

namespace
{
// Bytes per stored point: its x and y floats.
constexpr std::uint32_t kPointSize = 8;
}

std::unique_ptr<SceneSubAnimationState> SceneMovementSubAnimationState::CreateDefault() const
{
    return std::make_unique<SceneMovementSubAnimationState>();
}

// The 28 is seven 4-byte values: the five UInt32 fields, the float speed and the point count.
std::uint32_t SceneMovementSubAnimationState::FixedBodySize() const
{
    // The control block, the segment, the range, the speed and the point
    // count; the points follow.
    return SceneAnimationControlBlock::kSize + 28;
}

void SceneMovementSubAnimationState::WriteBody(SceneStateRecordWriter& record) const
{
    control.Write(record);
    record.UInt32(segmentFrom);
    record.UInt32(segmentTo);
    record.UInt32(rangeId);
    record.UInt32(rangeFirst);
    record.UInt32(rangeLast);
    record.Float(speed);
    record.UInt32(static_cast<std::uint32_t>(points.size()));
    for (const ZephraEngine::Vector2& point : points)
    {
        record.Float(point.x);
        record.Float(point.y);
    }
}

void SceneMovementSubAnimationState::ReadBody(SceneStateRecordReader& fixed,
                                              ZephraEngine::FileBinary& stream)
{
    control.Read(fixed);
    segmentFrom = fixed.UInt32();
    segmentTo = fixed.UInt32();
    rangeId = fixed.UInt32();
    rangeFirst = fixed.UInt32();
    rangeLast = fixed.UInt32();
    speed = fixed.Float();
    const std::uint32_t count = fixed.UInt32();
    // The count is checked against the stream with the point size before points is sized from it.
    ZephraEngine::CheckRecordCount(stream, count, kPointSize);
    points.assign(count, ZephraEngine::Vector2{});
    if (count > 0)
    {
        // The points in one read.
        SceneStateRecordReader stored(stream, count * kPointSize);
        for (ZephraEngine::Vector2& point : points)
        {
            point.x = stored.Float();
            point.y = stored.Float();
        }
    }
    // The movement indexes its points with these.
    if (count < 2)
        return;
    // For example, with 3 points any of these indexes at 3 or above throws. With 0 or 1 points
    // nothing is checked.
    for (std::uint32_t index :
         {rangeFirst, rangeLast, control.currentFrame, control.nextFrame, segmentFrom, segmentTo})
        if (index >= count)
            throw ZephraEngine::FileError(L"Movement state in '" + stream.GetDisplayName() +
                                          L"' file points past its " + std::to_wstring(count) +
                                          L" points");
}

} // namespace SceneTools
