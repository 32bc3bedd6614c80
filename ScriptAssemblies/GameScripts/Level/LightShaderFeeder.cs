using OrbelEngine;

// The global shader properties the light feeder writes; the game's shaders
// (Tools/DemoData/Shaders/Game/) declare the same names.
public static class LightShaderNames
{
    public const string MainLightColor = "_FedMainLightColor";
    public const string MainLightPosition = "_FedMainLightPos";
    public const string MainLightDirection = "_FedMainLightDir";
    public const string ExtraFloat = "_FedExtraFloat";
    public const string ExtraColor = "_FedExtraColor";
    public const string PointLightColor = "_FedPointLightColor";
    public const string PointLightPosition = "_FedPointLightPos";
    public const string PointLightRange = "_FedPointLightRange";
    public const string VertexLightsRed = "_FedVertexLightsR";
    public const string VertexLightsGreen = "_FedVertexLightsG";
    public const string VertexLightsBlue = "_FedVertexLightsB";
    public const string VertexLightsX = "_FedVertexLightsX";
    public const string VertexLightsY = "_FedVertexLightsY";
    public const string VertexLightsZ = "_FedVertexLightsZ";
    public const string VertexLightsRange = "_FedVertexLightsRange";
    public const string Ambient = "_FedAmbient";
    public const string AmbientSky = "_FedAmbientSky";

    // Every name, in the order above.
    public static readonly string[] All =
    {
        MainLightColor, MainLightPosition, MainLightDirection, ExtraFloat, ExtraColor, PointLightColor, PointLightPosition,
        PointLightRange, VertexLightsRed, VertexLightsGreen, VertexLightsBlue, VertexLightsX, VertexLightsY, VertexLightsZ,
        VertexLightsRange, Ambient, AmbientSky,
    };
}

// Feeds the scene's lights to the game's shaders as global properties every frame: one main light,
// one point light, the four force-vertex lights nearest to a point ahead of the camera, the ambient
// colour and two optional constants. A value is written only when it changed, so a still scene
// writes nothing after its first frame. It also ticks the pooled tweens.
public class LightShaderFeeder : MonoBehaviour
{
    public const int LightTypePoint = 2;
    public const int RenderModeForceVertex = 2;
    public const int SlotCount = 4;
    const float kTolerance = 0.001f;
    const float kVertexColourMax = 8.0f;

    public bool createUpdatePool = true;
    public int updatePoolSize = 32;
    public bool keepEngineLights = true;
    public float lookAhead = 1.0f;
    public float ambientScale = 0.5f;
    public bool feedingSwitchA = true;
    public float mainLightScale = 1.0f;
    public bool pushExtraFloat;
    public float extraFloat = 0.5f;
    public bool pushExtraColour;
    public Color extraColour = new Color(1.0f, 0.5f, 0.1f, 1.0f);
    public bool feedingSwitchB;
    public float pointLightScale = 1.0f;
    public bool feedVertexLights;
    public float vertexLightScale = 1.0f;
    public Color lastExtraColour = new Color(0.0f, 0.0f, 0.0f, 0.0f);
    public float lastExtraFloat;

    // Shared by every feeder of the scene.
    static LightToggle s_Head, s_Tail;
    static bool s_ListNotEmpty;
    static bool s_Feeding;
    static bool s_Reinitialise;
    static bool s_KeepEngineLightsNow = true;
    static LightToggle s_MainToggle, s_PointToggle;
    static Object[] s_Lights;
    static Transform s_CameraTransform;
    static Vector3 s_RankingPoint;
    static LightToggle[] s_Slots;
    static int s_SlotCount;
    static LightToggle[] s_Scratch;
    static Vector4 s_Red, s_Green, s_Blue, s_X, s_Y, s_Z, s_Range;
    static Vector4 s_LastRed, s_LastGreen, s_LastBlue, s_LastX, s_LastY, s_LastZ, s_LastRange;
    static Vector4 s_LastMainColour, s_LastMainPosition, s_LastMainDirection, s_LastPointColour, s_LastPointPosition;
    static float s_LastPointRange;
    static Color s_LastAmbient;

