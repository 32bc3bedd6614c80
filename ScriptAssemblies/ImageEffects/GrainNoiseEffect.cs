using OrbelEngine;

// Film-grain noise over the picture: a tiling noise texture laid over the screen as a grid of
// small quads, each at a random texel of the noise, so the grain changes every frame; the shader
// weighs it by the picture's brightness. A softened variant draws the grain into a smaller
// temporary first and then adds it over the picture.
public class GrainNoiseEffect : ImageEffectBase
{
    public Texture noiseTexture;
    public Shader grainShader;
    public Material grainMaterial;
    public Shader levelGrainShader;
    public Material levelGrainMaterial;
    public float intensityScale = 0.25f;
    public float overallIntensity = 0.5f;
    public float darkIntensity = 1.0f;
    public float brightIntensity = 1.0f;
    public float midGrey = 0.2f;
    public bool useLevelShader = false;
    public float softness = 0.0f;
    public bool monochrome = false;
    public Vector3 channelIntensities = new Vector3(1, 1, 1);
    public Vector3 channelTiling = new Vector3(64, 64, 64);
    public float monochromeTiling = 64.0f;
    public int noiseFilterMode = 1;

    // How many grid tiles span the screen's width.
    public static float tileCount = 64.0f;

    const float kSmallestNormal = 1.1754944e-38f;
    const float kMostSoftness = 0.99f;
    const int kRepeatWrap = 0;
    const int kQuads = 7;
    const string kNoNoise = "Noise & Grain effect failing as noise texture is not assigned. please assign.";

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(false);
        grainMaterial = EnsureSupportedMaterial(grainShader, grainMaterial);
        if (useLevelShader && supportsComputeLevel)
            levelGrainMaterial = EnsureSupportedMaterial(levelGrainShader, levelGrainMaterial);
        return FinishPreparation();
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources() || !noiseTexture)
        {
            CopyUnchanged(source, destination);
            if (!noiseTexture)
                Debug.LogWarning(kNoNoise, transform);
            return;
        }
        softness = Mathf.Clamp(softness, 0.0f, kMostSoftness);
        if (useLevelShader && supportsComputeLevel)
        {
            Material m = levelGrainMaterial;
            m.SetFloat(EffectProperties.FrameIndex, Time.frameCount);
            m.SetTexture(EffectProperties.NoiseTexture, noiseTexture);
            SetWeights(m);
            if (softness > kSmallestNormal)
                DrawSoftened(source, destination, m, monochrome ? 3 : 2, 4);
            else
                DrawNoiseGrid(source, destination, m, noiseTexture, monochrome ? 1 : 0);
            return;
        }
        Material grain = grainMaterial;
        if (noiseTexture)
        {
            noiseTexture.wrapMode = (TextureWrapMode)kRepeatWrap;
            noiseTexture.filterMode = (FilterMode)noiseFilterMode;
        }
        grain.SetTexture(EffectProperties.NoiseTexture, noiseTexture);
        grain.SetVector(EffectProperties.GrainIntensities, Intensities());
        grain.SetVector(EffectProperties.GrainTiling, monochrome ? new Vector4(monochromeTiling, monochromeTiling, monochromeTiling, 0)
                                                                 : new Vector4(channelTiling.x, channelTiling.y, channelTiling.z, 0));
        grain.SetVector(EffectProperties.GrainMidGrey, MidGrey());
        grain.SetVector(EffectProperties.GrainLevels, Levels());
        if (softness > kSmallestNormal)
            DrawSoftened(source, destination, grain, 2, 1);
        else
            DrawNoiseGrid(source, destination, grain, noiseTexture, 0);
    }

    void SetWeights(Material m)
    {
        m.SetVector(EffectProperties.GrainIntensities, Intensities());
        m.SetVector(EffectProperties.GrainMidGrey, MidGrey());
        m.SetVector(EffectProperties.GrainLevels, Levels());
    }

    Vector4 Intensities()
    {
        return monochrome ? new Vector4(1, 1, 1, 0) : new Vector4(channelIntensities.x, channelIntensities.y, channelIntensities.z, 0);
    }

    Vector4 MidGrey()
    {
        return new Vector4(midGrey, 1.0f / (1.0f - midGrey), -1.0f / midGrey, 0);
    }

    Vector4 Levels()
    {
        return new Vector4(overallIntensity, darkIntensity, brightIntensity, 0) * intensityScale;
    }

    // The grain alone into a temporary smaller by the softness, then that added over the source.
    void DrawSoftened(RenderTexture source, RenderTexture destination, Material m, int grainPass, int combinePass)
    {
        RenderTexture soft = RenderTexture.GetTemporary((int)(source.width * (1.0f - softness)), (int)(source.height * (1.0f - softness)));
        // Softness leaving no whole pixel has no temporary: the frame is copied unchanged.
        if (EffectTemporaries.Refused(source, destination, new[] { soft }))
            return;
        DrawNoiseGrid(source, soft, m, noiseTexture, grainPass);
        m.SetTexture(EffectProperties.NoiseTexture, soft);
        Graphics.Blit(source, destination, m, combinePass);
        RenderTexture.ReleaseTemporary(soft);
    }

    // The grid of quads over the target, tileCount across its width and as many down as its
    // aspect gives, each sampling one random texel-aligned spot of the noise.
    public static void DrawNoiseGrid(RenderTexture source, RenderTexture dest, Material material, Texture noise, int pass)
    {
        RenderTexture.active = dest;
        float n = noise.width;
        float tiles = source.width / tileCount;
        float stepX = 1.0f / tiles;
        float stepY = stepX * (source.width / (float)source.height);
        float texel = 1.0f / n;
        material.SetTexture(EffectProperties.MainTexture, source);
        GL.PushMatrix();
        GL.LoadOrtho();
        material.SetPass(pass);
        GL.Begin(kQuads);
        for (float x = 0.0f; x < 1.0f; x += stepX)
        {
            for (float y = 0.0f; y < 1.0f; y += stepY)
            {
                float u = Mathf.Floor(Random.Range(0.0f, 1.0f) * n) / n;
                float v = Mathf.Floor(Random.Range(0.0f, 1.0f) * n) / n;
                GL.MultiTexCoord2(0, u, v);
                GL.MultiTexCoord2(1, 0.0f, 0.0f);
                GL.Vertex3(x, y, 0.1f);
                GL.MultiTexCoord2(0, u + texel, v);
                GL.MultiTexCoord2(1, 1.0f, 0.0f);
                GL.Vertex3(x + stepX, y, 0.1f);
                GL.MultiTexCoord2(0, u + texel, v + texel);
                GL.MultiTexCoord2(1, 1.0f, 1.0f);
                GL.Vertex3(x + stepX, y + stepY, 0.1f);
                GL.MultiTexCoord2(0, u, v + texel);
                GL.MultiTexCoord2(1, 0.0f, 1.0f);
                GL.Vertex3(x, y + stepY, 0.1f);
            }
        }
        GL.End();
        GL.PopMatrix();
    }
}
