/*
 * Checks the drawn pixels of the card pairs minigame through CardPairsFixture. After opening and
 * drawing, every cell of the four-row grid must show the card back, while points just past the
 * grid's right and bottom edges must not. A card is then clicked. After 0.15 s its corner mixes
 * back and face colours, and after 0.3 s more it shows the face, with the picture drawn on it.
 */
#include <gtest/gtest.h>

#include "game/minigames/HoCardPairs.h"
#include "tests/minigames/CardPairsFixture.h"
#include "tests/support/minigames/CardPairsContent.h"

using namespace TestSupport;

namespace
{

using HoCardPairsPixels = CardPairsFixture;

// Takes the 8-bit channel at the given shift: 0x123456 gives 0x12 with shift 16 and 0x34 with
// shift 8.
std::uint32_t Channel(std::uint32_t colour, int shift)
{
    return colour >> shift & 0xFF;
}

TEST_F(HoCardPairsPixels, CardBacksLieInTheirGridAndATurningCardShowsBothSides)
{
    Open();
    m_system.MoveTo(790, 10);
    Step();
    m_system.Draw();
    for (std::uint32_t row = 0; row < 4; ++row)
        for (std::uint32_t column = 0; column < kColumns; ++column)
        {
            SCOPED_TRACE(testing::Message() << column << ", " << row);
            EXPECT_EQ(kCardBackColour, m_system.At(CellCentreX(column), CellCentreY(row)));
            // Corners of the cell, just inside.
            EXPECT_EQ(kCardBackColour, m_system.At(kCardsX + column * kCardWidth + 2,
                                                   kCardsY + row * kCardHeight + 2));
        }
    // These sample points lie just past six card widths and just below four rows.
    EXPECT_NE(kCardBackColour, m_system.At(kCardsX + 6 * kCardWidth + 4, CellCentreY(0)));
    EXPECT_NE(kCardBackColour, m_system.At(CellCentreX(0), kCardsY + 4 * kCardHeight + 4));
    EXPECT_EQ(kPlaceColour, m_system.At(kPanelX + 4, kPanelY + 4));

    // Half turned: the face's green over the back's red.
    m_system.MoveTo(CellCentreX(1), CellCentreY(2));
    // A press and release over column 1, row 2 starts that card turning.
    m_system.Mouse(true);
    Step();
    m_system.Mouse(false);
    Wait(0.15f);
    m_system.Draw();
    const float cornerX = kCardsX + kCardWidth + 4;
    const float cornerY = kCardsY + 2 * kCardHeight + 4;
    // Both red and green must lie between 0x40 and 0xA0, so neither side is shown alone.
    const std::uint32_t turning = m_system.At(cornerX, cornerY);
    EXPECT_GT(Channel(turning, 16), 0x40u) << std::hex << turning;
    EXPECT_LT(Channel(turning, 16), 0xA0u) << std::hex << turning;
    EXPECT_GT(Channel(turning, 8), 0x40u) << std::hex << turning;
    EXPECT_LT(Channel(turning, 8), 0xA0u) << std::hex << turning;
    // Its neighbours stay face down.
    EXPECT_EQ(kCardBackColour, m_system.At(CellCentreX(0), CellCentreY(2)));

    Wait(0.3f);
    m_system.Draw();
    EXPECT_EQ(kCardFaceColour, m_system.At(cornerX, cornerY));
    // The picture lies on the face, nudged 5 down from its frame.
    const std::uint32_t picture = m_system.At(kCardsX + kCardWidth + kPictureX + 16,
                                              kCardsY + 2 * kCardHeight + kPictureY - 5 + 16);
    // Sampled 16 in from the picture's offset, the pixel must match neither the face nor the back.
    EXPECT_NE(kCardFaceColour, picture);
    EXPECT_NE(kCardBackColour, picture);
}

} // namespace
