using System.Collections.Generic;
using OrbelEngine;

// A script component that leaves ribbons behind its moving game object. It records points,
// ages them, turns the live ones into a strip of quads every frame and draws all strips of one
// material, of every trail component, as one combined mesh with one draw request a frame. The
// components derived from it decide when a point is appended and how points move as they age.
public abstract class TrailEffectBase : MonoBehaviour
{
    public TrailAppearance appearance = new TrailAppearance();
    // The strip that takes new points while emitting.
    protected TrailStrip currentStrip;
    // Strips that take no more points, drawn until their points expire.
    protected List<TrailStrip> releasedStrips;
    protected Transform ownTransform;
    // The emission switch: takes effect at the next Update.
    public bool emitEnabled;
    // Capacity of the strips made from now on.
    public int pointCapacity = 50;
    // The emission state last acted upon.
    protected bool emitState;

    // Shared by every trail component: the strips to draw this frame by material, the combined
    // meshes made for this frame's drawing, whether this frame's batches were made, and how many
    // components are awake.
    static Dictionary<Material, List<TrailStrip>> stripsByMaterial;
    static List<Mesh> batchMeshes;
    static bool batchedThisFrame;
    static int liveInstances;

    protected virtual void OnPointAdvanced(TrailPoint point, float deltaTime)
    {
    }

    protected virtual void OnPointCreated(TrailPoint point)
    {
    }

    protected virtual void Reset()
    {
        if (appearance == null)
            appearance = new TrailAppearance();
        appearance.colourOverAge = new Gradient();
        appearance.lifetime = 1.0f;
        appearance.widthOverAge = new AnimationCurve(new Keyframe(0.0f, 1.0f), new Keyframe(1.0f, 0.0f));
        pointCapacity = 50;
    }

    protected virtual void OnEmissionStarted()
    {
    }

    protected virtual void OnEmissionStopped()
    {
    }

    protected virtual void OnDestroy()
    {
        if (--liveInstances == 0)
        {
            DestroyBatchMeshes();
            batchMeshes = null;
            stripsByMaterial.Clear();
            stripsByMaterial = null;
        }
        if (currentStrip != null)
            currentStrip.Dispose();
        currentStrip = null;
        DisposeReleasedStrips();
    }

    protected virtual void Update()
    {
        if (batchedThisFrame)
        {
            batchedThisFrame = false;
            DestroyBatchMeshes();
        }
        // A component without a material fails here, every frame: the map takes no empty key.
        Material material = appearance.material;
        List<TrailStrip> toDraw;
        if (!stripsByMaterial.TryGetValue(material, out toDraw))
        {
            toDraw = new List<TrailStrip>();
            stripsByMaterial.Add(material, toDraw);
        }
        SyncEmission();
        float deltaTime = Time.deltaTime;
        if (currentStrip != null)
        {
            AdvancePoints(deltaTime, currentStrip);
            BuildStripMesh(currentStrip);
            toDraw.Add(currentStrip);
        }
        for (int i = releasedStrips.Count - 1; i >= 0; --i)
        {
            TrailStrip strip = releasedStrips[i];
            if (strip != null && CountLivePoints(strip) > 0)
            {
                AdvancePoints(deltaTime, strip);
                BuildStripMesh(strip);
                toDraw.Add(strip);
            }
            else
            {
                if (strip != null)
                    strip.Dispose();
                releasedStrips.RemoveAt(i);
            }
        }
    }

    // The first component to get here in a frame draws every material's strips as one mesh.
    protected virtual void LateUpdate()
    {
        if (batchedThisFrame)
            return;
        batchedThisFrame = true;
        foreach (KeyValuePair<Material, List<TrailStrip>> entry in stripsByMaterial)
        {
            List<TrailStrip> strips = entry.Value;
            CombineInstance[] elements = new CombineInstance[strips.Count];
            for (int i = 0; i < strips.Count; ++i)
            {
                elements[i].mesh = strips[i].mesh;
                elements[i].subMeshIndex = 0;
                elements[i].transform = Matrix4x4.identity;
            }
            Mesh batch = new Mesh();
            // Strip vertices are in world space already.
            batch.CombineMeshes(elements, true, false);
            batchMeshes.Add(batch);
            QueueBatchDraw(batch, entry.Key);
            strips.Clear();
        }
    }

    protected virtual void OnEnable()
    {
    }

