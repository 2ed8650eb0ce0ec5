/*
 * Builds the test interface scene on one SceneXml, layer by layer: the five container layers, the
 * guide window with its chapter buttons, text labels, icons and arrows, then the options window
 * through AddOptionsWindow, and last the menu button with two animations and an event map that
 * ties events to them. The same leaveOut string goes to both the container loop and
 * AddOptionsWindow, so one name can drop either a container layer or an options control.
 */
#include "tests/support/InterfaceSceneXml.h"

#include <string>

#include "tests/support/OptionsWindowXml.h"

namespace TestSupport
{

SceneXml InterfaceSceneXml(const std::string& leaveOut)
{
    SceneXml scene("gui_loaded");
    for (const char* layer : {"window_game_logic_bottom", "window_main_menu_bottom",
                              "window_game_logic_upper", "window_credits", "window_cursor"})
    {
        // layer is a const char* compared with a std::string, so the test is by content; any of
        // the five whose name differs from leaveOut is kept.
        if (layer != leaveOut)
            scene.Layer(layer, {{"position", "0 0"}, {"size", "0 0"}});
    }
    // The guide window's controls, which the guide screen binds in the
    // first frame.
    scene.Layer("window_strategy", {{"position", "0 0"}, {"size", "1024 768"}});
    for (int n = 0; n < 3; ++n)
    {
        const std::string button = "window_strategy/chapters_menu/button_" + std::to_string(n);
        // Buttons stack downward 80 apart at x 312: button_0 at y 480, button_1 at 400, button_2
        // at 320.
        scene.Layer(button, {{"type", "button"},
                             {"position", "312 " + std::to_string(480 - n * 80)},
                             {"size", "400 60"}});
        scene.Layer(button + "/text", {{"type", "text_label"}, {"size", "400 60"}});
    }
    for (const char* label : {"common_text", "common_text_full", "pages/text"})
        scene.Layer(std::string("window_strategy/inner_menu/") + label,
                    {{"type", "text_label"}, {"size", "300 100"}});
    // Icons sit 210 apart from x 140 (140, 350, 560, 770), each 202 wide, so neighbours leave an
    // 8-unit gap.
    for (int n = 0; n < 4; ++n)
        scene.Layer("window_strategy/inner_menu/icon_" + std::to_string(n),
                    {{"position", std::to_string(140 + n * 210) + " 300"}, {"size", "202 146"}});
    for (const char* button : {"inner_menu/arrow_left", "inner_menu/arrow_right", "button_back"})
        scene.Layer(std::string("window_strategy/") + button,
                    {{"type", "button"}, {"size", "48 48"}});
    // The options window's, which the in-game options screen binds then.
    AddOptionsWindow(scene, leaveOut);
    // The calls chain on the returned layer: move_out shifts the button to y -200, move_back
    // returns it to 0, and the map binds each named WindowBase event to one of the two.
    scene.Layer("menu_button", {{"position", "0 0"}, {"size", "10 10"}, {"maps", "menu_button"}})
        .Animation("move_out", {{"window", {{"position", "0 -200"}}}})
        .Animation("move_back", {{"window", {{"position", "0 0"}}}})
        .Map("menu_button", {{"game_ui_WindowBase/move_out_menu_button", "move_out"},
                             {"game_ui_WindowBase/return_menu_button", "move_back"}});
    return scene;
}

} // namespace TestSupport
