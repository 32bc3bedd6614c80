using System.Collections.Generic;
using OrbelEngine;

// One named shader parameter of an echo object, as pushed to its renderer.
public class ShaderPropertyValue
{
    public string name;
    public int propertyId;
    // 0 float, 1 vector.
    public int valueKind;
    public float floatValue;
    public Vector4 vectorValue;
}

// Wraps one scene object for cheap per-object visual changes: its named shader parameters live
// in a per-object list pushed to the renderer through one shared property block, its mesh keeps
// UV frame sets for sprite-style frame changes, tint materials can be laid over its own, and it
// links itself into a registry of every set-up echo object and into its echo children's tree.
public class EchoGameObject : MonoBehaviour
{
    public List<ShaderPropertyValue> propertyOverrides = new List<ShaderPropertyValue>(32);
    ShaderPropertyValue vectorSlot1, vectorSlot2, vectorSlot3;
    ShaderPropertyValue floatSlot1, floatSlot2, floatSlot3, floatSlot4, floatSlot5, floatSlot6;
    ShaderPropertyValue vectorSlot4;
    ShaderPropertyValue vectorSlot5, vectorSlot6, vectorSlot7, vectorSlot8;
    ShaderPropertyValue vectorSlot9;
    internal EchoGameObject registryNext, registryPrev;
    List<Vector2[]> uvFrames = new List<Vector2[]>();
    // The link of the tweens' per-frame commit queue.
    internal EchoGameObject nextDirty;
    EchoGameObject[] children;
    Mesh overlayMesh;
    EchoGameObject root;
    Material[] baseMaterials;
    Material[] tintedMaterials;
    Component renderSource;
    Renderer cachedRenderer;
    GameObject overlayObject;
    internal EchoGameObject poolNext, poolPrev;
    EchoGameObjectPool pool;
    Transform cachedTransform;
    MeshFilter meshFilter;
    Mesh mesh;
    Material[] materialsAtSetup;
    public Material[] alternateMaterials;
    public Material tintMaterialA, tintMaterialB;
    bool isSetUp;
    Vector3 setupScale;
    bool hasTints;
    internal bool inUse;
    internal bool queued;
    // How many times the parameters were committed (for the tests of the commit queue).
    internal int commitCount;
    int childCount;
    int uvFrameCount;
    int tintIndexA, tintIndexB;
    int baseRenderQueue;
    int vertexCount;
    int alternateShown;
    public bool startActive = true, startRendererEnabled = true, bakeScale, setupChildrenToo;
    public Color tintColorA = new Color(1.0f, 1.0f, 1.0f, 1.0f);
    public Color tintColorB = new Color(1.0f, 0.0f, 0.0f, 1.0f);
    public bool tintChildren;
    public bool startTinted;

    static EchoGameObject registryHead, registryTail;
    static int setupNesting;
    static bool registryReady;
    static MaterialPropertyBlock sharedBlock;

    const string kOverlayName = "Echo Overlay";
    const int kTintQueue = 2449;

    protected virtual void OnEchoHook()
    {
    }

    protected virtual void Awake()
    {
        if (setupNesting != 0 || isSetUp)
            return;
        Setup(gameObject, bakeScale, setupChildrenToo, startActive, startRendererEnabled);
    }

    // Run when the behaviour is disabled: a pooled object goes back to its pool.
    protected virtual void ReturnToPool()
    {
        if (pool != null)
            pool.Give(this);
    }

    protected virtual void Unregister()
    {
        if (isSetUp && registryPrev != null && registryNext != null)
        {
            registryPrev.registryNext = registryNext;
            registryNext.registryPrev = registryPrev;
            registryPrev = registryNext = null;
        }
    }

    void OnDisable()
    {
        ReturnToPool();
    }

    void OnDestroy()
    {
        Unregister();
    }

    public bool IsSetUp { get { return isSetUp; } }
    public Renderer CachedRenderer { get { return cachedRenderer; } }
    public int ChildCount { get { return childCount; } }
    public int UVFrameCount { get { return uvFrameCount; } }
    public int BaseRenderQueue { get { return baseRenderQueue; } }
    public int VertexCount { get { return vertexCount; } }

