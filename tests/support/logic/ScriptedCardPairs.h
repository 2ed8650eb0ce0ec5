#pragma once

// A card-pairs game the test drives: it earns an item or finishes when told,
// records what the game logic calls, and saves one number as its state.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/logic/HoAlternativeContext.h"
#include "quests/HoAlternativeMinigame.h"
#include "quests/HoAlternativeMinigameState.h"

namespace TestSupport
{

class ScriptedCardPairsState : public VovizUrozez::HoAlternativeMinigameState
{
public:
    bool Save(const std::wstring& path) override;
    bool Load(const std::wstring& path) override;

    std::int32_t value = 0;
};

class ScriptedCardPairs : public VovizUrozez::HoAlternativeMinigame
{
public:
    // What the game logic did with every double, kept past their deletion.
    struct Record
    {
        std::vector<TheGame::HoAlternativeContext> contexts;
        // "Start 3", "Collected 120 700", "AllCollected", "SetState 7",
        // "GetState 7", in call order.
        std::vector<std::string> calls;
        std::int32_t updates = 0;
        std::int32_t blockedUpdates = 0;
        std::int32_t made = 0;
        std::int32_t deleted = 0;
        // What the hint button is shown.
        std::vector<HintArea> hintAreas;
    };

    // The maker to hand the game logic: each game records into record.
    static std::unique_ptr<VovizUrozez::HoAlternativeMinigame>
    Make(const TheGame::HoAlternativeContext& context, const std::shared_ptr<Record>& record);

    ScriptedCardPairs(const TheGame::HoAlternativeContext& context, std::shared_ptr<Record> record);
    ~ScriptedCardPairs() override;

    // The panel fills: the game logic takes an item until it is collected.
    void Earn() { m_earned = true; }
    void Finish() { m_finished = true; }
    std::int32_t& Value() { return m_value; }

    void Update(bool inputBlocked) override;
    void GetHintAreas(std::vector<HintArea>& areas) override { areas = m_record->hintAreas; }
    // A window of its own, gone with the game, as a game's scene would be.
    ZephraEngine::GUIWindow* GetHintWindow() const override { return m_window; }
    bool IsFinished() override { return m_finished; }
    bool IsItemEarned() override { return m_earned; }
    void OnItemCollected(const ZephraEngine::Vector2& position) override;
    void Start(std::int32_t itemCount) override;
    void OnAllItemsCollected() override;
    std::unique_ptr<VovizUrozez::HoAlternativeMinigameState> CreateState() const override;
    void GetState(VovizUrozez::HoAlternativeMinigameState& state) const override;
    void SetState(const VovizUrozez::HoAlternativeMinigameState& state) override;

private:
    std::shared_ptr<Record> m_record;
    ZephraEngine::GUIWindow* m_window = nullptr;
    std::int32_t m_value = 0;
    bool m_earned = false;
    bool m_finished = false;
};

} // namespace TestSupport
