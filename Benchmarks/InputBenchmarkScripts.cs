using System.Runtime.CompilerServices;

namespace InputBenchmarks
{
    // Ten thousand reads of one axis in a loop, as a script polling its controls would make them,
    // and the same loop over an internal call that does nothing with the same signature.
    public static class AxisLoop
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float EmptyAxis(string name);

        public static float ReadAxis(int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
                sum += OrbelEngine.Input.GetAxis("Horizontal");
            return sum;
        }

        public static float CallEmpty(int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
                sum += EmptyAxis("Horizontal");
            return sum;
        }
    }
}
