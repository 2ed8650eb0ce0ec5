#pragma once

#include <string>
#include <vector>

namespace VovizUrozez
{

class LocationNode;
class Transition;

// Locations from a start to a destination (not owned).
class NavigationPath
{
public:
    NavigationPath() = default;
    virtual ~NavigationPath() = default;

    NavigationPath(const NavigationPath&) = default;
    NavigationPath& operator=(const NavigationPath&) = default;

    // The names joined by " -> ".
    std::wstring ToString() const;
    // Along consecutive pairs, the first locked way between them, or null.
    Transition* FindLockedTransition() const;
    // The way from the first location to the second; null below two.
    Transition* GetFirstTransition() const;

    std::vector<LocationNode*>& GetLocations() { return m_locations; }
    const std::vector<LocationNode*>& GetLocations() const { return m_locations; }

private:
    std::vector<LocationNode*> m_locations;
};

} // namespace VovizUrozez
