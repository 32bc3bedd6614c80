using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace ScriptUtilities.Tests
{
    // An effect on the image-effect base whose pass tints the picture, for the base's support
    // rules: its PrepareResources follows the contract every such effect follows.
    public class ProbeEffect : ImageEffectBase
    {
        public Shader shader;
        public Material material;
        public bool needDepth;
        public bool needHdr;

        public override bool PrepareResources()
        {
            VerifySupport(needDepth, needHdr);
            material = EnsureSupportedMaterial(shader, material);
            return FinishPreparation();
        }

        public void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            if (!PrepareResources())
            {
                CopyUnchanged(source, destination);
                return;
            }
            Graphics.Blit(source, destination, material);
        }
    }

    // Pictures for the image effects: sources filled with known colours, read back after an effect
    // drew them, and fixture shaders written from fragment bodies.
    public class EffectScene : UtilitiesScene
    {
        public const float kTolerance = 3.5f / 255;

        // The engine's copy shader, registered once under its name and kept for the process: the
        // plain blits the effects make draw with it.
        static Material s_BlitCopy;

        [SetUp]
        public void RegisterBlitCopy()
        {
            if (s_BlitCopy != null)
                return;
            s_BlitCopy = new Material(NativeDrawing.BuiltinShaderSource("BlitCopy.shader"));
            NativeMaterials.RegisterShader(s_BlitCopy.shader, "Hidden/BlitCopy");
        }

        [TearDown]
        public void GiveCapsBack()
        {
            NativeCameras.RestoreCaps();
            RenderTexture.active = null;
        }

        // A render texture of the size, its left half (x below half the width) one colour and its
        // right half another.
        protected RenderTexture Picture(int width, int height, Color left, Color right)
        {
            RenderTexture target = Keep(new RenderTexture(width, height, 0));
            var pixels = new Texture2D(width, height, TextureFormat.ARGB32, false);
            pixels.filterMode = FilterMode.Point;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels.SetPixel(x, y, x < width / 2 ? left : right);
            pixels.Apply();
            Graphics.Blit(pixels, target);
            Object.DestroyImmediate(pixels);
            return target;
        }

        protected RenderTexture Picture(int width, int height, Color colour)
        {
            return Picture(width, height, colour, colour);
        }

        protected RenderTexture Target(int width, int height)
        {
            return Keep(new RenderTexture(width, height, 0));
        }

        protected Texture2D Flat(int width, int height, Color colour)
        {
            var texture = Keep(new Texture2D(width, height, TextureFormat.ARGB32, false));
            var pixels = new Color[width * height];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = colour;
            texture.SetPixels(pixels);
            texture.Apply();
            return texture;
        }

        // Whether the pool holds a free temporary of the size (taking one reuses it).
        protected static bool PoolHolds(int width, int height)
        {
            return PoolHolds(width, height, RenderTextureFormat.Default);
        }

        protected static bool PoolHolds(int width, int height, RenderTextureFormat format)
        {
            int free = NativeCameras.FreeTemporaryCount();
            RenderTexture taken = RenderTexture.GetTemporary(width, height, 0, format);
            bool reused = NativeCameras.FreeTemporaryCount() == free - 1;
            RenderTexture.ReleaseTemporary(taken);
            return reused;
        }

        protected static Color At(RenderTexture target, int x, int y)
        {
            Color32[] pixels = RendererTestSupport.ReadBack(target);
            return pixels[y * target.width + x];
        }

        protected static void Near(Color expected, Color actual, string what)
        {
            string seen = what + ": " + actual + ", expected " + expected;
            Assert.AreEqual(expected.r, actual.r, kTolerance, seen);
            Assert.AreEqual(expected.g, actual.g, kTolerance, seen);
            Assert.AreEqual(expected.b, actual.b, kTolerance, seen);
        }

        // Every pixel of the target near the colour.
        protected static void AllNear(RenderTexture target, Color expected, string what)
        {
            Color32[] pixels = RendererTestSupport.ReadBack(target);
            for (int i = 0; i < pixels.Length; ++i)
                Near(expected, pixels[i], what + " at " + (i % target.width) + ", " + (i / target.width));
        }

        // The data builder's shader of the image effects by file name.
        protected Shader EffectShader(string file)
        {
            Material holder = Keep(new Material(NativeDrawing.ImageEffectShaderSource(file)));
            return Keep(holder.shader);
        }

        // A fixture shader with one pass per fragment body (GLSL 100, reading "uv", "uv1" (the
        // second texture unit's coordinates) and "_MainTex",
        // writing gl_FragColor); the ES 3.0 text follows from it. A body starting with "+" draws
        // with additive blending.
        protected Shader FixtureShader(string name, params string[] bodies)
        {
            return FixtureShaderWith(name, "", bodies);
        }

        // The same with uniform declarations of its own before the fragment program.
        protected Shader FixtureShaderWith(string name, string uniforms, params string[] bodies)
        {
            var text = new System.Text.StringBuilder();
            text.Append("Shader \"" + name + "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader {\n");
            foreach (string passBody in bodies)
            {
                bool additive = passBody.StartsWith("+");
                string body = additive ? passBody.Substring(1) : passBody;
                text.Append("Pass { ZTest Always Cull Off ZWrite Off\n");
                if (additive)
                    text.Append("Blend One One\n");
                text.Append("Fog { Mode Off }\nProgram \"vp\" {\n");
                text.Append(SubProgram("gles ", uniforms, body, false));
                text.Append(SubProgram("gles3 ", uniforms, body, true));
                text.Append("}\nProgram \"fp\" { SubProgram \"gles \" { Keywords { } \"!!GLES\" } SubProgram \"gles3 \" { Keywords { } \"!!GLES3\" } }\n}\n");
            }
            text.Append("} Fallback Off }\n");
            Material holder = Keep(new Material(text.ToString()));
            return Keep(holder.shader);
        }

        static string SubProgram(string name, string uniforms, string body, bool es3)
        {
            string vin = es3 ? "in" : "attribute", vout = es3 ? "out" : "varying", fin = es3 ? "in" : "varying";
            string fragment = es3 ? body.Replace("texture2D", "texture").Replace("gl_FragColor", "_glesFragColor") : body;
            return "SubProgram \"" + name + "\" { Keywords { } Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0 Bind \"texcoord1\" TexCoord1\n\"" +
                   (es3 ? "!!GLES3\n#version 300 es\n" : "!!GLES\n") +
                   "#ifdef VERTEX\n" + vin + " vec4 _glesVertex;\n" + vin + " vec4 _glesMultiTexCoord0;\n" + vin + " vec4 _glesMultiTexCoord1;\nuniform highp mat4 glstate_matrix_mvp;\n" +
                   vout + " highp vec2 uv;\n" + vout + " highp vec2 uv1;\nvoid main ()\n{\n  gl_Position = glstate_matrix_mvp * _glesVertex;\n  uv = _glesMultiTexCoord0.xy;\n  uv1 = _glesMultiTexCoord1.xy;\n}\n#endif\n" +
                   "#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nuniform sampler2D _OcclusionTex;\n" + uniforms + fin + " highp vec2 uv;\n" + fin + " highp vec2 uv1;\n" +
                   (es3 ? "out mediump vec4 _glesFragColor;\n" : "") + "void main ()\n{\n  " + fragment + "\n}\n#endif\"\n}\n";
        }

        // A camera on its own game object that renders only its background into a target of the
        // size, switched off so that only Render draws it.
        protected Camera BackgroundCamera(RenderTexture target, Color background)
        {
            Camera cam = Make("Effect Camera").AddComponent<Camera>();
            cam.clearFlags = CameraClearFlags.SolidColor;
            cam.backgroundColor = background;
            cam.cullingMask = 0;
            cam.targetTexture = target;
            cam.enabled = false;
            return cam;
        }

        protected static string Logged(System.Action action, List<string> warnings)
        {
            NativeLog.BeginCapture();
            string text;
            try
            {
                action();
            }
            finally
            {
                text = NativeLog.EndCapture();
            }
            for (int i = 0; i < NativeLog.WarningCount(); ++i)
                warnings.Add(NativeLog.Warning(i));
            for (int i = 0; i < NativeLog.ErrorCount(); ++i)
                text += "\nerror: " + NativeLog.Error(i);
            return text;
        }
    }
}
