#pragma once

// What clicks in the harbour need: a key lying in the crate close-up that
// opens the lock and the comments when it is tried elsewhere.

#include <string>

namespace SampleContent
{

// The key's drop zones for its catalogue entry: the harbour's lock, once.
std::string KeyDropZones();
// Elements for the texts file's "gameplay" element.
std::string ClicksTexts();

} // namespace SampleContent