    // The registry's two sentinels (hidden, inactive) and the shared property block.
    public static void InitRegistry()
    {
        registryReady = true;
        setupNesting = 1;
        registryHead = MakeSentinel("Echo Registry Head");
        registryTail = MakeSentinel("Echo Registry Tail");
        setupNesting = 0;
        registryHead.registryNext = registryTail;
        registryHead.registryPrev = null;
        registryTail.registryNext = null;
        registryTail.registryPrev = registryHead;
        sharedBlock = new MaterialPropertyBlock();
    }

    static EchoGameObject MakeSentinel(string name)
    {
        GameObject holder = new GameObject(name);
        EchoGameObject sentinel = holder.AddComponent<EchoGameObject>();
        holder.SetActive(false);
        holder.hideFlags = 3;
        return sentinel;
    }

    // The first registered echo object of that name, or null.
    public static EchoGameObject Find(string name)
    {
        if (!registryReady || registryHead == null)
            return null;
        for (EchoGameObject at = registryHead.registryNext; at != null && at != registryTail; at = at.registryNext)
            if (at.gameObject.name == name)
                return at;
        return null;
    }

    // Adds the behaviour to the object (without its own set-up), with the tints, and sets it up.
    public static EchoGameObject Attach(GameObject target, bool bakeScale, bool setupChildren, Material tintA, Material tintB)
    {
        setupNesting = 1;
        EchoGameObject echo = target.AddComponent<EchoGameObject>();
        setupNesting = 0;
        echo.tintMaterialA = tintA;
        echo.tintMaterialB = tintB;
        echo.Setup(target, bakeScale, setupChildren, true, true);
        return echo;
    }

    public bool Setup(GameObject go, bool bakeScale, bool setupChildren, bool active, bool rendererEnabled)
    {
        if (!registryReady)
            InitRegistry();
        if (go == null || isSetUp || AncestorSetsUpThis(go.transform))
            return false;
        isSetUp = true;
        LinkIntoRegistry();
        cachedTransform = transform;
        renderSource = GetComponent<SkinnedMeshRenderer>();
        cachedRenderer = renderSource != null ? (Renderer)renderSource : renderer;
        hasTints = tintMaterialA != null || tintMaterialB != null;
        if (cachedRenderer != null)
        {
            propertyOverrides = new List<ShaderPropertyValue>(32);
            materialsAtSetup = cachedRenderer.sharedMaterials;
            CollectSlots(materialsAtSetup);
            CollectSlots(alternateMaterials);
            if (hasTints)
                baseMaterials = cachedRenderer.sharedMaterials;
            Material first = materialsAtSetup.Length > 0 ? materialsAtSetup[0] : null;
            baseRenderQueue = first != null ? first.renderQueue : 0;
        }
        go.SetActive(active);
        nextDirty = null;
        queued = false;
        if (cachedRenderer != null)
            cachedRenderer.enabled = rendererEnabled;
        childCount = 0;
        setupScale = cachedTransform.localScale;
        if (bakeScale && !IsUnitScale(setupScale))
            BakeScale();
        if (bakeScale)
            cachedTransform.localScale = Vector3.one;
        SetupChildren(bakeScale, setupChildren, active, rendererEnabled);
        if (hasTints)
            PrepareTints();
        if (renderSource != null)
        {
            root = this;
        }
        else
        {
            EchoGameObject top = cachedTransform.root.GetComponent<EchoGameObject>();
            root = top != null ? top : this;
        }
        if (startTinted)
            SetTinted(true);
        return true;
    }

    static bool IsUnitScale(Vector3 scale)
    {
        return Mathf.Abs(scale.x - 1.0f) <= 0.0001f && Mathf.Abs(scale.y - 1.0f) <= 0.0001f && Mathf.Abs(scale.z - 1.0f) <= 0.0001f;
    }

    // An ancestor that bakes its scale, or sets up its children, and has not run yet sets up its
    // subtree itself.
    static bool AncestorSetsUpThis(Transform at)
    {
        for (Transform up = at.parent; up != null; up = up.parent)
        {
            EchoGameObject above = up.GetComponent<EchoGameObject>();
            if (above != null && (above.bakeScale || above.setupChildrenToo) && !above.isSetUp)
                return true;
        }
        return false;
    }

