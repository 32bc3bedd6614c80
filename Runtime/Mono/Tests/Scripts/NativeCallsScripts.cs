using System;

namespace MonoTests
{
    public struct Pair
    {
        public float x;
        public float y;
    }

    // Managed callers of the test internal calls, invoked from the native tests.
    public static class NativeCallers
    {
        public static int AddThroughNative(int a, int b) { return NativeCalls.Add(a, b); }
        public static string EchoThroughNative(string text) { return NativeCalls.Echo(text); }

        public static string RaiseAndCatch(string message)
        {
            try
            {
                NativeCalls.RaiseArgument(message);
                return "no exception";
            }
            catch (ArgumentException e)
            {
                return e.GetType().Name + ":" + e.Message;
            }
        }

        public static string RequireNull()
        {
            try
            {
                NativeCalls.RequireObject(null);
                return "no exception";
            }
            catch (NullReferenceException e)
            {
                return e.GetType().Name + ":" + e.Message;
            }
        }

        public static string EchoNull()
        {
            try
            {
                return NativeCalls.Echo(null);
            }
            catch (NullReferenceException e)
            {
                return e.GetType().Name;
            }
        }

        public static float ScalePair(float x, float y, float factor)
        {
            Pair p = new Pair();
            p.x = x;
            p.y = y;
            float sum = NativeCalls.Scale(ref p, factor);
            return sum == p.x + p.y ? sum : float.NaN;
        }

        public static int CounterRoundTrip(int value)
        {
            NativeCalls.counter = value;
            return NativeCalls.counter;
        }

        // Lets an internal call's exception escape, for the exception report tests.
        public static void RaiseUncaught(string message) { NativeCalls.RaiseArgument(message); }
    }
}

namespace MonoTests
{
    // Script-side readers of text assets.
    public static class TextAssetReader
    {
        public static string Text(OrbelEngine.TextAsset asset) { return asset.text; }
        public static int ByteCount(OrbelEngine.TextAsset asset) { return asset.bytes.Length; }
        public static int LastByte(OrbelEngine.TextAsset asset) { byte[] b = asset.bytes; return b[b.Length - 1]; }

        public static string TextOfNull()
        {
            try { return Text(null); }
            catch (System.NullReferenceException e) { return "NullReferenceException:" + e.Message; }
        }
    }
}
