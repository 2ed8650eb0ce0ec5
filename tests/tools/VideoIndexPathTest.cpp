#include <gtest/gtest.h>

#include "tests/support/video/TheoraVideoWriter.h"

// The demo finds the index its video maker wrote beside the video only when
// both name it alike: the extension, not the last four characters, goes.
TEST(VideoIndexPath, ReplacesOnlyTheFileNamesExtension)
{
    const struct
    {
        const char* video;
        const char* index;
    } cases[] = {
        {"movie.ogv", "movie.vkf"},       {"clip.x", "clip.vkf"},
        {"d.ir/movie", "d.ir/movie.vkf"}, {"d.ir/movie.ogv", "d.ir/movie.vkf"},
        {"movie", "movie.vkf"},           {"the.clip.theora", "the.clip.vkf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TestSupport::VideoIndexPath(c.video), c.index) << c.video;
}