    void LinkIntoRegistry()
    {
        registryNext = registryTail;
        registryPrev = registryTail.registryPrev;
        registryTail.registryPrev.registryNext = this;
        registryTail.registryPrev = this;
    }

    void SetupChildren(bool bake, bool setupChildren, bool active, bool rendererEnabled)
    {
        ++setupNesting;
        int count = cachedTransform.childCount;
        children = new EchoGameObject[count];
        for (int i = 0; i < count; ++i)
        {
            Transform c = cachedTransform.GetChild(i);
            Vector3 scaledScale = Vector3.Scale(c.localScale, setupScale);
            Vector3 scaledPosition = Vector3.Scale(c.localPosition, setupScale);
            EchoGameObject echo = c.GetComponent<EchoGameObject>();
            if (echo == null)
            {
                if (!setupChildren)
                {
                    c.localPosition = scaledPosition;
                    c.localScale = scaledScale;
                    foreach (EchoGameObject below in c.GetComponentsInChildren<EchoGameObject>(true))
                        below.SetupWithOwnOptions();
                }
                else
                {
                    if (bake)
                    {
                        c.localPosition = scaledPosition;
                        c.localScale = scaledScale;
                    }
                    echo = c.gameObject.AddComponent<EchoGameObject>();
                    echo.Setup(c.gameObject, bake, true, active, rendererEnabled);
                }
            }
            else
            {
                if (bake)
                {
                    c.localPosition = scaledPosition;
                    c.localScale = scaledScale;
                }
                echo.SetupWithOwnOptions();
            }
            children[childCount++] = echo;
        }
        --setupNesting;
        if (childCount < 1)
            tintChildren = false;
    }

    bool SetupWithOwnOptions()
    {
        return Setup(gameObject, bakeScale, setupChildrenToo, startActive, startRendererEnabled);
    }

    void PrepareTints()
    {
        CacheMesh();
        if ((mesh != null && mesh.subMeshCount >= 2) || gameObject.isStatic)
        {
            tintedMaterials = new Material[] { CopyOf(tintMaterialA), CopyOf(tintMaterialB) };
            tintIndexA = 0;
            tintIndexB = 1;
            BuildOverlay();
        }
        else if (baseMaterials != null)
        {
            int count = baseMaterials.Length;
            tintedMaterials = new Material[count + 2];
            for (int i = 0; i < count; ++i)
                tintedMaterials[i] = baseMaterials[i];
            tintIndexA = count;
            tintIndexB = count + 1;
            tintedMaterials[tintIndexA] = CopyOf(tintMaterialA);
            tintedMaterials[tintIndexB] = CopyOf(tintMaterialB);
        }
        SetTintColorA(tintColorA);
        SetTintColorB(tintColorB);
    }

    static Material CopyOf(Material material)
    {
        return material != null ? new Material(material) : null;
    }

    void CacheMesh()
    {
        if (meshFilter == null)
            meshFilter = GetComponent<MeshFilter>();
        if (mesh == null && meshFilter != null)
        {
            mesh = meshFilter.mesh;
            vertexCount = mesh != null ? mesh.vertexCount : 0;
        }
    }

    // Each material in turn: a slot takes the material's parameter of its name, and one that
    // lacks it leaves the slot empty, overwriting what an earlier material gave.
    void CollectSlots(Material[] materials)
    {
        if (materials == null)
            return;
        foreach (Material material in materials)
        {
            if (material == null)
                continue;
            vectorSlot1 = FindOrAdd(material, EchoShaderParameters.VectorSlot1, 1);
            vectorSlot2 = FindOrAdd(material, EchoShaderParameters.VectorSlot2, 1);
            vectorSlot3 = FindOrAdd(material, EchoShaderParameters.VectorSlot3, 1);
            floatSlot1 = FindOrAdd(material, EchoShaderParameters.FloatSlot1, 0);
            floatSlot2 = FindOrAdd(material, EchoShaderParameters.FloatSlot2, 0);
            floatSlot3 = FindOrAdd(material, EchoShaderParameters.FloatSlot3, 0);
            floatSlot4 = FindOrAdd(material, EchoShaderParameters.FloatSlot4, 0);
            floatSlot5 = FindOrAdd(material, EchoShaderParameters.FloatSlot5, 0);
            floatSlot6 = FindOrAdd(material, EchoShaderParameters.FloatSlot6, 0);
            vectorSlot4 = FindOrAdd(material, EchoShaderParameters.Offsets, 1);
            vectorSlot5 = FindOrAdd(material, EchoShaderParameters.Point0, 1);
            vectorSlot6 = FindOrAdd(material, EchoShaderParameters.Point1, 1);
            vectorSlot7 = FindOrAdd(material, EchoShaderParameters.Point2, 1);
            vectorSlot8 = FindOrAdd(material, EchoShaderParameters.Point3, 1);
            vectorSlot9 = FindOrAdd(material, EchoShaderParameters.VectorSlot9, 1);
        }
    }

