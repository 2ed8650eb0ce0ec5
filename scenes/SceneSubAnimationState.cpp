/*
 * Serializes the part of a state that every sub-animation shares: a head holding the type id and
 * four flags, then a body that each kind supplies through the virtual body hooks.
 */
#include "scenes/SceneSubAnimationState.h"

#include <string>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "scenes/SceneStateRecordReader.h"
#include "scenes/SceneStateRecordWriter.h"

namespace SceneTools
{

void SceneSubAnimationState::Write(SceneStateRecordWriter& record) const
{
    record.UInt32(typeId);
    // The file's order, not the members'.
    record.Flag(initial);
    record.Flag(playing);
    record.Flag(wasPlaying);
    record.Flag(complete);
    // An initial state's own body fields mean nothing, so a fresh default of the same kind is
    // written in their place and the record keeps its shape.
    if (initial)
        CreateDefault()->WriteBody(record);
    else
        WriteBody(record);
}

void SceneSubAnimationState::Read(ZephraEngine::FileBinary& stream)
{
    // The head and the body's fixed fields are read as one block of known size; any
    // variable-length rest is read straight from the stream.
    SceneStateRecordReader fixed(stream, kHeadSize + FixedBodySize());
    const std::uint32_t readType = fixed.UInt32();
    if (readType != typeId)
        throw ZephraEngine::FileError(L"Error reading sub animation state from file " +
                                      stream.GetDisplayName() + L": Wrong sub animation type '" +
                                      std::to_wstring(readType) + L"'!");
    initial = fixed.Flag();
    playing = fixed.Flag();
    wasPlaying = fixed.Flag();
    complete = fixed.Flag();
    // An initial record's body is still read, into a discarded default, so the stream ends up past
    // it.
    if (initial)
        CreateDefault()->ReadBody(fixed, stream);
    else
        ReadBody(fixed, stream);
}

std::unique_ptr<SceneSubAnimationState> SceneSubAnimationState::CreateDefault() const
{
    return std::make_unique<SceneSubAnimationState>(typeId);
}

} // namespace SceneTools
