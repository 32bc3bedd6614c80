using System;

namespace OrbelEngine
{
    // RGBA colour with float channels in the engine's ColorRGBAf layout. Channels are not clamped;
    // only the conversion to Color32 clamps. Equality and hashing are Vector4's.
    public struct Color
    {
        public float r, g, b, a;

        public Color(float r, float g, float b, float a)
        {
            this.r = r; this.g = g; this.b = b; this.a = a;
        }

        public Color(float r, float g, float b)
        {
            this.r = r; this.g = g; this.b = b; a = 1f;
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return r;
                    case 1: return g;
                    case 2: return b;
                    case 3: return a;
                    default: throw new IndexOutOfRangeException("Invalid Color index!");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: r = value; break;
                    case 1: g = value; break;
                    case 2: b = value; break;
                    case 3: a = value; break;
                    default: throw new IndexOutOfRangeException("Invalid Color index!");
                }
            }
        }

        public static Color red { get { return new Color(1f, 0f, 0f, 1f); } }
        public static Color green { get { return new Color(0f, 1f, 0f, 1f); } }
        public static Color blue { get { return new Color(0f, 0f, 1f, 1f); } }
        public static Color white { get { return new Color(1f, 1f, 1f, 1f); } }
        public static Color black { get { return new Color(0f, 0f, 0f, 1f); } }
        public static Color yellow { get { return new Color(1f, 0.921568632f, 0.0156862754f, 1f); } }
        public static Color cyan { get { return new Color(0f, 1f, 1f, 1f); } }
        public static Color magenta { get { return new Color(1f, 0f, 1f, 1f); } }
        public static Color gray { get { return new Color(0.5f, 0.5f, 0.5f, 1f); } }
        public static Color grey { get { return new Color(0.5f, 0.5f, 0.5f, 1f); } }
        public static Color clear { get { return new Color(0f, 0f, 0f, 0f); } }

        public float grayscale { get { return (float)(0.299f * (double)r + 0.587f * (double)g + 0.114f * (double)b); } }

        public Color linear
        {
            get { return new Color(Mathf.GammaToLinearSpace(r), Mathf.GammaToLinearSpace(g), Mathf.GammaToLinearSpace(b), a); }
        }

        public Color gamma
        {
            get { return new Color(Mathf.LinearToGammaSpace(r), Mathf.LinearToGammaSpace(g), Mathf.LinearToGammaSpace(b), a); }
        }

        public static Color operator +(Color a, Color b) { return new Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a); }
        public static Color operator -(Color a, Color b) { return new Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a); }
        public static Color operator *(Color a, Color b) { return new Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }
        public static Color operator *(Color a, float f) { return new Color(a.r * f, a.g * f, a.b * f, a.a * f); }
        public static Color operator *(float f, Color a) { return new Color(a.r * f, a.g * f, a.b * f, a.a * f); }
        public static Color operator /(Color a, float f) { return new Color(a.r / f, a.g / f, a.b / f, a.a / f); }
        // As Vector4's == and !=: the squared length of the difference against the same bound,
        // worked out on the channels without making the two vectors and their difference.
        public static bool operator ==(Color lhs, Color rhs) { return SqrDistance(lhs, rhs) < 9.99999944E-11f; }
        public static bool operator !=(Color lhs, Color rhs) { return SqrDistance(lhs, rhs) >= 9.99999944E-11f; }

        static float SqrDistance(Color a, Color b)
        {
            float x = a.r - b.r, y = a.g - b.g, z = a.b - b.b, w = a.a - b.a;
            return (float)((double)x * x + (double)y * y + (double)z * z + (double)w * w);
        }

        public static implicit operator Vector4(Color c) { return new Vector4(c.r, c.g, c.b, c.a); }
        public static implicit operator Color(Vector4 v) { return new Color(v.x, v.y, v.z, v.w); }

        public static Color Lerp(Color a, Color b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Color((float)(a.r + ((double)b.r - a.r) * t), (float)(a.g + ((double)b.g - a.g) * t),
                             (float)(a.b + ((double)b.b - a.b) * t), (float)(a.a + ((double)b.a - a.a) * t));
        }

        public Color RGBMultiplied(float multiplier) { return new Color(r * multiplier, g * multiplier, b * multiplier, a); }
        public Color AlphaMultiplied(float multiplier) { return new Color(r, g, b, a * multiplier); }
        public Color RGBMultiplied(Color multiplier) { return new Color(r * multiplier.r, g * multiplier.g, b * multiplier.b, a); }

        public override bool Equals(object other)
        {
            if (!(other is Color))
                return false;
            Color c = (Color)other;
            return r.Equals(c.r) && g.Equals(c.g) && b.Equals(c.b) && a.Equals(c.a);
        }

        public override int GetHashCode()
        {
            return ((Vector4)this).GetHashCode();
        }

        public override string ToString()
        {
            return StringFormatHelper.Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
        }

        public string ToString(string format)
        {
            return StringFormatHelper.Format(Color32.kChannelsPattern, r.ToString(format), g.ToString(format),
                                             b.ToString(format), a.ToString(format));
        }
    }

    // RGBA colour with byte channels in the engine's ColorRGBA32 layout. The runtime's default
    // value-type equality and hash apply.
    public struct Color32
    {
        // The text form shared with Color's formatted text.
        internal const string kChannelsPattern = "RGBA({0}, {1}, {2}, {3})";

        public byte r, g, b, a;

        public Color32(byte r, byte g, byte b, byte a)
        {
            this.r = r; this.g = g; this.b = b; this.a = a;
        }

        // Per channel p + (q - p) * t, the difference signed; the sum truncated toward zero.
        public static Color32 Lerp(Color32 a, Color32 b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Color32(LerpChannel(a.r, b.r, t), LerpChannel(a.g, b.g, t), LerpChannel(a.b, b.b, t), LerpChannel(a.a, b.a, t));
        }

        static byte LerpChannel(byte from, byte to, float t)
        {
            return (byte)(uint)((double)from + (double)(to - from) * t);
        }

        // Truncated, not rounded: 1 gives 255 and 0.999 gives 254.
        static byte ToChannel(float value)
        {
            return (byte)(uint)((double)Mathf.Clamp01(value) * 255.0);
        }

        public static implicit operator Color32(Color c)
        {
            return new Color32(ToChannel(c.r), ToChannel(c.g), ToChannel(c.b), ToChannel(c.a));
        }

        public static implicit operator Color(Color32 c)
        {
            return new Color(c.r / 255f, c.g / 255f, c.b / 255f, c.a / 255f);
        }

        public override string ToString()
        {
            return StringFormatHelper.Format(kChannelsPattern, r, g, b, a);
        }

        public string ToString(string format)
        {
            return StringFormatHelper.Format(kChannelsPattern, r.ToString(format), g.ToString(format),
                                             b.ToString(format), a.ToString(format));
        }
    }
}