    ShaderPropertyValue FindOrAdd(Material material, string name, int kind)
    {
        if (!material.HasProperty(name))
            return null;
        ShaderPropertyValue entry = null;
        foreach (ShaderPropertyValue existing in propertyOverrides)
            if (existing.name == name)
                entry = existing;
        if (entry == null)
        {
            entry = new ShaderPropertyValue();
            entry.name = name;
            entry.propertyId = Shader.PropertyToID(name);
            propertyOverrides.Add(entry);
        }
        entry.valueKind = kind;
        if (kind == 0)
            entry.floatValue = material.GetFloat(name);
        else
            entry.vectorValue = material.GetVector(name);
        return entry;
    }

    public void SetPool(EchoGameObjectPool owner)
    {
        pool = owner;
        if (owner == null)
            return;
        gameObject.SetActive(false);
        owner.AddFree(this);
    }

    public void SetActive(bool on)
    {
        gameObject.SetActive(on);
    }

    public void SetRendererEnabled(bool on, bool withChildren)
    {
        if (cachedRenderer != null)
            cachedRenderer.enabled = on;
        if (!withChildren || children == null)
            return;
        for (int i = 0; i < childCount; ++i)
            if (children[i] != null)
                children[i].SetRendererEnabled(on, true);
    }

    public void SetTintColorA(Color color)
    {
        tintColorA = color;
        if (tintedMaterials != null && tintMaterialA != null && tintedMaterials[tintIndexA] != null)
            tintedMaterials[tintIndexA].SetVector(EchoShaderParameters.TintColor, color);
    }

    public void SetTintColorB(Color color)
    {
        tintColorB = color;
        if (tintedMaterials != null && tintMaterialB != null && tintedMaterials[tintIndexB] != null)
            tintedMaterials[tintIndexB].SetVector(EchoShaderParameters.TintColor, color);
    }

    public void SetTinted(bool on)
    {
        if (cachedRenderer == null)
            return;
        if (overlayMesh == null)
        {
            ShowTints(cachedRenderer, on);
            if (tintChildren && root != null && root.children != null)
                for (int i = 0; i < root.childCount; ++i)
                {
                    EchoGameObject child = root.children[i];
                    if (child != null && child.cachedRenderer != null)
                        ShowTints(child.cachedRenderer, on);
                }
            return;
        }
        if (!on)
        {
            cachedRenderer.sharedMaterials = baseMaterials;
            if (overlayObject != null)
                overlayObject.SetActive(false);
            return;
        }
        if (overlayObject != null)
        {
            overlayObject.SetActive(true);
            Renderer overlay = overlayObject.GetComponent<Renderer>();
            if (overlay != null)
            {
                overlay.materials = tintedMaterials;
                SetRenderQueues(overlay.materials, kTintQueue);
            }
        }
        foreach (Material material in cachedRenderer.materials)
            if (material != null)
                material.renderQueue = kTintQueue;
    }

    void ShowTints(Renderer target, bool on)
    {
        if (!on)
        {
            if (baseMaterials != null)
                target.sharedMaterials = baseMaterials;
            return;
        }
        if (tintedMaterials == null)
            return;
        target.materials = tintedMaterials;
        SetRenderQueues(target.materials, kTintQueue);
    }

