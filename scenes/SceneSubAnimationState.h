#pragma once

// What every sub-animation saves: its type id and the four frame flags.
// Kinds that save more derive from it and add their record's body.

#include <cstdint>
#include <memory>

namespace ZephraEngine
{
class FileBinary;
}

namespace SceneTools
{

class SceneStateRecordReader;
class SceneStateRecordWriter;

class SceneSubAnimationState
{
public:
    explicit SceneSubAnimationState(std::uint32_t typeId) : typeId(typeId) {}
    virtual ~SceneSubAnimationState() = default;

    SceneSubAnimationState(const SceneSubAnimationState&) = delete;
    SceneSubAnimationState& operator=(const SceneSubAnimationState&) = delete;

    // The type id and the four flags.
    static constexpr std::uint32_t kHeadSize = 8;

    // The head, then the body; an initial state writes its kind's defaults.
    void Write(SceneStateRecordWriter& record) const;
    // A type id other than this state's throws FileError; an initial
    // record's body is read and ignored.
    void Read(ZephraEngine::FileBinary& stream);

    std::uint32_t typeId;
    bool initial = true;
    bool playing = false;
    bool wasPlaying = false;
    bool complete = false;

protected:
    // A fresh state of the same kind and shape, holding the defaults.
    virtual std::unique_ptr<SceneSubAnimationState> CreateDefault() const;
    // The body's leading fields of fixed size, read in one with the head.
    virtual std::uint32_t FixedBodySize() const { return 0; }
    virtual void WriteBody(SceneStateRecordWriter& /*record*/) const {}
    // fixed: the body's fixed fields; stream: at the rest of the body.
    virtual void ReadBody(SceneStateRecordReader& /*fixed*/, ZephraEngine::FileBinary& /*stream*/)
    {
    }
};

} // namespace SceneTools
