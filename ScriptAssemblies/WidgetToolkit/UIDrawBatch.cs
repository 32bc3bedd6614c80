using System.Collections.Generic;
using OrbelEngine;

// One draw call of a panel: the merged panel-space geometry of a run of widgets that share
// material, texture and shader, on a pooled hidden object with its own mesh and material copy.
// The copy's shader is the variant for the number of soft-clipping panels around it; the clip
// rectangles go into it right before each draw.
public class UIDrawBatch : MonoBehaviour
{
    [System.NonSerialized] public UIPanel manager;
    [System.NonSerialized] public UIPanel panel;
    [System.NonSerialized] public BetterList<Vector3> vertexList = new BetterList<Vector3>();
    [System.NonSerialized] public BetterList<Vector3> normalList = new BetterList<Vector3>();
    [System.NonSerialized] public BetterList<Vector4> tangentList = new BetterList<Vector4>();
    [System.NonSerialized] public BetterList<Vector2> uvList = new BetterList<Vector2>();
    [System.NonSerialized] public BetterList<Color32> colorList = new BetterList<Color32>();
    Material sourceMaterial;
    Texture mainTexture;
    Shader shader;
    // The shader the widgets asked for; shader becomes the clipping variant chosen for it.
    Shader widgetShader;
    Transform cachedTransformRef;
    Mesh mesh;
    MeshFilter meshFilter;
    MeshRenderer meshRenderer;
    Material instanceMaterial;
    int[] indices;
    [System.NonSerialized] public int minDepth = int.MaxValue;
    [System.NonSerialized] public int maxDepth = int.MinValue;
    [System.NonSerialized] public bool skipBoundsCulling;
    int softClipCount;
    bool materialStale = true;
    bool legacyClipShader;
    int renderQueue = 3000;
    int triangleCount;
    [System.NonSerialized] public bool isDirty;

    // A batch's mesh holds fewer vertices than this (16-bit indices); a batch that would hold
    // more draws nothing.
    public const int kVertexLimit = 65000;

    static BetterList<UIDrawBatch> activeBatches = new BetterList<UIDrawBatch>();
    static BetterList<UIDrawBatch> inactiveBatches = new BetterList<UIDrawBatch>();
    static List<int[]> indexCache = new List<int[]>(10);
    static int[] clipRectPropIds;
    static int[] clipParamPropIds;

    static void MakePropertyIds()
    {
        if (clipRectPropIds != null)
            return;
        clipRectPropIds = new int[4];
        clipParamPropIds = new int[4];
        for (int i = 0; i < 4; ++i)
        {
            clipRectPropIds[i] = Shader.PropertyToID(ToolkitTexts.ClipRangeProperties[i]);
            clipParamPropIds[i] = Shader.PropertyToID(ToolkitTexts.ClipArgsProperties[i]);
        }
    }

    // --- Properties ------------------------------------------------------------------------------

    public int GetRenderQueue()
    {
        return renderQueue;
    }

    public void SetRenderQueue(int value)
    {
        if (renderQueue != value)
        {
            renderQueue = value;
            if (instanceMaterial != null)
                instanceMaterial.renderQueue = value;
        }
    }

    public int GetSortingOrder()
    {
        return meshRenderer != null ? meshRenderer.sortingOrder : 0;
    }

    public void SetSortingOrder(int value)
    {
        if (meshRenderer != null && meshRenderer.sortingOrder != value)
            meshRenderer.sortingOrder = value;
    }

    public int GetEffectiveQueue()
    {
        return instanceMaterial != null ? instanceMaterial.renderQueue : renderQueue;
    }

    public Transform GetOwnTransform()
    {
        if (cachedTransformRef == null)
            cachedTransformRef = transform;
        return cachedTransformRef;
    }

    public Material GetSourceMaterial()
    {
        return sourceMaterial;
    }

    public void SetSourceMaterial(Material value)
    {
        if (sourceMaterial != value)
        {
            sourceMaterial = value;
            materialStale = true;
        }
    }

    public Shader GetShader()
    {
        return shader;
    }

    public void SetShader(Shader value)
    {
        if (shader != value)
        {
            shader = value;
            materialStale = true;
        }
    }

