using OrbelEngine;

// The shared builder of the point-grid mesh caches: one small primitive per pixel of a
// width x height grid, every vertex of a primitive at the pixel's clip-space place (z = 1) and
// told apart only by its corner coordinates, split over meshes below the 16-bit index limit.
internal static class PointGridMeshes
{
    const int kDontSave = 4;
    static readonly Vector2[] kCorners = { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };

    internal static bool HasMeshes(Mesh[] meshes)
    {
        if (meshes == null)
            return false;
        foreach (Mesh mesh in meshes)
            if (mesh == null)
                return false;
        return true;
    }

    internal static void Cleanup(ref Mesh[] meshes)
    {
        if (meshes == null)
            return;
        for (int i = 0; i < meshes.Length; ++i)
        {
            if (meshes[i] != null)
                Object.DestroyImmediate(meshes[i]);
            meshes[i] = null;
        }
        meshes = null;
    }

    // A grid with a side of 0 or less has no pixels, so no meshes.
    internal static Mesh[] GetMeshes(ref Mesh[] meshes, ref int pointCount, int width, int height, int perMesh, int corners)
    {
        int n = width > 0 && height > 0 ? width * height : 0;
        if (HasMeshes(meshes) && pointCount == n)
            return meshes;
        // The previous set is destroyed before it is replaced: replacing the references alone
        // left every mesh of each earlier size alive until the program ended.
        Cleanup(ref meshes);
        pointCount = n;
        meshes = new Mesh[(int)Mathf.Ceil(n / (float)perMesh)];
        for (int first = 0, k = 0; first < n; first += perMesh, ++k)
            meshes[k] = BuildMesh(Mathf.Clamp(n - first, 0, perMesh), first, width, height, corners);
        return meshes;
    }

    // Quads (4 corners) as two triangles, 0 1 2 and 1 2 3; triangles (3 corners) as one.
    internal static Mesh BuildMesh(int count, int first, int width, int height, int corners)
    {
        var mesh = new Mesh();
        mesh.hideFlags = kDontSave;
        if (count <= 0 || width <= 0 || height <= 0)
            return mesh;
        int indicesPer = corners == 4 ? 6 : 3;
        var positions = new Vector3[count * corners];
        var uv = new Vector2[count * corners];
        var uv2 = new Vector2[count * corners];
        var indices = new int[count * indicesPer];
        for (int i = 0; i < count; ++i)
        {
            int p = first + i;
            float x = Mathf.Floor(p % width) / width;
            float y = Mathf.Floor(p / width) / height;
            var position = new Vector3(x * 2.0f - 1.0f, y * 2.0f - 1.0f, 1.0f);
            int v = i * corners;
            for (int c = 0; c < corners; ++c)
            {
                positions[v + c] = position;
                uv[v + c] = kCorners[c];
                uv2[v + c] = new Vector2(x, y);
            }
            int t = i * indicesPer;
            indices[t] = v;
            indices[t + 1] = v + 1;
            indices[t + 2] = v + 2;
            if (corners == 4)
            {
                indices[t + 3] = v + 1;
                indices[t + 4] = v + 2;
                indices[t + 5] = v + 3;
            }
        }
        mesh.vertices = positions;
        mesh.triangles = indices;
        mesh.uv = uv;
        mesh.uv2 = uv2;
        return mesh;
    }
}

// Cached meshes of one quad per pixel (for per-pixel sprites); the cache lives until Cleanup.
public class QuadMeshCache : MonoBehaviour
{
    static Mesh[] cachedMeshes;
    static int cachedPointCount;
    const int kPixelsPerMesh = 10833;

    public virtual void Main()
    {
    }

    public static bool HasMeshes()
    {
        return PointGridMeshes.HasMeshes(cachedMeshes);
    }

    public static void Cleanup()
    {
        PointGridMeshes.Cleanup(ref cachedMeshes);
    }

    public static Mesh[] GetMeshes(int width, int height)
    {
        return PointGridMeshes.GetMeshes(ref cachedMeshes, ref cachedPointCount, width, height, kPixelsPerMesh, 4);
    }

    public static Mesh BuildMesh(int count, int first, int width, int height)
    {
        return PointGridMeshes.BuildMesh(count, first, width, height, 4);
    }
}

// Cached meshes of one triangle per pixel; the cache lives until Cleanup.
public class TriangleMeshCache : MonoBehaviour
{
    static Mesh[] cachedMeshes;
    static int cachedPointCount;
    const int kPixelsPerMesh = 21666;

    public virtual void Main()
    {
    }

    public static bool HasMeshes()
    {
        return PointGridMeshes.HasMeshes(cachedMeshes);
    }

    public static void Cleanup()
    {
        PointGridMeshes.Cleanup(ref cachedMeshes);
    }

    public static Mesh[] GetMeshes(int width, int height)
    {
        return PointGridMeshes.GetMeshes(ref cachedMeshes, ref cachedPointCount, width, height, kPixelsPerMesh, 3);
    }

    public static Mesh BuildMesh(int count, int first, int width, int height)
    {
        return PointGridMeshes.BuildMesh(count, first, width, height, 3);
    }
}
