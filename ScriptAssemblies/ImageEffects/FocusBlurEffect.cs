using OrbelEngine;

// Depth of field by focus distance: each pixel's blur amount (its circle of confusion, in the
// frame's alpha) grows with its distance from the focus plane. Three renderings: a preview of
// the focus, a blur by shader passes alone, and on devices with the compute level a splat blur
// that scatters bright out-of-focus pixels as sprites through an append buffer and an indirect
// draw.
public class FocusBlurEffect : ImageEffectBase
{
    public Transform focusTarget;
    public Shader blurShader;
    public Material blurMaterial;
    public Shader splatShader;
    public Material splatMaterial;
    public Texture splatTexture;
    public ComputeBuffer indirectArgs;
    public ComputeBuffer splatPoints;
    public bool showFocusOnly = false;
    public float focusDistance = 10.0f;
    public float focusRange = 0.05f;
    public float apertureSize = 11.5f;
    public float blurLimit = 2.0f;
    public bool fullResolution = false;
    public int blurMethod = 0;
    public int blurTaps = 2;
    public bool blurForeground = false;
    public float foregroundSpread = 1.0f;
    public float splatThreshold = 0.5f;
    public float splatSpawnLimit = 0.0875f;
    public float splatSize = 1.2f;
    public float splatBrightness = 2.5f;
    public float focusDepth01 = 10.0f;
    public float blurWidth = 1.0f;