    public Shader GetWidgetShader()
    {
        return widgetShader;
    }

    public Texture GetMainTexture()
    {
        return mainTexture;
    }

    public void SetMainTexture(Texture value)
    {
        mainTexture = value;
        if (instanceMaterial != null)
            instanceMaterial.mainTexture = value;
    }

    public Material GetInstanceMaterial()
    {
        return instanceMaterial;
    }

    public int GetTriangleCount()
    {
        return mesh != null ? triangleCount : 0;
    }

    public bool IsClipped()
    {
        return softClipCount != 0;
    }

    public Mesh GetMesh()
    {
        return mesh;
    }

    public int[] GetIndices()
    {
        return indices;
    }

    // --- The pool --------------------------------------------------------------------------------

    public static BetterList<UIDrawBatch> GetActiveBatches()
    {
        return activeBatches;
    }

    public static BetterList<UIDrawBatch> GetInactiveBatches()
    {
        return inactiveBatches;
    }

    public static BetterList<UIDrawBatch> GetList()
    {
        return activeBatches;
    }

    public static UIDrawBatch Create(UIPanel panel, Material material, Texture texture, Shader shader)
    {
        return Create(null, panel, material, texture, shader);
    }

    public static UIDrawBatch Create(string name, UIPanel panel, Material material, Texture texture, Shader shader)
    {
        UIDrawBatch b = Create(name);
        b.gameObject.layer = panel.gameObject.layer;
        b.SetSourceMaterial(material);
        b.SetMainTexture(texture);
        b.SetShader(shader);
        b.widgetShader = shader;
        b.SetRenderQueue(panel.baseQueue);
        b.SetSortingOrder(panel.rendererSortOrder);
        b.manager = panel;
        return b;
    }

    public static UIDrawBatch Create(string name)
    {
        if (inactiveBatches.count > 0)
        {
            UIDrawBatch reused = inactiveBatches.Pop();
            activeBatches.Add(reused);
            if (name != null)
                reused.name = name;
            UIToolbox.SetActiveWithPanels(reused.gameObject, true);
            return reused;
        }
        GameObject holder = new GameObject(name);
        Object.DontDestroyOnLoad(holder);
        UIDrawBatch made = holder.AddComponent<UIDrawBatch>();
        activeBatches.Add(made);
        return made;
    }

    public static void Destroy(UIDrawBatch batch)
    {
        if (!batch)
            return;
        if (Application.isPlaying)
        {
            if (activeBatches.Remove(batch))
            {
                batch.gameObject.SetActive(false);
                inactiveBatches.Add(batch);
            }
        }
        else
        {
            activeBatches.Remove(batch);
            UIToolbox.DestroySafe(batch.gameObject);
        }
    }

    // Batches retired while playing join the pool, so that they are reused instead of kept
    // deactivated in neither list for ever.
    public static void RetireActive()
    {
        bool playing = Application.isPlaying;
        for (int i = activeBatches.count; i > 0;)
        {
            UIDrawBatch b = activeBatches.items[--i];
            if (!b)
                continue;
            if (playing)
            {
                b.gameObject.SetActive(false);
                inactiveBatches.Add(b);
            }
            else
                UIToolbox.DestroySafe(b.gameObject);
        }
        activeBatches.Clear();
    }

    public static void DestroyPooled()
    {
        for (int i = inactiveBatches.count; i > 0;)
        {
            UIDrawBatch b = inactiveBatches.items[--i];
            if (b)
                UIToolbox.DestroySafe(b.gameObject);
        }
        inactiveBatches.Clear();
    }

    public static void DestroyAllBatches()
    {
        RetireActive();
        DestroyPooled();
    }

    public static int Count(UIPanel panel)
    {
        int n = 0;
        for (int i = 0; i < activeBatches.count; ++i)
            if (activeBatches.items[i].manager == panel)
                ++n;
        return n;
    }

    // --- Material --------------------------------------------------------------------------------

