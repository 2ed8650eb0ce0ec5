#pragma once

// The close-ups of the loaded location, built from the level entry's
// "subscreens" node (nested to SubscreenInfo::kMaxDepth), their scenes
// started in stages while the location loads. Opens and closes them for the
// game logic, fades them, closes the open one on a click of its close
// controls and saves which one was open.

#include <memory>
#include <string>
#include <vector>

#include "quests/Subscreen.h"
#include "tools/XMLNode.h"

namespace VovizUrozez
{

class SubscreenManagerState;

class SubscreenManager
{
public:
    // Each subscreen lies this many window layers above the one built
    // before it.
    static constexpr std::int32_t kLayerStep = 500;

    // subscreens may be null: a manager without subscreens. Missing scene
    // attributes, layers and nesting past the bound are fatal.
    SubscreenManager(GameTools::XMLNode<char>* subscreens, const std::string& baseFolder,
                     SceneTools::ScenePlayersGroup& scenes, ZephraEngine::GUIWindow* parentWindow);
    virtual ~SubscreenManager();

    SubscreenManager(const SubscreenManager&) = delete;
    SubscreenManager& operator=(const SubscreenManager&) = delete;

    // Starts the next subscreen's scene; true once all have been started.
    bool LoadNext();
    void Update(bool inputBlocked);
    Subscreen* FindSubscreen(const std::string& name) const;
    // The name of the subscreen showing that scene, else empty.
    std::string GetSubscreenName(const SceneTools::ScenePlayer& player) const;
    // An unknown name is fatal. The subscreen open before stays open.
    void OpenSubscreen(const std::string& name);
    void CloseSubscreen(Subscreen& subscreen);
    void CloseAll();
    // In every subscreen scene that defines it, in list order.
    void CallScriptFunction(const std::string& function);
    void SaveState(SubscreenManagerState& state) const;
    // Names the location lacks (an outdated save) are logged and nothing
    // of the record is opened.
    void LoadState(const SubscreenManagerState& state);

    const std::vector<std::unique_ptr<Subscreen>>& GetSubscreens() const { return m_subscreens; }
    Subscreen* GetCurrent() const { return m_current; }
    void SetCurrent(Subscreen* subscreen) { m_current = subscreen; }
    bool IsCloseAllowed() const { return m_closeAllowed; }
    void SetCloseAllowed(bool allowed) { m_closeAllowed = allowed; }

private:
    void Build(GameTools::XMLNode<char>& node, const std::string& baseFolder, Subscreen* parent,
               int depth, SceneTools::ScenePlayersGroup& scenes,
               ZephraEngine::GUIWindow* parentWindow);
    static void CallIfDefined(const Subscreen& subscreen, const std::string& function);

    std::vector<std::unique_ptr<Subscreen>> m_subscreens;
    Subscreen* m_current = nullptr;
    std::size_t m_loadIndex = 0;
    bool m_closeAllowed = true;
    std::int32_t m_layerCounter = 0;
};

} // namespace VovizUrozez
