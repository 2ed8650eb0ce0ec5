/*
 * Scrolls credits upward inside an empty GUI window, making one text label at a time and fading
 * each label by its height. BuildLabels walks the text keys block by block and line by line. It
 * makes the next label at the window's origin and sets how far the labels must rise before the
 * next one is made. Update moves every label by frame time times speed and sets its alpha from
 * AlphaAt. It asks for the next label when that distance is covered, removes the oldest label once
 * it is above the fade-out band, and then loops or marks the credits done.
 */
#include "framework/CreditsBuilder.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "tools/GUITextTool.h"

using ZephraEngine::GUIManager;
using ZephraEngine::GUITextLabel;
using ZephraEngine::Vector2;

namespace GameFramework
{
namespace
{

constexpr const char* kEndTitleKey = "credits/block_end/title";
constexpr float kLabelWidth = 250.0f;
constexpr float kTitleHeight = 50.0f;
constexpr float kEndTitleHeight = 60.0f;
constexpr float kLineHeight = 40.0f;
constexpr std::uint32_t kCentred = 0x3;
constexpr std::int32_t kLabelLayer = 50;
// Where the end title comes to rest, as a share of the visible height.
constexpr float kEndTitleRest = 0.65f;

} // namespace

CreditsBuilder::CreditsBuilder(const Settings& settings, const GUITools::GUITextTool& texts,
                               const Vector2& position, ZephraEngine::GUIWindow* parent)
    : m_settings(settings), m_texts(&texts)
{
    m_window = GUIManager::instance->CreateEmptyGUIWindow(parent);
    m_window->SetPosition(position);
    // Credits without any text still come to an end.
    m_finished = !BuildLabels();
}

CreditsBuilder::~CreditsBuilder()
{
    GUIManager* gui = GUIManager::instance;
    for (GUITextLabel* label : m_labels)
        gui->DestroyGUITextLabel(label);
    // The window is deleted only if the GUI still held it in its window list.
    if (gui->GetWindows().Remove(m_window))
    {
        gui->RemoveModal(m_window);
        delete m_window;
    }
}

std::string CreditsBuilder::MakeKey(std::int32_t block, std::int32_t line)
{
    char key[64];
    if (line < 0)
        std::snprintf(key, sizeof(key), "credits/block_%02d/title", block);
    else
        std::snprintf(key, sizeof(key), "credits/block_%02d/text_%02d", block, line);
    return key;
}

bool CreditsBuilder::BuildLabels()
{
    m_due = 0.0f;
    std::wstring text;
    LabelKind kind = LabelKind::Line;
    const std::string lineKey = MakeKey(m_block, static_cast<std::int32_t>(m_line));
    // A block of -1 means no block has started, so the first call goes straight to block 0.
    if (m_block >= 0 && m_texts->HasText(lineKey))
    {
        text = m_texts->GetText(lineKey);
        ++m_line;
        // When this was the block's last line, the block gap is added to the distance before the
        // next label.
        if (!m_texts->HasText(MakeKey(m_block, static_cast<std::int32_t>(m_line))))
            m_due += m_settings.blockGap;
    }
    else
    {
        // Asked every frame once the texts have run out: the count stops short
        // of overflowing.
        if (m_block == std::numeric_limits<std::int32_t>::max())
            return false;
        ++m_block;
        m_line = 0;
        const std::string titleKey = MakeKey(m_block);
        const std::string firstLineKey = MakeKey(m_block, 0);
        // A block's title comes first and leaves the line at 0, so the next call reads text_00.
        // Without a title, text_00 is shown now and the line moves to 1.
        if (m_texts->HasText(titleKey))
        {
            text = m_texts->GetText(titleKey);
            kind = LabelKind::Title;
        }
        else if (m_texts->HasText(firstLineKey))
        {
            text = m_texts->GetText(firstLineKey);
            m_line = 1;
        }
        else if (m_settings.endTitle && !m_endShown)
        {
            // The end title is shown once, at the first block number that has neither a title nor
            // text_00.
            text = m_texts->GetText(kEndTitleKey);
            m_endShown = true;
            kind = LabelKind::EndTitle;
        }
        else
        {
            return false;
        }
    }

    float height = kLineHeight;
    float spacing = m_settings.lineSpacing;
    if (kind == LabelKind::Title)
    {
        height = kTitleHeight;
        spacing = m_settings.titleSpacing;
    }
    else if (kind == LabelKind::EndTitle)
    {
        height = kEndTitleHeight;
        spacing = m_settings.titleSpacing;
    }

    GUITextLabel* label =
        GUIManager::instance->CreateGUITextLabel(Vector2(), Vector2{kLabelWidth, height}, m_window);
    label->SetInscribable(false);
    label->SetAlignment(kCentred);
    label->SetLayer(kLabelLayer);
    label->SetVisible(true);
    label->SetAlpha(0.0f);
    label->SetText(text);
    label->SetFont(kind == LabelKind::Line ? m_settings.lineFont : m_settings.titleFont,
                   label->GetBaseStyle());
    if (kind == LabelKind::EndTitle)
        m_endLabel = label;

    // A line with line spacing 10 sets due to 40 + 10 = 50, and the last line of a block with
    // block gap 30 sets it to 80. At speed 100 the next label then comes 0.8 s later.
    m_due += height + spacing;
    m_labels.push_back(label);
    // Rise is counted again from this label.
    m_scrolled = 0.0f;
    return true;
}

float CreditsBuilder::AlphaAt(float y) const
{
    const float fadeIn = m_settings.fadeInHeight;
    const float visible = m_settings.visibleHeight;
    const float fadeOut = m_settings.fadeOutHeight;
    float alpha = 1.0f;
    // With fade-in 100, visible 300 and fade-out 100: y = 50 gives 0.5, y = 200 gives 1, y = 450
    // gives 0.5, and y = 500 or more gives 0.
    if (y < fadeIn)
        alpha = y / fadeIn;
    else if (y >= fadeIn + visible)
        alpha = fadeOut > 0.0f ? 1.0f - (y - visible - fadeIn) / fadeOut : 0.0f;
    return std::clamp(alpha, 0.0f, 1.0f);
}

void CreditsBuilder::Update()
{
    const float rise = ZephraEngine::TimerManager::instance->GetFrameTime() * m_settings.speed;
    m_scrolled += rise;

    // The end title stops rising at this height. With the numbers above that is 100 + 0.65 × 300 =
    // 295, inside the opaque band.
    const float rest = m_settings.fadeInHeight + kEndTitleRest * m_settings.visibleHeight;
    for (GUITextLabel* label : m_labels)
    {
        Vector2 position = label->GetPosition();
        if (label != m_endLabel)
            position.y += rise;
        else if (position.y < rest)
            position.y = std::min(position.y + rise, rest);
        label->SetPosition(position);
        label->SetAlpha(AlphaAt(position.y));
    }

    // Once a frame, after the labels moved: the new label starts at the bottom.
    // Asked again after it had nothing (due is then 0): a block missing from
    // the numbers is passed over, and the next one still comes.
    if (m_scrolled >= m_due)
        m_finished = !BuildLabels();

    const float top = m_settings.fadeInHeight + m_settings.visibleHeight + m_settings.fadeOutHeight;
    // At most one label, the oldest, is removed per frame, and only once its y passes the top of
    // the fade-out band.
    if (!m_labels.empty() && m_labels.front()->GetPosition().y > top)
    {
        GUIManager::instance->DestroyGUITextLabel(m_labels.front());
        m_labels.pop_front();
    }

    // Looping restarts from block -1, and only after every label has gone.
    if (m_labels.empty() && m_finished)
    {
        if (m_settings.loop)
        {
            m_block = -1;
            m_line = 0;
            m_scrolled = 0.0f;
            m_finished = !BuildLabels();
        }
        else
        {
            m_done = true;
        }
    }
}

} // namespace GameFramework
