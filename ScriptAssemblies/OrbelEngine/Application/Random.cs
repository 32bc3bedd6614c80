using System;

namespace OrbelEngine
{
    // The engine's random generator, shared by every script; its state lives in the engine.
    public sealed partial class Random
    {
        // The maximum is excluded (unlike the float form, which can return both ends).
        public static int Range(int min, int max)
        {
            return RandomRangeInt(min, max);
        }

        [Obsolete("Use Random.Range instead")]
        public static float RandomRange(float min, float max)
        {
            return Range(min, max);
        }

        [Obsolete("Use Random.Range instead")]
        public static int RandomRange(int min, int max)
        {
            return Range(min, max);
        }

        public static Vector3 insideUnitSphere
        {
            get
            {
                Vector3 result;
                INTERNAL_get_insideUnitSphere(out result);
                return result;
            }
        }

        public static Vector2 insideUnitCircle
        {
            get
            {
                Vector2 result;
                GetRandomUnitCircle(out result);
                return result;
            }
        }

        public static Vector3 onUnitSphere
        {
            get
            {
                Vector3 result;
                INTERNAL_get_onUnitSphere(out result);
                return result;
            }
        }

        public static Quaternion rotation
        {
            get
            {
                Quaternion result;
                INTERNAL_get_rotation(out result);
                return result;
            }
        }

        public static Quaternion rotationUniform
        {
            get
            {
                Quaternion result;
                INTERNAL_get_rotationUniform(out result);
                return result;
            }
        }
    }
}
