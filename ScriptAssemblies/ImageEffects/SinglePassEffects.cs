using OrbelEngine;

// A filter over the camera's depth or depth-and-normals texture: the pass drawn is the mode;
// modes 0 and 1 read depth and normals, higher modes the depth alone, and the camera is asked for
// the texture the mode reads whenever the mode changes.
public class DepthNormalsFilterEffect : ImageEffectBase
{
    public Shader filterShader;
    public Material filterMaterial;
    public int filterMode = 3;
    public float depthWeight = 1.0f;
    public float normalWeight = 1.0f;
    public float filterFactorA = 1.0f;
    public float filterFactorB = 1.0f;
    public float filterFactorC = 0;
    public Color fillColor = new Color(1, 1, 1, 1);
    public int appliedMode = 3;

    const int kDepthBit = 1;
    const int kDepthNormalsBit = 2;

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(true);
        filterMaterial = EnsureSupportedMaterial(filterShader, filterMaterial);
        if (filterMode != appliedMode)
            ApplyDepthMode();
        appliedMode = filterMode;
        return FinishPreparation();
    }

    public override void Start()
    {
        appliedMode = filterMode;
    }

    // Replaces the base's: the camera gets the texture of the current mode.
    public override void OnEnable()
    {
        ApplyDepthMode();
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        Material m = filterMaterial;
        m.SetVector(EffectProperties.FilterWeights, new Vector4(depthWeight, normalWeight, 1.0f, normalWeight));
        m.SetFloat(EffectProperties.FilterFactorC, filterFactorC);
        m.SetFloat(EffectProperties.FilterFactorB, filterFactorB);
        m.SetVector(EffectProperties.FillColour, new Vector4(fillColor.r, fillColor.g, fillColor.b, fillColor.a));
        m.SetFloat(EffectProperties.FilterFactorA, filterFactorA);
        Graphics.Blit(source, destination, m, filterMode);
    }

    // Modes above 1 read the depth texture, 0 and 1 depth and normals; bits already set stay.
    public virtual void ApplyDepthMode()
    {
        Camera own = camera;
        if (!own)
            return;
        int bit = filterMode > 1 ? kDepthBit : kDepthNormalsBit;
        own.depthTextureMode = own.depthTextureMode | (DepthTextureMode)bit;
    }
}

// A filter driven by an offset pair, its horizontal part corrected for the image's aspect ratio.
public class AspectOffsetEffect : ImageEffectBase
{
    public Shader offsetShader;
    public Material offsetMaterial;
    public float offsetX = 0.05f;
    public float offsetY = 0.05f;

    const float kOffsetScale = 0.15625f;

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(false);
        offsetMaterial = EnsureSupportedMaterial(offsetShader, offsetMaterial);
        return FinishPreparation();
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        float aspect = (source.width * 1.0f) / (source.height * 1.0f);
        float x = offsetX * aspect * kOffsetScale, y = offsetY * kOffsetScale;
        offsetMaterial.SetVector(EffectProperties.OffsetParameters, new Vector4(x, y, x, y));
        Graphics.Blit(source, destination, offsetMaterial);
    }
}

// The frame combined with a texture through the pass chosen (multiply, add, screen, overlay,
// soft light), by an intensity.
public class TextureOverlayEffect : ImageEffectBase
{
    public Texture overlayTexture;
    public Shader overlayShader;
    public Material overlayMaterial;
    public int overlayPass = 3;
    public float overlayIntensity = 1.0f;

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(false);
        overlayMaterial = EnsureSupportedMaterial(overlayShader, overlayMaterial);
        return FinishPreparation();
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        overlayMaterial.SetFloat(EffectProperties.Intensity, overlayIntensity);
        overlayMaterial.SetTexture(EffectProperties.OverlayTexture, overlayTexture);
        Graphics.Blit(source, destination, overlayMaterial, overlayPass);
    }
}
