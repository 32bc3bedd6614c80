using OrbelEngine;

// Fits the level list to the screen: the detail panels, the list and the slide anchors shrink so
// that a panel takes at most 62% of the screen's width (they never grow), and the first panel and
// the centre anchor sit at 32% of the width, half the height. The panel's width is measured once,
// before any scaling, and the fit runs again whenever the screen's width changes.
public class ScreenFitter : MonoBehaviour
{
    const float kPanelShare = 0.62f;
    const float kPanelPlace = 0.32f;

    [System.NonSerialized] public Collider panelCollider;
    public Camera uiCamera;
    [System.NonSerialized] public Transform leftAnchor;
    [System.NonSerialized] public Transform centreAnchor;
    [System.NonSerialized] public Transform rightAnchor;
    [System.NonSerialized] public GameObject panelA;
    [System.NonSerialized] public GameObject panelB;
    [System.NonSerialized] public GameObject listObject;
    [System.NonSerialized] public float lastScreenWidth;
    [System.NonSerialized] public float panelScreenWidth;
    [System.NonSerialized] public float targetPanelWidth;

    void Start()
    {
        SetUp();
    }

    void Update()
    {
        WatchScreen();
    }

    public void SetUp()
    {
        panelA = GameObject.Find(MenuNames.PanelA);
        panelB = GameObject.Find(MenuNames.PanelB);
        listObject = GameObject.Find(MenuNames.ListBuilder);
        leftAnchor = TransformOf(MenuNames.LeftAnchor);
        centreAnchor = TransformOf(MenuNames.CentreAnchor);
        rightAnchor = TransformOf(MenuNames.RightAnchor);
        panelCollider = panelA != null ? panelA.transform.GetComponent<Collider>() : null;
        if (panelCollider != null && uiCamera != null)
            panelScreenWidth = ScreenRectOfBounds(panelCollider.bounds).width;
        Fit();
    }

    public void WatchScreen()
    {
        if ((float)Screen.width != lastScreenWidth)
            Fit();
    }

    public void Fit()
    {
        lastScreenWidth = Screen.width;
        targetPanelWidth = lastScreenWidth * kPanelShare;
        float s = targetPanelWidth / panelScreenWidth;
        // A panel measured 0 pixels wide gives no scale at all (infinite or not a number): then
        // nothing is scaled and only the places are set.
        if (s <= 1f && s > 0f && !float.IsInfinity(s))
        {
            Vector3 flat = new Vector3(s, s, 1f), whole = new Vector3(s, s, s);
            foreach (GameObject panel in new[] { panelA, panelB })
            {
                if (panel == null)
                    continue;
                panel.transform.localScale = flat;
                UIButtonGrow grow = panel.GetComponent<UIButtonGrow>();
                if (grow != null)
                    grow.hoverAmount = grow.restValue = whole;
            }
            if (listObject != null)
                listObject.transform.localScale = whole;
            foreach (Transform anchor in new[] { leftAnchor, rightAnchor, centreAnchor })
                if (anchor != null)
                    anchor.localScale = flat;
        }
        if (uiCamera == null)
            return;
        if (panelA != null)
            panelA.transform.position = PlacePoint();
        if (centreAnchor != null)
            centreAnchor.position = PlacePoint();
    }

    // The world point at 32% of the screen's width, half its height.
    Vector3 PlacePoint()
    {
        return uiCamera.ScreenToWorldPoint(new Vector3(kPanelPlace * Screen.width, Screen.height / 2, 0f));
    }

    // The bounds' rectangle on the screen, measured from the top of the screen.
    public Rect ScreenRectOfBounds(Bounds b)
    {
        Vector3 p1 = uiCamera.WorldToScreenPoint(new Vector3(b.min.x, b.max.y, 0f));
        Vector3 p2 = uiCamera.WorldToScreenPoint(new Vector3(b.max.x, b.min.y, 0f));
        return new Rect(p1.x, Screen.height - p1.y, p2.x - p1.x, p1.y - p2.y);
    }

    static Transform TransformOf(string name)
    {
        GameObject found = GameObject.Find(name);
        return found != null ? found.transform : null;
    }
}

// Combines the static geometry under its own object and, in every scene but the loading scene,
// under the two scenery roots; on generations 8 and 9 the detail root is removed (at the end of
// the frame) before it is combined.
public class StaticBatchSetup : MonoBehaviour
{
    public const string SceneryRoot = "StaticScenery";
    public const string DetailRoot = "StaticDetail";

    void Start()
    {
        SetUp();
    }

    public void SetUp()
    {
        StaticBatchingUtility.Combine(gameObject);
        if (Application.loadedLevelName == SceneNames.Loading)
            return;
        // A root missing from the scene combines nothing: a null root would batch the whole scene.
        GameObject scenery = GameObject.Find(SceneryRoot);
        if (scenery != null)
            StaticBatchingUtility.Combine(scenery);
        GameObject detail = GameObject.Find(DetailRoot);
        if (detail == null)
            return;
        int generation = (int)iPhone.generation;
        if (generation == 8 || generation == 9)
            Destroy(detail);
        StaticBatchingUtility.Combine(detail);
    }
}
