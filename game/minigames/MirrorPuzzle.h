#pragma once

// A jigsaw of 21 picture pieces scattered over a board. A click picks a
// piece up and the next one lets it go: within 20 units of its own place
// it snaps in and stays; elsewhere it stays where it lies over the click
// area and flies back to where it was picked up otherwise. Playable only
// while "activate_horse_puzzle" reads "1"; a skip flies the remaining
// pieces home one after the other.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "quests/MiniGameBase.h"

namespace GameTools
{
class Sprite2D;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace TheGame::MirrorPuzzle
{

enum PieceState : std::int32_t
{
    PIECE_NEW = 0,
    PIECE_SHOWN = 1,
    PIECE_LYING = 2,
    PIECE_HELD = 3,
    PIECE_RETURNING = 4,
    PIECE_SNAPPING = 5,
    PIECE_SETTLING = 6,
    PIECE_PLACED = 7,
    PIECE_FLYING_HOME = 8,
};

struct Piece
{
    Piece();
    ~Piece();
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    std::int32_t index = 0;
    std::string name;
    std::unique_ptr<GameTools::Sprite2D> sprite;
    std::unique_ptr<GameTools::Sprite2D> placedSprite;
    // Its own place on the board.
    ZephraEngine::Vector2 home;
    std::int32_t state = PIECE_NEW;
    // Cursor minus the sprite's absolute position when picked up.
    ZephraEngine::Vector2 grab;
    ZephraEngine::Vector2 from;
    ZephraEngine::Vector2 pickUp;
    float snapT = 0.0f;
    float returnT = 0.0f;
    float glow = 0.0f;
    float delay = 0.0f;
    float waited = 0.0f;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr std::int32_t kPieces = 21;
    // Drawing levels 50 to 70; a held piece is on top.
    static constexpr std::int32_t kLevelBase = 49;
    static constexpr float kSnapDistance = 20.0f;
    static constexpr const char* kTexturePack = "puzzle/layers";
    static constexpr const char* kActivateVariable = "activate_horse_puzzle";
    static constexpr const char* kPickSound = "sounds/mini_games/puzzle/pick_piece";
    static constexpr const char* kPlaceSound = "sounds/mini_games/puzzle/place_piece";
    static constexpr const char* kPutSound = "sounds/mini_games/puzzle/put_piece";

    // A start position per piece; none keeps it on its own place.
    using Layout = std::array<std::optional<ZephraEngine::Vector2>, kPieces>;

    // The layout file's root: one child per piece in index order, each with
    // a `value` of two numbers. Children past 21 are ignored with a warning.
    // Empty fault on success.
    static Layout ReadLayout(GameTools::XMLNode<char>& root, std::wstring& fault);

    // A layout that cannot be read, or a missing `config` or
    // `layout_file_name`, ends the program naming the file and the fault.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    void Complete(bool skipped) override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // A list naming an index outside 0 to 20 is refused whole with one
    // error line; the flags apply either way.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    const Piece& GetPiece(std::int32_t index) const { return *m_pieces[index]; }
    // The held piece's index, or -1.
    std::int32_t GetHeld() const { return m_held != nullptr ? m_held->index : -1; }
    ZephraEngine::GUIWindow* GetBoard() const { return m_board; }

private:
    void ReadConfiguration(Layout& layout) const;
    void Enter(Piece& piece, std::int32_t state);
    // A snap or a flight home: towards home by step of the way.
    void MoveHome(Piece& piece, float step);
    void UpdatePiece(Piece& piece, float frameTime);
    void Click();
    ZephraEngine::Vector2 CursorOnBoard(const Piece& piece) const;

    ZephraEngine::GUIWindow* m_board = nullptr;
    std::vector<std::unique_ptr<Piece>> m_pieces;
    Piece* m_held = nullptr;
    std::string* m_activate = nullptr;
};

} // namespace TheGame::MirrorPuzzle
