using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Interaction components in front of an orthographic event camera on a 960 x 640 window that
    // makes one world unit one screen pixel, screen (480, 320) being world (0, 0). The tests set
    // the pointer the event system would be handling; the clock's first fixed-step frames are past.
    public class PointerScene : ToolkitScene
    {
        protected Camera m_Camera;

        [SetUp]
        public void MakeEventCamera()
        {
            NativeCameras.SetWindowSize(960, 640);
            GameObject go = Make("EventCamera");
            go.transform.position = new Vector3(0, 0, -100);
            m_Camera = go.AddComponent<Camera>();
            m_Camera.orthographic = true;
            m_Camera.orthographicSize = 320;
            m_Camera.nearClipPlane = 1;
            m_Camera.farClipPlane = 200;
            go.AddComponent<UICamera>();
            UICamera.activeRayCamera = m_Camera;
            UICamera.inputScheme = UIInputScheme.Touch;
            UICamera.activePointerId = 0;
            UICamera.activePointer = new UICamera.MouseOrTouch();
            Frames(2, 0.02);
        }

        [TearDown]
        public void ResetEventState()
        {
            NativeCameras.SetWindowSize(-1, -1);
            UICamera.activeRayCamera = null;
            UICamera.activePointer = null;
            UICamera.activePointerId = -1;
            UICamera.inputScheme = UIInputScheme.Mouse;
            UIValueBar.current = null;
            Time.timeScale = 1.0f;
        }

        protected static Vector3 ScreenOf(float worldX, float worldY)
        {
            return new Vector3(worldX + 480, worldY + 320, 0);
        }

        protected static void Frames(int count, double seconds)
        {
            for (int i = 0; i < count; ++i)
                NativePlayer.StepFrameOf(seconds);
        }

        // The current touch pressed at a world point: the event system's last hit is there.
        protected static void PointerDown(float worldX, float worldY)
        {
            UICamera.activePointer = new UICamera.MouseOrTouch();
            UICamera.activePointer.position = ScreenOf(worldX, worldY);
            UICamera.lastPointerPosition = UICamera.activePointer.position;
            UICamera.lastHitPoint = new Vector3(worldX, worldY, 0);
            s_PressedAt = new Vector2(worldX, worldY);
        }

        // The current touch moved on to a world point, its total movement counted from the press.
        protected static void PointerTo(float worldX, float worldY)
        {
            UICamera.activePointer.position = ScreenOf(worldX, worldY);
            UICamera.activePointer.accumulatedDelta = new Vector2(worldX, worldY) - s_PressedAt;
            UICamera.lastPointerPosition = UICamera.activePointer.position;
        }

        static Vector2 s_PressedAt;
    }
}
