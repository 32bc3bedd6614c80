using System;
using System.IO;
using System.Reflection;
using OrbelEngine;

// The toolkit's scene-graph helpers: lookups up the hierarchy, the camera that draws a layer,
// activation that lets widgets find their panels, layers, destruction in and out of play mode,
// colliders fitted to widgets, a complete UI root, and the edges of a camera's view.
public static class UIToolbox
{
    static AudioListener soundListener;
    static bool soundVolumeLoaded;
    static float soundVolume = 1.0f;
    static Vector3[] sideBuffer = new Vector3[4];

    // --- Lookup ----------------------------------------------------------------------------------

    // An event camera drawing the layer first (enabled or not), then the main camera, then any
    // enabled camera.
    public static Camera CameraForLayer(int layer)
    {
        int mask = 1 << layer;
        BetterList<UICamera> events = UICamera.eventCameras;
        for (int i = 0; i < events.count; ++i)
        {
            Camera cam = events.items[i].GetOwnCamera();
            if (cam != null && (cam.cullingMask & mask) != 0)
                return cam;
        }
        Camera main = Camera.main;
        if (main != null && (main.cullingMask & mask) != 0)
            return main;
        Camera[] all = new Camera[Camera.allCamerasCount];
        int n = Camera.GetAllCameras(all);
        for (int i = 0; i < n; ++i)
        {
            Camera cam = all[i];
            if (cam != null && cam.enabled && (cam.cullingMask & mask) != 0)
                return cam;
        }
        return null;
    }

    public static T[] FindAllOfType<T>() where T : Component
    {
        return (T[])TypedFind(typeof(T));
    }

    static Array TypedFind(Type type)
    {
        OrbelEngine.Object[] found = OrbelEngine.Object.FindObjectsOfType(type);
        Array typed = Array.CreateInstance(type, found.Length);
        for (int i = 0; i < found.Length; ++i)
            typed.SetValue(found[i], i);
        return typed;
    }

    public static T FindInAncestors<T>(GameObject go) where T : Component
    {
        return go != null ? FindInAncestors<T>(go.transform) : null;
    }

    public static T FindInAncestors<T>(Transform t) where T : Component
    {
        for (; t != null; t = t.parent)
        {
            T found = t.GetComponent<T>();
            if (found != null)
                return found;
        }
        return null;
    }

    public static T GetOrAddComponent<T>(GameObject go) where T : Component
    {
        T found = go.GetComponent<T>();
        return found != null ? found : go.AddComponent<T>();
    }

    // Appends the children of t in order to the list, leaving out those inactive in the hierarchy
    // when activeOnly: one engine call fills the array the caller keeps for it (made larger when
    // it is short), which is cleared again so that it holds no child alive. A layout's gathering
    // without an engine call a child nor a new array each time.
    public static void AppendChildren(Transform t, bool activeOnly, ref Transform[] kept, System.Collections.Generic.List<Transform> list)
    {
        int count = t.FillChildrenInternal(kept, activeOnly);
        if (count > kept.Length)
        {
            kept = new Transform[count + count / 4];
            count = t.FillChildrenInternal(kept, activeOnly);
        }
        for (int i = 0; i < count; ++i)
            list.Add(kept[i]);
        Array.Clear(kept, 0, count);
    }

    public static GameObject RootObjectOf(GameObject go)
    {
        Transform t = go.transform;
        while (t.parent != null)
            t = t.parent;
        return t.gameObject;
    }

    public static bool IsDescendant(Transform parent, Transform child)
    {
        if (parent == null || child == null)
            return false;
        for (; child != null; child = child.parent)
            if (child == parent)
                return true;
        return false;
    }

    // The object's name after its ancestors' names, root first, joined by the path separator.
    public static string HierarchyPath(GameObject go)
    {
        if (go == null)
            return "";
        string path = go.name;
        for (Transform t = go.transform.parent; t != null; t = t.parent)
            path = t.name + ToolkitTexts.PathSeparator + path;
        return path;
    }

    // --- Creation --------------------------------------------------------------------------------

    public static GameObject CreateChild(GameObject parent)
    {
        return CreateChild(parent, true);
    }

    public static GameObject CreateChild(GameObject parent, bool recordUndo)
    {
        GameObject made = new GameObject();
        if (parent != null)
            PlaceUnder(made, parent);
        return made;
    }

    // Parented with an untouched local transform, on the parent's layer.
    static void PlaceUnder(GameObject made, GameObject parent)
    {
        Transform t = made.transform;
        t.parent = parent.transform;
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        t.localScale = Vector3.one;
        made.layer = parent.layer;
    }

