#pragma once

#include <functional>
#include <string>

// The text of the FatalError that action raises, or "(no fatal)".
std::wstring FatalText(const std::function<void()>& action);
