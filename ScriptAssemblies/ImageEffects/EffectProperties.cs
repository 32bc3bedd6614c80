// The shader property names of the image effects, one per role: every effect script and every
// shader under the data builder's ImageEffects shaders that uses a role uses this name for it.
public static class EffectProperties
{
    // The blit's source, which the engine binds itself.
    public const string MainTexture = "_MainTex";
    // The material colour the blur, downsample and composite passes read (Material.color).
    public const string Colour = "_Color";
    // A second texture laid over the source.
    public const string OverlayTexture = "_OverlayTex";
    // A strength handed to a single-material effect.
    public const string Intensity = "_Intensity";
    public const string Amount = "_Amount";
    // The frame-accumulation texture and the weight of the new frame in it.
    public const string AccumulationTexture = "_AccumTex";
    public const string AccumulationWeight = "_AccumOrig";
    // The rotation distortion: its rotation matrix, (centre.xy, radius.xy) and angle in radians.
    public const string RotationMatrix = "_RotationMatrix";
    public const string CentreAndRadius = "_CenterRadius";
    public const string Angle = "_Angle";
    // The adaptive levels: the followed level, the new measurement, (rate, lower, upper, 0).
    public const string LevelTexture = "_LevelTex";
    public const string MeasuredTexture = "_MeasuredTex";
    public const string LevelParameters = "_LevelParams";
    // The film grain: its two patterns, their offset-and-scale vectors and (grain, scratch).
    public const string GrainTexture = "_GrainTex";
    public const string ScratchTexture = "_ScratchTex";
    public const string GrainOffsetScale = "_GrainOffsetScale";
    public const string ScratchOffsetScale = "_ScratchOffsetScale";
    public const string Strength = "_Strength";
    // The depth occlusion: noise pattern and scale, far corner, (radius, near, 1 / falloff,
    // strength), the blur step and the occlusion term.
    public const string NoiseTexture = "_NoiseTex";
    public const string NoiseScale = "_NoiseScale";
    public const string FarCorner = "_FarCorner";
    public const string OcclusionParameters = "_Params";
    public const string TexelOffset = "_TexelOffsetScale";
    public const string OcclusionTexture = "_OcclusionTex";
    // The colour curves: the 256 x 4 channel lookup (row 0 red, 1 green, 2 blue), the depth
    // blend lookup, the far pixels' channel lookup and the saturation after the curves.
    public const string CurveLookup = "_RgbTex";
    public const string DepthBlendLookup = "_ZCurve";
    public const string DepthCurveLookup = "_RgbDepthTex";
    public const string Saturation = "_Saturation";
    // The key-colour replacement: the colour replaced and the colour put in its place.
    public const string KeyColour = "_SelColor";
    public const string TargetColour = "_TargetColor";
    // The colour cube, and the scale and offset that put 0 and 1 on its first and last texels.
    public const string CubeTexture = "_ClutTex";
    public const string CubeScale = "_Scale";
    public const string CubeOffset = "_Offset";
    // The depth-and-normals filter: (depth, normal, 1, normal) weights, its three factors and
    // the fill colour.
    public const string FilterWeights = "_FilterWeights";
    public const string FilterFactorA = "_FactorA";
    public const string FilterFactorB = "_FactorB";
    public const string FilterFactorC = "_FactorC";
    public const string FillColour = "_FillColor";
    // The aspect offset: (x, y, x, y), x corrected for the aspect ratio.
    public const string OffsetParameters = "_OffsetParams";
    // The selectable filters' parameters (filter 1 reads three, filter 4 the first two).
    public const string FilterParamA = "_ParamA";
    public const string FilterParamB = "_ParamB";
    public const string FilterParamC = "_ParamC";
    // The tone mapping: the fixed operators' exposure, the response curve's lookup and 1 / its
    // length, the adaptation speed, (key, key, key, white squared) and the adapted brightness.
    public const string ToneExposure = "_ToneExposure";
    public const string CurveTexture = "_CurveTex";
    public const string CurveRange = "_CurveRange";
    public const string AdaptSpeed = "_AdaptSpeed";
    public const string KeyWhite = "_KeyWhite";
    public const string AdaptedTexture = "_AdaptedTex";
    // The vignette: the blurred half-size image and how much of it the edges take; the separable
    // blur's step in texture coordinates; the aberration's radial and axial amounts and the
    // brightness factor that scales them.
    public const string EdgeBlurTexture = "_EdgeBlurTex";
    public const string EdgeBlurAmount = "_EdgeBlurAmount";
    public const string SeparableBlurStep = "_SeparableStep";
    public const string RadialAberration = "_RadialAberration";
    public const string AxialAberration = "_AxialAberration";
    public const string LumaFactor = "_LumaFactor";
    // The distance fog: the four corner rays as rows, the camera's world position,
    // (1 / start, ray length - start), (height, 1 / range), the density and the colour.
    public const string FrustumCorners = "_FrustumCorners";
    public const string CameraPosition = "_CameraWS";
    public const string FogStartParams = "_FogStart";
    public const string FogHeightParams = "_FogHeight";
    public const string FogDensityScale = "_FogDensity";
    public const string FogTint = "_FogTint";
    // The grain noise: the per-channel weights and tiling, (mid, 1 / (1 - mid), -1 / mid), the
    // (overall, dark, bright) levels and, for the compute-level shader, the frame's number.
    public const string GrainIntensities = "_GrainIntensities";
    public const string GrainTiling = "_GrainTiling";
    public const string GrainMidGrey = "_GrainMidGrey";
    public const string GrainLevels = "_GrainLevels";
    public const string FrameIndex = "_FrameIndex";
    // The glows: the frame (or a mask) beside the blit's source, the sample offsets of the blurs
    // and streaks, the threshold vector, the streak's tint, stretch width, and the four ghost
    // colours (the streak's saturation is the role above).
    public const string ColourBuffer = "_ColorBuffer";
    public const string SampleOffsets = "_Offsets";
    public const string Threshold = "_Threshold";
    public const string TintColour = "_TintColor";
    public const string StretchWidth = "_StretchWidth";
    public const string FlareTint0 = "_FlareTint0";
    public const string FlareTint1 = "_FlareTint1";
    public const string FlareTint2 = "_FlareTint2";
    public const string FlareTint3 = "_FlareTint3";
    // The classic glow: the bright pass's second parameter and the flare image's edge darkening.
    public const string BrightParam = "_BrightParam";
    public const string VignetteAmount = "_VignetteAmount";
    // The light shafts: the smear's step, (centre x, y, z, largest radius), the frame's weight
    // against the skybox, the skybox render and the shafts' tint.
    public const string ShaftStep = "_ShaftStep";
    public const string ShaftCentre = "_ShaftCentre";
    public const string SkyWeight = "_SkyWeight";
    public const string SkyboxTexture = "_SkyboxTex";
    public const string ShaftTint = "_ShaftTint";
    // The depth blur: (start, focal depth, end, width) of the focus curve in 0..1 depth, the
    // coverage image and the blurred background (the separable step is the role above).
    public const string CurveParams = "_CurveParams";
    public const string CoverageTexture = "_CoverageTex";
    public const string BlurredTexture = "_BlurredTex";
    // The contrast effects (their blur step is the separable step, their strength the intensity):
    // the unsharp mask's threshold; the depth contrast's depth image and its blurred copy.
    public const string ContrastThreshold = "_ContrastThreshold";
    public const string DepthTexture = "_DepthTex";
    public const string BlurredDepthTexture = "_BlurredDepthTex";
    // The depth of field (its curve vector is the curve role above, its bokeh thresholds the
    // threshold role, its blur offsets the sample offsets): the foreground's overlap, the inverse
    // target size of the reductions, the high, medium and low images the blurs and composites
    // read, the defocused background and foreground, and the bokeh sprites' info image and size.
    public const string ForegroundOverlap = "_ForegroundOverlap";
    public const string InverseTargetSize = "_InvTargetSize";
    public const string HighTexture = "_TapHigh";
    public const string MediumTexture = "_TapMedium";
    public const string LowTexture = "_TapLow";
    public const string LowBackgroundTexture = "_TapLowBackground";
    public const string LowForegroundTexture = "_TapLowForeground";
    public const string BokehInfoTexture = "_BokehInfo";
    public const string SpriteSize = "_SpriteSize";
    // The focus blur (its per-blit direction and width are the sample offsets): (1, range,
    // aperture / 10, focus depth), the dilated foreground and the half-size blurred image; the
    // splat material's quarter-size source, spawn limit, (size, brightness, threshold, width),
    // foreground, point buffer and (1 / width, 1 / height, width, 0) of its target.
    public const string FocusParameters = "_FocusParams";
    public const string ForegroundTexture = "_FgTex";
    public const string LowResBlurTexture = "_LowRez";
    public const string SplatSourceTexture = "_SplatSource";
    public const string SplatSpawn = "_SpawnHeuristic";
    public const string SplatParams = "_SplatParams";
    public const string SplatForegroundTexture = "_SplatFg";
    public const string SplatPointBuffer = "_PointBuffer";
    public const string SplatScreen = "_Screen";
    // The motion blur (its jitter pattern is the noise texture role above): the inverse of
    // this frame's view-projection, the remembered one and their product (remembered x inverse),
    // the largest velocity and radius in pixels, the soft depth distance, the jitter amount, the
    // velocity, neighbour-maximum and tile images, filter 0's packed vector, the display scale,
    // the least velocity and the compute-level filter's sample count.
    public const string InverseViewProjection = "_InvViewProj";
    public const string PreviousViewProjection = "_PrevViewProj";
    public const string ToPreviousViewProjection = "_ToPrevViewProjCombined";
    public const string MaxVelocity = "_MaxVelocity";
    public const string MaxRadius = "_MaxRadiusOrKInPaper";
    public const string SoftDepth = "_SoftZDistance";
    public const string Jitter = "_Jitter";
    public const string VelocityTexture = "_VelTex";
    public const string NeighbourMaxTexture = "_NeighbourMaxTex";
    public const string TileTexture = "_TileTexDebug";
    public const string PackedBlurVector = "_BlurDirectionPacked";
    public const string DisplayVelocityScale = "_DisplayVelocityScale";
    public const string MinVelocity = "_MinVelocity";
    public const string SampleCount = "_SampleCount";
}
