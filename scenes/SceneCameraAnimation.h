#pragma once

// Drives a 3D camera from an animated model: the model's animation plays
// under simple commands ("start", "loop", "pause"...), and the camera takes
// its model-driven view from the model's camera bone.

#include <cstdint>
#include <memory>
#include <string>

namespace ZephraEngine
{
class AnimationControl;
class Camera;
class Model;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
}

namespace SceneTools
{

struct SceneCameraAnimationState;

class SceneCameraAnimation
{
public:
    // The bone whose matrix is the camera's.
    static constexpr std::uint16_t kCameraBone = 10;

    // Neither is owned.
    SceneCameraAnimation(GameTools::DataKeeper& keeper, ZephraEngine::Camera& camera);
    virtual ~SceneCameraAnimation();

    SceneCameraAnimation(const SceneCameraAnimation&) = delete;
    SceneCameraAnimation& operator=(const SceneCameraAnimation&) = delete;

    // A copy of the keeper's model of that name (its default model, logged,
    // when missing); the same name again changes nothing.
    void SetModel(const std::string& name);
    // Ignored when it repeats the last command, and before any model.
    void ApplyCommand(const std::string& command);
    void SaveState(SceneCameraAnimationState& state) const;
    void LoadState(const SceneCameraAnimationState& state);
    // Updates a skinned model once and gives the camera its camera bone's
    // matrix, in use unless it is the identity. A skeleton without that bone
    // leaves the camera as it is (logged once per model).
    void UpdateCameraMatrix();

    float GetSpeed() const { return m_speed; }
    // The speed of later starts and of the running animation.
    void SetSpeed(float speed);

    ZephraEngine::AnimationControl* GetControl() const { return m_control; }
    const std::string& GetModelName() const { return m_modelName; }
    const std::string& GetLastCommand() const { return m_lastCommand; }

private:
    void RunCommand(const std::string& command);

    GameTools::DataKeeper* m_keeper;
    ZephraEngine::Camera* m_camera;
    std::string m_modelName;
    std::string m_lastCommand;
    float m_speed = 10.0f;
    std::unique_ptr<ZephraEngine::Model> m_model;
    ZephraEngine::AnimationControl* m_control = nullptr;
    bool m_shortSkeletonLogged = false;
};

} // namespace SceneTools
