using OrbelEngine;

// Picks one of four variants of the scene from the unlock flags: places that variant's prefab
// and lights the scene with its lightmap, both loaded from the resources.
public class LightmapSwitcher : MonoBehaviour
{
    // The unlock flags in the order they are tested, and the variant each gives.
    public static readonly string[] FlagKeys = { "Variant.A", "Variant.B", "Variant.C", "Variant.D" };
    static readonly int[] kVariantOfFlag = { 1, 4, 3, 2 };
    public static readonly string[] PrefabNames = { "LevelVariant1", "LevelVariant2", "LevelVariant3", "LevelVariant4" };
    public static readonly string[] LightmapNames = { "LevelVariantLightmap1", "LevelVariantLightmap2", "LevelVariantLightmap3",
                                                      "LevelVariantLightmap4" };

    public int variant = 1;
    public Vector3 position1;
    public Vector3 position2;
    public Vector3 position3;
    public Vector3 position4;

    void Start()
    {
        SetUp();
    }

    public void SetUp()
    {
        position1 = new Vector3(-161.0f, 73.68f, 217.7212f);
        position2 = new Vector3(-204.4615f, 34.85f, -23.36678f);
        position3 = new Vector3(432.4748f, -120.58f, 212.4802f);
        position4 = new Vector3(-255.949f, -4.75f, 232.672f);
        variant = 1;
        for (int i = 0; i < FlagKeys.Length; ++i)
        {
            if (PlayerPrefs.GetInt(FlagKeys[i], 0) == 1)
            {
                variant = kVariantOfFlag[i];
                break;
            }
        }
        PlaceVariant(variant);
        ApplyLightmap(variant);
    }

    static bool IsVariant(int v)
    {
        return v >= 1 && v <= 4;
    }

    Vector3 PositionOf(int v)
    {
        switch (v)
        {
            case 1: return position1;
            case 2: return position2;
            case 3: return position3;
            default: return position4;
        }
    }

    // The variant's prefab copied into the scene at its place; a prefab missing from the
    // resources places nothing.
    public GameObject PlaceVariant(int v)
    {
        if (!IsVariant(v))
            return null;
        Object prefab = Resources.Load(PrefabNames[v - 1]);
        if (prefab == null)
            return null;
        GameObject placed = Instantiate(prefab) as GameObject;
        if (placed != null)
            placed.transform.position = PositionOf(v);
        return placed;
    }

    // One lightmap set whose lightmap is the variant's texture (none when missing or not a
    // texture, or for a variant outside 1 to 4).
    public void ApplyLightmap(int v)
    {
        LightmapData entry = new LightmapData();
        if (IsVariant(v))
            entry.lightmap = Resources.Load(LightmapNames[v - 1]) as Texture2D;
        LightmapSettings.lightmaps = new[] { entry };
    }
}

// Scales its object to the device: the generations the HUD keeps as authored stay so, the others
// take the HUD's scale (0.8 in the editor).
public class DeviceScaleAdjuster : MonoBehaviour
{
    void Start()
    {
        SetUp();
    }

    public void SetUp()
    {
        Adjust();
    }

    public void Adjust()
    {
        float scale = LevelFlowController.HudScaleFor((int)iPhone.generation, Application.isEditor);
        if (scale > 0.0f)
            ApplyScale(scale);
    }

    public void ApplyScale(float s)
    {
        transform.localScale = new Vector3(s, s, s);
    }
}
