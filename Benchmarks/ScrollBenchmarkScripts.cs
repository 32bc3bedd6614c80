using OrbelEngine;

namespace WidgetBenchmarks
{
    // A scroll area over a vertical list of widgets, moved by one momentum frame (its late update:
    // damping, the move of its transform and clip offset, the keep-inside test), alternately up
    // and down so that it stays inside; beside moving the same transform and clip offset by the
    // same amounts directly.
    public static class ScrollLoops
    {
        static UIScrollArea s_Area;
        static UIPanel s_Panel;
        static Transform s_Transform;
        static Vector3 s_Step;
        static int s_Frame;

        public static int Build(Material material, int count)
        {
            GameObject holder = new GameObject("List");
            s_Panel = holder.AddComponent<UIPanel>();
            s_Panel.clipArea = new Vector4(0, 0, 200, 200);
            s_Panel.SetClipMode(UIClipMode.BoundsOnly);
            s_Panel.Start();
            s_Area = holder.AddComponent<UIScrollArea>();
            s_Area.movement = UIScrollArea.Axes.Vertical;
            s_Transform = holder.transform;
            for (int i = 0; i < count; ++i)
            {
                GameObject child = new GameObject("Row");
                child.transform.parent = s_Transform;
                child.transform.localPosition = new Vector3(0, i * 12 - count * 6, 0);
                BenchQuad quad = child.AddComponent<BenchQuad>();
                quad.material = material;
                quad.width = 100;
                quad.height = 10;
                quad.Start();
            }
            // The distance one sixtieth of a second of the momentum below moves.
            Vector3 m = new Vector3(0, 2, 0);
            s_Step = UIMath.DampVelocity(ref m, 9.0f, 1.0f / 60.0f);
            return Application.isPlaying ? count : -1;
        }

        static float Sign()
        {
            return (++s_Frame & 1) == 0 ? 1.0f : -1.0f;
        }

        public static int MomentumFrame()
        {
            s_Area.SetMomentum(new Vector3(0, 2 * Sign(), 0));
            s_Area.LateUpdate();
            return 1;
        }

        public static int MoveDirectly()
        {
            Vector3 d = s_Step * Sign();
            s_Transform.localPosition += d;
            Vector2 offset = s_Panel.GetClipShift();
            s_Panel.SetClipOffset(new Vector2(offset.x - d.x, offset.y - d.y));
            return 1;
        }
    }
}
