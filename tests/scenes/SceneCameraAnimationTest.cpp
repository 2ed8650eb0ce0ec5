/*
 * Tests SceneCameraAnimation, which sets a camera's extra view from an animated model kept in the
 * DataKeeper. SetModel has to come first; commands then set fields of the model's
 * AnimationControl, SaveState and LoadState carry the model, command and position across a load,
 * and LoadState or UpdateCameraMatrix set the extra view from bone 10 of the skeleton.
 */
#include "scenes/SceneCameraAnimation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Matrix4.h"
#include "engine/core/MessageManager.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Camera.h"
#include "engine/resources/Model.h"
#include "scenes/SceneCameraAnimationState.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/ModelFiles.h"
#include "tools/DataKeeper.h"

using namespace SceneTools;
using namespace TestSupport;
using ZephraEngine::AnimationControl;

namespace
{

class SceneCameraAnimationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        // Four models: three that differ in CameraZemlf's count and flag, plus a static quad; each
        // must be registered before SetModel or LoadState names it.
        Register("cam12", CameraZemlf(12, true));
        Register("rest12", CameraZemlf(12, false));
        Register("cam10", CameraZemlf(10, true));
        Register("quad", StaticQuadZemlf());
        // Clears what loading the models logged, so Errors counts only messages from the test
        // body.
        m_system.Log().Log().ClearFrameMessages();
    }

    void Register(const std::string& name, const ZemlfModel& model)
    {
        // Writes the model file under the GUI's resource folder and loads it back by the backslash
        // path, so the keeper holds it under the bare name.
        WriteZemlfWithShader(m_system.Gui().Gui().Resources().Folder(), "models/" + name,
                             MakeZemlf(model));
        m_system.Keeper().AddModel(name,
                                   ZephraEngine::Model::Load("models\\" + name + ".zml", 0, false));
    }

    // Counts error-level messages of the current frame; the camera tests use it to tell a new
    // rejection from one already logged.
    std::size_t Errors()
    {
        std::size_t count = 0;
        for (const auto& message : m_system.Log().Log().GetFrameMessages())
            count += message.level == ZephraEngine::MESSAGE_ERROR;
        return count;
    }

    SceneTestSystem m_system;
    ZephraEngine::Camera m_camera{false};
    // Members are built in declaration order, so m_system and m_camera exist before this takes
    // them.
    SceneCameraAnimation m_animation{m_system.Keeper(), m_camera};
};

TEST_F(SceneCameraAnimationTest, CommandsSetTheControlFields)
{
    struct Fields
    {
        float time;
        float speed;
        bool loop;
        bool playing;
        bool finished;
    };
    // Reading the table: start and loop rewind to time 0 and set speed 10, the _on_load forms keep
    // the time, stop also rewinds and marks finished, pause keeps the time, and an unknown command
    // leaves every field as it was but is still recorded as the last one.
    const struct
    {
        std::vector<const char*> commands;
        Fields fields;
    } rows[] = {
        // Every row starts from time 3, speed 1, no loop, stopped, finished.
        {{"start"}, {0, 10, false, true, false}},
        {{"start_on_load"}, {3, 1, false, true, false}},
        {{"loop"}, {0, 10, true, true, false}},
        {{"loop_on_load"}, {3, 10, true, true, false}},
        {{"loop", "stop"}, {0, 10, true, false, true}},
        {{"loop_on_load", "stop_on_load"}, {0, 10, true, false, true}},
        {{"loop_on_load", "pause"}, {3, 10, true, false, false}},
        {{"loop_on_load", "pause_on_load"}, {3, 10, true, false, false}},
        {{"resume"}, {3, 1, false, true, false}},
        {{"resume_on_load"}, {3, 1, false, true, false}},
        {{"dance"}, {3, 1, false, false, true}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.commands.back());
        // A fresh animation per row, so no row sees another row's model copy or command.
        SceneCameraAnimation animation(m_system.Keeper(), m_camera);
        animation.SetModel("cam12");
        AnimationControl& control = *animation.GetControl();
        control.time = 3;
        control.speed = 1;
        control.loop = false;
        control.playing = false;
        control.finished = true;
        for (const char* command : row.commands)
            animation.ApplyCommand(command);
        EXPECT_EQ(row.fields.time, control.time);
        EXPECT_EQ(row.fields.speed, control.speed);
        EXPECT_EQ(row.fields.loop, control.loop);
        EXPECT_EQ(row.fields.playing, control.playing);
        EXPECT_EQ(row.fields.finished, control.finished);
        EXPECT_EQ(row.commands.back(), animation.GetLastCommand());
    }
}