    // The plain name of a shader, whatever variant it names.
    public static string NormalizeShaderName(string name)
    {
        name = name.Replace(ToolkitTexts.RenamedShaderOld, ToolkitTexts.RenamedShaderNew);
        if (name.Length > 2 && name[name.Length - 2] == ' ')
        {
            char last = name[name.Length - 1];
            if (last >= '1' && last <= '9')
                name = name.Substring(0, name.Length - 2);
        }
        if (name.StartsWith(ToolkitTexts.ClipVariantPrefix))
            name = name.Substring(ToolkitTexts.ClipVariantPrefix.Length);
        return name.Replace(ToolkitTexts.LegacyClipSuffix, "");
    }

    void MakeClipMaterial()
    {
        legacyClipShader = false;
        softClipCount = panel != null ? panel.CountSoftClippers() : 0;
        string name;
        if (shader != null)
            name = shader.name;
        else if (sourceMaterial != null && sourceMaterial.shader != null)
            name = sourceMaterial.shader.name;
        else
            name = ToolkitTexts.DefaultShader;
        name = NormalizeShaderName(name);
        Shader chosen;
        if (softClipCount != 0)
        {
            chosen = Shader.Find(ToolkitTexts.ClipVariantPrefix + name + " " + softClipCount);
            if (chosen == null)
                chosen = Shader.Find(name + " " + softClipCount);
            if (chosen == null && softClipCount == 1)
            {
                legacyClipShader = true;
                chosen = Shader.Find(name + ToolkitTexts.LegacyClipSuffix);
            }
        }
        else
            chosen = Shader.Find(name);
        if (chosen != null)
            shader = chosen;

        if (sourceMaterial != null)
        {
            instanceMaterial = new Material(sourceMaterial);
            instanceMaterial.hideFlags = 12;
            instanceMaterial.CopyPropertiesFromMaterial(sourceMaterial);
            string[] keywords = sourceMaterial.shaderKeywords;
            for (int i = 0; i < keywords.Length; ++i)
                instanceMaterial.EnableKeyword(keywords[i]);
            if (chosen != null)
                instanceMaterial.shader = chosen;
            else if (softClipCount != 0)
                Debug.LogError(ToolkitTexts.ClipShaderMissing + name + " " + softClipCount);
        }
        else
        {
            // Without any shader there is nothing to draw with; the error shader stands in.
            if (chosen == null && softClipCount != 0)
                Debug.LogError(ToolkitTexts.ClipShaderMissing + name + " " + softClipCount);
            Shader used = chosen != null ? chosen : shader;
            instanceMaterial = used != null ? new Material(used) : null;
            if (instanceMaterial != null)
                instanceMaterial.hideFlags = 12;
        }
    }

    Material RemakeMaterial()
    {
        UIToolbox.DestroySafe(instanceMaterial);
        instanceMaterial = null;
        MakeClipMaterial();
        if (instanceMaterial != null)
        {
            instanceMaterial.renderQueue = renderQueue;
            if (mainTexture != null)
                instanceMaterial.mainTexture = mainTexture;
        }
        if (meshRenderer != null)
            meshRenderer.sharedMaterials = instanceMaterial != null ? new Material[] { instanceMaterial } : new Material[0];
        return instanceMaterial;
    }

    void RefreshMaterial()
    {
        int clippers = panel != null ? panel.CountSoftClippers() : 0;
        if (materialStale || instanceMaterial == null || softClipCount != clippers)
        {
            RemakeMaterial();
            materialStale = false;
        }
        else if (meshRenderer != null && meshRenderer.sharedMaterial != instanceMaterial)
            meshRenderer.sharedMaterials = new Material[] { instanceMaterial };
    }

    // --- Upload ----------------------------------------------------------------------------------

    static int StorageLength<T>(BetterList<T> list)
    {
        return list.items != null ? list.items.Length : 0;
    }

    static T[] ExactCopy<T>(BetterList<T> list, int n)
    {
        var copy = new T[n];
        for (int i = 0; i < n; ++i)
            copy[i] = list.items[i];
        return copy;
    }

    static T[] WholeStorage<T>(BetterList<T> list)
    {
        return list.items != null ? list.items : new T[0];
    }

    void ClearFilterMesh()
    {
        if (meshFilter != null && meshFilter.sharedMesh != null)
            meshFilter.sharedMesh.Clear();
    }

