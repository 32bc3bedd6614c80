using OrbelEngine;

namespace PointGridBenchmarks
{
    // The quad cache's meshes for a 960 x 640 grid built afresh (the previous set destroyed first),
    // beside a plain loop filling the same arrays into the same number of meshes.
    public static class PointGridLoops
    {
        const int kPerMesh = 10833;
        static Mesh[] s_Plain;

        public static int BuildCached(int width, int height)
        {
            QuadMeshCache.Cleanup();
            return QuadMeshCache.GetMeshes(width, height).Length;
        }

        public static int BuildPlain(int width, int height)
        {
            if (s_Plain != null)
                foreach (Mesh old in s_Plain)
                    Object.DestroyImmediate(old);
            int n = width * height;
            s_Plain = new Mesh[(n + kPerMesh - 1) / kPerMesh];
            for (int k = 0, first = 0; first < n; ++k, first += kPerMesh)
            {
                int count = Mathf.Min(kPerMesh, n - first);
                var positions = new Vector3[count * 4];
                var uv = new Vector2[count * 4];
                var uv2 = new Vector2[count * 4];
                var indices = new int[count * 6];
                for (int i = 0; i < count; ++i)
                {
                    int p = first + i;
                    float x = (float)(p % width) / width, y = (float)(p / width) / height;
                    var position = new Vector3(x * 2 - 1, y * 2 - 1, 1);
                    var cell = new Vector2(x, y);
                    int v = i * 4, t = i * 6;
                    positions[v] = positions[v + 1] = positions[v + 2] = positions[v + 3] = position;
                    uv[v] = new Vector2(0, 0);
                    uv[v + 1] = new Vector2(1, 0);
                    uv[v + 2] = new Vector2(0, 1);
                    uv[v + 3] = new Vector2(1, 1);
                    uv2[v] = uv2[v + 1] = uv2[v + 2] = uv2[v + 3] = cell;
                    indices[t] = v;
                    indices[t + 1] = v + 1;
                    indices[t + 2] = v + 2;
                    indices[t + 3] = v + 1;
                    indices[t + 4] = v + 2;
                    indices[t + 5] = v + 3;
                }
                var mesh = new Mesh();
                mesh.hideFlags = 4;
                mesh.vertices = positions;
                mesh.triangles = indices;
                mesh.uv = uv;
                mesh.uv2 = uv2;
                s_Plain[k] = mesh;
            }
            return s_Plain.Length;
        }
    }
}
