#pragma once

// Runes chalked on a floor. The player takes one of three coloured chalks
// and draws strokes from dot to dot; a rune counts as drawn while a chain of
// strokes of its colour joins its two dots. A rag, or a click with an empty
// hand, wipes strokes. All three runes drawn solve the puzzle; a skip wipes
// the floor and three chalks draw the reference chains by themselves.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/minigames/RunesOnTheFloorBoard.h"
#include "quests/MiniGameBase.h"

namespace GameTools
{
class Sprite2D;
}

namespace ZephraEngine
{
class GUIWindow;
class Shader;
} // namespace ZephraEngine

namespace SceneTools
{
class SceneLayer;
}

namespace TheGame
{
class StrokeBand;
}

namespace TheGame::RunesOnTheFloorMinigame
{

// A drawn stroke.
using Line = StrokeBand;

struct Node
{
    std::int32_t id = 0;
    // The dot's layer sprite; none for the placeholder dot 0.
    GameTools::Sprite2D* sprite = nullptr;
};

struct Rib
{
    // Out of line: the line's class is only declared here.
    Rib();
    ~Rib();
    Rib(const Rib&) = delete;
    Rib& operator=(const Rib&) = delete;

    std::unique_ptr<Line> line;
};

struct Rune
{
    GameTools::Sprite2D* chalk = nullptr;
    SceneTools::SceneLayer* firstSelection = nullptr;
    SceneTools::SceneLayer* secondSelection = nullptr;
    // "rune_" and "rglow_" of the first and the second symbol.
    std::array<GameTools::Sprite2D*, 2> symbols{};
    std::array<GameTools::Sprite2D*, 2> glows{};
    bool found = false;
};

// One marker of the skip walking its reference chain.
struct RunePath
{
    void Start();
    // The point reached this frame (1 onwards), the last index once the
    // walk has ended, else 0.
    std::int32_t Step(float frameTime);

    std::int32_t index = 0;
    ZephraEngine::Vector2 travel;
    float remaining = 0.0f;
    GameTools::Sprite2D* marker = nullptr;
    std::vector<ZephraEngine::Vector2> points;

private:
    void HeadFor(std::int32_t next);
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr const char* kShaderBase = "orsas_room_minigame/";
    static constexpr const char* kSoundBase = "sounds/mini_games/orsas_room_minigame/";

    enum Mode : std::int32_t
    {
        kEmptyHand = 0,
        kChalkInHand = 2,
        kChalkFlyingBack = 3,
        kSkipping = 4,
        kRagInHand = 5,
        kSolved = 6,
        kSkipDone = 7,
    };

    // Every layer is looked up here; a missing one ends the program naming
    // it.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    // A skip wipes the floor and starts the three markers; the minigame
    // completes at once either way.
    void Complete(bool skipped) override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // The flags apply either way; empty colours keep the position, and a
    // state that is not a position of the board is refused whole with one
    // error line.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    // The centre of dot id's sprite.
    ZephraEngine::Vector2 DotCentre(std::int32_t id) const;
    // Wipes every highlight, then searches the three runes; true when all
    // three are drawn.
    bool CheckAll();
    // 1 when the rune is drawn (highlighting its chain), else 0.
    std::int32_t CheckRune(std::int32_t rune);

    std::int32_t GetMode() const { return m_mode; }
    const Board& GetBoard() const { return m_board; }
    std::int32_t GetSelectedColour() const { return m_selectedColour; }
    std::int32_t GetRuneInHand() const { return m_runeInHand; }
    std::int32_t GetStartDot() const { return m_startDot; }
    const Line* GetLine(std::int32_t rib) const
    {
        return m_ribs[static_cast<std::size_t>(rib)].line.get();
    }
    const Line& GetPreviewLine() const { return *m_previewLine; }
    const Rune& GetRune(std::int32_t rune) const { return m_runes[static_cast<std::size_t>(rune)]; }
    const RunePath& GetPath(std::int32_t path) const
    {
        return m_paths[static_cast<std::size_t>(path)];
    }
    GameTools::Sprite2D& GetChalkSprite() const { return *m_chalkSprite; }
    GameTools::Sprite2D& GetChalkLightSprite() const { return *m_chalkLightSprite; }
    GameTools::Sprite2D& GetEraserSprite() const { return *m_eraserSprite; }
    ZephraEngine::Shader* GetStrokeShader(std::int32_t colour, bool highlighted) const;

private:
    std::unique_ptr<GameTools::Sprite2D> MakeToolSprite(const char* shader) const;
    void PlaySound(const char* name, bool fadeIn) const;
    void SelectColour(std::int32_t colour);
    void DrawRib(std::int32_t rib, std::int32_t colour);
    void EraseRib(std::int32_t rib);
    void ApplyStrokeShader(Line& line, std::int32_t colour, bool highlighted) const;
    // The first rib the point hits, or kNoRib.
    std::int32_t HitRib(const ZephraEngine::Vector2& point) const;
    // True when a chalk is under the cursor.
    bool ChalkPick(bool clicked);
    bool RagPick(bool clicked);

    void EmptyHand(const ZephraEngine::Vector2& point, bool clicked);
    void ChalkInHand(const ZephraEngine::Vector2& cursor, const ZephraEngine::Vector2& point,
                     bool clicked);
    void ChalkFlyingBack(float frameTime);
    void Skipping(float frameTime);
    void RagInHand(const ZephraEngine::Vector2& point, bool clicked);
    void Head(const ZephraEngine::Vector2& cursor);
    void Tail(float frameTime);

    std::int32_t m_mode = kEmptyHand;
    Board m_board;
    std::array<Node, kDots + 1> m_nodes{};
    std::array<Rib, kRibs> m_ribs{};
    std::array<Rune, kRunes> m_runes{};
    ZephraEngine::GUIWindow* m_linesParent = nullptr;
    ZephraEngine::GUIWindow* m_toolsParent = nullptr;
    std::int32_t m_selectedColour = kNoColour;
    std::int32_t m_runeInHand = kNoRune;
    // [colour - 1][highlighted]
    std::array<std::array<ZephraEngine::Shader*, 2>, kColours> m_strokeShaders{};
    std::unique_ptr<Line> m_previewLine;
    std::int32_t m_startDot = kNoDot;
    std::unique_ptr<GameTools::Sprite2D> m_chalkSprite;
    std::unique_ptr<GameTools::Sprite2D> m_chalkLightSprite;
    std::unique_ptr<GameTools::Sprite2D> m_eraserSprite;
    GameTools::Sprite2D* m_ragSprite = nullptr;
    SceneTools::SceneLayer* m_backZone = nullptr;
    SceneTools::SceneLayer* m_bookZone = nullptr;
    std::array<RunePath, kPaths> m_paths{};
    std::vector<std::int32_t> m_chain;
};

} // namespace TheGame::RunesOnTheFloorMinigame
