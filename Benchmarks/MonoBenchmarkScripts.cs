namespace MonoBenchmarks
{
    public class Target
    {
        public void Empty() { }
        public static void EmptyStatic() { }
    }
}

namespace MonoBenchmarks
{
    // A script behaviour whose only callback is an empty Update.
    public class EmptyUpdate : OrbelEngine.MonoBehaviour
    {
        void Update() { }
    }
}

namespace MonoBenchmarks
{
    // A script behaviour whose coroutine yields null forever.
    public class Spinner : OrbelEngine.MonoBehaviour
    {
        public System.Collections.IEnumerator Spin()
        {
            for (;;)
                yield return null;
        }
    }
}

namespace MonoBenchmarks
{
    // A script behaviour with ten stored fields of the common kinds.
    public class TenFields : OrbelEngine.MonoBehaviour
    {
        public int count = 3;
        public float speed = 0.5f;
        public bool running = true;
        public OrbelEngine.Vector3 position = new OrbelEngine.Vector3(1f, 2f, 3f);
        public string label = "rider";
        public int lives = 9;
        public float turn = 2f;
        public double distance = 1000.0;
        public OrbelEngine.Color tint = new OrbelEngine.Color(1f, 0.5f, 0.25f, 1f);
        public byte level = 4;
    }

    // Script-side loops over engine calls, each run once per benchmark iteration.
    public static class EngineCallLoops
    {
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        static extern void Empty();

        public static float ReadDeltaTime(int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; i++)
                sum += OrbelEngine.Time.deltaTime;
            return sum;
        }

        public static int DrawRange(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; i++)
                sum += OrbelEngine.Random.Range(0, 100);
            return sum;
        }

        public static void CallEmpty(int count)
        {
            for (int i = 0; i < count; i++)
                Empty();
        }
    }
}

namespace MonoBenchmarks
{
    // An event of four listeners beside the same four listeners called as delegates; each run makes
    // a thousand calls of each.
    public class EventCalls
    {
        public const int kCalls = 1000;
        int m_Sum;
        readonly OrbelEngine.Events.OrbelEvent<int> m_IntEvent = new OrbelEngine.Events.OrbelEvent<int>();
        readonly OrbelEngine.Events.OrbelEvent<string> m_TextEvent = new OrbelEngine.Events.OrbelEvent<string>();
        readonly OrbelEngine.Events.EventAction<int>[] m_IntActions = new OrbelEngine.Events.EventAction<int>[4];
        readonly OrbelEngine.Events.EventAction<string>[] m_TextActions = new OrbelEngine.Events.EventAction<string>[4];
        readonly OrbelEngine.Events.OrbelEvent<int, string> m_PairEvent = new OrbelEngine.Events.OrbelEvent<int, string>();
        readonly OrbelEngine.Events.EventAction<int, string>[] m_PairActions = new OrbelEngine.Events.EventAction<int, string>[4];
        readonly OrbelEngine.Events.OrbelEvent<int, float, bool, string> m_FourEvent =
            new OrbelEngine.Events.OrbelEvent<int, float, bool, string>();
        readonly OrbelEngine.Events.EventAction<int, float, bool, string>[] m_FourActions =
            new OrbelEngine.Events.EventAction<int, float, bool, string>[4];

        public EventCalls()
        {
            for (int i = 0; i < 4; i++)
            {
                m_IntActions[i] = Add;
                m_TextActions[i] = Measure;
                m_IntEvent.AddListener(Add);
                m_TextEvent.AddListener(Measure);
                m_PairActions[i] = AddPair;
                m_PairEvent.AddListener(AddPair);
                m_FourActions[i] = AddFour;
                m_FourEvent.AddListener(AddFour);
            }
        }

        void Add(int value) { m_Sum += value; }
        void Measure(string value) { m_Sum += value.Length; }
        void AddPair(int value, string text) { m_Sum += value + text.Length; }
        void AddFour(int value, float scale, bool twice, string text) { m_Sum += twice ? value + text.Length : (int)scale; }

        public void IntEvent()
        {
            for (int i = 0; i < kCalls; i++)
                m_IntEvent.Invoke(i);
        }

        public void IntDelegates()
        {
            for (int i = 0; i < kCalls; i++)
                for (int a = 0; a < 4; a++)
                    m_IntActions[a](i);
        }

        public void TextEvent()
        {
            for (int i = 0; i < kCalls; i++)
                m_TextEvent.Invoke("rider");
        }

        public void TextDelegates()
        {
            for (int i = 0; i < kCalls; i++)
                for (int a = 0; a < 4; a++)
                    m_TextActions[a]("rider");
        }

