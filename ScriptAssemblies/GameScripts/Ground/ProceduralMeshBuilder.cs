using System;
using System.Collections.Generic;
using OrbelEngine;

// Which parts of an extruded outline one mesh holds, and the extrusion: from z = -zOffset to
// z = depth - zOffset.
[Serializable]
public class MeshPartSettings
{
    public bool frontCap = true;
    public bool backCap = true;
    public bool sides = true;
    public float depth = 1.0f;
    public float zOffset = 0.5f;
    // Stored with the settings; the builder does not read it.
    public bool optimize = true;
}

// Solid level ground from a closed outline in the object's XY plane: a prism with a front cap
// (sub-mesh 1), a back cap and side walls (sub-mesh 0), texture coordinates and normals whose
// side corners are smoothed below the smoothing angle. While playing it also builds the mesh
// collider's mesh; BuildEdgeColliders lines the outline with thin boxes on the ground layer.
// The level's ground is built as it loads, when its mesh filter holds no mesh yet.
public class ProceduralMeshBuilder : MonoBehaviour
{
    public const string ColliderRootName = "GroundEdgeColliders";
    public const string EdgeColliderName = "GroundEdge";
    public const int GroundLayer = 13;

    public List<Vector2> outline = new List<Vector2>();
    // Stored for the level tools, not read by the builder: marked points, handle size and snap distance.
    public List<int> markers = new List<int>();
    public MeshPartSettings renderSettings = new MeshPartSettings();
    public MeshPartSettings colliderSettings = new MeshPartSettings();
    public GameObject colliderRoot;
    public float smoothingAngle = 35.0f;
    public float handleSize = 0.2f;
    public float snapDistance = 5.0f;
    public Vector2 frontUvScale = new Vector2(0.25f, 0.25f);
    public Vector2 backUvScale = new Vector2(0.25f, 0.25f);
    public Vector2 sideUvScale = new Vector2(0.25f, 0.25f);

    void Awake()
    {
        if (IsMeshMissing())
            Rebuild();
    }

    public void Refresh()
    {
        Rebuild();
    }

    public bool IsMeshMissing()
    {
        MeshFilter filter = GetComponent<MeshFilter>();
        return filter != null && filter.sharedMesh == null;
    }

