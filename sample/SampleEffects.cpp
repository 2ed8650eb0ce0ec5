/*
 * Writes the two sample particle effects as pyro files, each built by the test fixtures' file
 * writer.
 */
#include "sample/SampleEffects.h"

#include "sample/SampleFiles.h"
#include "tests/support/pyro/PyroFileWriter.h"

namespace SampleContent
{

void WriteSampleEffects(const std::filesystem::path& folder)
{
    // Both effects go in the common particles folder below data\scenes.
    const std::filesystem::path particles = folder / "data" / "scenes" / "common" / "particles";
    WriteBytes(particles / "glow.pyro", TestSupport::MakePyroFile(TestSupport::GlowEffect()));
    WriteBytes(particles / "sparks.pyro", TestSupport::MakePyroFile(TestSupport::SparksEffect()));
}

} // namespace SampleContent
