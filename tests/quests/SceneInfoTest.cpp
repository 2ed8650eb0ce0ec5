/*
 * Checks that LocationInfo and SubscreenInfo turn level XML attributes into scene, items, hints
 * and glints paths, and that nested subscreen elements become a tree of SubscreenInfo children. It
 * also checks that a missing required attribute, or nesting past SubscreenInfo::kMaxDepth, ends in
 * a fatal message, and that EffectsManager updates its effects in the order they were added and
 * destroys them along with itself. Every XML snippet goes through Parse, which writes it as a
 * quest file and reads it back as a node tree.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quests/EffectsManager.h"
#include "quests/LocationInfo.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/QuestXml.h"
#include "tools/XMLParser.h"

using namespace VovizUrozez;

namespace
{

// Writes the snippet through QuestXml, and ParseFile reads the path that WriteQuests returns; the
// caller owns the returned root node.
std::unique_ptr<GameTools::XMLNode<char>> Parse(const std::string& xml)
{
    TestSupport::QuestXml files;
    std::unique_ptr<GameTools::XMLNode<char>> root;
    GameTools::XMLParser().ParseFile(files.WriteQuests(xml), root);
    return root;
}

TEST(SceneInfo, LocationPathsAndNestedSubscreens)
{
    auto node = Parse(R"(<hall scene_folder="f" scene_file="s.xml" items_file="i.xml"
        hints_file="h.xml" place="hall">
  <subscreens><desk scene_folder="d" scene_file="d.xml"><drawer scene_folder="r"
      scene_file="r.xml"><box scene_folder="b" scene_file="b.xml"/></drawer></desk>
    <safe scene_folder="s" scene_file="s.xml" glints_file="g.xml"/></subscreens>
</hall>)");
    const LocationInfo location(*node);
    EXPECT_EQ("f", location.sceneFolder);
    // Decoded, the scene path is data\scenes\\f\s.xml, with a doubled separator after the prefix,
    // while itemsPath below has data\scenes\f\i.xml with a single one.
    EXPECT_EQ("data\\scenes\\\\f\\s.xml", location.scenePath);
    EXPECT_EQ("data\\scenes\\f\\i.xml", location.itemsPath);
    EXPECT_EQ("data\\scenes\\\\f\\h.xml", location.hintsPath);
    // With no glints_file attribute, glintsPath stays empty, while a subscreen that has one gets a
    // full path (see safe below).
    EXPECT_EQ("", location.glintsPath);
    EXPECT_EQ("hall", location.place);
    // Only direct children of the subscreens element count here; drawer and box hang under desk's
    // children.
    ASSERT_EQ(2u, location.subscreens.size());
    const SubscreenInfo& desk = *location.subscreens[0];
    EXPECT_EQ("desk", desk.name);
    ASSERT_EQ(1u, desk.children.size());
    EXPECT_EQ("drawer", desk.children[0]->name);
    ASSERT_EQ(1u, desk.children[0]->children.size());
    // Three levels down, the path is still built from that element's own scene_folder "b".
    EXPECT_EQ("data\\scenes\\\\b\\b.xml", desk.children[0]->children[0]->scenePath);
    EXPECT_EQ("data\\scenes\\\\s\\g.xml", location.subscreens[1]->glintsPath);
    EXPECT_TRUE(location.subscreens[1]->children.empty());

    // An entry with no subscreens element yields an empty list and no error.
    EXPECT_TRUE(LocationInfo(*Parse(R"(<a scene_folder="f" scene_file="s" place="p"/>)"))
                    .subscreens.empty());
}

TEST(SceneInfo, EntriesGiveTheirPaths)
{
    // Each case pairs one entry with the scenePath and itemsPath it must produce.
    struct Case
    {
        const char* entry;
        const char* scene;
        const char* items;
    };
    // The scene path keeps its doubled separator; the items path gets one
    // only where it is missing.
    const Case cases[] = {
        {R"(<a scene_folder="f" scene_file="s" items_file="i" place="p"/>)", "data\\scenes\\\\f\\s",
         "data\\scenes\\f\\i"},
        {R"(<a scene_folder="f\" scene_file="s" items_file="i" place="p"/>)",
         "data\\scenes\\\\f\\\\s", "data\\scenes\\f\\i"},
        {R"(<a scene_folder="f" scene_file="s" items_file="\i" place="p"/>)",
         "data\\scenes\\\\f\\s", "data\\scenes\\f\\i"},
        {R"(<a scene_folder="" scene_file="s" items_file="i" place="p"/>)", "data\\scenes\\\\\\s",
         "data\\scenes\\i"},
        {R"(<a scene_folder="f" scene_file="s" place="p"/>)", "data\\scenes\\\\f\\s", ""},
    };
    // SCOPED_TRACE tags any failure with the entry text, so a failing case can be told apart
    // within the loop.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        const LocationInfo location(*Parse(c.entry));
        EXPECT_EQ(c.scene, location.scenePath);
        EXPECT_EQ(c.items, location.itemsPath);
    }
}

TEST(SceneInfo, MissingAttributesAndDeepNestingAbort)
{
    struct Case
    {
        const char* entry;
        const wchar_t* text;
    };
    // Each message names the element and the first required attribute it lacks, checked in the
    // order scene_folder, scene_file, place.
    const Case cases[] = {
        {R"(<a scene_file="s" place="p"/>)", L"levels.xml: 'a' has no 'scene_folder' attribute"},
        {R"(<a scene_folder="f" place="p"/>)", L"levels.xml: 'a' has no 'scene_file' attribute"},
        {R"(<a scene_folder="f" scene_file="s"/>)", L"levels.xml: 'a' has no 'place' attribute"},
        {R"(<a scene_folder="f" scene_file="s" place="p"><subscreens><desk scene_file="d"/>
           </subscreens></a>)",
         L"levels.xml: 'desk' has no 'scene_folder' attribute"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        // The fatal error must come from building the LocationInfo; a nested desk without
        // scene_folder is reported under desk's own name.
        EXPECT_EQ(c.text, FatalText([&] { LocationInfo(*Parse(c.entry)); }));
    }

    // Nested exactly as deep as allowed, then one deeper.
    const auto nested = [](int depth)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<s" + std::to_string(i) + " scene_folder=\"f\" scene_file=\"s\">";
        for (int i = depth - 1; i >= 0; --i)
            text += "</s" + std::to_string(i) + ">";
        return text;
    };
    // A tree exactly kMaxDepth levels deep is accepted, and following the first child downwards
    // reaches s(kMaxDepth-1).
    const SubscreenInfo deepest(*Parse(nested(SubscreenInfo::kMaxDepth)));
    const SubscreenInfo* last = &deepest;
    while (!last->children.empty())
        last = last->children.front().get();
    EXPECT_EQ("s" + std::to_string(SubscreenInfo::kMaxDepth - 1), last->name);
    // One level more fails, and the message names s(kMaxDepth), the first element past the bound.
    EXPECT_EQ(L"Subscreen 's" + std::to_wstring(SubscreenInfo::kMaxDepth) +
                  L"' is nested too deeply",
              FatalText([&] { SubscreenInfo(*Parse(nested(SubscreenInfo::kMaxDepth + 1))); }));
}

TEST(EffectsManager, KeepsEffectsInOrderAndDeletesThem)
{
    // Counts live instances through the shared alive reference and records, through updates, the
    // order in which Update was called.
    struct CountedEffect : EffectBase
    {
        CountedEffect(int& alive, std::vector<int>& updates, int id)
            : m_alive(alive), m_updates(updates), m_id(id)
        {
            ++m_alive;
        }
        ~CountedEffect() override { --m_alive; }
        void Update(bool) override { m_updates.push_back(m_id); }

        int& m_alive;
        std::vector<int>& m_updates;
        int m_id;
    };
    int alive = 0;
    std::vector<int> updates;
    {
        // The manager lives only inside this block, so its destruction at the closing brace can be
        // checked through alive.
        EffectsManager effects;
        for (int id : {1, 2, 3})
            effects.AddEffect(std::make_unique<CountedEffect>(alive, updates, id));
        // The loop below calls Update on every stored entry, so passing null must leave the list
        // unchanged.
        effects.AddEffect(nullptr);
        EXPECT_EQ(3, alive);
        for (const auto& effect : effects.GetEffects())
            effect->Update(false);
        EXPECT_EQ((std::vector<int>{1, 2, 3}), updates);
        // The base effect does nothing.
        EffectBase().Update(true);
    }
    // Leaving the block destroyed all three effects through the manager.
    EXPECT_EQ(0, alive);
}

} // namespace
