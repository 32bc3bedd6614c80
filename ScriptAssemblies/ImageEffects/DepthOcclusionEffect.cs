using OrbelEngine;

// Screen-space ambient occlusion: the camera renders a depth-and-normals texture, one of three
// occlusion passes computes the term from it at reduced size with a noise pattern, two separable
// passes may blur it, and the last pass darkens the frame with it. The shader has exactly five
// passes: 0 to 2 the occlusion passes the sample setting picks, 3 the blur, 4 the composite.
public class DepthOcclusionEffect : MonoBehaviour
{
    public enum SampleSetting
    {
        Few = 0,
        Medium = 1,
        Many = 2,
    }

    public Shader occlusionShader;
    public Material occlusionMaterial;
    public Texture noisePattern;
    public float sampleRadius = 0.4f;
    public SampleSetting sampleSetting = SampleSetting.Medium;
    public float occlusionStrength = 1.5f;
    public int blurWidth = 2;
    public int shrinkFactor = 2;
    public float falloff = 1.0f;
    public float nearLimit = 0.01f;
    public bool ready;

    const int kPassCount = 5;
    const int kBlurPass = 3;
    const int kCompositePass = 4;
    const int kDepthFormat = 1;
    const int kDepthNormalsBit = 2;
    const float kDegreesToRadians = 0.017453292f;

    public static Material MakeMaterial(Shader shader)
    {
        if (!shader)
            return null;
        Material made = null;
        return EffectMaterials.Made(shader, ref made);
    }

    public static void DropMaterial(Material material)
    {
        EffectMaterials.Drop(material);
    }

    public void Start()
    {
        if (!SystemInfo.supportsImageEffects || !SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)kDepthFormat))
        {
            ready = false;
            enabled = false;
            return;
        }
        PrepareMaterial();
        if (!occlusionMaterial || occlusionMaterial.passCount != kPassCount)
        {
            ready = false;
            enabled = false;
        }
        else
            ready = true;
    }

    public void OnEnable()
    {
        Camera own = camera;
        own.depthTextureMode = own.depthTextureMode | (DepthTextureMode)kDepthNormalsBit;
    }

    public void OnDisable()
    {
        DropMaterial(occlusionMaterial);
    }

    void PrepareMaterial()
    {
        if (!occlusionMaterial && occlusionShader && occlusionShader.isSupported)
        {
            occlusionMaterial = MakeMaterial(occlusionShader);
            occlusionMaterial.SetTexture(EffectProperties.NoiseTexture, noisePattern);
        }
    }

    void ClampSettings()
    {
        sampleRadius = Mathf.Clamp(sampleRadius, 0.05f, 1);
        occlusionStrength = Mathf.Clamp(occlusionStrength, 0.5f, 4);
        blurWidth = Mathf.Clamp(blurWidth, 0, 4);
        shrinkFactor = Mathf.Clamp(shrinkFactor, 1, 6);
        falloff = Mathf.Clamp(falloff, 0.2f, 2);
        nearLimit = Mathf.Clamp(nearLimit, 0.00001f, 0.5f);
    }

    // (y x aspect, y, far, 0): the view-space corner of the far plane, y its half height.
    public static Vector4 FarCornerOf(Camera view)
    {
        float far = view.farClipPlane;
        float y = Mathf.Tan(view.fieldOfView * kDegreesToRadians * 0.5f) * far;
        return new Vector4(y * view.aspect, y, far, 0);
    }

    public void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!ready || !occlusionShader || !occlusionShader.isSupported)
        {
            enabled = false;
            return;
        }
        PrepareMaterial();
        ClampSettings();
        Material m = occlusionMaterial;
        RenderTexture a = RenderTexture.GetTemporary(source.width / shrinkFactor, source.height / shrinkFactor, 0);
        if (EffectTemporaries.Refused(source, destination, a, a))
            return;
        m.SetVector(EffectProperties.FarCorner, FarCornerOf(camera));
        float noiseWidth = noisePattern ? noisePattern.width : 1, noiseHeight = noisePattern ? noisePattern.height : 1;
        m.SetVector(EffectProperties.NoiseScale, new Vector4(a.width / noiseWidth, a.height / noiseHeight, 0, 0));
        m.SetVector(EffectProperties.OcclusionParameters, new Vector4(sampleRadius, nearLimit, 1 / falloff, occlusionStrength));
        Graphics.Blit(blurWidth > 0 ? null : source, a, m, (int)sampleSetting);
        RenderTexture term = a;
        if (blurWidth > 0)
        {
            RenderTexture b = RenderTexture.GetTemporary(source.width, source.height, 0);
            m.SetVector(EffectProperties.TexelOffset, new Vector4((float)blurWidth / source.width, 0, 0, 0));
            m.SetTexture(EffectProperties.OcclusionTexture, a);
            Graphics.Blit(null, b, m, kBlurPass);
            RenderTexture.ReleaseTemporary(a);
            RenderTexture c = RenderTexture.GetTemporary(source.width, source.height, 0);
            m.SetVector(EffectProperties.TexelOffset, new Vector4(0, (float)blurWidth / source.height, 0, 0));
            m.SetTexture(EffectProperties.OcclusionTexture, b);
            Graphics.Blit(source, c, m, kBlurPass);
            RenderTexture.ReleaseTemporary(b);
            term = c;
        }
        m.SetTexture(EffectProperties.OcclusionTexture, term);
        Graphics.Blit(source, destination, m, kCompositePass);
        RenderTexture.ReleaseTemporary(term);
    }
}
