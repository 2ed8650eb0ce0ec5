// Clicks on the scene that takes them: a hidden object found or missed, an
// item picked up, a comment, a close-up, the item in hand used on a drop
// zone, and the layer's own travel or script; then what the inventory does
// with the item in hand.

#include <memory>
#include <string>
#include <string_view>

#include "game/logic/GameLogic.h"
#include "game/logic/GroupsDisplayList.h"
#include "game/logic/HoItemFly.h"
#include "game/logic/UI.h"
#include "quests/Group.h"
#include "quests/GroupManager.h"
#include "quests/RapidClickManager.h"
#include "quests/SubscreenManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

namespace TheGame
{

std::string ScriptFunctionName(std::string_view prefix, std::string_view path)
{
    std::string name(prefix);
    name.reserve(prefix.size() + path.size());
    for (const char c : path)
    {
        if (c == '/')
            name += "___";
        else
            name += c;
    }
    return name;
}

std::string GameLogic::SceneNameOf(const SceneTools::ScenePlayer& scene) const
{
    if (m_subscreens != nullptr)
    {
        std::string name = m_subscreens->GetSubscreenName(scene);
        if (!name.empty())
            return name;
    }
    return m_place;
}

void GameLogic::SetCollectedMark(const std::string& sceneName, const SceneTools::SceneLayer& layer)
{
    // A mark a script set already is kept.
    std::string& mark =
        m_variables->GetOrCreateVar("_collected-" + sceneName + "-" + layer.GetPath());
    if (mark.empty())
        mark = "1";
}

void GameLogic::ClearRapidClicks()
{
    if (m_rapidClicks == nullptr)
        return;
    m_rapidClicks->SetRapid(false);
    m_rapidClicks->ClearMisses();
}

void GameLogic::PlayClickSound(const std::string& name) const
{
    if (m_sounds != nullptr)
        m_sounds->PlaySound(name, false, 0.0f);
}

void GameLogic::CollectHiddenObjectItem(SceneTools::SceneLayer& layer,
                                        SceneTools::ScenePlayer& scene)
{
    VovizUrozez::Group* group =
        m_groups != nullptr ? m_groups->FindGroupOfItem(layer.GetName()) : nullptr;
    GroupTitle* title = nullptr;
    if (group != nullptr && m_ui != nullptr && m_ui->GetItemsList() != nullptr)
        title = m_ui->GetItemsList()->FindTitle(*group);
    if (title != nullptr && layer.GetSprite() != nullptr && m_dataKeeper != nullptr)
    {
        m_itemFlies.push_back(std::make_unique<HoItemFly>(m_sounds, scene, *m_dataKeeper, *group,
                                                          *title, layer, m_scenesWindow));
    }
    else if (GameTools::Sprite2D* sprite = layer.GetSprite(); sprite != nullptr)
    {
        // Nowhere to fly to (the list shows only the first group): the item
        // leaves the scene at once, as a landed fly leaves it.
        sprite->SetAlpha(0.0f);
        sprite->GetControl()->SetAlpha(0.0f);
    }
    ClearRapidClicks();
    SetCollectedMark(SceneNameOf(scene), layer);
    PlayClickSound("sounds/ho_good_click");
}

} // namespace TheGame