        public void PairEvent()
        {
            for (int i = 0; i < kCalls; i++)
                m_PairEvent.Invoke(i, "rider");
        }

        public void PairDelegates()
        {
            for (int i = 0; i < kCalls; i++)
                for (int a = 0; a < 4; a++)
                    m_PairActions[a](i, "rider");
        }

        public void FourEvent()
        {
            for (int i = 0; i < kCalls; i++)
                m_FourEvent.Invoke(i, 0.5f, true, "rider");
        }

        public void FourDelegates()
        {
            for (int i = 0; i < kCalls; i++)
                for (int a = 0; a < 4; a++)
                    m_FourActions[a](i, 0.5f, true, "rider");
        }
    }
}

namespace MonoBenchmarks
{
    // Reads its own enabled flag through the binding, and calls an internal call that converts
    // nothing and does nothing, each a given number of times in a managed loop.
    public class EnabledReader : OrbelEngine.MonoBehaviour
    {
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        extern bool RawEmpty();

        public int ReadEnabled(int count)
        {
            int on = 0;
            for (int i = 0; i < count; ++i)
                if (enabled)
                    ++on;
            return on;
        }

        public int CallRawEmpty(int count)
        {
            int on = 0;
            for (int i = 0; i < count; ++i)
                if (RawEmpty())
                    ++on;
            return on;
        }
    }

    // Rays straight down from above each column of the physics query benchmark's field.
    public static class RayCaster
    {
        public const int Columns = 10;
        public const float Spacing = 2f;
        public const float Height = 20f;
        public const float Reach = 100f;

        static OrbelEngine.Vector3 Origin(int i)
        {
            return new OrbelEngine.Vector3((i % Columns) * Spacing - 9f, Height, ((i / Columns) % Columns) * Spacing - 9f);
        }

        // The closest hit of each ray; answers how many rays hit.
        public static int Raycasts(int count)
        {
            int hits = 0;
            OrbelEngine.RaycastHit hit;
            for (int i = 0; i < count; ++i)
                if (OrbelEngine.Physics.Raycast(Origin(i), OrbelEngine.Vector3.down, out hit, Reach))
                    ++hits;
            return hits;
        }

        // Every hit of each ray; answers their number.
        public static int RaycastAlls(int count)
        {
            int hits = 0;
            for (int i = 0; i < count; ++i)
                hits += OrbelEngine.Physics.RaycastAll(Origin(i), OrbelEngine.Vector3.down, Reach).Length;
            return hits;
        }
    }

    // Points over the 2D point benchmark's field of boxes: one a little off the centre of each.
    public static class PointProber
    {
        public const int Columns = 40;

        // Answers how many of the points fall in a collider.
        public static int Probes(int count)
        {
            int found = 0;
            for (int i = 0; i < count; ++i)
                if (OrbelEngine.Physics2D.OverlapPoint(new OrbelEngine.Vector2((i % Columns) + 0.1f, (i / Columns) + 0.2f)) != null)
                    ++found;
            return found;
        }
    }
}

namespace MonoBenchmarks
{
    // 100,000 managed objects hanging from one static field: a binary tree of nodes, every tenth
    // holding a marker, walked by the engine's liveness walk and by a plain reflection traversal.
    public class LivenessGraph
    {
        public class Marker { }

        public class Node
        {
            public Node left;
            public Node right;
            public object payload;
            public int index;
        }

        sealed class Identity : System.Collections.Generic.IEqualityComparer<object>
        {
            public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
            public int GetHashCode(object o) { return System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(o); }
        }

        static Node s_Root;

        public static void Build(int count)
        {
            Node[] nodes = new Node[count];
            for (int i = 0; i < count; i++)
                nodes[i] = new Node { index = i, payload = i % 10 == 0 ? new Marker() : null };
            for (int i = 0; i < count; i++)
            {
                if (2 * i + 1 < count)
                    nodes[i].left = nodes[2 * i + 1];
                if (2 * i + 2 < count)
                    nodes[i].right = nodes[2 * i + 2];
            }
            s_Root = nodes[0];
        }

        // The engine's walk from this assembly's statics: the number of markers reported.
        public static int Walk()
        {
            int reported = 0;
            OrbelEngineInternal.LivenessWalk walk = new OrbelEngineInternal.LivenessWalk(typeof(Marker), 100000,
                (entries, flagged, count) => reported += count);
            walk.FromStatics(new[] { typeof(LivenessGraph).Assembly });
            return reported;
        }

