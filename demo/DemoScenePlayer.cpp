/*
 * Writes a small scene and its Lua script into the base folder, creates flat-colour shaders for
 * the scene's layers, and plays the scene with its wandering layer animated. The scene's state is
 * restored at construction from a file keyed by a hash of the scene text, and saved there again on
 * destruction. Update advances the player and logs the hovered layer's cursor name whenever it
 * changes.
 */
#include "demo/DemoScenePlayer.h"

#include <functional>
#include <string>
#include <string_view>

#include "compat/win32/FileSystem.h"
#include "demo/DemoContent.h"
#include "engine/core/Color.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneState.h"
#include "tools/DataKeeper.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{

namespace
{

// Relative path; it must name the file the constructor writes under folder.
constexpr const char* kSceneFile = "data\\scenes\\demo_scene.xml";

// Lower middle of the 1024 x 768 screen. Quads start transparent black, so
// every layer names its colour.
constexpr const char* kScene = R"(<demo_scene>
  <layers offset="380 24">
    <panel shader="demo_slate" size="280 170" color="1 1 1 1" cursor="arrow">
      <card_red shader="demo_red" position="20 60" size="90 90" color="1 1 1 1" cursor="look"/>
      <card_green shader="demo_green" position="70 30" size="90 90" color="1 1 1 1" cursor="look"/>
      <secret shader="demo_gold" position="180 80" size="80 70" color="1 1 1 1" cursor="take"
              maps="reveal"/>
      <reveal_button type="button" shader="demo_blue" position="180 20" size="80 40"
                     color="1 1 1 1" cursor="hand"/>
    </panel>
    <caption type="text_label" font="dejavu_sans" text="'Pick up the blue token'"
             position="0 190" size="280 30" typing_time="2.5" text_color="1 1 1 1"/>
    <wanderer shader="demo_gold" position="-60 0" size="30 30" color="1 1 1 1"/>
    <token type="button" shader="demo_blue" position="300 60" size="40 40" color="1 1 1 1"
           cursor="take"/>
  </layers>
  <animations>
    <appear><fade time="0.6" alpha="0 1"/></appear>
    <wander>
      <fade time="3" alpha="0.2 1" loop="1"/>
      <movement speed="80" loop="1">
        <points><point>-60 0</point><point>-60 160</point><point>-20 80</point></points>
      </movement>
    </wander>
    <pick><follow_mouse state="pick"/></pick>
    <drop><follow_mouse state="drop"/></drop>
  </animations>
  <maps><reveal><on event="reveal" animation="appear"/></reveal></maps>
  <scripts><main file_name="demo_scene.lua"/></scripts>
</demo_scene>
)";

// The button's click reaches the scene through its script.
constexpr const char* kScript = R"(function init(p)
  Write('Demo scene: script started')
end

function update(p)
  if p:is_button_pushed('panel/reveal_button') then
    Write('Demo scene: reveal')
    p:fire_event('reveal')
  end
  -- A click picks the token up; the next drops it and it flies home.
  if p:is_button_pushed('token') then
    if p:get_var('token_held') == '1' then
      p:set_var('token_held', '0')
      p:play_animation_on_layer('drop', 'token')
    else
      p:set_var('token_held', '1')
      p:play_animation_on_layer('pick', 'token')
    end
  end
end
)";

} // namespace

// The keeper is made in the initializer list because the body hands it to AddFlatShaders and to
// the player.
DemoScenePlayer::DemoScenePlayer(const std::wstring& folder, ShaderManager& shaders)
    : m_shaders(shaders), m_keeper(std::make_unique<GameTools::DataKeeper>())
{
    // Both files are written before the player is built, since the player is given kSceneFile to
    // play.
    WriteDemoText(folder + L"\\data\\scenes\\demo_scene.xml", kScene);
    WriteDemoText(folder + L"\\data\\scenes\\demo_scene.lua", kScript);
    // The returned textures are kept so the destructor can release them from the texture manager.
    m_textures = AddFlatShaders(m_shaders, *m_keeper,
                                {{"demo_slate", {0.18f, 0.2f, 0.26f, 1.0f}},
                                 {"demo_red", {0.85f, 0.2f, 0.2f, 1.0f}},
                                 {"demo_green", {0.2f, 0.75f, 0.3f, 1.0f}},
                                 {"demo_gold", {0.95f, 0.8f, 0.2f, 1.0f}},
                                 {"demo_blue", {0.25f, 0.4f, 0.9f, 1.0f}}},
                                false);
    m_player = std::make_unique<SceneTools::ScenePlayer>(kSceneFile, *m_keeper, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, false);
    // The scene text gives the secret no hidden flag, so it is hidden here. The 'reveal' event
    // from the script drives the map that plays 'appear' on it.
    m_player->GetLayer("panel/secret")->GetControl()->SetVisible(false);
    m_player->Play();
    // Started after Play, on the layer named in the scene text.
    m_player->PlayAnimationOnLayer("wander", "wanderer");
    // The scene comes back as the last run left it. The file is named after
    // the scene's text: a state saved by another version of the scene would
    // not match its layers.
    m_statePath = folder + L"\\demo_scene_" +
                  std::to_wstring(std::hash<std::string_view>{}(kScene)) + L".scf";
    // Only an existing regular file is loaded; on the first run the scene starts fresh.
    if (compat::GetPathKind(m_statePath) == compat::PathKind::File)
    {
        std::unique_ptr<SceneTools::SceneState> state = m_player->CreateState();
        state->Load(m_statePath);
        // Applied after Play and the wander animation have started, so the restored state
        // overrides that starting setup.
        m_player->LoadState(*state);
    }
}

DemoScenePlayer::~DemoScenePlayer()
{
    // Saved while the player still exists, since the state is created from it.
    std::unique_ptr<SceneTools::SceneState> state = m_player->CreateState();
    m_player->SaveState(*state);
    state->Save(m_statePath);
    // The player goes before its keeper, and the shader textures are released after both.
    m_player.reset();
    m_keeper.reset();
    for (Texture2D* texture : m_textures)
        m_shaders.GetTextureManager().ReleaseTexture(texture);
}

void DemoScenePlayer::Update()
{
    m_player->Update();
    const std::string cursor = m_player->GetHoveredLayerCursor();
    // m_cursor starts empty, so the first log line appears only once a non-empty cursor name is
    // hovered.
    if (cursor != m_cursor)
    {
        m_cursor = cursor;
        MessageManager::instance->Write(L"Scene cursor: '" + NarrowToWide(cursor) + L"'");
    }
}

} // namespace QuillmoraDemo
