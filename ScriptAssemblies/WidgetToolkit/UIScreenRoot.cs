using System.Collections.Generic;
using OrbelEngine;

// The top of a UI hierarchy. It scales itself every frame so that one UI unit below it is one
// pixel of a virtual screen of the layout height, for a UI camera of orthographic size 1.
public class UIScreenRoot : MonoBehaviour
{
    Transform ownTransform;
    public UIRootScaling scaling = UIRootScaling.ScreenHeight;
    public int designHeight = 720;
    public int lowestHeight = 320;
    public int highestHeight = 1536;
    public bool dpiAdjusted;
    public bool portraitShrink;

    public static List<UIScreenRoot> allRoots = new List<UIScreenRoot>();

    bool UsesDesignHeight()
    {
        return scaling == UIRootScaling.DesignHeight || scaling == UIRootScaling.DesignHeightOnMobile;
    }

    public int GetLayoutHeight()
    {
        if (UsesDesignHeight())
            return designHeight;
        Vector2 size = UIToolbox.ScreenSize();
        float w = size.x, h = size.y;
        float aspect = w / h;
        if (h < lowestHeight)
        {
            h = lowestHeight;
            w = h * aspect;
        }
        else if (h > highestHeight)
        {
            h = highestHeight;
            w = h * aspect;
        }
        int height = Mathf.RoundToInt(portraitShrink && w < h ? h / aspect : h);
        return dpiAdjusted ? UIMath.ScaleHeightForDpi(height) : height;
    }

    public float GetUnitsPerPixel()
    {
        return GetUnitsPerPixelFor(Mathf.RoundToInt(Screen.height));
    }

    public float GetUnitsPerPixelFor(int height)
    {
        height = Mathf.Max(height, 2);
        if (UsesDesignHeight())
            return (float)designHeight / height;
        if (height < lowestHeight)
            return (float)lowestHeight / height;
        if (height > highestHeight)
            return (float)highestHeight / height;
        return 1.0f;
    }

    public static float GetUnitsPerPixelOf(GameObject obj)
    {
        UIScreenRoot root = UIToolbox.FindInAncestors<UIScreenRoot>(obj);
        return root != null ? root.GetUnitsPerPixel() : 1.0f;
    }

    public static void BroadcastToAll(string name)
    {
        int n = allRoots.Count;
        for (int i = 0; i < n && i < allRoots.Count; ++i)
        {
            UIScreenRoot root = allRoots[i];
            if (root != null)
                root.gameObject.BroadcastMessage(name, SendMessageOptions.DontRequireReceiver);
        }
    }

    public static void BroadcastToAll(string name, object argument)
    {
        if (argument == null)
        {
            Debug.LogError(ToolkitTexts.BroadcastWithoutArgument);
            return;
        }
        int n = allRoots.Count;
        for (int i = 0; i < n && i < allRoots.Count; ++i)
        {
            UIScreenRoot root = allRoots[i];
            if (root != null)
                root.gameObject.BroadcastMessage(name, argument, SendMessageOptions.DontRequireReceiver);
        }
    }

    public virtual void Awake()
    {
        ownTransform = transform;
    }

    public virtual void OnEnable()
    {
        allRoots.Add(this);
    }

    public virtual void OnDisable()
    {
        allRoots.Remove(this);
    }

    // A camera fit below the root would fight its scaling: it is switched off with a warning and
    // its camera left at size 1, the next Update scales the root.
    public virtual void Start()
    {
        UIOrthoCameraFit fit = GetComponentInChildren<UIOrthoCameraFit>();
        if (fit != null)
        {
            Debug.LogWarning(ToolkitTexts.CameraFitUnderRoot, fit);
            fit.enabled = false;
            Camera cam = fit.GetComponent<Camera>();
            if (cam != null)
                cam.orthographicSize = 1.0f;
            return;
        }
        Update();
    }

    // A NaN scale counts as different, so it is always replaced.
    public void Update()
    {
        if (ownTransform == null)
            return;
        float h = GetLayoutHeight();
        if (!(h > 0.0f))
            return;
        float s = 2.0f / h;
        Vector3 scale = ownTransform.localScale;
        if (!(Mathf.Abs(scale.x - s) <= float.Epsilon) || !(Mathf.Abs(scale.y - s) <= float.Epsilon) ||
            !(Mathf.Abs(scale.z - s) <= float.Epsilon))
            ownTransform.localScale = new Vector3(s, s, s);
    }
}
