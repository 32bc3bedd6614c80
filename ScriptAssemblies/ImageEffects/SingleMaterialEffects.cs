using OrbelEngine;

// A texture laid over the picture by the shader.
public class TextureParamEffect : ShaderEffectBase
{
    public Texture texture;

    public void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Material m = EffectMaterial;
        m.SetTexture(EffectProperties.OverlayTexture, texture);
        Graphics.Blit(source, destination, m);
    }
}

// A strength the shader receives squared.
public class SquaredParamEffect : ShaderEffectBase
{
    public float amount = 0.2f;

    public void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Material m = EffectMaterial;
        m.SetFloat(EffectProperties.Intensity, amount * amount);
        Graphics.Blit(source, destination, m);
    }
}

// A texture and how much of it the shader mixes in.
public class TextureAndFloatEffect : ShaderEffectBase
{
    public Texture texture;
    public float amount = 0;

    public void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Material m = EffectMaterial;
        m.SetTexture(EffectProperties.OverlayTexture, texture);
        m.SetFloat(EffectProperties.Amount, amount);
        Graphics.Blit(source, destination, m);
    }
}

// The shader alone, with nothing set.
public class PassThroughShaderEffect : ShaderEffectBase
{
    public void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Graphics.Blit(source, destination, EffectMaterial);
    }
}

// The two rotation distortions: the picture turned by an angle around a centre within a radius;
// their shaders decide how the turn fades towards the radius.
public class RotationDistortionEffect : ShaderEffectBase
{
    public Vector2 radius;
    public float angle = 50;
    public Vector2 centre = new Vector2(0.5f, 0.5f);

    public void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        EffectBlits.RenderRotationDistortion(EffectMaterial, source, destination, angle, centre, radius);
    }
}

// A swirl: the turn grows towards the centre.
public class SwirlEffect : RotationDistortionEffect
{
    public SwirlEffect()
    {
        radius = new Vector2(0.3f, 0.3f);
    }
}

// A whirl: the picture inside the radius turned by the full angle, blended out towards its edge.
public class WhirlEffect : RotationDistortionEffect
{
    public WhirlEffect()
    {
        radius = new Vector2(0.4f, 0.4f);
    }
}

// A blur over successive frames: each frame is blended into a persistent accumulation texture,
// which is then shown. The shader blends into its target rather than reading it, since a pass
// cannot sample the texture it draws into.
public class FrameAccumulationEffect : ShaderEffectBase
{
    public RenderTexture accumulation;
    public float blurAmount = 0.8f;
    public bool extraBlur = false;

    const float kMostBlur = 0.92f;

    public override void Start()
    {
        if (!SystemInfo.supportsRenderTextures)
        {
            enabled = false;
            return;
        }
        base.Start();
    }

    public override void OnDisable()
    {
        base.OnDisable();
        EffectMaterials.Drop(accumulation);
    }

    public void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!accumulation || accumulation.width != source.width || accumulation.height != source.height)
        {
            EffectMaterials.Drop(accumulation);
            accumulation = new RenderTexture(source.width, source.height, 0);
            accumulation.hideFlags = EffectMaterials.kOwnedHideFlags;
            Graphics.Blit(source, accumulation);
        }
        if (extraBlur)
        {
            RenderTexture blurred = RenderTexture.GetTemporary(source.width / 4, source.height / 4, 0);
            Graphics.Blit(accumulation, blurred);
            Graphics.Blit(blurred, accumulation);
            RenderTexture.ReleaseTemporary(blurred);
        }
        blurAmount = Mathf.Clamp(blurAmount, 0, kMostBlur);
        Material m = EffectMaterial;
        m.SetTexture(EffectProperties.AccumulationTexture, accumulation);
        m.SetFloat(EffectProperties.AccumulationWeight, 1 - blurAmount);
        Graphics.Blit(source, accumulation, m);
        Graphics.Blit(accumulation, destination);
    }
}
