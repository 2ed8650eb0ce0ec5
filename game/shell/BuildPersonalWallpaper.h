#pragma once

#include <cstdint>
#include <string>

namespace TheGame
{

class GameHandlerGameExtras;

// Draws the configured text (with the current profile's names) onto the
// wallpaper picture and writes it as <product folder>\Wallpaper\image.bmp.
// The path written, or empty when there is no such folder or a file could
// not be read or written (logged).
std::wstring BuildPersonalWallpaper(const std::wstring& picture, const std::wstring& config,
                                    GameHandlerGameExtras& extras, std::uint32_t sizeIndex);

} // namespace TheGame