    // A copy of the prefab, placed and layered under the parent like a new child.
    public static GameObject InstantiateChild(GameObject parent, GameObject prefab)
    {
        GameObject made = OrbelEngine.Object.Instantiate(prefab) as GameObject;
        if (made != null && parent != null)
            PlaceUnder(made, parent);
        return made;
    }

    public static T CreateChildWith<T>(GameObject parent) where T : Component
    {
        return CreateChildWith<T>(parent, true);
    }

    public static T CreateChildWith<T>(GameObject parent, bool recordUndo) where T : Component
    {
        GameObject made = CreateChild(parent, recordUndo);
        made.name = ShortTypeName(typeof(T));
        return made.AddComponent<T>();
    }

    public static T CreateWidget<T>(GameObject parent) where T : UIWidget
    {
        int depth = NextDepthFor(parent);
        T w = CreateChildWith<T>(parent);
        w.ResizeTo(100, 100);
        w.SetDepth(depth);
        if (parent != null)
            w.gameObject.layer = parent.layer;
        return w;
    }

    // A sprite widget showing the atlas's sprite of that name, sliced when the sprite has borders.
    public static UIAtlasSprite CreateAtlasSprite(GameObject parent, UISpriteAtlas atlas, string spriteName)
    {
        UISpriteData sprite = atlas != null ? atlas.FindSprite(spriteName) : null;
        UIAtlasSprite s = CreateWidget<UIAtlasSprite>(parent);
        s.SetDrawMode(sprite != null && sprite.HasBorder ? UIQuadDrawMode.Sliced : UIQuadDrawMode.Plain);
        s.SetAtlas(atlas);
        s.SetSpriteName(spriteName);
        return s;
    }

    // --- Activation and layers -------------------------------------------------------------------

    public static bool IsBehaviourActive(Behaviour b)
    {
        return b != null && b.isActiveAndEnabledInternal;
    }

    public static bool IsObjectActive(GameObject go)
    {
        return go != null && go.activeInHierarchy;
    }

    public static void SetObjectActive(GameObject go, bool state)
    {
        go.SetActive(state);
    }

    public static void ActivateTree(Transform t)
    {
        ActivateTree(t, false);
    }

    public static void ActivateTree(Transform t, bool compatibilityMode)
    {
        t.gameObject.SetActive(true);
        if (!compatibilityMode)
            return;
        for (int i = 0; i < t.childCount; ++i)
            if (t.GetChild(i).gameObject.activeSelf)
                return;
        for (int i = 0; i < t.childCount; ++i)
            ActivateTree(t.GetChild(i), true);
    }

    public static void DeactivateObject(Transform t)
    {
        t.gameObject.SetActive(false);
    }

    public static void SetActiveWithPanels(GameObject go, bool state)
    {
        SetActiveWithPanels(go, state, true);
    }

    public static void SetActiveWithPanels(GameObject go, bool state, bool compatibilityMode)
    {
        if (!go)
            return;
        if (state)
        {
            ActivateTree(go.transform, compatibilityMode);
            AttachWidgetsToPanels(go.transform);
        }
        else
            DeactivateObject(go.transform);
    }

    public static void AttachWidgetsToPanels(Transform t)
    {
        UIWidget widget = t.GetComponent<UIWidget>();
        if (widget != null)
            widget.JoinPanel();
        for (int i = 0; i < t.childCount; ++i)
            AttachWidgetsToPanels(t.GetChild(i));
    }

    public static void SetLayerRecursive(GameObject go, int layer)
    {
        go.layer = layer;
        SetDescendantLayer(go.transform, layer);
    }

    public static void SetDescendantLayer(Transform t, int layer)
    {
        for (int i = 0; i < t.childCount; ++i)
        {
            Transform child = t.GetChild(i);
            child.gameObject.layer = layer;
            SetDescendantLayer(child, layer);
        }
    }

    // --- Destruction -----------------------------------------------------------------------------

    public static void DestroyObject(OrbelEngine.Object obj)
    {
        if (!obj)
            return;
        if (Application.isPlaying)
        {
            GameObject go = obj as GameObject;
            if (go != null)
                go.transform.parent = null;
            OrbelEngine.Object.Destroy(obj);
        }
        else
            OrbelEngine.Object.DestroyImmediate(obj);
    }

    public static void DestroySafe(OrbelEngine.Object obj)
    {
        if (!obj)
            return;
        if (Application.isEditor)
            OrbelEngine.Object.DestroyImmediate(obj);
        else
            OrbelEngine.Object.Destroy(obj);
    }

