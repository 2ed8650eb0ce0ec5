#pragma once

// The bonus plates given in play that the interface still has to show, one
// at a time and first come first shown, and the ids of every plate given.

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "game/logic/BonusPlate.h"

namespace TheGame
{

class BonusPlateQueueState;

class BonusPlateQueue
{
public:
    BonusPlateQueue();
    ~BonusPlateQueue();

    BonusPlateQueue(const BonusPlateQueue&) = delete;
    BonusPlateQueue& operator=(const BonusPlateQueue&) = delete;

    // Appends a plate and records its id; the caller checks that the id is
    // new.
    void Push(const std::string& name, const std::string& iconName, std::uint32_t points,
              bool addScore, const std::string& plateId);
    // The front plate, for the caller to keep; null when none waits.
    std::unique_ptr<BonusPlate> PopFront();
    // The plates front first and the given ids; the bonus ids are the score
    // manager's.
    void SaveTo(BonusPlateQueueState& state) const;
    void LoadFrom(const BonusPlateQueueState& state);

    bool IsPlateGiven(const std::string& plateId) const
    {
        return m_givenPlateIds.count(plateId) != 0;
    }
    const std::deque<std::unique_ptr<BonusPlate>>& GetPlates() const { return m_plates; }
    const std::set<std::string>& GetGivenPlateIds() const { return m_givenPlateIds; }

private:
    std::deque<std::unique_ptr<BonusPlate>> m_plates;
    std::set<std::string> m_givenPlateIds;
};

} // namespace TheGame
