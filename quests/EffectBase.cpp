#include "quests/EffectBase.h"

namespace VovizUrozez
{

EffectBase::~EffectBase() = default;

void EffectBase::Update(bool /*paused*/) {}

} // namespace VovizUrozez