    // Every loaded object gets the message; objects without a receiver are passed over.
    public static void BroadcastToAll(string message)
    {
        OrbelEngine.Object[] all = OrbelEngine.Object.FindObjectsOfType(typeof(GameObject));
        for (int i = 0; i < all.Length; ++i)
            ((GameObject)all[i]).SendMessage(message, SendMessageOptions.DontRequireReceiver);
    }

    public static void BroadcastToAll(string message, object value)
    {
        OrbelEngine.Object[] all = OrbelEngine.Object.FindObjectsOfType(typeof(GameObject));
        for (int i = 0; i < all.Length; ++i)
            ((GameObject)all[i]).SendMessage(message, value, SendMessageOptions.DontRequireReceiver);
    }

    // The anchored rectangles of the object's active part look for their parent rectangle again.
    public static void NotifyParentChanged(GameObject go)
    {
        UIAnchoredRect[] rects = go.GetComponentsInChildren<UIAnchoredRect>(false);
        for (int i = 0; i < rects.Length; ++i)
            rects[i].RelinkParent();
    }

    // --- Names and small services ----------------------------------------------------------------

    public static string ShortTypeName(Type type)
    {
        return ShortName(type != null ? type.ToString() : ToolkitTexts.NullTypeName);
    }

    public static string ShortTypeName(OrbelEngine.Object obj)
    {
        return ShortName(obj != null ? obj.GetType().ToString() : ToolkitTexts.NullTypeName);
    }

    // The type's name without its namespace: the text after the last dot.
    public static string UnqualifiedTypeName(Type type)
    {
        string name = type.ToString();
        return name.Substring(name.LastIndexOf('.') + 1);
    }

    static string ShortName(string name)
    {
        if (name.StartsWith("UI"))
            return name.Substring(2);
        if (name.StartsWith("OrbelEngine."))
            return name.Substring(12);
        return name;
    }

    // The target's type name (only what follows its last '/'), then the method after the path
    // separator when one is named.
    public static string CallbackLabel(object target, string method)
    {
        if (target == null)
            return ToolkitTexts.NullCallbackTarget;
        string name = target.GetType().ToString();
        int slash = name.LastIndexOf('/');
        if (slash > 0)
            name = name.Substring(slash + 1);
        return string.IsNullOrEmpty(method) ? name : name + ToolkitTexts.PathSeparator + method;
    }

    // Calls the parameterless instance method of that name, public or not and declared anywhere up
    // the class chain, on every component of type T on the object; components without it are
    // skipped.
    public static void InvokeByName<T>(GameObject go, string method) where T : Component
    {
        T[] components = go.GetComponents<T>();
        for (int i = 0; i < components.Length; ++i)
        {
            MethodInfo found = FindParameterlessMethod(components[i].GetType(), method);
            if (found != null)
                found.Invoke(components[i], null);
        }
    }

    static MethodInfo FindParameterlessMethod(Type type, string method)
    {
        const BindingFlags flags = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly;
        for (; type != null; type = type.BaseType)
        {
            MethodInfo found = type.GetMethod(method, flags, null, Type.EmptyTypes, null);
            if (found != null)
                return found;
        }
        return null;
    }

    public static void InvokeByNameRecursive<T>(GameObject go, string method) where T : Component
    {
        InvokeByName<T>(go, method);
        Transform t = go.transform;
        for (int i = 0; i < t.childCount; ++i)
            InvokeByNameRecursive<T>(t.GetChild(i).gameObject, method);
    }

    // Starts and updates the subtree's widgets and panels and lets the panels build their batches,
    // so it can be drawn in this very frame.
    public static void BuildDrawCallsNow(GameObject root)
    {
        InvokeByNameRecursive<UIWidget>(root, ToolkitTexts.StartCallback);
        InvokeByNameRecursive<UIPanel>(root, ToolkitTexts.StartCallback);
        InvokeByNameRecursive<UIWidget>(root, ToolkitTexts.UpdateCallback);
        InvokeByNameRecursive<UIPanel>(root, ToolkitTexts.UpdateCallback);
        InvokeByNameRecursive<UIPanel>(root, ToolkitTexts.LateUpdateCallback);
    }

    // Both ends included; equal ends need no random number.
    public static int RandomInclusive(int min, int max)
    {
        if (min == max)
            return min;
        return OrbelEngine.Random.Range(min, max + 1);
    }

    // Editor hooks: nothing to record or mark while the game runs.
    public static void RecordUndo(OrbelEngine.Object obj, string action)
    {
    }

