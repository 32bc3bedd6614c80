using OrbelEngine;

// Shafts of light from a light source's place on screen: a small mask of the far depth (or of
// where the sky shows) around that point, framed by a cleared one-texel border, smeared towards
// it in a few widening iterations and laid over the frame in a tint.
public class LightShaftsEffect : ImageEffectBase
{
    public Transform lightSource;
    public Shader shaftsShader;
    public Material shaftsMaterial;
    public Shader borderShader;
    public Material borderMaterial;
    public int maskResolution = 1;
    public int blendMode = 0;
    public int blurIterations = 2;
    public Color shaftColor = Color.white;
    public float blurRadius = 2.5f;
    public float shaftIntensity = 1.15f;
    public float skyWeight = 0.75f;
    public float maxRadius = 0.75f;
    public bool useDepthMask = true;

    const float kStepUnit = 0.0013020834f;
    const int kDepthTextureBit = 1;

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(useDepthMask);
        shaftsMaterial = EnsureSupportedMaterial(shaftsShader, shaftsMaterial);
        borderMaterial = EnsureSupportedMaterial(borderShader, borderMaterial);
        return FinishPreparation();
    }

    public int ClampIterations(int count)
    {
        if (count < 1)
            return 1;
        if (count > 4)
            return 4;
        return count;
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        Camera own = camera;
        if (useDepthMask)
            own.depthTextureMode = own.depthTextureMode | (DepthTextureMode)kDepthTextureBit;
        int divider = 4;
        if (maskResolution == 1)
            divider = 2;
        else if (maskResolution == 2)
            divider = 1;
        Vector3 c = lightSource ? own.WorldToViewportPoint(lightSource.position) : new Vector3(0.5f, 0.5f, 0.0f);
        RenderTexture a = RenderTexture.GetTemporary(source.width / divider, source.height / divider, 0);
        RenderTexture b = RenderTexture.GetTemporary(source.width / divider, source.height / divider, 0);
        if (EffectTemporaries.Refused(source, destination, a, b))
            return;
        Material m = shaftsMaterial;
        m.SetVector(EffectProperties.ShaftStep, new Vector4(1, 1, 0, 0) * blurRadius);
        var centre = new Vector4(c.x, c.y, c.z, maxRadius);
        m.SetVector(EffectProperties.ShaftCentre, centre);
        m.SetFloat(EffectProperties.SkyWeight, 1.0f - skyWeight);
        if (useDepthMask)
            Graphics.Blit(source, b, m, 2);
        else
        {
            RenderTexture sky = RenderTexture.GetTemporary(source.width, source.height, 0);
            RenderTexture.active = sky;
            GL.ClearWithSkybox(false, own);
            m.SetTexture(EffectProperties.SkyboxTexture, sky);
            Graphics.Blit(source, b, m, 3);
            RenderTexture.ReleaseTemporary(sky);
        }
        DrawBorderQuads(b, borderMaterial);

        blurIterations = ClampIterations(blurIterations);
        float step = blurRadius * kStepUnit;
        m.SetVector(EffectProperties.ShaftStep, new Vector4(step, step, 0, 0));
        m.SetVector(EffectProperties.ShaftCentre, centre);
        for (int i = 0; i < blurIterations; ++i)
        {
            Graphics.Blit(b, a, m, 1);
            step = blurRadius * ((2 * i + 1) * 6.0f) / 768.0f;
            m.SetVector(EffectProperties.ShaftStep, new Vector4(step, step, 0, 0));
            Graphics.Blit(a, b, m, 1);
            step = blurRadius * ((2 * i + 2) * 6.0f) / 768.0f;
            m.SetVector(EffectProperties.ShaftStep, new Vector4(step, step, 0, 0));
        }

        Vector4 tint = c.z >= 0 ? new Vector4(shaftColor.r, shaftColor.g, shaftColor.b, shaftColor.a) * shaftIntensity : Vector4.zero;
        m.SetVector(EffectProperties.ShaftTint, tint);
        m.SetTexture(EffectProperties.OverlayTexture, b);
        Graphics.Blit(source, destination, m, blendMode == 0 ? 0 : 4);
        RenderTexture.ReleaseTemporary(b);
        RenderTexture.ReleaseTemporary(a);
    }
}
