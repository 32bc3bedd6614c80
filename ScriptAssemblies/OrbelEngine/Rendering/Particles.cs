using System;
using System.Collections.Generic;

namespace OrbelEngine
{
    // The space a particle system simulates in.
    public enum ParticleSystemSimulationSpace
    {
        Local = 0,
        World = 1,
    }

    // How a particle system's renderer draws its particles.
    public enum ParticleSystemRenderMode
    {
        Billboard = 0,
        Stretch = 1,
        HorizontalBillboard = 2,
        VerticalBillboard = 3,
        Mesh = 4,
    }

    public partial class ParticleSystem : Component
    {
        // Single-precision factors; each product is formed in double and rounded to single.
        const float kRadiansToDegrees = 57.29578f;
        const float kDegreesToRadians = 0.017453292f;

        // One particle as the system stores it (84 bytes).
        public struct Particle
        {
            // Fields the engine fills and reads; some have no property of their own.
#pragma warning disable 0169, 0649
            Vector3 m_Position;
            Vector3 m_Velocity;
            Vector3 m_AnimatedVelocity;
            Vector3 m_AxisOfRotation;
            float m_Rotation;
            float m_AngularVelocity;
            float m_Size;
            Color32 m_Color;
            uint m_RandomSeed;
            float m_Lifetime;
            float m_StartLifetime;
            float m_EmitAccumulator0;
            float m_EmitAccumulator1;
#pragma warning restore 0169, 0649

            public Vector3 position { get { return m_Position; } set { m_Position = value; } }
            public Vector3 velocity { get { return m_Velocity; } set { m_Velocity = value; } }
            public Vector3 rotationAxis { get { return m_AxisOfRotation; } set { m_AxisOfRotation = value; } }
            public float lifetime { get { return m_Lifetime; } set { m_Lifetime = value; } }
            public float startLifetime { get { return m_StartLifetime; } set { m_StartLifetime = value; } }
            public float size { get { return m_Size; } set { m_Size = value; } }
            // Degrees; stored in radians.
            public float rotation
            {
                get { return (float)((double)m_Rotation * (double)kRadiansToDegrees); }
                set { m_Rotation = (float)((double)value * (double)kDegreesToRadians); }
            }
            // Degrees per second; stored in radians per second.
            public float angularVelocity
            {
                get { return (float)((double)m_AngularVelocity * (double)kRadiansToDegrees); }
                set { m_AngularVelocity = (float)((double)value * (double)kDegreesToRadians); }
            }
            public Color32 color { get { return m_Color; } set { m_Color = value; } }
            public uint randomSeed { get { return m_RandomSeed; } set { m_RandomSeed = value; } }
            // The seed's 32 bits read as a float; setting stores the float's bits.
            public float randomValue
            {
                get { return BitConverter.ToSingle(BitConverter.GetBytes(m_RandomSeed), 0); }
                set { m_RandomSeed = BitConverter.ToUInt32(BitConverter.GetBytes(value), 0); }
            }
        }

        // One particle's hit of a collider in the last frame (40 bytes).
        public struct CollisionEvent
        {
            // Filled by the engine only.
#pragma warning disable 0649
            Vector3 m_Intersection;
            Vector3 m_Normal;
            Vector3 m_Velocity;
            int m_ColliderInstanceID;
#pragma warning restore 0649

            public Vector3 intersection { get { return m_Intersection; } }
            public Vector3 normal { get { return m_Normal; } }
            public Vector3 velocity { get { return m_Velocity; } }
            public Collider collider { get { return InstanceIDToCollider(m_ColliderInstanceID); } }
        }

        public void Simulate(float t) { Simulate(t, true, true); }
        public void Simulate(float t, bool withChildren) { Simulate(t, withChildren, true); }
        public void Simulate(float t, bool withChildren, bool restart)
        {
            ForSystems(withChildren, system => system.Internal_Simulate(t, restart));
        }

        public void Play() { Play(true); }
        public void Play(bool withChildren) { ForSystems(withChildren, system => system.Internal_Play()); }

        public void Stop() { Stop(true); }
        public void Stop(bool withChildren) { ForSystems(withChildren, system => system.Internal_Stop()); }

        public void Pause() { Pause(true); }
        public void Pause(bool withChildren) { ForSystems(withChildren, system => system.Internal_Pause()); }

        public void Clear() { Clear(true); }
        public void Clear(bool withChildren) { ForSystems(withChildren, system => system.Internal_Clear()); }

        // The call on this system alone, or on every system of its tree in tree order (a gone
        // system has no tree: reading it raises NullReferenceException).
        void ForSystems(bool withChildren, Action<ParticleSystem> call)
        {
            if (!withChildren)
            {
                call(this);
                return;
            }
            ParticleSystem[] systems = GetParticleSystemsInTree(this);
            for (int i = 0; i < systems.Length; ++i)
                call(systems[i]);
        }

