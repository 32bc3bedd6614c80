#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Foundation/Math/Matrix4x4.h"
#include "IMGUI/GUIClipState.h"
#include "IMGUI/GUIEvent.h"
#include "TestSupport/LogCapture.h"

namespace
{
GUIEvent ClipEventAt(float x, float y, int type = GUIEvent::kMouseDown, Vector2f delta = {0, 0})
{
    GUIEvent e;
    e.m_Type = type;
    e.m_MousePosition = {x, y};
    e.m_Delta = delta;
    return e;
}

Matrix4x4f ScaleMatrix(float x, float y, float z)
{
    Matrix4x4f m;
    m.MakeScale(Vector3f{x, y, z});
    return m;
}

bool LoggedClipError(const LogCapture&, const char* message)
{
    for (const LogCapture::Entry& entry : LogCapture::s_Entries)
        if (entry.message == message)
            return true;
    return false;
}

void ExpectClipRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}
} // namespace

TEST(GUIClipState, RootIsGUISpaceAndAPushedClipIsItsOwnOrigin)
{
    GUIClipState clips;
    GUIEvent e = ClipEventAt(15, 25);
    clips.BeginPass(e);
    EXPECT_EQ(1, clips.GetCount());
    EXPECT_FLOAT_EQ(15, clips.Clip(Vector2f{15, 25}).x);
    EXPECT_FLOAT_EQ(25, clips.Unclip(Vector2f{15, 25}).y);
    ExpectClipRect({1, 2, 3, 4}, clips.Unclip(Rectf{1, 2, 3, 4}));
    ExpectClipRect({10001, 10002, 3, 4}, clips.Clip(Rectf{1, 2, 3, 4}));

    clips.Push(e, Rectf{10, 20, 100, 50}, {0, 0}, {0, 0}, false);
    ExpectClipRect({10, 20, 100, 50}, clips.GetTopmostRect());
    EXPECT_FLOAT_EQ(5, e.m_MousePosition.x);
    EXPECT_FLOAT_EQ(5, e.m_MousePosition.y);
    EXPECT_TRUE(clips.GetEnabled()) << "the mouse is inside the clip";
    ExpectClipRect({0, 0, 100, 50}, clips.GetVisibleRect());

    clips.Pop(e);
    EXPECT_FLOAT_EQ(15, e.m_MousePosition.x) << "popping maps back into the parent";
    clips.EndPass(e);
    EXPECT_EQ(0, clips.GetCount());
}

TEST(GUIClipState, PushesAreCutToTheirParent)
{
    GUIClipState clips;
    GUIEvent e = ClipEventAt(110, 120);
    clips.BeginPass(e);
    clips.Push(e, Rectf{100, 100, 200, 200}, {0, 0}, {0, 0}, false);
    // 30 pixels left of the parent: the cut part moves into the scroll offset, so the point's
    // local coordinates are what they were without the cut (110 - (100 - 30) = 40).
    clips.Push(e, Rectf{-30, 10, 80, 40}, {0, 0}, {0, 0}, false);
    ExpectClipRect({100, 110, 50, 40}, clips.GetTopmostRect());
    ExpectClipRect({-30, 10, 80, 40}, clips.GetTopRect());
    EXPECT_FLOAT_EQ(40, e.m_MousePosition.x);
    EXPECT_FLOAT_EQ(10, e.m_MousePosition.y);
    EXPECT_FLOAT_EQ(30, clips.GetVisibleRect().x);
    clips.Pop(e);
    // Entirely outside the parent: nothing of it is left.
    clips.Push(e, Rectf{300, 10, 50, 50}, {0, 0}, {0, 0}, false);
    EXPECT_FLOAT_EQ(0, clips.GetTopmostRect().width);
    EXPECT_FALSE(clips.GetEnabled());
    clips.Pop(e);
    clips.Push(e, Rectf{10, 250, 50, 50}, {0, 0}, {0, 0}, false);
    EXPECT_FLOAT_EQ(0, clips.GetTopmostRect().height);
}

TEST(GUIClipState, WheelDeltasAreKeptOtherDeltasFollowTheMatrix)
{
    GUIClipState clips;
    GUIEvent wheel = ClipEventAt(50, 50, GUIEvent::kScrollWheel, {0, 3});
    clips.BeginPass(wheel);
    clips.SetMatrix(wheel, ScaleMatrix(2, 2, 1));
    clips.Push(wheel, Rectf{10, 10, 100, 100}, {0, 0}, {0, 0}, false);
    clips.Pop(wheel);
    EXPECT_FLOAT_EQ(3, wheel.m_Delta.y);
    clips.EndPass(wheel);

    GUIEvent drag = ClipEventAt(50, 50, GUIEvent::kMouseDrag, {4, 2});
    clips.BeginPass(drag);
    clips.SetMatrix(drag, ScaleMatrix(2, 2, 1));
    // Under a GUI matrix scaling by 2 the movement halves in local space.
    EXPECT_FLOAT_EQ(2, drag.m_Delta.x);
    EXPECT_FLOAT_EQ(1, drag.m_Delta.y);
    EXPECT_FLOAT_EQ(25, drag.m_MousePosition.x);
    clips.EndPass(drag);
    EXPECT_FLOAT_EQ(50, drag.m_MousePosition.x);
    EXPECT_FLOAT_EQ(4, drag.m_Delta.x) << "the pass's end restores screen space";
}

