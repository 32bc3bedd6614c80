using OrbelEngine;

// One ribbon, with every array its mesh build needs made once for its capacity (two vertices and
// six indices a point), so rebuilding allocates nothing.
public class TrailStrip
{
    public RingBuffer<TrailPoint> points;
    public Mesh mesh;
    public Vector3[] vertices;
    public Vector3[] normals;
    public Vector2[] uvs;
    public Color[] colours;
    public int[] indices;
    // The live point count the last mesh build found.
    public int livePointCount;

    public TrailStrip(int capacity) : this(new RingBuffer<TrailPoint>(capacity), capacity)
    {
    }

    public TrailStrip(RingBuffer<TrailPoint> points, int capacity)
    {
        this.points = points;
        mesh = new Mesh();
        mesh.MarkDynamic();
        vertices = new Vector3[2 * capacity];
        normals = new Vector3[2 * capacity];
        uvs = new Vector2[2 * capacity];
        colours = new Color[2 * capacity];
        indices = new int[6 * capacity];
    }

    public void Dispose()
    {
        if (mesh != null)
            TrailEffectBase.DestroyMade(mesh);
        mesh = null;
        if (points != null)
            points.Clear();
        points = null;
    }
}
