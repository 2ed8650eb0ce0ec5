#pragma once

#include <string>

namespace VovizUrozez
{

// Which subscreen of a location was open when it was left: the one that took
// input and its parent, empty when none. Kept with the gameplay's progress.
class SubscreenManagerState
{
public:
    SubscreenManagerState() = default;
    virtual ~SubscreenManagerState();

    std::string currentName;
    std::string parentName;
};

} // namespace VovizUrozez
