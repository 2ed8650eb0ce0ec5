/*
 * Keeps a private copy of a keeper model and drives its animation control with string commands.
 * The camera's extra view is copied from the model's camera bone. SetModel replaces the copy and
 * resets the remembered command, so any next command runs. SaveState stores the command with an
 * "_on_load" suffix. On load, the resume, loop, start and pause variants keep the time restored
 * from the saved position, while "stop_on_load" still resets it. LoadState sets the model,
 * restores the control, replays the command and then updates the camera.
 */
#include "scenes/SceneCameraAnimation.h"

#include "engine/core/Matrix4.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Camera.h"
#include "engine/resources/Model.h"
#include "engine/resources/Skeleton.h"
#include "scenes/SceneCameraAnimationState.h"
#include "scenes/SceneServices.h"
#include "tools/DataKeeper.h"

namespace SceneTools
{

namespace
{

constexpr const char* kOnLoad = "_on_load";

// True for a command ending in "_on_load", such as "loop_on_load". "load" is too short to match.
bool EndsWithOnLoad(const std::string& command)
{
    const std::string suffix = kOnLoad;
    return command.size() >= suffix.size() &&
           command.compare(command.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

SceneCameraAnimation::SceneCameraAnimation(GameTools::DataKeeper& keeper,
                                           ZephraEngine::Camera& camera)
    : m_keeper(&keeper), m_camera(&camera)
{
}

SceneCameraAnimation::~SceneCameraAnimation() = default;

void SceneCameraAnimation::SetModel(const std::string& name)
{
    // The same name keeps the current copy, its control state and the last command.
    if (name == m_modelName)
        return;
    const ZephraEngine::Model* source = m_keeper->GetModel(name);
    auto copy = std::make_unique<ZephraEngine::Model>(*source, nullptr, 0);
    m_model = std::move(copy);
    // m_control points into the owned copy, so it changes whenever the copy is replaced.
    m_control = &m_model->GetAnimation();
    m_modelName = name;
    // "new_model" matches no command, so the next ApplyCommand runs even a command repeated from
    // before the change.
    m_lastCommand = "new_model";
    m_shortSkeletonLogged = false;
}

void SceneCameraAnimation::ApplyCommand(const std::string& command)
{
    if (command == m_lastCommand)
        return;
    RunCommand(command);
}

void SceneCameraAnimation::RunCommand(const std::string& command)
{
    // Before any model nothing runs and m_lastCommand is not updated, so the same command still
    // runs later.
    if (m_control == nullptr)
        return;
    ZephraEngine::AnimationControl& control = *m_control;
    // "start" plays once from time 0 at m_speed. The resume variants keep time, speed and loop.
    if (command == "start")
    {
        control.loop = false;
        control.speed = m_speed;
        control.time = 0.0f;
        control.playing = true;
        control.finished = false;
    }
    else if (command == "start_on_load" || command == "resume" || command == "resume_on_load")
    {
        control.playing = true;
        control.finished = false;
    }
    else if (command == "loop")
    {
        control.time = 0.0f;
        control.speed = m_speed;
        control.loop = true;
        control.playing = true;
        control.finished = false;
    }
    else if (command == "loop_on_load")
    {
        control.speed = m_speed;
        control.loop = true;
        control.playing = true;
        control.finished = false;
    }
    else if (command == "stop" || command == "stop_on_load")
    {
        control.playing = false;
        control.finished = true;
        control.time = 0.0f;
    }
    else if (command == "pause" || command == "pause_on_load")
    {
        control.playing = false;
    }
    // An unknown command changes no field but still becomes the last command, so repeating it is
    // ignored.
    m_lastCommand = command;
}

void SceneCameraAnimation::SetSpeed(float speed)
{
    m_speed = speed;
    if (m_control != nullptr)
        m_control->speed = speed;
}

void SceneCameraAnimation::SaveState(SceneCameraAnimationState& state) const
{
    state.modelName = m_modelName;
    // A state loaded and saved again without a new command keeps one suffix,
    // so it still resumes.
    state.command = EndsWithOnLoad(m_lastCommand) ? m_lastCommand : m_lastCommand + kOnLoad;
    // position repeats the control's time. It is what LoadState restores the time from.
    state.position = m_control != nullptr ? m_control->time : 0.0f;
    state.hasControl = m_control != nullptr;
    // Without a control, the state's control fields keep whatever they held.
    if (m_control == nullptr)
        return;
    state.speed = m_control->speed;
    state.time = m_control->time;
    state.loop = m_control->loop;
    state.interpolate = m_control->interpolate;
    state.playing = m_control->playing;
    state.finished = m_control->finished;
    state.rangeId = m_control->rangeId;
    state.currentFrame = m_control->currentFrame;
    state.nextFrame = m_control->nextFrame;
    state.blend = m_control->blend;
}

void SceneCameraAnimation::LoadState(const SceneCameraAnimationState& state)
{
    // An empty model name loads nothing and leaves the camera as it is.
    if (state.modelName.empty())
        return;
    SetModel(state.modelName);
    if (m_control != nullptr)
    {
        // Speed, loop and range come back from the state, but the time comes from position.
        // Playing and finished are left to the command, and the frames and blend are not restored
        // here.
        m_control->rangeId = state.rangeId;
        m_control->time = 0.0f;
        m_control->loop = state.loop;
        m_control->speed = state.speed;
        m_control->time = state.position;
    }
    // Even when it equals the last command run: the same model set again
    // changed nothing, and a finished camera would otherwise stay frozen.
    RunCommand(state.command);
    // The camera takes the bone matrix before the control's own update runs.
    UpdateCameraMatrix();
    if (m_control != nullptr)
        m_control->Update();
}

void SceneCameraAnimation::UpdateCameraMatrix()
{
    if (m_model == nullptr || m_model->GetSkeleton() == nullptr)
        return;
    m_model->Update(false);
    const ZephraEngine::Skeleton& skeleton = *m_model->GetSkeleton();
    // Bone 10 needs at least 11 bones. The log repeats only after SetModel clears the flag.
    if (skeleton.GetBoneCount() <= kCameraBone)
    {
        if (!m_shortSkeletonLogged)
            LogSceneError(L"Camera animation: model '" + ZephraEngine::NarrowToWide(m_modelName) +
                          L"' has " + std::to_wstring(skeleton.GetBoneCount()) +
                          L" bones, the camera bone is 10; the camera is left as it is");
        m_shortSkeletonLogged = true;
        return;
    }
    const ZephraEngine::Matrix4& matrix = skeleton.GetBone(kCameraBone).positionMatrix;
    m_camera->SetExtraView(matrix);
    // An identity matrix turns the extra view off.
    m_camera->SetExtraViewEnabled(!ZephraEngine::Matrix4::IsIdentity(matrix));
}

} // namespace SceneTools
