using System;

namespace OrbelEngine
{
    // Single-precision math for scripts; the power-of-two, colour-space and noise members are
    // internal calls (declared in the generated part of this type).
    public partial struct Mathf
    {
        public static float Sin(float f) { return (float)Math.Sin(f); }
        public static float Cos(float f) { return (float)Math.Cos(f); }
        public static float Tan(float f) { return (float)Math.Tan(f); }
        public static float Asin(float f) { return (float)Math.Asin(f); }
        public static float Acos(float f) { return (float)Math.Acos(f); }
        public static float Atan(float f) { return (float)Math.Atan(f); }
        public static float Atan2(float y, float x) { return (float)Math.Atan2(y, x); }
        public static float Sqrt(float f) { return (float)Math.Sqrt(f); }
        public static float Abs(float f) { return Math.Abs(f); }
        public static int Abs(int value) { return Math.Abs(value); }
        public static float Pow(float f, float p) { return (float)Math.Pow(f, p); }
        public static float Exp(float power) { return (float)Math.Exp(power); }
        public static float Log(float f, float p) { return (float)Math.Log(f, p); }
        public static float Log(float f) { return (float)Math.Log(f); }
        public static float Log10(float f) { return (float)Math.Log10(f); }
        public static float Ceil(float f) { return (float)Math.Ceiling(f); }
        public static float Floor(float f) { return (float)Math.Floor(f); }
        // Ties go to even; the explicit mode keeps the JIT from folding constants half away from zero.
        public static float Round(float f) { return (float)Math.Round(f, MidpointRounding.ToEven); }
        public static int CeilToInt(float f) { return (int)Math.Ceiling(f); }
        public static int FloorToInt(float f) { return (int)Math.Floor(f); }
        public static int RoundToInt(float f) { return (int)Math.Round(f, MidpointRounding.ToEven); }

        public static float Min(float a, float b) { return a < b ? a : b; }

        public static float Min(params float[] values)
        {
            int length = values.Length;
            if (length == 0)
                return 0f;
            float result = values[0];
            for (int i = 1; i < length; i++)
                if (values[i] < result)
                    result = values[i];
            return result;
        }

        public static int Min(int a, int b) { return a < b ? a : b; }

        public static int Min(params int[] values)
        {
            int length = values.Length;
            if (length == 0)
                return 0;
            int result = values[0];
            for (int i = 1; i < length; i++)
                if (values[i] < result)
                    result = values[i];
            return result;
        }

        public static float Max(float a, float b) { return a > b ? a : b; }

        public static float Max(params float[] values)
        {
            int length = values.Length;
            if (length == 0)
                return 0f;
            float result = values[0];
            for (int i = 1; i < length; i++)
                if (values[i] > result)
                    result = values[i];
            return result;
        }

        public static int Max(int a, int b) { return a > b ? a : b; }

        public static int Max(params int[] values)
        {
            int length = values.Length;
            if (length == 0)
                return 0;
            int result = values[0];
            for (int i = 1; i < length; i++)
                if (values[i] > result)
                    result = values[i];
            return result;
        }

        public static float Sign(float f) { return f >= 0f ? 1f : -1f; }

        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static float Clamp01(float value)
        {
            if (value < 0f)
                return 0f;
            if (value > 1f)
                return 1f;
            return value;
        }

        public static float Lerp(float from, float to, float t)
        {
            return from + (to - from) * Clamp01(t);
        }

        public static float LerpAngle(float a, float b, float t)
        {
            return a + DeltaAngle(a, b) * Clamp01(t);
        }

        public static float MoveTowards(float current, float target, float maxDelta)
        {
            if (Abs(target - current) <= maxDelta)
                return target;
            return current + Sign(target - current) * maxDelta;
        }

        public static float MoveTowardsAngle(float current, float target, float maxDelta)
        {
            target = current + DeltaAngle(current, target);
            return MoveTowards(current, target, maxDelta);
        }

        public static float SmoothStep(float from, float to, float t)
        {
            t = Clamp01(t);
            t = -2f * t * t * t + 3f * t * t;
            return to * t + from * (1f - t);
        }

