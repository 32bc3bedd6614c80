using OrbelEngine;

// A light depth of field: the frame blurred at reduced size outside a focal distance and mixed
// back by each pixel's depth; the near field can be blurred on its own so that it spreads over
// the focused area. The coverage (how blurred a pixel is) travels in the temporaries' alpha.
public class DepthBlurEffect : ImageEffectBase
{
    public Shader depthBlurShader;
    public Material depthBlurMaterial;
    public int downsample = 2;
    public int smoothIterations = 2;
    public bool foregroundBlur = true;
    public int foregroundIterations = 2;
    public float blurSpread = 1.5f;
    public float focalPoint = 30.0f;
    public float focusSmoothness = 1.65f;
    public bool showCoverage = false;
    public float curveStart = 0;
    public float focalDepth01 = 0.2f;
    public float curveEnd = 1.0f;
    public float curveWidth = 1.0f;

    const float kBase = 0.001953125f;
    const float kSmallest = 1.1754944e-38f;

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(true);
        depthBlurMaterial = EnsureSupportedMaterial(depthBlurShader, depthBlurMaterial);
        return FinishPreparation();
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        Material m = depthBlurMaterial;
        float aspect = (1.0f * source.width) / (1.0f * source.height);
        downsample = Mathf.Clamp(downsample, 1, 4);
        smoothIterations = Mathf.Clamp(smoothIterations, 0, 4);
        Camera own = camera;
        Transform place = own.transform;
        focalDepth01 = own.WorldToViewportPoint(place.position + place.forward * focalPoint).z / own.farClipPlane;
        curveStart = Mathf.Min(focalDepth01 - kSmallest, 0);
        curveEnd = Mathf.Max(focalDepth01 + kSmallest, 1);
        curveWidth = focusSmoothness * focalDepth01;

        RenderTexture a = RenderTexture.GetTemporary(source.width, source.height, 0);
        RenderTexture b = RenderTexture.GetTemporary(source.width, source.height, 0);
        RenderTexture l1 = RenderTexture.GetTemporary(source.width / downsample, source.height / downsample, 0);
        RenderTexture l2 = RenderTexture.GetTemporary(source.width / downsample, source.height / downsample, 0);
        if (EffectTemporaries.Refused(source, destination, new[] { a, b, l1, l2 }))
            return;
        m.SetVector(EffectProperties.CurveParams, new Vector4(curveStart, focalDepth01, curveEnd, curveWidth));
        m.SetTexture(EffectProperties.CoverageTexture, a);
        if (foregroundBlur)
        {
            Graphics.Blit(source, a, m, 0);
            Graphics.Blit(a, l1);
            for (int i = 0; i < foregroundIterations; ++i)
            {
                m.SetVector(EffectProperties.SeparableBlurStep, new Vector4(0, blurSpread * 0.75f * kBase, 0, 0));
                Graphics.Blit(l1, l2, m, 3);
                m.SetVector(EffectProperties.SeparableBlurStep, new Vector4(blurSpread * 0.75f / aspect * kBase, 0, 0, 0));
                Graphics.Blit(l2, l1, m, 3);
            }
            Graphics.Blit(l1, b, m, 7);
            m.SetTexture(EffectProperties.CoverageTexture, b);
        }
        else
        {
            // No foreground coverage: black with a zero alpha, the coverage channel.
            RenderTexture.active = a;
            GL.Clear(false, true, new Color(0, 0, 0, 0));
        }
        Graphics.Blit(source, a, m, 5);
        m.SetTexture(EffectProperties.CoverageTexture, a);

        Graphics.Blit(source, l2);
        for (int i = 0; i < smoothIterations; ++i)
        {
            m.SetVector(EffectProperties.SeparableBlurStep, new Vector4(0, blurSpread * kBase, 0, 0));
            Graphics.Blit(l2, l1, m, 6);
            m.SetVector(EffectProperties.SeparableBlurStep, new Vector4(blurSpread / aspect * kBase, 0, 0, 0));
            Graphics.Blit(l1, l2, m, 6);
        }
        m.SetTexture(EffectProperties.BlurredTexture, l2);
        Graphics.Blit(source, destination, m, showCoverage ? 4 : 1);
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
        RenderTexture.ReleaseTemporary(l1);
        RenderTexture.ReleaseTemporary(l2);
    }
}
