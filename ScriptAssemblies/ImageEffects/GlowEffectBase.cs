using OrbelEngine;

// The base of both glows: their first fields (the flare's mask, the shaders and materials both
// draw with, the blend pass and the HDR mode and state), their shared preparation and the start of
// a frame.
public abstract class GlowEffectBase : ImageEffectBase
{
    public Texture flareMask;
    public Shader flareShader;
    public Material flareMaterial;
    public Shader compositeShader;
    public Material compositeMaterial;
    public Shader blurShader;
    public Material blurMaterial;
    public Shader brightPassShader;
    public Material brightPassMaterial;
    public int blendPass = 1;
    public int hdrMode = 0;
    public bool hdrActive = false;

    // The blur's and the streak's step: one texel of a 512-texel side.
    protected const double kTexel = 0.001953125;

    public override void Main()
    {
    }

    // The support check and the materials both glows draw with, then a glow's own.
    public override bool PrepareResources()
    {
        VerifySupport();
        compositeMaterial = EnsureSupportedMaterial(compositeShader, compositeMaterial);
        flareMaterial = EnsureSupportedMaterial(flareShader, flareMaterial);
        blurMaterial = EnsureSupportedMaterial(blurShader, blurMaterial);
        brightPassMaterial = EnsureSupportedMaterial(brightPassShader, brightPassMaterial);
        PrepareOwnMaterials();
        return FinishPreparation();
    }

    protected virtual void PrepareOwnMaterials()
    {
    }

    // A frame: the resources prepared (else the frame copied unchanged), the HDR decided and the
    // half-size and three quarter-size temporaries taken (none, the frame copied, when the engine
    // refuses one), then the glow drawn with them, the frame's aspect and the final composite's
    // pass (the HDR one, else the blend pass).
    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        hdrActive = GlowFormats.HdrActive(this, hdrMode, source);
        RenderTexture[] taken = GlowFormats.TakeTemporaries(source, destination, hdrActive);
        if (taken == null)
            return;
        DrawGlow(source, destination, taken[0], taken[1], taken[2], taken[3], (float)source.width / source.height, hdrActive ? 1 : blendPass);
    }

    // The glow drawn from the source into the destination; it releases the temporaries.
    protected abstract void DrawGlow(RenderTexture source, RenderTexture destination, RenderTexture halfRes, RenderTexture quarterA,
                                     RenderTexture quarterB, RenderTexture quarterC, float aspect, int finalPass);
}
