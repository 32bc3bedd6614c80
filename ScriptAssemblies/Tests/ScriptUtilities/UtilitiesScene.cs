using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace ScriptUtilities.Tests
{
    // A trail component whose internal steps the tests drive directly.
    public class ProbeTrail : TrailEffectBase
    {
        public TrailPoint Add(Vector3 position)
        {
            var point = new TrailPoint();
            AppendPoint(point, position);
            return point;
        }

        public TrailStrip Current { get { return currentStrip; } }
        public List<TrailStrip> Released { get { return releasedStrips; } }

        public void Build(TrailStrip strip)
        {
            BuildStripMesh(strip);
        }

        public void Defaults()
        {
            Reset();
        }

        // The frame's two steps as the engine runs them, for a render outside the player loop
        // (which ends the frame's queued draws).
        public void RunUpdate()
        {
            Update();
        }

        public void RunLateUpdate()
        {
            LateUpdate();
        }
    }

    // Each test runs on the player loop with the stepped clock (0.02 s a frame); what it made is
    // destroyed after it.
    public class UtilitiesScene
    {
        readonly List<Object> m_Made = new List<Object>();
        public const float kFrame = 0.02f;
        // One flat colour (the material's) over both faces, whatever the depth.
        const string kFlat = "Shader \"Tests/TrailFlat\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } " +
                             "SubShader { Pass { Tags { \"LightMode\" = \"Always\" } Cull Off ZTest Always ZWrite Off Color [_Color] } } }";

        [SetUp]
        public void StartScene()
        {
            NativePlayer.Begin();
        }

        [TearDown]
        public void EndScene()
        {
            for (int i = m_Made.Count - 1; i >= 0; --i)
                if (m_Made[i] != null)
                    Object.DestroyImmediate(m_Made[i]);
            m_Made.Clear();
            NativeDrawing.ClearQueuedDraws();
            NativePlayer.End();
        }

        protected T Keep<T>(T made) where T : Object
        {
            m_Made.Add(made);
            return made;
        }

        protected GameObject Make(string name)
        {
            return Keep(new GameObject(name));
        }

        protected static void Close(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            Close(new Vector4(expected.x, expected.y, expected.z, 0), new Vector4(actual.x, actual.y, actual.z, 0), tolerance, what);
        }

        protected static void Close(Vector4 expected, Vector4 actual, float tolerance, string what)
        {
            string seen = what + ": " + actual + ", expected " + expected;
            Assert.AreEqual(expected.x, actual.x, tolerance, seen);
            Assert.AreEqual(expected.y, actual.y, tolerance, seen);
            Assert.AreEqual(expected.z, actual.z, tolerance, seen);
            Assert.AreEqual(expected.w, actual.w, tolerance, seen);
        }

        protected static void Frames(int count)
        {
            NativePlayer.Step(count);
        }

        protected Material Flat(string name, Color color)
        {
            var material = Keep(new Material(kFlat));
            Keep(material.shader);
            material.name = name;
            material.color = color;
            return material;
        }

        // A trail with the reset defaults, the material and the first frame run (its start makes
        // a fresh emitting strip).
        protected T MakeTrail<T>(string name, Material material) where T : TrailEffectBase
        {
            T trail = Make(name).AddComponent<T>();
            trail.SendMessage("Reset");
            trail.appearance.material = material;
            Frames(1);
            return trail;
        }
    }
}
