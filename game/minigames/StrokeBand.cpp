/*
 * Draws a textured band between two points as one sprite whose custom transform stretches, rotates
 * and places its quad. Each SetFrom or SetTo stores the endpoint and lays the band out again: the
 * texture's U coordinate grows with the length up to the style's cap, and the matrix is rebuilt
 * relative to the parent's absolute position.
 */
#include "game/minigames/StrokeBand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Model.h"
#include "engine/resources/Shader.h"
#include "tools/Sprite2D.h"

using ZephraEngine::Matrix4;
using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{

Matrix4 Translation(float x, float y)
{
    return Matrix4::Translation({x, y, 0.0f});
}

} // namespace

Matrix4 StrokeBand::BandMatrix(const Vector2& origin, const Vector2& from, const Vector2& to,
                               float thickness)
{
    const Vector2 mid = (from + to) * 0.5f;
    const float length = (from - to).Length();
    // From (0, 0) to (0, 10): length 10, angle pi/2.
    const float angle = std::atan2(to.y - from.y, to.x - from.x);
    Matrix4 rotation;
    rotation.m[0] = std::cos(angle);
    rotation.m[1] = -std::sin(angle);
    rotation.m[4] = std::sin(angle);
    rotation.m[5] = std::cos(angle);
    Matrix4 scale;
    scale.m[0] = length;
    scale.m[5] = thickness;
    scale.m[10] = 0.0f;
    Matrix4 result = Translation(origin.x + mid.x, origin.y + mid.y);
    result = Matrix4::Multiply(result, rotation);
    result = Matrix4::Multiply(result, Translation(-length * 0.5f, -thickness * 0.5f));
    // Read right to left: scale to length by thickness, shift so the quad's centre sits on the
    // origin, rotate by the segment's angle, then move to the midpoint plus origin; the zero z
    // scale flattens depth.
    return Matrix4::Multiply(result, scale);
}

float StrokeBand::TextureSpan(float length, const Style& style)
{
    // Length 300, period 100 and maxSpan 2 give min(3, 2) = 2.
    return std::min(length / style.texturePeriod, style.maxSpan);
}

StrokeBand::StrokeBand(ZephraEngine::Shader* shader, ZephraEngine::GUIWindow* parent,
                       const Style& style)
    : m_style(style), m_parent(parent),
      m_sprite(std::make_unique<GameTools::Sprite2D>(shader, Vector2{0.0f, 0.0f}, style.size,
                                                     Vector2{1.0f, 1.0f}))
{
    ZephraEngine::GUIWindow& control = *m_sprite->GetControl();
    // Without a parent the sprite stays unparented, and Layout then places the band from (0, 0).
    if (parent != nullptr)
        control.SetParent(parent);
    control.SetLayer(style.layer);
    control.SetVisible(true);
    // A quad made in code starts transparent black.
    m_sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    // The custom transform is switched on keeping its current matrix until the first Layout.
    control.SetCustomTransform(true, control.GetCustomTransform());
}

StrokeBand::~StrokeBand() = default;

void StrokeBand::SetFrom(const Vector2& point)
{
    m_from = point;
    Layout();
}

void StrokeBand::SetTo(const Vector2& point)
{
    m_to = point;
    Layout();
}

void StrokeBand::Layout()
{
    ZephraEngine::GUIWindow& control = *m_sprite->GetControl();
    const float length = (m_from - m_to).Length();
    if (ZephraEngine::Model* model = control.GetModel())
    {
        if (ZephraEngine::Shader* shader = model->GetShader())
            shader->SetAddressMode(0, 1);
        const float span = TextureSpan(length, m_style);
        // U runs from 0 to span along the band, while V takes only the half of the texture from
        // 0.5 to 1.
        GameTools::Sprite2D::WriteQuadTexCoords(
            *model, {{0.0f, 0.5f}, {0.0f, 1.0f}, {span, 0.5f}, {span, 1.0f}});
    }
    const Vector2 origin = m_parent != nullptr ? m_parent->GetAbsolutePosition() : Vector2{};
    // The parent's position is baked into the matrix, so moving the parent later leaves the band
    // in place until the next SetFrom or SetTo.
    control.SetCustomTransform(true, BandMatrix(origin, m_from, m_to, m_style.thickness));
}

} // namespace TheGame
