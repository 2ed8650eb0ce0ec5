/*
 * Makes the circuit-game test content: a two-level field whose stray note element is ignored, and
 * a saved state packed as a length-prefixed byte blob.
 */
#include "tests/support/minigames/CircuitContent.h"

#include "tests/support/minigames/MiniGameStateWriter.h"

namespace TestSupport::CircuitContent
{

std::string TwoLevelField()
{
    // Document order gives the solution order; x from 1 on the left, y from
    // 5 at the top row.
    return "<field>\n"
           "  <level level=\"1\">\n"
           "    <cell x=\"1\" y=\"5\" number=\"4\"/>\n"
           "    <cell x=\"3\" y=\"3\" number=\"0\"/>\n"
           "    <cell x=\"2\" y=\"5\" number=\"1\"/>\n"
           "    <note text=\"ignored\"/>\n"
           "    <h x=\"1\" y=\"5\"/><v x=\"1\" y=\"5\"/><v x=\"2\" y=\"5\"/><h x=\"1\" y=\"4\"/>\n"
           "  </level>\n"
           "  <level level=\"2\">\n"
           "    <cell x=\"1\" y=\"1\" number=\"3\"/>\n"
           "    <h x=\"1\" y=\"1\"/><h x=\"2\" y=\"1\"/><v x=\"1\" y=\"1\"/><v x=\"3\" y=\"1\"/>\n"
           "    <h x=\"1\" y=\"0\"/><h x=\"2\" y=\"0\"/>\n"
           "  </level>\n"
           "</field>\n";
}

std::string Blob(const std::string& bytes)
{
    // The blob is its byte count as a little-endian int32, followed by the bytes themselves.
    return MiniGameStateWriter::IntArray(static_cast<std::int32_t>(bytes.size()), {}) + bytes;
}

std::string CircuitState(std::int32_t phase, std::int32_t level,
                         const std::vector<std::int32_t>& litLamps, std::int32_t replayStep)
{
    // There are sixty lamp flags of one byte each, and every listed lamp is set to 1, so lamp
    // numbers must lie in 0–59.
    std::string flags(60, '\0');
    for (const std::int32_t lamp : litLamps)
        flags[static_cast<std::size_t>(lamp)] = 1;
    // IntArray without values is the bare little-endian int32.
    const auto put = [](std::int32_t value) { return MiniGameStateWriter::IntArray(value, {}); };
    // The state holds phase, level, the 60 flag bytes and the replay step, 72 bytes in all, so the
    // blob is 76 bytes with its count.
    return Blob(put(phase) + put(level) + flags + put(replayStep));
}

} // namespace TestSupport::CircuitContent
