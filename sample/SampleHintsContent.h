#pragma once

// What the hint and skip buttons find in the sample: in the harbour the
// crate, inside it the key, and then the lock with the key's slot (the
// shop's hints come with its layout). Also the texts shown when the
// difficulty has switched a button off.

#include <string>

namespace SampleContent
{

// The "unavailable" texts, inside "gameplay".
std::string HintTexts();
// The crate close-up's quest, inside "quests".
std::string HintQuests();
// The harbour's close-ups as places of the navigation graph.
std::string HintNavigation();

} // namespace SampleContent
