using OrbelEngine;

// Two tiled patterns over the picture, grain and scratches, at random offsets and strengths that
// change every frame (grain) or at a slower random rate (scratches). The grey mode draws with the
// plain shader; the colour mode with the colour shader, or the plain one where that cannot run.
public class FilmGrainEffect : MonoBehaviour
{
    public Texture grainPattern;
    public Texture scratchPattern;
    public Shader plainShader;
    public Shader colourShader;
    public Material plainMaterial;
    public Material colourMaterial;
    public bool greyOnly = true;
    public bool colourUnsupported = false;
    public float grainStrengthLow = 0.1f;
    public float grainStrengthHigh = 0.2f;
    public float grainCellSize = 2;
    public float scratchStrengthLow = 0.05f;
    public float scratchStrengthHigh = 0.25f;
    public float scratchRate = 10;
    public float scratchWobble = 0.01f;
    public float scratchHold = 0;
    public float scratchOffsetX = 0;
    public float scratchOffsetY = 0;

    const string kMissingShaders = "Film grain: a shader is missing; the effect is switched off.";

    public void Start()
    {
        if (!SystemInfo.supportsImageEffects)
        {
            enabled = false;
            return;
        }
        if (!plainShader || !colourShader)
        {
            Debug.Log(kMissingShaders);
            enabled = false;
            return;
        }
        if (!plainShader.isSupported)
            enabled = false;
        else if (!colourShader.isSupported)
            colourUnsupported = true;
    }

    public Material ActiveMaterial()
    {
        EffectMaterials.Made(plainShader, ref plainMaterial);
        if (!colourUnsupported)
            EffectMaterials.Made(colourShader, ref colourMaterial);
        return !colourUnsupported && !greyOnly ? colourMaterial : plainMaterial;
    }

    public void OnDisable()
    {
        EffectMaterials.Drop(plainMaterial);
        EffectMaterials.Drop(colourMaterial);
    }

    public void ClampSettings()
    {
        grainStrengthLow = Mathf.Clamp(grainStrengthLow, 0, 5);
        grainStrengthHigh = Mathf.Clamp(grainStrengthHigh, 0, 5);
        scratchStrengthLow = Mathf.Clamp(scratchStrengthLow, 0, 5);
        scratchStrengthHigh = Mathf.Clamp(scratchStrengthHigh, 0, 5);
        scratchRate = Mathf.Clamp(scratchRate, 1, 30);
        scratchWobble = Mathf.Clamp(scratchWobble, 0, 1);
        grainCellSize = Mathf.Clamp(grainCellSize, 0.1f, 50);
    }

    // A missing pattern counts as one texel, as the occlusion effect's noise does.
    static float Side(Texture texture, bool wide)
    {
        if (!texture)
            return 1;
        return wide ? texture.width : texture.height;
    }

    public void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        ClampSettings();
        if (scratchHold <= 0)
        {
            scratchHold = Random.value * 2 / scratchRate;
            scratchOffsetX = Random.value;
            scratchOffsetY = Random.value;
        }
        scratchHold -= Time.deltaTime;
        Material m = ActiveMaterial();
        m.SetTexture(EffectProperties.GrainTexture, grainPattern);
        m.SetTexture(EffectProperties.ScratchTexture, scratchPattern);
        float s = 1 / grainCellSize;
        float grainX = Random.value, grainY = Random.value;
        m.SetVector(EffectProperties.GrainOffsetScale,
                    new Vector4(grainX, grainY, Screen.width / Side(grainPattern, true) * s, Screen.height / Side(grainPattern, false) * s));
        float wobbleX = Random.value * scratchWobble, wobbleY = Random.value * scratchWobble;
        m.SetVector(EffectProperties.ScratchOffsetScale,
                    new Vector4(scratchOffsetX + wobbleX, scratchOffsetY + wobbleY, Screen.width / Side(scratchPattern, true),
                                Screen.height / Side(scratchPattern, false)));
        float grainStrength = Random.Range(grainStrengthLow, grainStrengthHigh);
        float scratchStrength = Random.Range(scratchStrengthLow, scratchStrengthHigh);
        m.SetVector(EffectProperties.Strength, new Vector4(grainStrength, scratchStrength, 0, 0));
        Graphics.Blit(source, destination, m);
    }
}
