using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // One key of a curve, laid out like the engine's key so that arrays of keys are copied raw.
    [StructLayout(LayoutKind.Sequential)]
    public struct Keyframe
    {
        float m_Time;
        float m_Value;
        float m_InSlope;
        float m_OutSlope;

        public Keyframe(float time, float value)
        {
            m_Time = time;
            m_Value = value;
            m_InSlope = 0;
            m_OutSlope = 0;
        }

        public Keyframe(float time, float value, float inSlope, float outSlope)
        {
            m_Time = time;
            m_Value = value;
            m_InSlope = inSlope;
            m_OutSlope = outSlope;
        }

        public float time { get { return m_Time; } set { m_Time = value; } }
        public float value { get { return m_Value; } set { m_Value = value; } }
        public float inSlope { get { return m_InSlope; } set { m_InSlope = value; } }
        public float outSlope { get { return m_OutSlope; } set { m_OutSlope = value; } }

        // Kept for scripts that set it; keys have no modes.
        public int reservedMode { get { return 0; } set { } }
    }

    // A float curve of keys, evaluated by the engine. The curve lives in the engine and belongs to
    // this object (the first field holds its address) until it is finalised.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class AnimationCurve
    {
#pragma warning disable 0169, 0649
        internal IntPtr m_Ptr;
#pragma warning restore 0169, 0649

        public AnimationCurve(params Keyframe[] keys)
        {
            Init(keys);
        }

        public AnimationCurve()
        {
            Init(null);
        }

        ~AnimationCurve()
        {
            Cleanup();
        }

        public Keyframe[] keys
        {
            get { return GetKeys(); }
            set { SetKeys(value); }
        }

        public Keyframe this[int index]
        {
            get
            {
                Keyframe key;
                GetKey_Internal(index, out key);
                return key;
            }
        }

        // -1 when a key has that time.
        public int AddKey(Keyframe key)
        {
            return AddKey_Internal(key);
        }

        int AddKey_Internal(Keyframe key)
        {
            return INTERNAL_CALL_AddKey_Internal(ref key);
        }

        public int MoveKey(int index, Keyframe key)
        {
            return INTERNAL_CALL_MoveKey(index, ref key);
        }

        // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
        public static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
        {
            float slope = (float)(((double)valueEnd - valueStart) / ((double)timeEnd - timeStart));
            return new AnimationCurve(new Keyframe(timeStart, valueStart, 0, slope), new Keyframe(timeEnd, valueEnd, slope, 0));
        }

        // Flat at both ends.
        public static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
        {
            return new AnimationCurve(new Keyframe(timeStart, valueStart, 0, 0), new Keyframe(timeEnd, valueEnd, 0, 0));
        }
    }

    public sealed partial class AnimationClip : Motion
    {
        // A new legacy clip at 60 frames a second without curves.
        public AnimationClip()
        {
            Internal_CreateAnimationClip(this);
        }

        public void EnsureQuaternionContinuity()
        {
            INTERNAL_CALL_EnsureQuaternionContinuity();
        }

        public void ClearCurves()
        {
            INTERNAL_CALL_ClearCurves();
        }
    }
}
