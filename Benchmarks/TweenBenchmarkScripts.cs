using OrbelEngine;

namespace WidgetBenchmarks
{
    // 1,000 colour tweens on widgets and 1,000 position tweens, each stepped once a frame through
    // the tween's own per-frame step (Play performs one), looping so that none finishes; beside
    // the same eased blends in plain C# over arrays, written to the same widgets' colours and
    // objects' positions the tweens drive, and the floor of the blends into arrays alone.
    public static class TweenLoops
    {
        const float kTwoPi = 6.2831855f;
        static ColorTween[] s_Colors;
        static PositionTween[] s_Positions;
        static Color[] s_ColorFrom, s_ColorTo, s_ColorOut;
        static Vector3[] s_PosFrom, s_PosTo, s_PosOut;
        static float[] s_Factors, s_PositionFactors;
        static UIWidget[] s_Tinted;
        static Transform[] s_Moved;

        public static int Build(int count)
        {
            s_Colors = new ColorTween[count];
            s_Positions = new PositionTween[count];
            s_ColorFrom = new Color[count];
            s_ColorTo = new Color[count];
            s_ColorOut = new Color[count];
            s_PosFrom = new Vector3[count];
            s_PosTo = new Vector3[count];
            s_PosOut = new Vector3[count];
            s_Factors = new float[count];
            s_PositionFactors = new float[count];
            s_Tinted = new UIWidget[count];
            s_Moved = new Transform[count];
            for (int i = 0; i < count; ++i)
            {
                GameObject tinted = new GameObject("Tinted");
                s_Tinted[i] = tinted.AddComponent<BenchQuad>();
                ColorTween c = ColorTween.Begin(tinted, 2.0f, new Color(1, 0, 0, 1));
                c.style = TweenBase.Style.Loop;
                c.easing = TweenBase.Easing.EaseInOut;
                s_Colors[i] = c;
                PositionTween p = PositionTween.Begin(new GameObject("Moved"), 2.0f, new Vector3(i, 10, 0));
                p.style = TweenBase.Style.Loop;
                p.easing = TweenBase.Easing.EaseInOut;
                s_Positions[i] = p;
                s_Moved[i] = p.transform;
                s_ColorFrom[i] = Color.white;
                s_ColorTo[i] = new Color(1, 0, 0, 1);
                s_PosTo[i] = new Vector3(i, 10, 0);
            }
            return count;
        }

        public static int StepTweens()
        {
            int n = s_Colors.Length;
            for (int i = 0; i < n; ++i)
            {
                s_Colors[i].Play(true);
                s_Positions[i].Play(true);
            }
            return n;
        }

        // The blend factor of tween i stepped a frame and eased in and out.
        static float Step(int i, float step)
        {
            return Step(s_Factors, i, step);
        }

        static float Step(float[] factors, int i, float step)
        {
            float f = factors[i] + step;
            if (f > 1.0f)
                f -= Mathf.Floor(f);
            factors[i] = f;
            return f - Mathf.Sin(f * kTwoPi) / kTwoPi;
        }

        public static int StepArrays()
        {
            int n = s_Factors.Length;
            float step = Time.unscaledDeltaTime * 0.5f;
            for (int i = 0; i < n; ++i)
            {
                float v = Step(i, step);
                s_ColorOut[i] = Color.Lerp(s_ColorFrom[i], s_ColorTo[i], v);
                s_PosOut[i] = s_PosFrom[i] * (1.0f - v) + s_PosTo[i] * v;
            }
            return n;
        }

        // The same blends written where the tweens write them: the widget's colour and the
        // object's local position, each of the 2,000 with its own factor stepped and eased as
        // each tween steps and eases its own.
        public static int StepIntoWidgets()
        {
            int n = s_Factors.Length;
            float step = Time.unscaledDeltaTime * 0.5f;
            for (int i = 0; i < n; ++i)
            {
                s_Tinted[i].color = Color.Lerp(s_ColorFrom[i], s_ColorTo[i], Step(s_Factors, i, step));
                float v = Step(s_PositionFactors, i, step);
                s_Moved[i].localPosition = s_PosFrom[i] * (1.0f - v) + s_PosTo[i] * v;
            }
            return n;
        }
    }
}