    const int kDepthTextureBit = 1;
    const int kPointCapacity = 90000;
    const int kPointStride = 28;
    const int kArgsType = 256;
    const int kAppendType = 2;
    const int kPoints = 5;

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(true);
        blurMaterial = EnsureSupportedMaterial(blurShader, blurMaterial);
        if (supportsComputeLevel && blurMethod == 1)
        {
            splatMaterial = EnsureSupportedMaterial(splatShader, splatMaterial);
            CreateSplatBuffers();
        }
        return FinishPreparation();
    }

    public override void OnEnable()
    {
        Camera own = camera;
        own.depthTextureMode = own.depthTextureMode | (DepthTextureMode)kDepthTextureBit;
    }

    public virtual void OnDisable()
    {
        ReleaseSplatBuffers();
        EffectMaterials.Drop(blurMaterial);
        EffectMaterials.Drop(splatMaterial);
        blurMaterial = null;
        splatMaterial = null;
    }

    public virtual void CreateSplatBuffers()
    {
        if (indirectArgs == null)
        {
            indirectArgs = new ComputeBuffer(1, 16, kArgsType);
            indirectArgs.SetData(new int[] { 0, 1, 0, 0 });
        }
        if (splatPoints == null)
            splatPoints = new ComputeBuffer(kPointCapacity, kPointStride, kAppendType);
    }

    public virtual void ReleaseSplatBuffers()
    {
        if (indirectArgs != null)
            indirectArgs.Release();
        indirectArgs = null;
        if (splatPoints != null)
            splatPoints.Release();
        splatPoints = null;
    }

    public virtual float FocusDepthFraction(float distance)
    {
        Camera own = camera;
        Vector3 p = own.transform.position + (distance - own.nearClipPlane) * own.transform.forward;
        return own.WorldToViewportPoint(p).z / (own.farClipPlane - own.nearClipPlane);
    }

    static RenderTexture Like(RenderTexture of, int width, int height)
    {
        return RenderTexture.GetTemporary(width, height, 0, of.format);
    }

    static RenderTexture Half(RenderTexture of)
    {
        return Like(of, of.width / 2, of.height / 2);
    }

    // Two blits with one pass: from -> mid along (0, width), mid -> to along (width, 0).
    void VerticalThenHorizontal(RenderTexture from, RenderTexture mid, RenderTexture to, float width, int pass)
    {
        Material m = blurMaterial;
        m.SetVector(EffectProperties.SampleOffsets, new Vector4(0, width, 0, width));
        Graphics.Blit(from, mid, m, pass);
        m.SetVector(EffectProperties.SampleOffsets, new Vector4(width, 0, 0, width));
        Graphics.Blit(mid, to, m, pass);
    }

    void WriteCircleOfConfusion(RenderTexture target, RenderTexture lowA, RenderTexture lowB, bool dilate)
    {
        Material m = blurMaterial;
        m.SetTexture(EffectProperties.ForegroundTexture, null);
        if (blurForeground && dilate)
        {
            Graphics.Blit(target, lowB, m, 4);
            VerticalThenHorizontal(lowB, lowA, lowB, blurWidth * foregroundSpread, 2);
            m.SetTexture(EffectProperties.ForegroundTexture, lowB);
            Graphics.Blit(target, target, m, 13);
        }
        else
            Graphics.Blit(target, target, m, 0);
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        if (apertureSize < 0)
            apertureSize = 0;
        if (blurLimit < 0.1f)
            blurLimit = 0.1f;
        focusRange = Mathf.Clamp(focusRange, 0, 2);
        blurWidth = Mathf.Max(blurLimit, 0);
        focusDepth01 = FocusDepthFraction(focusDistance);
        if (focusTarget)
        {
            // A target at no finite place is ignored for the frame: the distance stands.
            Camera own = camera;
            float depth = own.WorldToViewportPoint(focusTarget.position).z / own.farClipPlane;
            if (!float.IsNaN(depth) && !float.IsInfinity(depth))
                focusDepth01 = depth;
        }
        Material m = blurMaterial;
        m.SetVector(EffectProperties.FocusParameters, new Vector4(1.0f, focusRange, apertureSize / 10, focusDepth01));

        if (showFocusOnly)
            FocusPreview(source, destination);
        else if (blurMethod == 1 && splatMaterial)
        {
            if (fullResolution)
                SplatBlurFull(source, destination);
            else
                SplatBlurHalf(source, destination);
        }
        else
            ShaderBlur(source, destination);
    }

    void FocusPreview(RenderTexture source, RenderTexture destination)
    {
        RenderTexture a = Half(source), b = Half(source);
        if (EffectTemporaries.Refused(source, destination, a, b))
            return;
        WriteCircleOfConfusion(source, a, b, true);
        Graphics.Blit(source, destination, blurMaterial, 16);
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
    }

    void ShaderBlur(RenderTexture source, RenderTexture destination)
    {
        Material m = blurMaterial;
        RenderTexture a = Half(source), b = Half(source);
        if (EffectTemporaries.Refused(source, destination, a, b))
            return;
        source.filterMode = FilterMode.Bilinear;
        if (fullResolution)
            blurWidth *= 2;
        WriteCircleOfConfusion(source, a, b, true);
        int blurPass = blurTaps == 1 || blurTaps == 2 ? 17 : 11;
        if (fullResolution)
        {
            m.SetVector(EffectProperties.SampleOffsets, new Vector4(0, blurWidth, 0.025f, blurWidth));
            Graphics.Blit(source, destination, m, blurPass);
        }
        else
        {
            m.SetVector(EffectProperties.SampleOffsets, new Vector4(0, blurWidth, 0.1f, blurWidth));
            Graphics.Blit(source, a, m, 6);
            Graphics.Blit(a, b, m, blurPass);
            m.SetTexture(EffectProperties.LowResBlurTexture, b);
            m.SetTexture(EffectProperties.ForegroundTexture, null);
            m.SetVector(EffectProperties.SampleOffsets, Vector4.one * ((1.0f * source.width) / (1.0f * b.width)) * blurWidth);
            Graphics.Blit(source, destination, m, blurTaps == 2 ? 18 : 12);
        }
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
    }

    void SetSplatInputs(RenderTexture sourceImage, RenderTexture foreground)
    {
        Material s = splatMaterial;
        s.SetTexture(EffectProperties.SplatSourceTexture, sourceImage);
        s.SetFloat(EffectProperties.SplatSpawn, splatSpawnLimit);
        s.SetVector(EffectProperties.SplatParams, new Vector4(splatSize, splatBrightness, Mathf.Clamp(splatThreshold, 0.005f, 4.0f), blurWidth));
        s.SetTexture(EffectProperties.SplatForegroundTexture, foreground);
    }

    void DrawSplats(RenderTexture target, int pass)
    {
        Graphics.SetRenderTarget(target);
        ComputeBuffer.CopyCount(splatPoints, indirectArgs, 0);
        Material s = splatMaterial;
        s.SetBuffer(EffectProperties.SplatPointBuffer, splatPoints);
        s.SetTexture(EffectProperties.MainTexture, splatTexture);
        s.SetVector(EffectProperties.SplatScreen, new Vector4(1.0f / target.width, 1.0f / target.height, blurWidth, 0));
        s.SetPass(pass);
        Graphics.DrawProceduralIndirect((MeshTopology)kPoints, indirectArgs, 0);
    }

    void SplatBlurFull(RenderTexture source, RenderTexture destination)
    {
        Material m = blurMaterial;
        if (blurWidth < 0.1f)
            blurWidth = 0.1f;
        float fg = blurWidth * foregroundSpread;
        RenderTexture a = Like(source, source.width, source.height), b = Like(source, source.width, source.height);
        RenderTexture c = Half(source), d = Half(source);
        if (EffectTemporaries.Refused(source, destination, new[] { a, b, c, d }))
            return;
        WriteCircleOfConfusion(source, null, null, false);
        Graphics.Blit(source, c, m, 15);
        VerticalThenHorizontal(c, d, c, 1.5f, 19);
        if (blurForeground)
            Graphics.Blit(source, d, m, 4);
        SetSplatInputs(c, blurForeground ? d : null);
        Graphics.SetRandomWriteTarget(1, splatPoints);
        Graphics.Blit(source, a, splatMaterial, 0);
        Graphics.ClearRandomWriteTargets();
        if (blurForeground)
        {
            VerticalThenHorizontal(d, c, d, fg, 2);
            Graphics.Blit(d, a, m, 3);
        }
        Graphics.Blit(a, b, m, 20);
        m.SetVector(EffectProperties.SampleOffsets, new Vector4(blurWidth, 0, 0, blurWidth));
        Graphics.Blit(a, source, m, 5);
        m.SetVector(EffectProperties.SampleOffsets, new Vector4(0, blurWidth, 0, blurWidth));
        Graphics.Blit(source, b, m, 21);
        DrawSplats(b, 2);
        Graphics.Blit(b, destination);
        RenderTexture.ReleaseTemporary(b);
        RenderTexture.ReleaseTemporary(c);
        RenderTexture.ReleaseTemporary(d);
        RenderTexture.ReleaseTemporary(a);
    }

    void SplatBlurHalf(RenderTexture source, RenderTexture destination)
    {
        Material m = blurMaterial;
        if (blurWidth < 0.1f)
            blurWidth = 0.1f;
        float fg = blurWidth * foregroundSpread;
        RenderTexture a = Half(source), b = Half(source);
        if (EffectTemporaries.Refused(source, destination, a, b))
            return;
        WriteCircleOfConfusion(source, null, null, false);
        source.filterMode = FilterMode.Bilinear;
        Graphics.Blit(source, a, m, 6);
        RenderTexture c = Half(a), d = Half(a);
        if (EffectTemporaries.Refused(source, destination, new[] { a, b, c, d }))
            return;
        Graphics.Blit(a, c, m, 15);
        VerticalThenHorizontal(c, d, c, 1.5f, 19);
        RenderTexture n = null;
        if (blurForeground)
        {
            n = Half(source);
            Graphics.Blit(source, n, m, 4);
        }
        SetSplatInputs(c, n);
        Graphics.SetRandomWriteTarget(1, splatPoints);
        Graphics.Blit(a, b, splatMaterial, 0);
        Graphics.ClearRandomWriteTargets();
        RenderTexture.ReleaseTemporary(c);
        RenderTexture.ReleaseTemporary(d);
        if (blurForeground)
        {
            VerticalThenHorizontal(n, a, n, fg, 2);
            Graphics.Blit(n, b, m, 3);
        }
        m.SetVector(EffectProperties.SampleOffsets, new Vector4(blurWidth, 0, 0, blurWidth));
        Graphics.Blit(b, a, m, 5);
        m.SetVector(EffectProperties.SampleOffsets, new Vector4(0, blurWidth, 0, blurWidth));
        Graphics.Blit(a, b, m, 5);
        DrawSplats(b, 1);
        m.SetTexture(EffectProperties.LowResBlurTexture, b);
        m.SetTexture(EffectProperties.ForegroundTexture, n);
        m.SetVector(EffectProperties.SampleOffsets, Vector4.one * ((1.0f * source.width) / (1.0f * b.width)) * blurWidth);
        Graphics.Blit(source, destination, m, 9);
        if (n)
            RenderTexture.ReleaseTemporary(n);
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
    }
}
