using OrbelEngine;

namespace EffectBenchmarks
{
    // A switched-off camera that clears a 960 x 640 target with depth to a warm grey, and a source
    // of the same size cleared to that grey for the direct blits.
    static class EffectCamera
    {
        public static Camera Make(string name, out RenderTexture source, out RenderTexture target)
        {
            target = new RenderTexture(960, 640, 16);
            source = new RenderTexture(960, 640, 0);
            Camera eye = new GameObject(name).AddComponent<Camera>();
            eye.clearFlags = CameraClearFlags.SolidColor;
            eye.backgroundColor = new Color(0.7f, 0.6f, 0.5f, 1);
            eye.cullingMask = 0;
            eye.targetTexture = target;
            eye.enabled = false;
            RenderTexture.active = source;
            GL.Clear(true, true, new Color(0.7f, 0.6f, 0.5f, 1));
            RenderTexture.active = null;
            return eye;
        }
    }

    // A camera with the glow effect over a 960 x 640 target, and the same frame's blits issued
    // directly: the quarter-size tinted downsample, three four-tap passes, the copy and the overlay.
    public static class GlowFrames
    {
        static Camera s_Camera;
        static BlurOverlayEffect s_Glow;
        static RenderTexture s_Source;
        static RenderTexture s_Target;

        public static int Build(string compositeText, string blurText, string downsampleText)
        {
            s_Camera = EffectCamera.Make("Glow Camera", out s_Source, out s_Target);
            s_Glow = s_Camera.gameObject.AddComponent<BlurOverlayEffect>();
            s_Glow.compositeShader = new Material(compositeText).shader;
            s_Glow.blurShader = new Material(blurText).shader;
            s_Glow.downsampleShader = new Material(downsampleText).shader;
            return s_Glow.compositeShader.isSupported && s_Glow.blurShader.isSupported && s_Glow.downsampleShader.isSupported ? 1 : 0;
        }

        // The camera's frame: its clear into the chain's source, the effect's OnRenderImage from the
        // chain, into the target.
        public static int ThroughChain()
        {
            s_Camera.Render();
            return 1;
        }

        public static int Direct()
        {
            int w = s_Source.width / 4, h = s_Source.height / 4;
            RenderTexture a = RenderTexture.GetTemporary(w, h, 0);
            RenderTexture b = RenderTexture.GetTemporary(w, h, 0);
            Material downsample = s_Glow.downsampleMaterial, blur = s_Glow.blurMaterial, composite = s_Glow.compositeMaterial;
            Graphics.Blit(s_Source, a, downsample);
            for (int i = 0; i < 3; ++i)
            {
                float o = i * 0.7f + 0.5f;
                Graphics.BlitMultiTap(i % 2 == 0 ? a : b, i % 2 == 0 ? b : a, blur, new Vector2(o, o), new Vector2(-o, o), new Vector2(o, -o),
                                      new Vector2(-o, -o));
            }
            Graphics.Blit(s_Source, s_Target);
            Graphics.Blit(b, s_Target, composite);
            RenderTexture.ReleaseTemporary(a);
            RenderTexture.ReleaseTemporary(b);
            return 1;
        }
    }

    // A camera with the adaptive tone mapping (box-filtered measure) over a 960 x 640 target, and
    // the same frame's blits issued directly: the copy into the 256 x 256 measure, its log
    // brightness into the first of eight halvings, seven plain halvings, the adaptation step and
    // the mapping.
    public static class ToneFrames
    {
        static Camera s_Camera;
        static ToneMappingEffect s_Tone;
        static RenderTexture s_Source;
        static RenderTexture s_Target;

        public static int Build(string toneText)
        {
            s_Camera = EffectCamera.Make("Tone Camera", out s_Source, out s_Target);
            s_Tone = s_Camera.gameObject.AddComponent<ToneMappingEffect>();
            s_Tone.toneShader = new Material(toneText).shader;
            s_Tone.operatorKind = 5;
            return s_Tone.toneShader.isSupported ? 1 : 0;
        }

