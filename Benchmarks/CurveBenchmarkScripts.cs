using OrbelEngine;

namespace CurveBenchmarks
{
    // A script sampling a curve over its whole range, as a script easing a value each frame does:
    // the curve of keys (0, 0), (0.25, 1), (0.5, 0.5), (1, 2) with flat tangents.
    public static class CurveLoop
    {
        static AnimationCurve s_Curve;

        public static void Setup()
        {
            s_Curve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(0.25f, 1), new Keyframe(0.5f, 0.5f), new Keyframe(1, 2));
        }

        public static float Evaluate(int count)
        {
            AnimationCurve curve = s_Curve;
            float step = 1.0f / count;
            float sum = 0f;
            for (int i = 0; i < count; ++i)
                sum += curve.Evaluate(i * step);
            return sum;
        }
    }
}
