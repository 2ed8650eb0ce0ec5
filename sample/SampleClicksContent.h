#pragma once

// What clicks in the harbour need: a key lying in the crate close-up that
// opens the lock, the comments when it is tried elsewhere, and the sounds of
// finding, missing and using things.

#include <filesystem>
#include <string>

namespace SampleContent
{

// The key's drop zones for its catalogue entry: the harbour's lock, once.
std::string KeyDropZones();
// Elements for the texts file's "gameplay" element.
std::string ClicksTexts();
// Elements for the audio list's "sounds" element.
std::string ClicksSoundsXml();

// The sounds named by ClicksSoundsXml.
void WriteClicksContent(const std::filesystem::path& folder);

} // namespace SampleContent