TEST_F(SceneCameraAnimationTest, RepeatedAndEarlyCommandsAreIgnored)
{
    // With no model yet the command is dropped and leaves no last command.
    m_animation.ApplyCommand("start");
    EXPECT_EQ("", m_animation.GetLastCommand());
    m_animation.SetModel("cam12");
    EXPECT_EQ("new_model", m_animation.GetLastCommand());
    AnimationControl* control = m_animation.GetControl();
    m_animation.ApplyCommand("start");
    control->time = 1.5f;
    // A second start while already playing leaves the time alone; only after pause does start
    // rewind to 0.
    m_animation.ApplyCommand("start");
    EXPECT_EQ(1.5f, control->time);
    m_animation.ApplyCommand("pause");
    m_animation.ApplyCommand("start");
    EXPECT_EQ(0.0f, control->time);
    EXPECT_TRUE(control->playing);
    // The same model again keeps the copy and its state.
    m_animation.SetModel("cam12");
    EXPECT_EQ(control, m_animation.GetControl());
    EXPECT_EQ("start", m_animation.GetLastCommand());
}

TEST_F(SceneCameraAnimationTest, SavedStateResumesAfterEveryLoad)
{
    m_animation.SetModel("cam12");
    m_animation.ApplyCommand("loop");
    m_animation.GetControl()->time = 1.25f;
    SceneCameraAnimationState first;
    // Saving turns a live 'loop' into 'loop_on_load', so loading carries on from the saved
    // position 1.25 with speed 10.
    m_animation.SaveState(first);
    EXPECT_EQ("cam12", first.modelName);
    EXPECT_EQ("loop_on_load", first.command);
    EXPECT_EQ(1.25f, first.position);
    EXPECT_TRUE(first.hasControl);
    EXPECT_TRUE(first.loop);
    EXPECT_EQ(10.0f, first.speed);

    SceneCameraAnimation loaded(m_system.Keeper(), m_camera);
    loaded.LoadState(first);
    ASSERT_NE(nullptr, loaded.GetControl());
    EXPECT_TRUE(loaded.GetControl()->loop);
    EXPECT_TRUE(loaded.GetControl()->playing);
    EXPECT_EQ("loop_on_load", loaded.GetLastCommand());

    SceneCameraAnimationState second;
    loaded.SaveState(second);
    // A loaded animation saves its command unchanged, so the state survives any number of save and
    // load rounds.
    EXPECT_EQ("loop_on_load", second.command);
    SceneCameraAnimation again(m_system.Keeper(), m_camera);
    again.LoadState(second);
    EXPECT_TRUE(again.GetControl()->playing);

    // A camera that ran to its end plays again when the same state loads.
    again.GetControl()->playing = false;
    again.GetControl()->finished = true;
    again.LoadState(second);
    EXPECT_TRUE(again.GetControl()->playing);
    EXPECT_FALSE(again.GetControl()->finished);

    SceneCameraAnimation untouched(m_system.Keeper(), m_camera);
    untouched.LoadState(SceneCameraAnimationState{});
    // An empty state names no model, so no control is made.
    EXPECT_EQ(nullptr, untouched.GetControl());
}

TEST_F(SceneCameraAnimationTest, CameraTakesBoneTenOnlyFromALongEnoughSkeleton)
{
    SceneCameraAnimationState state;
    state.command = "start_on_load";

    state.modelName = "cam10";
    m_animation.LoadState(state);
    // cam10 is too short for bone 10: the view stays off and identity, and one error is logged.
    m_animation.UpdateCameraMatrix();
    EXPECT_FALSE(m_camera.IsExtraViewEnabled());
    EXPECT_TRUE(ZephraEngine::Matrix4::IsIdentity(m_camera.GetExtraView()));
    EXPECT_EQ(1u, Errors());

    state.modelName = "quad";
    m_animation.LoadState(state);
    EXPECT_FALSE(m_camera.IsExtraViewEnabled());
    // The count stays at 1: the quad is turned away without a new error.
    EXPECT_EQ(1u, Errors());

    state.modelName = "cam12";
    m_animation.LoadState(state);
    EXPECT_TRUE(m_camera.IsExtraViewEnabled());
    const ZephraEngine::Matrix4& view = m_camera.GetExtraView();
    // Bone 10's translation, as the skeleton writes it.
    EXPECT_FLOAT_EQ(3.0f, view.m[3]);
    EXPECT_FLOAT_EQ(4.0f, view.m[7]);
    EXPECT_FLOAT_EQ(5.0f, view.m[11]);

    state.modelName = "rest12";
    m_animation.LoadState(state);
    // rest12 switches the view back off, again without a further error.
    EXPECT_FALSE(m_camera.IsExtraViewEnabled());
    EXPECT_EQ(1u, Errors());
}

} // namespace
