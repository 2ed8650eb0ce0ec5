/*
 * Builds scene-state bodies byte by byte in one growing string, m_body, through chained calls that
 * each return the writer. Every record or block call first runs Mark, which stores the body's
 * current size in m_boundaries, so tests can later cut the body at those offsets with CutFile. The
 * raw Byte, UInt32, Float and Bytes calls do not mark, so their bytes extend the record before
 * them. File and CutFile wrap the body in a header through MakeHeaderFile. MakeCameraRecord stands
 * apart: it returns its own camera record string and touches no writer.
 */
#include "tests/support/SceneStateWriter.h"

#include <bit>

namespace TestSupport
{
namespace
{

// Writes the value low byte first by shifting 0, 8, 16 and 24 and keeping the low eight bits
// through the char cast, so 0x01020304 gives 04 03 02 01.
void AppendUInt32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(value >> shift));
}

// Stores the float's bit pattern unchanged as four little-endian bytes, so negative zero and NaN
// payloads keep their exact bits.
void AppendFloat(std::string& bytes, float value)
{
    AppendUInt32(bytes, std::bit_cast<std::uint32_t>(value));
}

// Low 32-bit word first, then the high word, giving eight little-endian bytes in all.
void AppendDouble(std::string& bytes, double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    AppendUInt32(bytes, static_cast<std::uint32_t>(bits));
    AppendUInt32(bytes, static_cast<std::uint32_t>(bits >> 32));
}

// The count byte is size + 1 so it covers the trailing zero: "sky" becomes 4, 's', 'k', 'y', 0,
// five bytes. Only texts up to 254 bytes keep that count within one byte.
void AppendString(std::string& bytes, const std::string& text)
{
    bytes.push_back(static_cast<char>(text.size() + 1));
    bytes += text;
    bytes.push_back('\0');
}

} // namespace

SceneStateWriter& SceneStateWriter::String(const std::string& text)
{
    Mark();
    AppendString(m_body, text);
    return *this;
}

// A layer entry is the engine-string name, then time and alpha, the visible and enabled bytes,
// then x and y: 4 + 4 + 1 + 1 + 4 + 4 = 18 bytes after the name.
SceneStateWriter& SceneStateWriter::Layer(const std::string& name, float time, float alpha,
                                          std::uint8_t visible, std::uint8_t enabled, float x,
                                          float y)
{
    Mark();
    AppendString(m_body, name);
    AppendFloat(m_body, time);
    AppendFloat(m_body, alpha);
    m_body.push_back(static_cast<char>(visible));
    m_body.push_back(static_cast<char>(enabled));
    AppendFloat(m_body, x);
    AppendFloat(m_body, y);
    return *this;
}

// Eight bytes in all: the u32 type id, then the four flag bytes in the order the list gives them.
SceneStateWriter& SceneStateWriter::Head(std::uint32_t typeId, std::uint8_t initial,
                                         std::uint8_t playing, std::uint8_t wasPlaying,
                                         std::uint8_t complete)
{
    Mark();
    AppendUInt32(m_body, typeId);
    for (std::uint8_t flag : {initial, playing, wasPlaying, complete})
        m_body.push_back(static_cast<char>(flag));
    return *this;
}

// Head and body each call Mark, so one initial record leaves two boundaries: the head's start and
// the body's start eight bytes later.
SceneStateWriter& SceneStateWriter::InitialRecord(std::uint32_t typeId, bool videoPlayer)
{
    // Only initial is set; playing, was playing and complete keep their zero defaults.
    Head(typeId, 1);
    switch (typeId)
    {
    case 0:
        return FadeBody(0.0f, 1.0f, 1.0f, 0, 0.0f);
    case 1:
    case 2:
        return ModelBody({}, 0, 0, 0, 0, 0, 0, "");
    case 3:
        return MovementBody({}, 0, 0, 0, 0, 0, 0.0f, {});
    case 4:
        // Without a player the type-4 record ends at its head, so no body is written and no second
        // boundary is marked.
        return videoPlayer ? VideoBody({}) : *this;
    case 5:
        return FollowMouseBody(0, {}, {}, {}, 0.0f);
    case 10:
    case 11:
        return TextBody(0.0f, 0.0f, 0);
    // Any other type id gets only the head.
    default:
        return *this;
    }
}

// Fade body: time, alpha from, alpha to, a loop byte, then start, 4 + 4 + 4 + 1 + 4 = 17 bytes.
SceneStateWriter& SceneStateWriter::FadeBody(float time, float alphaFrom, float alphaTo,
                                             std::uint8_t loop, float start)
{
    Mark();
    AppendFloat(m_body, time);
    AppendFloat(m_body, alphaFrom);
    AppendFloat(m_body, alphaTo);
    m_body.push_back(static_cast<char>(loop));
    AppendFloat(m_body, start);
    return *this;
}