    public static bool KeepEngineLightsNow { get { return s_KeepEngineLightsNow; } }
    public static bool Feeding { get { return s_Feeding; } }
    public static LightToggle MainToggle { get { return s_MainToggle; } }
    public static LightToggle PointToggle { get { return s_PointToggle; } }
    public static LightToggle ListHead { get { return s_Head; } }
    public static int UsedSlots { get { return s_SlotCount; } }

    // The toggle in slot i of the last ranking (null past the used slots).
    public static LightToggle Slot(int i)
    {
        return s_Slots != null && i < s_SlotCount ? s_Slots[i] : null;
    }

    void Awake()
    {
        s_Reinitialise = true;
        EchoTween.InitPool(updatePoolSize, createUpdatePool);
    }

    void OnEnable()
    {
        s_Reinitialise = true;
    }

    void OnLevelWasLoaded(int level)
    {
        s_Reinitialise = true;
    }

    void Update()
    {
        FrameStep();
    }

    void LateUpdate()
    {
        if (updatePoolSize > 0)
            EchoTween.UpdateAll();
    }

    void OnDestroy()
    {
        TearDown();
    }

    void OnApplicationQuit()
    {
        TearDown();
    }

    // The tweens' pool stays made: other scripts may still hold its tweens, and a feeder of the
    // next scene finds it set up.
    void TearDown()
    {
        s_Reinitialise = false;
        ForgetList();
    }

    // Empties the vertex-light list, unlisting its toggles too: a toggle still marked as listed
    // after the list is gone would never enter the next one.
    static void ForgetList()
    {
        LightToggle toggle = s_Head;
        while ((object)toggle != null)
        {
            LightToggle next = toggle.next;
            toggle.listed = false;
            toggle.next = toggle.prev = null;
            toggle = next;
        }
        s_Head = s_Tail = null;
        s_ListNotEmpty = false;
    }

    // True when any component differs by more than the tolerance; a NaN difference counts as equal.
    public static bool Differs(Vector4 a, Vector4 b)
    {
        return Apart(a.x, b.x) || Apart(a.y, b.y) || Apart(a.z, b.z) || Apart(a.w, b.w);
    }

    static bool Apart(float a, float b)
    {
        return Mathf.Abs(a - b) > kTolerance;
    }

    // The exact comparison of the single floats; NaN compares as equal here too.
    static bool Unequal(float a, float b)
    {
        return a < b || a > b;
    }

    static Vector4 Of(Color c)
    {
        return new Vector4(c.r, c.g, c.b, c.a);
    }

    // Writes the value when it differs from the last written one, which it then replaces.
    static void PushChanged(string name, Vector4 value, ref Vector4 last)
    {
        if (!Differs(value, last))
            return;
        last = value;
        Push(name, value);
    }

    static void Push(string name, Vector4 value)
    {
        Shader.SetGlobalColor(name, new Color(value.x, value.y, value.z, value.w));
    }

    public void FrameStep()
    {
        if (s_Reinitialise)
        {
            s_Reinitialise = false;
            Initialise();
        }
        if (s_Feeding)
            UpdateShaderLights();
    }

    public void Initialise()
    {
        s_KeepEngineLightsNow = keepEngineLights;
        ResetCaches();
        ClearMainAndPointLights();
        CollectLights();
        if (s_Feeding)
            UpdateShaderLights();
    }

