using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // The particle system and its renderer through the script API. Most calls are made while a
    // frame's update jobs run on the workers (NativeParticles.BeginFrame): each must wait for them.
    public class ParticleSystemTests
    {
        readonly List<Object> m_Made = new List<Object>();

        [TearDown]
        public void DestroyMade()
        {
            NativeParticles.EndFrame();
            foreach (Object made in m_Made)
                if (made)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        T Keep<T>(T made) where T : Object
        {
            m_Made.Add(made);
            return made;
        }

        ParticleSystem MakeSystem(string name)
        {
            return Keep(new GameObject(name)).AddComponent<ParticleSystem>();
        }

        static ParticleSystem.Particle Record(float lifetime, float startLifetime, float size)
        {
            var p = new ParticleSystem.Particle();
            p.lifetime = lifetime;
            p.startLifetime = startLifetime;
            p.size = size;
            p.color = new Color32(255, 255, 255, 255);
            return p;
        }

        [Test]
        public void SettingsKeepWhatIsSetAndOnlyTheUpdateRelevantOnesRuleOutTheClosedForm()
        {
            ParticleSystem system = MakeSystem("Settings");
            system.Play();
            var cases = new[]
            {
                new { what = "startDelay", set = (Action<float>)(v => system.startDelay = v), get = (Func<float>)(() => system.startDelay), vetoes = false },
                new { what = "playbackSpeed", set = (Action<float>)(v => system.playbackSpeed = v), get = (Func<float>)(() => system.playbackSpeed), vetoes = false },
                new { what = "emissionRate", set = (Action<float>)(v => system.emissionRate = v), get = (Func<float>)(() => system.emissionRate), vetoes = true },
                new { what = "startSpeed", set = (Action<float>)(v => system.startSpeed = v), get = (Func<float>)(() => system.startSpeed), vetoes = true },
                new { what = "startLifetime", set = (Action<float>)(v => system.startLifetime = v), get = (Func<float>)(() => system.startLifetime), vetoes = true },
                new { what = "gravityModifier", set = (Action<float>)(v => system.gravityModifier = v), get = (Func<float>)(() => system.gravityModifier), vetoes = true },
                new { what = "startSize", set = (Action<float>)(v => system.startSize = v), get = (Func<float>)(() => system.startSize), vetoes = false },
                // No unit conversion: the value crosses as stored.
                new { what = "startRotation", set = (Action<float>)(v => system.startRotation = v), get = (Func<float>)(() => system.startRotation), vetoes = false },
                new { what = "maxParticles", set = (Action<float>)(v => system.maxParticles = (int)v), get = (Func<float>)(() => (float)system.maxParticles), vetoes = false },
            };
            foreach (var c in cases)
            {
                NativeParticles.BeginFrame();
                NativeParticles.ClearProceduralVeto(system);
                c.set(3.0f);
                Assert.AreEqual(3.0f, c.get(), c.what);
                Assert.AreEqual(c.vetoes, NativeParticles.ProceduralVetoed(system), c.what + " and the closed-form update");
                NativeParticles.EndFrame();
            }
            NativeParticles.BeginFrame();
            NativeParticles.ClearProceduralVeto(system);
            system.enableEmission = false;
            Assert.IsFalse(system.enableEmission);
            Assert.IsTrue(NativeParticles.ProceduralVetoed(system), "enableEmission and the closed-form update");
            system.loop = false;
            system.playOnAwake = false;
            system.randomSeed = 4000000000u;
            Assert.IsFalse(system.loop);
            Assert.IsFalse(system.playOnAwake);
            Assert.AreEqual(4000000000u, system.randomSeed);
        }

        [Test]
        public void SimulationSpaceIsStoredInvertedAndEveryValueButLocalMeansWorld()
        {
            ParticleSystem system = MakeSystem("Space");
            var cases = new[] { new { set = 0, read = 0 }, new { set = 1, read = 1 }, new { set = 7, read = 1 }, new { set = -1, read = 1 } };
            foreach (var c in cases)
            {
                system.simulationSpace = (ParticleSystemSimulationSpace)c.set;
                Assert.AreEqual(c.read, (int)system.simulationSpace, "set " + c.set);
            }
        }

        [Test]
        public void StartColorIsKeptAsBytes()
        {
            ParticleSystem system = MakeSystem("Colour");
            var cases = new[]
            {
                new { set = new Color(2, -1, 0.5f, 1), read = new Color(1, 0, 128 / 255.0f, 1) },
                new { set = new Color(0.25f, 0.1f, 1, 0), read = new Color(64 / 255.0f, 26 / 255.0f, 1, 0) },
            };
            foreach (var c in cases)
            {
                system.startColor = c.set;
                Color read = system.startColor;
                Assert.AreEqual(c.read.r, read.r, 1e-7f, c.set + " red");
                Assert.AreEqual(c.read.g, read.g, 1e-7f, c.set + " green");
                Assert.AreEqual(c.read.b, read.b, 1e-7f, c.set + " blue");
                Assert.AreEqual(c.read.a, read.a, 1e-7f, c.set + " alpha");
            }
        }

        [Test]
        public void ParticleAnglesCrossInDegreesAndTheRandomValueIsTheSeedsBits()
        {
            var p = new ParticleSystem.Particle();
            var angles = new[] { new { degrees = 90.0f, radians = 1.5707964f }, new { degrees = -45.0f, radians = -0.7853982f }, new { degrees = 0.0f, radians = 0.0f } };
            ParticleSystem system = MakeSystem("Angles");
            foreach (var a in angles)
            {
                p = Record(1, 1, 1);
                p.rotation = a.degrees;
                p.angularVelocity = a.degrees;
                Assert.AreEqual(a.degrees, p.rotation, a.degrees + " reads back exactly");
                Assert.AreEqual(a.degrees, p.angularVelocity);
                system.SetParticles(new[] { p }, 1);
                Assert.AreEqual(a.radians, NativeParticles.StoredRotation(system, 0), a.degrees + " stored in radians");
            }
            p.randomValue = 1.0f;
            Assert.AreEqual(1065353216u, p.randomSeed);
            p.randomSeed = 0;
            Assert.AreEqual(0.0f, p.randomValue);
            p.randomSeed = 0x40490FDBu;
            Assert.AreEqual(3.14159274f, p.randomValue);
        }

        [Test]
        public void SetParticlesTakesTheWholeArrayForSizesOutsideIt()
        {
            ParticleSystem system = MakeSystem("Counts");
            system.enableEmission = false;
            var cases = new[]
            {
                new { size = -1, kept = 3 },
                new { size = 3 + 5, kept = 3 },
                new { size = 0, kept = 0 },
                new { size = 2, kept = 2 },
                new { size = 3, kept = 3 },
            };
            foreach (var c in cases)
            {
                NativeParticles.BeginFrame();
                system.SetParticles(new[] { Record(1, 1, 1), Record(1, 1, 1), Record(1, 1, 1) }, c.size);
                Assert.AreEqual(c.kept, system.particleCount, "size " + c.size);
                NativeParticles.EndFrame();
            }
            system.SetParticles(null, 4);
            Assert.AreEqual(0, system.particleCount, "a null array removes every particle");
        }

        [Test]
        public void SetParticlesClampsLifetimesInTheCallersArrayAndDropsTheDead()
        {
            ParticleSystem system = MakeSystem("Lifetimes");
            system.enableEmission = false;
            ParticleSystem.Particle[] records = { Record(5, 2, 1), Record(-1, 2, 7), Record(1, 3, 2) };
            system.SetParticles(records, records.Length);
            Assert.AreEqual(2.0f, records[0].lifetime, "clamped to its start lifetime in the caller's array");
            Assert.AreEqual(-1.0f, records[1].lifetime);
            Assert.AreEqual(2, system.particleCount, "a record with a negative lifetime is not kept");
            var read = new ParticleSystem.Particle[2];
            Assert.AreEqual(2, system.GetParticles(read));
            var lifetimes = new List<float> { read[0].lifetime, read[1].lifetime };
            lifetimes.Sort();
            Assert.AreEqual(new[] { 1.0f, 2.0f }, lifetimes.ToArray());
        }

        [Test]
        public void GetParticlesFillsOnlyWhatTheSystemHas()
        {
            ParticleSystem system = MakeSystem("Read");
            system.enableEmission = false;
            system.Emit(3);
            Assert.AreEqual(3, system.particleCount);
            var read = new ParticleSystem.Particle[5];
            read[3].size = 42;
            read[4].size = 43;
            NativeParticles.BeginFrame();
            Assert.AreEqual(3, system.GetParticles(read));
            Assert.AreEqual(42.0f, read[3].size, "elements past the particles are left alone");
            Assert.AreEqual(43.0f, read[4].size);
            for (int i = 0; i < 3; i++)
                Assert.AreEqual(new Vector3(0, 1, 0), read[i].rotationAxis, "particles that never had axes get the up axis");
            Assert.AreEqual(0, system.GetParticles(null));
            Assert.AreEqual(2, system.GetParticles(new ParticleSystem.Particle[2]));
        }

        [Test]
        public void EmitFormsBuildTheirRecordAndLeaveTheCallersParticleAlone()
        {
            ParticleSystem system = MakeSystem("Emit");
            system.enableEmission = false;
            system.Emit(new Vector3(1, 2, 3), new Vector3(0, 1, 0), 0.5f, 4.0f, new Color32(10, 20, 30, 40));
            var read = new ParticleSystem.Particle[4];
            Assert.AreEqual(1, system.GetParticles(read));
            Assert.AreEqual(5u, read[0].randomSeed);
            Assert.AreEqual(4.0f, read[0].startLifetime);
            Assert.AreEqual(4.0f, read[0].lifetime);
            Assert.AreEqual(0.0f, read[0].rotation);
            Assert.AreEqual(new Vector3(1, 2, 3), read[0].position);
            Assert.AreEqual(new Color32(10, 20, 30, 40), read[0].color);

            ParticleSystem.Particle mine = Record(5, 2, 1);
            system.Emit(mine);
            Assert.AreEqual(5.0f, mine.lifetime, "the caller's particle is passed as a copy");
            Assert.AreEqual(2, system.particleCount);

            foreach (int count in new[] { 0, -3 })
            {
                system.Emit(count);
                Assert.AreEqual(2, system.particleCount, "Emit(" + count + ")");
            }
            system.Emit(Record(0, 2, 9));
            system.Emit(new Vector3(0, 0, 0), new Vector3(0, 0, 0), 1, -1, new Color32(0, 0, 0, 0));
            Assert.AreEqual(2, system.particleCount, "no particle without lifetime");
        }

        // The renderer's bounds cover what scripts put into a system that is not playing: Emit
        // starts it (it plays until its particles are gone), so they follow with the frame's
        // update; SetParticles leaves it paused, so they follow at once. Bounds read before are
        // read again.
        [Test]
        public void TheRenderersBoundsCoverParticlesPutIntoASystemThatIsNotPlaying()
        {
            var ways = new[]
            {
                new { what = "Emit(position, ...)", frame = true, put = (Action<ParticleSystem>)(s => {
                    s.Emit(new Vector3(4, 0, 0), Vector3.zero, 0.5f, 10, new Color32(255, 255, 255, 255));
                    s.Emit(new Vector3(6, 1, 0), Vector3.zero, 0.5f, 10, new Color32(255, 255, 255, 255));
                }) },
                new { what = "Emit(particle)", frame = true, put = (Action<ParticleSystem>)(s => {
                    ParticleSystem.Particle p = Record(10, 10, 0.5f);
                    p.position = new Vector3(4, -1, 0);
                    s.Emit(p);
                    p.position = new Vector3(7, 0, 2);
                    s.Emit(p);
                }) },
                new { what = "Emit(count)", frame = true, put = (Action<ParticleSystem>)(s => s.Emit(3)) },
                new { what = "SetParticles", frame = false, put = (Action<ParticleSystem>)(s => {
                    ParticleSystem.Particle[] records = { Record(10, 10, 0.5f), Record(10, 10, 0.5f) };
                    records[0].position = new Vector3(3, 0, 0);
                    records[1].position = new Vector3(5, 2, -1);
                    s.SetParticles(records, 2);
                }) },
            };
            foreach (var way in ways)
            {
                ParticleSystem system = MakeSystem("Bounds " + way.what);
                system.transform.position = new Vector3(5, 0, 0);
                system.simulationSpace = ParticleSystemSimulationSpace.World;
                system.enableEmission = false;
                system.Pause();
                Assert.IsFalse(system.isPlaying, way.what);
                ParticleSystemRenderer renderer = system.GetComponent<ParticleSystemRenderer>();
                Assert.AreEqual(Vector3.zero, renderer.bounds.size, way.what + ": no particles yet");
                way.put(system);
                if (way.frame)
                {
                    NativeParticles.BeginFrame();
                    NativeParticles.EndFrame();
                }
                var read = new ParticleSystem.Particle[4];
                int count = system.GetParticles(read);
                Assert.Greater(count, 1, way.what);
                Bounds bounds = renderer.bounds;
                Assert.Greater(bounds.size.magnitude, 0.0f, way.what + ": the bounds have a size");
                for (int i = 0; i < count; i++)
                    Assert.IsTrue(bounds.Contains(read[i].position), way.what + ": " + read[i].position + " inside " + bounds);
            }
        }

        [Test]
        public void PlaybackStateFollowsTheTwoFlags()
        {
            ParticleSystem system = MakeSystem("Playback");
            system.Play();
            Assert.IsTrue(system.isPlaying);
            system.Stop();
            Assert.IsTrue(system.isPlaying, "Stop leaves a playing system playing until its particles are gone");
            Assert.IsFalse(system.isPaused);
            system.Pause();
            Assert.IsTrue(system.isPaused);
            Assert.IsFalse(system.isStopped);
            Assert.AreEqual(0, system.particleCount);
            Assert.IsTrue(system.IsAlive(), "a paused system is alive without particles");
            system.Stop();
            Assert.IsTrue(system.isStopped);
            Assert.IsFalse(system.IsAlive(false));
            system.Simulate(0.5f, false, false);
            Assert.IsTrue(system.isPaused, "Simulate leaves it paused");
        }

        [Test]
        public void TheTreeOfASystemEndsAtChildrenWithoutOne()
        {
            ParticleSystem root = MakeSystem("Root");
            ParticleSystem child = Keep(new GameObject("Child")).AddComponent<ParticleSystem>();
            GameObject plain = Keep(new GameObject("Plain"));
            ParticleSystem below = Keep(new GameObject("Below")).AddComponent<ParticleSystem>();
            child.transform.parent = root.transform;
            plain.transform.parent = root.transform;
            below.transform.parent = plain.transform;
            foreach (ParticleSystem s in new[] { root, child, below })
                s.Pause(false);

            root.Play();
            Assert.IsTrue(root.isPlaying);
            Assert.IsTrue(child.isPlaying, "a child with a system is played");
            Assert.IsFalse(below.isPlaying, "a system below a child without one is not part of the tree");
            root.Stop();
            Assert.IsTrue(child.isStopped || child.isPlaying);
            Assert.IsTrue(below.isPaused);
            root.Pause(false);
            Assert.IsTrue(root.isPaused);
            Assert.IsTrue(child.isPlaying || child.isStopped, "withChildren false leaves the child");
            root.Clear();
            Assert.AreEqual(0, child.particleCount);

            // Alive: the root is paused, so the walk answers at once.
            Assert.IsTrue(root.IsAlive());
            Object.DestroyImmediate(root);
            Assert.Throws<NullReferenceException>(() => root.Play());
            Assert.Throws<NullReferenceException>(() => root.IsAlive(false));
        }

        [Test]
        public void CollisionEventsAreReadByTheGameObjectHit()
        {
            // Two grains fall onto a box whose top is y = 0.5, one onto a second box; the hits are
            // read per game object after the frame.
            GameObject floor = Keep(new GameObject("Floor"));
            BoxCollider floorBox = floor.AddComponent<BoxCollider>();
            floorBox.size = new Vector3(100, 1, 10);
            GameObject crate = Keep(new GameObject("Crate"));
            crate.transform.position = new Vector3(0, 0, 20);
            BoxCollider crateBox = crate.AddComponent<BoxCollider>();
            ParticleSystem system = MakeSystem("Hits");
            system.Stop();
            system.emissionRate = 0;
            system.simulationSpace = ParticleSystemSimulationSpace.World;
            system.gravityModifier = 0;
            NativeParticles.CollideWithWorld(system);
            foreach (Vector3 start in new[] { new Vector3(0, 0.9f, 0), new Vector3(0, 0.9f, 20), new Vector3(3, 0.9f, 0) })
                system.Emit(start, new Vector3(0, -10, 0), 0.1f, 10, new Color32(255, 255, 255, 255));
            NativeParticles.BeginFrame();
            NativeParticles.EndFrame();

            Assert.AreEqual(3, system.safeCollisionEventSize);
            var events = new ParticleSystem.CollisionEvent[4];
            Assert.AreEqual(2, system.GetCollisionEvents(floor, events));
            foreach (ParticleSystem.CollisionEvent e in new[] { events[0], events[1] })
            {
                Assert.AreSame(floorBox, e.collider);
                Assert.AreEqual(0.5f, e.intersection.y, 1e-3f);
                Assert.AreEqual(1.0f, e.normal.y, 1e-5f);
                Assert.AreEqual(0.0f, e.normal.x, 1e-5f);
            }
            Assert.AreEqual(1, system.GetCollisionEvents(floor, new ParticleSystem.CollisionEvent[1]), "at most the array's length");
            Assert.AreEqual(1, system.GetCollisionEvents(crate, events));
            Assert.AreSame(crateBox, events[0].collider);
            Assert.AreEqual(0, system.GetCollisionEvents(system.gameObject, events));
            Assert.AreEqual(0, system.GetCollisionEvents(floor, new ParticleSystem.CollisionEvent[0]));
        }

        [Test]
        public void CallsOnAGoneSystemOrGameObjectRaiseEmptyNullReferences()
        {
            ParticleSystem system = MakeSystem("Gone");
            GameObject other = Keep(new GameObject("Other"));
            var events = new ParticleSystem.CollisionEvent[4];
            Assert.AreEqual(0, system.GetCollisionEvents(other, events), "no events yet");
            Assert.AreEqual(0, system.GetCollisionEvents(other, null));
            Assert.AreEqual(0, system.safeCollisionEventSize);
            var nullGameObject = Assert.Throws<NullReferenceException>(() => system.GetCollisionEvents(null, events));
            Assert.AreEqual("", nullGameObject.Message);
            Object.DestroyImmediate(other);
            Assert.AreEqual("", Assert.Throws<NullReferenceException>(() => system.GetCollisionEvents(other, events)).Message);

            Object.DestroyImmediate(system.gameObject);
            var cases = new[]
            {
                new { what = "particleCount", call = (Action)(() => { int n = system.particleCount; }) },
                new { what = "emissionRate", call = (Action)(() => system.emissionRate = 3) },
                new { what = "startColor", call = (Action)(() => { Color c = system.startColor; }) },
                new { what = "SetParticles", call = (Action)(() => system.SetParticles(null, 0)) },
                new { what = "Emit", call = (Action)(() => system.Emit(1)) },
                new { what = "Play(false)", call = (Action)(() => system.Play(false)) },
            };
            foreach (var c in cases)
                Assert.AreEqual("", Assert.Throws<NullReferenceException>(() => c.call()).Message, c.what);
        }

        [Test]
        public void CallsBetweenFramesSeeTheFinishedUpdate()
        {
            ParticleSystem system = MakeSystem("Jobs");
            system.emissionRate = 100;
            system.Play();
            NativeParticles.BeginFrame();
            int during = system.particleCount;
            Assert.Greater(during, 0, "the frame's emission is in once the jobs were waited for");
            NativeParticles.EndFrame();
            Assert.AreEqual(during, system.particleCount);
            NativeParticles.BeginFrame();
            var read = new ParticleSystem.Particle[system.maxParticles];
            int count = system.GetParticles(read);
            Assert.Greater(count, during, "a second frame emits more");
            system.enableEmission = false;
            NativeParticles.EndFrame();
            NativeParticles.BeginFrame();
            Assert.LessOrEqual(system.particleCount, count, "nothing emitted once emission is off");
        }

        [Test]
        public void TheTypedGettersFindTheSystem()
        {
            ParticleSystem system = MakeSystem("Typed");
            Assert.AreSame(system, system.gameObject.particleSystem);
            Assert.AreSame(system, system.transform.particleSystem);
            Assert.IsNull(system.particleEmitter);
            Assert.IsNull(Keep(new GameObject("None")).particleSystem);
        }

        [Test]
        public void RendererStoresItsSettingsAndCachesTheMesh()
        {
            ParticleSystem system = MakeSystem("Renderer");
            ParticleSystemRenderer renderer = system.GetComponent<ParticleSystemRenderer>();
            Assert.IsNotNull(renderer, "a system brings its renderer");
            Assert.AreEqual(ParticleSystemRenderMode.Billboard, renderer.renderMode);
            Assert.AreEqual(2.0f, renderer.lengthScale);
            Assert.AreEqual(0.0f, renderer.velocityScale);
            Assert.AreEqual(0.0f, renderer.cameraVelocityScale);
            Assert.AreEqual(0.5f, renderer.maxParticleSize);
            renderer.renderMode = (ParticleSystemRenderMode)9;
            Assert.AreEqual(9, (int)renderer.renderMode, "stored unchecked");
            renderer.lengthScale = -1;
            renderer.velocityScale = 3;
            renderer.cameraVelocityScale = 4;
            renderer.maxParticleSize = 7;
            Assert.AreEqual(new[] { -1.0f, 3, 4, 7 }, new[] { renderer.lengthScale, renderer.velocityScale, renderer.cameraVelocityScale, renderer.maxParticleSize });

            Mesh quad = Keep(RendererTestSupport.Quad("Spark"));
            renderer.mesh = quad;
            Assert.AreSame(quad, renderer.mesh);
            Assert.AreSame(quad, NativeParticles.CachedMesh(renderer, 0));
            renderer.mesh = null;
            Assert.IsNull(renderer.mesh);
            Assert.IsNull(NativeParticles.CachedMesh(renderer, 0), "the cache drops the slot");
        }

        [Test]
        public void ParticlesEmittedFromScriptsAreDrawn()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("particles are drawn only on a device");
            ParticleSystem system = MakeSystem("Drawn");
            system.enableEmission = false;
            system.simulationSpace = ParticleSystemSimulationSpace.World;
            // Both faces: the particle quads face the camera whichever way the target flips.
            Material material = new Material("Shader \"Tests/ParticleFlat\" { SubShader { Pass { Tags { \"LightMode\" = \"Always\" } " +
                                             "Cull Off ZTest Always ZWrite Off Color (0, 1, 0, 1) } } }");
            Keep(material);
            Keep(material.shader);
            system.GetComponent<ParticleSystemRenderer>().sharedMaterial = material;
            Camera camera = Keep(new GameObject("Eye")).AddComponent<Camera>();
            camera.transform.position = new Vector3(0, 0, -10);
            RenderTexture target = Keep(new RenderTexture(32, 32, 16));
            NativeRenderers.RenderOrthographic(camera, target, 2);
            Color32[] background = RendererTestSupport.ReadBack(target);

            for (int i = 0; i < 5; i++)
                system.Emit(new Vector3(-1 + 0.5f * i, 0, 0), Vector3.zero, 1.0f, 10.0f, new Color32(255, 255, 255, 255));
            NativeParticles.BeginFrame();
            NativeParticles.EndFrame();
            NativeRenderers.RenderOrthographic(camera, target, 2);
            Color32[] drawn = RendererTestSupport.ReadBack(target);
            int changed = 0;
            for (int i = 0; i < drawn.Length; i++)
                changed += drawn[i].Equals(background[i]) ? 0 : 1;
            Assert.Greater(changed, 32, "the particles cover part of the target");
        }
    }
}
