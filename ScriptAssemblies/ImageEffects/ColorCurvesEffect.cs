using OrbelEngine;

// Remaps each colour channel of the frame through a curve baked into a 256-entry lookup, then
// adjusts the saturation; in depth mode a second set of channel curves applies to distant pixels,
// blended by a curve over the depth; optionally one key colour is moved to another.
public class ColorCurvesEffect : ImageEffectBase
{
    public AnimationCurve redCurve;
    public AnimationCurve greenCurve;
    public AnimationCurve blueCurve;
    public AnimationCurve depthCurve;
    public AnimationCurve depthRedCurve;
    public AnimationCurve depthGreenCurve;
    public AnimationCurve depthBlueCurve;
    public Material curveMaterial;
    public Material depthCurveMaterial;
    public Material selectiveMaterial;
    public Texture2D rgbLookup;
    public Texture2D rgbDepthLookup;
    public Texture2D depthLookup;
    public Shader depthCurveShader;
    public Shader curveShader;
    public Shader selectiveShader;
    public bool useDepth = false;
    public float colorSaturation = 1;
    public bool selectiveEnabled = false;
    public Color selectiveKeyColor = Color.white;
    public Color selectiveTargetColor = Color.white;
    public int curveMode = 0;
    public bool updatePending = true;

    const int kLookupFormat = 5;
    const int kLookupHideFlags = 4;
    const int kClampWrap = 1;
    const int kDepthTextureBit = 1;
    // 1/255 as a single-precision constant: 256 steps of it, each sum rounded to single
    // precision, visit every column from 0 to 255 once.
    const float kStep = 0.003921569f;

    public override void Main()
    {
    }

    public override void Start()
    {
        base.Start();
        updatePending = true;
    }

    public override bool PrepareResources()
    {
        VerifySupport(curveMode == 1);
        curveMaterial = EnsureSupportedMaterial(curveShader, curveMaterial);
        depthCurveMaterial = EnsureSupportedMaterial(depthCurveShader, depthCurveMaterial);
        selectiveMaterial = EnsureSupportedMaterial(selectiveShader, selectiveMaterial);
        if (!rgbLookup)
            rgbLookup = new Texture2D(256, 4, (TextureFormat)kLookupFormat, false, true);
        if (!rgbDepthLookup)
            rgbDepthLookup = new Texture2D(256, 4, (TextureFormat)kLookupFormat, false, true);
        if (!depthLookup)
            depthLookup = new Texture2D(256, 1, (TextureFormat)kLookupFormat, false, true);
        foreach (Texture2D lookup in new[] { rgbLookup, rgbDepthLookup, depthLookup })
        {
            lookup.hideFlags = kLookupHideFlags;
            lookup.wrapMode = (TextureWrapMode)kClampWrap;
        }
        return FinishPreparation();
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        if (updatePending)
        {
            BakeCurves();
            updatePending = false;
        }
        if (useDepth)
        {
            Camera own = camera;
            own.depthTextureMode = own.depthTextureMode | (DepthTextureMode)kDepthTextureBit;
        }
        RenderTexture target = destination;
        if (selectiveEnabled)
            target = RenderTexture.GetTemporary(source.width, source.height, 0);
        if (useDepth)
        {
            depthCurveMaterial.SetTexture(EffectProperties.CurveLookup, rgbLookup);
            depthCurveMaterial.SetTexture(EffectProperties.DepthBlendLookup, depthLookup);
            depthCurveMaterial.SetTexture(EffectProperties.DepthCurveLookup, rgbDepthLookup);
            depthCurveMaterial.SetFloat(EffectProperties.Saturation, colorSaturation);
            Graphics.Blit(source, target, depthCurveMaterial);
        }
        else
        {
            curveMaterial.SetTexture(EffectProperties.CurveLookup, rgbLookup);
            curveMaterial.SetFloat(EffectProperties.Saturation, colorSaturation);
            Graphics.Blit(source, target, curveMaterial);
        }
        if (selectiveEnabled)
        {
            selectiveMaterial.SetColor(EffectProperties.KeyColour, selectiveKeyColor);
            selectiveMaterial.SetColor(EffectProperties.TargetColour, selectiveTargetColor);
            Graphics.Blit(target, destination, selectiveMaterial);
            RenderTexture.ReleaseTemporary(target);
        }
    }

    public virtual void RebakeCurves()
    {
        BakeCurves();
    }

    // Rebuilds the lookups from the curves when the three colour curves are set. A missing depth
    // curve leaves its row of the depth lookups as it was.
    public virtual void BakeCurves()
    {
        if (redCurve == null || greenCurve == null || blueCurve == null)
            return;
        if (!rgbLookup || !rgbDepthLookup || !depthLookup)
            return;
        // The explicit casts keep every product and sum in single precision: a runtime that kept
        // the sum wider would end past 1 one step early and leave the last column unwritten.
        for (float t = 0; t <= 1; t = (float)(t + kStep))
        {
            int x = (int)Mathf.Floor((float)(t * 255));
            WriteRows(rgbLookup, x, t, redCurve, greenCurve, blueCurve);
            if (depthCurve != null)
            {
                float z = Unit(depthCurve, t);
                depthLookup.SetPixel(x, 0, new Color(z, z, z, 1));
            }
            WriteRows(rgbDepthLookup, x, t, depthRedCurve, depthGreenCurve, depthBlueCurve);
        }
        rgbLookup.Apply();
        rgbDepthLookup.Apply();
        depthLookup.Apply();
    }

    static void WriteRows(Texture2D lookup, int x, float t, AnimationCurve red, AnimationCurve green, AnimationCurve blue)
    {
        AnimationCurve[] rows = { red, green, blue };
        for (int y = 0; y < rows.Length; ++y)
        {
            if (rows[y] == null)
                continue;
            float v = Unit(rows[y], t);
            lookup.SetPixel(x, y, new Color(v, v, v, 1));
        }
    }

    // The curve's output clamped to 0..1; a curve that answers NaN counts as 0.
    static float Unit(AnimationCurve curve, float t)
    {
        float v = curve.Evaluate(t);
        if (float.IsNaN(v))
            return 0;
        return Mathf.Clamp01(v);
    }

    public virtual void UpdateParameters()
    {
    }
}