    public static void MarkDirty(OrbelEngine.Object obj)
    {
    }

    public static string EncodeColorText(Color c)
    {
        return UITextLayout.WriteHexColor(c);
    }

    public static Color ParseColorText(string text, int offset)
    {
        return UITextLayout.ReadHexColor(text, offset);
    }

    public static string StripMarkup(string text)
    {
        return UITextLayout.RemoveTags(text);
    }

    public static Vector2 ScreenSize()
    {
        return new Vector2(Screen.width, Screen.height);
    }

    public static Color PremultiplyAlpha(Color c)
    {
        if (c.a != 1.0f)
        {
            c.r *= c.a;
            c.g *= c.a;
            c.b *= c.a;
        }
        return c;
    }

    // --- Interface sound volume ------------------------------------------------------------------

    public static float GetSoundVolume()
    {
        if (!soundVolumeLoaded)
        {
            soundVolumeLoaded = true;
            soundVolume = PlayerPrefs.GetFloat(ToolkitTexts.SoundVolumeKey, 1.0f);
        }
        return soundVolume;
    }

    // Written through at once; the same value writes nothing.
    public static void SetSoundVolume(float volume)
    {
        if (soundVolume != volume)
        {
            soundVolumeLoaded = true;
            soundVolume = volume;
            PlayerPrefs.SetFloat(ToolkitTexts.SoundVolumeKey, volume);
        }
    }

    // Plays the clip once on the listener's object, scaled by the interface volume; null, and
    // nothing played, without a clip, at a volume of 0.01 or less, or with no listener to be
    // found or made (a listener is added to the main camera, else to any camera).
    public static AudioSource PlayUISound(AudioClip clip, float volume = 1.0f, float pitch = 1.0f)
    {
        volume *= GetSoundVolume();
        if (clip == null || !(volume > 0.01f))
            return null;
        if (soundListener == null || !IsBehaviourActive(soundListener))
        {
            soundListener = null;
            AudioListener[] listeners = FindAllOfType<AudioListener>();
            for (int i = 0; i < listeners.Length; ++i)
            {
                if (IsBehaviourActive(listeners[i]))
                {
                    soundListener = listeners[i];
                    break;
                }
            }
            if (soundListener == null)
            {
                Camera cam = Camera.main;
                if (cam == null)
                {
                    Camera[] cameras = FindAllOfType<Camera>();
                    if (cameras.Length > 0)
                        cam = cameras[0];
                }
                if (cam != null)
                    soundListener = cam.gameObject.AddComponent<AudioListener>();
            }
        }
        if (soundListener != null && soundListener.enabled && soundListener.gameObject.activeInHierarchy)
        {
            AudioSource source = GetOrAddComponent<AudioSource>(soundListener.gameObject);
            source.pitch = pitch;
            source.PlayOneShot(clip, volume);
            return source;
        }
        return null;
    }

    // --- Clipboard -------------------------------------------------------------------------------

    // The system clipboard is the GUI's process-wide copy buffer, reached as a text editor reaches
    // it: pasting into an empty editor reads it, copying a whole editor's text writes it.
    public static string GetClipboard()
    {
        var editor = new TextEditor();
        editor.Paste();
        return editor.content.text;
    }

    public static void SetClipboard(string text)
    {
        var editor = new TextEditor();
        editor.content = new GUIContent(text);
        editor.SelectAll();
        editor.Copy();
    }

    // --- Files in the persistent data folder -----------------------------------------------------

    public static bool HasFileAccess()
    {
        int platform = (int)Application.platform;
        return platform != 3 && platform != 5;
    }

    // The file's path in the persistent data folder, or null (with an error) for a name that would
    // reach outside it: empty, absolute, holding a separator, ".." or a character no file name
    // holds (NUL). Names come from game data too. Without a folder (it could not be made) there is
    // no path: the name alone would lead to the root.
    static string PersistentPath(string fileName)
    {
        if (string.IsNullOrEmpty(fileName) || fileName.IndexOfAny(Path.GetInvalidFileNameChars()) >= 0 ||
            fileName.IndexOf('/') >= 0 || fileName.IndexOf('\\') >= 0 || fileName.Contains("..") || Path.IsPathRooted(fileName))
        {
            Debug.LogError(ToolkitTexts.RefusedFileName + (fileName ?? "").Replace("\0", "\\0"));
            return null;
        }
        string folder = Application.persistentDataPath;
        if (string.IsNullOrEmpty(folder))
        {
            Debug.LogError(ToolkitTexts.NoPersistentFolder + fileName);
            return null;
        }
        return folder + ToolkitTexts.PathSeparator + fileName;
    }

