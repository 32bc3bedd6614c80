using OrbelEngine;

namespace WidgetBenchmarks
{
    // A widget drawing one quad over its rectangle in its colour, with the material it is given.
    public class BenchQuad : UIWidget
    {
        public Material material;

        public override Material GetMaterial() { return material; }

        public override void EmitGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors)
        {
            Vector3[] c = GetLocalRectCorners();
            Color32 tint = color;
            for (int i = 0; i < 4; ++i)
            {
                vertices.Add(c[i]);
                colors.Add(tint);
            }
            uvs.Add(new Vector2(0, 0));
            uvs.Add(new Vector2(0, 1));
            uvs.Add(new Vector2(1, 1));
            uvs.Add(new Vector2(1, 0));
        }
    }

    // One panel with its widgets on a grid, all of one material, updated as its late update does;
    // beside the same work in plain C# over arrays: each widget's position read and compared with
    // the one its quad was last written for (the panel's dirty tracking), the quads of the moved
    // ones written into kept arrays, and one mesh set from them when any moved. And the floor
    // alone: one mesh set from the kept arrays.
    public static class WidgetLoops
    {
        static UIPanel s_Panel;
        static BenchQuad[] s_Quads;
        static Mesh s_Mesh;
        static Vector3[] s_Vertices;
        static Vector2[] s_Uvs;
        static Color32[] s_Colors;
        static int[] s_Triangles;
        static Transform[] s_Transforms;
        static Vector3[] s_Written;
        static int s_Step;

        public static void Build(Material material, int count)
        {
            if (s_Panel != null)
                Object.DestroyImmediate(s_Panel.gameObject);
            GameObject holder = new GameObject("Panel");
            s_Panel = holder.AddComponent<UIPanel>();
            s_Panel.Start();
            s_Quads = new BenchQuad[count];
            for (int i = 0; i < count; ++i)
            {
                GameObject child = new GameObject("Quad");
                child.transform.parent = holder.transform;
                child.transform.localPosition = new Vector3((i % 40) * 12, (i / 40) * 12, 0);
                BenchQuad quad = child.AddComponent<BenchQuad>();
                quad.material = material;
                quad.width = 10;
                quad.height = 10;
                quad.Start();
                s_Quads[i] = quad;
            }
            LateUpdate();

            s_Transforms = new Transform[count];
            s_Written = new Vector3[count];
            for (int i = 0; i < count; ++i)
            {
                s_Transforms[i] = s_Quads[i].transform;
                s_Written[i] = s_Transforms[i].localPosition;
            }
            s_Mesh = new Mesh();
            s_Vertices = new Vector3[count * 4];
            s_Uvs = new Vector2[count * 4];
            s_Colors = new Color32[count * 4];
            s_Triangles = new int[count * 6];
            for (int i = 0; i < count; ++i)
            {
                float x = (i % 40) * 12, y = (i / 40) * 12;
                int v = i * 4;
                s_Vertices[v] = new Vector3(x - 5, y - 5, 0);
                s_Vertices[v + 1] = new Vector3(x - 5, y + 5, 0);
                s_Vertices[v + 2] = new Vector3(x + 5, y + 5, 0);
                s_Vertices[v + 3] = new Vector3(x + 5, y - 5, 0);
                s_Uvs[v] = new Vector2(0, 0);
                s_Uvs[v + 1] = new Vector2(0, 1);
                s_Uvs[v + 2] = new Vector2(1, 1);
                s_Uvs[v + 3] = new Vector2(1, 0);
                for (int k = 0; k < 4; ++k)
                    s_Colors[v + k] = new Color32(255, 255, 255, 255);
                int t = i * 6;
                s_Triangles[t] = v;
                s_Triangles[t + 1] = v + 1;
                s_Triangles[t + 2] = v + 2;
                s_Triangles[t + 3] = v + 2;
                s_Triangles[t + 4] = v + 3;
                s_Triangles[t + 5] = v;
            }
        }

        // The panel's late update: its widgets and then its batches.
        public static int LateUpdate()
        {
            s_Panel.UpdatePanel();
            s_Panel.UpdateBatches();
            return s_Panel.batches.count;
        }

        // Every widget moved to the next of five places along x from its place on the grid. Each
        // call's place differs from the two calls before, so when the two sides take turns, each
        // finds every widget moved from where it last drew it and draws it again.
        static void MoveAll()
        {
            float offset = ++s_Step % 5;
            for (int i = 0; i < s_Quads.Length; ++i)
            {
                Transform t = s_Quads[i].GetOwnTransform();
                Vector3 p = t.localPosition;
                p.x = (i % 40) * 12 + offset;
                t.localPosition = p;
            }
        }

        // Every widget moved, then the late update.
        public static int MoveAndLateUpdate()
        {
            MoveAll();
            return LateUpdate();
        }

        // The panel's work over arrays: the quads of the widgets whose position changed since
        // their quad was written are written again (a 10 x 10 rectangle about the position), and
        // the mesh is set when any was. Returns the number of meshes set (0 when nothing moved).
        public static int UpdateOverArrays()
        {
            int dirty = 0;
            for (int i = 0; i < s_Transforms.Length; ++i)
            {
                Vector3 p = s_Transforms[i].localPosition;
                if (p == s_Written[i])
                    continue;
                s_Written[i] = p;
                int v = i * 4;
                s_Vertices[v] = new Vector3(p.x - 5, p.y - 5, p.z);
                s_Vertices[v + 1] = new Vector3(p.x - 5, p.y + 5, p.z);
                s_Vertices[v + 2] = new Vector3(p.x + 5, p.y + 5, p.z);
                s_Vertices[v + 3] = new Vector3(p.x + 5, p.y - 5, p.z);
                ++dirty;
            }
            if (dirty == 0)
                return 0;
            FillMesh();
            return 1;
        }

        // Every widget moved as MoveAndLateUpdate moves them, then the work over arrays.
        public static int MoveAndUpdateOverArrays()
        {
            MoveAll();
            return UpdateOverArrays();
        }

        public static int FillMesh()
        {
            s_Mesh.Clear();
            s_Mesh.vertices = s_Vertices;
            s_Mesh.uv = s_Uvs;
            s_Mesh.colors32 = s_Colors;
            s_Mesh.triangles = s_Triangles;
            return s_Mesh.vertexCount;
        }
    }

    // An event camera over a panel of 50 widgets with fitted trigger boxes, and the 10 touch
    // positions cast each frame: through the event camera, and as the same rays given to the
    // physics alone.
    public static class EventCameraLoops
    {
        const int kWidgets = 50;
        const int kTouches = 10;
        // The 2D scene's layer, which only its camera draws.
        const int k2DLayer = 8;
        static Vector3[] s_Touches;
        static Ray[] s_Rays;
        static Camera s_Camera;
        static UICamera s_Events;
        static UICamera s_Events2D;

        // A 960 x 640 screen: the camera shows one world unit a pixel around the origin; the
        // widgets are 40 x 40 on a 10 x 5 grid, 60 pixels apart, the touches on every fifth one.
        // The same scene twice: with 3D trigger boxes under a camera that casts by widget depth,
        // and on a layer of its own with 2D boxes under a camera of the 2D by-depth mode.
        public static void Build(Material material)
        {
            s_Events = BuildScene(material, UIHitMode.WidgetsByDepth, 0);
            s_Events2D = BuildScene(material, UIHitMode.Widgets2DByDepth, k2DLayer);
            s_Camera = s_Events.GetOwnCamera();
            s_Touches = new Vector3[kTouches];
            s_Rays = new Ray[kTouches];
            for (int t = 0; t < kTouches; ++t)
            {
                int w = t * 5;
                s_Touches[t] = new Vector3(480 + (w % 10) * 60 - 270, 320 + (w / 10) * 60 - 120, 0);
                s_Rays[t] = s_Camera.ScreenPointToRay(s_Touches[t]);
            }
        }

        static UICamera BuildScene(Material material, UIHitMode mode, int layer)
        {
            GameObject eye = new GameObject("Event Camera");
            eye.transform.position = new Vector3(0, 0, -100);
            Camera camera = eye.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = 320;
            camera.nearClipPlane = 1;
            camera.farClipPlane = 200;
            camera.cullingMask = 1 << layer;
            UICamera events = eye.AddComponent<UICamera>();
            events.hitMode = mode;
            GameObject holder = new GameObject("Panel");
            holder.layer = layer;
            UIPanel panel = holder.AddComponent<UIPanel>();
            panel.Start();
            for (int i = 0; i < kWidgets; ++i)
            {
                GameObject child = new GameObject("Widget");
                child.layer = layer;
                child.transform.parent = holder.transform;
                child.transform.localPosition = new Vector3((i % 10) * 60 - 270, (i / 10) * 60 - 120, 0);
                BenchQuad quad = child.AddComponent<BenchQuad>();
                quad.material = material;
                quad.width = 40;
                quad.height = 40;
                quad.depth = i;
                quad.Start();
                // The layer's event camera decides between a 3D and a 2D box.
                UIToolbox.EnsureWidgetCollider(child);
            }
            panel.LateUpdate();
            return events;
        }

        // Only the chosen scene's event camera casts.
        static void Select(UICamera events)
        {
            if (events.enabled)
                return;
            s_Events.enabled = events == s_Events;
            s_Events2D.enabled = events == s_Events2D;
        }

        // The widgets the frame's touches found (10 when every touch hit its widget).
        static int Cast(UICamera events)
        {
            Select(events);
            int found = 0;
            for (int t = 0; t < kTouches; ++t)
                if (UICamera.CastPointer(s_Touches[t]) && UICamera.rayHitObject != null)
                    ++found;
            return found;
        }

        public static int CastTouches()
        {
            return Cast(s_Events);
        }

        public static int CastTouches2D()
        {
            return Cast(s_Events2D);
        }

        public static int RaycastAllAlone()
        {
            int hits = 0;
            float distance = s_Camera.farClipPlane - s_Camera.nearClipPlane;
            int mask = s_Camera.cullingMask;
            for (int t = 0; t < kTouches; ++t)
                hits += Physics.RaycastAll(s_Rays[t], distance, mask).Length;
            return hits;
        }

        // The 2D mode's query alone: every collider at each touch's point on the plane z = 0.
        public static int OverlapPointAllAlone()
        {
            int hits = 0;
            int mask = 1 << k2DLayer;
            for (int t = 0; t < kTouches; ++t)
            {
                Vector3 p = s_Rays[t].origin;
                hits += Physics2D.OverlapPointAll(new Vector2(p.x, p.y), mask).Length;
            }
            return hits;
        }
    }

    // An image widget with a fixed 64 x 64 image rectangle and a border, no texture needed by the
    // sliced and filled builders.
    public class BenchImage : UIQuadSpriteBase
    {
        public Vector4 border;

        public override Vector4 GetBorder() { return border; }

        public override void EmitGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors)
        {
            FillQuads(vertices, uvs, colors, new Rect(0, 0, 1, 1), new Rect(0.125f, 0.125f, 0.75f, 0.75f));
        }
    }

    // 1,000 image widgets, every other one sliced (9 quads) and the rest a full radial fill at 0.3
    // (2 quads), filled into one set of lists; beside the same quads appended to the lists from
    // arrays kept from one fill, the least the appending itself costs.
    public static class ImageFillLoops
    {
        static BenchImage[] s_Images;
        static readonly BetterList<Vector3> s_Vertices = new BetterList<Vector3>();
        static readonly BetterList<Vector2> s_Uvs = new BetterList<Vector2>();
        static readonly BetterList<Color32> s_Colors = new BetterList<Color32>();
        static Vector3[] s_KeptVertices;
        static Vector2[] s_KeptUvs;
        static Color32[] s_KeptColors;

        public static void Build(int count)
        {
            s_Images = new BenchImage[count];
            for (int i = 0; i < count; ++i)
            {
                BenchImage image = new GameObject("Image").AddComponent<BenchImage>();
                image.width = 100;
                image.height = 60;
                image.border = new Vector4(8, 8, 8, 8);
                if ((i & 1) == 0)
                    image.drawMode = UIQuadDrawMode.Sliced;
                else
                {
                    image.drawMode = UIQuadDrawMode.Filled;
                    image.fillPattern = UIQuadFillPattern.FullRadial;
                    image.fillFraction = 0.3f;
                }
                s_Images[i] = image;
            }
            int n = FillAll();
            s_KeptVertices = new Vector3[n];
            s_KeptUvs = new Vector2[n];
            s_KeptColors = new Color32[n];
            for (int k = 0; k < n; ++k)
            {
                s_KeptVertices[k] = s_Vertices[k];
                s_KeptUvs[k] = s_Uvs[k];
                s_KeptColors[k] = s_Colors[k];
            }
        }

        static void ClearLists()
        {
            s_Vertices.Clear();
            s_Uvs.Clear();
            s_Colors.Clear();
        }

        public static int FillAll()
        {
            ClearLists();
            for (int i = 0; i < s_Images.Length; ++i)
                s_Images[i].EmitGeometry(s_Vertices, s_Uvs, s_Colors);
            return s_Vertices.count;
        }

        public static int AppendByHand()
        {
            ClearLists();
            for (int k = 0; k < s_KeptVertices.Length; ++k)
            {
                s_Vertices.Add(s_KeptVertices[k]);
                s_Uvs.Add(s_KeptUvs[k]);
                s_Colors.Add(s_KeptColors[k]);
            }
            return s_Vertices.count;
        }
    }

    // A paste of `count` characters of words, apostrophes, doubled spaces and digits into an
    // empty text input under the name filter (room for all of them), beside the same name rule
    // run by hand over the characters into a char array.
    public static class PasteLoops
    {
        static UITextInput s_Input;
        static string s_Pasted;
        static char[] s_Out;

        public static int Build(Material material, int count)
        {
            string[] pieces = { "ride ", "o'neil ", "  the", " hill", "x9 ", "JUMP", "'a ", "b'c" };
            var text = new System.Text.StringBuilder(count + 16);
            for (int i = 0; text.Length < count; ++i)
                text.Append(pieces[i % pieces.Length]);
            text.Length = count;
            s_Pasted = text.ToString();
            s_Out = new char[count];
            s_Input = new GameObject("Pasted into").AddComponent<UITextInput>();
            s_Input.inputFilter = UIInputFilter.PersonName;
            s_Input.maxLength = count + 1;
            return count;
        }

        public static int Paste()
        {
            s_Input.SetValue("");
            s_Input.InsertText(s_Pasted);
            return s_Input.value.Length;
        }

        public static int PasteByHand()
        {
            string p = s_Pasted;
            char[] kept = s_Out;
            int n = 0;
            bool apostrophe = false;
            for (int i = 0; i < p.Length; ++i)
            {
                char c = p[i];
                char last = n > 0 ? kept[n - 1] : ' ';
                char next = n > 0 ? last : '\n';
                bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
                char k = (char)0;
                if (lower)
                    k = last == ' ' ? (char)(c - 'a' + 'A') : c;
                else if (upper)
                    k = last != ' ' && last != '\'' ? (char)(c - 'A' + 'a') : c;
                else if (c == '\'')
                    k = last != ' ' && last != '\'' && next != '\'' && !apostrophe ? c : (char)0;
                else if (c == ' ')
                    k = last != ' ' && last != '\'' && next != ' ' && next != '\'' ? c : (char)0;
                if (k == 0)
                    continue;
                if (k == '\'')
                    apostrophe = true;
                kept[n++] = k;
            }
            return n;
        }
    }
}