    public void ToggleAlternateMaterials()
    {
        if (alternateMaterials == null || cachedRenderer == null)
            return;
        ApplyShaderParameters();
        alternateShown = 1 - alternateShown;
        cachedRenderer.sharedMaterials = alternateShown == 1 ? alternateMaterials : materialsAtSetup;
    }

    // The tint copies one below and one above the base queue, every other material at it.
    public void SetRenderQueues(Material[] materials, int queue)
    {
        if (materials == null)
            return;
        for (int i = 0; i < materials.Length; ++i)
        {
            if (materials[i] == null)
                continue;
            bool isTint = tintedMaterials != null;
            materials[i].renderQueue = isTint && i == tintIndexA ? queue - 1 : isTint && i == tintIndexB ? queue + 1 : queue;
        }
    }

    public void SetRenderQueueAll(Material[] materials, int queue)
    {
        if (materials == null)
            return;
        foreach (Material material in materials)
            if (material != null)
                material.renderQueue = queue;
    }

    // Frames.

    public void AddUVFrame(float du, float dv)
    {
        CacheMesh();
        if (mesh == null)
            return;
        Vector2[] frame = mesh.uv;
        for (int i = 0; i < frame.Length; ++i)
            frame[i] = new Vector2(frame[i].x + du, frame[i].y - dv);
        uvFrames.Add(frame);
        ++uvFrameCount;
    }

    public void AddGridFrames(int columns, int rows, float margin)
    {
        CacheMesh();
        if (mesh == null)
            return;
        float smallest = float.MaxValue;
        foreach (Vector2 uv in mesh.uv)
            smallest = Mathf.Min(smallest, Mathf.Min(uv.x, uv.y));
        float b = smallest - margin;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                AddUVFrame(c * (2.0f * b / columns) - b, r * (2.0f * b / rows) - b);
    }

    public void AddAtlasFrames(float cellU, float cellV, int columns, int count)
    {
        for (int i = 0; i < count; ++i)
            AddUVFrame((i % columns) * cellU, (i / columns) * cellV);
    }

    public void AddRowFrames(float width, int count)
    {
        for (int i = 0; i < count; ++i)
            AddUVFrame(i * (width / count), 0.0f);
    }

    public void AddColumnFrames(float height, int count)
    {
        for (int i = 0; i < count; ++i)
            AddUVFrame(0.0f, i * (height / count));
    }

    public void SetFrame(int index)
    {
        if (mesh != null && index >= 0 && index < uvFrames.Count)
            mesh.uv = uvFrames[index];
    }

    public static float PixelsToU(float pixels, Material material)
    {
        return pixels / material.mainTexture.width;
    }

    public static float PixelsToV(float pixels, Material material)
    {
        return pixels / material.mainTexture.height;
    }

    public static float Ratio(float a, float b)
    {
        return a / b;
    }

    // Shader parameter slots; each does nothing when the materials lack its parameter.

    public void SetFloatSlot1(float value)
    {
        if (floatSlot1 != null)
            floatSlot1.floatValue = value;
    }

    public void SetFloatSlot2(float value)
    {
        if (floatSlot2 != null)
            floatSlot2.floatValue = value;
    }

    // Float slots 3 to 6 by index 0 to 3.
    public void SetFloatSlotN(int index, float value)
    {
        ShaderPropertyValue slot = index == 0 ? floatSlot3 : index == 1 ? floatSlot4 : index == 2 ? floatSlot5 : index == 3 ? floatSlot6 : null;
        if (slot != null)
            slot.floatValue = value;
    }

    public void SetVectorSlot1(Color color)
    {
        if (vectorSlot1 != null)
            vectorSlot1.vectorValue = new Vector4(color.r, color.g, color.b, color.a);
    }

    public void SetVectorSlot2(Vector4 value)
    {
        if (vectorSlot2 != null)
            vectorSlot2.vectorValue = value;
    }

    public void SetVectorSlot3(Vector4 value)
    {
        if (vectorSlot3 != null)
            vectorSlot3.vectorValue = value;
    }

    public Vector4 GetVectorSlot3()
    {
        return vectorSlot3 != null ? vectorSlot3.vectorValue : Vector4.zero;
    }

