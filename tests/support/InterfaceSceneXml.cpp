#include "tests/support/InterfaceSceneXml.h"

namespace TestSupport
{

SceneXml InterfaceSceneXml(const std::string& leaveOut)
{
    SceneXml scene("gui_loaded");
    for (const char* layer : {"window_game_logic_bottom", "window_main_menu_bottom",
                              "window_game_logic_upper", "window_credits", "window_cursor"})
    {
        if (layer != leaveOut)
            scene.Layer(layer, {{"position", "0 0"}, {"size", "0 0"}});
    }
    scene.Layer("menu_button", {{"position", "0 0"}, {"size", "10 10"}, {"maps", "menu_button"}})
        .Animation("move_out", {{"window", {{"position", "0 -200"}}}})
        .Animation("move_back", {{"window", {{"position", "0 0"}}}})
        .Map("menu_button", {{"game_ui_WindowBase/move_out_menu_button", "move_out"},
                             {"game_ui_WindowBase/return_menu_button", "move_back"}});
    return scene;
}

} // namespace TestSupport
