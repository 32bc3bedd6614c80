using System;
using System.Globalization;
using System.Text;
using OrbelEngine;

namespace MonoTests
{
    // Gradients as the native tests drive them: each answer is text of 8-bit channel values.
    public static class GradientProbe
    {
        static string Bytes(Color c)
        {
            return ((int)Math.Round(c.r * 255)) + "," + ((int)Math.Round(c.g * 255)) + "," + ((int)Math.Round(c.b * 255)) + "," + ((int)Math.Round(c.a * 255));
        }

        // The gradient at each of the times ("0 0.5 NaN").
        public static string Samples(Gradient gradient, string times)
        {
            StringBuilder text = new StringBuilder();
            try
            {
                foreach (float t in Numbers(times))
                    text.Append(Bytes(gradient.Evaluate(t))).Append(' ');
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
            return text.ToString().TrimEnd();
        }

        public static string Keys(Gradient gradient)
        {
            StringBuilder text = new StringBuilder();
            foreach (GradientColorKey key in gradient.colorKeys)
                text.Append(key.color.r.ToString(CultureInfo.InvariantCulture)).Append(',').Append(key.color.g.ToString(CultureInfo.InvariantCulture))
                    .Append(',').Append(key.color.b.ToString(CultureInfo.InvariantCulture)).Append(',').Append(key.color.a.ToString(CultureInfo.InvariantCulture))
                    .Append('@').Append(key.time.ToString(CultureInfo.InvariantCulture)).Append(' ');
            text.Append('|');
            foreach (GradientAlphaKey key in gradient.alphaKeys)
                text.Append(' ').Append(key.alpha.ToString(CultureInfo.InvariantCulture)).Append('@').Append(key.time.ToString(CultureInfo.InvariantCulture));
            return text.ToString();
        }

        public static Gradient Make(string colors, string alphas)
        {
            Gradient gradient = new Gradient();
            if (!string.IsNullOrEmpty(colors))
                gradient.colorKeys = ColorKeys(colors);
            if (!string.IsNullOrEmpty(alphas))
                gradient.alphaKeys = AlphaKeys(alphas);
            return gradient;
        }

        // "r g b t; r g b t" and "a t; a t"; "null" gives a null array.
        public static GradientColorKey[] ColorKeys(string text)
        {
            if (text == "null")
                return null;
            string[] parts = text.Length == 0 ? new string[0] : text.Split(';');
            GradientColorKey[] keys = new GradientColorKey[parts.Length];
            for (int i = 0; i < parts.Length; ++i)
            {
                float[] v = Numbers(parts[i]);
                keys[i] = new GradientColorKey(new Color(v[0], v[1], v[2], 1f), v[3]);
            }
            return keys;
        }

        public static GradientAlphaKey[] AlphaKeys(string text)
        {
            if (text == "null")
                return null;
            string[] parts = text.Length == 0 ? new string[0] : text.Split(';');
            GradientAlphaKey[] keys = new GradientAlphaKey[parts.Length];
            for (int i = 0; i < parts.Length; ++i)
            {
                float[] v = Numbers(parts[i]);
                keys[i] = new GradientAlphaKey(v[0], v[1]);
            }
            return keys;
        }

        public static void SetKeys(Gradient gradient, string colors, string alphas)
        {
            gradient.SetKeys(ColorKeys(colors), AlphaKeys(alphas));
        }

        public static void SetColorKeys(Gradient gradient, string colors)
        {
            gradient.colorKeys = ColorKeys(colors);
        }

        static float[] Numbers(string text)
        {
            string[] words = text.Trim().Split(' ');
            float[] values = new float[words.Length];
            for (int i = 0; i < words.Length; ++i)
                values[i] = float.Parse(words[i], CultureInfo.InvariantCulture);
            return values;
        }
    }
}
