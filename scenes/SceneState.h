#pragma once

// A scene's saved state: the scene player builds the tree from the live
// scene, fills it (SaveState or a file) and applies it. The file ("SCSTF",
// version 114) holds no layer or sub-animation counts, so it can only be
// read into the tree of the scene that wrote it.

#include <cstdint>
#include <memory>
#include <string>

#include "scenes/SceneLayerContainerState.h"
#include "scenes/SceneSoundManagerState.h"
#include "scenes/SceneTimerManagerState.h"
#include "scenes/SceneVariableManagerState.h"

namespace SceneTools
{

class SceneState
{
public:
    static constexpr const char* kMagic = "SCSTF";
    static constexpr std::int32_t kVersion = 114;

    // hasVariables: the player owns its variables, which the state then
    // carries.
    SceneState(std::string sceneName, bool hasVariables);
    virtual ~SceneState();

    SceneState(const SceneState&) = delete;
    SceneState& operator=(const SceneState&) = delete;

    // The file replaces the previous one only when complete. False, with
    // one error line naming the file, when it could not be written.
    virtual bool Save(const std::wstring& path) const;
    // True once the whole file was read with matching layer names and type
    // ids; the state is then filled. Otherwise one error line, and the state
    // is not filled. A different scene name is logged and tolerated.
    virtual bool Load(const std::wstring& path);

    // The body after the header. Read throws FileError.
    void Write(ZephraEngine::FileBinary& stream) const;
    void Read(ZephraEngine::FileBinary& stream, const std::wstring& path);

    // Only a filled state may be applied to a scene.
    bool IsFilled() const { return m_filled; }
    void SetFilled(bool filled) { m_filled = filled; }

    std::string sceneName;
    float sceneTime = 0.0f;
    std::int32_t playState = 0;
    SceneLayerContainerState layers;
    SceneTimerManagerState timers;
    // Null when the player uses a store it does not own.
    std::unique_ptr<SceneVariableManagerState> variables;
    SceneSoundManagerState sounds;

private:
    bool m_filled = false;
};

} // namespace SceneTools
