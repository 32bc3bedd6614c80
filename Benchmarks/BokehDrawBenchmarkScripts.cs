using OrbelEngine;

namespace EffectBenchmarks
{
    // The depth of field's bokeh sprites for a 960 x 640 frame at resolution level 4: a 240 x 160
    // work target, the info image lit everywhere (every quad becomes a sprite), the sprite
    // material, and the quad cache's meshes for the target drawn with DrawMeshNow; or only the
    // same preparation, for a draw issued by the caller.
    public static class BokehFrames
    {
        const int kWidth = 240, kHeight = 160;
        static RenderTexture s_Work;
        static RenderTexture s_Info;
        static Material s_Sprite;
        static Texture2D s_Shape;

        public static int Build(string spriteText)
        {
            s_Work = new RenderTexture(kWidth, kHeight, 0, (RenderTextureFormat)2);
            s_Info = new RenderTexture(kWidth, kHeight, 0, (RenderTextureFormat)2);
            s_Info.filterMode = FilterMode.Point;
            RenderTexture.active = s_Info;
            GL.Clear(false, true, new Color(0.8f, 0.7f, 0.6f, 0.5f));
            RenderTexture.active = null;
            s_Shape = new Texture2D(8, 8, TextureFormat.ARGB32, false);
            s_Sprite = new Material(spriteText);
            s_Sprite.SetTexture(EffectProperties.BokehInfoTexture, s_Info);
            s_Sprite.SetTexture(EffectProperties.MainTexture, s_Shape);
            float sc = 2.0f / kWidth + 2.4f * 1.75f * 2 * (1.0f / 512);
            s_Sprite.SetVector(EffectProperties.SpriteSize, new Vector4(sc, sc * 1.5f, 0.5f, 0.75f));
            s_Sprite.SetFloat(EffectProperties.Intensity, 0.15f);
            return s_Sprite.shader.isSupported ? QuadMeshCache.GetMeshes(kWidth, kHeight).Length : 0;
        }

        // The target cleared and the sprite pass set, as the effect does before its draws.
        public static int Prepare()
        {
            RenderTexture.active = s_Work;
            GL.Clear(false, true, new Color(0, 0, 0, 0));
            GL.PushMatrix();
            GL.LoadIdentity();
            s_Sprite.SetPass(0);
            return 1;
        }

        public static int Finish()
        {
            GL.PopMatrix();
            RenderTexture.active = null;
            return 1;
        }

        // The effect's draws: each cached mesh with DrawMeshNow.
        public static int DrawCached()
        {
            Prepare();
            int drawn = 0;
            foreach (Mesh mesh in QuadMeshCache.GetMeshes(kWidth, kHeight))
                if (mesh)
                {
                    Graphics.DrawMeshNow(mesh, Matrix4x4.identity);
                    ++drawn;
                }
            Finish();
            return drawn;
        }
    }
}