TEST(GUIClipState, UnbalancedPassesAndBadCallsAreReportedAndRepaired)
{
    LogCapture capture;
    GUIClipState clips;
    GUIEvent e = ClipEventAt(5, 5);
    clips.Push(e, Rectf{0, 0, 10, 10}, {0, 0}, {0, 0}, false);
    EXPECT_TRUE(LoggedClipError(capture, "GUIClip pushing empty stack not allowed."));
    EXPECT_EQ(0, clips.GetCount());

    clips.BeginPass(e);
    clips.Pop(e);
    EXPECT_TRUE(LoggedClipError(capture, "Invalid GUIClip stack popping"));
    EXPECT_EQ(1, clips.GetCount()) << "the root stays";

    clips.Push(e, Rectf{1, 1, 10, 10}, {0, 0}, {0, 0}, false);
    clips.Push(e, Rectf{1, 1, 5, 5}, {0, 0}, {0, 0}, false);
    clips.Pop(e);
    clips.EndPass(e);
    EXPECT_TRUE(LoggedClipError(capture, "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)"));
    EXPECT_EQ(1, clips.GetCount()) << "one entry is removed";
    EXPECT_FLOAT_EQ(5, e.m_MousePosition.x);
    clips.BeginPass(e);
    EXPECT_EQ(1, clips.GetCount()) << "the next pass starts clean";
    clips.EndPass(e);

    GUIEvent untouched = ClipEventAt(7, 7);
    clips.AbortPass();
    clips.EndPass(untouched);
    EXPECT_TRUE(LoggedClipError(capture, "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)"));
    EXPECT_FLOAT_EQ(7, untouched.m_MousePosition.x);

    // No balance check for used events.
    LogCapture::s_Entries.clear();
    GUIEvent used = ClipEventAt(1, 1, GUIEvent::kUsed);
    clips.BeginPass(used);
    clips.Push(used, Rectf{0, 0, 4, 4}, {0, 0}, {0, 0}, false);
    clips.EndPass(used);
    EXPECT_TRUE(LogCapture::s_Entries.empty());
}

TEST(GUIClipState, MatricesThatCannotBeInvertedAreRefused)
{
    LogCapture capture;
    const char* message = "Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?";
    const Matrix4x4f scaleByTwo = ScaleMatrix(2, 2, 1);
    Matrix4x4f notFinite = ScaleMatrix(1, 1, 1);
    notFinite.Get(0, 3) = NAN;
    const Matrix4x4f bad[] = {ScaleMatrix(1, 1, 0), notFinite};
    for (const Matrix4x4f& matrix : bad)
    {
        GUIClipState clips;
        GUIEvent e = ClipEventAt(40, 40);
        clips.BeginPass(e);
        clips.SetMatrix(e, scaleByTwo);
        LogCapture::s_Entries.clear();
        clips.SetMatrix(e, matrix);
        EXPECT_TRUE(LoggedClipError(capture, message));
        EXPECT_FLOAT_EQ(2, clips.GetMatrix().Get(0, 0)) << "the previous matrix stays";
        EXPECT_FLOAT_EQ(20, e.m_MousePosition.x);
    }
}

TEST(GUIClipState, TheFarAwayMouseUpStaysFinite)
{
    // A lifted finger is reported at the largest float; a matrix that shrinks the GUI maps it
    // beyond the float range unless the conversion holds it there.
    GUIClipState clips;
    GUIEvent up = ClipEventAt(FLT_MAX, FLT_MAX, GUIEvent::kMouseUp);
    clips.BeginPass(up);
    clips.SetMatrix(up, ScaleMatrix(0.5f, 0.5f, 1));
    clips.Push(up, Rectf{10, 10, 100, 100}, {0, 0}, {0, 0}, false);
    EXPECT_TRUE(std::isfinite(up.m_MousePosition.x) && std::isfinite(up.m_MousePosition.y));
    EXPECT_TRUE(std::isfinite(up.m_Delta.x) && std::isfinite(up.m_Delta.y));
    EXPECT_FALSE(clips.GetEnabled());
    EXPECT_TRUE(std::isfinite(clips.Unclip(Vector2f{FLT_MAX, -FLT_MAX}).x));
    clips.Pop(up);
    clips.EndPass(up);
    EXPECT_EQ(FLT_MAX, up.m_MousePosition.x);
    EXPECT_EQ(0.0f, up.m_Delta.x);
}
