/*
 * Builds the gears puzzle's configuration text from a Config of pin places and gear entries, along
 * with the tray slot places and the pin-to-gear state list. SolvableConfig fills a Config, and
 * ConfigText turns it into XML, leaving out any value equal to the entry before.
 */
#include "tests/support/minigames/GearsContent.h"

#include "tests/support/minigames/MiniGameStateWriter.h"

namespace TestSupport::GearsContent
{

Config SolvableConfig()
{
    Config config;
    config.pins.resize(kPins);
    // Screen x of a centre 100 further: 100 x 0.85333.
    const float step = 85.333f;
    // With k = 6, pin 10 lands at x = 60 + 6 x 85.333, about 572.
    const int chain[] = {0, 1, 4, 5, 7, 9, 10};
    for (int k = 0; k < 7; ++k)
        config.pins[chain[k]] = {60.0f + step * static_cast<float>(k), 300.0f};
    config.pins[2] = {300.0f, 480.0f};
    config.pins[3] = {320.0f, 480.0f};
    config.pins[6] = {500.0f, 480.0f};
    config.pins[8] = {650.0f, 480.0f};
    // The main gears stand on pins 0 and 10 and all five loose gears on pin 2, each with the
    // default pivot 53.
    config.gears = {{0}, {10}, {2}, {2}, {2}, {2}, {2}};
    return config;
}

std::string ConfigText(const Config& config)
{
    // gears_number counts only the loose gears: seven entries give 5, and two or fewer give 0.
    std::string text = "<gears pins_number=\"" + std::to_string(config.pins.size()) +
                       "\" main_gears_number=\"2\" gears_number=\"" +
                       std::to_string(config.gears.size() > 2 ? config.gears.size() - 2 : 0) +
                       "\">\n";
    for (std::size_t i = 0; i < config.pins.size(); ++i)
    {
        text += "  <pin" + std::to_string(i);
        // A pin at the same place as the one before writes no position.
        if (i == 0 || config.pins[i].x != config.pins[i - 1].x ||
            config.pins[i].y != config.pins[i - 1].y)
            text += " position=\"" + std::to_string(config.pins[i].x) + " " +
                    std::to_string(config.pins[i].y) + "\"";
        text += "/>\n";
    }
    for (std::size_t i = 0; i < config.gears.size(); ++i)
    {
        const bool main = i < 2;
        const Entry& entry = config.gears[i];
        // Entries 0 and 1 become main_gear0 and main_gear1, and later entries become gear0
        // onwards.
        text += "  <" + (main ? "main_gear" + std::to_string(i) : "gear" + std::to_string(i - 2));
        // With SolvableConfig, gears 3 to 6 repeat pin 2 and gears 1 to 6 repeat pivot 53, so
        // those attributes appear only where the value changes.
        if (i == 0 || entry.pin != config.gears[i - 1].pin)
            text += " pin=\"" + std::to_string(entry.pin) + "\"";
        if (i == 0 || entry.pivot != config.gears[i - 1].pivot)
            text += " pivot=\"" + std::to_string(entry.pivot) + " " + std::to_string(entry.pivot) +
                    "\"";
        // Only the driver's speed counts; the others are set to 0.
        text += " speed=\"" + std::to_string(i == 0 ? config.speed : 33.0f) + "\"/>\n";
    }
    return text + "</gears>\n";
}

ContentKit::Point TraySlot(int slot)
{
    // Slot 1 gives (20, 20) and slot 5 gives (540, 20).
    return {20.0f + 130.0f * static_cast<float>(slot - 1), 20.0f};
}

std::string PinGears(const std::vector<std::int32_t>& pinGears)
{
    // Hands the list, one entry per pin, to the state writer.
    return MiniGameStateWriter::IntArray(pinGears);
}

} // namespace TestSupport::GearsContent
