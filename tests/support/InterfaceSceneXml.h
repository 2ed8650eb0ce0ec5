#pragma once

// The game's interface scene for tests, without scripts: the five container
// layers, a credits window, the guide window (3 chapter buttons, 4 icons),
// the options window and the menu button with its two event maps.

#include <string>

#include "tests/support/SceneXml.h"

namespace TestSupport
{

// leaveOut: a container layer or an options control to drop.
SceneXml InterfaceSceneXml(const std::string& leaveOut = {});

} // namespace TestSupport
