/*
 * Keeps a stack of nested clip rectangles and expresses an event's mouse position and delta in the
 * local space of the top one. BeginPass records the absolute mouse positions and pushes the root;
 * Push, Pop and SetMatrix then recompute the event through Apply, starting from those absolute
 * values, so rounding does not build up over nested clips. EndPass writes the absolute values back
 * into the event.
 */
#include "IMGUI/GUIClipState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Foundation/Logging/LogAssert.h"
#include "IMGUI/GUIEvent.h"

namespace
{
// One hook shared by all GUIClipState instances; while it is null, Apply skips the device step.
GUIClipState::DeviceSetup gClipDeviceSetup = nullptr;

// The root every pass starts with: its scroll offset cancels its origin, so at the root the
// local space is GUI space.
const GUIClipEntry kRootClip = {{-10000, -10000, 40000, 40000}, {-10000, -10000, 40000, 40000}, {10000, 10000}, {0, 0}, {0, 0}};

// A coordinate in the float range: a lifted finger is reported at the largest float, which a
// scaling matrix must not turn into an infinity (and then a NaN delta).
float ClampToFloatRange(double value)
{
    // The argument order matters: a NaN compares false with FLT_MAX, so std::min gives FLT_MAX and
    // the result stays finite.
    return float(std::max(-double(FLT_MAX), std::min(double(FLT_MAX), value)));
}


// The point where the clip's local (0, 0) lies; for the root, -10000 + 10000 = 0.
Vector2f ClipOrigin(const GUIClipEntry& top)
{
    return {top.physicalRect.x + top.scrollOffset.x, top.physicalRect.y + top.scrollOffset.y};
}

bool MatrixIsFinite(const Matrix4x4f& m)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i]))
            return false;
    return true;
}
} // namespace

Vector2f TransformGUIPoint(const Matrix4x4f& m, Vector2f p)
{
    const double x = p.x, y = p.y;
    const double w = m.Get(3, 0) * x + m.Get(3, 1) * y + m.Get(3, 3);
    // Negated so that a NaN w also gives (0, 0), like a w too near zero to divide by.
    if (!(std::fabs(w) > 1e-7))
        return {0, 0};
    return {ClampToFloatRange((m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 3)) / w),
            ClampToFloatRange((m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 3)) / w)};
}

void GUIClipState::SetDeviceSetup(DeviceSetup setup)
{
    gClipDeviceSetup = setup;
}

GUIClipState::GUIClipState()
    : m_AbsoluteMousePosition{0, 0}, m_AbsolutePreviousMousePosition{0, 0}, m_VisibleRect{0, 0, 0, 0}, m_MouseInClip(0)
{
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
}

void GUIClipState::BeginPass(GUIEvent& event)
{
    m_AbsoluteMousePosition = event.m_MousePosition;
    // Position 100 with delta 4 gives 96. Keeping two points instead of a delta lets Apply convert
    // each one and subtract afterwards.
    m_AbsolutePreviousMousePosition = {ClampToFloatRange(double(event.m_MousePosition.x) - event.m_Delta.x),
                                       ClampToFloatRange(double(event.m_MousePosition.y) - event.m_Delta.y)};
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Entries.clear();
    m_Entries.push_back(kRootClip);
    Apply(event);
}

void GUIClipState::EndPass(GUIEvent& event)
{
    // An event that ended up ignored or used is not held to balanced clips; for others exactly the
    // root must remain.
    const bool checked = m_Entries.size() != 1 && event.m_Type != GUIEvent::kIgnore && event.m_Type != GUIEvent::kUsed;
    if (checked && m_Entries.empty())
    {
        ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
        return;
    }
    if (checked)
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    if (!m_Entries.empty())
        m_Entries.pop_back();
    event.m_MousePosition = m_AbsoluteMousePosition;
    event.m_Delta = {ClampToFloatRange(double(m_AbsoluteMousePosition.x) - m_AbsolutePreviousMousePosition.x),
                     ClampToFloatRange(double(m_AbsoluteMousePosition.y) - m_AbsolutePreviousMousePosition.y)};
}

void GUIClipState::AbortPass()
{
    m_Entries.clear();
}

