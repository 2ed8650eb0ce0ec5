/*
 * Waiting plates are kept in a deque of owned pointers and every given id in a set. Push feeds
 * both, while PopFront drains only the deque, so an id stays given after its plate is shown.
 * SaveTo and LoadFrom copy both through BonusPlateQueueState, mapping the fields by name because
 * the state's Plate orders them iconName, name, points, addScore.
 */
#include "game/logic/BonusPlateQueue.h"

#include "game/shell/BonusPlateQueueState.h"

namespace TheGame
{

BonusPlateQueue::BonusPlateQueue() = default;

BonusPlateQueue::~BonusPlateQueue() = default;

void BonusPlateQueue::Push(const std::string& name, const std::string& iconName,
                           std::uint32_t points, bool addScore, const std::string& plateId)
{
    m_plates.push_back(std::make_unique<BonusPlate>(BonusPlate{iconName, points, name, addScore}));
    // A repeated id leaves the set unchanged, but the plate is still queued.
    m_givenPlateIds.insert(plateId);
}

std::unique_ptr<BonusPlate> BonusPlateQueue::PopFront()
{
    if (m_plates.empty())
        return nullptr;
    std::unique_ptr<BonusPlate> plate = std::move(m_plates.front());
    m_plates.pop_front();
    return plate;
}

void BonusPlateQueue::SaveTo(BonusPlateQueueState& state) const
{
    state.plates.clear();
    for (const auto& plate : m_plates)
        state.plates.push_back({plate->iconName, plate->name, plate->points, plate->addScore});
    state.givenPlateIds = m_givenPlateIds;
}

void BonusPlateQueue::LoadFrom(const BonusPlateQueueState& state)
{
    m_plates.clear();
    for (const BonusPlateQueueState::Plate& plate : state.plates)
        m_plates.push_back(std::make_unique<BonusPlate>(
            BonusPlate{plate.iconName, plate.points, plate.name, plate.addScore}));
    m_givenPlateIds = state.givenPlateIds;
}

} // namespace TheGame
