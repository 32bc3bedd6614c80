using OrbelEngine;

// Depth of field with bokeh: what lies before or behind the focal plane is blurred by its circle
// of confusion (written into the frame's alpha from the depth), at two reduced resolutions that
// are mixed; a foreground pass lets the near blur spread over the focus; bright spots of the
// blurred image can become bokeh sprites, one cached quad per pixel of a small image.
public class DepthOfFieldEffect : ImageEffectBase
{
    public Transform focusTarget;
    public Shader defocusBlurShader;
    public Material defocusBlurMaterial;
    public Shader focusShader;
    public Material focusMaterial;
    public Shader spriteShader;
    public Texture bokehSprite;
    public Material spriteMaterial;
    public RenderTexture foregroundBuffer;
    public RenderTexture mediumBuffer;
    public RenderTexture defocusBuffer;
    public RenderTexture lowBuffer;
    public RenderTexture bokehBuffer;
    public RenderTexture bokehInfoBuffer;
    public int qualityLevel = 1;
    public int resolutionLevel = 4;
    public bool simpleMode = true;
    public float simpleFocusDistance = 1;
    public float focusFalloff = 0.5f;
    public float advancedFocusDistance = 0;
    public float nearCurve = 1;
    public float farCurve = 1;
    public float startCurve = 2;
    public float endCurve = 2;
    public float focusDepth01 = 0.1f;
    public float focusBandDepth = 0;
    public int blurIterations = 2;
    public float defocusSpread = 1.75f;
    public float foregroundOverlap = 1.15f;
    public bool showFocusZones = false;
    public int bokehTargets = 1;
    public float frameAspect = 1.25f;
    public float texelScale = 1.0f / 512;
    public bool bokehEnabled = false;
    public bool bokehAvailable = true;
    public float bokehSize = 2.4f;
    public float bokehStrength = 0.15f;
    public float bokehContrastThreshold = 0.1f;
    public float bokehLuminanceThreshold = 0.55f;
    public int bokehDivisor = 1;

    public const int ReducePass = 6;
    public const float BokehBlurBoost = 2;

