/*
 * Reads the rotation puzzle's XML tree into a Configuration. Read looks up every needed element
 * through a Reader that keeps only the first fault in the caller's string, fills the fields from
 * element texts, and hands each piece element to ReadPiece. Any failure returns at once with what
 * was read so far, and each fault text reads as the rest of a sentence about the file.
 */
#include "game/minigames/RotationPuzzleConfig.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/StringUtils.h"
#include "quests/QuestLog.h"
#include "tools/XMLNode.h"

using VovizUrozez::Wide;

namespace TheGame::RotationPuzzle
{

namespace
{

// A node without text reads as an empty string rather than a null.
std::string TextOf(GameTools::XMLNode<char>& node)
{
    return node.GetText() != nullptr ? node.GetText() : "";
}

float FloatOf(GameTools::XMLNode<char>& node)
{
    float value = 0.0f;
    ZephraEngine::ParseFloats(TextOf(node), &value, 1);
    return value;
}

// Every failure lands in one string and only the first is kept, so later lookups can still run
// without overwriting the message that names the first problem.
class Reader
{
public:
    explicit Reader(std::wstring& fault) : m_fault(fault) {}

    // A missing element is the fault.
    GameTools::XMLNode<char>* Need(GameTools::XMLNode<char>& parent, const char* name)
    {
        GameTools::XMLNode<char>* child = parent.GetChild(name);
        if (child == nullptr && m_fault.empty())
            m_fault = L"has no '" + Wide(name) + L"' element!";
        return child;
    }
    const char* NeedAttribute(GameTools::XMLNode<char>& piece, std::size_t index, const char* name)
    {
        const char* value = piece.GetAttribute(name);
        if (value == nullptr && m_fault.empty())
            m_fault = L"gives piece " + std::to_wstring(index + 1) + L" no '" + Wide(name) + L"'!";
        return value;
    }
    bool Failed() const { return !m_fault.empty(); }
    void Fail(const std::wstring& fault)
    {
        if (m_fault.empty())
            m_fault = fault;
    }

private:
    std::wstring& m_fault;
};

// All five required attributes are fetched before the check, so the fault names the first one
// missing in this order, with pieces numbered from 1.
bool ReadPiece(Reader& reader, GameTools::XMLNode<char>& node, std::size_t index, bool needRotation,
               PieceEntry& piece)
{
    const char* image = reader.NeedAttribute(node, index, "image");
    const char* glow = reader.NeedAttribute(node, index, "glow");
    const char* light = reader.NeedAttribute(node, index, "light");
    const char* onPlace = reader.NeedAttribute(node, index, "on_place");
    const char* start = reader.NeedAttribute(node, index, "start_position");
    if (reader.Failed())
        return false;
    piece.image = image;
    piece.glow = glow;
    piece.light = light;
    piece.onPlace = onPlace;
    float xy[2] = {0.0f, 0.0f};
    ZephraEngine::ParseFloats(start, xy, 2);
    piece.startPosition = {xy[0], xy[1]};
    // show is optional: without it the piece stays hidden, and any text that atoi reads as nonzero
    // shows the piece.
    if (const char* show = node.GetAttribute("show"))
        piece.shown = std::atoi(show) != 0;
    // Without need_rotation, any start_rotation attribute is ignored and the start stays 0.
    const char* rotation = needRotation ? node.GetAttribute("start_rotation") : nullptr;
    if (rotation != nullptr)
    {
        const std::string_view text(rotation);
        std::int32_t value = -1;
        // from_chars must use up the whole text and yield 0 to 3: "2" passes, while " 2", "1.5"
        // and "4" fail.
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 0 ||
            value > 3)
        {
            reader.Fail(L"gives piece " + std::to_wstring(index + 1) + L" the start_rotation '" +
                        Wide(rotation) + L"', not 0 to 3!");
            return false;
        }
        piece.startRotation = value;
    }
    return true;
}

} // namespace

Configuration Configuration::Read(GameTools::XMLNode<char>& root, std::wstring& fault)
{
    fault.clear();
    Configuration config;
    Reader reader(fault);
    GameTools::XMLNode<char>* activation = reader.Need(root, "activation_var");
    GameTools::XMLNode<char>* drag = reader.Need(root, "drag_radius");
    GameTools::XMLNode<char>* place = reader.Need(root, "place_radius");
    GameTools::XMLNode<char>* rotation = reader.Need(root, "need_rotation");
    GameTools::XMLNode<char>* field = reader.Need(root, "battle_field");
    GameTools::XMLNode<char>* pieces = reader.Need(root, "pieces");
    GameTools::XMLNode<char>* sounds = reader.Need(root, "sounds");
    // The top-level elements are checked first, because the sounds' children and the pack name can
    // only be looked up once those exist.
    if (reader.Failed())
        return config;
    GameTools::XMLNode<char>* rotate = reader.Need(*sounds, "rotate");
    GameTools::XMLNode<char>* rightPlace = reader.Need(*sounds, "right_place");
    const char* pack = pieces->GetAttribute("pack_name");
    if (pack == nullptr)
        reader.Fail(L"has no 'pack_name' on 'pieces'!");
    if (reader.Failed())
        return config;

    config.activationVariable = TextOf(*activation);
    config.dragRadius = FloatOf(*drag);
    config.placeRadius = FloatOf(*place);
    config.needRotation = std::atoi(TextOf(*rotation).c_str()) != 0;
    float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ZephraEngine::ParseFloats(TextOf(*field), box, 4);
    config.left = box[0];
    config.top = box[1];
    config.right = box[2];
    config.bottom = box[3];
    config.packName = pack;
    config.rotateSound = TextOf(*rotate);
    config.rightPlaceSound = TextOf(*rightPlace);

    // The index is the count of pieces read so far, so messages number element pieces only.
    for (const auto* record : pieces->GetChildren())
    {
        // Text runs have no name; only elements are pieces.
        if (record->node->GetName()[0] == '\0')
            continue;
        PieceEntry piece;
        if (!ReadPiece(reader, *record->node, config.pieces.size(), config.needRotation, piece))
            return config;
        config.pieces.push_back(std::move(piece));
    }
    return config;
}

} // namespace TheGame::RotationPuzzle
