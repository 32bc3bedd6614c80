using OrbelEngine;

// Copies of one or two prefabs scattered around a ring at random places, turns and scales, then
// merged into one mesh on a child object.
public class EchoScatterMesh : EchoGameObject
{
    public GameObject prefabA;
    public GameObject prefabB;
    public float maxScale = 1.0f;
    public int count = 128;
    public float innerRadius = 32.0f;
    public float radiusSpread = 8.0f;

    internal static GameObject combinedObject;

    internal const string kCombinedName = "Echo Scatter Combined";

    protected virtual void Start()
    {
        BuildScatter();
    }

    // Without prefabA nothing is built; a count of 0 or less builds the empty combined object.
    public void BuildScatter()
    {
        if (prefabA == null)
            return;
        if (maxScale < 1.0f)
            maxScale = 1.0f;
        combinedObject = null;
        combinedObject = new GameObject(kCombinedName);
        combinedObject.AddComponent<MeshFilter>();
        combinedObject.AddComponent<MeshRenderer>().sharedMaterial = SharedMaterialOf(prefabA);
        combinedObject.SetActive(true);
        Transform combined = combinedObject.transform;

        for (int i = 0; i < count; ++i)
        {
            float angle = ((float)i / count) * 2.0f * 3.1415927f;
            float x = Mathf.Sin(angle) * Random.Range(innerRadius, innerRadius + radiusSpread);
            float z = Mathf.Cos(angle) * Random.Range(innerRadius, innerRadius + radiusSpread);
            GameObject prefab = Random.Range(0, 100) < 70 || prefabB == null ? prefabA : prefabB;
            var copy = (GameObject)Object.Instantiate(prefab);
            Renderer copyRenderer = copy.GetComponent<Renderer>();
            if (copyRenderer != null)
                copyRenderer.sharedMaterial = SharedMaterialOf(prefab);
            Transform placed = copy.transform;
            placed.parent = combined;
            placed.localPosition = new Vector3(x, 0.0f, z);
            placed.rotation = Random.rotation;
            float s = Random.Range(0, 100) < 75 ? Random.Range(1.0f, maxScale) : 1.0f;
            placed.localScale = new Vector3(s, s, s);
            copy.SetActive(true);
        }

        MeshFilter[] filters = combinedObject.GetComponentsInChildren<MeshFilter>();
        var entries = new CombineInstance[filters.Length];
        int used = 0;
        foreach (MeshFilter filter in filters)
        {
            if (filter.gameObject == combinedObject || filter.sharedMesh == null)
                continue;
            entries[used].mesh = filter.sharedMesh;
            entries[used].transform = filter.transform.localToWorldMatrix;
            ++used;
            Object.DestroyImmediate(filter.gameObject);
        }
        System.Array.Resize(ref entries, used);

        MeshFilter own = combinedObject.GetComponent<MeshFilter>();
        if (own != null)
        {
            var merged = new Mesh();
            own.sharedMesh = merged;
            merged.CombineMeshes(entries, true);
            merged.Optimize();
            merged.RecalculateBounds();
        }

        combined.parent = transform;
        combined.localPosition = Vector3.zero;
        combined.localEulerAngles = Vector3.zero;
        combined.localScale = Vector3.one;
    }

    static Material SharedMaterialOf(GameObject prefab)
    {
        Renderer renderer = prefab.GetComponent<Renderer>();
        return renderer != null ? renderer.sharedMaterial : null;
    }
}
