using OrbelEngine;

// Camera motion blur. The reconstruction filters take a per-pixel velocity from the depth and
// the change of the view-projection matrix since the remembered frame, reduce it to tiles of
// the largest velocity, spread each tile's largest to its neighbours and gather samples along
// it; the cheapest filter turns the camera's change of orientation and place into one packed
// blur vector. Objects on chosen layers get their own velocities from a hidden camera that
// renders them with a replacement shader into the velocity buffer: with the renderers' previous
// frame's matrices a moving object carries its own motion there.
public class MotionBlurEffect : ImageEffectBase
{
    public GameObject auxCameraObject;
    public Shader motionShader;
    public Shader computeLevelShader;
    public Shader velocityReplacementShader;
    public Material motionMaterial;
    public Material computeLevelMaterial;
    public Texture jitterTexture;
    public int blurMode = 2;
    public bool fixedMotion = false;
    public Vector3 fixedMotionScale = new Vector3(1, 1, 1);
    public float translationWeight = 0;
    public float rotationWeight = 1;
    public float velocityCap = 8;
    public int gatherSamples = 17;
    public float depthSoftness = 0.1f;
    public float jitterAmount = 0.375f;
    public float velocityFloor = 0.005f;
    public int velocityDivisor = 1;
    public int ownMotionLayers = 0;
    public bool displayVelocity = false;
    public float displayVelocityScale = 1;
    public Matrix4x4 viewProjectionNow;
    public Matrix4x4 viewProjectionStored;
    public int lastStoredFrame = 0;
    public bool activeLastFrame = false;
    public Vector3 storedForward = new Vector3(0, 0, 1);
    public Vector3 storedRight = new Vector3(1, 0, 0);
    public Vector3 storedUp = new Vector3(0, 1, 0);
    public Vector3 storedPosition = new Vector3(0, 0, 0);

    public const int RadiusCap = 10;