        public static int ThroughChain()
        {
            s_Camera.Render();
            return 1;
        }

        public static int Direct()
        {
            Material m = s_Tone.toneMaterial;
            var format = (RenderTextureFormat)s_Tone.measureFormat;
            RenderTexture measure = RenderTexture.GetTemporary(256, 256, 0, format);
            Graphics.Blit(s_Source, measure);
            var levels = new RenderTexture[8];
            for (int i = 0; i < 8; ++i)
                levels[i] = RenderTexture.GetTemporary(128 >> i, 128 >> i, 0, format);
            Graphics.Blit(measure, levels[0], m, 1);
            for (int i = 0; i < 7; ++i)
                Graphics.Blit(levels[i], levels[i + 1]);
            Graphics.Blit(levels[7], s_Tone.adaptedLuminance, m, 2);
            Graphics.Blit(s_Source, s_Target, m, 0);
            foreach (RenderTexture level in levels)
                RenderTexture.ReleaseTemporary(level);
            RenderTexture.ReleaseTemporary(measure);
            return 1;
        }
    }

    // A camera with the high-quality glow (BloomFlareEffect, default settings: two blur passes, no
    // flares) over a 960 x 640 target, and the same pass sequence issued directly: two halvings,
    // the smoothed quarter, the tinted bright pass, two rounds of the vertical and horizontal blur
    // with their copy and accumulation, the smoothed glow, the upsampling copy and the composite.
    public static class BloomFrames
    {
        static Camera s_Camera;
        static BloomFlareEffect s_Bloom;
        static RenderTexture s_Source;
        static RenderTexture s_Target;

        public static int Build(string flareText, string compositeText, string blurText, string brightText)
        {
            s_Camera = EffectCamera.Make("Bloom Camera", out s_Source, out s_Target);
            s_Bloom = s_Camera.gameObject.AddComponent<BloomFlareEffect>();
            s_Bloom.flareShader = new Material(flareText).shader;
            s_Bloom.compositeShader = new Material(compositeText).shader;
            s_Bloom.blurShader = new Material(blurText).shader;
            s_Bloom.brightPassShader = new Material(brightText).shader;
            return s_Bloom.compositeShader.isSupported && s_Bloom.blurShader.isSupported && s_Bloom.brightPassShader.isSupported ? 1 : 0;
        }

        public static int ThroughChain()
        {
            s_Camera.Render();
            return 1;
        }

        public static int Direct()
        {
            int w = s_Source.width, h = s_Source.height;
            RenderTexture half = RenderTexture.GetTemporary(w / 2, h / 2, 0);
            RenderTexture a = RenderTexture.GetTemporary(w / 4, h / 4, 0);
            RenderTexture b = RenderTexture.GetTemporary(w / 4, h / 4, 0);
            RenderTexture c = RenderTexture.GetTemporary(w / 4, h / 4, 0);
            Material composite = s_Bloom.compositeMaterial, blur = s_Bloom.blurMaterial, bright = s_Bloom.brightPassMaterial;
            Graphics.Blit(s_Source, half, composite, 2);
            Graphics.Blit(half, b, composite, 2);
            Graphics.Blit(b, a, composite, 6);
            Graphics.Blit(a, b, bright, 1);
            for (int i = 0; i < 2; ++i)
            {
                Graphics.Blit(b, c, blur, 4);
                Graphics.Blit(c, b, blur, 4);
                if (i == 0)
                    Graphics.Blit(b, a);
                else
                    Graphics.Blit(b, a, composite, 10);
            }
            Graphics.Blit(a, b, composite, 6);
            Graphics.Blit(b, half);
            Graphics.Blit(half, s_Target, composite, 1);
            RenderTexture.ReleaseTemporary(half);
            RenderTexture.ReleaseTemporary(a);
            RenderTexture.ReleaseTemporary(b);
            RenderTexture.ReleaseTemporary(c);
            return 1;
        }
    }
}