    public void UploadMesh()
    {
        int n = vertexList.count;
        bool valid = n > 0 && uvList.count == n && colorList.count == n && (n % 4) == 0;
        if (valid)
        {
            if (meshFilter == null)
                meshFilter = GetComponent<MeshFilter>();
            if (meshFilter == null)
                meshFilter = gameObject.AddComponent<MeshFilter>();
            if (n < kVertexLimit)
            {
                int indexCount = (n >> 1) * 3;
                bool setIndices = indices == null || indices.Length != indexCount;
                if (mesh == null)
                {
                    mesh = new Mesh();
                    mesh.hideFlags = 4;
                    mesh.name = sourceMaterial != null ? sourceMaterial.name : ToolkitTexts.DefaultBatchMeshName;
                    mesh.MarkDynamic();
                    setIndices = true;
                }
                // A pooled batch keeps the storage of the most it held: refilled with far fewer
                // vertices it would copy them into exact arrays every upload, so its lists are
                // cut once to what they would have grown to for these.
                if (2 * n < StorageLength(vertexList))
                {
                    int fitting = BetterList<Vector3>.StorageFor(n);
                    vertexList.ShrinkStorage(fitting);
                    uvList.ShrinkStorage(fitting);
                    colorList.ShrinkStorage(fitting);
                    normalList.ShrinkStorage(fitting);
                    tangentList.ShrinkStorage(fitting);
                }
                int storage = StorageLength(vertexList);
                bool trim = StorageLength(uvList) != storage || StorageLength(colorList) != storage ||
                            (normalList.items != null && StorageLength(normalList) != storage) ||
                            (tangentList.items != null && StorageLength(tangentList) != storage);
                if (!trim && panel != null && panel.queueMode != UIQueueMode.AfterPrevious)
                    trim = mesh.vertexCount != storage;
                if (!trim && 2 * n < storage)
                    trim = true;
                triangleCount = n >> 1;
                bool withNormals = normalList.count == n && tangentList.count == n;
                if (trim || storage > kVertexLimit)
                {
                    if (trim || mesh.vertexCount != n)
                    {
                        mesh.Clear();
                        setIndices = true;
                    }
                    mesh.vertices = ExactCopy(vertexList, n);
                    mesh.uv = ExactCopy(uvList, n);
                    mesh.colors32 = ExactCopy(colorList, n);
                    if (withNormals)
                    {
                        mesh.normals = ExactCopy(normalList, n);
                        mesh.tangents = ExactCopy(tangentList, n);
                    }
                }
                else
                {
                    if (mesh.vertexCount != storage)
                    {
                        mesh.Clear();
                        setIndices = true;
                    }
                    mesh.vertices = WholeStorage(vertexList);
                    mesh.uv = WholeStorage(uvList);
                    mesh.colors32 = WholeStorage(colorList);
                    if (withNormals)
                    {
                        mesh.normals = WholeStorage(normalList);
                        mesh.tangents = WholeStorage(tangentList);
                    }
                }
                if (setIndices)
                {
                    indices = QuadIndicesFor(n, indexCount);
                    mesh.triangles = indices;
                }
                if (trim || !skipBoundsCulling)
                    mesh.RecalculateBounds();
                meshFilter.sharedMesh = mesh;
            }
            else
            {
                triangleCount = 0;
                ClearFilterMesh();
                Debug.LogError(ToolkitTexts.TooManyVertices + n);
            }
            if (meshRenderer == null)
                meshRenderer = GetComponent<MeshRenderer>();
            if (meshRenderer == null)
                meshRenderer = gameObject.AddComponent<MeshRenderer>();
            RefreshMaterial();
        }
        else
        {
            if (meshFilter == null)
                meshFilter = GetComponent<MeshFilter>();
            ClearFilterMesh();
            Debug.LogError(ToolkitTexts.InvalidGeometry + n);
        }
        vertexList.Clear();
        uvList.Clear();
        colorList.Clear();
        normalList.Clear();
        tangentList.Clear();
    }