    // Most caches take values no light gives, so the next update writes them.
    static void ResetCaches()
    {
        s_Red = s_Green = new Vector4(-1.0f, -1.0f, 0.0f, 0.0f);
        s_Blue = s_Red;
        s_X = s_Y = s_Z = s_Range = new Vector4(-9999.5f, 128.128f, 1.0f, -1.0f);
        s_LastRed = s_LastGreen = s_LastBlue = Vector4.zero;
        s_LastX = s_LastY = s_LastZ = s_LastRange = new Vector4(-9999.5f, 128.128f, 9.0f, -1.0f);
        s_LastMainColour = Vector4.zero;
        s_LastMainPosition = s_LastMainDirection = s_LastPointPosition = new Vector4(-9999.5f, 9999.5f, 1.0f, -1.0f);
        s_LastPointColour = Vector4.zero;
        s_LastPointRange = -1.0f;
        s_LastAmbient = new Color(-1.0f, 0.0f, 0.0f, 0.0f);
    }

    static void ClearVertexLights()
    {
        s_LastRed = s_LastGreen = s_LastBlue = Vector4.zero;
        s_Red = s_Green = s_Blue = Vector4.one;
        Push(LightShaderNames.VertexLightsRed, Vector4.zero);
        Push(LightShaderNames.VertexLightsGreen, Vector4.zero);
        Push(LightShaderNames.VertexLightsBlue, Vector4.zero);
    }

    static void ClearMainAndPointLights()
    {
        ClearVertexLights();
        ClearLightColour(LightToggle.KindOrdinary);
        ClearLightColour(LightToggle.KindPoint);
    }

    public static void ClearLightColour(int kind)
    {
        if (kind == LightToggle.KindOrdinary)
        {
            s_LastMainColour = Vector4.zero;
            Push(LightShaderNames.MainLightColor, Vector4.zero);
        }
        else if (kind == LightToggle.KindPoint)
        {
            s_LastPointColour = Vector4.zero;
            Push(LightShaderNames.PointLightColor, Vector4.zero);
        }
    }

    static void HoldMainCamera()
    {
        Camera main = Camera.main;
        if (main != null)
            s_CameraTransform = main.transform;
    }

    public void CollectLights()
    {
        if (s_CameraTransform == null)
            HoldMainCamera();
        if (s_Scratch == null)
            s_Scratch = new LightToggle[SlotCount];
        s_Lights = FindObjectsOfType(typeof(Light));
        s_MainToggle = s_PointToggle = null;
        s_Feeding = false;
        ForgetList();
        ClearVertexLights();
        if (s_Slots == null)
            s_Slots = new LightToggle[SlotCount];
        if (!feedingSwitchA && !feedingSwitchB && !feedVertexLights)
            return;
        s_Feeding = true;
        foreach (Object found in s_Lights)
        {
            Light light = found as Light;
            if (light == null || light.alreadyLightmapped)
                continue;
            // The list was emptied with its toggles unlisted; a toggle added here has set itself up
            // as it was enabled and is listed rightly already (unlisting it would put it in twice).
            LightToggle toggle = ToggleOf(light);
            if ((int)light.renderMode != RenderModeForceVertex || (s_Lights.Length <= 2 && !feedVertexLights))
            {
                if ((int)light.type == LightTypePoint)
                    s_PointToggle = toggle;
                else
                    s_MainToggle = toggle;
            }
            toggle.Setup();
        }
    }

    static LightToggle ToggleOf(Light light)
    {
        LightToggle toggle = light.GetComponent<LightToggle>();
        return toggle != null ? toggle : light.gameObject.AddComponent<LightToggle>();
    }

    public static void AddVertexLight(LightToggle toggle)
    {
        if (toggle.listed)
            return;
        toggle.prev = s_Tail;
        toggle.next = null;
        if (s_Tail != null)
            s_Tail.next = toggle;
        else
            s_Head = toggle;
        s_Tail = toggle;
        s_ListNotEmpty = true;
        toggle.listed = true;
    }

    public static void RemoveVertexLight(LightToggle toggle)
    {
        if (!toggle.listed)
            return;
        toggle.listed = false;
        if (!s_ListNotEmpty)
            return;
        bool wasHead = (object)s_Head == (object)toggle, wasTail = (object)s_Tail == (object)toggle;
        if ((object)toggle.prev != null)
            toggle.prev.next = toggle.next;
        if ((object)toggle.next != null)
            toggle.next.prev = toggle.prev;
        if (wasHead && wasTail)
        {
            s_Head = s_Tail = null;
            s_ListNotEmpty = false;
            ClearVertexLights();
        }
        else if (wasHead)
        {
            s_Head = toggle.next;
        }
        else if (wasTail)
        {
            s_Tail = toggle.prev;
        }
        toggle.next = toggle.prev = null;
    }

