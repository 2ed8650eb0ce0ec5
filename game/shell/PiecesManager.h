#pragma once

// The pieces of the extras puzzle: the panel of found pieces beside the
// picture, picking a piece up, carrying it and dropping it home or back.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/ContentNames.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class SoundCatalogue;
class TexturePack;
} // namespace GameTools

namespace TheGame
{

class ExtrasPuzzleState;
class PuzzlePiece;

class PiecesManager
{
public:
    static constexpr const char* kPickSound = Content::kPuzzlePickSound;
    static constexpr const char* kApplySound = Content::kPuzzleApplySound;

    // pieceCount pieces from the pack; a panel size of 0 gives no slots, one
    // above the piece count is cut to it. sounds may be null.
    PiecesManager(ZephraEngine::GUIWindow& panel, ZephraEngine::GUIWindow& picture,
                  GameTools::TexturePack& pack, std::uint32_t panelSize, float radius,
                  std::uint32_t pieceCount, GameTools::SoundCatalogue* sounds);
    virtual ~PiecesManager();

    PiecesManager(const PiecesManager&) = delete;
    PiecesManager& operator=(const PiecesManager&) = delete;

    // One frame: movements and fades, the held piece following cursor (GUI
    // virtual screen), a press of the mouse button, the cursor name. While
    // revealing nothing can be picked up.
    void Update(float seconds, bool reveal, const ZephraEngine::Vector2& cursor, bool pressed);
    // Brings piece order[next] into slot index (at most one past the last).
    void SetPieceOnPanel(std::uint32_t index);
    // Found piece numbers join the piece order and fill free slots; every
    // piece takes its place on the panel or at home.
    void AddFoundPieces(const std::set<std::uint32_t>& found);
    bool IsComplete() const;
    void StoreState(ExtrasPuzzleState& state) const;
    // Only a state marked saved whose layout holds together; a damaged one
    // is logged and the puzzle starts from an empty order.
    void RestoreState(const ExtrasPuzzleState& state);
    // Empty when the layout holds together, else why not.
    static std::string CheckLayout(const ExtrasPuzzleState& state, std::uint32_t pieceCount,
                                   std::uint32_t panelSize);

    std::uint32_t GetPieceCount() const { return static_cast<std::uint32_t>(m_pieces.size()); }
    std::uint32_t GetPanelSize() const { return m_panelSize; }
    PuzzlePiece& GetPiece(std::uint32_t number) const { return *m_pieces[number]; }
    PuzzlePiece* GetHeld() const { return m_held; }
    const std::vector<PuzzlePiece*>& GetPanel() const { return m_panel; }
    const std::vector<ZephraEngine::Vector2>& GetSlotCentres() const { return m_slotCentres; }
    const std::vector<std::uint32_t>& GetPieceOrder() const { return m_pieceOrder; }
    const std::vector<std::uint32_t>& GetSlotEntries() const { return m_slotEntries; }
    const std::vector<std::uint32_t>& GetPlaced() const { return m_placed; }
    std::uint32_t GetNext() const { return m_next; }
    const std::string& GetCursorName() const { return m_cursorName; }

private:
    void StartMoving(PuzzlePiece& piece);
    void Drop();
    void Pick(const ZephraEngine::Vector2& cursor);
    void PlaySound(const char* name) const;

    GameTools::SoundCatalogue* m_sounds;
    std::vector<std::unique_ptr<PuzzlePiece>> m_pieces;
    std::vector<PuzzlePiece*> m_moving;
    PuzzlePiece* m_held = nullptr;
    std::vector<PuzzlePiece*> m_panel;
    std::vector<ZephraEngine::Vector2> m_slotCentres;
    std::vector<std::uint32_t> m_pieceOrder;
    std::vector<std::uint32_t> m_slotEntries;
    std::vector<std::uint32_t> m_placed;
    std::uint32_t m_next = 0;
    std::uint32_t m_panelSize = 0;
    float m_radius = 0.0f;
    std::string m_cursorName = "default";
};

} // namespace TheGame