        // Every object once, by identity, through the reference fields reflection lists for its
        // class (looked up once per class): the markers counted.
        public static int PlainTraversal()
        {
            var fieldsOf = new System.Collections.Generic.Dictionary<System.Type, System.Reflection.FieldInfo[]>();
            var visited = new System.Collections.Generic.HashSet<object>(new Identity());
            var stack = new System.Collections.Generic.Stack<object>();
            int markers = 0;
            stack.Push(s_Root);
            visited.Add(s_Root);
            while (stack.Count > 0)
            {
                object o = stack.Pop();
                if (o is Marker)
                    markers++;
                System.Type type = o.GetType();
                System.Reflection.FieldInfo[] fields;
                if (!fieldsOf.TryGetValue(type, out fields))
                {
                    fields = System.Array.FindAll(type.GetFields(System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.Public |
                                                                 System.Reflection.BindingFlags.NonPublic),
                                                  f => !f.FieldType.IsValueType);
                    fieldsOf[type] = fields;
                }
                foreach (System.Reflection.FieldInfo field in fields)
                {
                    object value = field.GetValue(o);
                    if (value != null && visited.Add(value))
                        stack.Push(value);
                }
            }
            return markers;
        }
    }
}

namespace MonoBenchmarks
{
    // A script's round of pixel work on a texture: read, write back, upload.
    public static class TexturePixelLoops
    {
        public static void CopyAndApply(OrbelEngine.Texture2D texture)
        {
            OrbelEngine.Color32[] pixels = texture.GetPixels32();
            texture.SetPixels32(pixels);
            texture.Apply(false);
        }
    }
}

namespace MonoBenchmarks
{
    // A script's rebuild of a grid mesh from arrays it keeps: positions, uv and triangles.
    public static class MeshChannelLoops
    {
        static OrbelEngine.Vector3[] s_Vertices;
        static OrbelEngine.Vector2[] s_Uv;
        static int[] s_Triangles;

        // Vertex (x, y) at (x, y, 0) with uv (x, y) / (side - 1); two triangles a cell.
        public static void Prepare(int side)
        {
            s_Vertices = new OrbelEngine.Vector3[side * side];
            s_Uv = new OrbelEngine.Vector2[side * side];
            float last = side - 1;
            for (int y = 0; y < side; y++)
                for (int x = 0; x < side; x++)
                {
                    s_Vertices[y * side + x] = new OrbelEngine.Vector3(x, y, 0);
                    s_Uv[y * side + x] = new OrbelEngine.Vector2(x / last, y / last);
                }
            s_Triangles = new int[(side - 1) * (side - 1) * 6];
            int n = 0;
            for (int y = 0; y + 1 < side; y++)
                for (int x = 0; x + 1 < side; x++)
                {
                    int corner = y * side + x;
                    s_Triangles[n++] = corner;
                    s_Triangles[n++] = corner + side;
                    s_Triangles[n++] = corner + 1;
                    s_Triangles[n++] = corner + 1;
                    s_Triangles[n++] = corner + side;
                    s_Triangles[n++] = corner + side + 1;
                }
        }

        public static void SetChannels(OrbelEngine.Mesh mesh)
        {
            mesh.vertices = s_Vertices;
            mesh.uv = s_Uv;
            mesh.triangles = s_Triangles;
        }
    }
}

namespace MonoBenchmarks
{
    // The front end's start-up batching: every mesh object under a root combined.
    public static class StaticBatchLoops
    {
        public static void Combine(OrbelEngine.GameObject root)
        {
            OrbelEngine.StaticBatchingUtility.Combine(root);
        }
    }
}

namespace MonoBenchmarks
{
    // A script converting a row of world points to screen points with one camera.
    public static class CameraPointLoops
    {
        static OrbelEngine.Vector3[] s_Points;

        // Points spread over the view of a camera at the origin looking down +z.
        public static void Prepare(int count)
        {
            s_Points = new OrbelEngine.Vector3[count];
            for (int i = 0; i < count; i++)
                s_Points[i] = new OrbelEngine.Vector3((i % 21) - 10, (i % 13) - 6, 5 + i % 40);
        }

        public static float ToScreen(OrbelEngine.Camera camera)
        {
            float sum = 0;
            for (int i = 0; i < s_Points.Length; i++)
                sum += camera.WorldToScreenPoint(s_Points[i]).x;
            return sum;
        }
    }
}

