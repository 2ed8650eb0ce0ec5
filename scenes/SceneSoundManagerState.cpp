/*
 * Serialises a scene's saved sounds and muted groups for the scene-state file, in Write's order.
 * Read checks each count against the bytes left before sizing its vector. It decodes into local
 * vectors and moves them in only after the reserved byte is read.
 */
#include "scenes/SceneSoundManagerState.h"

#include "engine/core/FileBinary.h"
#include "scenes/SceneStateFields.h"

namespace SceneTools
{

namespace
{
// An empty name (two bytes), the group and the position.
constexpr std::uint32_t kSmallestSound = 10;
// A muted group is a bare u32.
constexpr std::uint32_t kGroupSize = 4;
} // namespace

void SceneSoundManagerState::Write(ZephraEngine::FileBinary& stream) const
{
    stream.WriteUInt32(static_cast<std::uint32_t>(sounds.size()));
    for (const SceneSoundState& sound : sounds)
    {
        stream.WriteString(sound.name);
        stream.WriteUInt32(sound.group);
        stream.WriteFloat(sound.position);
    }
    stream.WriteUInt32(static_cast<std::uint32_t>(mutedGroups.size()));
    for (std::uint32_t group : mutedGroups)
        stream.WriteUInt32(group);
    WriteStateFlag(stream, false);
}

void SceneSoundManagerState::Read(ZephraEngine::FileBinary& stream)
{
    // A damaged count throws here before the vector is sized, since each entry needs at least
    // kSmallestSound bytes.
    std::vector<SceneSoundState> readSounds(ReadStateCount(stream, kSmallestSound));
    for (SceneSoundState& sound : readSounds)
    {
        sound.name = ReadStateString(stream);
        sound.group = stream.ReadUInt32();
        // A position that is NaN or infinite in the file is read as 0.
        sound.position = ReadStateFloat(stream);
    }
    std::vector<std::uint32_t> readGroups(ReadStateCount(stream, kGroupSize));
    for (std::uint32_t& group : readGroups)
        group = stream.ReadUInt32();
    // Reserved.
    stream.ReadUInt8();
    sounds = std::move(readSounds);
    mutedGroups = std::move(readGroups);
}

} // namespace SceneTools
