/*
 * Copies the demo texture pack into the game's data folder, then builds a sprite manager, the pack
 * and a star sprite from it. Update reads the star's hover state, retints it only when that
 * changes, and renders through the manager. While the object lives, SpriteManager::instance points
 * at its own manager.
 */
#include "demo/DemoPackSprite.h"

#include "compat/win32/FileSystem.h"
#include "engine/core/Color.h"
#include "engine/core/FileUtils.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "tools/Sprite2D.h"
#include "tools/SpriteManager.h"
#include "tools/TexturePack.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{
namespace
{

constexpr const char* kFolder = "data\\packs";
const Color kDim{0.45f, 0.45f, 0.55f, 0.8f};
const Color kLit{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

DemoPackSprite::DemoPackSprite(const std::wstring& baseFolder, const Vector2& position)
{
    // The pack is copied under baseFolder, but the TexturePack below opens it through the relative
    // path built from kFolder.
    const std::wstring target = baseFolder + L"\\" + NarrowToWide(kFolder);
    CreateFolderChain(target);
    CopyFolderTo(NarrowToWide(QM_DEMO_PACK_FOLDER), target);

    m_sprites = std::make_unique<GameTools::SpriteManager>();
    // Published before the pack and sprite are made, in case their constructors look up the
    // manager instance.
    GameTools::SpriteManager::instance = m_sprites.get();
    m_pack =
        std::make_unique<GameTools::TexturePack>(std::string(kFolder) + "\\demo_star.gtp", false);
    m_star = std::make_unique<GameTools::Sprite2D>(m_pack.get(), "spin");
    m_star->SetPosition(position);
    // While the demo's dialog is listed modal, the GUI tests only modal
    // controls against the cursor; the sprite leaves the list as it dies.
    GUIManager::instance->AddModal(m_star->GetControl());
    // m_lit starts true, so this first Update dims a star that is not hovered.
    Update();
}

// Tears down in reverse order of construction: the sprite before the pack it draws from, and the
// global instance is cleared before its manager is destroyed.
DemoPackSprite::~DemoPackSprite()
{
    m_star.reset();
    m_pack.reset();
    GameTools::SpriteManager::instance = nullptr;
    m_sprites.reset();
}

void DemoPackSprite::Update()
{
    m_sprites->Update();
    const bool lit = m_star->GetControl()->IsHovered();
    // Only a change of hover state sets a colour, not every frame.
    if (lit != m_lit)
    {
        m_lit = lit;
        m_star->SetColor(lit ? kLit : kDim);
    }
    m_sprites->Render();
}

} // namespace QuillmoraDemo
