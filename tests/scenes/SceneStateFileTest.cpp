/*
 * Checks the scene state file written and read by SceneState::Save and Load against byte layouts
 * built with SceneStateWriter. MakeTree builds a two-layer tree, Fill gives it values that differ
 * from the defaults, and FilledBytes spells out the same tree as the bytes expected on disk. The
 * fixture gives each test a temporary engine directory, a scoped log whose frame messages are
 * counted as errors, and a file manager rooted in that directory. Written and Reader pass a single
 * record through a FileBinary stream on record.bin. The tests cover exact output, a full
 * read-back, a tolerated wrong scene name, non-finite floats read as zero, damaged files refused
 * whole with exactly one logged error, a failed save that keeps the old file, and camera records.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "scenes/SceneCameraAnimationState.h"
#include "scenes/SceneFadeSubAnimationState.h"
#include "scenes/SceneFollowMouseSubAnimationState.h"
#include "scenes/SceneModelSubAnimationState.h"
#include "scenes/SceneMovementSubAnimationState.h"
#include "scenes/SceneShaderSubAnimationState.h"
#include "scenes/SceneState.h"
#include "scenes/SceneTextLabelSubAnimationState.h"
#include "scenes/SceneVideoSubAnimationState.h"
#include "tests/support/HeaderWriter.h"
#include "tests/support/SceneStateWriter.h"
#include "tests/support/SceneVariableFiles.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace SceneTools;
using namespace TestSupport;

namespace
{

// Two layers as a scene would shape them: "plain" with the seven kinds
// every layer has (its video without a player), "label" with those and a
// text label.
std::unique_ptr<SceneState> MakeTree(bool variables = true)
{
    // The flag goes to the SceneState constructor; with false, the saved file has no variables
    // block, as the second half of WritesTheFormatByteForByte expects.
    auto state = std::make_unique<SceneState>("scene", variables);
    for (const char* name : {"plain", "label"})
    {
        auto layer = std::make_unique<SceneLayerState>();
        layer->name = name;
        layer->animation = std::make_unique<SceneAnimationState>();
        // Slots are indexed by sub-animation type id. Only ids 0 to 6, plus 10 on "label", are
        // filled, and the expected files hold records for exactly those ids.
        auto& slots = layer->animation->slots;
        slots[0] = std::make_unique<SceneFadeSubAnimationState>();
        slots[1] = std::make_unique<SceneModelSubAnimationState>();
        slots[2] = std::make_unique<SceneShaderSubAnimationState>();
        slots[3] = std::make_unique<SceneMovementSubAnimationState>();
        slots[4] = std::make_unique<SceneVideoSubAnimationState>(false);
        slots[5] = std::make_unique<SceneFollowMouseSubAnimationState>();
        // Slot 6 is the base kind built with its own type id; it is written as a bare Head with no
        // body.
        slots[6] = std::make_unique<SceneSubAnimationState>(6);
        if (std::string(name) == "label")
            slots[10] = std::make_unique<SceneTextLabelSubAnimationState>(10);
        state->layers.layers.push_back(std::move(layer));
    }
    return state;
}

template <typename T>
T& Slot(SceneState& state, std::size_t layer, std::size_t typeId)
{
    // The cast is unchecked, so T must be the real type of the slot and the slot must be filled,
    // or the behaviour is undefined.
    return static_cast<T&>(*state.layers.layers[layer]->animation->slots[typeId]);
}

// A filled tree: running fade, model and movement on "plain", a stored
// text with a character past the BMP on "label".
void Fill(SceneState& state)
{
    SceneLayerState& plain = *state.layers.layers[0];
    // Every value here differs from its default, so a field that Save or Load drops changes the
    // bytes or the read-back.
    plain.layerTime = 2.5f;
    plain.alpha = 0.25f;
    plain.visible = false;
    plain.x = 10.0f;
    plain.y = -4.0f;
    auto& fade = Slot<SceneFadeSubAnimationState>(state, 0, 0);
    fade.initial = false;
    fade.playing = true;
    fade.time = 1.5f;
    fade.alphaFrom = 0.0f;
    fade.loop = true;
    fade.start = 0.5f;
    auto& model = Slot<SceneModelSubAnimationState>(state, 0, 1);
    model.initial = false;
    model.wasPlaying = true;
    model.complete = true;
    model.control.speed = 12.0f;
    model.control.rangeId = 7;
    model.control.currentFrame = 3;
    model.rangeId = 7;
    model.rangeLast = 9;
    model.counted = true;
    model.count = 2;
    model.done = 1;
    model.name = "door";
    auto& movement = Slot<SceneMovementSubAnimationState>(state, 0, 3);
    movement.initial = false;
    movement.playing = true;
    movement.control.nextFrame = 2;
    movement.segmentFrom = 1;
    movement.segmentTo = 2;
    movement.rangeLast = 2;
    movement.speed = 40.0f;
    movement.points = {{0.0f, 0.0f}, {5.0f, 5.0f}, {10.0f, 0.0f}};
    // Only initial is cleared on slot 6, which FilledBytes shows as Head(6, 0) with nothing after
    // it.
    Slot<SceneSubAnimationState>(state, 0, 6).initial = false;
    auto& text = Slot<SceneTextLabelSubAnimationState>(state, 1, 10);
    text.initial = false;
    text.typingTime = 0.75f;
    text.storeText = true;
    // The expected TextBody takes this as UTF-16, where the character past the BMP becomes a
    // surrogate pair.
    text.text = L"a\U0001F600b";
    state.timers.timers = {{"blink", 0.5f, 2.0f}, {"wait", 1.0f, 1.0f}};
    // This works only because MakeTree's default gives the state its own variables.
    state.variables->GetStrings() = {"door", "open"};
    state.sounds.sounds = {{"rain", 1, 0.0f}, {"tune", 0, 3.5f}};
    state.sounds.mutedGroups = {1, 4};
    state.sceneTime = 12.0f;
    state.playState = 2;
}

// What Fill's tree is in the file, from the byte tables.
SceneStateWriter FilledBytes()
{
    SceneStateWriter bytes;
    // Records follow slot order within each layer. A slot still in its initial state collapses to
    // InitialRecord, and the movement control's untouched range id appears as all ones.
    bytes.SceneName("scene")
        .Layer("plain", 2.5f, 0.25f, 0, 1, 10.0f, -4.0f)
        .Head(0, 0, 1, 0, 0)
        .FadeBody(1.5f, 0.0f, 1.0f, 1, 0.5f)
        .Head(1, 0, 0, 1, 1)
        .ModelBody({12.0f, 0.0f, 0, 0, 0, 7, 3, 0, 0.0f}, 7, 0, 9, 1, 2, 1, "door")
        .InitialRecord(2)
        .Head(3, 0, 1, 0, 0)
        .MovementBody({0.0f, 0.0f, 0, 0, 0, 0xFFFFFFFF, 0, 2, 0.0f}, 1, 2, 0, 0, 2, 40.0f,
                      {{0.0f, 0.0f}, {5.0f, 5.0f}, {10.0f, 0.0f}})
        .InitialRecord(4)
        .InitialRecord(5)
        .Head(6, 0);
    // A layer written with only its name carries the default layer fields.
    bytes.Layer("label");
    for (std::uint32_t typeId = 0; typeId < 7; ++typeId)
        bytes.InitialRecord(typeId);
    // After the label's slot 10 come the timers, the variables, the sounds with their muted
    // groups, and the tail with scene time 12 and play state 2.
    bytes.Head(10, 0)
        .TextBody(0.75f, 0.0f, 1, u"a\U0001F600b")
        .Timers({{"blink", 0.5f, 2.0f}, {"wait", 1.0f, 1.0f}})
        .Variables({{"door", "open"}})
        .Sounds({{"rain", 1, 0.0f}, {"tune", 0, 3.5f}}, {1, 4})
        .Tail(12.0f, 2);
    return bytes;
}

class SceneStateFile : public testing::Test
{
protected:
    // Relative names such as L"state.scf" therefore resolve inside m_dir. The log is cleared so
    // that messages from construction are not counted as errors.
    SceneStateFile() : m_files(m_dir.EnginePath(), false) { m_log.Log().ClearFrameMessages(); }

    // Counts the messages logged in the current frame; each failing case expects exactly one.
    std::size_t Errors() { return m_log.Log().GetFrameMessages().size(); }
    std::wstring FirstError() { return m_log.Log().GetFrameMessages().at(0).text; }

    // The bytes write puts into a stream.
    std::string Written(const std::function<void(ZephraEngine::FileBinary&)>& write)
    {
        {
            // The inner scope destroys the stream before ReadFile runs. The true flag here and
            // false in Reader open the file in the two directions.
            ZephraEngine::FileBinary stream(m_dir.EnginePath() + L"\\record.bin", true, 1 << 20, 0);
            write(stream);
            stream.Close();
        }
        return m_dir.ReadFile("record.bin");
    }
    std::unique_ptr<ZephraEngine::FileBinary> Reader(const std::string& bytes)
    {
        // Every call rewrites record.bin, so the returned stream must be used before the next
        // Reader or Written call.
        m_dir.WriteFile("record.bin", bytes);
        return std::make_unique<ZephraEngine::FileBinary>(m_dir.EnginePath() + L"\\record.bin",
                                                          false, 1 << 20, 0);
    }

    // Members are constructed in declaration order, so m_dir exists before m_files is built from
    // its EnginePath.
    TempDir m_dir;
    ScopedLog m_log;
    ScopedFileManager m_files;
};

TEST_F(SceneStateFile, WritesTheFormatByteForByte)
{
    std::unique_ptr<SceneState> state = MakeTree();
    Fill(*state);
    ASSERT_TRUE(state->Save(L"state.scf"));
    EXPECT_EQ(FilledBytes().File(), m_dir.ReadFile("state.scf"));

    // Without own variables the block is left out; a fresh tree writes
    // initial records with default bodies.
    std::unique_ptr<SceneState> fresh = MakeTree(false);
    // A fresh tree writes InitialRecord for ids 0 to 5 but Head(6, 1) for slot 6, because the base
    // kind has no body even in its initial state.
    ASSERT_TRUE(fresh->Save(L"fresh.scf"));
    SceneStateWriter bytes;
    bytes.SceneName("scene");
    for (const char* name : {"plain", "label"})
    {
        bytes.Layer(name);
        for (std::uint32_t typeId = 0; typeId < 6; ++typeId)
            bytes.InitialRecord(typeId);
        bytes.Head(6, 1);
    }
    // The label's slot 10 follows its layer's loop. With no variables, Timers goes straight to
    // Sounds.
    bytes.InitialRecord(10).Timers({}).Sounds({}, {}).Tail(0.0f, 0);
    EXPECT_EQ(bytes.File(), m_dir.ReadFile("fresh.scf"));
    EXPECT_EQ(0u, Errors());
}

TEST_F(SceneStateFile, ReadsEveryFieldBack)
{
    m_dir.WriteFile("state.scf", FilledBytes().File());
    std::unique_ptr<SceneState> state = MakeTree();
    // IsFilled reports true only after a successful Load; the refused cases below expect false.
    ASSERT_TRUE(state->Load(L"state.scf"));
    EXPECT_TRUE(state->IsFilled());
    EXPECT_EQ(0u, Errors());

    std::unique_ptr<SceneState> expected = MakeTree();
    Fill(*expected);
    // Writing both again compares every field at once.
    ASSERT_TRUE(expected->Save(L"expected.scf"));
    ASSERT_TRUE(state->Save(L"again.scf"));
    EXPECT_EQ(m_dir.ReadFile("expected.scf"), m_dir.ReadFile("again.scf"));
    // The spot checks a shared mistake could hide.
    EXPECT_EQ(L"a\U0001F600b", Slot<SceneTextLabelSubAnimationState>(*state, 1, 10).text);
    EXPECT_EQ(3u, Slot<SceneMovementSubAnimationState>(*state, 0, 3).points.size());
    EXPECT_EQ("door", Slot<SceneModelSubAnimationState>(*state, 0, 1).name);
    EXPECT_EQ((std::vector<std::string>{"door", "open"}), state->variables->GetStrings());
    EXPECT_EQ(2u, state->sounds.mutedGroups.size());
}

TEST_F(SceneStateFile, AWrongSceneNameIsLoggedAndTolerated)
{
    std::unique_ptr<SceneState> other = MakeTree();
    other->sceneName = "other";
    ASSERT_TRUE(other->Save(L"state.scf"));
    std::unique_ptr<SceneState> state = MakeTree();
    // A mismatched scene name still loads, but it logs exactly one message naming both scene
    // names.
    EXPECT_TRUE(state->Load(L"state.scf"));
    EXPECT_TRUE(state->IsFilled());
    ASSERT_EQ(1u, Errors());
    EXPECT_TRUE(m_log.Contains(L"Loading scene state from file 'state.scf' filed: wrong scene "
                               L"name'other', expected - 'scene'"));
}

TEST_F(SceneStateFile, NonFiniteNumbersReadAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    SceneStateWriter bytes;
    // Every float field gets NaN or an infinity. Load turns each of them into 0 and leaves finite
    // values such as alphaTo = 1 unchanged.
    bytes.SceneName("scene").Layer("plain", nan, inf, 1, 1, -inf, nan);
    bytes.Head(0, 0).FadeBody(nan, inf, 1.0f, 0, nan);
    for (std::uint32_t typeId = 1; typeId < 6; ++typeId)
        bytes.InitialRecord(typeId);
    bytes.Head(6, 1).Layer("label");
    for (std::uint32_t typeId = 0; typeId < 6; ++typeId)
        bytes.InitialRecord(typeId);
    bytes.Head(6, 1)
        .InitialRecord(10)
        .Timers({{"t", nan, inf}})
        .Variables({})
        .Sounds({{"s", 0, nan}}, {})
        .Tail(nan, 2);
    m_dir.WriteFile("state.scf", bytes.File());
    std::unique_ptr<SceneState> state = MakeTree();
    ASSERT_TRUE(state->Load(L"state.scf"));
    const SceneLayerState& plain = *state->layers.layers[0];
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0}),
              (std::vector<float>{plain.layerTime, plain.alpha, plain.x, plain.y}));
    const auto& fade = Slot<SceneFadeSubAnimationState>(*state, 0, 0);
    EXPECT_EQ((std::vector<float>{0, 0, 1, 0}),
              (std::vector<float>{fade.time, fade.alphaFrom, fade.alphaTo, fade.start}));
    EXPECT_EQ(0.0f, state->timers.timers.at(0).elapsed);
    EXPECT_EQ(0.0f, state->timers.timers.at(0).duration);
    EXPECT_EQ(0.0f, state->sounds.sounds.at(0).position);
    EXPECT_EQ(0.0f, state->sceneTime);
}

void InitialFrom(SceneStateWriter& bytes, std::uint32_t first)
{
    for (std::uint32_t typeId = first; typeId < 7; ++typeId)
        bytes.InitialRecord(typeId);
}

using Records = std::function<void(SceneStateWriter&)>;

// A file of MakeTree's shape with fresh records; any part can be replaced.
std::string TreeFile(const Records& plain, const Records& label, const Records& tail,
                     const std::string& plainName = "plain")
{
    SceneStateWriter bytes;
    bytes.SceneName("scene").Layer(plainName);
    // An empty std::function, which is what a {} argument builds, falls back to fresh records for
    // that part.
    if (plain)
        plain(bytes);
    else
        InitialFrom(bytes, 0);
    bytes.Layer("label");
    if (label)
    {
        label(bytes);
    }
    else
    {
        InitialFrom(bytes, 0);
        bytes.InitialRecord(10);
    }
    if (tail)
        tail(bytes);
    else
        bytes.Timers({}).Variables({}).Sounds({}, {}).Tail(0.0f, 0);
    return bytes.File();
}

// The plain layer's records with its movement replaced.
Records WithMovement(const StateControlBlock& control, std::uint32_t from, std::uint32_t to,
                     std::uint32_t first, std::uint32_t last)
{
    // The lambda captures by value because it is called after WithMovement has returned.
    return [=](SceneStateWriter& bytes)
    {
        bytes.InitialRecord(0).InitialRecord(1).InitialRecord(2);
        // With three points, valid indices run 0 to 2, so a from of 3, a to of 5, a first greater
        // than last, or a last of all ones each point outside the path.
        bytes.Head(3, 0).MovementBody(control, from, to, 0, first, last, 1.0f,
                                      {{0, 0}, {1, 1}, {2, 2}});
        InitialFrom(bytes, 4);
    };
}

// The label layer's records ending in a text body given raw.
Records WithText(const std::string& raw)
{
    return [=](SceneStateWriter& bytes)
    {
        InitialFrom(bytes, 0);
        // The raw bytes follow the text body's two floats and its store flag, so a case can give
        // any unit count.
        bytes.Head(10, 0).Float(0.0f).Float(0.0f).Byte(1).Bytes(raw);
    };
}

TEST_F(SceneStateFile, ADamagedFileIsRefusedWhole)
{
    const SceneStateWriter good = FilledBytes();
    // Four 0xFF bytes: the largest 32-bit count, far more than the file holds.
    const std::string u32Max = std::string(4, '\xFF');
    StateControlBlock farFrame;
    // Frame 3 lies past the last frame of the three-point movement.
    farFrame.currentFrame = 3;
    struct Case
    {
        std::string name;
        std::string bytes;
        // An empty message means only the error count is checked.
        std::wstring message; // empty: any one line
    };
    // Each case must make Load return false, leave IsFilled false and log exactly one message.
    std::vector<Case> cases = {
        {"magic", good.File(HeaderDamage::None, 114, "SCSTX"),
         L"Incorrect + 'state.scf' file format"},
        {"length + 1", good.File(HeaderDamage::LengthOffByOne),
         L"Incorrect + 'state.scf' file format"},
        {"version 113", good.File(HeaderDamage::None, 113),
         L"Incorrect 'state.scf' format version (113), current is 114"},
        {"version 115", good.File(HeaderDamage::None, 115),
         L"Incorrect 'state.scf' format version (115), current is 114"},
        {"renamed layer", TreeFile({}, {}, {}, "plane"),
         L"Can't load layer 'plain' state - wrong name 'plane'"},
        {"wrong type id",
         TreeFile(
             [](SceneStateWriter& b)
             {
                 // Type id 2 stands where the model's id 1 is expected, so the reader names the id
                 // it found.
                 b.InitialRecord(0).InitialRecord(2);
                 InitialFrom(b, 2);
             },
             {}, {}),
         L"state.scf: Wrong sub animation type '2'!"},
        {"movement segment from", TreeFile(WithMovement({}, 3, 0, 0, 2), {}, {}), {}},
        {"movement segment to", TreeFile(WithMovement({}, 0, 5, 0, 2), {}, {}), {}},
        {"movement range first", TreeFile(WithMovement({}, 0, 1, 3, 2), {}, {}), {}},
        {"movement range last", TreeFile(WithMovement({}, 0, 1, 0, 0xFFFFFFFF), {}, {}), {}},
        {"movement frame", TreeFile(WithMovement(farFrame, 0, 1, 0, 2), {}, {}), {}},
        // n = 1 and two units, neither of them zero.
        {"text without its zero unit",
         TreeFile({}, WithText(std::string("\1\0\0\0a\0b\0", 8)), {}),
         {}},
        {"text units", TreeFile({}, WithText(u32Max), {}), {}},
        {"point count",
         TreeFile(
             [&](SceneStateWriter& b)
             {
                 b.InitialRecord(0).InitialRecord(1).InitialRecord(2);
                 // Zero bytes fill the movement body up to its point count, which is then set to
                 // the largest count.
                 b.Head(3, 0).Bytes(std::string(27 + 24, '\0') + u32Max);
             },
             {}, {}),
         {}},
        {"timer count", TreeFile({}, {}, [&](SceneStateWriter& b) { b.Bytes(u32Max); }), {}},
        {"variable count",
         TreeFile({}, {}, [&](SceneStateWriter& b) { b.Timers({}).Bytes(u32Max); }),
         {}},
        // A name whose zero byte was changed must not restore a variable
        // under the wrong name.
        {"variable name without its zero byte",
         TreeFile({}, {},
                  [&](SceneStateWriter& b)
                  {
                      // The block's only name loses its terminating zero, and the read must fail
                      // rather than restore the variable.
                      b.Timers({})
                          .Bytes(
                              MakeVariablesBlock({{"B", "1"}}, VariablesDamage::NonZeroTerminator))
                          .Sounds({}, {})
                          .Tail(0.0f, 0);
                  }),
         L"Damaged string in"},
        {"sound count",
         TreeFile({}, {}, [&](SceneStateWriter& b) { b.Timers({}).Variables({}).Bytes(u32Max); }),
         {}},
        {"muted group count",
         TreeFile({}, {},
                  [&](SceneStateWriter& b) { b.Timers({}).Variables({}).UInt32(0).Bytes(u32Max); }),
         {}},
        {"string n = 0", MakeHeaderFile("SCSTF", 114, std::string(1, '\0'), false), {}},
        {"string without its zero byte", MakeHeaderFile("SCSTF", 114, "\5scene", false), {}},
    };
    // Cut at every record boundary and one byte into each record.
    for (std::size_t boundary : good.Boundaries())
    {
        // Boundary 0 gets only the one-byte cut, not an empty file.
        if (boundary > 0)
            cases.push_back({"cut at " + std::to_string(boundary), good.CutFile(boundary), {}});
        // One byte past a boundary starts a record that then ends short.
        cases.push_back({"cut inside " + std::to_string(boundary), good.CutFile(boundary + 1), {}});
    }

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_dir.WriteFile("state.scf", c.bytes);
        std::unique_ptr<SceneState> state = MakeTree();
        // Clearing before each Load makes Errors count only this case's messages.
        m_log.Log().ClearFrameMessages();
        EXPECT_FALSE(state->Load(L"state.scf"));
        EXPECT_FALSE(state->IsFilled());
        ASSERT_EQ(1u, Errors());
        if (!c.message.empty())
        {
            EXPECT_TRUE(m_log.Contains(c.message)) << FirstError();
        }
    }
    // The same tree still reads the undamaged file.
    m_dir.WriteFile("state.scf", good.File());
    std::unique_ptr<SceneState> state = MakeTree();
    // The same MakeTree shape reads the good file, so the failures above come from the bytes and
    // not from the tree.
    EXPECT_TRUE(state->Load(L"state.scf"));
}

TEST_F(SceneStateFile, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    std::unique_ptr<SceneState> state = MakeTree();
    Fill(*state);
    ASSERT_TRUE(state->Save(L"state.scf"));
    const std::string old = m_dir.ReadFile("state.scf");
    state->sceneTime = 99.0f;
    // Write failures are forced after 0, 5, 13 and 100 bytes and one byte before the end.
    for (std::int64_t after : {std::int64_t(0), std::int64_t(5), std::int64_t(13),
                               std::int64_t(100), std::int64_t(old.size()) - 1})
    {
        SCOPED_TRACE(after);
        m_log.Log().ClearFrameMessages();
        // The write is made to fail partway; -1 turns the failure off again before the file is
        // checked.
        compat::SetWriteFailureAfter(after);
        EXPECT_FALSE(state->Save(L"state.scf"));
        compat::SetWriteFailureAfter(-1);
        // sceneTime is now 99, so a save that had gone through would have changed these bytes.
        EXPECT_EQ(old, m_dir.ReadFile("state.scf"));
        ASSERT_EQ(1u, Errors());
        EXPECT_NE(std::wstring::npos, FirstError().find(L"state.scf"));
    }
    // A name no file system takes fails the same way.
    m_log.Log().ClearFrameMessages();
    // A 300-character name is longer than the usual 255-character file name limit on Windows.
    EXPECT_FALSE(state->Save(std::wstring(300, L'n') + L".scf"));
    EXPECT_EQ(1u, Errors());
}

TEST_F(SceneStateFile, CameraRecordsRoundTrip)
{
    SceneCameraAnimationState camera;
    // A default camera matches the record built from all-default fields.
    EXPECT_EQ(MakeCameraRecord({}), Written([&](auto& stream) { camera.Write(stream); }));

    camera.hasControl = true;
    camera.speed = 24.0f;
    camera.time = 3.5f;
    camera.loop = true;
    camera.finished = true;
    camera.rangeId = 2;
    camera.currentFrame = 4;
    camera.nextFrame = 5;
    camera.blend = 0.5f;
    camera.command = "fly_on_load";
    camera.position = 1.25f;
    camera.modelName = "cams/hall";
    CameraRecord record;
    record.hasControl = 1;
    // These are the same control values set on camera above, in record order.
    record.control = {24.0f, 3.5f, 1, 1, 0, 2, 4, 5, 0.5f};
    record.finished = 1;
    record.command = "fly_on_load";
    record.time = 1.25f;
    record.modelName = "cams/hall";
    const std::string bytes = MakeCameraRecord(record);
    EXPECT_EQ(1u + 28u + 13u + 4u + 11u, bytes.size());
    EXPECT_EQ(bytes, Written([&](auto& stream) { camera.Write(stream); }));

    SceneCameraAnimationState read;
    read.Read(*Reader(bytes));
    EXPECT_TRUE(read.hasControl);
    EXPECT_EQ(24.0f, read.speed);
    EXPECT_TRUE(read.finished);
    EXPECT_EQ(2u, read.rangeId);
    EXPECT_EQ(5u, read.nextFrame);
    EXPECT_EQ("fly_on_load", read.command);
    EXPECT_EQ(1.25f, read.position);
    EXPECT_EQ("cams/hall", read.modelName);

    // Without a control the record is the strings and the time.
    SceneCameraAnimationState bare;
    // With no control, rangeId reads as all ones and only the strings and the time are taken.
    bare.Read(*Reader(MakeCameraRecord({0, {}, 0, "idle", 2.0f, "cam"})));
    EXPECT_FALSE(bare.hasControl);
    EXPECT_EQ(0xFFFFFFFFu, bare.rangeId);
    EXPECT_EQ("idle", bare.command);

    // A short record throws and leaves the state as it was.
    for (std::size_t size : {std::size_t(1), std::size_t(28), bytes.size() - 1})
    {
        SCOPED_TRACE(size);
        EXPECT_THROW(read.Read(*Reader(bytes.substr(0, size))), ZephraEngine::FileError);
        EXPECT_EQ("cams/hall", read.modelName);
        EXPECT_EQ(24.0f, read.speed);
    }
}

} // namespace
