using OrbelEngine;

// Shows one of four pictures by how far the worlds are unlocked: the furthest unlocked of worlds
// 4, 3 and 2 wins, else the first picture.
public class PrefsFlagActivator : MonoBehaviour
{
    public Texture picture1;
    public Texture picture2;
    public Texture picture3;
    public Texture picture4;

    void Start()
    {
        UITextureQuad quad = GetComponent<UITextureQuad>();
        if (quad == null)
            return;
        if (WorldUnlocked(4))
            quad.SetMainTexture(picture4);
        else if (WorldUnlocked(3))
            quad.SetMainTexture(picture3);
        else if (WorldUnlocked(2))
            quad.SetMainTexture(picture2);
        else
            quad.SetMainTexture(picture1);
    }

    static bool WorldUnlocked(int world)
    {
        return PlayerPrefs.GetInt(WorldSelectMenu.UnlockKey(world)) == 1;
    }
}

// Cross-fades a menu backdrop between four pictures on two stacked layers: only the upper layer A
// fades, out to reveal B or in to cover it, and the new picture goes on the layer about to show.
// The choice is kept in the store so the next scene starts on it; at most one change a frame.
public class MenuWidgetBinder : MonoBehaviour
{
    public const string LayerAName = "BackdropA";
    public const string LayerBName = "BackdropB";
    const float kFadeTime = 0.5f;

    [System.NonSerialized] public GameObject layerA;
    [System.NonSerialized] public GameObject layerB;
    [System.NonSerialized] public UITextureQuad widgetA;
    [System.NonSerialized] public UITextureQuad widgetB;
    public Texture picture1;
    public Texture picture2;
    public Texture picture3;
    public Texture picture4;
    [System.NonSerialized] public int front = 1;
    [System.NonSerialized] public int wanted = 1;
    [System.NonSerialized] public int shown = 1;
    [System.NonSerialized] public bool firstFrame = true;

    void Start()
    {
        layerA = GameObject.Find(LayerAName);
        layerB = GameObject.Find(LayerBName);
        widgetA = layerA != null ? layerA.GetComponent<UITextureQuad>() : null;
        widgetB = layerB != null ? layerB.GetComponent<UITextureQuad>() : null;
        if (SaveData.instance != null)
            wanted = SaveData.instance.menuPage;
    }

    public void SetWanted(int index)
    {
        wanted = index;
    }

    void Update()
    {
        float fade = firstFrame ? 0f : kFadeTime;
        firstFrame = false;
        Texture[] pictures = { picture1, picture2, picture3, picture4 };
        for (int k = 1; k <= 4; ++k)
        {
            if (wanted != k || shown == k)
                continue;
            if (SaveData.instance != null)
                SaveData.instance.menuPage = k;
            bool revealB = front == 1;
            if (layerA != null)
            {
                AlphaTween tween = AlphaTween.Begin(layerA, fade, revealB ? 0f : 1f);
                tween.from = revealB ? 1f : 0f;
                tween.to = revealB ? 0f : 1f;
            }
            UITextureQuad target = revealB ? widgetB : widgetA;
            if (target != null)
                target.SetMainTexture(pictures[k - 1]);
            shown = k;
            front = revealB ? 2 : 1;
        }
    }
}

// A behaviour with nothing to do; scenes name it.
public class EmptyBehaviour : MonoBehaviour
{
    void Start() {}
}
