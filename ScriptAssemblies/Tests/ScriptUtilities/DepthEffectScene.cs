using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace ScriptUtilities.Tests
{
    // Pictures with a depth for the effects that read the scene's depth: a camera (near 1, far
    // 100 unless set) that has rendered once, so that its depth parameters are the shaders', and a
    // depth texture laid in as the camera's from 0..1 depths of our own.
    public class DepthEffectScene : EffectScene
    {
        protected const float kNear = 1, kFar = 100;

        protected Camera DepthCamera(string name)
        {
            Camera cam = BackgroundCamera(Target(16, 16), Color.black);
            cam.gameObject.name = name;
            cam.nearClipPlane = kNear;
            cam.farClipPlane = kFar;
            cam.fieldOfView = 60;
            return cam;
        }

        // The stored depth-buffer value whose 0..1 linear depth (distance / far) is the given one,
        // from 1 / (x d + y) with x = 1 - far / near, y = far / near.
        protected static float StoredDepth(float linear01)
        {
            float x = 1 - kFar / kNear, y = kFar / kNear;
            return (1 / linear01 - y) / x;
        }

        // The camera's depth texture: left of column split at the first 0..1 depth, from it on at
        // the second. The camera renders once first (its depth parameters go to the shaders).
        protected void LayDepth(Camera cam, int width, int height, int split, float left01, float right01)
        {
            cam.Render();
            Color near = new Color(StoredDepth(left01), 0, 0, 1), far = new Color(StoredDepth(right01), 0, 0, 1);
            Shader.SetGlobalTexture("_CameraDepthTexture", Pattern(width, height, (x, y) => x < split ? near : far));
        }

        protected RenderTexture Pattern(int width, int height, System.Func<int, int, Color> colour)
        {
            RenderTexture target = Target(width, height);
            var pixels = new Texture2D(width, height, TextureFormat.ARGB32, false);
            pixels.filterMode = FilterMode.Point;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels.SetPixel(x, y, colour(x, y));
            pixels.Apply();
            Graphics.Blit(pixels, target);
            Object.DestroyImmediate(pixels);
            return target;
        }

        // Columns one pixel wide, black and white by turns.
        protected RenderTexture Stripes(int width, int height)
        {
            return Pattern(width, height, (x, y) => x % 2 == 0 ? Color.black : Color.white);
        }

        // The largest difference of red between neighbours along row y over columns from..to.
        protected static float RowContrast(Color32[] pixels, int width, int y, int from, int to)
        {
            int most = 0;
            for (int x = from + 1; x <= to; ++x)
                most = System.Math.Max(most, System.Math.Abs(pixels[y * width + x].r - pixels[y * width + x - 1].r));
            return most / 255.0f;
        }

        // A temporary of the size left in the pool holding the colour, for effects that must not
        // read what a reused temporary held before.
        protected void LeaveStaleTemporary(int width, int height, Color colour)
        {
            RenderTexture stale = RenderTexture.GetTemporary(width, height, 0);
            Graphics.Blit(Picture(width, height, colour), stale);
            RenderTexture.ReleaseTemporary(stale);
        }

        // How many free temporaries of the size the pool holds (each one taken is a reuse).
        protected static int PoolCount(int width, int height)
        {
            return PoolCount(width, height, RenderTextureFormat.Default);
        }

        protected static int PoolCount(int width, int height, RenderTextureFormat format)
        {
            var taken = new System.Collections.Generic.List<RenderTexture>();
            for (int free = NativeCameras.FreeTemporaryCount(); ; free = NativeCameras.FreeTemporaryCount())
            {
                taken.Add(RenderTexture.GetTemporary(width, height, 0, format));
                if (NativeCameras.FreeTemporaryCount() != free - 1)
                    break;
            }
            foreach (RenderTexture texture in taken)
                RenderTexture.ReleaseTemporary(texture);
            return taken.Count - 1;
        }

        protected static void NoDepthFormat()
        {
            NativeCameras.OverrideEffectCaps(true, true, 20, false, false, true);
        }

        // Without the depth format an effect that reads depth switches itself off and copies the
        // frame: a red-and-blue picture given to `render` comes out as it went in.
        protected void ExpectCopiedWithoutDepthFormat(ImageEffectBase effect, System.Action<RenderTexture, RenderTexture> render)
        {
            NoDepthFormat();
            RenderTexture destination = Target(32, 16);
            RenderTexture source = Picture(32, 16, Color.red, Color.blue);
            Logged(() => render(source, destination), new List<string>());
            string name = effect.GetType().Name;
            Assert.IsFalse(effect.effectSupported, name);
            Near(Color.red, At(destination, 3, 8), name + ": copied");
            Near(Color.blue, At(destination, 28, 8), name + ": copied");
        }
    }
}
