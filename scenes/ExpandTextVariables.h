#pragma once

// Fills "#name#" markers in a label's text with scene variables. The first
// pair of "#" names a variable; both "#" go, and every occurrence of the name
// in the text, compared without regard to case, becomes the variable's value
// ("" when missing); then the next pair. Markers and names come only from the
// text as given: inserted values are never searched, and a pair that encloses
// an inserted value only loses its two "#". So "#x# and #x#" with x = "5"
// reads "5 and 5", and a value holding "#x#" (or a cycle of names) is shown
// as it is instead of expanding forever.

#include <string>
#include <string_view>

namespace SceneTools
{

class SceneVariableManager;

std::wstring ExpandTextVariables(std::wstring_view text, const SceneVariableManager& variables);

} // namespace SceneTools
