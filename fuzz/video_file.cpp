// Opens the input as an Ogg Theora video, decodes it to the end, seeks back
// and forth and converts every frame as the player would. Anything but a
// Theora stream must be refused with Error; nothing may read or write out of
// bounds or hang.

#include <cstdint>
#include <vector>

#include "engine/core/Error.h"
#include "fuzz/FuzzFile.h"
#include "tools/VideoFile.h"
#include "tools/VideoFrameConverter.h"
#include "tools/VideoPlayer.h"

using namespace GameTools;

namespace
{

void ConvertFrame(const VideoFile& video)
{
    if (!video.HasFrame())
        return;
    const std::uint32_t width = VideoPlayer::TextureSide(video.GetWidth());
    const std::uint32_t height = VideoPlayer::TextureSide(video.GetHeight());
    std::vector<std::uint8_t> texture(std::size_t(width) * height * 4);
    VideoFrameSources sources;
    sources.colour = &video.GetPlanes();
    sources.alpha = &video.GetPlanes();
    VideoFrameConverter::Convert(sources, video.GetWidth(), video.GetHeight(), texture.data(),
                                 width);
    sources.alpha = nullptr;
    VideoFrameConverter::Convert(sources, video.GetWidth(), video.GetHeight(), texture.data(),
                                 width);
    sources.alphaInSameFile = true;
    VideoFrameConverter::Convert(sources, video.GetWidth(), video.GetHeight(), texture.data(),
                                 width);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseRootFileManager();
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    try
    {
        VideoFile video(file.ContentName());
        if (video.GetWidth() > VideoFile::kMaxSide || video.GetHeight() > VideoFile::kMaxSide)
            __builtin_trap();
        video.Start();
        for (int step = 0; step < 10000 && video.Decode(false, 0.25 * step); ++step)
            ConvertFrame(video);
        for (double time : {0.5, 0.0, 3.0})
        {
            video.Seek(time);
            ConvertFrame(video);
            video.Start();
            if (video.Decode(true, time))
                ConvertFrame(video);
        }
        video.Close();
        video.Decode(true, 1.0);
    }
    catch (const ZephraEngine::Error&)
    {
    }
    return 0;
}
