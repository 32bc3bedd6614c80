using OrbelEngine;

// A glow around the bright parts of the frame, worked out at a quarter of its size, with
// optional lens flares: ghost images of the bright parts, a streak along one direction, or both.
// A cheap path skips the halving passes, the accumulation and the upsampling copy.
public class BloomFlareEffect : GlowEffectBase
{
    public float blurStep = 2.5f;
    public int qualityLevel = 1;
    public float intensity = 0.5f;
    public float threshold = 0.5f;
    public Color thresholdTint = Color.white;
    public int blurPasses = 2;
    public int streakBlurPasses = 2;
    public float streakAngle = 0.0f;
    public int flareMode = 1;
    public float streakWidth = 2.5f;
    public float flareIntensity = 0.0f;
    public float flareThreshold = 0.3f;
    public float streakSaturation = 0.75f;
    public Color flareTint0 = new Color(0.4f, 0.4f, 0.8f, 0.75f);
    public Color flareTint1 = new Color(0.4f, 0.8f, 0.8f, 0.75f);
    public Color flareTint2 = new Color(0.8f, 0.4f, 0.8f, 0.75f);
    public Color flareTint3 = new Color(0.8f, 0.4f, 0.0f, 0.75f);

    const float kSmallestNormal = 1.1754944e-38f;

    protected override void DrawGlow(RenderTexture source, RenderTexture destination, RenderTexture halfRes, RenderTexture quarterA,
                                     RenderTexture quarterB, RenderTexture quarterC, float aspect, int finalPass)
    {
        bool highQuality = qualityLevel >= 1;

        if (!highQuality)
        {
            Graphics.Blit(source, halfRes);
            Graphics.Blit(halfRes, quarterA, compositeMaterial, 6);
        }
        else
        {
            Graphics.Blit(source, halfRes, compositeMaterial, 2);
            Graphics.Blit(halfRes, quarterB, compositeMaterial, 2);
            Graphics.Blit(quarterB, quarterA, compositeMaterial, 6);
        }
        BrightPassTinted(thresholdTint * threshold, quarterA, quarterB);

        blurPasses = Mathf.Clamp(blurPasses, 1, 10);
        for (int i = 0; i < blurPasses; ++i)
        {
            float s = (float)((1 + 0.25 * i) * blurStep);
            blurMaterial.SetVector(EffectProperties.SampleOffsets, new Vector4(0, (float)(s * kTexel), 0, 0));
            Graphics.Blit(quarterB, quarterC, blurMaterial, 4);
            blurMaterial.SetVector(EffectProperties.SampleOffsets, new Vector4((float)(s / (double)aspect * kTexel), 0, 0, 0));
            Graphics.Blit(quarterC, quarterB, blurMaterial, 4);
            if (highQuality)
            {
                if (i == 0)
                    Graphics.Blit(quarterB, quarterA);
                else
                    Graphics.Blit(quarterB, quarterA, compositeMaterial, 10);
            }
        }
        if (highQuality)
            Graphics.Blit(quarterA, quarterB, compositeMaterial, 6);

        if (flareIntensity > kSmallestNormal)
        {
            if (flareMode == 0)
            {
                BrightPass(flareThreshold, quarterB, quarterC);
                if (highQuality)
                {
                    blurMaterial.SetVector(EffectProperties.SampleOffsets, new Vector4(0, (float)(1.5 / quarterA.height), 0, 0));
                    Graphics.Blit(quarterC, quarterA, blurMaterial, 4);
                    blurMaterial.SetVector(EffectProperties.SampleOffsets, new Vector4((float)(1.5 / quarterA.width), 0, 0, 0));
                    Graphics.Blit(quarterA, quarterC, blurMaterial, 4);
                }
                ApplyFlareMask(quarterC, quarterC);
                DrawGhosts(quarterC, quarterB);
            }
            else
                DrawStreak(aspect, quarterA, quarterB, quarterC);
        }

        compositeMaterial.SetFloat(EffectProperties.Intensity, intensity);
        compositeMaterial.SetTexture(EffectProperties.ColourBuffer, source);
        if (!highQuality)
            Graphics.Blit(quarterB, destination, compositeMaterial, finalPass);
        else
        {
            Graphics.Blit(quarterB, halfRes);
            Graphics.Blit(halfRes, destination, compositeMaterial, finalPass);
        }
        RenderTexture.ReleaseTemporary(halfRes);
        RenderTexture.ReleaseTemporary(quarterA);
        RenderTexture.ReleaseTemporary(quarterB);
        RenderTexture.ReleaseTemporary(quarterC);
    }