    // A toggle whose light is gone, or never was, is passed over.
    static bool HasLight(LightToggle toggle)
    {
        return toggle != null && toggle.light != null && toggle.lightTransform != null;
    }

    static Vector4 Position(Transform t)
    {
        Vector3 p = t.position;
        return new Vector4(p.x, p.y, p.z, 1.0f);
    }

    static Vector4 ScaledColour(LightToggle toggle, float scale)
    {
        if (!toggle.active)
            return Vector4.zero;
        Color c = toggle.light.color;
        float k = toggle.light.intensity * scale;
        return new Vector4(c.r * k, c.g * k, c.b * k, k);
    }

    public void UpdateShaderLights()
    {
        if (HasLight(s_MainToggle))
        {
            Transform t = s_MainToggle.lightTransform;
            PushChanged(LightShaderNames.MainLightColor, ScaledColour(s_MainToggle, mainLightScale), ref s_LastMainColour);
            PushChanged(LightShaderNames.MainLightPosition, Position(t), ref s_LastMainPosition);
            Vector3 f = t.forward;
            PushChanged(LightShaderNames.MainLightDirection, new Vector4(-f.x, -f.y, -f.z, 1.0f).normalized, ref s_LastMainDirection);
            if (pushExtraFloat && Unequal(extraFloat, lastExtraFloat))
            {
                lastExtraFloat = extraFloat;
                Shader.SetGlobalFloat(LightShaderNames.ExtraFloat, extraFloat);
            }
            if (pushExtraColour && Differs(Of(extraColour), Of(lastExtraColour)))
            {
                lastExtraColour = extraColour;
                Shader.SetGlobalColor(LightShaderNames.ExtraColor, extraColour);
            }
        }
        if (HasLight(s_PointToggle))
        {
            PushChanged(LightShaderNames.PointLightColor, ScaledColour(s_PointToggle, pointLightScale), ref s_LastPointColour);
            PushChanged(LightShaderNames.PointLightPosition, Position(s_PointToggle.lightTransform), ref s_LastPointPosition);
            float range = s_PointToggle.light.range;
            if (Unequal(range, s_LastPointRange))
            {
                s_LastPointRange = range;
                Shader.SetGlobalFloat(LightShaderNames.PointLightRange, range);
            }
        }
        HoldMainCamera();
        if (s_ListNotEmpty && s_CameraTransform != null)
            UpdateVertexLights();
        Color ambient = RenderSettings.ambientLight;
        if (Differs(Of(ambient), Of(s_LastAmbient)))
        {
            s_LastAmbient = ambient;
            Vector4 scaled = Of(ambient) * ambientScale;
            Push(LightShaderNames.Ambient, scaled);
            Push(LightShaderNames.AmbientSky, scaled);
        }
    }