    const float kSmallest = 1.1754944e-38f;
    const int kDepthTextureBit = 1;
    const int kBokehFormat = 2;

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(true);
        MakeMaterials();
        return FinishPreparation();
    }

    public virtual void MakeMaterials()
    {
        defocusBlurMaterial = EnsureSupportedMaterial(defocusBlurShader, defocusBlurMaterial);
        focusMaterial = EnsureSupportedMaterial(focusShader, focusMaterial);
        bokehAvailable = spriteShader && spriteShader.isSupported;
        if (bokehEnabled && bokehAvailable)
            spriteMaterial = EnsureSupportedMaterial(spriteShader, spriteMaterial);
    }

    public override void OnEnable()
    {
        Camera own = camera;
        own.depthTextureMode = own.depthTextureMode | (DepthTextureMode)kDepthTextureBit;
    }

    public virtual void OnDisable()
    {
        QuadMeshCache.Cleanup();
    }

    public virtual int ResolutionDivider()
    {
        return resolutionLevel == 3 || resolutionLevel == 4 ? 2 : 1;
    }

    public virtual int LowResolutionDivider(int divider)
    {
        return resolutionLevel == 2 || resolutionLevel == 4 ? 2 * divider : divider;
    }

    public virtual float DepthOfDistance01(float worldDistance)
    {
        Camera own = camera;
        Vector3 p = own.transform.position + (worldDistance - own.nearClipPlane) * own.transform.forward;
        return own.WorldToViewportPoint(p).z / (own.farClipPlane - own.nearClipPlane);
    }

    // The focal depth: the target's depth over the far distance while the target is set and at
    // a finite place (a target at no place, NaN or infinite, is ignored for the frame), else the
    // distance's.
    float FocusDepth(float distance)
    {
        if (focusTarget)
        {
            Camera own = camera;
            float depth = own.WorldToViewportPoint(focusTarget.position).z / own.farClipPlane;
            if (!float.IsNaN(depth) && !float.IsInfinity(depth))
                return depth;
        }
        return DepthOfDistance01(distance);
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        if (focusFalloff < 0.1f)
            focusFalloff = 0.1f;
        bokehEnabled = bokehEnabled && bokehAvailable;
        float amplifier = bokehEnabled ? BokehBlurBoost : 1;
        Camera own = camera;
        float focal01Size = focusBandDepth / (own.farClipPlane - own.nearClipPlane);
        if (simpleMode)
        {
            focusDepth01 = FocusDepth(simpleFocusDistance);
            startCurve = focusDepth01 * focusFalloff;
            endCurve = startCurve;
        }
        else
        {
            focusDepth01 = FocusDepth(advancedFocusDistance);
            startCurve = nearCurve;
            endCurve = farCurve;
        }
        bool blurForeground = qualityLevel > 1 && simpleFocusDistance > own.nearClipPlane + kSmallest;
        frameAspect = source.width / (1.0f * source.height);
        texelScale = 1.0f / 512;

        Material focus = focusMaterial;
        focus.SetFloat(EffectProperties.ForegroundOverlap, foregroundOverlap);
        if (simpleMode)
            focus.SetVector(EffectProperties.CurveParams, new Vector4(1.0f / startCurve, 1.0f / endCurve, focal01Size * 0.5f, focusDepth01));
        else
            focus.SetVector(EffectProperties.CurveParams, new Vector4(startCurve, endCurve, focal01Size * 0.5f, focusDepth01));
        focus.SetVector(EffectProperties.InverseTargetSize, new Vector4(1.0f / source.width, 1.0f / source.height, 0, 0));

        int d = ResolutionDivider();
        int dl = LowResolutionDivider(d);
        if (!TakeBuffers(blurForeground, source, d, dl))
        {
            ReturnBuffers();
            CopyUnchanged(source, destination);
            return;
        }

        Graphics.Blit(source, source, focus, 3);
        ReduceInto(source, mediumBuffer);
        BlurBuffer(mediumBuffer, mediumBuffer, 1, 4, defocusSpread);
        bool backBokeh = bokehEnabled && (bokehTargets & 1) != 0;
        if (backBokeh)
        {
            focus.SetVector(EffectProperties.Threshold, new Vector4(bokehContrastThreshold, bokehLuminanceThreshold, 0.95f, 0));
            Graphics.Blit(mediumBuffer, bokehInfoBuffer, focus, 11);
            Graphics.Blit(mediumBuffer, lowBuffer);
            BlurBuffer(lowBuffer, lowBuffer, blurIterations, 0, defocusSpread * amplifier);
        }
        else
        {
            ReduceInto(mediumBuffer, lowBuffer);
            BlurBuffer(lowBuffer, lowBuffer, blurIterations, 0, defocusSpread);
        }
        defocusBlurMaterial.SetTexture(EffectProperties.LowTexture, lowBuffer);
        defocusBlurMaterial.SetTexture(EffectProperties.MediumTexture, mediumBuffer);
        Graphics.Blit(null, defocusBuffer, defocusBlurMaterial, 3);
        if (backBokeh)
            DrawBokeh(bokehInfoBuffer, bokehBuffer, defocusBuffer);
        focus.SetTexture(EffectProperties.LowBackgroundTexture, defocusBuffer);
        focus.SetTexture(EffectProperties.MediumTexture, mediumBuffer);
        Graphics.Blit(source, blurForeground ? foregroundBuffer : destination, focus, showFocusZones ? 2 : 0);

        if (blurForeground)
        {
            Graphics.Blit(foregroundBuffer, source, focus, 5);
            ReduceInto(source, mediumBuffer);
            BlurForeground(mediumBuffer, mediumBuffer, 1, 2, defocusSpread);
            bool frontBokeh = bokehEnabled && (bokehTargets & 2) != 0;
            if (frontBokeh)
            {
                focus.SetVector(EffectProperties.Threshold, new Vector4(bokehContrastThreshold * 0.5f, bokehLuminanceThreshold, 0, 0));
                Graphics.Blit(mediumBuffer, bokehInfoBuffer, focus, 11);
                Graphics.Blit(mediumBuffer, lowBuffer);
                BlurForeground(lowBuffer, lowBuffer, blurIterations, 1, defocusSpread * amplifier);
            }
            else
                BlurForeground(mediumBuffer, lowBuffer, blurIterations, 1, defocusSpread);
            Graphics.Blit(lowBuffer, defocusBuffer);
            focus.SetTexture(EffectProperties.LowForegroundTexture, defocusBuffer);
            Graphics.Blit(source, destination, focus, showFocusZones ? 1 : 4);
            if (frontBokeh)
                DrawBokeh(bokehInfoBuffer, bokehBuffer, destination);
        }
        ReturnBuffers();
    }

    // The frame's temporaries; false when the engine refused one (a side under the divider).
    // The bokeh buffers' extra divisor below 1 counts as 1: it divides their size.
    public virtual bool TakeBuffers(bool blurForeground, RenderTexture source, int d, int dl)
    {
        int w = source.width, h = source.height;
        foregroundBuffer = null;
        if (blurForeground)
            foregroundBuffer = RenderTexture.GetTemporary(w, h, 0);
        mediumBuffer = RenderTexture.GetTemporary(w / d, h / d, 0);
        defocusBuffer = RenderTexture.GetTemporary(w / d, h / d, 0);
        lowBuffer = RenderTexture.GetTemporary(w / dl, h / dl, 0);
        bokehBuffer = null;
        bokehInfoBuffer = null;
        bool taken = mediumBuffer && defocusBuffer && lowBuffer && (!blurForeground || foregroundBuffer);
        if (bokehEnabled)
        {
            int divisor = dl * Mathf.Max(1, bokehDivisor);
            bokehBuffer = RenderTexture.GetTemporary(w / divisor, h / divisor, 0, (RenderTextureFormat)kBokehFormat);
            bokehInfoBuffer = RenderTexture.GetTemporary(w / divisor, h / divisor, 0, (RenderTextureFormat)kBokehFormat);
            if (!bokehBuffer || !bokehInfoBuffer)
                return false;
            bokehBuffer.filterMode = FilterMode.Bilinear;
            bokehInfoBuffer.filterMode = FilterMode.Bilinear;
            RenderTexture.active = bokehInfoBuffer;
            GL.Clear(false, true, new Color(0, 0, 0, 0));
        }
        if (!taken)
            return false;
        source.filterMode = FilterMode.Bilinear;
        defocusBuffer.filterMode = FilterMode.Bilinear;
        mediumBuffer.filterMode = FilterMode.Bilinear;
        lowBuffer.filterMode = FilterMode.Bilinear;
        if (foregroundBuffer)
            foregroundBuffer.filterMode = FilterMode.Bilinear;
        return true;
    }

    public virtual void ReturnBuffers()
    {
        foreach (RenderTexture buffer in new[] { foregroundBuffer, defocusBuffer, mediumBuffer, lowBuffer, bokehBuffer, bokehInfoBuffer })
            if (buffer)
                RenderTexture.ReleaseTemporary(buffer);
        foregroundBuffer = defocusBuffer = mediumBuffer = lowBuffer = bokehBuffer = bokehInfoBuffer = null;
    }

    public virtual void DrawBokeh(RenderTexture info, RenderTexture work, RenderTexture target)
    {
        if (!spriteMaterial)
            return;
        Mesh[] meshes = QuadMeshCache.GetMeshes(work.width, work.height);
        RenderTexture.active = work;
        GL.Clear(false, true, new Color(0, 0, 0, 0));
        GL.PushMatrix();
        GL.LoadIdentity();
        info.filterMode = FilterMode.Point;
        float a = info.width * 1.0f / (info.height * 1.0f);
        float sc = 2.0f / info.width + bokehSize * defocusSpread * BokehBlurBoost * texelScale;
        spriteMaterial.SetTexture(EffectProperties.BokehInfoTexture, info);
        spriteMaterial.SetTexture(EffectProperties.MainTexture, bokehSprite);
        spriteMaterial.SetVector(EffectProperties.SpriteSize, new Vector4(sc, sc * a, 0.5f, 0.5f * a));
        spriteMaterial.SetFloat(EffectProperties.Intensity, bokehStrength);
        spriteMaterial.SetPass(0);
        foreach (Mesh mesh in meshes)
            if (mesh)
                Graphics.DrawMeshNow(mesh, Matrix4x4.identity);
        GL.PopMatrix();
        Graphics.Blit(work, target, focusMaterial, 8);
        info.filterMode = FilterMode.Bilinear;
    }

    public virtual void ReduceInto(RenderTexture from, RenderTexture to)
    {
        focusMaterial.SetVector(EffectProperties.InverseTargetSize, new Vector4(1.0f / to.width, 1.0f / to.height, 0, 0));
        Graphics.Blit(from, to, focusMaterial, ReducePass);
    }

    public virtual void BlurFourWay(RenderTexture from, RenderTexture to, int pass, float spread, RenderTexture tmp)
    {
        float s = spread * texelScale, sx = (spread / frameAspect) * texelScale;
        Material m = defocusBlurMaterial;
        m.SetVector(EffectProperties.SampleOffsets, new Vector4(0, s, 0, 0));
        Graphics.Blit(from, tmp, m, pass);
        m.SetVector(EffectProperties.SampleOffsets, new Vector4(sx, 0, 0, 0));
        Graphics.Blit(tmp, to, m, pass);
        m.SetVector(EffectProperties.SampleOffsets, new Vector4(sx, s, 0, 0));
        Graphics.Blit(to, tmp, m, pass);
        m.SetVector(EffectProperties.SampleOffsets, new Vector4(sx, -s, 0, 0));
        Graphics.Blit(tmp, to, m, pass);
    }

    public virtual void BlurBuffer(RenderTexture from, RenderTexture to, int iterations, int pass, float spread)
    {
        Material m = defocusBlurMaterial;
        RenderTexture tmp = RenderTexture.GetTemporary(to.width, to.height);
        if (iterations > 1)
        {
            BlurFourWay(from, to, pass, spread, tmp);
            if (iterations > 2)
            {
                m.SetVector(EffectProperties.SampleOffsets, new Vector4(0, spread * texelScale, 0, 0));
                Graphics.Blit(to, tmp, m, pass);
                m.SetVector(EffectProperties.SampleOffsets, new Vector4((spread / frameAspect) * texelScale, 0, 0, 0));
                Graphics.Blit(tmp, to, m, pass);
            }
        }
        else
        {
            m.SetVector(EffectProperties.SampleOffsets, new Vector4(0, spread * texelScale, 0, 0));
            Graphics.Blit(from, tmp, m, pass);
            m.SetVector(EffectProperties.SampleOffsets, new Vector4((spread / frameAspect) * texelScale, 0, 0, 0));
            Graphics.Blit(tmp, to, m, pass);
        }
        RenderTexture.ReleaseTemporary(tmp);
    }

    public virtual void BlurForeground(RenderTexture from, RenderTexture to, int iterations, int pass, float spread)
    {
        defocusBlurMaterial.SetTexture(EffectProperties.HighTexture, from);
        BlurBuffer(from, to, iterations, pass, spread);
    }
}