        public static float Gamma(float value, float absmax, float gamma)
        {
            bool negative = value < 0f;
            float magnitude = Abs(value);
            if (magnitude > absmax)
                return negative ? -magnitude : magnitude;
            float result = Pow(magnitude / absmax, gamma) * absmax;
            return negative ? -result : result;
        }

        public static bool Approximately(float a, float b)
        {
            return Abs(b - a) < Max(1E-06f * Max(Abs(a), Abs(b)), 9.403955E-38f);
        }

        // The short forms read the frame's delta time once; without a maximum speed it is infinite.
        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime, float maxSpeed)
        {
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, maxSpeed, Time.deltaTime);
        }

        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, float.PositiveInfinity, Time.deltaTime);
        }

        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime,
                                       float maxSpeed, float deltaTime)
        {
            smoothTime = Max(0.0001f, smoothTime);
            float omega = 2f / smoothTime;
            float x = omega * deltaTime;
            float exp = 1f / (1f + x + 0.48f * x * x + 0.235f * x * x * x);
            float change = current - target;
            float goal = target;
            float maxChange = maxSpeed * smoothTime;
            change = Clamp(change, -maxChange, maxChange);
            target = current - change;
            float temp = (currentVelocity + omega * change) * deltaTime;
            currentVelocity = (currentVelocity - omega * temp) * exp;
            float output = target + (change + temp) * exp;
            if (goal - current > 0f == output > goal)
            {
                output = goal;
                currentVelocity = (output - goal) / deltaTime;
            }
            return output;
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime, float maxSpeed)
        {
            return SmoothDampAngle(current, target, ref currentVelocity, smoothTime, maxSpeed, Time.deltaTime);
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDampAngle(current, target, ref currentVelocity, smoothTime, float.PositiveInfinity, Time.deltaTime);
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime,
                                            float maxSpeed, float deltaTime)
        {
            target = current + DeltaAngle(current, target);
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, maxSpeed, deltaTime);
        }

        public static float Repeat(float t, float length)
        {
            return t - Floor(t / length) * length;
        }

        public static float PingPong(float t, float length)
        {
            t = Repeat(t, length * 2f);
            return length - Abs(t - length);
        }

        public static float InverseLerp(float from, float to, float value)
        {
            if (from < to)
            {
                if (value < from)
                    return 0f;
                if (value > to)
                    return 1f;
                return (value - from) / (to - from);
            }
            if (from > to)
            {
                if (value < to)
                    return 1f;
                if (value > from)
                    return 0f;
                return 1f - (value - to) / (from - to);
            }
            return 0f;
        }

        public static float DeltaAngle(float current, float target)
        {
            float delta = Repeat(target - current, 360f);
            if (delta > 180f)
                delta -= 360f;
            return delta;
        }

        public static bool LineIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, ref Vector2 result)
        {
            return Intersect(p1, p2, p3, p4, ref result, false);
        }

        public static bool LineSegmentIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, ref Vector2 result)
        {
            return Intersect(p1, p2, p3, p4, ref result, true);
        }

        // Intersection of p1 + t·(p2 − p1) with p3 + u·(p4 − p3); segments keep t and u in [0, 1].
        private static bool Intersect(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, ref Vector2 result, bool segments)
        {
            float bx = p2.x - p1.x;
            float by = p2.y - p1.y;
            float dx = p4.x - p3.x;
            float dy = p4.y - p3.y;
            float denominator = bx * dy - by * dx;
            if (denominator == 0f)
                return false;
            float cx = p3.x - p1.x;
            float cy = p3.y - p1.y;
            float t = (cx * dy - cy * dx) / denominator;
            if (segments)
            {
                if (t < 0f || t > 1f)
                    return false;
                float u = (cx * by - cy * bx) / denominator;
                if (u < 0f || u > 1f)
                    return false;
            }
            result = new Vector2(p1.x + t * bx, p1.y + t * by);
            return true;
        }
    }
}
