#pragma once

// One play of a stage: the records it was made for and its status, which the
// game base pauses when the window loses the focus.

#include <cstdint>

namespace GameFramework
{

struct LevelInfo;
struct StageInfo;

class GameLogicBase
{
public:
    static constexpr std::int32_t kRunning = 0;
    static constexpr std::int32_t kPaused = 1;

    // Logs "Loading level L-S (place) ..."; "()" when the stage has no place.
    GameLogicBase(LevelInfo* level, StageInfo* stage);
    virtual ~GameLogicBase() = default;

    GameLogicBase(const GameLogicBase&) = delete;
    GameLogicBase& operator=(const GameLogicBase&) = delete;

    virtual void Update();
    virtual void SetStatus(std::int32_t status);

    std::int32_t GetStatus() const { return m_status; }
    LevelInfo* GetLevel() const { return m_level; }
    StageInfo* GetStage() const { return m_stage; }

protected:
    LevelInfo* m_level = nullptr;
    StageInfo* m_stage = nullptr;
    std::int32_t m_status = kRunning;
};

} // namespace GameFramework
