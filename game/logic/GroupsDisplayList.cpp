/*
 * Builds and runs the hidden-object list strip. Inside a container sit a hit area and a slider.
 * The slider carries a paper background, and the paper holds the heading label and a parent for
 * the group titles. The constructor creates one GroupTitle per group, laid out in a grid of
 * kColumns, or only the first group in single-group mode. Update moves the slider in along m_curve
 * each frame and refreshes every title's colour from its group and the scene variables before
 * updating it. The destructor releases children before their parents.
 */
#include "game/logic/GroupsDisplayList.h"

#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "game/ContentNames.h"
#include "game/logic/GroupTitle.h"
#include "quests/Group.h"
#include "quests/GroupManager.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"

using ZephraEngine::GUIManager;
using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{
constexpr std::int32_t kContainerLayer = 1;
constexpr std::int32_t kHitAreaLayer = 1000;
constexpr std::int32_t kTitlesLayer = 30;
const Vector2 kContainerPosition{0.0f, -5.0f};
const Vector2 kHitAreaPosition{212.0f, -64.0f};
const Vector2 kHitAreaSize{609.0f, 30.0f};
const Vector2 kBackgroundPosition{91.0f, 0.0f};
const Vector2 kBackgroundSize{1024.0f, 128.0f};
const Vector2 kTitlesPosition{91.0f, 18.0f};
const Vector2 kTitlePosition{286.0f, 97.0f};
const Vector2 kTitleSize{264.0f, 27.0f};
const Vector2 kSinglePlace{225.0f, 23.0f};
constexpr std::uint32_t kCentred = 3;
// A colour left unset reads -1.
constexpr float kUnsetColour = -0.0001f;
} // namespace

// Hierarchy: container holds hit area and slider; slider holds paper; paper holds titles parent
// and heading.
GroupsDisplayList::GroupsDisplayList(ZephraEngine::GUIWindow* parent,
                                     GameTools::SoundCatalogue* sounds,
                                     GameTools::DataKeeper& keeper,
                                     const GUITools::GUITextTool& textTool,
                                     VovizUrozez::GroupManager& groups,
                                     SceneTools::SceneVariableManager& variables)
    : m_groups(groups), m_variables(variables)
{
    GUIManager& gui = *GUIManager::instance;
    m_container = gui.CreateEmptyGUIWindow(parent);
    m_container->SetLayer(kContainerLayer);
    m_container->SetPosition(kContainerPosition);
    m_hitArea = gui.CreateEmptyGUIWindow(m_container);
    m_hitArea->SetPosition(kHitAreaPosition);
    m_hitArea->SetSize(kHitAreaSize);
    m_hitArea->SetLayer(kHitAreaLayer);
    m_slider = gui.CreateEmptyGUIWindow(m_container);
    m_background = std::make_unique<GameTools::Sprite2D>(
        keeper.GetShader(Content::kPaperBackground), kBackgroundPosition, kBackgroundSize,
        Vector2{1.0f, 1.0f});
    // A made quad starts transparent black: the picture shows as it is.
    m_background->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    ZephraEngine::GUIWindow* paper = m_background->GetControl();
    paper->SetParent(m_slider);
    m_titlesParent = gui.CreateEmptyGUIWindow(paper);
    m_titlesParent->SetPosition(kTitlesPosition);
    m_titlesParent->SetLayer(kTitlesLayer);
    m_titlesParent->SetVisible(true);
    m_titleLabel = gui.CreateGUITextLabel(kTitlePosition, kTitleSize, paper);
    m_titleLabel->SetFont(Content::kItemsListTitleFont, m_titleLabel->GetBaseStyle());
    m_titleLabel->SetInscribable(true);
    m_titleLabel->SetAlignment(kCentred);
    m_titleLabel->SetText(textTool.GetText(Content::kItemsListTitle));
    m_titleLabel->SetTextColor({0.0f, 0.0f, 0.0f, 1.0f}, m_titleLabel->GetBaseStyle());
    m_titleLabel->SetVisible(true);

    const auto& list = groups.GetGroups();
    // With no groups the slot count is 0, and the size check passes with 0 groups. Otherwise it
    // aborts when there are more groups than kSlots. Either way the count then becomes the number
    // of groups.
    m_slotCount = list.empty() ? 0 : kSlots;
    if (list.size() > static_cast<std::size_t>(m_slotCount))
        ZephraEngine::MessageManager::instance->Abort(
            L"Number of HO items from items.xml is greater than number of slots in items list!");
    m_slotCount = static_cast<std::int32_t>(list.size());
    const Vector2 size{kEntryWidth, kEntryHeight};
    if (groups.IsSingleGroupMode())
    {
        // Only the first group is listed, and none without groups.
        if (!list.empty())
            m_titles.push_back(std::make_unique<GroupTitle>(*list.front(), kSinglePlace, size,
                                                            m_titlesParent, keeper, sounds));
        return;
    }
    // Row-major layout: with kColumns 3, group 4 goes to column 1, row 1, at (kEntryWidth,
    // kEntryHeight).
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const Vector2 place{static_cast<float>(i % kColumns) * kEntryWidth,
                            static_cast<float>(i / kColumns) * kEntryHeight};
        m_titles.push_back(
            std::make_unique<GroupTitle>(*list[i], place, size, m_titlesParent, keeper, sounds));
    }
}

