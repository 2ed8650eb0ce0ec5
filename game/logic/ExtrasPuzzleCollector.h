#pragma once

// The extras-puzzle pieces the player finds in the locations: a script
// names a found piece in a bound variable, the collector records it, reports
// achievement 07 and says when the puzzle is complete.

#include <cstdint>
#include <set>
#include <string>

namespace SceneTools
{
class SceneVariableManager;
}

namespace TheGame
{

class ExtrasPuzzleCollectorState;

class ExtrasPuzzleCollector
{
public:
    static constexpr const char* kCollectedVariable = "_extras_puzzle_piece_collected";
    static constexpr const char* kAllCollectedVariable = "_extras_puzzle_all_pieces_collected";
    static constexpr const char* kAchievementVariable = "_achievment_07";
    static constexpr const char* kAchievementIdVariable = "_achievment_07_id";

    ExtrasPuzzleCollector() = default;
    ~ExtrasPuzzleCollector() = default;

    ExtrasPuzzleCollector(const ExtrasPuzzleCollector&) = delete;
    ExtrasPuzzleCollector& operator=(const ExtrasPuzzleCollector&) = delete;

    // The four variables, made when missing; they must outlive the
    // collector.
    void Bind(SceneTools::SceneVariableManager& variables);
    // Once a frame. Only a piece number 1 to 45 in digits counts; anything
    // else is logged and cleared without an achievement.
    void Update();
    void StoreCollectedPieces(ExtrasPuzzleCollectorState& state) const;
    void LoadCollectedPieces(const ExtrasPuzzleCollectorState& state);

    // Piece n is n - 1.
    const std::set<std::uint32_t>& GetFound() const { return m_found; }

private:
    std::set<std::uint32_t> m_found;
    std::string* m_collected = nullptr;
    std::string* m_allCollected = nullptr;
    std::string* m_achievement = nullptr;
    std::string* m_achievementId = nullptr;
};

} // namespace TheGame
