#pragma once

// The score of a location. Its own issue builds it; the game logic calls
// only what is declared here and holds none until then.

namespace TheGame
{

class Profile;

class ScoreManager
{
public:
    virtual ~ScoreManager() = default;

    // The bonus ids granted so far replace the profile's set.
    virtual void SaveGrantedBonuses(Profile& profile) const = 0;
    virtual void LoadGrantedBonuses(const Profile& profile) = 0;
};

} // namespace TheGame
