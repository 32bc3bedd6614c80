#pragma once
// The GUI's stack of clip rectangles with the scripts' GUI matrix. Every control works in the
// local space of the innermost clip (a scroll view, a window); the stack maps the event's mouse
// position into that space and tells the drawing where the top clip lies. Main thread only.
#include <vector>

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"

struct GUIEvent;

// The perspective transform of (p.x, p.y, 0), computed in double; (0, 0) when w vanishes.
Vector2f TransformGUIPoint(const Matrix4x4f& m, Vector2f p);

struct GUIClipEntry
{
    Rectf physicalRect;       // the clip area in GUI space, already cut to the parent's area
    Rectf rect;               // as pushed, in the parent's local space
    Vector2f scrollOffset;    // as pushed, corrected by the part cut off at the left and top
    Vector2f globalScrollOffset; // the parent's global scroll offset plus this scroll offset
    Vector2f renderOffset;
};

class GUIClipState
{
public:
    // Draws into the top clip on repaint events (projection, viewport, the shaders' clip matrix).
    // The GUI drawing code fills it; without it repaints only map the mouse.
    typedef void (*DeviceSetup)(const GUIClipState& clips, const GUIClipEntry& top);
    static void SetDeviceSetup(DeviceSetup setup);

    GUIClipState();

    // Bracket one GUI callback or window pass: the stack starts with the root entry and the
    // event in screen space; EndPass reports unbalanced pushes and pops and puts the event back
    // into screen space; AbortPass empties the stack without a word (after a script exception).
    void BeginPass(GUIEvent& event);
    void EndPass(GUIEvent& event);
    void AbortPass();

    // Push logs "GUIClip pushing empty stack not allowed." on an empty stack; Pop logs
    // "Invalid GUIClip stack popping" when only the root is left. Both re-apply the top.
    void Push(GUIEvent& event, const Rectf& screenRect, Vector2f scrollOffset, Vector2f renderOffset, bool resetOffset);
    void Pop(GUIEvent& event);

    // Conversions between the top clip's local space and GUI space (zeros on an empty stack).
    Vector2f Unclip(Vector2f point) const;
    Vector2f Clip(Vector2f point) const;
    Rectf Unclip(const Rectf& rect) const;
    // Subtracts the global scroll offset: the inverse of Unclip only for clips on the root.
    Rectf Clip(const Rectf& rect) const;

    Rectf GetTopRect() const;
    Rectf GetTopmostRect() const;
    // Applies the top entry again, when there is one.
    void Reapply(GUIEvent& event);
    // A matrix that is not invertible, or not finite, logs an error and the previous one stays.
    void SetMatrix(GUIEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Matrix4x4f& GetInverseMatrix() const { return m_InverseMatrix; }
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    Vector2f GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }
    // Whether the mouse lies inside the top clip.
    bool GetEnabled() const { return m_MouseInClip != 0; }
    int GetCount() const { return int(m_Entries.size()); }

    // Maps the event into the top entry's space and keeps the visible rectangle.
    void Apply(GUIEvent& event);

private:
    std::vector<GUIClipEntry> m_Entries;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsolutePreviousMousePosition;
    Rectf m_VisibleRect;
    int m_MouseInClip;
};
