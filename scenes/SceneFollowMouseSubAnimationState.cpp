/*
 * Writes a follow-mouse animation's saved fields to a state record and reads them back in the same
 * order: the mode, two reserved words, three points and the drop progress.
 */
#include "scenes/SceneFollowMouseSubAnimationState.h"

#include "scenes/SceneStateRecordReader.h"
#include "scenes/SceneStateRecordWriter.h"

namespace SceneTools
{

namespace
{

// Points are stored as x then y; ReadPoint reads them in that order.
void WritePoint(SceneStateRecordWriter& record, const ZephraEngine::Vector2& point)
{
    record.Float(point.x);
    record.Float(point.y);
}

ZephraEngine::Vector2 ReadPoint(SceneStateRecordReader& record)
{
    ZephraEngine::Vector2 point;
    point.x = record.Float();
    point.y = record.Float();
    return point;
}

} // namespace

std::unique_ptr<SceneSubAnimationState> SceneFollowMouseSubAnimationState::CreateDefault() const
{
    return std::make_unique<SceneFollowMouseSubAnimationState>();
}

std::uint32_t SceneFollowMouseSubAnimationState::FixedBodySize() const
{
    // Three 32-bit words (12 bytes), three points of two floats (24) and the progress (4) make 40.
    return 40;
}

void SceneFollowMouseSubAnimationState::WriteBody(SceneStateRecordWriter& record) const
{
    record.UInt32(mode);
    // The two reserved words keep their place in the record.
    record.UInt32(0);
    record.UInt32(0);
    WritePoint(record, home);
    WritePoint(record, offset);
    WritePoint(record, dropStart);
    record.Float(dropProgress);
}

void SceneFollowMouseSubAnimationState::ReadBody(SceneStateRecordReader& fixed,
                                                 ZephraEngine::FileBinary& /*stream*/)
{
    mode = fixed.UInt32();
    // The reserved words are read and discarded so the points start at the right place.
    fixed.UInt32();
    fixed.UInt32();
    home = ReadPoint(fixed);
    offset = ReadPoint(fixed);
    dropStart = ReadPoint(fixed);
    dropProgress = fixed.Float();
}

} // namespace SceneTools
