using OrbelEngine;

// The common base of the image effects that keep their own support state: it decides from the
// device's capabilities whether the effect can run, makes the effect's materials from its shaders,
// switches the effect off when it cannot run and draws a one-texel frame. A derived effect's
// PrepareResources verifies support and fills its material fields; its OnRenderImage calls
// PrepareResources first and copies the source unchanged when that answers false.
public class ImageEffectBase : MonoBehaviour
{
    // Format code 2: the four-channel half-float format HDR rendering uses.
    public bool supportsHdrTextures = true;
    public bool supportsComputeLevel = false;
    public bool effectSupported = true;
    // A shader of this support check was missing: the behaviour is off from the next frame on, and
    // this frame has a material field left empty, so it copies its source instead.
    bool shaderMissing;

    const int kHdrFormat = 2;
    const int kDepthFormat = 1;
    const int kComputeShaderLevel = 50;
    const int kDepthTextureBit = 1;
    const int kMadeHideFlags = 4;
    const int kQuads = 7;

    const string kMissingShader = "Missing shader in ";
    const string kUnsupportedFirst = "The shader ";
    const string kUnsupportedSecond = " on effect ";
    const string kUnsupportedThird = " is not supported on this platform!";
    const string kCheckFourth = " (support check)";
    const string kDisabled = "The image effect {0} has been disabled as it's not supported on the current platform.";
    const string kNotOverridden = "PrepareResources () for {0} should be overwritten in the effect.";

    public virtual void Main()
    {
    }

    public virtual void DrawBorderQuads(RenderTexture dest, Material material)
    {
        DrawBorder(dest, material);
    }

    // The one-texel frame around the target's edge, once per pass of the material.
    internal static void DrawBorder(RenderTexture dest, Material material)
    {
        RenderTexture.active = dest;
        GL.PushMatrix();
        GL.LoadOrtho();
        for (int i = 0; i < material.passCount; ++i)
        {
            material.SetPass(i);
            GL.Begin(kQuads);
            float w = dest.width;
            FlippedQuad(0, 1 / w, 0, 1, 0.1f);
            w = dest.width;
            FlippedQuad(1 - 1 / w, 1, 0, 1, 0.1f);
            float h = dest.height;
            FlippedQuad(0, 1, 0, 1 / h, 0.1f);
            h = dest.height;
            FlippedQuad(0, 1, 1 - 1 / h, 1, 0.1f);
            GL.End();
        }
        GL.PopMatrix();
    }

    // One quad at depth z, its texture coordinates those of the whole target flipped vertically.
    internal static void FlippedQuad(float x1, float x2, float y1, float y2, float z)
    {
        GL.TexCoord2(0, 1);
        GL.Vertex3(x1, y1, z);
        GL.TexCoord2(1, 1);
        GL.Vertex3(x2, y1, z);
        GL.TexCoord2(1, 0);
        GL.Vertex3(x2, y2, z);
        GL.TexCoord2(0, 0);
        GL.Vertex3(x1, y2, z);
    }

    public virtual void MarkUnsupported()
    {
        enabled = false;
        effectSupported = false;
    }

    public virtual bool CheckShaderSupport(Shader shader)
    {
        Debug.Log(kUnsupportedFirst + shader + kUnsupportedSecond + ToString() + kUnsupportedThird + kCheckFourth);
        if (!shader.isSupported)
            MarkUnsupported();
        return false;
    }

    public virtual void ReportDisabled()
    {
        Debug.LogWarning(string.Format(kDisabled, ToString()));
    }

    public virtual bool ComputeLevelSupported()
    {
        return supportsComputeLevel;
    }

    public virtual bool VerifySupport(bool needDepth, bool needHdr)
    {
        if (!VerifySupport(needDepth))
            return false;
        if (needHdr && !supportsHdrTextures)
        {
            MarkUnsupported();
            return false;
        }
        return true;
    }

    public virtual bool VerifySupport(bool needDepth)
    {
        effectSupported = true;
        shaderMissing = false;
        supportsHdrTextures = SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)kHdrFormat);
        supportsComputeLevel = SystemInfo.graphicsShaderLevel >= kComputeShaderLevel && SystemInfo.supportsComputeShaders;
        if (!SystemInfo.supportsImageEffects || !SystemInfo.supportsRenderTextures)
        {
            MarkUnsupported();
            return false;
        }
        if (needDepth && !SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)kDepthFormat))
        {
            MarkUnsupported();
            return false;
        }
        if (needDepth)
        {
            Camera own = camera;
            own.depthTextureMode = own.depthTextureMode | (DepthTextureMode)kDepthTextureBit;
        }
        return true;
    }

    public virtual void Start()
    {
        PrepareResources();
    }

    public virtual bool PrepareResources()
    {
        Debug.LogWarning(string.Format(kNotOverridden, ToString()));
        return effectSupported && !shaderMissing;
    }

    // The end of every effect's PrepareResources: the disabled warning when the effect cannot
    // run, and whether this frame can render it (not when a shader was missing).
    protected bool FinishPreparation()
    {
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && !shaderMissing;
    }

    public virtual bool VerifySupport()
    {
        return VerifySupport(false);
    }

    public virtual void OnEnable()
    {
        effectSupported = true;
    }

    public virtual Material EnsureMaterial(Shader shader, Material existing)
    {
        if (!shader)
        {
            Debug.Log(kMissingShader + ToString());
            return null;
        }
        if (existing && existing.shader == shader && shader.isSupported)
            return existing;
        if (!shader.isSupported)
            return null;
        return MakeMaterial(shader);
    }

    public virtual Material EnsureSupportedMaterial(Shader shader, Material existing)
    {
        if (!shader)
        {
            Debug.Log(kMissingShader + ToString());
            enabled = false;
            shaderMissing = true;
            return null;
        }
        if (shader.isSupported && existing && existing.shader == shader)
            return existing;
        if (!shader.isSupported)
        {
            MarkUnsupported();
            Debug.Log(kUnsupportedFirst + shader + kUnsupportedSecond + ToString() + kUnsupportedThird);
            return null;
        }
        return MakeMaterial(shader);
    }

    static Material MakeMaterial(Shader shader)
    {
        var material = new Material(shader);
        if (!material)
            return null;
        material.hideFlags = kMadeHideFlags;
        return material;
    }

    // The copy that every frame without a usable effect gets; also what a derived effect's
    // OnRenderImage does when PrepareResources answers false.
    protected static void CopyUnchanged(RenderTexture source, RenderTexture destination)
    {
        Graphics.Blit(source, destination);
    }
}
