/*
 * Checks the text label group manager, which keeps labels in ordered named groups. Labels enter
 * and leave either through direct AddLabel and RemoveLabel calls or through a label's own
 * SetInscribableGroup and its destructor.
 */
#include "engine/gui/GUITextLabelGroupManager.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUITextLabel.h"

using namespace ZephraEngine;

namespace
{

class GUITextLabelGroupManagerTest : public testing::Test
{
protected:
    // Labels without model or fonts need no render system.
    std::unique_ptr<GUITextLabel> Label()
    {
        return std::make_unique<GUITextLabel>(nullptr, &m_groups, nullptr, nullptr, Vector2{},
                                              Vector2{}, nullptr, nullptr);
    }

    // A fixture member, so it outlives the labels, which are test-body locals destroyed first.
    GUITextLabelGroupManager m_groups;
};

using Labels = std::vector<GUITextLabel*>;

TEST_F(GUITextLabelGroupManagerTest, LabelsMoveBetweenGroups)
{
    const auto a = Label();
    const auto b = Label();
    const auto c = Label();
    m_groups.AddLabel(a.get(), "one");
    m_groups.AddLabel(b.get(), "one");
    m_groups.AddLabel(c.get(), "one");
    // Adding a label that is already in the group moves it to the end rather than adding it twice.
    m_groups.AddLabel(b.get(), "one");
    EXPECT_EQ((Labels{a.get(), c.get(), b.get()}), m_groups.GetGroup("one"));

    // Joining another group takes the label out of its old one.
    m_groups.AddLabel(a.get(), "two");
    EXPECT_EQ((Labels{c.get(), b.get()}), m_groups.GetGroup("one"));
    EXPECT_EQ((Labels{a.get()}), m_groups.GetGroup("two"));

    // An empty name takes the label out of every group and never forms a group of its own.
    m_groups.AddLabel(a.get(), "");
    EXPECT_TRUE(m_groups.GetGroup("two").empty());
    EXPECT_TRUE(m_groups.GetGroup("").empty());
    EXPECT_TRUE(m_groups.GetGroup("unknown").empty());

    m_groups.RemoveLabel(c.get());
    EXPECT_EQ((Labels{b.get()}), m_groups.GetGroup("one"));
}

TEST_F(GUITextLabelGroupManagerTest, LabelsJoinAndLeaveThroughTheirGroupName)
{
    auto a = Label();
    const auto b = Label();
    a->SetInscribableGroup("g");
    b->SetInscribableGroup("g");
    EXPECT_EQ((Labels{a.get(), b.get()}), m_groups.GetGroup("g"));
    // Joining a group marks the label's group fit as pending.
    EXPECT_TRUE(b->IsGroupFitPending());
    b->SetInscribableGroup("");
    EXPECT_EQ((Labels{a.get()}), m_groups.GetGroup("g"));
    EXPECT_EQ("", b->GetGroupName());
    // A deleted label leaves its group.
    a.reset();
    EXPECT_TRUE(m_groups.GetGroup("g").empty());
}

} // namespace