        public bool IsAlive() { return IsAlive(true); }
        // With children: true at the first living system of the tree; the rest are not asked.
        public bool IsAlive(bool withChildren)
        {
            if (!withChildren)
                return Internal_IsAlive();
            ParticleSystem[] systems = GetParticleSystemsInTree(this);
            for (int i = 0; i < systems.Length; ++i)
                if (systems[i].Internal_IsAlive())
                    return true;
            return false;
        }

        public void Emit(int count)
        {
            INTERNAL_CALL_Emit(count);
        }

        public void Emit(Vector3 position, Vector3 velocity, float size, float lifetime, Color32 color)
        {
            Particle particle = new Particle();
            particle.position = position;
            particle.velocity = velocity;
            particle.lifetime = lifetime;
            particle.startLifetime = lifetime;
            particle.size = size;
            particle.rotation = 0.0f;
            particle.angularVelocity = 0.0f;
            particle.color = color;
            particle.randomSeed = 5;
            Internal_Emit(ref particle);
        }

        // The caller's particle is passed as a copy: its lifetime is not clamped.
        public void Emit(Particle particle)
        {
            Internal_Emit(ref particle);
        }

        // The system and, depth first, every system below it reached through game objects that carry
        // one; null for a missing or destroyed root.
        static ParticleSystem[] GetParticleSystemsInTree(ParticleSystem root)
        {
            if (!root)
                return null;
            List<ParticleSystem> list = new List<ParticleSystem>();
            list.Add(root);
            CollectChildSystems(root.transform, list);
            return list.ToArray();
        }

        // A child without a particle system ends its branch.
        static void CollectChildSystems(Transform transform, List<ParticleSystem> list)
        {
            foreach (Transform child in transform)
            {
                ParticleSystem system = child.gameObject.GetComponent<ParticleSystem>();
                if (system != null)
                {
                    list.Add(system);
                    CollectChildSystems(child, list);
                }
            }
        }
    }

    // One particle of the legacy emitters as scripts see it: angles in degrees, the colour as
    // floats.
    public struct Particle
    {
        Vector3 m_Position;
        Vector3 m_Velocity;
        float m_Size;
        float m_Rotation;
        float m_AngularVelocity;
        float m_Energy;
        float m_StartEnergy;
        Color m_Color;

        public Vector3 position { get { return m_Position; } set { m_Position = value; } }
        public Vector3 velocity { get { return m_Velocity; } set { m_Velocity = value; } }
        public float energy { get { return m_Energy; } set { m_Energy = value; } }
        public float startEnergy { get { return m_StartEnergy; } set { m_StartEnergy = value; } }
        public float size { get { return m_Size; } set { m_Size = value; } }
        public float rotation { get { return m_Rotation; } set { m_Rotation = value; } }
        public float angularVelocity { get { return m_AngularVelocity; } set { m_AngularVelocity = value; } }
        public Color color { get { return m_Color; } set { m_Color = value; } }
    }

    // How the legacy particle renderer draws its particles.
    public enum ParticleRenderMode
    {
        Billboard = 0,
        SortedBillboard = 2,
        Stretch = 3,
        HorizontalBillboard = 4,
        VerticalBillboard = 5,
    }

    // The values of one particle a script emits.
    struct ParticleEmitArgs
    {
        public Vector3 position;
        public Vector3 velocity;
        public float size;
        public float energy;
        public Color color;
        public float rotation;
        public float angularVelocity;
    }

    // The legacy particle components.
    public partial class ParticleEmitter : Component
    {
        public void ClearParticles()
        {
            INTERNAL_CALL_ClearParticles();
        }

        // A count drawn between minEmission and maxEmission, truncated.
        public void Emit()
        {
            Emit2((int)Random.Range(minEmission, maxEmission));
        }

        public void Emit(int count)
        {
            Emit2(count);
        }

        public void Emit(Vector3 pos, Vector3 velocity, float size, float energy, Color color)
        {
            Emit(pos, velocity, size, energy, color, 0.0f, 0.0f);
        }

        public void Emit(Vector3 pos, Vector3 velocity, float size, float energy, Color color, float rotation, float angularVelocity)
        {
            ParticleEmitArgs args = new ParticleEmitArgs();
            args.position = pos;
            args.velocity = velocity;
            args.size = size;
            args.energy = energy;
            args.color = color;
            args.rotation = rotation;
            args.angularVelocity = angularVelocity;
            Emit3(ref args);
        }
    }

    public partial class ParticleAnimator : Component
    {
    }

    public partial class ParticleRenderer : Renderer
    {
        // Another name of uvAnimationXTile.
        public int uvAnimationColumns
        {
            get { return uvAnimationXTile; }
            set { uvAnimationXTile = value; }
        }

        // Another name of maxParticleSize.
        public float maxScreenSize
        {
            get { return maxParticleSize; }
            set { maxParticleSize = value; }
        }

        // Curves the renderer does not have: they read as null and ignore what is set.
        public AnimationCurve widthCurve { get { return null; } set { } }
        public AnimationCurve heightCurve { get { return null; } set { } }
        public AnimationCurve rotationCurve { get { return null; } set { } }
    }
}
