#pragma once

// The four names a video player is made from; any may be empty.

#include <string>

namespace GameTools
{

struct VideoPlayerFiles
{
    // A video ("ogv"), or a still picture whose alpha comes from alphaFile.
    std::string colourFile;
    // An alpha video; equal to colourFile when the alpha is the right half
    // of the colour video.
    std::string alphaFile;
    // An 8-bit grey picture that scales the alpha.
    std::string maskFile;
    // The sound track, played through the sound catalogue.
    std::string soundName;
};

} // namespace GameTools
