#pragma once

// Labels over small fonts made for the layout tables: "T" (version 301,
// size 10, space width 2, kerning A V -2) and "O" (version 203, size 10,
// space width 0.4), each glyph's metrics chosen so boxes are easy to work
// out by hand.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUITextLabel.h"
#include "tests/gui/GuiTestSystem.h"

namespace TestSupport
{

// A: width ratio 0.5, advance 6, bearing 1; B: 0.8, 9, 0; V: 0.6, 7, 0;
// the ideographs U+4E00, U+4E8C, U+3001, U+3002: 1.0, 10, 0.
Bytes ModernTestFont();
// A: 0.5; B: 0.8 (no advances, bearings or kerning in that version).
Bytes OldTestFont();
// W only: width ratio 3, advance 30.
Bytes WideTestFont();

struct CharacterBox
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class TextLabelTest : public testing::Test
{
protected:
    void SetUp() override;

    // A label at (0, 0) with the base font "T" (or none for an empty name).
    std::unique_ptr<ZephraEngine::GUITextLabel>
    Label(ZephraEngine::Vector2 size, const std::wstring& text, const std::string& font = "T");

    // Every character's box after the pending work.
    static std::vector<CharacterBox> Boxes(ZephraEngine::GUITextLabel& label);
    static void ExpectBoxes(const std::vector<CharacterBox>& expected,
                            ZephraEngine::GUITextLabel& label);
    static void ExpectTextBox(float minX, float minY, float maxX, float maxY,
                              ZephraEngine::GUITextLabel& label);

    GuiTestSystem m_system;
    ZephraEngine::GUIFont* m_modern = nullptr;
    ZephraEngine::GUIFont* m_old = nullptr;
    ZephraEngine::GUIFont* m_wide = nullptr;
};

} // namespace TestSupport
