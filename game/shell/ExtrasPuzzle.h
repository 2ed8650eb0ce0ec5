#pragma once

// The extras puzzle opened from the extras window: its scene, the picture
// and its overlay, the pieces, and the opening, closing and completion fades.

#include <cstdint>
#include <memory>
#include <string>

#include "game/ContentNames.h"

namespace ZephraEngine
{
class GUIButton;
class GUIWindow;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
class Sprite2D;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class ScenePlayer;
class SceneVariableManager;
} // namespace SceneTools

namespace TheGame
{

class PiecesManager;

class ExtrasPuzzle
{
public:
    enum State : std::int32_t
    {
        STATE_OPENING = 0,
        STATE_COMPLETING = 1,
        STATE_CLOSING = 2,
        STATE_PLAYING = 3,
        STATE_CLOSED = 4,
    };

    static constexpr const char* kSceneFile = Content::kExtrasPuzzleScene;
    static constexpr const char* kConfigFile = Content::kExtrasPuzzleConfig;
    static constexpr const char* kLayoutFile = Content::kExtrasPuzzleLayout;
    static constexpr const char* kPackName = Content::kExtrasPuzzlePack;

    // A missing or malformed configuration or layout, or a missing layer,
    // aborts.
    ExtrasPuzzle(ZephraEngine::GUIWindow* parent, GameTools::DataKeeper& keeper,
                 GUITools::GUITextTool* textTool, GameTools::SoundCatalogue* sounds);
    virtual ~ExtrasPuzzle();

    ExtrasPuzzle(const ExtrasPuzzle&) = delete;
    ExtrasPuzzle& operator=(const ExtrasPuzzle&) = delete;

    void Update();
    // Reveals the whole picture and calls the scene's "ON_PUZZLE_COMPLETE".
    void Complete();

    State GetState() const { return m_state; }
    bool IsCompleted() const { return m_completed; }
    bool IsInstructionClicked() const;
    const std::string& GetCursorName() const { return m_cursorName; }
    bool IsNoPieceHeld() const { return m_noPieceHeld; }
    PiecesManager& GetPieces() const { return *m_pieces; }
    SceneTools::ScenePlayer& GetScene() const { return *m_scene; }
    GameTools::Sprite2D& GetPicture() const { return *m_picture; }
    GameTools::Sprite2D& GetSmooth() const { return *m_smooth; }

private:
    void UpdatePlaying(float seconds);

    ZephraEngine::GUIWindow* m_panel = nullptr;
    ZephraEngine::GUIWindow* m_pictureArea = nullptr;
    ZephraEngine::GUIWindow* m_backdrop = nullptr;
    ZephraEngine::GUIButton* m_instruction = nullptr;
    ZephraEngine::GUIButton* m_close = nullptr;
    State m_state = STATE_OPENING;
    std::unique_ptr<SceneTools::SceneVariableManager> m_variables;
    std::unique_ptr<SceneTools::ScenePlayer> m_scene;
    std::unique_ptr<GameTools::Sprite2D> m_picture;
    std::unique_ptr<GameTools::Sprite2D> m_smooth;
    std::unique_ptr<PiecesManager> m_pieces;
    bool m_completed = false;
    std::string m_cursorName = "default";
    bool m_noPieceHeld = true;
};

} // namespace TheGame
