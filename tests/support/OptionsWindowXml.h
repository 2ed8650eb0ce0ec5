#pragma once

// The options window's layers as both options screens find them: four
// sliders with thumbs, three check boxes and three buttons under
// "window_options/controls".

#include <string>

#include "tests/support/SceneXml.h"

namespace TestSupport
{

// leaveOut: a control's name (for example "button_2") to drop.
void AddOptionsWindow(SceneXml& scene, const std::string& leaveOut = {});

} // namespace TestSupport