    public void SetSlot9XY(float x, float y)
    {
        if (vectorSlot9 == null)
            return;
        vectorSlot9.vectorValue.x = x;
        vectorSlot9.vectorValue.y = y;
    }

    public void SetSlot9ZW(float z, float w)
    {
        if (vectorSlot9 == null)
            return;
        vectorSlot9.vectorValue.z = z;
        vectorSlot9.vectorValue.w = w;
    }

    ShaderPropertyValue PointSlot(int index)
    {
        return index == 0 ? vectorSlot5 : index == 1 ? vectorSlot6 : index == 2 ? vectorSlot7 : index == 3 ? vectorSlot8 : null;
    }

    public void ClearPointSlot(int index)
    {
        ShaderPropertyValue slot = PointSlot(index);
        if (slot != null)
            slot.vectorValue = Vector4.zero;
    }

    public void SetPointSlotWorld(Vector3 point, int index)
    {
        ShaderPropertyValue slot = PointSlot(index);
        if (slot == null || cachedRenderer == null)
            return;
        Vector3 local = cachedRenderer.worldToLocalMatrix.MultiplyPoint(point);
        slot.vectorValue = new Vector4(local.x, local.y, local.z, 1.0f);
    }

    // Layer 0 or 1 sets the first layer's offsets to the atlas cell, layer 0 or 2 the second's.
    public void SetAtlasCell(int index, float cellU, float cellV, int columns, int layer)
    {
        if (vectorSlot4 == null)
            return;
        float u = (index % columns) * cellU, v = 1.0f - (index / columns) * cellV;
        if (layer == 0 || layer == 1)
        {
            vectorSlot4.vectorValue.x = u;
            vectorSlot4.vectorValue.y = v;
        }
        if (layer == 0 || layer == 2)
        {
            vectorSlot4.vectorValue.z = u;
            vectorSlot4.vectorValue.w = v;
        }
    }

    static float WrapOnce(float value)
    {
        if (value > 1.0f)
            value -= 1.0f;
        if (value < 0.0f)
            value += 1.0f;
        return value;
    }

    // Wraps the offsets once into [0, 1] and stores them: all four in the offsets slot, or with
    // `alt` the first two in the second half of slot 9. Without an offsets slot the input comes
    // back unchanged.
    public Vector4 SetTextureOffsets(Vector4 offsets, bool alt)
    {
        if (vectorSlot4 == null)
            return offsets;
        offsets.x = WrapOnce(offsets.x);
        offsets.y = WrapOnce(offsets.y);
        if (!alt)
        {
            offsets.z = WrapOnce(offsets.z);
            offsets.w = WrapOnce(offsets.w);
            vectorSlot4.vectorValue = offsets;
        }
        else if (vectorSlot9 != null)
        {
            vectorSlot9.vectorValue.z = offsets.x;
            vectorSlot9.vectorValue.w = offsets.y;
        }
        return offsets;
    }

    public Vector4 GetTextureOffsets()
    {
        return vectorSlot4 != null ? vectorSlot4.vectorValue : Vector4.zero;
    }

    // Commits the parameter list to the renderer through the shared block.
    public void ApplyShaderParameters()
    {
        if (cachedRenderer == null)
            return;
        sharedBlock.Clear();
        foreach (ShaderPropertyValue value in propertyOverrides)
        {
            if (value.valueKind == 0)
                sharedBlock.AddFloat(value.propertyId, value.floatValue);
            else
                sharedBlock.AddVector(value.propertyId, value.vectorValue);
        }
        cachedRenderer.SetPropertyBlock(sharedBlock);
        ++commitCount;
    }

    // Mesh and collider operations.

