#pragma once

// The shell's resource keeper: the resources of the shell's lists, up to two
// small logo pictures with their click rectangles, and the inventory
// description parsed when loading finishes. Lists only play needs may wait
// in the queue until LoadQueued.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/ContentNames.h"
#include "tools/DataKeeper.h"
#include "tools/XMLNode.h"

namespace TheGame
{

class GameData : public GameTools::DataKeeper
{
public:
    static constexpr int kSmallLogos = 2;
    static constexpr const char* kInventoryFile = Content::kItemCatalogue;

    struct SmallLogo
    {
        // Registered in the keeper, not owned.
        ZephraEngine::Shader* shader = nullptr;
        ZephraEngine::Vector2 minPoint{-10000.0f, -10000.0f};
        ZephraEngine::Vector2 maxPoint{-10000.0f, -10000.0f};
        std::string link;
    };

    // Registers the small logos found.
    GameData();
    ~GameData() override;

    // Parses the inventory description at step 101 or when loading at once;
    // a file error aborts.
    bool FinishLoading(std::uint32_t step) override;
    // Loads what is queued at once and parses the inventory description,
    // once; the keeper then counts as completely loaded.
    void LoadQueued();

    const std::vector<std::unique_ptr<SmallLogo>>& GetSmallLogos() const { return m_smallLogos; }
    GameTools::XMLNode<char>* GetInventoryDocument() const { return m_inventory.get(); }

private:
    void AddSmallLogo(int index);

    std::vector<std::unique_ptr<SmallLogo>> m_smallLogos;
    std::unique_ptr<GameTools::XMLNode<char>> m_inventory;
    bool m_queuedLoaded = false;
};

} // namespace TheGame
