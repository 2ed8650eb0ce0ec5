#pragma once

// The score catalogue of a location: the bonus kinds of "score.xml", the
// pop-up displacement of "score_settings.xml", and the ids of the score
// bonuses already given (kept by the profile between visits).

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Vector2.h"
#include "game/ContentNames.h"
#include "game/logic/ScoreEntry.h"

namespace TheGame
{

class ScoreManager
{
public:
    static constexpr const char* kScoreFile = Content::kScoreList;
    static constexpr const char* kSettingsFile = Content::kScoreSettings;

    // A script's change of an entry; an empty text leaves its field alone.
    struct ChangeRequest
    {
        std::string name;
        std::string points;
        std::string type;
        std::string icon;
        std::string flag;
    };

    // Reads both files; a missing or broken one ends the program with its
    // error's message, as does a "popup_displacement" without "value".
    ScoreManager();
    ~ScoreManager();

    ScoreManager(const ScoreManager&) = delete;
    ScoreManager& operator=(const ScoreManager&) = delete;

    // An unknown name ends the program.
    ScoreEntry& GetEntry(const std::string& name);
    // Adds the entry when it is missing (a plate of 0 points).
    void ChangeEntry(const ChangeRequest& request);

    // Points text as the catalogue and the scripts give it: only a plain
    // unsigned decimal that fits 32 bits counts; anything else is 0, with a
    // warning naming the entry.
    static std::uint32_t ReadPoints(const std::string& text, const std::string& entryName);

    const std::map<std::string, std::unique_ptr<ScoreEntry>>& GetEntries() const
    {
        return m_entries;
    }
    std::set<std::string>& GetGivenBonusIds() { return m_givenBonusIds; }
    const std::set<std::string>& GetGivenBonusIds() const { return m_givenBonusIds; }
    const ZephraEngine::Vector2& GetPopupDisplacement() const { return m_popupDisplacement; }

private:
    void LoadScores();
    void LoadSettings();

    std::map<std::string, std::unique_ptr<ScoreEntry>> m_entries;
    std::set<std::string> m_givenBonusIds;
    ZephraEngine::Vector2 m_popupDisplacement{0.0f, 0.0f};
};

} // namespace TheGame
