using OrbelEngine;

// Maps every colour of the frame through a colour cube (a 3D lookup texture). The cube comes from
// a strip image whose slices lie side by side; until one is converted, an identity cube of
// 16 x 16 x 16 leaves the colours as they are.
public class LutGradingEffect : ImageEffectBase
{
    public Shader lutShader;
    public Material lutMaterial;
    public Texture3D lutTexture3D;
    public string lutSourceName = "";

    const int kCubeFormat = 5;
    const int kClampWrap = 1;
    const int kLinearColourSpace = 1;
    const int kIdentitySize = 16;

    const string kMissingStrip = "The colour grading strip to convert is missing.";
    const string kBadStripFirst = "The colour grading strip ";
    const string kBadStripSecond = " is not a strip of cube slices: its width must be its height squared.";

    public override void Main()
    {
    }

    // Without volume textures the cube cannot be sampled: the effect is off as unsupported.
    public override bool PrepareResources()
    {
        VerifySupport();
        if (effectSupported && !SystemInfo.supports3DTextures)
            MarkUnsupported();
        lutMaterial = EnsureSupportedMaterial(lutShader, lutMaterial);
        return FinishPreparation();
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        if (!lutTexture3D)
            MakeIdentityCube();
        int n = lutTexture3D.width;
        lutTexture3D.wrapMode = (TextureWrapMode)kClampWrap;
        lutMaterial.SetFloat(EffectProperties.CubeScale, (n - 1) / (1.0f * n));
        lutMaterial.SetFloat(EffectProperties.CubeOffset, 1.0f / (2.0f * n));
        lutMaterial.SetTexture(EffectProperties.CubeTexture, lutTexture3D);
        int pass = (int)QualitySettings.activeColorSpace == kLinearColourSpace ? 1 : 0;
        Graphics.Blit(source, destination, lutMaterial, pass);
    }

    // Converts a strip of n slices of n x n (n x n wide, n high; slice k the blue index, red
    // along each slice, green from the top row down) into an n-cube.
    public virtual void ConvertStrip(Texture2D image, string name)
    {
        if (!image)
        {
            Debug.LogError(kMissingStrip);
            return;
        }
        int n = image.height;
        if (!IsStripSizeValid(image))
        {
            Debug.LogWarning(kBadStripFirst + image.name + kBadStripSecond);
            lutSourceName = "";
            return;
        }
        Color[] strip = image.GetPixels();
        var cube = new Color[n * n * n];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k)
                    cube[i + j * n + k * n * n] = strip[k * n + i + (n - 1 - j) * n * n];
        ReplaceCube(n, cube);
        lutSourceName = name;
    }

    // A strip holds whole slices only when its width is its height squared: any other width puts
    // the rows at another stride than the conversion reads them with.
    public virtual bool IsStripSizeValid(Texture2D image)
    {
        if (!image)
            return false;
        int n = image.height;
        return n > 0 && image.width == n * n;
    }

    public virtual void MakeIdentityCube()
    {
        int n = kIdentitySize;
        var cube = new Color[n * n * n];
        float step = 1.0f / (n * 1.0f - 1);
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    cube[i + j * n + k * n * n] = new Color(i * 1.0f * step, j * 1.0f * step, k * 1.0f * step, 1);
        ReplaceCube(n, cube);
        lutSourceName = "";
    }

    void ReplaceCube(int n, Color[] cube)
    {
        if (lutTexture3D)
            Object.DestroyImmediate(lutTexture3D);
        lutTexture3D = new Texture3D(n, n, n, (TextureFormat)kCubeFormat, false);
        lutTexture3D.SetPixels(cube);
        lutTexture3D.Apply();
    }

    public virtual void OnDestroy()
    {
        if (lutTexture3D)
            Object.DestroyImmediate(lutTexture3D);
        lutTexture3D = null;
    }

    public virtual void OnDisable()
    {
        if (lutMaterial)
            Object.DestroyImmediate(lutMaterial);
        lutMaterial = null;
    }
}
