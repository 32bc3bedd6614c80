using OrbelEngine;

namespace EchoBenchmarks
{
    // 1,000 endless scroll tweens, ten on each of 100 echo objects, updated once a frame through
    // the pooled walk; beside a plain loop over arrays making the same offset steps and wraps and
    // the same 100 property-block commits a frame.
    public static class EchoTweenLoops
    {
        const string kShader = "Shader \"Bench/EchoOffsets\" { Properties { " + EchoShaderParameters.Offsets +
                               " (\"v\", Vector) = (0, 0, 0, 0) } SubShader { Pass { Color (1, 1, 1, 1) } } }";
        static Vector4[] s_Offsets, s_Velocities;
        static Renderer[] s_Renderers;
        static MaterialPropertyBlock s_Block;
        static int s_OffsetsId, s_PerObject;

        // Builds the echo objects and their tweens; the number of tweens running (0 when the
        // objects have no offsets slot, which would measure nothing).
        public static int Build(int objects, int tweensPerObject)
        {
            Shader shader = new Material(kShader).shader;
            Object.DontDestroyOnLoad(shader);
            EchoTween.InitPool(objects * tweensPerObject, false);
            s_Offsets = new Vector4[objects * tweensPerObject];
            s_Velocities = new Vector4[objects * tweensPerObject];
            s_Renderers = new Renderer[objects];
            s_Block = new MaterialPropertyBlock();
            s_OffsetsId = Shader.PropertyToID(EchoShaderParameters.Offsets);
            s_PerObject = tweensPerObject;
            int running = 0;
            for (int i = 0; i < objects; ++i)
            {
                GameObject holder = new GameObject("Echo " + i);
                Object.DontDestroyOnLoad(holder);
                MeshRenderer renderer = holder.AddComponent<MeshRenderer>();
                renderer.sharedMaterial = new Material(shader);
                s_Renderers[i] = renderer;
                EchoGameObject echo = holder.AddComponent<EchoGameObject>();
                if (!echo.IsSetUp || echo.propertyOverrides.Count == 0)
                    return 0;
                for (int k = 0; k < tweensPerObject; ++k)
                {
                    int index = i * tweensPerObject + k;
                    Vector4 velocity = new Vector4(0.01f * (k + 1), -0.02f * (k + 1), 0.005f * i, 0.0f);
                    s_Velocities[index] = velocity;
                    if (EchoTween.Scroll(echo, velocity.x, velocity.y, velocity.z, velocity.w, 0.0f) != null)
                        ++running;
                }
            }
            return running;
        }

        public static int UpdateTweens()
        {
            EchoTween.UpdateAll();
            return EchoTween.FramesCounter;
        }

        static float Wrap(float value)
        {
            if (value > 1.0f)
                value -= 1.0f;
            if (value < 0.0f)
                value += 1.0f;
            return value;
        }

        // The baseline: each offset stepped by its velocity and wrapped, then each object's last
        // offsets committed through one shared block.
        public static int StepArrays()
        {
            float dt = Time.deltaTime;
            Vector4[] offsets = s_Offsets, velocities = s_Velocities;
            for (int i = 0; i < offsets.Length; ++i)
            {
                Vector4 o = offsets[i] + velocities[i] * dt;
                o.x = Wrap(o.x);
                o.y = Wrap(o.y);
                o.z = Wrap(o.z);
                o.w = Wrap(o.w);
                offsets[i] = o;
            }
            for (int i = 0; i < s_Renderers.Length; ++i)
            {
                s_Block.Clear();
                s_Block.AddVector(s_OffsetsId, offsets[i * s_PerObject + s_PerObject - 1]);
                s_Renderers[i].SetPropertyBlock(s_Block);
            }
            return offsets.Length;
        }
    }
}