    // Scales the mesh by the local scale, fits the collider to it and leaves a unit scale.
    public void BakeScale()
    {
        CacheMesh();
        Vector3 scale = cachedTransform != null ? cachedTransform.localScale : transform.localScale;
        Collider fitted = collider;
        BoxCollider box = fitted as BoxCollider;
        SphereCollider sphere = fitted as SphereCollider;
        CapsuleCollider capsule = fitted as CapsuleCollider;
        if (box != null)
        {
            box.center = Vector3.Scale(box.center, scale);
            box.size = Vector3.Scale(box.size, scale);
        }
        else if (sphere != null)
        {
            sphere.center = Vector3.Scale(sphere.center, scale);
            float factor = scale.x > scale.y && scale.x > scale.z ? scale.x : scale.y > scale.x && scale.y > scale.z ? scale.y : scale.z;
            sphere.radius *= factor;
        }
        else if (capsule != null)
        {
            capsule.center = Vector3.Scale(capsule.center, scale);
            int axis = capsule.direction;
            float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
            float across = axis == 0 ? Mathf.Max(scale.y, scale.z) : axis == 1 ? Mathf.Max(scale.x, scale.z) : Mathf.Max(scale.x, scale.y);
            capsule.height *= along;
            capsule.radius *= across;
        }
        if (mesh != null)
        {
            Vector3[] vertices = mesh.vertices;
            for (int i = 0; i < vertices.Length; ++i)
                vertices[i] = Vector3.Scale(vertices[i], scale);
            mesh.vertices = vertices;
            mesh.Optimize();
            mesh.RecalculateBounds();
        }
        transform.localScale = Vector3.one;
        MeshCollider meshCollider = fitted as MeshCollider;
        if (meshCollider != null)
            meshCollider.sharedMesh = mesh;
    }

    // One inactive child object drawing the tints over the combined meshes of every mesh filter
    // of the hierarchy.
    public void BuildOverlay()
    {
        Transform own = transform;
        Vector3 placed = own.position;
        own.position = Vector3.zero;
        List<CombineInstance> parts = new List<CombineInstance>();
        foreach (MeshFilter filter in GetComponentsInChildren<MeshFilter>())
        {
            if (filter.sharedMesh == null)
                continue;
            CombineInstance part = new CombineInstance();
            part.mesh = filter.sharedMesh;
            part.transform = filter.transform.localToWorldMatrix;
            parts.Add(part);
        }
        overlayMesh = new Mesh();
        overlayMesh.CombineMeshes(parts.ToArray(), true);
        overlayMesh.Optimize();
        overlayMesh.RecalculateBounds();
        overlayObject = new GameObject(kOverlayName);
        overlayObject.AddComponent<MeshFilter>().mesh = overlayMesh;
        MeshRenderer overlayRenderer = overlayObject.AddComponent<MeshRenderer>();
        Transform overlayTransform = overlayObject.transform;
        overlayTransform.parent = own;
        overlayTransform.localPosition = Vector3.zero;
        overlayTransform.localRotation = Quaternion.identity;
        overlayTransform.localScale = Vector3.one;
        overlayObject.SetActive(false);
        overlayRenderer.sharedMaterials = tintedMaterials;
        own.position = placed;
    }

    public GameObject Clone()
    {
        GameObject copy = (GameObject)Instantiate(gameObject);
        copy.layer = gameObject.layer;
        Renderer copyRenderer = copy.GetComponent<Renderer>();
        if (copyRenderer != null && cachedRenderer != null)
            copyRenderer.sharedMaterial = cachedRenderer.sharedMaterial;
        return copy;
    }

    // A kinematic trigger box around the mesh's bounds (times the factor), under this object.
    public EchoGameObject CreateBoundsTrigger(Material material, float factor)
    {
        CacheMesh();
        if (mesh == null)
            return null;
        Bounds bounds = mesh.bounds;
        Vector3 size = bounds.max - bounds.min;
        size = new Vector3(Mathf.Abs(size.x), Mathf.Abs(size.y), Mathf.Abs(size.z)) * factor;
        GameObject cube = GameObject.CreatePrimitive(PrimitiveType.Cube);
        cube.transform.localScale = size;
        Renderer cubeRenderer = cube.GetComponent<Renderer>();
        if (cubeRenderer != null)
            cubeRenderer.sharedMaterial = material;
        setupNesting = 1;
        EchoGameObject echo = cube.AddComponent<EchoGameObject>();
        setupNesting = 0;
        echo.Setup(cube, false, false, true, true);
        echo.BakeScale();
        cube.transform.position = transform.position;
        cube.transform.parent = transform;
        Collider trigger = cube.GetComponent<Collider>();
        if (trigger != null)
            trigger.isTrigger = true;
        Rigidbody body = cube.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.isKinematic = true;
        return echo;
    }
}
