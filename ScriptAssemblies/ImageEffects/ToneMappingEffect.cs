using OrbelEngine;

// Maps the camera's high-dynamic-range image to displayable colours: fixed operators driven by an
// exposure or by a user curve baked into a lookup, and adaptive operators that measure the
// image's average brightness each frame by repeated halving and let a persistent 1 x 1 texture
// follow it.
public class ToneMappingEffect : ImageEffectBase
{
    public AnimationCurve responseCurve;
    public Texture2D curveTexture;
    public Shader toneShader;
    public Material toneMaterial;
    public RenderTexture adaptedLuminance;
    public int operatorKind = 3;
    public int measureSize = 256;
    public float exposure = 1.5f;
    public float middleGrey = 0.4f;
    public float whitePoint = 2.0f;
    public float adaptSpeed = 1.5f;
    public bool formatValid = true;
    public int measureFormat = 2;

    const int kHalfFormat = 2;
    const int kTwoChannelHalfFormat = 13;
    const int kCurveFormat = 5;
    const int kMadeHideFlags = 4;
    const int kBilinear = 1;
    const int kClampWrap = 1;
    const float kLeast = 0.001f;
    // The smallest measure the chain can halve: a side below 2 would give no level at all.
    const int kLeastMeasure = 2;
    const float kStep = 0.003921569f;

    const string kUnknownOperator = "Unknown tone-mapping operator {0}: the frame is not mapped.";

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(false, true);
        toneMaterial = EnsureSupportedMaterial(toneShader, toneMaterial);
        if (!curveTexture && operatorKind == 1)
        {
            curveTexture = new Texture2D(256, 1, (TextureFormat)kCurveFormat, false, true);
            curveTexture.filterMode = (FilterMode)kBilinear;
            curveTexture.wrapMode = (TextureWrapMode)kClampWrap;
            curveTexture.hideFlags = kMadeHideFlags;
        }
        return FinishPreparation();
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        if (exposure < kLeast)
            exposure = kLeast;
        Material m = toneMaterial;
        switch (operatorKind)
        {
            case 0:
                MapFixed(source, destination, exposure, 6);
                return;
            case 1:
                m.SetFloat(EffectProperties.CurveRange, BakeCurve());
                m.SetTexture(EffectProperties.CurveTexture, curveTexture);
                Graphics.Blit(source, destination, m, 4);
                return;
            case 2:
                MapFixed(source, destination, exposure, 5);
                return;
            case 3:
                MapFixed(source, destination, exposure, 8);
                return;
            case 4:
                MapFixed(source, destination, 0.5f * exposure, 7);
                return;
        }
        MapAdaptive(source, destination);
    }

    void MapFixed(RenderTexture source, RenderTexture destination, float value, int pass)
    {
        toneMaterial.SetFloat(EffectProperties.ToneExposure, value);
        Graphics.Blit(source, destination, toneMaterial, pass);
    }

    void MapAdaptive(RenderTexture source, RenderTexture destination)
    {
        Material m = toneMaterial;
        bool fresh = CreateAdaptedTexture();
        int side = measureSize < kLeastMeasure ? kLeastMeasure : measureSize;
        RenderTexture measure = RenderTexture.GetTemporary(side, side, 0, (RenderTextureFormat)measureFormat);
        Graphics.Blit(source, measure);
        // The whole part of the side's base-2 logarithm, counted in integers.
        int levels = 0;
        while ((2 << levels) <= measure.width)
            ++levels;
        var chain = new RenderTexture[levels];
        for (int i = 0; i < levels; ++i)
            chain[i] = RenderTexture.GetTemporary(measure.width >> (i + 1), measure.width >> (i + 1), 0, (RenderTextureFormat)measureFormat);
        Graphics.Blit(measure, chain[0], m, 1);
        RenderTexture last = chain[levels - 1];
        for (int i = 0; i + 1 < levels; ++i)
        {
            if (operatorKind == 6)
                Graphics.Blit(chain[i], chain[i + 1], m, 9);
            else if (operatorKind == 5)
                Graphics.Blit(chain[i], chain[i + 1]);
        }
        if (adaptSpeed < kLeast)
            adaptSpeed = kLeast;
        m.SetFloat(EffectProperties.AdaptSpeed, adaptSpeed);
        Graphics.Blit(last, adaptedLuminance, m, fresh ? 3 : 2);
        if (middleGrey < kLeast)
            middleGrey = kLeast;
        m.SetVector(EffectProperties.KeyWhite, new Vector4(middleGrey, middleGrey, middleGrey, whitePoint * whitePoint));
        m.SetTexture(EffectProperties.AdaptedTexture, adaptedLuminance);
        if (operatorKind == 5)
            Graphics.Blit(source, destination, m, 0);
        else if (operatorKind == 6)
            Graphics.Blit(source, destination, m, 10);
        else
        {
            Debug.LogError(string.Format(kUnknownOperator, operatorKind));
            Graphics.Blit(source, destination);
        }
        foreach (RenderTexture level in chain)
            RenderTexture.ReleaseTemporary(level);
        RenderTexture.ReleaseTemporary(measure);
    }

    // Makes the 1 x 1 texture that carries the adapted brightness between frames, in the
    // two-channel half format where the device renders it; true when it was made now.
    public virtual bool CreateAdaptedTexture()
    {
        if (adaptedLuminance)
            return false;
        measureFormat = SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)kTwoChannelHalfFormat) ? kTwoChannelHalfFormat : kHalfFormat;
        adaptedLuminance = new RenderTexture(1, 1, 0, (RenderTextureFormat)measureFormat);
        adaptedLuminance.hideFlags = kMadeHideFlags;
        return true;
    }

    public virtual void OnDisable()
    {
        if (adaptedLuminance)
            Object.DestroyImmediate(adaptedLuminance);
        adaptedLuminance = null;
        if (toneMaterial)
            Object.DestroyImmediate(toneMaterial);
        toneMaterial = null;
        if (curveTexture)
            Object.DestroyImmediate(curveTexture);
        curveTexture = null;
    }

    // Bakes the response curve over its whole length into the 256 columns of the lookup and
    // answers 1 / that length. A curve without keys becomes the two-key default first.
    public virtual float BakeCurve()
    {
        float range = 1.0f;
        if (responseCurve != null && responseCurve.length == 0)
            responseCurve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(2, 1));
        if (responseCurve != null)
        {
            if (responseCurve.length > 0)
                range = responseCurve[responseCurve.length - 1].time;
            // Each sum and product rounded to single precision, as the 256 columns need.
            for (float t = 0; t <= 1.0f; t = (float)(t + kStep))
            {
                float value = responseCurve.Evaluate((float)(t * range));
                curveTexture.SetPixel((int)Mathf.Floor((float)(t * 255)), 0, new Color(value, value, value, 1));
            }
            curveTexture.Apply();
        }
        return 1.0f / range;
    }
}