    // The streak from quarterC as the blur loop left it, added to the glow in quarterB (with the
    // ghosts over it when both are asked for).
    void DrawStreak(float aspect, RenderTexture quarterA, RenderTexture quarterB, RenderTexture quarterC)
    {
        float cx = Mathf.Cos(streakAngle), sy = Mathf.Sin(streakAngle);
        float w = (float)(streakWidth / (double)aspect * kTexel);
        blurMaterial.SetVector(EffectProperties.SampleOffsets, new Vector4(cx, sy, 0, 0));
        blurMaterial.SetVector(EffectProperties.Threshold, new Vector4(flareThreshold, 1, 0, 0));
        Vector4 tint = new Vector4(flareTint0.r, flareTint0.g, flareTint0.b, flareTint0.a);
        blurMaterial.SetVector(EffectProperties.TintColour, tint * flareTint0.a * flareIntensity);
        blurMaterial.SetFloat(EffectProperties.Saturation, streakSaturation);
        Graphics.Blit(quarterC, quarterA, blurMaterial, 2);
        Graphics.Blit(quarterA, quarterC, blurMaterial, 3);

        blurMaterial.SetVector(EffectProperties.SampleOffsets, new Vector4((float)(cx * (double)w), (float)(sy * (double)w), 0, 0));
        float w2 = (float)(2.0 * streakWidth / aspect * kTexel);
        var blurOffsets = new Vector4((float)(w2 * (double)cx), (float)(w2 * (double)sy), 0, 0);
        GlowFormats.StretchAndBlurStreak(blurMaterial, streakWidth, blurMaterial, 4, blurOffsets, streakBlurPasses, quarterC, quarterA, false);
        if (flareMode == 1)
            AddWithIntensity(1, quarterA, quarterB);
        else
        {
            ApplyFlareMask(quarterA, quarterC);
            DrawGhosts(quarterC, quarterA);
            AddWithIntensity(1, quarterA, quarterB);
        }
    }

    void BrightPass(float t, RenderTexture from, RenderTexture to)
    {
        brightPassMaterial.SetVector(EffectProperties.Threshold, new Vector4(t, t, t, t));
        Graphics.Blit(from, to, brightPassMaterial, 0);
    }

    void BrightPassTinted(Color c, RenderTexture from, RenderTexture to)
    {
        brightPassMaterial.SetVector(EffectProperties.Threshold, new Vector4(c.r, c.g, c.b, c.a));
        Graphics.Blit(from, to, brightPassMaterial, 1);
    }

    void DrawGhosts(RenderTexture from, RenderTexture to)
    {
        GlowFormats.DrawGhosts(flareMaterial, flareIntensity, flareTint0, flareTint1, flareTint2, flareTint3, from, to);
    }

    void AddWithIntensity(float k, RenderTexture from, RenderTexture to)
    {
        compositeMaterial.SetFloat(EffectProperties.Intensity, k);
        Graphics.Blit(from, to, compositeMaterial, 9);
    }

