using OrbelEngine;

// The picture shrunk to a quarter of its width and height and blurred by repeated four-tap
// passes whose tap distance grows with each pass, shown instead of the scene. One material
// serves every instance.
public class TapBlurEffect : MonoBehaviour
{
    public Shader shader;
    public int iterations = 3;
    public float spread = 0.6f;

    static Material sharedMaterial;
    const int kMadeHideFlags = 4;

    protected Material SharedMaterial
    {
        get
        {
            return EffectMaterials.Made(shader, ref sharedMaterial, kMadeHideFlags);
        }
    }

    public void OnDisable()
    {
        EffectMaterials.Drop(sharedMaterial);
    }

    public void Start()
    {
        if (!SystemInfo.supportsImageEffects)
        {
            enabled = false;
            return;
        }
        if (!shader || !SharedMaterial.shader.isSupported)
            enabled = false;
    }

    public void QuarterDownsample(RenderTexture source, RenderTexture destination)
    {
        Graphics.BlitMultiTap(source, destination, SharedMaterial, new Vector2(-1, -1), new Vector2(-1, 1), new Vector2(1, 1),
                              new Vector2(1, -1));
    }

    public void TapPass(RenderTexture source, RenderTexture destination, int pass)
    {
        float o = pass * spread + 0.5f;
        Graphics.BlitMultiTap(source, destination, SharedMaterial, new Vector2(-o, -o), new Vector2(-o, o), new Vector2(o, o),
                              new Vector2(o, -o));
    }

    public void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        int w = source.width / 4, h = source.height / 4;
        RenderTexture a = RenderTexture.GetTemporary(w, h, 0);
        RenderTexture b = RenderTexture.GetTemporary(w, h, 0);
        if (EffectTemporaries.Refused(source, destination, a, b))
            return;
        QuarterDownsample(source, a);
        for (int i = 0; i < iterations; ++i)
        {
            if (i % 2 == 0)
                TapPass(a, b, i);
            else
                TapPass(b, a, i);
        }
        Graphics.Blit(iterations % 2 == 0 ? a : b, destination);
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
    }
}

// The scene with a tinted, blurred quarter-size copy of itself added on top: a glow.
public class BlurOverlayEffect : MonoBehaviour
{
    public Shader compositeShader;
    public Material compositeMaterial;
    public Shader blurShader;
    public Material blurMaterial;
    public Shader downsampleShader;
    public Material downsampleMaterial;
    public float intensity = 1.5f;
    public int blurIterations = 3;
    public float blurSpread = 0.7f;
    public Color tint = new Color(1, 1, 1, 0);

    const string kNoDownsampleShader = "No downsample shader assigned! Disabling glow.";

    protected Material CompositeMaterial { get { return EffectMaterials.Made(compositeShader, ref compositeMaterial); } }
    protected Material BlurMaterial { get { return EffectMaterials.Made(blurShader, ref blurMaterial); } }
    protected Material DownsampleMaterial { get { return EffectMaterials.Made(downsampleShader, ref downsampleMaterial); } }

    public void OnDisable()
    {
        EffectMaterials.Drop(compositeMaterial);
        EffectMaterials.Drop(blurMaterial);
        EffectMaterials.Drop(downsampleMaterial);
    }

    public void Start()
    {
        if (!SystemInfo.supportsImageEffects)
        {
            enabled = false;
            return;
        }
        if (!downsampleShader)
        {
            Debug.Log(kNoDownsampleShader);
            enabled = false;
            return;
        }
        // A missing blur or composite shader fails its test as an unsupported one does.
        if (!blurShader || !BlurMaterial.shader.isSupported)
            enabled = false;
        if (!compositeShader || !CompositeMaterial.shader.isSupported)
            enabled = false;
        if (!DownsampleMaterial.shader.isSupported)
            enabled = false;
    }

    public void TintedDownsample(RenderTexture source, RenderTexture destination)
    {
        DownsampleMaterial.color = new Color(tint.r, tint.g, tint.b, tint.a / 4.0f);
        Graphics.Blit(source, destination, DownsampleMaterial);
    }

    public void TapPass(RenderTexture source, RenderTexture destination, int pass)
    {
        float o = pass * blurSpread + 0.5f;
        Graphics.BlitMultiTap(source, destination, BlurMaterial, new Vector2(o, o), new Vector2(-o, o), new Vector2(o, -o),
                              new Vector2(-o, -o));
    }

    public void OverlayGlow(RenderTexture source, RenderTexture destination)
    {
        CompositeMaterial.color = new Color(1, 1, 1, Mathf.Clamp01(intensity));
        Graphics.Blit(source, destination, CompositeMaterial);
    }

    public void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        intensity = Mathf.Clamp(intensity, 0, 10);
        blurIterations = Mathf.Clamp(blurIterations, 0, 30);
        blurSpread = Mathf.Clamp(blurSpread, 0.5f, 1);
        int w = source.width / 4, h = source.height / 4;
        RenderTexture a = RenderTexture.GetTemporary(w, h, 0);
        RenderTexture b = RenderTexture.GetTemporary(w, h, 0);
        if (EffectTemporaries.Refused(source, destination, a, b))
            return;
        TintedDownsample(source, a);
        float extra = Mathf.Clamp01((intensity - 1) / 4);
        BlurMaterial.color = new Color(1, 1, 1, 0.25f + extra);
        for (int i = 0; i < blurIterations; ++i)
        {
            if (i % 2 == 0)
                TapPass(a, b, i);
            else
                TapPass(b, a, i);
        }
        Graphics.Blit(source, destination);
        OverlayGlow(blurIterations % 2 == 0 ? a : b, destination);
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
    }
}
