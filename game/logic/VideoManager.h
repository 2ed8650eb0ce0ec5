#pragma once

// The full-screen video of a location. Its own issue builds it and its
// saved state; the game logic calls only what is declared here and holds
// none until then.

namespace ZephraEngine
{
class FileBinary;
}

namespace SceneTools
{
class SceneVariableManager;
}

namespace TheGame
{

class VideoManager
{
public:
    virtual ~VideoManager() = default;

    // The player's state and the video's game variables. Throws FileError.
    virtual void WriteState(ZephraEngine::FileBinary& stream,
                            const SceneTools::SceneVariableManager& variables) const = 0;
    // Applied only once all of it was read; a damaged file throws FileError.
    virtual void ReadState(ZephraEngine::FileBinary& stream,
                           SceneTools::SceneVariableManager& variables) = 0;
};

} // namespace TheGame
