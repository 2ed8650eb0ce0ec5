// The frame's steps that reward the player: achievements the scripts report,
// score bonuses popping up at the cursor or a layer, and score plates handed
// to the interface scripts one at a time. Bonus and plate ids count once per
// profile and gameplay, across visits.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/logic/BonusPlateQueue.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GameLogicVariableManager.h"
#include "game/logic/PlayCommandReaders.h"
#include "game/logic/PopupItemsManager.h"
#include "game/logic/ScoreManager.h"
#include "game/logic/UI.h"
#include "game/shell/Profile.h"
#include "game/shell/PublishState.h"
#include "quests/Achievement.h"
#include "quests/AchievementManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;

namespace TheGame
{

namespace
{

using Vars = GameLogicVariableManager;

// The numbers the scripts report themselves, in the order they are taken;
// "04" is the morphing objects' and "10" the sum of all the others.
constexpr const char* kReportedAchievements[] = {"01", "02", "03", "05", "06",
                                                 "07", "08", "09", "11", "12"};
// The names as the achievement manager holds them; the sum is granted by CheckAllAchievements, and
// the morphing one through its own command, not through the script reports.
constexpr const char* kAllAchievements = "achievment_10";
constexpr const char* kMorphingAchievement = "achievment_04";
// The profile keeps ids, names and icons with a one-byte length.
constexpr std::size_t kMaxSavedText = 254;

// Writes nothing while no message manager exists, so such errors are then dropped without a trace.
void LogError(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(text, MESSAGE_ERROR);
}

// False, with an error line, for a text the profile could not save.
bool FitsProfile(const std::string& text, const wchar_t* what, const std::string& bonus)
{
    // A text of exactly 254 bytes still passes and one of 255 fails; the bonus name in the error
    // line is cut to the same 254 bytes, so that line stays bounded too.
    if (text.size() <= kMaxSavedText)
        return true;
    LogError(L"Score bonus '" + NarrowToWide(bonus.substr(0, kMaxSavedText)) +
             L"' is not given: its " + what + L" has " + std::to_wstring(text.size()) +
             L" bytes, the profile keeps at most " + std::to_wstring(kMaxSavedText));
    return false;
}

void SetUnsigned(std::string& variable, std::uint32_t value)
{
    // Sixteen chars hold any 32-bit value, whose largest, 4294967295, has ten digits; to_chars
    // writes no terminator, so the view ends at written.ptr.
    char text[16];
    const std::to_chars_result written = std::to_chars(std::begin(text), std::end(text), value);
    PublishState(variable, std::string_view(text, written.ptr));
}

} // namespace

// Binds the variables once and keeps pointers to them, which the frame's steps read through; slot
// i of both arrays belongs to kReportedAchievements[i], so "01" yields "_achievment_01" and
// "_achievment_01_id".
void GameLogic::BindRewardVariables()
{
    for (std::size_t i = 0; i < std::size(kReportedAchievements); ++i)
    {
        const std::string name = std::string("_achievment_") + kReportedAchievements[i];
        m_achievementReports[i] = &m_variables->GetOrCreateVar(name);
        m_achievementKeys[i] = &m_variables->GetOrCreateVar(name + "_id");
    }
    // "04" has only a key here: its report comes in through the MORPHING_OBJECT_COLLECTED command
    // instead.
    m_morphingKey = &m_variables->GetOrCreateVar("_achievment_04_id");
    m_allAchievementsReceived = &m_variables->GetOrCreateVar("_all_achievements_received");
    m_newAchievementsState = &m_variables->GetOrCreateVar("_new_achievements_state");
    m_totalScore = &m_variables->GetOrCreateVar("TOTAL_SCORE");
    // Null when the manager has no sum achievement; CheckAllAchievements then recounts on every
    // call.
    m_allAchievements = m_achievements->FindAchievement(kAllAchievements);
}

void GameLogic::CheckAllAchievements()
{
    // TOTAL_SCORE is bound last among the variables, so its pointer tells whether binding has run.
    if (m_totalScore == nullptr)
        BindRewardVariables();
    // With no change since the last count, the count and its step would
    // come out the same.
    if (m_allAchievements == nullptr || m_achievements->GetRevision() != m_countedRevision)
    {
        const auto& achievements = m_achievements->GetAchievements();
        const auto received =
            std::count_if(achievements.begin(), achievements.end(),
                          [](const auto& achievement) { return achievement->IsReceived(); });
        // All but one received triggers progress on the sum, e.g. 11 of 12; the count does not
        // check which one is missing. An empty list is skipped, as size() - 1 would wrap round to
        // the largest size_t.
        if (!achievements.empty() && static_cast<std::size_t>(received) == achievements.size() - 1)
            m_achievements->SetProgress(kAllAchievements, "");
        // Read after SetProgress, so a change made by that call does not force another count next
        // frame.
        m_countedRevision = m_achievements->GetRevision();
    }
    // Set to "1" on every call once the sum is received; nothing here clears it.
    if (m_allAchievements != nullptr && m_allAchievements->IsReceived())
        *m_allAchievementsReceived = "1";
}

// A target of zero or more marks a counted achievement, advanced with the key; a negative one is
// received once under its key, which must fit kMaxNameLength.
void GameLogic::ReceiveAchievements()
{
    for (std::size_t i = 0; i < std::size(kReportedAchievements); ++i)
    {
        std::string& report = *m_achievementReports[i];
        if (report.empty()) [[likely]]
            continue;
        const std::string name = std::string("achievment_") + kReportedAchievements[i];
        const std::string& key = *m_achievementKeys[i];
        VovizUrozez::Achievement* achievement = m_achievements->FindAchievement(name);
        if (achievement == nullptr)
            MessageManager::instance->Abort(L"ReceiveAchievement: Cannot find achievement '" +
                                            NarrowToWide(name) + L"'");
        if (achievement->GetTarget() >= 0)
            m_achievements->SetProgress(name, key);
        else if (key.size() > VovizUrozez::AchievementManager::kMaxNameLength)
            LogError(L"Achievement '" + NarrowToWide(name) + L"' is not received: its key has " +
                     std::to_wstring(key.size()) + L" bytes, keys hold at most " +
                     std::to_wstring(VovizUrozez::AchievementManager::kMaxNameLength));
        else
            // An empty key too is kept once, so a repeated report adds nothing.
            achievement->Receive(key);
        // Cleared in every branch, the rejected key included, so an overlong key is logged once
        // rather than every frame.
        report.clear();
    }
    std::string& morphing = Command(Vars::MORPHING_OBJECT_COLLECTED);
    if (!morphing.empty()) [[unlikely]]
    {
        // The states string is refreshed at once, so scripts see the morphing progress this frame.
        m_achievements->SetProgress(kMorphingAchievement, *m_morphingKey);
        morphing.clear();
        *m_newAchievementsState = m_achievements->GetStatesString();
    }
}

void GameLogic::PublishAchievementStates()
{
    // The states string is rebuilt only when the revision moves; otherwise the cached copy is
    // reused.
    const std::uint64_t revision = m_achievements->GetRevision();
    if (revision != m_publishedRevision) [[unlikely]]
    {
        m_publishedStates = m_achievements->GetStatesString();
        m_publishedRevision = revision;
    }
    // Copied each frame, as a script may have written the variable since.
    *m_newAchievementsState = m_publishedStates;
}

void GameLogic::AddToTotalScore(std::uint32_t points)
{
    // Saturated where the signed and the unsigned reading of the profile's
    // total still agree.
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    // An int32 plus a uint32 always fits in int64, so the sum itself cannot overflow: 2147483600 +
    // 100 gives 2147483700, stored as 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(m_profile->score) + points;
    m_profile->score = static_cast<std::int32_t>(std::min(sum, kMost));
}

void GameLogic::PublishTotalScore()
{
    // Published as decimal digits without a sign.
    SetUnsigned(*m_totalScore, static_cast<std::uint32_t>(m_profile->score));
}

void GameLogic::UpdateScore()
{
    if (m_score == nullptr || m_ui == nullptr)
        return;
    ScoreManager& score = *m_score;
    std::vector<SceneTools::SceneLayer*> layers;
    // Each k is one slot of the bonus command family; a slot may carry a layer, a position text
    // and a bonus name.
    for (std::int32_t k = 0; k < GameLogicVariableManager::kFamilySize; ++k)
    {
        std::string& layerName = m_playCommands->Get(Vars::ADD_BONUS_LAYER_0, k);
        std::string& positionText = m_playCommands->Get(Vars::ADD_BONUS_POS_0, k);
        std::string& bonus = m_playCommands->Get(Vars::ADD_BONUS_0, k);
        if (layerName.empty() && positionText.empty() && bonus.empty()) [[likely]]
            continue;
        // Asked only for a bonus: most frames have none.
        const Vector2 cursor = GUIManager::instance != nullptr
                                   ? GUIManager::instance->GetCursorPosition()
                                   : Vector2{0.0f, 0.0f};
        // The position is taken in order of rising precedence: cursor plus the popup displacement,
        // then the layer's, then an explicit position text.
        Vector2 position = cursor + score.GetPopupDisplacement();
        if (!layerName.empty())
        {
            // A layer name that matches nothing aborts the scene.
            if (m_currentScene->GetLayers().FindLayersByName(layerName, layers) == 0)
                MessageManager::instance->Abort(L"Score popup layer not found:" +
                                                NarrowToWide(layerName));
            // Below the middle of the layer's picture.
            const SceneTools::SceneLayer& layer = *layers.front();
            // A sprite wins over a control; with neither, the cursor position stands. A sprite at
            // (100, 50) sized (40, 20) gives (120, 70), the middle of its bottom edge.
            if (const GameTools::Sprite2D* sprite = layer.GetSprite(); sprite != nullptr)
            {
                const Vector2 size = sprite->GetControl()->GetSize();
                position = sprite->GetAbsolutePosition() + Vector2{size.x / 2.0f, size.y};
            }
            else if (const GUIWindow* control = layer.GetControl(); control != nullptr)
            {
                const Vector2 size = control->GetSize();
                position = control->GetAbsolutePosition() + Vector2{size.x / 2.0f, size.y};
            }
            layerName.clear();
        }
        if (!positionText.empty())
        {
            position = ReadBonusPosition(positionText);
            positionText.clear();
        }
        // A layer or a position without a bonus is used up and cleared, and nothing is shown.
        if (bonus.empty())
            continue;
        const std::string& id = m_playCommands->Get(Vars::ADD_BONUS_ID_0, k);
        // An empty id is an id like any other: after one bonus without an id, later ones without
        // an id are skipped.
        if (score.GetGivenBonusIds().count(id) == 0 && FitsProfile(id, L"id", bonus))
        {
            const ScoreEntry& entry = score.GetEntry(bonus);
            // Without addScore the popup still shows the points, but the total stays as it was.
            if (entry.addScore)
                AddToTotalScore(entry.points);
            m_ui->GetPopupItems().ShowPopupLayer(m_ui->GetScene(), position, entry.points);
            score.GetGivenBonusIds().insert(id);
        }
        // Cleared whether or not the bonus was given, so a repeated id is dropped, not retried;
        // the id variable is left as it is.
        bonus.clear();
    }
    // The plates' step, next in the frame, publishes the total.
}

void GameLogic::UpdatePlates()
{
    // Made and released with the score manager.
    if (m_score == nullptr || m_plates == nullptr)
        return;
    // The five change variables are read together, keyed by the name, and all are cleared once the
    // entry is changed.
    if (std::string& name = Command(Vars::CHANGE_SCORE_NAME); !name.empty()) [[unlikely]]
    {
        std::string& points = Command(Vars::CHANGE_SCORE_POINTS);
        std::string& type = Command(Vars::CHANGE_SCORE_TYPE);
        std::string& icon = Command(Vars::CHANGE_SCORE_ICON);
        std::string& flag = Command(Vars::CHANGE_SCORE_FLAG);
        m_score->ChangeEntry({name, points, type, icon, flag});
        for (std::string* value : {&name, &points, &type, &icon, &flag})
            value->clear();
    }
    for (std::int32_t k = 0; k < GameLogicVariableManager::kFamilySize; ++k)
    {
        std::string& plate = m_playCommands->Get(Vars::ADD_PLATE_BONUS_0, k);
        if (plate.empty()) [[likely]]
            continue;
        const std::string& id = m_playCommands->Get(Vars::ADD_PLATE_BONUS_ID_0, k);
        // A plate is queued only if its id was not given yet, and only when its id, name and icon
        // all fit the profile; the slot is cleared either way.
        if (!m_plates->IsPlateGiven(id))
        {
            const ScoreEntry& entry = m_score->GetEntry(plate);
            if (FitsProfile(id, L"id", plate) && FitsProfile(plate, L"name", plate) &&
                FitsProfile(entry.iconName, L"icon", plate))
                m_plates->Push(plate, entry.iconName, entry.points, entry.addScore, id);
        }
        plate.clear();
    }
    // The interface scripts clear BONUS_PLATE_NAME when they are done with a plate, so only one
    // plate is handed over at a time.
    if (Command(Vars::BONUS_PLATE_NAME).empty())
    {
        if (std::unique_ptr<BonusPlate> shown = m_plates->PopFront())
        {
            // Points count when a plate is shown, not when it is queued.
            if (shown->addScore)
                AddToTotalScore(shown->points);
            Command(Vars::BONUS_PLATE_NAME) = shown->name;
            Command(Vars::BONUS_PLATE_ICON) = shown->iconName;
            SetUnsigned(Command(Vars::BONUS_PLATE_SCORE), shown->points);
        }
    }
    // Published every frame, so it also carries what UpdateScore added earlier in the frame.
    PublishTotalScore();
}

} // namespace TheGame