    const int kTwoChannelHalf = 13;
    const int kFourChannelHalf = 2;
    const int kDepthTextureBit = 1;
    const int kAuxHideFlags = 4;
    const float kSmallest = 1.1754944e-38f;
    const float kLeastFloor = 0.00025f;
    // The two fixed parts of the auxiliary camera object's name, round the effect camera's.
    const string kAuxNameStart = "MotionBlur Velocities of ";
    const string kAuxNameEnd = " (hidden)";

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(true, true);
        motionMaterial = EnsureSupportedMaterial(motionShader, motionMaterial);
        if (supportsComputeLevel && blurMode == 3)
            computeLevelMaterial = EnsureSupportedMaterial(computeLevelShader, computeLevelMaterial);
        return FinishPreparation();
    }

    public override void Start()
    {
        PrepareResources();
        ComputeViewProjection();
        StoreCameraState();
        lastStoredFrame = -1;
        activeLastFrame = false;
    }

    public override void OnEnable()
    {
        Camera own = camera;
        own.depthTextureMode = own.depthTextureMode | (DepthTextureMode)kDepthTextureBit;
    }

    public virtual void OnDisable()
    {
        EffectMaterials.Drop(motionMaterial);
        motionMaterial = null;
        EffectMaterials.Drop(computeLevelMaterial);
        computeLevelMaterial = null;
        EffectMaterials.Drop(auxCameraObject);
        auxCameraObject = null;
    }

    void ComputeViewProjection()
    {
        Camera own = camera;
        viewProjectionNow = GL.GetGPUProjectionMatrix(own.projectionMatrix, true) * own.worldToCameraMatrix;
    }

    public virtual void StoreCameraState()
    {
        viewProjectionStored = viewProjectionNow;
        Transform place = transform;
        storedForward = place.forward;
        storedRight = place.right;
        storedUp = place.up;
        storedPosition = place.position;
    }

    public virtual void PrepareFrame()
    {
        storedPosition = Vector3.Slerp(storedPosition, transform.position, 0.75f);
    }

    public virtual int CeilDivide(int x, int d)
    {
        return (x + d - 1) / d;
    }

    // The hidden camera that renders the own-motion layers. An object of its name is taken
    // over only when it is one this effect makes (hidden as it makes them, with a camera): a
    // user's object of that name is left alone, and OnDisable, which destroys the auxiliary
    // object, never reaches it.
    public virtual Camera GetAuxCamera()
    {
        Camera own = camera;
        if (!auxCameraObject)
        {
            string name = kAuxNameStart + own.name + kAuxNameEnd;
            GameObject found = GameObject.Find(name);
            if (found && found.hideFlags == kAuxHideFlags && found.GetComponent<Camera>())
                auxCameraObject = found;
            else
                auxCameraObject = new GameObject(name, typeof(Camera));
        }
        auxCameraObject.hideFlags = kAuxHideFlags;
        Transform aux = auxCameraObject.transform, place = own.transform;
        aux.position = place.position;
        aux.rotation = place.rotation;
        aux.localScale = place.localScale;
        Camera cam = auxCameraObject.GetComponent<Camera>();
        cam.CopyFrom(own);
        cam.enabled = false;
        cam.depthTextureMode = DepthTextureMode.None;
        cam.clearFlags = CameraClearFlags.Nothing;
        return cam;
    }

    void SetCommon(Material m, float maxVel, RenderTexture velocityBuffer, RenderTexture neighbourMax)
    {
        m.SetFloat(EffectProperties.MaxVelocity, maxVel);
        m.SetFloat(EffectProperties.MaxRadius, maxVel);
        m.SetFloat(EffectProperties.SoftDepth, depthSoftness);
        m.SetFloat(EffectProperties.Jitter, jitterAmount);
        m.SetTexture(EffectProperties.NoiseTexture, jitterTexture);
        m.SetTexture(EffectProperties.VelocityTexture, velocityBuffer);
        m.SetTexture(EffectProperties.NeighbourMaxTexture, neighbourMax);
    }

    void SetMatrices(Matrix4x4 inverse)
    {
        motionMaterial.SetMatrix(EffectProperties.InverseViewProjection, inverse);
        motionMaterial.SetMatrix(EffectProperties.PreviousViewProjection, viewProjectionStored);
        motionMaterial.SetMatrix(EffectProperties.ToPreviousViewProjection, viewProjectionStored * inverse);
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        if (blurMode == 0)
            PrepareFrame();
        int w = source.width, h = source.height;
        // The divisor divides the frame's size: below 1 it counts as 1.
        int divisor = Mathf.Max(1, velocityDivisor);
        var format = (RenderTextureFormat)(SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)kTwoChannelHalf) ? kTwoChannelHalf : kFourChannelHalf);
        RenderTexture velocityBuffer = RenderTexture.GetTemporary(CeilDivide(w, divisor), CeilDivide(h, divisor), 0, format);
        velocityCap = Mathf.Max(2, velocityCap);
        bool fallback = blurMode == 3 && !computeLevelMaterial;
        if (blurMode == 2 || fallback)
            velocityCap = Mathf.Min(velocityCap, RadiusCap);
        int m = (int)velocityCap;
        int tileW = CeilDivide(velocityBuffer.width, m), tileH = CeilDivide(velocityBuffer.height, m);
        float maxVel = velocityBuffer.width / tileW;
        RenderTexture tileMax = RenderTexture.GetTemporary(tileW, tileH, 0, format);
        RenderTexture neighbourMax = RenderTexture.GetTemporary(tileW, tileH, 0, format);
        if (EffectTemporaries.Refused(source, destination, new[] { velocityBuffer, tileMax, neighbourMax }))
            return;
        velocityBuffer.filterMode = FilterMode.Point;
        tileMax.filterMode = FilterMode.Point;
        neighbourMax.filterMode = FilterMode.Point;
        if (jitterTexture)
            jitterTexture.filterMode = FilterMode.Point;
        source.wrapMode = TextureWrapMode.Clamp;
        velocityBuffer.wrapMode = TextureWrapMode.Clamp;
        neighbourMax.wrapMode = TextureWrapMode.Clamp;
        tileMax.wrapMode = TextureWrapMode.Clamp;

        ComputeViewProjection();
        bool active = gameObject.activeInHierarchy;
        if (active && !activeLastFrame)
            StoreCameraState();
        activeLastFrame = active;
        Matrix4x4 inverse = Matrix4x4.Inverse(viewProjectionNow);
        SetMatrices(inverse);
        Material motion = motionMaterial;
        SetCommon(motion, maxVel, velocityBuffer, neighbourMax);
        motion.SetTexture(EffectProperties.TileTexture, tileMax);

        Camera own = camera;
        if (fixedMotion)
        {
            Matrix4x4 offset = Matrix4x4.TRS(fixedMotionScale * 0.25f, Quaternion.identity, Vector3.one);
            viewProjectionStored = GL.GetGPUProjectionMatrix(own.projectionMatrix, true) * offset * own.worldToCameraMatrix;
            SetMatrices(inverse);
        }
        if (blurMode == 0)
            motion.SetVector(EffectProperties.PackedBlurVector, CameraMotionVector(own, w));
        else
        {
            Graphics.Blit(source, velocityBuffer, motion, 0);
            if (ownMotionLayers != 0)
            {
                Camera cam = GetAuxCamera();
                if (cam && velocityReplacementShader && velocityReplacementShader.isSupported)
                {
                    // The replacement draws with each object's own material: the remembered
                    // view-projection and the velocity cap reach its velocity shader as globals.
                    Shader.SetGlobalMatrix(EffectProperties.PreviousViewProjection, viewProjectionStored);
                    Shader.SetGlobalFloat(EffectProperties.MaxVelocity, maxVel);
                    cam.targetTexture = velocityBuffer;
                    cam.cullingMask = ownMotionLayers;
                    cam.RenderWithShader(velocityReplacementShader, "");
                }
            }
        }
        if (!fixedMotion && Time.frameCount != lastStoredFrame)
        {
            lastStoredFrame = Time.frameCount;
            StoreCameraState();
        }
        source.filterMode = FilterMode.Bilinear;

        if (displayVelocity)
        {
            motion.SetFloat(EffectProperties.DisplayVelocityScale, displayVelocityScale);
            Graphics.Blit(velocityBuffer, destination, motion, 1);
        }
        else if (blurMode == 2 || fallback)
        {
            motion.SetFloat(EffectProperties.MinVelocity, Mathf.Max(kLeastFloor, velocityFloor));
            Graphics.Blit(velocityBuffer, tileMax, motion, 2);
            Graphics.Blit(tileMax, neighbourMax, motion, 3);
            Graphics.Blit(source, destination, motion, 4);
        }
        else if (blurMode == 3)
        {
            Material level = computeLevelMaterial;
            SetCommon(level, maxVel, velocityBuffer, neighbourMax);
            level.SetFloat(EffectProperties.MinVelocity, Mathf.Max(kLeastFloor, velocityFloor));
            gatherSamples = (gatherSamples / 2) * 2 + 1;
            level.SetFloat(EffectProperties.SampleCount, gatherSamples);
            Graphics.Blit(velocityBuffer, tileMax, level, 0);
            Graphics.Blit(tileMax, neighbourMax, level, 1);
            Graphics.Blit(source, destination, level, 2);
        }
        else if (blurMode == 0)
            Graphics.Blit(source, destination, motion, 6);
        else
            Graphics.Blit(source, destination, motion, 5);
        RenderTexture.ReleaseTemporary(velocityBuffer);
        RenderTexture.ReleaseTemporary(tileMax);
        RenderTexture.ReleaseTemporary(neighbourMax);
    }

    // Filter 0's packed vector from the camera's turn and move since the remembered state, in
    // pixels of a frame w wide.
    Vector4 CameraMotionVector(Camera own, int w)
    {
        Transform place = transform;
        float fov = own.fieldOfView;
        if (fixedMotion)
            return new Vector4(fixedMotionScale.y, fixedMotionScale.x, 0, fixedMotionScale.z) * 0.5f * fov;
        float lookUpDown = Vector3.Dot(place.up, Vector3.up);
        Vector3 d = storedPosition - place.position;
        float dist = d.magnitude;
        float turn = Vector3.Angle(place.forward, storedForward);
        float x = rotationWeight * Vector3.Angle(place.up, storedUp) / fov * w * 0.75f;
        float y = rotationWeight * lookUpDown * turn / fov * w * 0.75f;
        float z = rotationWeight * (1.0f - lookUpDown) * turn / fov * w * 0.75f;
        float wz = 0;
        if (dist > kSmallest && translationWeight > kSmallest)
        {
            wz = translationWeight * Vector3.Dot(place.forward, d) * w * 0.5f;
            x += translationWeight * Vector3.Dot(place.up, d) * w * 0.5f;
            y += translationWeight * Vector3.Dot(place.right, d) * w * 0.5f;
        }
        return new Vector4(x, y, z, wz);
    }
}
