#pragma once

// The demo's paragraph: a wrapped, centred label with one coloured run.

#include <memory>
#include <string>

#include "engine/core/Vector2.h"

namespace ZephraEngine
{
class Camera;
class GUIFontManager;
class GUITextLabel;
} // namespace ZephraEngine

namespace QuillmoraDemo
{

// A top-level label at position of size (x: the wrapping width) in font
// fontName of fonts, drawn with guiCamera: a few lines centred both ways,
// with one run in gold.
std::unique_ptr<ZephraEngine::GUITextLabel> MakeDemoParagraph(ZephraEngine::GUIFontManager& fonts,
                                                              const std::string& fontName,
                                                              ZephraEngine::Camera* guiCamera,
                                                              const ZephraEngine::Vector2& position,
                                                              const ZephraEngine::Vector2& size);

} // namespace QuillmoraDemo
