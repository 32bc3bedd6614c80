using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // A colour key of a gradient: the colour (its alpha is not used) at a time in [0, 1].
    [StructLayout(LayoutKind.Sequential)]
    public struct GradientColorKey
    {
        public Color color;
        public float time;

        public GradientColorKey(Color col, float time)
        {
            color = col;
            this.time = time;
        }
    }

    // An alpha key of a gradient: the alpha at a time in [0, 1].
    [StructLayout(LayoutKind.Sequential)]
    public struct GradientAlphaKey
    {
        public float alpha;
        public float time;

        public GradientAlphaKey(float alpha, float time)
        {
            this.alpha = alpha;
            this.time = time;
        }
    }

    // Colour and alpha keys that a time in [0, 1] is evaluated against. The keys live in an engine
    // record that this object owns (the first field holds its address).
    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class Gradient
    {
        internal IntPtr m_Ptr;

        public Gradient()
        {
            Init();
        }

        ~Gradient()
        {
            Cleanup();
        }

        public Color Evaluate(float time)
        {
            Color color;
            Evaluate(time, out color);
            return color;
        }
    }
}