// Writes the control block shared by model and movement bodies, 4 + 4 + 1 + 1 + 1 + 4 + 4 + 4 + 4
// = 27 bytes. It does not mark, so the block belongs to the body that calls it.
void SceneStateWriter::Control(const StateControlBlock& control)
{
    AppendFloat(m_body, control.speed);
    AppendFloat(m_body, control.time);
    m_body.push_back(static_cast<char>(control.loop));
    m_body.push_back(static_cast<char>(control.interpolate));
    m_body.push_back(static_cast<char>(control.playing));
    AppendUInt32(m_body, control.rangeId);
    AppendUInt32(m_body, control.currentFrame);
    AppendUInt32(m_body, control.nextFrame);
    AppendFloat(m_body, control.blend);
}

// Control block, then rangeId, first and last, the counted byte, count and done, then the
// engine-string name. The rangeId argument is written separately from control.rangeId, so the two
// can differ.
SceneStateWriter& SceneStateWriter::ModelBody(const StateControlBlock& control,
                                              std::uint32_t rangeId, std::uint32_t first,
                                              std::uint32_t last, std::uint8_t counted,
                                              std::uint32_t count, std::uint32_t done,
                                              const std::string& name)
{
    Mark();
    Control(control);
    AppendUInt32(m_body, rangeId);
    AppendUInt32(m_body, first);
    AppendUInt32(m_body, last);
    m_body.push_back(static_cast<char>(counted));
    AppendUInt32(m_body, count);
    AppendUInt32(m_body, done);
    AppendString(m_body, name);
    return *this;
}

SceneStateWriter& SceneStateWriter::MovementBody(const StateControlBlock& control,
                                                 std::uint32_t segmentFrom, std::uint32_t segmentTo,
                                                 std::uint32_t rangeId, std::uint32_t first,
                                                 std::uint32_t last, float speed,
                                                 const std::vector<std::pair<float, float>>& points)
{
    Mark();
    Control(control);
    // The five u32 values go out in parameter order. Then come the speed float, a u32 point count
    // and eight bytes per point; with no points the count is zero and nothing follows it.
    for (std::uint32_t value : {segmentFrom, segmentTo, rangeId, first, last})
        AppendUInt32(m_body, value);
    AppendFloat(m_body, speed);
    AppendUInt32(m_body, static_cast<std::uint32_t>(points.size()));
    for (const auto& [x, y] : points)
    {
        AppendFloat(m_body, x);
        AppendFloat(m_body, y);
    }
    return *this;
}

// 36 bytes: two flag bytes, two reserved u32 words, the speed float, two doubles, two more flag
// bytes, then state written as its unsigned bit pattern, so -1 becomes FF FF FF FF.
SceneStateWriter& SceneStateWriter::VideoBody(const StateVideoBlock& video)
{
    Mark();
    m_body.push_back(static_cast<char>(video.loop));
    m_body.push_back(static_cast<char>(video.reserved));
    AppendUInt32(m_body, video.reserved1);
    AppendUInt32(m_body, video.reserved2);
    AppendFloat(m_body, video.speed);
    AppendDouble(m_body, video.colourTime);
    AppendDouble(m_body, video.alphaTime);
    m_body.push_back(static_cast<char>(video.hasColour));
    m_body.push_back(static_cast<char>(video.hasAlpha));
    AppendUInt32(m_body, static_cast<std::uint32_t>(video.state));
    return *this;
}

SceneStateWriter& SceneStateWriter::FollowMouseBody(std::uint32_t mode,
                                                    std::pair<float, float> home,
                                                    std::pair<float, float> offset,
                                                    std::pair<float, float> dropStart,
                                                    float dropProgress)
{
    Mark();
    AppendUInt32(m_body, mode);
    // Two zero u32 words sit between mode and the points, and callers cannot set them. The body is
    // 4 + 4 + 4 + 3 × 8 + 4 = 40 bytes.
    AppendUInt32(m_body, 0);
    AppendUInt32(m_body, 0);
    for (const auto& [x, y] : {home, offset, dropStart})
    {
        AppendFloat(m_body, x);
        AppendFloat(m_body, y);
    }
    AppendFloat(m_body, dropProgress);
    return *this;
}

SceneStateWriter& SceneStateWriter::TextBody(float typingTime, float typingProgress,
                                             std::uint8_t store, const std::u16string& text)
{
    Mark();
    AppendFloat(m_body, typingTime);
    AppendFloat(m_body, typingProgress);
    m_body.push_back(static_cast<char>(store));
    // The count and units are present only when store is non-zero; with store 0 the body is nine
    // bytes and text is ignored.
    if (store != 0)
    {
        // The count is text.size() in UTF-16 units, leaving out the final zero unit. Each unit is
        // written low byte first, so u"hi" gives 2, 68 00 69 00, then 00 00.
        AppendUInt32(m_body, static_cast<std::uint32_t>(text.size()));
        for (char16_t unit : text)
        {
            m_body.push_back(static_cast<char>(unit & 0xFF));
            m_body.push_back(static_cast<char>(unit >> 8));
        }
        m_body.append(2, '\0');
    }
    return *this;
}

