#pragma once

// The harbour's words and rewards: a two-phrase intro dialog on the first
// visit, a comment and a score bonus on the story stone, and the comments a
// search's wild misclicking draws.

#include <string>

namespace SampleContent
{

// Texts for the "gameplay" element: the rapid-click comments.
std::string DialogsTexts();
// The harbour's, for the same element: the intro's phrases and the stone's
// comment.
std::string HarbourDialogsTexts();
// Lua appended to the harbour's script after the piece's: its update
// wrapped so the first visit opens with the intro and the stone pays once.
std::string HarbourDialogsScript();
// The story stone's bonus, for the score catalogue.
std::string DialogsScoreEntries();

} // namespace SampleContent