GroupsDisplayList::~GroupsDisplayList()
{
    // Titles go first, since their windows live under m_titlesParent. Each parent is released
    // after its children, ending with the container.
    m_titles.clear();
    if (GUIManager::instance != nullptr)
        GUIManager::instance->DestroyGUITextLabel(m_titleLabel);
    SceneTools::ReleaseGUIWindow(m_titlesParent);
    m_background.reset();
    SceneTools::ReleaseGUIWindow(m_slider);
    SceneTools::ReleaseGUIWindow(m_hitArea);
    SceneTools::ReleaseGUIWindow(m_container);
}

// Matches by object identity and returns null for a group that is not listed.
GroupTitle* GroupsDisplayList::FindTitle(const VovizUrozez::Group& group) const
{
    for (const auto& title : m_titles)
        if (&title->GetGroup() == &group)
            return title.get();
    return nullptr;
}

// A colour below kUnsetColour, such as -1, means none was set, and the default colour is used.
// Otherwise the default applies while the revert-condition variable is non-empty, and the group's
// own colour applies while it is empty or no condition is named.
void GroupsDisplayList::RefreshColour(GroupTitle& title) const
{
    const VovizUrozez::Group& group = title.GetGroup();
    if (group.GetColor().r < kUnsetColour)
    {
        title.SetColour(group.GetDefaultColor());
        return;
    }
    const std::string& condition = group.GetRevertColorCondition();
    if (!condition.empty() && !m_variables.GetVar(condition).empty())
        title.SetColour(group.GetDefaultColor());
    else
        title.SetColour(group.GetColor());
}

void GroupsDisplayList::Update(bool paused)
{
    // The strip always comes in and stays, whatever was asked.
    m_shown = true;
    if (m_slideState == SLIDE_OUT || m_slideState == SLIDE_HIDDEN)
        m_slideState = SLIDE_IN;
    // While sliding in, the position falls by kSlideSpeed times the frame time until it reaches 0,
    // where it is held at 0. The default branch pins it at 1.
    const float step = kSlideSpeed * ZephraEngine::TimerManager::instance->GetFrameTime();
    switch (m_slideState)
    {
    case SLIDE_IN:
        m_position -= step;
        if (m_position <= 0.0f)
            m_slideState = SLIDE_SHOWN;
        break;
    case SLIDE_SHOWN:
        m_position = 0.0f;
        break;
    case SLIDE_OUT:
        m_position += step;
        if (m_position >= 1.0f)
            m_slideState = SLIDE_HIDDEN;
        break;
    default:
        m_position = 1.0f;
        break;
    }
    // m_curve maps the slide position to the slider's vertical offset.
    m_slider->SetPosition({0.0f, m_curve.At(m_position)});
    for (const auto& title : m_titles)
    {
        // The colour is refreshed before the title's Update, which copies m_colour, so this frame
        // already draws the new colour.
        RefreshColour(*title);
        title->Update(paused);
    }
}

} // namespace TheGame