    protected virtual void Awake()
    {
        if (++liveInstances == 1)
        {
            stripsByMaterial = new Dictionary<Material, List<TrailStrip>>();
            batchMeshes = new List<Mesh>();
        }
        currentStrip = new TrailStrip(pointCapacity);
        releasedStrips = new List<TrailStrip>();
        ownTransform = transform;
        emitState = emitEnabled;
    }

    void Start()
    {
        if (Application.isPlaying)
            ResetTrails(true);
    }

    // Discards every strip of this component and restarts emission in the given state.
    public void ResetTrails(bool emitOn)
    {
        if (currentStrip != null)
            currentStrip.Dispose();
        currentStrip = null;
        DisposeReleasedStrips();
        emitEnabled = emitOn;
        emitState = !emitOn;
        SyncEmission();
    }

    // Adds a finished straight strip between two points, its points `spacing` apart, as a
    // released strip: its points all age together, so it vanishes as a whole after one lifetime.
    public void SpawnStraightStrip(Vector3 from, Vector3 to, float spacing)
    {
        float length = Vector3.Distance(from, to);
        Vector3 direction = (to - from).normalized;
        RingBuffer<TrailPoint> points = new RingBuffer<TrailPoint>(pointCapacity);
        int sequence = 0;
        for (float s = 0.0f; s < length; s += spacing)
        {
            AddSpawnedPoint(points, sequence++, from + direction * s);
            if (spacing <= 0.0f)
                break;
        }
        AddSpawnedPoint(points, sequence, to);
        releasedStrips.Add(new TrailStrip(points, pointCapacity));
    }

    void AddSpawnedPoint(RingBuffer<TrailPoint> points, int sequence, Vector3 position)
    {
        TrailPoint point = new TrailPoint();
        point.sequence = sequence;
        point.position = position;
        points.Add(point);
        OnPointCreated(point);
    }

    // 1 for a current strip with a live point, plus the released strips.
    public int StripCount()
    {
        int current = currentStrip != null && CountLivePoints(currentStrip) > 0 ? 1 : 0;
        return current + releasedStrips.Count;
    }

    // Appends a point the caller made to the current strip (nothing while not emitting).
    protected void AppendPoint(TrailPoint point, Vector3 position)
    {
        if (currentStrip == null)
            return;
        RingBuffer<TrailPoint> points = currentStrip.points;
        TrailPoint newest = points.Count > 0 ? points[points.Count - 1] : null;
        point.position = position;
        point.sequence = newest == null ? 0 : newest.sequence + 1;
        OnPointCreated(point);
        point.pathLength = newest == null ? 0.0f : newest.pathLength + Vector3.Distance(newest.position, position);
        if (appearance.fixedFacing)
        {
            Vector3 facing = appearance.facingDirection.normalized;
            point.facing = appearance.facingInLocalSpace ? ownTransform.TransformDirection(facing) : facing;
        }
        points.Add(point);
    }

    protected void SyncEmission()
    {
        if (emitState == emitEnabled)
            return;
        emitState = emitEnabled;
        if (!emitState)
        {
            OnEmissionStopped();
            // An absent strip leaves an empty entry, which the next Update removes.
            releasedStrips.Add(currentStrip);
            currentStrip = null;
        }
        else
        {
            OnEmissionStarted();
            currentStrip = new TrailStrip(pointCapacity);
        }
    }

    protected void AdvancePoints(float deltaTime, TrailStrip strip)
    {
        foreach (TrailPoint point in strip.points)
        {
            point.Advance(deltaTime);
            OnPointAdvanced(point, deltaTime);
        }
    }

    // The component's emission state and every strip's points, for the state digest.
    internal ulong AddToDigest(ulong hash)
    {
        hash = ScriptUtilitiesState.AddCount(hash, (emitEnabled ? 1 : 0) | (emitState ? 2 : 0));
        hash = AddStrip(hash, currentStrip);
        if (releasedStrips != null)
        {
            hash = ScriptUtilitiesState.AddCount(hash, releasedStrips.Count);
            foreach (TrailStrip strip in releasedStrips)
                hash = AddStrip(hash, strip);
        }
        return hash;
    }

    static ulong AddStrip(ulong hash, TrailStrip strip)
    {
        if (strip == null || strip.points == null)
            return ScriptUtilitiesState.AddCount(hash, -1);
        hash = ScriptUtilitiesState.AddCount(hash, strip.points.Count);
        foreach (TrailPoint point in strip.points)
            hash = ScriptUtilitiesState.AddPoint(hash, point);
        return hash;
    }

    // What the distance emission of the components reads and calls.
    internal bool IsEmitting { get { return emitState; } }
    internal Vector3 OwnPosition { get { return ownTransform.position; } }

