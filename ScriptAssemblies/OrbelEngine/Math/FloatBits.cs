using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // The 32-bit pattern of a float read as a signed int, for the value types' hash codes.
    [StructLayout(LayoutKind.Explicit)]
    internal struct FloatBits
    {
        [FieldOffset(0)] private float m_Float;
        [FieldOffset(0)] private int m_Int;

        public static int Of(float value)
        {
            FloatBits bits;
            bits.m_Int = 0;
            bits.m_Float = value;
            return bits.m_Int;
        }
    }
}
