using OrbelEngine;

// Local contrast raised against a blurred quarter-size copy of the frame (unsharp masking of
// colour): the composite pushes each pixel away from its blurred neighbourhood.
public class UnsharpContrastEffect : ImageEffectBase
{
    public Material blurMaterial;
    public Material compositeMaterial;
    public Shader blurShader;
    public Shader compositeShader;
    public float intensity = 0.5f;
    public float threshold = 0;
    public float blurStep = 1;

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport();
        compositeMaterial = EnsureSupportedMaterial(compositeShader, compositeMaterial);
        blurMaterial = EnsureSupportedMaterial(blurShader, blurMaterial);
        return FinishPreparation();
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        int w = source.width, h = source.height;
        RenderTexture half = RenderTexture.GetTemporary((int)(w / 2.0f), (int)(h / 2.0f), 0);
        RenderTexture quarterA = RenderTexture.GetTemporary((int)(w / 4.0f), (int)(h / 4.0f), 0);
        RenderTexture quarterB = RenderTexture.GetTemporary((int)(w / 4.0f), (int)(h / 4.0f), 0);
        if (EffectTemporaries.Refused(source, destination, new[] { half, quarterA, quarterB }))
            return;
        Graphics.Blit(source, half);
        Graphics.Blit(half, quarterA);
        blurMaterial.SetVector(EffectProperties.SeparableBlurStep, new Vector4(0, blurStep / quarterA.height, 0, 0));
        Graphics.Blit(quarterA, quarterB, blurMaterial);
        blurMaterial.SetVector(EffectProperties.SeparableBlurStep, new Vector4(blurStep / quarterA.width, 0, 0, 0));
        Graphics.Blit(quarterB, quarterA, blurMaterial);
        compositeMaterial.SetTexture(EffectProperties.BlurredTexture, quarterA);
        compositeMaterial.SetFloat(EffectProperties.Intensity, intensity);
        compositeMaterial.SetFloat(EffectProperties.ContrastThreshold, threshold);
        Graphics.Blit(source, destination, compositeMaterial);
        RenderTexture.ReleaseTemporary(half);
        RenderTexture.ReleaseTemporary(quarterA);
        RenderTexture.ReleaseTemporary(quarterB);
    }
}

// Depth creases: the scene's depth copied into a colour image, blurred at half size, and the
// frame shaded by how far each pixel's depth lies from its blurred neighbourhood.
public class DepthContrastEffect : ImageEffectBase
{
    public Shader blurShader;
    public Material blurMaterial;
    public Shader depthFetchShader;
    public Material depthFetchMaterial;
    public Shader compositeShader;
    public Material compositeMaterial;
    public float intensity = 0.5f;
    public int blurPasses = 1;
    public float blurStep = 1;

    const float kBase = 1.0f / 512;

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(true);
        blurMaterial = EnsureSupportedMaterial(blurShader, blurMaterial);
        depthFetchMaterial = EnsureSupportedMaterial(depthFetchShader, depthFetchMaterial);
        compositeMaterial = EnsureSupportedMaterial(compositeShader, compositeMaterial);
        return FinishPreparation();
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        float aspect = source.width / (float)source.height;
        RenderTexture depthBuffer = RenderTexture.GetTemporary(source.width, source.height, 0);
        RenderTexture blurA = RenderTexture.GetTemporary(source.width / 2, source.height / 2, 0);
        RenderTexture blurB = RenderTexture.GetTemporary(source.width / 2, source.height / 2, 0);
        if (EffectTemporaries.Refused(source, destination, new[] { depthBuffer, blurA, blurB }))
            return;
        Graphics.Blit(source, depthBuffer, depthFetchMaterial);
        Graphics.Blit(depthBuffer, blurA);
        for (int i = 0; i < blurPasses; ++i)
        {
            blurMaterial.SetVector(EffectProperties.SeparableBlurStep, new Vector4(0, blurStep * kBase, 0, 0));
            Graphics.Blit(blurA, blurB, blurMaterial);
            blurMaterial.SetVector(EffectProperties.SeparableBlurStep, new Vector4((blurStep * kBase) / aspect, 0, 0, 0));
            Graphics.Blit(blurB, blurA, blurMaterial);
        }
        compositeMaterial.SetTexture(EffectProperties.DepthTexture, depthBuffer);
        compositeMaterial.SetTexture(EffectProperties.BlurredDepthTexture, blurA);
        compositeMaterial.SetFloat(EffectProperties.Intensity, intensity);
        Graphics.Blit(source, destination, compositeMaterial);
        RenderTexture.ReleaseTemporary(depthBuffer);
        RenderTexture.ReleaseTemporary(blurA);
        RenderTexture.ReleaseTemporary(blurB);
    }
}
