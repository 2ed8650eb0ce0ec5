#pragma once

// The location scene and glints files of the glint suites.

#include <string>
#include <vector>

#include "tests/support/LocationXml.h"

namespace TestSupport
{

// Scene "room" of the flat shader "flat" (each layer 100 x 50):
// frame (50, 40) > inner (30, 20) > chest (100, 60), so chest lies at
// (180, 120) in the scene; cart at (400, 100), moved by the event
// "roll_cart" to the right at 100 units a second; cupboard (disabled) >
// shelf at (600, 300); lamp at (300, 400); and a 800 x 600 "back" below.
SceneXml GlintRoomScene();

// A glints file: one element per glint, under the root "glints".
std::string GlintsXml(const std::vector<LevelEntry>& glints);
// A glint on the layer at path; an empty offset leaves "offset" out.
LevelEntry GlintEntry(const std::string& name, const std::string& layer,
                      const std::string& offset = "");

} // namespace TestSupport