    // The flare image times the mask; without a mask a plain copy, or nothing in place.
    void ApplyFlareMask(RenderTexture from, RenderTexture to)
    {
        if (!flareMask)
        {
            if (from != to)
                Graphics.Blit(from, to);
            return;
        }
        compositeMaterial.SetTexture(EffectProperties.ColourBuffer, flareMask);
        if (from == to)
            Graphics.Blit(null, to, compositeMaterial, 7);
        else
            Graphics.Blit(from, to, compositeMaterial, 3);
    }
}

// What both glows share besides their base: the temporaries, the HDR decision, the streak and the ghosts.
static class GlowFormats
{
    const int kHdrFormat = 2;
    const int kDefaultFormat = 7;

    // The frame's half-size and three quarter-size temporaries (sides truncated), in the
    // half-float format for an HDR frame; none, with the frame copied, when the engine refuses
    // one (a source below 4 x 4 has no quarter).
    public static RenderTexture[] TakeTemporaries(RenderTexture source, RenderTexture destination, bool hdr)
    {
        var format = (RenderTextureFormat)(hdr ? kHdrFormat : kDefaultFormat);
        int w = source.width, h = source.height;
        var taken = new[] { RenderTexture.GetTemporary(w / 2, h / 2, 0, format), RenderTexture.GetTemporary(w / 4, h / 4, 0, format),
                            RenderTexture.GetTemporary(w / 4, h / 4, 0, format), RenderTexture.GetTemporary(w / 4, h / 4, 0, format) };
        return EffectTemporaries.Refused(source, destination, taken) ? null : taken;
    }

    // Automatic (mode 0): HDR when the source is in the half-float format and the camera renders
    // HDR; mode 1 always; any other mode never; in every case only where the device renders the
    // half-float format.
    public static bool HdrActive(ImageEffectBase effect, int hdrMode, RenderTexture source)
    {
        bool active;
        if (hdrMode == 0)
        {
            // An effect on an object without a camera has no HDR camera to follow.
            Camera own = (int)source.format == kHdrFormat ? effect.camera : null;
            active = own && own.hdr;
        }
        else
            active = hdrMode == 1;
        return active && effect.supportsHdrTextures;
    }

    // The streak: stretched three times along its direction, each pass twice as wide as the one
    // before, then blurred, the two targets taking turns and the result left in `to`. The classic
    // glow hints each source's contents away once used.
    public static void StretchAndBlurStreak(Material stretch, float width, Material blur, int blurPass, Vector4 blurOffsets, int blurPasses,
                                            RenderTexture from, RenderTexture to, bool discard)
    {
        RenderTexture a = from, b = to;
        for (int k = 0; k < 3; ++k)
        {
            stretch.SetFloat(EffectProperties.StretchWidth, width * (1 << k));
            Graphics.Blit(a, b, stretch, 1);
            if (discard)
                a.DiscardContents();
            RenderTexture t = a;
            a = b;
            b = t;
        }
        for (int i = 0; i < blurPasses; ++i)
        {
            blur.SetVector(EffectProperties.SampleOffsets, blurOffsets);
            Graphics.Blit(a, b, blur, blurPass);
            if (discard)
                a.DiscardContents();
            blur.SetVector(EffectProperties.SampleOffsets, blurOffsets);
            Graphics.Blit(b, a, blur, blurPass);
            if (discard)
                b.DiscardContents();
        }
    }

    // The ghost images of `from` drawn into `to`, each ghost in its tint times the intensity.
    public static void DrawGhosts(Material flare, float intensity, Color tint0, Color tint1, Color tint2, Color tint3, RenderTexture from, RenderTexture to)
    {
        flare.SetVector(EffectProperties.FlareTint0, (Vector4)tint0 * intensity);
        flare.SetVector(EffectProperties.FlareTint1, (Vector4)tint1 * intensity);
        flare.SetVector(EffectProperties.FlareTint2, (Vector4)tint2 * intensity);
        flare.SetVector(EffectProperties.FlareTint3, (Vector4)tint3 * intensity);
        Graphics.Blit(from, to, flare);
    }
}