void GUIClipState::Push(GUIEvent& event, const Rectf& r, Vector2f scroll, Vector2f renderOffset, bool resetOffset)
{
    if (m_Entries.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipEntry& parent = m_Entries.back();
    // r is relative to the parent's local origin. In x, a wide parent at 10 without scroll and an
    // r at -5 of width 50 give x = 5 and right = 55. The left cut then makes scroll.x -5, x 10 and
    // the width 45, and the local origin is still 10 - 5 = 5.
    float x = r.x + parent.physicalRect.x + parent.scrollOffset.x;
    float y = r.y + parent.physicalRect.y + parent.scrollOffset.y;
    float right = x + r.width, bottom = y + r.height;
    // What is cut off at the left and top moves into the scroll offset, so local coordinates
    // stay where they were.
    if (x < parent.physicalRect.x)
    {
        scroll.x += x - parent.physicalRect.x;
        x = parent.physicalRect.x;
    }
    if (y < parent.physicalRect.y)
    {
        scroll.y += y - parent.physicalRect.y;
        y = parent.physicalRect.y;
    }
    right = std::min(right, parent.physicalRect.x + parent.physicalRect.width);
    bottom = std::min(bottom, parent.physicalRect.y + parent.physicalRect.height);
    GUIClipEntry entry;
    // A clip wholly outside its parent gets size 0 here, not a negative one.
    entry.physicalRect = {x, y, std::max(right, x) - x, std::max(bottom, y) - y};
    entry.rect = r;
    entry.scrollOffset = scroll;
    entry.globalScrollOffset = {parent.globalScrollOffset.x + scroll.x, parent.globalScrollOffset.y + scroll.y};
    // With resetOffset the render offset starts from this clip's own origin; otherwise it adds to
    // the parent's.
    if (resetOffset)
        entry.renderOffset = {x + scroll.x + renderOffset.x, y + scroll.y + renderOffset.y};
    else
        entry.renderOffset = {parent.renderOffset.x + renderOffset.x, parent.renderOffset.y + renderOffset.y};
    m_Entries.push_back(entry);
    Apply(event);
}

void GUIClipState::Pop(GUIEvent& event)
{
    // The root entry is not popped here, so Apply still has an entry to work from until the pass
    // ends.
    if (m_Entries.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Entries.pop_back();
    Apply(event);
}

Vector2f GUIClipState::Unclip(Vector2f point) const
{
    if (m_Entries.empty())
        return {0, 0};
    const Vector2f p = TransformGUIPoint(m_Matrix, point), origin = ClipOrigin(m_Entries.back());
    return {ClampToFloatRange(double(p.x) + origin.x), ClampToFloatRange(double(p.y) + origin.y)};
}

Vector2f GUIClipState::Clip(Vector2f point) const
{
    if (m_Entries.empty())
        return {0, 0};
    const Vector2f p = TransformGUIPoint(m_InverseMatrix, point), origin = ClipOrigin(m_Entries.back());
    return {ClampToFloatRange(double(p.x) - origin.x), ClampToFloatRange(double(p.y) - origin.y)};
}

Rectf GUIClipState::Unclip(const Rectf& r) const
{
    if (m_Entries.empty())
        return {0, 0, 0, 0};
    const Vector2f origin = ClipOrigin(m_Entries.back());
    return {r.x + origin.x, r.y + origin.y, r.width, r.height};
}

Rectf GUIClipState::Clip(const Rectf& r) const
{
    if (m_Entries.empty())
        return {0, 0, 0, 0};
    const GUIClipEntry& top = m_Entries.back();
    return {r.x - (top.physicalRect.x + top.globalScrollOffset.x), r.y - (top.physicalRect.y + top.globalScrollOffset.y), r.width, r.height};
}

Rectf GUIClipState::GetTopRect() const
{
    return m_Entries.empty() ? Rectf{0, 0, 0, 0} : m_Entries.back().rect;
}

Rectf GUIClipState::GetTopmostRect() const
{
    return m_Entries.empty() ? Rectf{0, 0, 0, 0} : m_Entries.back().physicalRect;
}

void GUIClipState::Reapply(GUIEvent& event)
{
    if (!m_Entries.empty())
        Apply(event);
}

void GUIClipState::SetMatrix(GUIEvent& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    // Checked in full before either member changes, so a rejected matrix leaves the old pair in
    // place. The inverse is tested too, since a finite matrix with tiny scales can have an inverse
    // beyond the float range.
    if (!MatrixIsFinite(matrix) || !InvertMatrix4x4Full(matrix, inverse) || !MatrixIsFinite(inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Entries.empty())
        Apply(event);
}

void GUIClipState::Apply(GUIEvent& event)
{
    if (m_Entries.empty())
        return;
    const GUIClipEntry& top = m_Entries.back();
    event.m_MousePosition = Clip(m_AbsoluteMousePosition);
    const Vector2f screen = TransformGUIPoint(m_InverseMatrix, m_AbsoluteMousePosition);
    const Rectf& area = top.physicalRect;
    // The right and bottom edges are outside: an area at 10 of width 45 takes 10 but not 55, and a
    // zero-sized one takes nothing.
    const bool inside = area.x <= screen.x && screen.x < area.x + area.width && area.y <= screen.y && screen.y < area.y + area.height;
    m_MouseInClip = inside ? ~0 : 0;
    // A scroll wheel's delta is its scroll amount, not a movement.
    if (event.m_Type != GUIEvent::kScrollWheel)
    {
        // Both points go through the same Clip, so the clip's origin cancels and the matrix's
        // effect remains: under a 2x scale a movement of 10 becomes a delta of 5.
        const Vector2f previous = Clip(m_AbsolutePreviousMousePosition);
        event.m_Delta = {ClampToFloatRange(double(event.m_MousePosition.x) - previous.x),
                         ClampToFloatRange(double(event.m_MousePosition.y) - previous.y)};
    }
    // In local coordinates: after a left cut that made the scroll offset -5, the visible part
    // begins at local 5.
    m_VisibleRect = {-top.scrollOffset.x, -top.scrollOffset.y, area.width, area.height};
    if (event.m_Type == GUIEvent::kRepaint && gClipDeviceSetup != nullptr)
        gClipDeviceSetup(*this, top);
}