    // Writes the bytes through a temporary file renamed over the old one, so a failed write keeps
    // the old content and reports false; null bytes delete the file.
    public static bool SaveFile(string fileName, byte[] bytes)
    {
        if (!HasFileAccess())
            return false;
        string path = PersistentPath(fileName);
        if (path == null)
            return false;
        if (bytes == null)
        {
            if (File.Exists(path))
                File.Delete(path);
            return true;
        }
        string temporary = path + ToolkitTexts.SavingSuffix;
        try
        {
            File.WriteAllBytes(temporary, bytes);
            if (File.Exists(path))
                File.Replace(temporary, path, null);
            else
                File.Move(temporary, path);
        }
        catch (Exception e)
        {
            Debug.LogError(e.Message);
            try
            {
                if (File.Exists(temporary))
                    File.Delete(temporary);
            }
            catch (Exception)
            {
            }
            return false;
        }
        return true;
    }

    public static byte[] LoadFile(string fileName)
    {
        if (!HasFileAccess())
            return null;
        string path = PersistentPath(fileName);
        if (path == null || !File.Exists(path))
            return null;
        return File.ReadAllBytes(path);
    }

    // --- Colliders -------------------------------------------------------------------------------

    public static void FitWidgetCollider(GameObject go)
    {
        FitWidgetCollider(go, false);
    }

    public static void FitWidgetCollider(GameObject go, bool considerInactive)
    {
        if (go == null)
            return;
        BoxCollider box = go.GetComponent<BoxCollider>();
        if (box != null)
            FitWidgetCollider(box, considerInactive);
        else
            FitWidgetCollider(go.GetComponent<BoxCollider2D>(), considerInactive);
    }

    // A 2D box always takes the widget's whole rectangle (its drawn portion is not consulted).
    public static void FitWidgetCollider(BoxCollider2D box, bool considerInactive)
    {
        if (box == null)
            return;
        UIWidget w = box.GetComponent<UIWidget>();
        Vector3 centre, size;
        if (w != null)
        {
            Vector3[] c = w.GetLocalRectCorners();
            centre = Vector3.Lerp(c[0], c[2], 0.5f);
            size = c[2] - c[0];
        }
        else
        {
            Bounds b = UIMath.RelativeWidgetBounds(box.transform, considerInactive);
            centre = b.center;
            size = b.size;
        }
        box.center = new Vector2(centre.x, centre.y);
        box.size = new Vector2(size.x, size.y);
    }