    // Two triangles per quad; one shared array per index count, at most 11 kept.
    public static int[] QuadIndicesFor(int vertexCount, int indexCount)
    {
        for (int i = 0; i < indexCache.Count; ++i)
        {
            int[] cached = indexCache[i];
            if (cached != null && cached.Length == indexCount)
                return cached;
        }
        var made = new int[indexCount];
        int at = 0;
        for (int i = 0; i < vertexCount && at + 6 <= indexCount; i += 4)
        {
            made[at++] = i;
            made[at++] = i + 1;
            made[at++] = i + 2;
            made[at++] = i + 2;
            made[at++] = i + 3;
            made[at++] = i;
        }
        if (indexCache.Count > 10)
            indexCache.RemoveAt(0);
        indexCache.Add(made);
        return made;
    }

    public static int IndexCacheCount()
    {
        return indexCache.Count;
    }

    // --- Clipping before each draw ---------------------------------------------------------------

    static Vector2 Sharpness(Vector4 cr, Vector2 softness)
    {
        Vector2 sharpness = new Vector2(1000.0f, 1000.0f);
        if (softness.x > 0.0f)
            sharpness.x = cr.z / softness.x;
        if (softness.y > 0.0f)
            sharpness.y = cr.w / softness.y;
        return sharpness;
    }

    public void OnWillRenderObject()
    {
        RefreshMaterial();
        if (instanceMaterial == null || softClipCount == 0 || panel == null)
            return;
        if (legacyClipShader)
        {
            Vector4 cr = panel.batchClipRange;
            Vector2 s = panel.edgeSoftness;
            instanceMaterial.mainTextureOffset = new Vector2(-cr.x / cr.z, -cr.y / cr.w);
            instanceMaterial.mainTextureScale = new Vector2(1.0f / cr.z, 1.0f / cr.w);
            Vector2 sharpness = Sharpness(cr, s);
            instanceMaterial.SetVector(ToolkitTexts.LegacyClipSharpness, new Vector4(sharpness.x, sharpness.y, 0.0f, 0.0f));
            return;
        }
        MakePropertyIds();
        int level = 0;
        for (UIPanel p = panel; p != null; p = p.GetEnclosingPanel())
        {
            if (p.clipMode != UIClipMode.SoftEdges)
                continue;
            Vector4 cr = p.batchClipRange;
            float angle = 0.0f;
            if (p != panel)
            {
                Vector3 q = p.GetOwnTransform().InverseTransformPoint(panel.GetOwnTransform().position);
                cr.x -= q.x;
                cr.y -= q.y;
                Vector3 a = p.GetOwnTransform().rotation.eulerAngles, b = panel.GetOwnTransform().rotation.eulerAngles;
                Vector3 d = new Vector3(UIMath.NormalizeAngle(a.x - b.x), UIMath.NormalizeAngle(a.y - b.y),
                                        UIMath.NormalizeAngle(a.z - b.z));
                if (Mathf.Abs(d.x) > 0.001f || Mathf.Abs(d.y) > 0.001f)
                    Debug.LogWarning(ToolkitTexts.ClipRotated, panel);
                angle = d.z;
            }
            WriteClipLevel(level, cr, p.edgeSoftness, angle);
            ++level;
        }
    }

    void WriteClipLevel(int level, Vector4 cr, Vector2 softness, float angle)
    {
        float a = angle * -0.017453292f;
        Vector2 sharpness = Sharpness(cr, softness);
        if (level < 4)
        {
            instanceMaterial.SetVector(clipRectPropIds[level], new Vector4(-cr.x / cr.z, -cr.y / cr.w, 1.0f / cr.z, 1.0f / cr.w));
            instanceMaterial.SetVector(clipParamPropIds[level], new Vector4(sharpness.x, sharpness.y, Mathf.Sin(a), Mathf.Cos(a)));
        }
    }

    // --- Engine callbacks ------------------------------------------------------------------------

    public void OnEnable()
    {
        materialStale = true;
    }

    public void OnDisable()
    {
        minDepth = int.MaxValue;
        maxDepth = int.MinValue;
        panel = null;
        manager = null;
        sourceMaterial = null;
        mainTexture = null;
        widgetShader = null;
        UIToolbox.DestroySafe(instanceMaterial);
        instanceMaterial = null;
        if (meshRenderer != null)
            meshRenderer.sharedMaterials = new Material[0];
    }

    public void OnDestroy()
    {
        UIToolbox.DestroySafe(mesh);
    }
}
