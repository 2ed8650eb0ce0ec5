/*
 * Adds the options window's layers to a SceneXml: a 1024 by 768 root and, under its controls path,
 * sliders with thumb children, check boxes and buttons. One row counter places the sliders and
 * check boxes from the top down. Leaving a control out does not move the others. An empty leaveOut
 * matches no name, so every control is added.
 */
#include "tests/support/OptionsWindowXml.h"

namespace TestSupport
{

void AddOptionsWindow(SceneXml& scene, const std::string& leaveOut)
{
    const std::string controls = "window_options/controls/";
    scene.Layer("window_options", {{"position", "0 0"}, {"size", "1024 768"}});
    int row = 0;
    for (const char* slider :
         {"slider_music", "slider_environment", "slider_sound", "slider_voice"})
    {
        // row advances before the leaveOut check, so a dropped slider keeps its slot; the sliders
        // sit at y 560, 500, 440 and 380.
        const std::string y = std::to_string(560 - 60 * row++);
        if (slider == leaveOut)
            continue;
        scene.Layer(controls + slider, {{"type", "slider"},
                                        {"position", "432 " + y},
                                        {"size", "300 30"},
                                        {"toddler", "./thumb"},
                                        {"toddler_min_position", "0 -5"},
                                        {"toddler_max_position", "276 -5"}});
        // The thumb is the child that the slider's "./thumb" attribute refers to; it is dropped
        // together with its slider.
        scene.Layer(controls + slider + "/thumb",
                    {{"type", "button"}, {"position", "0 -5"}, {"size", "24 40"}});
    }
    for (const char* box :
         {"fullscreen_check_box", "widescreen_check_box", "custom_cursor_check_box"})
    {
        // The check boxes continue the same counter, at y 320, 260 and 200.
        const std::string y = std::to_string(560 - 60 * row++);
        if (box != leaveOut)
            scene.Layer(controls + box,
                        {{"type", "check_box"}, {"position", "312 " + y}, {"size", "400 40"}});
    }
    for (int n = 0; n < 3; ++n)
    {
        const std::string button = "button_" + std::to_string(n);
        // The buttons share one row at y 60, at x 282, 442 and 602.
        if (button != leaveOut)
            scene.Layer(controls + button, {{"type", "button"},
                                            {"position", std::to_string(282 + 160 * n) + " 60"},
                                            {"size", "140 44"}});
    }
}

} // namespace TestSupport
