using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // A widget that draws one quad over its rectangle in its colour, with a material (and so a
    // texture and shader) the test chooses.
    public class TestQuad : UIWidget
    {
        public Material material;
        public Texture texture;
        public Shader shader;
        public int fills;

        public override Material GetMaterial() { return material; }
        public override Texture GetMainTexture() { return texture != null ? texture : base.GetMainTexture(); }
        public override Shader GetShader() { return shader != null ? shader : base.GetShader(); }

        public override void EmitGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors)
        {
            ++fills;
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

    // Each test runs on the player loop with the stepped clock and the start-up screen; what it
    // made is destroyed after it. The toolkit's shaders are compiled from the data builder's
    // sources once and found by name, as the player finds the always-included ones.
    public class ToolkitScene
    {
        readonly List<OrbelEngine.Object> m_Made = new List<OrbelEngine.Object>();
        static Dictionary<string, Shader> s_Shaders;
        protected static Material s_White;

        public static readonly string[] kShaderFiles =
        {
            "Unlit-Transparent-Colored.shader", "Unlit-Transparent-Colored-1.shader", "Unlit-Transparent-Colored-2.shader",
            "Unlit-Transparent-Colored-3.shader", "Unlit-Transparent-Colored-4.shader", "Unlit-Transparent-Colored-SoftClip.shader",
        };

        public static Shader ToolkitShader(string name)
        {
            RegisterShaders();
            return s_Shaders[name];
        }

        static void RegisterShaders()
        {
            if (s_Shaders != null)
                return;
            s_Shaders = new Dictionary<string, Shader>();
            foreach (string file in kShaderFiles)
            {
                var holder = new Material(NativeDrawing.ToolkitShaderSource(file));
                Shader shader = holder.shader;
                OrbelEngine.Object.DontDestroyOnLoad(shader);
                NativeMaterials.RegisterShader(shader, shader.name);
                s_Shaders[shader.name] = shader;
            }
            s_White = new Material(ToolkitShader(ToolkitTexts.DefaultShader));
            s_White.name = "White";
        }

        [SetUp]
        public void StartScene()
        {
            RegisterShaders();
            NativePlayer.Begin();
            NativeScreen.Reset();
        }

        [TearDown]
        public void EndScene()
        {
            for (int i = m_Made.Count - 1; i >= 0; --i)
                if (m_Made[i] != null)
                    OrbelEngine.Object.DestroyImmediate(m_Made[i]);
            m_Made.Clear();
            // The batches a test left, in use or pooled, go with it.
            foreach (BetterList<UIDrawBatch> batches in new[] { UIDrawBatch.GetActiveBatches(), UIDrawBatch.GetInactiveBatches() })
            {
                for (int i = 0; i < batches.count; ++i)
                    if (batches[i] != null)
                        OrbelEngine.Object.DestroyImmediate(batches[i].gameObject);
                batches.Clear();
            }
            NativeScreen.Reset();
            NativePlayer.End();
        }

        protected T Keep<T>(T made) where T : OrbelEngine.Object
        {
            m_Made.Add(made);
            return made;
        }

        protected GameObject Make(string name)
        {
            return Keep(new GameObject(name));
        }

        protected GameObject Make(string name, GameObject parent)
        {
            GameObject made = Make(name);
            made.transform.parent = parent.transform;
            made.layer = parent.layer;
            return made;
        }

        // A material of its own on the plain widget shader.
        protected Material MakeMaterial(string name)
        {
            var material = Keep(new Material(ToolkitShader(ToolkitTexts.DefaultShader)));
            material.name = name;
            return material;
        }

        // A material of its own on the plain widget shader with an opaque white texture.
        protected Material MakeWhiteMaterial(string name)
        {
            var white = Keep(new Texture2D(2, 2, TextureFormat.ARGB32, false));
            var opaque = new Color32(255, 255, 255, 255);
            white.SetPixels32(new[] { opaque, opaque, opaque, opaque });
            white.Apply();
            Material material = MakeMaterial(name);
            material.mainTexture = white;
            return material;
        }

        protected static void Frame()
        {
            NativePlayer.Step(1);
        }

        // A panel on its own object at the scene root (no camera, no screen root).
        protected UIPanel MakePanel(string name)
        {
            return Make(name).AddComponent<UIPanel>();
        }

        // A screen root of size units over a size-pixel render target, so one unit is one pixel
        // and unit (0, 0) is the target's centre, its camera (cleared black, drawing only the
        // layer, rendered by the test) and a panel under it.
        protected UIPanel MakeDrawnPanel(int size, int layer, out Camera cam, out RenderTexture target)
        {
            Assert.AreNotEqual(0, NativeScreen.DeviceLevel(), "this test runs on a device");
            GameObject rootObject = Make("Root");
            rootObject.layer = layer;
            UIScreenRoot root = rootObject.AddComponent<UIScreenRoot>();
            root.scaling = UIRootScaling.DesignHeight;
            root.designHeight = size;

            target = Keep(new RenderTexture(size, size, 16));
            cam = Make("Camera", rootObject).AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 1.0f;
            cam.nearClipPlane = -10.0f;
            cam.farClipPlane = 10.0f;
            cam.clearFlags = CameraClearFlags.SolidColor;
            cam.backgroundColor = Color.black;
            cam.cullingMask = 1 << layer;
            cam.targetTexture = target;
            cam.enabled = false;
            cam.gameObject.AddComponent<UICamera>();
            return Make("Panel", rootObject).AddComponent<UIPanel>();
        }

        // An object under the test's own panel (made on first use), so that a widget started by a
        // frame finds that panel instead of making a UI root the test would leave behind.
        protected GameObject MakeInPanel(string name)
        {
            if (m_Panel == null)
                m_Panel = MakePanel("Test Panel");
            return Make(name, m_Panel.gameObject);
        }

        UIPanel m_Panel;

        protected TestQuad MakeQuad(string name, GameObject parent, int depth, Material material)
        {
            TestQuad quad = Make(name, parent).AddComponent<TestQuad>();
            quad.depth = depth;
            quad.material = material;
            return quad;
        }

        protected static MeshTestSupport.Logged Log(Action action)
        {
            return MeshTestSupport.Log(action);
        }
    }
}
