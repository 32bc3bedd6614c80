using OrbelEngine;

// Chooses once per run which UI art the interface draws with: one atlas and font for the older,
// smaller devices, another pair for every other device. The scenes' widgets all draw through one
// reference atlas and font; the chosen pair is installed as their replacements, so no widget is
// touched. The first selector of the run survives scene loads; later ones remove their objects.
public class UiAtlasSelector : MonoBehaviour
{
    // The resource folders of the two sets of art.
    public const string SmallDeviceFolder = "UI/Small/";
    public const string OtherDeviceFolder = "UI/Standard/";

    public UISpriteAtlas referenceAtlas;
    public string smallDeviceAtlasName;
    public string otherDeviceAtlasName;
    public UIBitmapFont referenceFont;
    public string smallDeviceFontName;
    public string otherDeviceFontName;
    public UISpriteAtlas loadedAtlas;
    public UIBitmapFont loadedFont;
    public bool skipInEditor;

    public static UiAtlasSelector instance;

    void Awake()
    {
        SelectArt();
    }

    public void SelectArt()
    {
        if (instance != null)
            DestroyImmediate(gameObject);
        else
        {
            DontDestroyOnLoad(gameObject);
            instance = this;
        }
        InstallArt(Application.isEditor);
    }

    // Loads the pair of the device's generation and installs it; nothing in the editor when the
    // selector is told to skip it. A pair missing from the resources loads as nothing, and the
    // reference atlas and font then draw themselves.
    public void InstallArt(bool inEditor)
    {
        if (skipInEditor && inEditor)
            return;
        if (IsSmallDevice())
        {
            loadedAtlas = Resources.Load(SmallDeviceFolder + smallDeviceAtlasName, typeof(UISpriteAtlas)) as UISpriteAtlas;
            loadedFont = Resources.Load(SmallDeviceFolder + smallDeviceFontName, typeof(UIBitmapFont)) as UIBitmapFont;
        }
        else
        {
            loadedAtlas = Resources.Load(OtherDeviceFolder + otherDeviceAtlasName, typeof(UISpriteAtlas)) as UISpriteAtlas;
            loadedFont = Resources.Load(OtherDeviceFolder + otherDeviceFontName, typeof(UIBitmapFont)) as UIBitmapFont;
        }
        if (referenceAtlas != null)
            referenceAtlas.SetReplacement(loadedAtlas);
        if (referenceFont != null)
            referenceFont.SetReplacement(loadedFont);
    }

    // The older models: any "iPhone3," (8), "iPod4,1" (9), any "iPhone4," (11), any "iPod5," (14).
    static bool IsSmallDevice()
    {
        int generation = (int)iPhone.generation;
        return generation == 8 || generation == 9 || generation == 11 || generation == 14;
    }
}
