#pragma once

// Scene-state files ("SCSTF", version 114, no sums) and camera records,
// written field by field from the format's byte tables rather than by the
// scene code, so a shared mistake cannot round-trip. Each record call marks
// where it starts, for files cut at record boundaries.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/HeaderWriter.h"

namespace TestSupport
{

// The 27-byte control block of model, shader and movement records.
struct StateControlBlock
{
    float speed = 0.0f;
    float time = 0.0f;
    std::uint8_t loop = 0;
    std::uint8_t interpolate = 0;
    std::uint8_t playing = 0;
    std::uint32_t rangeId = 0xFFFFFFFF;
    std::uint32_t currentFrame = 0;
    std::uint32_t nextFrame = 0;
    float blend = 0.0f;
};

// The 36-byte video player block.
struct StateVideoBlock
{
    std::uint8_t loop = 0;
    std::uint8_t reserved = 0;
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    float speed = 0.0f;
    double colourTime = 0.0;
    double alphaTime = 0.0;
    std::uint8_t hasColour = 0;
    std::uint8_t hasAlpha = 0;
    std::int32_t state = 0;
};

struct StateTimer
{
    std::string name;
    float elapsed = 0.0f;
    float duration = 0.0f;
};

struct StateSound
{
    std::string name;
    std::uint32_t group = 0;
    float position = 0.0f;
};

class SceneStateWriter
{
public:
    // The engine string: uint8 n (length + 1), the bytes, a zero.
    SceneStateWriter& String(const std::string& text);
    SceneStateWriter& SceneName(const std::string& name) { return String(name); }
    SceneStateWriter& Layer(const std::string& name, float time = 0.0f, float alpha = 1.0f,
                            std::uint8_t visible = 1, std::uint8_t enabled = 1, float x = 0.0f,
                            float y = 0.0f);
    // Type id, then initial, playing, was playing, complete.
    SceneStateWriter& Head(std::uint32_t typeId, std::uint8_t initial, std::uint8_t playing = 0,
                           std::uint8_t wasPlaying = 0, std::uint8_t complete = 0);
    // The head of an initial record and its kind's default body; a video
    // record's body only with a player.
    SceneStateWriter& InitialRecord(std::uint32_t typeId, bool videoPlayer = false);
    SceneStateWriter& FadeBody(float time, float alphaFrom, float alphaTo, std::uint8_t loop,
                               float start);
    // Model (and shader) body.
    SceneStateWriter& ModelBody(const StateControlBlock& control, std::uint32_t rangeId,
                                std::uint32_t first, std::uint32_t last, std::uint8_t counted,
                                std::uint32_t count, std::uint32_t done, const std::string& name);
    SceneStateWriter& MovementBody(const StateControlBlock& control, std::uint32_t segmentFrom,
                                   std::uint32_t segmentTo, std::uint32_t rangeId,
                                   std::uint32_t first, std::uint32_t last, float speed,
                                   const std::vector<std::pair<float, float>>& points);
    SceneStateWriter& VideoBody(const StateVideoBlock& video);
    SceneStateWriter& FollowMouseBody(std::uint32_t mode, std::pair<float, float> home,
                                      std::pair<float, float> offset,
                                      std::pair<float, float> dropStart, float dropProgress);
    // With store set, u32 n and n + 1 UTF-16LE units ending with 0.
    SceneStateWriter& TextBody(float typingTime, float typingProgress, std::uint8_t store,
                               const std::u16string& text = {});
    SceneStateWriter& Timers(const std::vector<StateTimer>& timers);
    // The variables block: u32 pairs, then u32 n + n bytes + zero per string.
    SceneStateWriter& Variables(const std::vector<std::pair<std::string, std::string>>& pairs);
    SceneStateWriter& Sounds(const std::vector<StateSound>& sounds,
                             const std::vector<std::uint32_t>& mutedGroups);
    SceneStateWriter& Tail(float sceneTime, std::uint32_t playState);

    // Raw fields, for damage.
    SceneStateWriter& Byte(std::uint8_t value);
    SceneStateWriter& UInt32(std::uint32_t value);
    SceneStateWriter& Float(float value);
    SceneStateWriter& Bytes(const std::string& bytes);

    const std::string& Body() const { return m_body; }
    // Body offsets where records start.
    const std::vector<std::size_t>& Boundaries() const { return m_boundaries; }
    std::string File(HeaderDamage damage = HeaderDamage::None, std::int32_t version = 114,
                     const std::string& magic = "SCSTF") const;
    // The file with the body cut to its first size bytes (the stored length
    // matching).
    std::string CutFile(std::size_t size) const;

private:
    void Mark() { m_boundaries.push_back(m_body.size()); }
    void Control(const StateControlBlock& control);

    std::string m_body;
    std::vector<std::size_t> m_boundaries;
};

struct CameraRecord
{
    std::uint8_t hasControl = 0;
    // The animation control's 28-byte block, with its finished flag.
    StateControlBlock control;
    std::uint8_t finished = 0;
    std::string command;
    float time = 0.0f;
    std::string modelName;
};

std::string MakeCameraRecord(const CameraRecord& record);

} // namespace TestSupport