    void UpdateVertexLights()
    {
        s_RankingPoint = s_CameraTransform.position + s_CameraTransform.forward * lookAhead;
        s_SlotCount = 0;
        for (LightToggle toggle = s_Head; (object)toggle != null; toggle = toggle.next)
        {
            if (!HasLight(toggle))
                continue;
            toggle.distance = Vector3.Distance(s_RankingPoint, toggle.lightTransform.position);
            if (s_SlotCount < SlotCount)
            {
                toggle.slotIndex = s_SlotCount;
                s_Slots[s_SlotCount++] = toggle;
                continue;
            }
            ReplaceFarthestBeyond(toggle);
        }
        for (int i = 0; i < SlotCount; ++i)
        {
            if (i < s_SlotCount)
            {
                LightToggle slot = s_Slots[i];
                Color c = slot.light.color;
                float k = slot.light.intensity * vertexLightScale;
                Vector3 p = slot.lightTransform.position;
                s_Red[i] = Mathf.Clamp(c.r * k, 0.0f, kVertexColourMax);
                s_Green[i] = Mathf.Clamp(c.g * k, 0.0f, kVertexColourMax);
                s_Blue[i] = Mathf.Clamp(c.b * k, 0.0f, kVertexColourMax);
                s_X[i] = p.x;
                s_Y[i] = p.y;
                s_Z[i] = p.z;
                s_Range[i] = slot.light.range;
            }
            else
            {
                s_Red[i] = s_Green[i] = s_Blue[i] = s_X[i] = s_Y[i] = s_Z[i] = s_Range[i] = 0.0f;
            }
        }
        PushChanged(LightShaderNames.VertexLightsRed, s_Red, ref s_LastRed);
        PushChanged(LightShaderNames.VertexLightsGreen, s_Green, ref s_LastGreen);
        PushChanged(LightShaderNames.VertexLightsBlue, s_Blue, ref s_LastBlue);
        PushChanged(LightShaderNames.VertexLightsX, s_X, ref s_LastX);
        PushChanged(LightShaderNames.VertexLightsY, s_Y, ref s_LastY);
        PushChanged(LightShaderNames.VertexLightsZ, s_Z, ref s_LastZ);
        PushChanged(LightShaderNames.VertexLightsRange, s_Range, ref s_LastRange);
    }

    // Among the slots farther than the toggle, the farthest (the first in slot order on a tie)
    // takes it; a toggle nearer than none of them is dropped.
    static void ReplaceFarthestBeyond(LightToggle toggle)
    {
        int farther = 0;
        for (int i = 0; i < SlotCount; ++i)
        {
            if (s_Slots[i].distance > toggle.distance)
            {
                s_Slots[i].slotIndex = i;
                s_Scratch[farther++] = s_Slots[i];
            }
        }
        if (farther == 0)
            return;
        LightToggle farthest = s_Scratch[0];
        for (int j = 1; j < farther; ++j)
            if (s_Scratch[j].distance > farthest.distance)
                farthest = s_Scratch[j];
        toggle.slotIndex = farthest.slotIndex;
        s_Slots[farthest.slotIndex] = toggle;
    }
}

// Put on each scene light by the feeder: what kind of light it is for the shaders, and its place
// in the feeder's list of vertex lights while its object is active.
public class LightToggle : MonoBehaviour
{
    public const int KindOrdinary = 1;
    public const int KindPoint = 2;
    public const int KindVertex = 3;

    [System.NonSerialized] public LightToggle next;
    [System.NonSerialized] public LightToggle prev;
    public new Light light;
    public Transform lightTransform;
    public int kind;
    public float distance;
    public new bool active;
    public bool listed;
    public int slotIndex = -1;

    void OnEnable()
    {
        Setup();
    }

    void OnDisable()
    {
        active = false;
        LightShaderFeeder.ClearLightColour(kind);
        if (kind == KindVertex)
            LightShaderFeeder.RemoveVertexLight(this);
    }

    void OnDestroy()
    {
        active = false;
        if (kind == KindVertex)
            LightShaderFeeder.RemoveVertexLight(this);
    }

    public void Setup()
    {
        if (kind == KindVertex)
            LightShaderFeeder.RemoveVertexLight(this);
        if (light == null)
            light = GetComponent<Light>();
        if (light == null)
            return;
        lightTransform = light.transform;
        distance = 0.0f;
        active = gameObject.activeSelf;
        if ((int)light.renderMode == LightShaderFeeder.RenderModeForceVertex)
        {
            kind = KindVertex;
            if (active)
                LightShaderFeeder.AddVertexLight(this);
        }
        else
        {
            kind = (int)light.type == LightShaderFeeder.LightTypePoint ? KindPoint : KindOrdinary;
        }
        if (!LightShaderFeeder.KeepEngineLightsNow)
            light.enabled = false;
    }
}