    internal void Append(TrailPoint point, Vector3 position)
    {
        AppendPoint(point, position);
    }

    protected bool IsPointLive(TrailPoint point)
    {
        return point.age < appearance.lifetime;
    }

    protected int CountLivePoints(TrailStrip strip)
    {
        int live = 0;
        foreach (TrailPoint point in strip.points)
            if (IsPointLive(point))
                ++live;
        return live;
    }

    // The strip's live points as a ribbon of quads in world space, facing the main camera (or
    // the fixed facing); the arrays' spare tail collapses onto the last vertex and index.
    protected void BuildStripMesh(TrailStrip strip)
    {
        Mesh mesh = strip.mesh;
        mesh.Clear(false);
        TrailAppearance look = appearance;
        Vector3 facing;
        if (look.fixedFacing)
        {
            facing = look.facingDirection.normalized;
        }
        else
        {
            Camera main = Camera.main;
            facing = main != null ? main.transform.forward : new Vector3(0.0f, 0.0f, 1.0f);
        }
        int n = CountLivePoints(strip);
        strip.livePointCount = n;
        if (n < 2)
            return;

        RingBuffer<TrailPoint> points = strip.points;
        Vector3[] vertices = strip.vertices;
        int j = 0;
        int newest = points.Count - 1;
        for (int i = 0; i <= newest; ++i)
        {
            TrailPoint p = points[i];
            // A point exactly at the end of its life is not counted, but is still written.
            if (p.age > look.lifetime)
                continue;
            float t = p.age / look.lifetime;
            if (look.fixedFacing && look.facingInLocalSpace)
                facing = p.facing;
            Vector3 along = i < newest ? (points[i + 1].position - p.position).normalized
                                       : (p.position - points[i - 1].position).normalized;
            Vector3 side = Vector3.Cross(along, facing).normalized;
            float byPlace = 1.0f - ((float)j / n) / 2.0f;
            Color colour = look.colourOverAge.Evaluate(look.colourAlongStrip ? byPlace : t);
            float halfWidth = look.widthOverAge.Evaluate(look.widthAlongStrip ? byPlace : t);
            vertices[j] = p.position + side * halfWidth;
            vertices[j + 1] = p.position - side * halfWidth;
            float u0, u1;
            if (look.textureRepeatLength <= 0.0f)
            {
                u0 = (float)j / (2 * n);
                u1 = (float)(j + 1) / (2 * n);
            }
            else
            {
                u0 = u1 = p.pathLength / look.textureRepeatLength;
            }
            strip.uvs[j] = new Vector2(u0, 0.0f);
            strip.uvs[j + 1] = new Vector2(u1, 1.0f);
            strip.normals[j] = strip.normals[j + 1] = facing;
            strip.colours[j] = strip.colours[j + 1] = colour;
            j += 2;
        }
        for (int k = j; k < vertices.Length; ++k)
            vertices[k] = vertices[j - 1];

        int[] indices = strip.indices;
        int written = 0;
        for (int k = 0; k < 2 * (n - 1); ++k)
        {
            if ((k & 1) == 0)
            {
                indices[written++] = k;
                indices[written++] = k + 1;
                indices[written++] = k + 2;
            }
            else
            {
                indices[written++] = k + 2;
                indices[written++] = k + 1;
                indices[written++] = k;
            }
        }
        for (int k = written; k < indices.Length; ++k)
            indices[k] = indices[written - 1];

        mesh.vertices = vertices;
        mesh.SetIndices(indices, MeshTopology.Triangles, 0);
        mesh.uv = strip.uvs;
        mesh.normals = strip.normals;
        mesh.colors = strip.colours;
    }

    protected void QueueBatchDraw(Mesh mesh, Material material)
    {
        Graphics.DrawMesh(mesh, Matrix4x4.identity, material, gameObject.layer);
    }

    void DisposeReleasedStrips()
    {
        if (releasedStrips == null)
            return;
        foreach (TrailStrip strip in releasedStrips)
            if (strip != null)
                strip.Dispose();
        releasedStrips.Clear();
    }

    static void DestroyBatchMeshes()
    {
        foreach (Mesh mesh in batchMeshes)
            DestroyMade(mesh);
        batchMeshes.Clear();
    }

    // Inside the editor at once (assets allowed), in the player at the end of the frame.
    internal static void DestroyMade(Object made)
    {
        if (Application.isEditor)
            Object.DestroyImmediate(made, true);
        else
            Object.Destroy(made);
    }
}
