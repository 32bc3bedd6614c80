using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // The legacy emitter, animator and renderer through the script API.
    public class LegacyParticleTests
    {
        const int kLimit = 16250;
        readonly List<Object> m_Made = new List<Object>();

        [TearDown]
        public void DestroyMade()
        {
            foreach (Object made in m_Made)
                if (made)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        GameObject MakeObject(string name)
        {
            GameObject made = new GameObject(name);
            m_Made.Add(made);
            return made;
        }

        ParticleEmitter MakeEmitter(string name)
        {
            ParticleEmitter emitter = NativeParticles.AddEllipsoidEmitter(MakeObject(name));
            Assert.IsNotNull(emitter);
            emitter.emit = false;
            return emitter;
        }

        static Particle Record(float energy, float startEnergy)
        {
            var p = new Particle();
            p.energy = energy;
            p.startEnergy = startEnergy;
            p.size = 1;
            p.color = Color.white;
            return p;
        }

        static Particle[] Records(int count)
        {
            var records = new Particle[count];
            for (int i = 0; i < count; i++)
                records[i] = Record(1, 1);
            return records;
        }

        [Test]
        public void EmitterSettingsClampWhatMayNotBeNegative()
        {
            ParticleEmitter emitter = MakeEmitter("Settings");
            var cases = new[]
            {
                new { what = "minSize", set = (Action<float>)(v => emitter.minSize = v), get = (Func<float>)(() => emitter.minSize), clamped = true },
                new { what = "maxSize", set = (Action<float>)(v => emitter.maxSize = v), get = (Func<float>)(() => emitter.maxSize), clamped = true },
                new { what = "minEnergy", set = (Action<float>)(v => emitter.minEnergy = v), get = (Func<float>)(() => emitter.minEnergy), clamped = true },
                new { what = "maxEnergy", set = (Action<float>)(v => emitter.maxEnergy = v), get = (Func<float>)(() => emitter.maxEnergy), clamped = true },
                new { what = "minEmission", set = (Action<float>)(v => emitter.minEmission = v), get = (Func<float>)(() => emitter.minEmission), clamped = true },
                new { what = "maxEmission", set = (Action<float>)(v => emitter.maxEmission = v), get = (Func<float>)(() => emitter.maxEmission), clamped = true },
                new { what = "rndAngularVelocity", set = (Action<float>)(v => emitter.rndAngularVelocity = v), get = (Func<float>)(() => emitter.rndAngularVelocity), clamped = true },
                new { what = "angularVelocity", set = (Action<float>)(v => emitter.angularVelocity = v), get = (Func<float>)(() => emitter.angularVelocity), clamped = false },
                new { what = "emitterVelocityScale", set = (Action<float>)(v => emitter.emitterVelocityScale = v), get = (Func<float>)(() => emitter.emitterVelocityScale), clamped = false },
            };
            foreach (var c in cases)
            {
                c.set(-3);
                Assert.AreEqual(c.clamped ? 0.0f : -3.0f, c.get(), c.what + " = -3");
                c.set(2.5f);
                Assert.AreEqual(2.5f, c.get(), c.what + " = 2.5");
            }
            emitter.worldVelocity = new Vector3(1, 2, 3);
            emitter.localVelocity = new Vector3(-1, 0, 0);
            emitter.rndVelocity = new Vector3(0, 0, 9);
            Assert.AreEqual(new Vector3(1, 2, 3), emitter.worldVelocity);
            Assert.AreEqual(new Vector3(-1, 0, 0), emitter.localVelocity);
            Assert.AreEqual(new Vector3(0, 0, 9), emitter.rndVelocity);
            emitter.useWorldSpace = false;
            emitter.rndRotation = true;
            emitter.enabled = false;
            Assert.IsFalse(emitter.useWorldSpace);
            Assert.IsTrue(emitter.rndRotation);
            Assert.IsFalse(emitter.enabled);
            Assert.AreSame(emitter, emitter.gameObject.particleEmitter);
            Assert.AreSame(emitter, emitter.transform.particleEmitter);
        }

        [Test]
        public void ParticlesCrossInDegreesAndKeepOnlyThoseWithEnergy()
        {
            ParticleEmitter emitter = MakeEmitter("Particles");
            Particle turned = Record(1, 1);
            turned.rotation = 180;
            turned.angularVelocity = -90;
            turned.color = new Color(2, -1, 0.5f, 1);
            emitter.particles = new[] { turned };
            Assert.AreEqual(3.1415927f, NativeParticles.LegacyStoredRotation(emitter, 0), "stored in radians");
            Particle read = emitter.particles[0];
            Assert.AreEqual(180.0f, read.rotation, "reads back exactly");
            Assert.AreEqual(-90.0f, read.angularVelocity, 1e-4f);
            Assert.AreEqual(new Color(1, 0, 128 / 255.0f, 1), read.color);

            Particle[] three = { Record(1, 1), Record(0, 1), Record(2, 2) };
            three[0].size = 10;
            three[2].size = 30;
            emitter.particles = three;
            Particle[] kept = emitter.particles;
            Assert.AreEqual(2, kept.Length);
            Assert.AreEqual(2, emitter.particleCount);
            Assert.AreEqual(new[] { 10.0f, 30.0f }, new[] { kept[0].size, kept[1].size }, "the first and third, in order");

            emitter.particles = new[] { Record(5, 1) };
            Assert.AreEqual(5.0f, emitter.particles[0].startEnergy, "the start energy is raised to the energy");

            emitter.particles = null;
            Assert.AreEqual(0, emitter.particleCount, "a null array clears the emitter");
        }

        [Test]
        public void ThereAreNeverMoreThanTheLimit()
        {
            ParticleEmitter emitter = MakeEmitter("Limit");
            var cases = new[] { new { count = kLimit, logged = 0 }, new { count = kLimit + 1, logged = 1 } };
            foreach (var c in cases)
            {
                var logged = MeshTestSupport.Log(() => emitter.particles = Records(c.count));
                Assert.AreEqual(c.logged, logged.errors.Length, c.count + " records");
                if (c.logged > 0)
                    StringAssert.Contains("You are assigning more than 16250 particles", logged.errors[0]);
                Assert.AreEqual(kLimit, emitter.particleCount, c.count + " records");
            }
            emitter.Emit(Vector3.zero, Vector3.zero, 1, 1, Color.white);
            Assert.AreEqual(kLimit, emitter.particleCount, "a full emitter takes no more");

            emitter.particles = Records(kLimit - 5);
            emitter.Emit(10);
            Assert.AreEqual(kLimit, emitter.particleCount, "Emit(10) adds the 5 that fit");
        }

        [Test]
        public void EmitFormsStartParticlesAsGiven()
        {
            ParticleEmitter emitter = MakeEmitter("Emit");
            emitter.Emit(new Vector3(1, 2, 3), new Vector3(0, 1, 0), 0.5f, 4.0f, new Color(0, 1, 0, 1));
            Particle p = emitter.particles[0];
            Assert.AreEqual(new Vector3(1, 2, 3), p.position);
            Assert.AreEqual(0.0f, p.rotation);
            Assert.AreEqual(0.0f, p.angularVelocity);
            Assert.AreEqual(4.0f, p.startEnergy);
            Assert.AreEqual(4.0f, p.energy);
            emitter.Emit(Vector3.zero, Vector3.zero, 1, 2, Color.white, 90, 45);
            Assert.AreEqual(90.0f, emitter.particles[1].rotation, 1e-4f);
            Assert.AreEqual(45.0f, emitter.particles[1].angularVelocity, 1e-4f);

            emitter.ClearParticles();
            Assert.AreEqual(0, emitter.particleCount);
            emitter.Emit(0);
            Assert.AreEqual(0, emitter.particleCount);
            emitter.Emit(7);
            Assert.AreEqual(7, emitter.particleCount);
            emitter.minEmission = emitter.maxEmission = 3.9f;
            emitter.Emit();
            Assert.AreEqual(10, emitter.particleCount, "a drawn count is truncated");
        }

        [Test]
        public void ColorAnimationNeedsExactlyFiveColoursCheckedBeforeTheAnimator()
        {
            GameObject made = MakeObject("Colours");
            MakeEmitterOn(made);
            ParticleAnimator animator = made.AddComponent<ParticleAnimator>();
            var bright = new[] { new Color(2, 2, 2, 2), new Color(2, 2, 2, 2), new Color(2, 2, 2, 2), new Color(2, 2, 2, 2), new Color(2, 2, 2, 2) };
            animator.colorAnimation = bright;
            Color[] read = animator.colorAnimation;
            Assert.AreEqual(5, read.Length);
            foreach (Color c in read)
                Assert.AreEqual(new Color(1, 1, 1, 1), c);

            var four = new Color[4];
            var wrong = Assert.Throws<OrbelException>(() => animator.colorAnimation = four);
            Assert.AreEqual(" Array needs to contain exactly 5 Colors for colorAnimation.", wrong.Message);
            Assert.AreEqual("(null)", Assert.Throws<NullReferenceException>(() => animator.colorAnimation = null).Message);
            Object.DestroyImmediate(animator);
            Assert.Throws<OrbelException>(() => animator.colorAnimation = four, "the length is checked before the animator");
            Assert.AreEqual("", Assert.Throws<NullReferenceException>(() => animator.colorAnimation = bright).Message);
        }

        void MakeEmitterOn(GameObject made)
        {
            ParticleEmitter emitter = NativeParticles.AddEllipsoidEmitter(made);
            emitter.emit = false;
        }

        [Test]
        public void AutodestructReadsTrueWhenArmedAndSettingItDisarms()
        {
            GameObject made = MakeObject("Autodestruct");
            MakeEmitterOn(made);
            ParticleEmitter emitter = made.particleEmitter;
            ParticleAnimator animator = made.AddComponent<ParticleAnimator>();
            Assert.IsFalse(animator.autodestruct);
            animator.autodestruct = true;
            Assert.AreEqual(1, NativeParticles.AutodestructState(animator));
            emitter.Emit(3);
            emitter.Simulate(0.01f);
            Assert.AreEqual(2, NativeParticles.AutodestructState(animator), "armed once it has seen particles");
            Assert.IsTrue(animator.autodestruct);
            animator.autodestruct = true;
            Assert.AreEqual(1, NativeParticles.AutodestructState(animator));
            animator.autodestruct = false;
            Assert.AreEqual(0, NativeParticles.AutodestructState(animator));

            animator.force = new Vector3(0, -9, 0);
            animator.rndForce = new Vector3(1, 1, 1);
            animator.worldRotationAxis = new Vector3(0, 1, 0);
            animator.localRotationAxis = new Vector3(1, 0, 0);
            animator.damping = 3;
            animator.sizeGrow = -0.5f;
            animator.doesAnimateColor = false;
            Assert.AreEqual(new Vector3(0, -9, 0), animator.force);
            Assert.AreEqual(new Vector3(1, 1, 1), animator.rndForce);
            Assert.AreEqual(new Vector3(0, 1, 0), animator.worldRotationAxis);
            Assert.AreEqual(new Vector3(1, 0, 0), animator.localRotationAxis);
            Assert.AreEqual(3.0f, animator.damping, "stored unchanged");
            Assert.AreEqual(-0.5f, animator.sizeGrow);
            Assert.IsFalse(animator.doesAnimateColor);
        }

        [Test]
        public void UVTilesComeFromTheTileCounts()
        {
            GameObject made = MakeObject("Tiles");
            ParticleRenderer renderer = made.AddComponent<ParticleRenderer>();
            renderer.uvAnimationXTile = 0;
            Assert.AreEqual(1, renderer.uvAnimationXTile, "raised to 1");
            Assert.AreEqual(0, renderer.uvTiles.Length, "a 1 x 1 grid has no tiles");
            renderer.uvAnimationXTile = 2;
            renderer.uvAnimationYTile = 2;
            Rect[] tiles = renderer.uvTiles;
            Assert.AreEqual(4, tiles.Length);
            var expected = new[] { new Rect(0, 0.5f, 0.5f, 0.5f), new Rect(0.5f, 0.5f, 0.5f, 0.5f), new Rect(0, 0, 0.5f, 0.5f), new Rect(0.5f, 0, 0.5f, 0.5f) };
            for (int i = 0; i < 4; i++)
                Assert.AreEqual(expected[i], tiles[i], "tile " + i + ", row 0 at the top");

            renderer.uvTiles = new[] { new Rect(0.1f, 0.2f, 0.3f, 0.4f) };
            Assert.AreEqual(new[] { new Rect(0.1f, 0.2f, 0.3f, 0.4f) }, renderer.uvTiles);
            renderer.uvAnimationYTile = 3;
            Assert.AreEqual(6, renderer.uvTiles.Length, "new counts replace the custom tiles");
            renderer.uvTiles = new Rect[0];
            Assert.AreEqual(0, renderer.uvTiles.Length);
            Assert.AreEqual("(null)", Assert.Throws<NullReferenceException>(() => renderer.uvTiles = null).Message);

            renderer.uvAnimationCycles = -2;
            Assert.AreEqual(0.0f, renderer.uvAnimationCycles);
            renderer.uvAnimationCycles = 3;
            Assert.AreEqual(3.0f, renderer.uvAnimationCycles);

            Object.DestroyImmediate(renderer);
            Assert.AreEqual("(null)", Assert.Throws<NullReferenceException>(() => renderer.uvTiles = null).Message, "the array is checked first");
            Assert.AreEqual("", Assert.Throws<NullReferenceException>(() => renderer.uvTiles = new Rect[1]).Message);
        }

        [Test]
        public void RendererModesAndScalesAreStoredAndTheAliasesForward()
        {
            ParticleRenderer renderer = MakeObject("Renderer").AddComponent<ParticleRenderer>();
            renderer.particleRenderMode = ParticleRenderMode.Stretch;
            Assert.AreEqual(ParticleRenderMode.Stretch, renderer.particleRenderMode);
            renderer.particleRenderMode = (ParticleRenderMode)11;
            Assert.AreEqual(11, (int)renderer.particleRenderMode, "any value is stored");
            renderer.lengthScale = 4;
            renderer.velocityScale = -1;
            renderer.cameraVelocityScale = 2;
            renderer.maxParticleSize = 0.75f;
            Assert.AreEqual(new[] { 4.0f, -1, 2, 0.75f }, new[] { renderer.lengthScale, renderer.velocityScale, renderer.cameraVelocityScale, renderer.maxParticleSize });
            Assert.AreEqual(0.75f, renderer.maxScreenSize);
            renderer.maxScreenSize = 0.5f;
            Assert.AreEqual(0.5f, renderer.maxParticleSize);
            renderer.uvAnimationColumns = 4;
            Assert.AreEqual(4, renderer.uvAnimationXTile);
            renderer.widthCurve = new AnimationCurve();
            Assert.IsNull(renderer.widthCurve);
            Assert.IsNull(renderer.heightCurve);
            Assert.IsNull(renderer.rotationCurve);
        }

        [Test]
        public void CallsOnAGoneEmitterRaiseEmptyNullReferences()
        {
            ParticleEmitter emitter = MakeEmitter("Gone");
            Object.DestroyImmediate(emitter.gameObject);
            var cases = new[]
            {
                new { what = "minSize", call = (Action)(() => emitter.minSize = 1) },
                new { what = "particles", call = (Action)(() => { Particle[] p = emitter.particles; }) },
                new { what = "Emit", call = (Action)(() => emitter.Emit(1)) },
                new { what = "ClearParticles", call = (Action)(() => emitter.ClearParticles()) },
                new { what = "worldVelocity", call = (Action)(() => { Vector3 v = emitter.worldVelocity; }) },
            };
            foreach (var c in cases)
                Assert.AreEqual("", Assert.Throws<NullReferenceException>(() => c.call()).Message, c.what);
        }
    }
}
