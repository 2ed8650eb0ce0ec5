#pragma once

// The colour a control's quad is drawn in: its first vertex's, or opaque
// white for a control without a coloured model.

#include "engine/core/Color.h"

namespace ZephraEngine
{
class GUIWindow;
} // namespace ZephraEngine

namespace TestSupport
{

ZephraEngine::Color QuadColour(const ZephraEngine::GUIWindow& window);

} // namespace TestSupport
