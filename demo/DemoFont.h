#pragma once

// The demo's text font: DejaVu Sans made by make_font when the demo is built
// (the build runs it; the demo links nothing of FreeType), copied into the
// demo's data at start.

#include <string>

namespace QuillmoraDemo
{

// The font's name in data\fonts and the pixel size it was made at.
constexpr const char* kDemoFontName = "dejavu_sans";
constexpr unsigned kDemoFontPixels = 24;

// Copies the font folder into baseFolder (an engine path) as
// data\fonts\dejavu_sans and returns that content path ("data\fonts\...");
// throws ZephraEngine::Error when it cannot be copied.
std::string InstallDemoFont(const std::wstring& baseFolder);

} // namespace QuillmoraDemo
