using OrbelEngine;

// The classic glow: bright parts found at a quarter of the frame, blurred and composited, with
// optional ghost flares and a horizontal streak; every intermediate gets the discard hint once
// its content has been used, and the half-size copy goes back to the pool before the blur.
public class BloomFlareClassicEffect : GlowEffectBase
{
    public Shader vignetteShader;
    public Material vignetteMaterial;
    public Shader addShader;
    public Material addMaterial;
    public Shader streakShader;
    public Material streakMaterial;
    public float blurStep = 1.5f;
    public float brightPassParam = 0.5f;
    public float intensity = 1.0f;
    public float threshold = 0.5f;
    public int blurPasses = 2;
    public bool flaresEnabled = false;
    public int streakBlurPasses = 2;
    public int flareMode = 1;
    public float streakWidth = 3.5f;
    public float flareIntensity = 1.0f;
    public float flareThreshold = 0.3f;
    public Color flareTint0 = new Color(0.4f, 0.4f, 0.8f, 0.75f);
    public Color flareTint1 = new Color(0.4f, 0.8f, 0.8f, 0.75f);
    public Color flareTint2 = new Color(0.8f, 0.4f, 0.8f, 0.75f);
    public Color flareTint3 = new Color(0.8f, 0.4f, 0.0f, 0.75f);

    protected override void PrepareOwnMaterials()
    {
        vignetteMaterial = EnsureSupportedMaterial(vignetteShader, vignetteMaterial);
        addMaterial = EnsureSupportedMaterial(addShader, addMaterial);
        streakMaterial = EnsureSupportedMaterial(streakShader, streakMaterial);
    }

    protected override void DrawGlow(RenderTexture source, RenderTexture destination, RenderTexture halfRes, RenderTexture quarterA,
                                     RenderTexture quarterB, RenderTexture quarterC, float aspect, int finalPass)
    {

        Graphics.Blit(source, halfRes, compositeMaterial, 2);
        Graphics.Blit(halfRes, quarterA, compositeMaterial, 2);
        RenderTexture.ReleaseTemporary(halfRes);

        BrightPass(threshold, brightPassParam, quarterA, quarterB);
        quarterA.DiscardContents();

        if (blurPasses < 1)
            blurPasses = 1;
        for (int i = 0; i < blurPasses; ++i)
        {
            float s = (float)((1 + 0.5 * i) * blurStep);
            RenderTexture from = i == 0 ? quarterB : quarterA;
            blurMaterial.SetVector(EffectProperties.SampleOffsets, new Vector4(0, (float)(s * kTexel), 0, 0));
            Graphics.Blit(from, quarterC, blurMaterial);
            from.DiscardContents();
            blurMaterial.SetVector(EffectProperties.SampleOffsets, new Vector4((float)(s / (double)aspect * kTexel), 0, 0, 0));
            Graphics.Blit(quarterC, quarterA, blurMaterial);
            quarterC.DiscardContents();
        }

        if (flaresEnabled)
        {
            if (flareMode == 0)
            {
                BrightPass(flareThreshold, 0, quarterA, quarterC);
                ApplyFlareMask(0.975f, quarterC, quarterB);
                quarterC.DiscardContents();
                DrawGhosts(quarterB, quarterA);
                quarterB.DiscardContents();
            }
            else
                DrawStreak(aspect, quarterA, quarterB, quarterC);
        }

        compositeMaterial.SetFloat(EffectProperties.Intensity, intensity);
        compositeMaterial.SetTexture(EffectProperties.ColourBuffer, source);
        Graphics.Blit(quarterA, destination, compositeMaterial, finalPass);
        RenderTexture.ReleaseTemporary(quarterA);
        RenderTexture.ReleaseTemporary(quarterB);
        RenderTexture.ReleaseTemporary(quarterC);
    }

    // The horizontal streak from quarterC (the vertical half of the last blur), added to the
    // glow in quarterA, with the ghosts blended onto it when both are asked for.
    void DrawStreak(float aspect, RenderTexture quarterA, RenderTexture quarterB, RenderTexture quarterC)
    {
        streakMaterial.SetVector(EffectProperties.Threshold, new Vector4(flareThreshold, 1.0f / (1.0f - flareThreshold), 0, 0));
        Vector4 tint = new Vector4(flareTint0.r, flareTint0.g, flareTint0.b, flareTint0.a);
        streakMaterial.SetVector(EffectProperties.TintColour, tint * flareTint0.a * flareIntensity);
        Graphics.Blit(quarterC, quarterB, streakMaterial, 2);
        quarterC.DiscardContents();
        Graphics.Blit(quarterB, quarterC, streakMaterial, 3);
        quarterB.DiscardContents();

        streakMaterial.SetVector(EffectProperties.SampleOffsets, new Vector4((float)(blurStep / (double)aspect * kTexel), 0, 0, 0));
        var blurOffsets = new Vector4((float)(2.0 * streakWidth / aspect * kTexel), 0, 0, 0);
        GlowFormats.StretchAndBlurStreak(streakMaterial, streakWidth, blurMaterial, -1, blurOffsets, streakBlurPasses, quarterC, quarterB, true);
        if (flareMode == 1)
        {
            AddWithIntensity(1, quarterB, quarterA);
            quarterB.DiscardContents();
            return;
        }
        ApplyFlareMask(1, quarterB, quarterC);
        DrawGhosts(quarterC, quarterB);
        quarterC.DiscardContents();
        AddWithIntensity(1, quarterB, quarterA);
        quarterB.DiscardContents();
    }

    void BrightPass(float t, float p, RenderTexture from, RenderTexture to)
    {
        float stretch = hdrActive ? 1.0f : 1.0f / (1.0f - t);
        brightPassMaterial.SetVector(EffectProperties.Threshold, new Vector4(t, stretch, 0, 0));
        brightPassMaterial.SetFloat(EffectProperties.BrightParam, p);
        Graphics.Blit(from, to, brightPassMaterial);
    }

    // The flare image times the mask; without a mask, darkened towards its edges by the amount.
    void ApplyFlareMask(float amount, RenderTexture from, RenderTexture to)
    {
        if (!flareMask)
        {
            vignetteMaterial.SetFloat(EffectProperties.VignetteAmount, amount);
            Graphics.Blit(from, to, vignetteMaterial);
            return;
        }
        compositeMaterial.SetTexture(EffectProperties.ColourBuffer, flareMask);
        Graphics.Blit(from, to, compositeMaterial, 3);
    }

    void DrawGhosts(RenderTexture from, RenderTexture to)
    {
        GlowFormats.DrawGhosts(flareMaterial, flareIntensity, flareTint0, flareTint1, flareTint2, flareTint3, from, to);
    }

    void AddWithIntensity(float k, RenderTexture from, RenderTexture to)
    {
        addMaterial.SetFloat(EffectProperties.Intensity, k);
        Graphics.Blit(from, to, addMaterial);
    }
}
