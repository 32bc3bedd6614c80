using OrbelEngine;

// Seven interchangeable full-screen filters, each a shader with its own material; the one chosen
// by activeFilter draws the frame. A filter whose material could not be made copies the frame;
// filter 5's shader decides whether the effect runs at all.
public class FilterSelectEffect : ImageEffectBase
{
    public Shader filterShader5;
    public Material filterMaterial5;
    public Shader filterShader6;
    public Material filterMaterial6;
    public Shader filterShader4;
    public Material filterMaterial4;
    public Shader filterShader2;
    public Material filterMaterial2;
    public Shader filterShader3;
    public Material filterMaterial3;
    public Shader filterShader0;
    public Material filterMaterial0;
    public Shader filterShader1;
    public Material filterMaterial1;
    public int activeFilter = 1;
    public bool filter4AltPass = false;
    public float filter4ParamA = 0.2f;
    public float filter4ParamB = 18f;
    public float filter1ParamA = 0.05f;
    public float filter1ParamB = 0.2f;
    public float filter1ParamC = 4f;
    public bool filter6AltPass = false;

    const int kFilteredAnisotropy = 4;

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport();
        filterMaterial2 = EnsureMaterial(filterShader2, filterMaterial2);
        filterMaterial3 = EnsureMaterial(filterShader3, filterMaterial3);
        filterMaterial0 = EnsureMaterial(filterShader0, filterMaterial0);
        filterMaterial1 = EnsureMaterial(filterShader1, filterMaterial1);
        filterMaterial4 = EnsureMaterial(filterShader4, filterMaterial4);
        filterMaterial5 = EnsureMaterial(filterShader5, filterMaterial5);
        filterMaterial6 = EnsureMaterial(filterShader6, filterMaterial6);
        if (!filterShader5 || !filterShader5.isSupported)
        {
            MarkUnsupported();
            ReportDisabled();
        }
        return effectSupported;
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        Material m = CurrentMaterial();
        if (!m)
        {
            CopyUnchanged(source, destination);
            return;
        }
        switch (activeFilter)
        {
            case 1:
                m.SetFloat(EffectProperties.FilterParamA, filter1ParamA);
                m.SetFloat(EffectProperties.FilterParamB, filter1ParamB);
                m.SetFloat(EffectProperties.FilterParamC, filter1ParamC);
                Graphics.Blit(source, destination, m);
                break;
            case 2:
                source.anisoLevel = kFilteredAnisotropy;
                Graphics.Blit(source, destination, m);
                source.anisoLevel = 0;
                break;
            case 4:
                source.anisoLevel = 0;
                m.SetFloat(EffectProperties.FilterParamA, filter4ParamA);
                m.SetFloat(EffectProperties.FilterParamB, filter4ParamB);
                Graphics.Blit(source, destination, m, filter4AltPass ? 1 : 0);
                break;
            case 6:
                source.anisoLevel = 0;
                RenderTexture intermediate = RenderTexture.GetTemporary(source.width, source.height, 0);
                Graphics.Blit(source, intermediate, m, 0);
                Graphics.Blit(intermediate, destination, m, filter6AltPass ? 2 : 1);
                RenderTexture.ReleaseTemporary(intermediate);
                break;
            default:
                Graphics.Blit(source, destination, m);
                break;
        }
    }

    public virtual Material CurrentMaterial()
    {
        switch (activeFilter)
        {
            case 0: return filterMaterial0;
            case 1: return filterMaterial1;
            case 2: return filterMaterial2;
            case 3: return filterMaterial3;
            case 4: return filterMaterial4;
            case 5: return filterMaterial5;
            case 6: return filterMaterial6;
            default: return null;
        }
    }
}