    public static void FitWidgetCollider(BoxCollider box, bool considerInactive)
    {
        if (box == null)
            return;
        UIWidget w = box.GetComponent<UIWidget>();
        if (w != null)
        {
            Vector4 portion = w.drawnPortion;
            if (portion.x != 0.0f || portion.y != 0.0f || portion.z != 1.0f || portion.w != 1.0f)
            {
                Vector4 d = w.GetContentEdges();
                box.center = new Vector3((d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f, 0.0f);
                box.size = new Vector3(d.z - d.x, d.w - d.y, 0.0f);
            }
            else
            {
                Vector3[] c = w.GetLocalRectCorners();
                box.center = Vector3.Lerp(c[0], c[2], 0.5f);
                box.size = c[2] - c[0];
            }
        }
        else
        {
            Bounds b = UIMath.RelativeWidgetBounds(box.transform, considerInactive);
            box.center = b.center;
            box.size = new Vector3(b.size.x, b.size.y, 0.0f);
        }
    }

    // A widget's collider is its 3D one when it has one, else its 2D one.
    public static bool HasCollider(GameObject go)
    {
        return go.GetComponent<Collider>() != null || go.GetComponent<Collider2D>() != null;
    }

    // Whether the object's collider is switched on; whenNone without a collider.
    public static bool IsColliderEnabled(GameObject go, bool whenNone)
    {
        Collider c = go.GetComponent<Collider>();
        if (c != null)
            return c.enabled;
        Collider2D c2 = go.GetComponent<Collider2D>();
        return c2 != null ? c2.enabled : whenNone;
    }

    // Switches the object's collider; false when it has none.
    public static bool SetColliderEnabled(GameObject go, bool value)
    {
        Collider c = go.GetComponent<Collider>();
        if (c != null)
        {
            c.enabled = value;
            return true;
        }
        Collider2D c2 = go.GetComponent<Collider2D>();
        if (c2 == null)
            return false;
        c2.enabled = value;
        return true;
    }

    public static void EnsureWidgetCollider(GameObject go)
    {
        EnsureWidgetCollider(go, false);
    }

    // Gives the object a trigger box fitted to its widget unless it has a collider already (a box,
    // 3D or 2D, is refitted; another 3D collider is left alone). A new box is a 2D one when the
    // event camera of the object's layer hits 2D colliders, else a 3D one.
    public static void EnsureWidgetCollider(GameObject go, bool considerInactive)
    {
        if (go == null)
            return;
        Collider existing = go.GetComponent<Collider>();
        if (existing != null)
        {
            BoxCollider existingBox = existing as BoxCollider;
            if (existingBox != null)
                FitWidgetCollider(existingBox, considerInactive);
            return;
        }
        BoxCollider2D existing2D = go.GetComponent<BoxCollider2D>();
        if (existing2D != null)
        {
            FitWidgetCollider(existing2D, considerInactive);
            return;
        }
        UICamera events = UICamera.FindEventCameraForLayer(go.layer);
        bool in2D = events != null && (events.hitMode == UIHitMode.Physics2DNearest || events.hitMode == UIHitMode.Widgets2DByDepth);
        UIWidget w = go.GetComponent<UIWidget>();
        if (w != null)
            w.fitColliderOnResize = true;
        if (in2D)
        {
            BoxCollider2D box2D = go.AddComponent<BoxCollider2D>();
            box2D.isTrigger = true;
            FitWidgetCollider(box2D, considerInactive);
            return;
        }
        BoxCollider box = go.AddComponent<BoxCollider>();
        box.isTrigger = true;
        FitWidgetCollider(box, considerInactive);
    }

    // --- Depth order -----------------------------------------------------------------------------

    // The depth a raycast orders an object by: its own widget's, else the lowest of the enabled
    // widgets below it (0 without widgets, the largest int when none of them is enabled).
    public static int RaycastDepthOf(GameObject go)
    {
        UIWidget own = go.GetComponent<UIWidget>();
        if (own != null)
            return own.GetHitDepth();
        UIWidget[] widgets = go.GetComponentsInChildren<UIWidget>(false);
        if (widgets.Length == 0)
            return 0;
        int lowest = int.MaxValue;
        for (int i = 0; i < widgets.Length; ++i)
            if (widgets[i].enabled)
                lowest = Mathf.Min(lowest, widgets[i].GetHitDepth());
        return lowest;
    }

    public static int NextDepthFor(GameObject go)
    {
        return NextDepthFor(go, false);
    }

    // One above the highest depth on the object and its active descendants (0 without widgets);
    // with the flag, widgets of other objects that carry a collider are not counted.
    public static int NextDepthFor(GameObject go, bool ignoreChildrenWithColliders)
    {
        int highest = -1;
        if (go == null)
            return 0;
        UIWidget[] widgets = go.GetComponentsInChildren<UIWidget>();
        for (int i = 0; i < widgets.Length; ++i)
        {
            UIWidget w = widgets[i];
            if (ignoreChildrenWithColliders && w.gameObject != go && w.GetComponent<Collider>() != null)
                continue;
            highest = Mathf.Max(highest, w.depth);
        }
        return highest + 1;
    }

    // Moves the object's panels (when it carries one) or its widgets, inactive ones included, by
    // the amount: 1 for panels, 2 for widgets, 0 without an object.
    public static int ShiftDepth(GameObject go, int amount)
    {
        if (go == null)
            return 0;
        if (go.GetComponent<UIPanel>() != null)
        {
            UIPanel[] panels = go.GetComponentsInChildren<UIPanel>(true);
            for (int i = 0; i < panels.Length; ++i)
                panels[i].SetDrawDepth(panels[i].drawDepth + amount);
            return 1;
        }
        UIWidget[] widgets = go.GetComponentsInChildren<UIWidget>(true);
        for (int i = 0; i < widgets.Length; ++i)
            widgets[i].SetDepth(widgets[i].depth + amount);
        return 2;
    }

    public static void BringToFront(GameObject go)
    {
        CompactAfterShift(ShiftDepth(go, 1000));
    }

    public static void SendToBack(GameObject go)
    {
        CompactAfterShift(ShiftDepth(go, -1000));
    }

    static void CompactAfterShift(int shifted)
    {
        if (shifted == 1)
            CompactPanelDepths();
        else if (shifted == 2)
            CompactWidgetDepths();
    }

    public static void CompactDepths()
    {
        CompactWidgetDepths();
        CompactPanelDepths();
    }

    // Renumbers every widget 0, 1, 2, ... in draw order; widgets that shared a depth keep sharing.
    public static void CompactWidgetDepths()
    {
        UIWidget[] widgets = FindAllOfType<UIWidget>();
        if (widgets.Length == 0)
            return;
        Array.Sort(widgets, UIWidget.CompareByPanelThenDepth);
        int[] depths = new int[widgets.Length];
        for (int i = 0; i < widgets.Length; ++i)
            depths[i] = widgets[i].depth;
        int[] compacted = CompactedNumbers(depths);
        for (int i = 0; i < widgets.Length; ++i)
            widgets[i].SetDepth(compacted[i]);
    }

    public static void CompactPanelDepths()
    {
        UIPanel[] panels = FindAllOfType<UIPanel>();
        if (panels.Length == 0)
            return;
        Array.Sort(panels, UIPanel.CompareByDepth);
        int[] depths = new int[panels.Length];
        for (int i = 0; i < panels.Length; ++i)
            depths[i] = panels[i].drawDepth;
        int[] compacted = CompactedNumbers(depths);
        for (int i = 0; i < panels.Length; ++i)
            panels[i].SetDrawDepth(compacted[i]);
    }

    // Sorted numbers renumbered from 0 without gaps, equal neighbours sharing a number.
    static int[] CompactedNumbers(int[] sorted)
    {
        int[] result = new int[sorted.Length];
        int start = 0, current = sorted[0];
        for (int i = 0; i < sorted.Length; ++i)
        {
            if (sorted[i] != current)
            {
                current = sorted[i];
                ++start;
            }
            result[i] = start;
        }
        return result;
    }

    // --- UI root ---------------------------------------------------------------------------------

    public static UIPanel CreateUIRoot(bool advanced3D)
    {
        return CreateUIRoot(null, advanced3D, -1);
    }

    public static UIPanel CreateUIRoot(bool advanced3D, int layer)
    {
        return CreateUIRoot(null, advanced3D, layer);
    }

    // A screen root with its event camera (on the root's own layer, which the other cameras stop
    // drawing) and a panel; t's hierarchy moves under the panel.
    public static UIPanel CreateUIRoot(Transform t, bool advanced3D, int layer)
    {
        UIScreenRoot root = t != null ? FindInAncestors<UIScreenRoot>(t.gameObject) : null;
        if (root == null && UIScreenRoot.allRoots.Count > 0)
            root = UIScreenRoot.allRoots[0];
        if (root != null)
        {
            UICamera events = root.GetComponentInChildren<UICamera>();
            if (events != null && events.GetOwnCamera() != null && events.GetOwnCamera().orthographic == advanced3D)
            {
                root = null;
                t = null;
            }
        }
        if (root == null)
        {
            GameObject made = CreateChild(null, false);
            root = made.AddComponent<UIScreenRoot>();
            if (layer == -1)
            {
                layer = LayerMask.NameToLayer(ToolkitTexts.RootLayer);
                if (layer == -1)
                    layer = LayerMask.NameToLayer(ToolkitTexts.RootLayerFallback);
            }
            if (layer != -1)
                made.layer = layer;
            if (advanced3D)
            {
                made.name = ToolkitTexts.RootName3D;
                root.scaling = UIRootScaling.DesignHeight;
            }
            else
            {
                made.name = ToolkitTexts.RootName2D;
                root.scaling = UIRootScaling.ScreenHeight;
            }
        }
        GameObject rootObject = root.gameObject;
        UIPanel panel = rootObject.GetComponent<UIPanel>();
        if (panel == null)
        {
            Camera[] cameras = FindAllOfType<Camera>();
            float depth = -1.0f;
            bool colourCleared = false;
            int mask = 1 << rootObject.layer;
            for (int i = 0; i < cameras.Length; ++i)
            {
                Camera c = cameras[i];
                if (c.clearFlags == CameraClearFlags.SolidColor || c.clearFlags == CameraClearFlags.Skybox)
                    colourCleared = true;
                depth = Mathf.Max(depth, c.depth);
                c.cullingMask = c.cullingMask & ~mask;
            }
            Camera cam = CreateChildWith<Camera>(rootObject, false);
            cam.gameObject.AddComponent<UICamera>();
            cam.clearFlags = colourCleared ? CameraClearFlags.Depth : CameraClearFlags.SolidColor;
            cam.backgroundColor = Color.grey;
            cam.cullingMask = mask;
            cam.depth = depth + 1.0f;
            if (advanced3D)
            {
                cam.nearClipPlane = 0.1f;
                cam.farClipPlane = 4.0f;
                cam.transform.localPosition = new Vector3(0.0f, 0.0f, -700.0f);
            }
            else
            {
                cam.orthographic = true;
                cam.orthographicSize = 1.0f;
                cam.nearClipPlane = -10.0f;
                cam.farClipPlane = 10.0f;
            }
            if (FindAllOfType<AudioListener>().Length == 0)
                cam.gameObject.AddComponent<AudioListener>();
            panel = rootObject.AddComponent<UIPanel>();
        }
        if (t != null)
        {
            while (t.parent != null)
                t = t.parent;
            if (IsDescendant(t, panel.transform))
                return t.gameObject.AddComponent<UIPanel>();
            t.parent = panel.transform;
            t.localScale = Vector3.one;
            t.localPosition = Vector3.zero;
            SetDescendantLayer(panel.GetOwnTransform(), panel.gameObject.layer);
        }
        return panel;
    }

    // --- Camera geometry -------------------------------------------------------------------------

    static float MiddleDepth(Camera cam)
    {
        return Mathf.Lerp(cam.nearClipPlane, cam.farClipPlane, 0.5f);
    }

    // Depth defaults to the middle of the clip range.
    public static Vector3[] CameraSides(Camera cam, Transform relativeTo = null)
    {
        return ViewPoints(cam, MiddleDepth(cam), relativeTo, false);
    }

    public static Vector3[] CameraSides(Camera cam, float depth, Transform relativeTo = null)
    {
        return ViewPoints(cam, depth, relativeTo, false);
    }

    public static Vector3[] CameraCorners(Camera cam, Transform relativeTo = null)
    {
        return ViewPoints(cam, MiddleDepth(cam), relativeTo, true);
    }

    public static Vector3[] CameraCorners(Camera cam, float depth, Transform relativeTo = null)
    {
        return ViewPoints(cam, depth, relativeTo, true);
    }

    // The view's sides (left, top, right, bottom) or corners (from bottom-left, clockwise) in
    // pixels at the depth, in world space or relativeTo's; the shared buffer is returned.
    static Vector3[] ViewPoints(Camera cam, float depth, Transform relativeTo, bool corners)
    {
        float x0, x1, y0, y1;
        ViewExtents(cam, out x0, out x1, out y0, out y1);
        if (corners)
        {
            sideBuffer[0] = new Vector3(x0, y0, depth);
            sideBuffer[1] = new Vector3(x0, y1, depth);
            sideBuffer[2] = new Vector3(x1, y1, depth);
            sideBuffer[3] = new Vector3(x1, y0, depth);
        }
        else
        {
            sideBuffer[0] = new Vector3(x0, 0.0f, depth);
            sideBuffer[1] = new Vector3(0.0f, y1, depth);
            sideBuffer[2] = new Vector3(x1, 0.0f, depth);
            sideBuffer[3] = new Vector3(0.0f, y0, depth);
        }
        Transform t = cam.transform;
        for (int i = 0; i < 4; ++i)
        {
            sideBuffer[i] = t.TransformPoint(sideBuffer[i]);
            if (relativeTo != null)
                sideBuffer[i] = relativeTo.InverseTransformPoint(sideBuffer[i]);
        }
        return sideBuffer;
    }

    static void ViewExtents(Camera cam, out float x0, out float x1, out float y0, out float y1)
    {
        Rect r = cam.rect;
        float aspect = r.width / r.height;
        Vector2 size = ScreenSize();
        x0 = -0.5f * aspect * size.x;
        x1 = 0.5f * aspect * size.x;
        y0 = -0.5f * size.y;
        y1 = 0.5f * size.y;
    }

    // --- Pixel snapping --------------------------------------------------------------------------

    // Halves go to the even neighbour.
    public static Vector3 RoundVector(Vector3 v)
    {
        return new Vector3(Mathf.Round(v.x), Mathf.Round(v.y), Mathf.Round(v.z));
    }

    // Widgets snap themselves; every transform of the tree but those that place or scale
    // themselves (screen anchors and roots) gets a whole-number position and scale.
    public static void SnapTreeToPixels(Transform t)
    {
        UIWidget w = t.GetComponent<UIWidget>();
        if (w != null)
            w.SnapToPixels();
        if (t.GetComponent<UIScreenAnchor>() == null && t.GetComponent<UIScreenRoot>() == null)
        {
            t.localPosition = RoundVector(t.localPosition);
            t.localScale = RoundVector(t.localScale);
        }
        for (int i = 0; i < t.childCount; ++i)
            SnapTreeToPixels(t.GetChild(i));
    }
}
