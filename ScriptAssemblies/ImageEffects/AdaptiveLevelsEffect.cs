using OrbelEngine;

// Measures the picture down to one texel every frame, lets a stored one-texel level follow the
// measurement at a frame-rate-independent rate within fixed bounds, and draws the frame through
// a final material that reads the followed level. The level lives in two one-texel textures used
// in turn, so each frame's level comes from the previous frame's.
public class AdaptiveLevelsEffect : MonoBehaviour
{
    public RenderTexture[] levelTextures = new RenderTexture[2];
    public Shader measureShader;
    public Material measureMaterial;
    public Shader shrinkShader;
    public Material shrinkMaterial;
    public Shader followShader;
    public Material followMaterial;
    public Shader finalShader;
    public Material finalMaterial;
    public float followRate = 0.02f;
    public float lowerBound = 0.2f;
    public float upperBound = 0.6f;
    public int levelSlot = 0;

    const float kLeastRate = 0.01f;

    protected Material MeasureMaterial { get { return EffectMaterials.Made(measureShader, ref measureMaterial); } }
    protected Material ShrinkMaterial { get { return EffectMaterials.Made(shrinkShader, ref shrinkMaterial); } }
    protected Material FollowMaterial { get { return EffectMaterials.Made(followShader, ref followMaterial); } }
    protected Material FinalMaterial { get { return EffectMaterials.Made(finalShader, ref finalMaterial); } }

    public void Start()
    {
        if (!SystemInfo.supportsImageEffects)
        {
            enabled = false;
            return;
        }
        foreach (Shader shader in new[] { followShader, finalShader, measureShader, shrinkShader })
            if (!shader || !shader.isSupported)
            {
                enabled = false;
                return;
            }
    }

    public void OnEnable()
    {
        if (levelTextures == null || levelTextures.Length != 2)
            levelTextures = new RenderTexture[2];
        for (int i = 0; i < levelTextures.Length; ++i)
            if (!levelTextures[i])
            {
                levelTextures[i] = new RenderTexture(1, 1, 32);
                levelTextures[i].hideFlags = EffectMaterials.kOwnedHideFlags;
            }
    }

    public void OnDisable()
    {
        for (int i = 0; levelTextures != null && i < levelTextures.Length; ++i)
        {
            EffectMaterials.Drop(levelTextures[i]);
            levelTextures[i] = null;
        }
        EffectMaterials.Drop(measureMaterial);
        EffectMaterials.Drop(shrinkMaterial);
        EffectMaterials.Drop(followMaterial);
        EffectMaterials.Drop(finalMaterial);
    }

    public void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        // A slot emptied behind the effect's back (a destroyed texture, a stored array of another
        // length) is made again rather than drawn into as the screen.
        OnEnable();
        RenderTexture t = RenderTexture.GetTemporary(source.width / 1, source.height / 1, 0);
        Graphics.Blit(source, t, MeasureMaterial);
        while (t.width > 1 || t.height > 1)
        {
            int w = Mathf.Max(t.width / 2, 1), h = Mathf.Max(t.height / 2, 1);
            RenderTexture t2 = RenderTexture.GetTemporary(w, h, 0);
            Graphics.Blit(t, t2, ShrinkMaterial);
            RenderTexture.ReleaseTemporary(t);
            t = t2;
        }
        FollowLevel(t);
        Material final = FinalMaterial;
        final.SetTexture(EffectProperties.LevelTexture, levelTextures[levelSlot]);
        Graphics.Blit(source, destination, final);
        RenderTexture.ReleaseTemporary(t);
    }

    // The frame's rate: 1 - (1 - followRate) ^ (30 x frame time), at least 0.01, so one second
    // compounds to the same total at any frame rate.
    public float FrameRate(float deltaTime)
    {
        float rate = 1 - Mathf.Pow(1 - followRate, 30 * deltaTime);
        return Mathf.Clamp(rate, kLeastRate, 1);
    }

    public void FollowLevel(RenderTexture measured)
    {
        int previous = levelSlot;
        levelSlot = (levelSlot + 1) % 2;
        float rate = FrameRate(Time.deltaTime);
        Material follow = FollowMaterial;
        follow.SetTexture(EffectProperties.MeasuredTexture, measured);
        follow.SetVector(EffectProperties.LevelParameters, new Vector4(rate, lowerBound, upperBound, 0));
        Graphics.Blit(levelTextures[previous], levelTextures[levelSlot], follow);
    }
}
