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
    // and the baseline, one mesh filled with the same quads from kept arrays.
    public static class WidgetLoops
    {
        static UIPanel s_Panel;
        static BenchQuad[] s_Quads;
        static Mesh s_Mesh;
        static Vector3[] s_Vertices;
        static Vector2[] s_Uvs;
        static Color32[] s_Colors;
        static int[] s_Triangles;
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

        // Every widget moved by one unit, to and fro, then the late update.
        public static int MoveAndLateUpdate()
        {
            float dx = (++s_Step & 1) != 0 ? 1 : -1;
            for (int i = 0; i < s_Quads.Length; ++i)
            {
                Transform t = s_Quads[i].GetOwnTransform();
                Vector3 p = t.localPosition;
                p.x += dx;
                t.localPosition = p;
            }
            return LateUpdate();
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
}