SceneStateWriter& SceneStateWriter::Timers(const std::vector<StateTimer>& timers)
{
    Mark();
    // u32 timer count, then per timer an engine-string name and the elapsed and duration floats.
    AppendUInt32(m_body, static_cast<std::uint32_t>(timers.size()));
    for (const StateTimer& timer : timers)
    {
        AppendString(m_body, timer.name);
        AppendFloat(m_body, timer.elapsed);
        AppendFloat(m_body, timer.duration);
    }
    return *this;
}

SceneStateWriter&
SceneStateWriter::Variables(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    Mark();
    AppendUInt32(m_body, static_cast<std::uint32_t>(pairs.size()));
    for (const auto& [name, value] : pairs)
        for (const std::string* text : {&name, &value})
        {
            // Unlike AppendString, this length is a full u32 and counts only the text, not the
            // zero written after it: "ab" gives 2, 'a', 'b', 0.
            AppendUInt32(m_body, static_cast<std::uint32_t>(text->size()));
            m_body += *text;
            m_body.push_back('\0');
        }
    return *this;
}

SceneStateWriter& SceneStateWriter::Sounds(const std::vector<StateSound>& sounds,
                                           const std::vector<std::uint32_t>& mutedGroups)
{
    Mark();
    AppendUInt32(m_body, static_cast<std::uint32_t>(sounds.size()));
    for (const StateSound& sound : sounds)
    {
        AppendString(m_body, sound.name);
        AppendUInt32(m_body, sound.group);
        AppendFloat(m_body, sound.position);
    }
    AppendUInt32(m_body, static_cast<std::uint32_t>(mutedGroups.size()));
    for (std::uint32_t group : mutedGroups)
        AppendUInt32(m_body, group);
    // A single zero byte closes the sounds block after the muted groups, even when both lists are
    // empty.
    m_body.push_back('\0');
    return *this;
}

SceneStateWriter& SceneStateWriter::Tail(float sceneTime, std::uint32_t playState)
{
    // Scene time, then the u32 play state; Tail marks its own boundary like the other record
    // calls.
    Mark();
    AppendFloat(m_body, sceneTime);
    AppendUInt32(m_body, playState);
    return *this;
}

// Raw writers add bytes with no Mark, so they never add to Boundaries; tests use them to add or
// replace fields inside a record.
SceneStateWriter& SceneStateWriter::Byte(std::uint8_t value)
{
    m_body.push_back(static_cast<char>(value));
    return *this;
}

SceneStateWriter& SceneStateWriter::UInt32(std::uint32_t value)
{
    AppendUInt32(m_body, value);
    return *this;
}

SceneStateWriter& SceneStateWriter::Float(float value)
{
    AppendFloat(m_body, value);
    return *this;
}

SceneStateWriter& SceneStateWriter::Bytes(const std::string& bytes)
{
    m_body += bytes;
    return *this;
}

// The header is built around the whole body; magic and version can be changed to build files a
// reader should refuse.
std::string SceneStateWriter::File(HeaderDamage damage, std::int32_t version,
                                   const std::string& magic) const
{
    return MakeHeaderFile(magic, version, m_body, false, damage);
}

std::string SceneStateWriter::CutFile(std::size_t size) const
{
    // Always SCSTF version 114 with no header damage, and substr keeps the whole body when size
    // exceeds it. Passing an entry of Boundaries gives a file cut exactly at a record start.
    return MakeHeaderFile("SCSTF", 114, m_body.substr(0, size), false);
}

// Builds a camera record into its own string; no writer state and no boundary is involved.
std::string MakeCameraRecord(const CameraRecord& record)
{
    std::string bytes;
    bytes.push_back(static_cast<char>(record.hasControl));
    // With hasControl zero the whole control block is left out, and the record is just the flag
    // byte, command, time and model name.
    if (record.hasControl != 0)
    {
        const StateControlBlock& control = record.control;
        AppendFloat(bytes, control.speed);
        AppendFloat(bytes, control.time);
        // record.finished sits after the three control flags, which makes this block 28 bytes
        // rather than the 27 that Control writes.
        for (std::uint8_t flag :
             {control.loop, control.interpolate, control.playing, record.finished})
            bytes.push_back(static_cast<char>(flag));
        AppendUInt32(bytes, control.rangeId);
        AppendUInt32(bytes, control.currentFrame);
        AppendUInt32(bytes, control.nextFrame);
        AppendFloat(bytes, control.blend);
    }
    AppendString(bytes, record.command);
    AppendFloat(bytes, record.time);
    AppendString(bytes, record.modelName);
    return bytes;
}

} // namespace TestSupport
