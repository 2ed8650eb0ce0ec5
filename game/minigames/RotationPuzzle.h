#pragma once

// Picture pieces scattered, and with `need_rotation` turned, over a
// rectangular field. The player drags them; a click that hardly moves a
// piece turns it a quarter turn; a piece let go near its right place while
// upright snaps in. Solved when every piece is in place. Scene scripts
// reveal hidden pieces one by one through the activation variable and
// start the game with "done"; a skip flies every piece home upright.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/minigames/RotationPuzzleConfig.h"
#include "quests/MiniGameBase.h"

namespace GameTools
{
class Sprite2D;
class TexturePack;
} // namespace GameTools

namespace TheGame::RotationPuzzle
{

struct PieceRecord;

enum PieceAnimation : std::int32_t
{
    ANIM_IDLE = 0,
    ANIM_DRAGGED = 1,
    ANIM_TURNING = 2,
    ANIM_SNAPPING = 3,
    ANIM_FLYING_HOME = 4,
    ANIM_IN_PLACE = 5,
};

struct Piece
{
    Piece();
    // The sprites, then the window.
    ~Piece();
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    ZephraEngine::GUIWindow* window = nullptr;
    std::unique_ptr<GameTools::Sprite2D> image;
    std::unique_ptr<GameTools::Sprite2D> glowSprite;
    std::unique_ptr<GameTools::Sprite2D> lightSprite;
    std::unique_ptr<GameTools::Sprite2D> onPlaceSprite;
    // Where the window stands when the piece is in place.
    ZephraEngine::Vector2 rightPlace;
    bool shown = false;
    bool hover = false;
    bool lit = false;
    bool placed = false;
    bool dragging = false;
    // Window position minus cursor when the drag began.
    ZephraEngine::Vector2 grab;
    // Start and progress of a snap or a flight home.
    ZephraEngine::Vector2 start;
    float t = 0.0f;
    std::int32_t rotation = 0;
    // Degrees, as drawn.
    float angle = 0.0f;
    float fromAngle = 0.0f;
    float toAngle = 0.0f;
    float turnT = 0.0f;
    std::int32_t order = 0;
    std::int32_t anim = ANIM_IDLE;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    // Whether a piece let go with its window at `at` is in place.
    static bool Snaps(const ZephraEngine::Vector2& at, const ZephraEngine::Vector2& rightPlace,
                      std::int32_t rotation, float placeRadius);
    // value kept within lo..hi; lo wins when the field is too narrow.
    static float KeepWithin(float value, float lo, float hi);
    // Empty when the records fit pieceCount pieces, else what is wrong.
    static std::wstring CheckRecords(const std::vector<PieceRecord>& records,
                                     std::size_t pieceCount, bool needRotation);

    // A configuration that cannot be read ends the program naming the file
    // and the fault.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    void Complete(bool skipped) override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // An empty list keeps the position; one that does not fit the pieces is
    // refused whole with one error line. The flags apply either way.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    const Configuration& GetConfiguration() const { return m_config; }
    std::size_t GetPieceCount() const { return m_pieces.size(); }
    const Piece& GetPiece(std::size_t index) const { return *m_pieces[index]; }
    // Configuration indices; -1 for none.
    std::int32_t GetDragged() const { return IndexOf(m_dragged); }
    std::int32_t GetTurning() const { return IndexOf(m_turning); }

private:
    void ReadConfiguration();
    void MakePiece(const PieceEntry& entry, GameTools::TexturePack* pack, std::int32_t index);
    // Draws image, glow and light turned about the image's centre.
    void ApplyTransform(Piece& piece) const;
    void MoveWindow(Piece& piece, const ZephraEngine::Vector2& position) const;
    bool OnImage(const Piece& piece, const ZephraEngine::Vector2& point) const;
    Piece* PieceUnder(const ZephraEngine::Vector2& point) const;
    void UpdatePiece(Piece& piece, float frameTime, const ZephraEngine::Vector2& cursor);
    void Activate();
    void PlayInput(const ZephraEngine::Vector2& cursor);
    void Release(const ZephraEngine::Vector2& cursor);
    void SortDrawOrder();
    bool AllPlaced() const;
    std::int32_t IndexOf(const Piece* piece) const;

    Configuration m_config;
    std::vector<std::unique_ptr<Piece>> m_pieces;
    std::vector<Piece*> m_hiddenPieces;
    std::vector<Piece*> m_drawOrder;
    Piece* m_dragged = nullptr;
    Piece* m_turning = nullptr;
    Piece* m_hovered = nullptr;
    ZephraEngine::Vector2 m_dragStart;
    std::string* m_activation = nullptr;
};

} // namespace TheGame::RotationPuzzle