    public void Rebuild()
    {
        if (Application.isPlaying)
        {
            MeshPartSettings c = colliderSettings;
            Mesh colliderMesh = BuildMesh(c.frontCap, c.backCap, c.sides, c.depth, c.zOffset, true, true, Vector2.one, Vector2.one, Vector2.one);
            MeshCollider meshCollider = GetComponent<MeshCollider>();
            if (meshCollider != null)
                meshCollider.sharedMesh = colliderMesh;
        }
        MeshPartSettings r = renderSettings;
        Mesh mesh = BuildMesh(r.frontCap, r.backCap, r.sides, r.depth, r.zOffset, true, true, frontUvScale, backUvScale, sideUvScale);
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter != null)
            filter.mesh = mesh;
    }

    public Mesh BuildMesh(bool frontCap, bool backCap, bool sides, float depth, float zOffset, bool withNormals, bool withUvs,
                          Vector2 frontScale, Vector2 backScale, Vector2 sideScale)
    {
        Mesh mesh = new Mesh();
        mesh.subMeshCount = 2;
        int n = outline.Count;
        if (n == 0)
            return mesh;

        float front = -zOffset, back = depth - zOffset;
        List<Vector3> vertices = new List<Vector3>();
        if (frontCap)
            foreach (Vector2 p in outline)
                vertices.Add(new Vector3(p.x, p.y, front));
        int firstBack = vertices.Count;
        if (backCap)
            foreach (Vector2 p in outline)
                vertices.Add(new Vector3(p.x, p.y, back));
        int firstSide = vertices.Count;
        if (sides)
        {
            foreach (float z in new[] { front, back })
                foreach (Vector2 p in outline)
                {
                    vertices.Add(new Vector3(p.x, p.y, z));
                    vertices.Add(new Vector3(p.x, p.y, z));
                }
        }
        mesh.vertices = vertices.ToArray();

        if (withUvs)
            mesh.uv = BuildUvs(frontCap, backCap, sides, depth, frontScale, backScale, sideScale).ToArray();

        List<int> capIndices = new List<int>();
        bool counterClockwise = false;
        PolygonTriangulator.Triangulate(new List<Vector2>(outline), capIndices, ref counterClockwise);
        List<int> frontList = new List<int>();
        List<int> backAndSides = new List<int>();
        if (frontCap)
            frontList.AddRange(capIndices);
        if (backCap)
            for (int t = 0; t + 2 < capIndices.Count; t += 3)
            {
                backAndSides.Add(capIndices[t + 2] + firstBack);
                backAndSides.Add(capIndices[t + 1] + firstBack);
                backAndSides.Add(capIndices[t] + firstBack);
            }
        if (sides)
            AddSideTriangles(backAndSides, firstSide, n, counterClockwise);
        mesh.SetTriangles(backAndSides.ToArray(), 0);
        mesh.SetTriangles(frontList.ToArray(), 1);

        if (withNormals)
            mesh.normals = BuildNormals(frontCap, backCap, sides, counterClockwise).ToArray();
        mesh.RecalculateBounds();
        return mesh;
    }

    // Each side quad joins the second vertex of the point before with the first of the point.
    static void AddSideTriangles(List<int> triangles, int firstSide, int n, bool counterClockwise)
    {
        int a0 = firstSide + 2 * n - 1, b0 = firstSide + 4 * n - 1;
        for (int i = 0; i < n; ++i)
        {
            int a1 = firstSide + 2 * i, b1 = firstSide + 2 * n + 2 * i;
            if (counterClockwise)
                triangles.AddRange(new[] { a0, a1, b0, a1, b1, b0 });
            else
                triangles.AddRange(new[] { a0, b0, a1, a1, b0, b1 });
            a0 = a1 + 1;
            b0 = b1 + 1;
        }
    }

    // Caps by position; the back cap turned a quarter turn. Along the sides v runs with the
    // outline's length, so point 0 carries the seam: its first vertex ends the closing edge
    // (the whole perimeter), its second starts the first edge (0).
    List<Vector2> BuildUvs(bool frontCap, bool backCap, bool sides, float depth, Vector2 frontScale, Vector2 backScale, Vector2 sideScale)
    {
        int n = outline.Count;
        List<Vector2> uvs = new List<Vector2>();
        if (frontCap)
            foreach (Vector2 p in outline)
                uvs.Add(new Vector2(p.x * frontScale.x, p.y * frontScale.y));
        if (backCap)
            foreach (Vector2 p in outline)
            {
                // (x, y) turned by -90 degrees about z is (y, -x).
                Vector2 r = new Vector2(p.y, -p.x);
                uvs.Add(new Vector2(r.y * backScale.y, r.x * backScale.x));
            }
        if (!sides)
            return uvs;

        float perimeter = (float)(outline[n - 1] - outline[0]).magnitude;
        for (int i = 0; i + 1 < n; ++i)
            perimeter = (float)((double)perimeter + (outline[i + 1] - outline[i]).magnitude);
        float[] along = new float[n];
        for (int i = 1; i < n; ++i)
            along[i] = (float)((double)along[i - 1] + (outline[i] - outline[i - 1]).magnitude);
        for (int s = 0; s < 2; ++s)
        {
            float u = -s * depth * sideScale.x;
            for (int i = 0; i < n; ++i)
            {
                uvs.Add(new Vector2(u, (i == 0 ? perimeter : along[i]) * sideScale.y));
                uvs.Add(new Vector2(u, along[i] * sideScale.y));
            }
        }
        return uvs;
    }

    List<Vector3> BuildNormals(bool frontCap, bool backCap, bool sides, bool counterClockwise)
    {
        int n = outline.Count;
        List<Vector3> normals = new List<Vector3>();
        if (frontCap)
            for (int i = 0; i < n; ++i)
                normals.Add(new Vector3(0.0f, 0.0f, -1.0f));
        if (backCap)
            for (int i = 0; i < n; ++i)
                normals.Add(new Vector3(0.0f, 0.0f, 1.0f));
        if (!sides)
            return normals;

        float smoothCos = (float)Math.Cos(smoothingAngle * Math.PI / 180.0);
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < n; ++i)
            {
                Vector2 p = outline[i], prev = outline[(i + n - 1) % n], next = outline[(i + 1) % n];
                Vector2 e1 = (prev - p).normalized, e2 = (p - next).normalized;
                Vector2 m1 = new Vector2(e1.y, -e1.x).normalized, m2 = new Vector2(e2.y, -e2.x).normalized;
                Vector2 average = (m1 + m2).normalized;
                if (counterClockwise)
                {
                    m1 = -m1;
                    m2 = -m2;
                    average = -average;
                }
                if (smoothCos < Vector2.Dot(m1, m2))
                {
                    normals.Add(average);
                    normals.Add(average);
                }
                else
                {
                    normals.Add(m1);
                    normals.Add(m2);
                }
            }
        return normals;
    }

    // Replaces the scene's chain of edge boxes with one box per edge of the closed outline,
    // under a fresh child of this object.
    public void BuildEdgeColliders()
    {
        GameObject old = GameObject.Find(ColliderRootName);
        if (old != null)
            Destroy(old);
        colliderRoot = new GameObject(ColliderRootName);
        colliderRoot.transform.parent = transform;
        int n = outline.Count;
        if (n < 2)
            return;
        for (int i = 0; i + 1 < n; ++i)
            AddEdgeCollider(outline[i], outline[i + 1]);
        AddEdgeCollider(outline[n - 1], outline[0]);
    }

    // A box half a unit thick along the edge from a to b, the outline's depth deep, lying on
    // the side of the edge that its local x axis points to.
    public void AddEdgeCollider(Vector2 a, Vector2 b)
    {
        Vector3 direction = new Vector3(b.x - a.x, b.y - a.y, 0.0f);
        float angle = Vector3.Angle(direction, transform.up);
        float sign = Vector3.Dot(direction, new Vector3(-1.0f, 0.0f, 0.0f)) > 0.0f ? 1.0f : -1.0f;
        float length = Vector2.Distance(a, b);
        Vector3 origin = transform.position;
        Vector2 offset = new Vector2(origin.x, origin.y);
        Vector2 centre = ((a + offset) + (b + offset)) * 0.5f;

        GameObject edge = new GameObject(EdgeColliderName);
        BoxCollider box = edge.AddComponent<BoxCollider>();
        edge.transform.position = new Vector3(centre.x, centre.y, origin.z) + new Vector3(0.0f, 0.0f, -renderSettings.zOffset);
        edge.transform.eulerAngles = new Vector3(0.0f, 0.0f, sign * angle);
        edge.transform.parent = colliderRoot.transform;
        box.size = new Vector3(0.5f, length, renderSettings.depth);
        box.center = new Vector3(0.25f, 0.0f, box.size.z / 2.0f);
        edge.layer = GroundLayer;
    }
}