namespace MonoBenchmarks
{
    // The light feeder's frame: the point lights on the default layer and four values of each.
    public static class LightFeederLoops
    {
        public static float Feed()
        {
            float sum = 0;
            OrbelEngine.Light[] lights = OrbelEngine.Light.GetLights(OrbelEngine.LightType.Point, 0);
            for (int i = 0; i < lights.Length; i++)
            {
                OrbelEngine.Light light = lights[i];
                OrbelEngine.Color color = light.color;
                sum += (float)light.type + color.r + color.g + color.b + light.intensity + light.range;
            }
            return sum;
        }
    }
}

namespace MonoBenchmarks
{
    // A script drawing a row of small quads one GL.Begin / End at a time, as image effects draw
    // their quads, with the pass and matrices the caller set.
    public static class GLQuadLoops
    {
        public static void DrawQuads(int count)
        {
            for (int i = 0; i < count; i++)
            {
                float x = (i % 32) / 32.0f, y = (i / 32 % 32) / 32.0f;
                OrbelEngine.GL.Begin(7);
                OrbelEngine.GL.Vertex3(x, y, 0.1f);
                OrbelEngine.GL.Vertex3(x, y + 0.03f, 0.1f);
                OrbelEngine.GL.Vertex3(x + 0.03f, y + 0.03f, 0.1f);
                OrbelEngine.GL.Vertex3(x + 0.03f, y, 0.1f);
                OrbelEngine.GL.End();
            }
        }
    }
}

namespace MonoBenchmarks
{
    // A script's round trip of particle records it keeps: all set, then all read back.
    public static class ParticleRecordLoops
    {
        static OrbelEngine.ParticleSystem.Particle[] s_Records;
        static OrbelEngine.ParticleSystem.Particle[] s_Read;

        // Particle i at (i mod 100, i div 100, 0), moving up, white, seed i, five seconds of life.
        public static void Prepare(int count)
        {
            s_Records = new OrbelEngine.ParticleSystem.Particle[count];
            s_Read = new OrbelEngine.ParticleSystem.Particle[count];
            for (int i = 0; i < count; i++)
            {
                var p = new OrbelEngine.ParticleSystem.Particle();
                p.position = new OrbelEngine.Vector3(i % 100, i / 100, 0);
                p.velocity = new OrbelEngine.Vector3(0, 1, 0);
                p.size = 1;
                p.color = new OrbelEngine.Color32(255, 255, 255, 255);
                p.randomSeed = (uint)i;
                p.lifetime = 5;
                p.startLifetime = 5;
                s_Records[i] = p;
            }
        }

        public static int RoundTrip(OrbelEngine.ParticleSystem system)
        {
            system.SetParticles(s_Records, s_Records.Length);
            return system.GetParticles(s_Read);
        }
    }
}

namespace MonoBenchmarks
{
    // A script steering one agent and casting rays over the scene's navigation mesh.
    public static class NavigationLoops
    {
        static OrbelEngine.Vector3[] s_Points;

        // Destinations and ray ends along the benchmark's strip (x -45 to 44, z -4 to 4).
        public static void Prepare(int count)
        {
            s_Points = new OrbelEngine.Vector3[count];
            for (int i = 0; i < count; i++)
                s_Points[i] = new OrbelEngine.Vector3((i % 90) - 45, 0, (i % 9) - 4);
        }

        public static int Destinations(OrbelEngine.NavMeshAgent agent)
        {
            int set = 0;
            for (int i = 0; i < s_Points.Length; i++)
                if (agent.SetDestination(s_Points[i]))
                    set++;
            return set;
        }

        public static float Rays()
        {
            float sum = 0;
            OrbelEngine.NavMeshHit hit;
            for (int i = 0; i < s_Points.Length; i++)
            {
                OrbelEngine.NavMesh.Raycast(OrbelEngine.Vector3.zero, s_Points[i], out hit, -1);
                sum += hit.distance;
            }
            return sum;
        }
    }

    // A script setting one animator float parameter by its ID in a loop, beside an internal
    // call taking the same arguments that does nothing.
    public static class AnimatorParameterLoops
    {
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        static extern void RawEmpty(OrbelEngine.Animator animator, int id, float value);

        public static void SetByID(OrbelEngine.Animator animator, int count)
        {
            int id = OrbelEngine.Animator.StringToHash("Speed");
            for (int i = 0; i < count; ++i)
                animator.SetFloat(id, i);
        }

        public static void CallRawEmpty(OrbelEngine.Animator animator, int count)
        {
            int id = OrbelEngine.Animator.StringToHash("Speed");
            for (int i = 0; i < count; ++i)
                RawEmpty(animator, id, i);
        }
    }
}
