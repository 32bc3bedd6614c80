using OrbelEngine;

// Darkens and optionally blurs the edges of the picture, then moves its colour channels apart
// towards the edges, radially or with an axial part as well.
public class VignetteAberrationEffect : ImageEffectBase
{
    public Shader vignetteShader;
    public Material vignetteMaterial;
    public Shader blurShader;
    public Material blurMaterial;
    public Shader aberrationShader;
    public Material aberrationMaterial;
    public int aberrationMode = 0;
    public float vignetteIntensity = 0.375f;
    public float radialAberration = 0.2f;
    public float axialAberration = 0.5f;
    public float edgeBlur = 0.0f;
    public float edgeBlurSpread = 0.75f;
    public float lumaDependency = 0.25f;

    const float kSmallestNormal = 1.1754944e-38f;
    const float kStep = 0.001953125f;
    const int kClampWrap = 1;

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(false);
        vignetteMaterial = EnsureSupportedMaterial(vignetteShader, vignetteMaterial);
        blurMaterial = EnsureSupportedMaterial(blurShader, blurMaterial);
        aberrationMaterial = EnsureSupportedMaterial(aberrationShader, aberrationMaterial);
        return FinishPreparation();
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        bool vignette = Mathf.Abs(edgeBlur) > 0 || Mathf.Abs(vignetteIntensity) > 0;
        float aspect = (1.0f * source.width) / (1.0f * source.height);
        RenderTexture color = null, half1 = null, half2 = null;
        if (vignette)
        {
            color = RenderTexture.GetTemporary(source.width, source.height, 0, source.format);
            if (Mathf.Abs(edgeBlur) > 0)
            {
                half1 = RenderTexture.GetTemporary((int)(source.width / 2.0f), (int)(source.height / 2.0f), 0, source.format);
                half2 = RenderTexture.GetTemporary((int)(source.width / 2.0f), (int)(source.height / 2.0f), 0, source.format);
                // A source one pixel wide or high has no half: the frame is copied unchanged.
                if (EffectTemporaries.Refused(source, destination, new[] { color, half1, half2 }))
                    return;
                Graphics.Blit(source, half1, aberrationMaterial, 0);
                for (int i = 0; i < 2; ++i)
                {
                    blurMaterial.SetVector(EffectProperties.SeparableBlurStep, new Vector4(0, edgeBlurSpread * kStep, 0, 0));
                    Graphics.Blit(half1, half2, blurMaterial);
                    blurMaterial.SetVector(EffectProperties.SeparableBlurStep, new Vector4(edgeBlurSpread * kStep / aspect, 0, 0, 0));
                    Graphics.Blit(half2, half1, blurMaterial);
                }
            }
            vignetteMaterial.SetFloat(EffectProperties.Intensity, vignetteIntensity);
            vignetteMaterial.SetFloat(EffectProperties.EdgeBlurAmount, edgeBlur);
            vignetteMaterial.SetTexture(EffectProperties.EdgeBlurTexture, half1);
            Graphics.Blit(source, color, vignetteMaterial, 0);
        }
        aberrationMaterial.SetFloat(EffectProperties.RadialAberration, radialAberration);
        aberrationMaterial.SetFloat(EffectProperties.AxialAberration, axialAberration);
        aberrationMaterial.SetFloat(EffectProperties.LumaFactor, 1.0f / (kSmallestNormal + lumaDependency));
        RenderTexture input = vignette ? color : source;
        input.wrapMode = (TextureWrapMode)kClampWrap;
        Graphics.Blit(input, destination, aberrationMaterial, aberrationMode == 1 ? 2 : 1);
        if (color)
            RenderTexture.ReleaseTemporary(color);
        if (half1)
            RenderTexture.ReleaseTemporary(half1);
        if (half2)
            RenderTexture.ReleaseTemporary(half2);
    }
}
