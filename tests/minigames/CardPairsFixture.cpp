/*
 * Runs the card-pairs game over the offscreen scene system: SetUp writes the game's content into
 * the temporary folder, registers the card texture pack, fixes the random seed and clears the
 * frame log. Make builds a Gameplay from a level node that carries the optional layout, and Open
 * runs frames until play begins. Step advances the system and the game one frame at a time, and
 * Click and ClickCard drive the mouse through it. PartnerOf and StrangerOf pick cards by pair id
 * and availability. EnableSounds has to come before Make, since the game receives the catalogue
 * pointer when it is made.
 */
#include "tests/minigames/CardPairsFixture.h"

#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "tests/support/AudioListFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/minigames/CardPairsContent.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/TexturePack.h"
#include "tools/XMLNode.h"

namespace TestSupport
{

// Defined here rather than in the header, because destroying a unique_ptr to SoundCatalogue needs
// the complete type, and the header only declares it.
CardPairsFixture::CardPairsFixture() = default;
CardPairsFixture::~CardPairsFixture() = default;

void CardPairsFixture::SetUp()
{
    ASSERT_TRUE(m_system.Ok());
    WriteContent();
    m_system.Keeper().AddTexturePack(
        kCardPairsPack, std::make_unique<GameTools::TexturePack>(kCardPairsPackFile, false));
    // A fixed seed makes every test deal the same cards.
    ZephraEngine::SetRandomSeed(20261214);
    // Errors counts only the messages logged after this point.
    m_system.Log().Log().ClearFrameMessages();
}

void CardPairsFixture::TearDown()
{
    // The game is given the catalogue's raw pointer, so it goes first.
    m_game.reset();
    m_sounds.reset();
}

const TempDir& CardPairsFixture::Folder()
{
    return m_system.Gui().Gui().Resources().Folder();
}

void CardPairsFixture::WriteContent(const std::string& withoutLayer)
{
    for (const auto& [path, bytes] : CardPairsFiles(withoutLayer))
        WriteFile(path, bytes);
}

void CardPairsFixture::WriteFile(const std::string& path, const std::string& bytes)
{
    Folder().WriteFile(path, bytes);
}

std::unique_ptr<CardPairsFixture::Gameplay> CardPairsFixture::Make(const std::string& layout)
{
    GameTools::XMLNode<char> level("level", nullptr);
    // With an empty layout the attribute is left off, so the game uses its default layout.
    if (!layout.empty())
        level.SetAttribute("ho_alternative_layout", layout.c_str(), true);
    // The sound pointer is null unless EnableSounds ran before this call.
    return std::make_unique<Gameplay>(nullptr, &m_variables, m_system.Keeper(), m_sounds.get(),
                                      nullptr, &level);
}

void CardPairsFixture::Open(const std::string& layout)
{
    m_game = Make(layout);
    // At most 200 frames of 17 ms, about 3.4 s, to reach play; the ASSERT then stops the test if
    // play never began.
    for (int i = 0; i < 200 && m_game->GetPhase() != Gameplay::PHASE_PLAY; ++i)
        Step();
    ASSERT_EQ(Gameplay::PHASE_PLAY, m_game->GetPhase());
}

void CardPairsFixture::Step(bool blocked)
{
    // Each frame follows the same order: the system's frame, the game's update, then the end of
    // the frame.
    m_system.Frame(kFrameMs);
    m_game->Update(blocked);
    m_system.EndFrame();
}

void CardPairsFixture::Wait(float seconds)
{
    // Rounds to the nearest frame count: 1 s gives 1000 / 17 + 0.5 = 59.3, so 59 frames, and 0.01
    // s still gives 1.
    const int frames = static_cast<int>(seconds * 1000.0f / kFrameMs + 0.5f);
    for (int i = 0; i < frames; ++i)
        Step();
}

// Two frames pass: one with the button down, one after it is released.
void CardPairsFixture::Click(float x, float y)
{
    m_system.MoveTo(x, y);
    m_system.Mouse(true);
    Step();
    m_system.Mouse(false);
    Step();
}

void CardPairsFixture::ClickCard(const Card& card)
{
    // Indices past the cell count fall on the same cells: index 31 is cell 7, which is column 1,
    // row 1.
    const std::size_t cell = IndexOf(card) % kCells;
    Click(CellCentreX(static_cast<std::uint32_t>(cell % kColumns)),
          CellCentreY(static_cast<std::uint32_t>(cell / kColumns)));
}

std::size_t CardPairsFixture::IndexOf(const Card& card) const
{
    const auto& cards = m_game->GetCards();
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i].get() == &card)
            return i;
    // Finding no match records a failure but returns 0, so the test goes on with the first card.
    ADD_FAILURE() << "not a card of the game";
    return 0;
}

const CardPairsFixture::Card* CardPairsFixture::PartnerOf(const Card& card) const
{
    // The first match in card order wins, and the card itself is never its own partner.
    for (const auto& other : m_game->GetCards())
        if (other.get() != &card && other->pairId == card.pairId && !other->gone &&
            !other->covered && !other->onPanel)
            return other.get();
    return nullptr;
}

const CardPairsFixture::Card* CardPairsFixture::StrangerOf(const Card& card) const
{
    for (const auto& other : m_game->GetCards())
        if (other->pairId != card.pairId && !other->gone && !other->covered && !other->onPanel)
            return other.get();
    return nullptr;
}

void CardPairsFixture::EnableSounds()
{
    m_system.Gui().EnableSounds({});
    std::string list = "<audio><sounds><ho_alternative>";
    // Each sound gets a short WAV file and an entry under its name in audio.xml.
    for (const std::string name : kCardPairsSounds)
    {
        // A name without '/' gives npos + 1 = 0, so the whole name is kept.
        const std::string shortName = name.substr(name.rfind('/') + 1);
        WriteFile("data/audio/" + shortName + ".wav", TinyWav(0.1));
        list += "<" + shortName + " file_name=\"" + shortName + ".wav\"/>";
    }
    WriteFile("data/audio/audio.xml", list + "</ho_alternative></sounds></audio>");
    // The catalogue is made only after its files exist, so Load finds them.
    m_sounds = std::make_unique<GameTools::SoundCatalogue>(1.0f, 1.0f, 1.0f, 1.0f);
    m_sounds->Load();
}

std::uint64_t CardPairsFixture::Starts(const std::string& name)
{
    // The result is dereferenced unchecked, so the name must be in the catalogue.
    return m_sounds->FindSound(name)->startOrder;
}

std::size_t CardPairsFixture::Errors() const
{
    std::size_t count = 0;
    // Counts messages at error level or above logged since SetUp cleared the frame messages.
    for (const auto& line : const_cast<SceneTestSystem&>(m_system).Log().Log().GetFrameMessages())
        if (line.level >= ZephraEngine::MESSAGE_ERROR)
            ++count;
    return count;
}

} // namespace TestSupport
