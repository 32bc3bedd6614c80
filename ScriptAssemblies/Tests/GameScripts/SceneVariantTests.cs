using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The scene variant from the unlock flags (on resources of the test's own and on the game's),
    // the device's object scale and the rider's trails by device and rider state, on scenes built
    // in code.
    [TestFixture]
    public class SceneVariantTests : FreshRun
    {
        const string kFlat = "Shader \"Tests/GateFlat\" { SubShader { Pass { Color (1, 1, 1, 1) } } }";

        [TearDown]
        public void MachineGeneration()
        {
            NativeApplication.OverrideDeviceGeneration(-1);
        }

        [Test]
        public void TheFirstSetFlagPicksTheVariantAndMissingResourcesPlaceNothing()
        {
            // Each row: the flags A, B, C, D set (1) or not, the variant picked.
            int[,] cases = { { 0, 0, 0, 0, 1 }, { 0, 1, 0, 1, 4 }, { 0, 0, 0, 1, 2 }, { 0, 0, 1, 1, 3 }, { 1, 1, 1, 1, 1 }, { 0, 2, 0, 1, 2 } };
            // The game's resources, the switcher asking them for prefabs they do not hold and for
            // lightmaps under the name of a prefab (not a texture).
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(2);
            string[] prefabs = (string[])LightmapSwitcher.PrefabNames.Clone();
            string[] lightmaps = (string[])LightmapSwitcher.LightmapNames.Clone();
            for (int i = 0; i < 4; ++i)
            {
                LightmapSwitcher.PrefabNames[i] = "No Such Variant " + i;
                LightmapSwitcher.LightmapNames[i] = "TutorialPropA";
            }
            try
            {
                SwitchOverMissingResources(cases);
            }
            finally
            {
                prefabs.CopyTo(LightmapSwitcher.PrefabNames, 0);
                lightmaps.CopyTo(LightmapSwitcher.LightmapNames, 0);
            }
        }

        void SwitchOverMissingResources(int[,] cases)
        {
            Assert.IsNotNull(Resources.Load("TutorialPropA"), "the game's resources are there");
            for (int row = 0; row < cases.GetLength(0); ++row)
            {
                PlayerPrefs.DeleteAll();
                string what = "flags";
                for (int i = 0; i < 4; ++i)
                {
                    PlayerPrefs.SetInt(LightmapSwitcher.FlagKeys[i], cases[row, i]);
                    what += " " + cases[row, i];
                }
                int before = Object.FindObjectsOfType(typeof(GameObject)).Length;
                LightmapSwitcher switcher = Make("Variants " + row).AddComponent<LightmapSwitcher>();
                switcher.SetUp();
                Assert.AreEqual(cases[row, 4], switcher.variant, what);
                Assert.AreEqual(before + 1, Object.FindObjectsOfType(typeof(GameObject)).Length, what + ": no prefab, nothing placed");
                LightmapData[] lightmaps = LightmapSettings.lightmaps;
                Assert.AreEqual(1, lightmaps.Length, what);
                Assert.IsNull(lightmaps[0].lightmap, what + ": no texture, an entry without one");
                Assert.IsNull(GameObject.Find("TutorialPropA(Clone)"), what);
            }
            LightmapSwitcher outside = Make("Outside").AddComponent<LightmapSwitcher>();
            Assert.IsNull(outside.PlaceVariant(0));
            Assert.IsNull(outside.PlaceVariant(5));
            outside.ApplyLightmap(7);
            Assert.AreEqual(1, LightmapSettings.lightmaps.Length, "the entry is still assigned");
        }

        [Test]
        public void TheGamesVariantsArePlacedAndLitFromItsResources()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(2);
            // Each row: the flags A, B, C, D, the variant placed and its position.
            var cases = new[]
            {
                new { flags = new[] { 0, 0, 0, 0 }, variant = 1, at = new Vector3(-161.0f, 73.68f, 217.7212f) },
                new { flags = new[] { 0, 1, 0, 1 }, variant = 4, at = new Vector3(-255.949f, -4.75f, 232.672f) },
                new { flags = new[] { 0, 0, 1, 0 }, variant = 3, at = new Vector3(432.4748f, -120.58f, 212.4802f) },
                new { flags = new[] { 0, 0, 0, 1 }, variant = 2, at = new Vector3(-204.4615f, 34.85f, -23.36678f) },
            };
            foreach (var c in cases)
            {
                PlayerPrefs.DeleteAll();
                for (int i = 0; i < 4; ++i)
                    PlayerPrefs.SetInt(LightmapSwitcher.FlagKeys[i], c.flags[i]);
                string what = "variant " + c.variant;
                LightmapSwitcher switcher = Make("Switcher " + c.variant).AddComponent<LightmapSwitcher>();
                switcher.SetUp();
                GameObject placed = GameObject.Find("LevelVariant" + c.variant + "(Clone)");
                Assert.IsNotNull(placed, what + " placed");
                Assert.AreEqual(c.at, placed.transform.position, what);
                Assert.IsNotNull(placed.GetComponentInChildren<Renderer>(), what + ": drawn");
                LightmapData[] lightmaps = LightmapSettings.lightmaps;
                Assert.AreEqual(1, lightmaps.Length, what);
                Assert.IsNotNull(lightmaps[0].lightmap, what + ": lit");
                Assert.AreEqual("LevelVariantLightmap" + c.variant, lightmaps[0].lightmap.name, what);
                Assert.AreEqual(16, lightmaps[0].lightmap.width, what);
                Object.DestroyImmediate(placed);
            }
            // A variant outside 1 to 4 still assigns an entry, without texture.
            Make("Outside").AddComponent<LightmapSwitcher>().ApplyLightmap(0);
            Assert.AreEqual(1, LightmapSettings.lightmaps.Length);
            Assert.IsNull(LightmapSettings.lightmaps[0].lightmap);
        }

        // A level places the variant its flags pick where its camera sees it at the start: each
        // variant's piece stands beyond the start, in the camera's view, each variant's frame
        // differs from every other's (drawn by the device), and its lightmap changes the frame. The next scene has its own lightmaps,
        // not the variant's.
        [Test, Category("Device")]
        public void EachVariantShowsInTheLevelsFirstFrameAndTheNextSceneKeepsItsOwnLightmaps()
        {
            int[][] flags = { new[] { 0, 0, 0, 0 }, new[] { 0, 0, 0, 1 }, new[] { 0, 0, 1, 0 }, new[] { 0, 1, 0, 0 } };
            Color32[][] frames = new Color32[4][];
            for (int v = 1; v <= 4; ++v)
            {
                PlayerPrefs.DeleteAll();
                for (int i = 0; i < 4; ++i)
                    PlayerPrefs.SetInt(LightmapSwitcher.FlagKeys[i], flags[v - 1][i]);
                LoadLevel(LevelObjectNames.FirstLevel);
                Frames(2);
                string what = "variant " + v;
                for (int other = 1; other <= 4; ++other)
                    Assert.AreEqual(other == v, GameObject.Find("LevelVariant" + other + "(Clone)") != null, what + ": variant " + other);
                Renderer piece = GameObject.Find("LevelVariant" + v + "(Clone)").GetComponentInChildren<Renderer>();
                Camera camera = Camera.main;
                Vector3 seen = camera.WorldToViewportPoint(piece.bounds.center);
                Assert.IsTrue(seen.x > 0f && seen.x < 1f && seen.y > 0f && seen.y < 1f && seen.z > 0f, what + " seen at " + seen);
                Assert.AreEqual("LevelVariantLightmap" + v, LightmapSettings.lightmaps[0].lightmap.name, what);
                frames[v - 1] = RendererTestSupport.FrameOf(camera, 240, 160);
                for (int other = 0; other < v - 1; ++other)
                    Assert.Greater(RendererTestSupport.Differing(frames[v - 1], frames[other]), 20, what + " against variant " + (other + 1));
                // The variant's light: the same piece under the next variant's lightmap looks
                // otherwise.
                GameObject.Find("SceneVariants").GetComponent<LightmapSwitcher>().ApplyLightmap(v % 4 + 1);
                Assert.Greater(RendererTestSupport.Differing(RendererTestSupport.FrameOf(camera, 240, 160), frames[v - 1]), 20, what + " under another lightmap");
            }
            LoadLevel("MainMenu");
            Frames(2);
            Assert.IsNull(GameObject.Find("LevelVariant4(Clone)"), "the level's piece went with it");
            Assert.AreEqual(0, LightmapSettings.lightmaps.Length, "the menu's own lightmaps");
        }

        [Test]
        public void TheObjectTakesTheScaleOfItsDeviceGeneration()
        {
            // Each row: the generation, the scale it gives (0: the authored 2 stays).
            float[,] cases = { { 12, 0.5f }, { 10, 0.5f }, { 10002, 0.6f }, { 15, 0.6f }, { 8, 0 }, { 10001, 0 }, { 7, 0.8f }, { 9, 0.8f } };
            for (int row = 0; row < cases.GetLength(0); ++row)
            {
                NativeApplication.OverrideDeviceGeneration((int)cases[row, 0]);
                GameObject o = Make("Scaled " + row);
                o.transform.localScale = new Vector3(2.0f, 2.0f, 2.0f);
                o.AddComponent<DeviceScaleAdjuster>().SetUp();
                float expected = cases[row, 1] == 0 ? 2.0f : cases[row, 1];
                Assert.AreEqual(new Vector3(expected, expected, expected), o.transform.localScale, "generation " + cases[row, 0]);
            }
        }

        DistanceTrail Trail(string name, Material material)
        {
            DistanceTrail trail = Make(name).AddComponent<DistanceTrail>();
            trail.appearance.material = material;
            return trail;
        }

        [Test]
        public void TheTrailsFollowTheRiderAndTheSlowDevicesKeepOne()
        {
            Material material = new Material(kFlat);
            // Each row: pedalling, front and rear wheel off the ground, front and rear probe clear,
            // crashed; then whether each trail emits.
            bool[,] cases =
            {
                { true, true, true, true, true, false, true, false },
                { true, false, false, false, false, false, false, true },
                { true, true, false, true, true, false, false, true },
                { true, true, true, true, false, false, false, false },
                { false, true, true, true, true, false, false, false },
                { true, true, true, true, true, true, false, false },
                { true, false, false, true, true, true, false, false },
            };
            foreach (int generation in new[] { 10, 8, 9 })
            {
                StartAgain();
                NativeApplication.OverrideDeviceGeneration(generation);
                DistanceTrail a = Trail(TrailQualityGate.TrailAName, material);
                DistanceTrail b = Trail(TrailQualityGate.TrailBName, material);
                GameObject rider = Make(LevelObjectNames.Rider);
                RiderState state = rider.AddComponent<RiderState>();
                state.enabled = false;
                TrailQualityGate gate = rider.AddComponent<TrailQualityGate>();
                Frames(1);
                bool slow = generation != 10;
                Assert.AreSame(state, gate.state);
                Assert.AreEqual(!slow, gate.trailBActive, "generation " + generation);
                Assert.AreEqual(!slow, b.enabled, "generation " + generation + ": the second trail's component");
                Assert.AreEqual(slow ? 6 : 50, a.pointCapacity, "generation " + generation);
                Assert.AreEqual(slow ? 0.5f : 1.0f, a.appearance.lifetime, "generation " + generation + ": the first trail's lifetime");
                for (int row = 0; row < cases.GetLength(0); ++row)
                {
                    state.pedalling = cases[row, 0];
                    state.frontWheelAirborne = cases[row, 1];
                    state.rearWheelAirborne = cases[row, 2];
                    state.frontPointClear = cases[row, 3];
                    state.rearPointClear = cases[row, 4];
                    state.crashed = cases[row, 5];
                    Frames(1);
                    string what = "generation " + generation + ", row " + row;
                    Assert.AreEqual(cases[row, 6], a.emitEnabled, what + ": first trail");
                    Assert.AreEqual(cases[row, 7] && !slow, b.emitEnabled, what + ": second trail");
                }
                // Riding on the ground, then a rider reset: each running trail is cleared with
                // its emission off, then follows the rider again; the slow devices' second trail
                // stays off.
                state.pedalling = true;
                state.frontWheelAirborne = state.rearWheelAirborne = state.crashed = false;
                Frames(1);
                a.emitEnabled = true;
                gate.ResetTrails();
                Assert.IsFalse(a.emitEnabled, "generation " + generation + ": the first trail is cleared");
                Assert.IsFalse(b.emitEnabled, "generation " + generation + ": the second trail");
                Frames(1);
                Assert.AreEqual(!slow, b.emitEnabled, "generation " + generation + ": the second after the reset");
                Assert.AreEqual(!slow, b.enabled, "generation " + generation + ": its component");
            }
            Object.DestroyImmediate(material);
        }

        [Test]
        public void Level01sRiderHasItsTwoTrailsAsStored()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(2);
            TrailQualityGate gate = GameObject.Find(LevelObjectNames.Rider).GetComponent<TrailQualityGate>();
            Assert.IsNotNull(gate.trailA);
            Assert.IsNotNull(gate.trailB);
            Assert.IsTrue(gate.trailBActive);
            float[] lifetimes = { 1.0f, 0.5f };
            TrailEffectBase[] trails = { gate.trailA, gate.trailB };
            for (int i = 0; i < 2; ++i)
            {
                TrailEffectBase trail = trails[i];
                Assert.AreEqual("Wheel", trail.appearance.material.name, "trail " + i);
                Assert.AreEqual(lifetimes[i], trail.appearance.lifetime, "trail " + i);
                Assert.AreEqual(50, trail.pointCapacity, "trail " + i);
                Assert.AreEqual(0.05f, trail.appearance.widthOverAge.Evaluate(0.0f), 1e-5f, "trail " + i + ": its width at birth");
                Assert.AreEqual(0.0f, trail.appearance.colourOverAge.Evaluate(1.0f).a, 1e-3f, "trail " + i + ": faded out at the end");
                Assert.IsFalse(trail.emitEnabled, "trail " + i + ": the rider stands still");
            }
        }

        [Test]
        public void TheCrashEffectFollowsItsTargetAndShowsOnlyOffTheSlowDevices()
        {
            Material material = new Material(kFlat);
            // Each row: the device generation, the target mode, the effect's stored state.
            int[,] cases = { { 10, 0, 0 }, { 10, 1, 1 }, { 8, 0, 1 }, { 9, 1, 0 } };
            for (int row = 0; row < cases.GetLength(0); ++row)
            {
                StartAgain();
                int generation = cases[row, 0];
                bool slow = generation != 10;
                string what = "generation " + generation + ", target mode " + cases[row, 1];
                NativeApplication.OverrideDeviceGeneration(generation);
                GameObject rider = Make(EffectFollower.FirstTargetName);
                GameObject hips = Make(EffectFollower.SecondTargetName);
                rider.transform.position = new Vector3(3.0f, 1.0f, 0.0f);
                hips.transform.position = new Vector3(-2.0f, 4.0f, 0.5f);
                DistanceTrail trail = Trail("CrashEffect", material);
                trail.enabled = cases[row, 2] == 1;
                EffectFollower follower = trail.gameObject.AddComponent<EffectFollower>();
                follower.targetMode = cases[row, 1];
                follower.heightOffset = 0.25f;
                Frames(1);
                GameObject expected = cases[row, 1] == 1 ? rider : hips;
                Assert.AreSame(trail, follower.effect, what);
                Assert.AreSame(expected, follower.target, what);
                Assert.AreEqual(!slow, follower.effectAllowed, what);
                Assert.AreEqual(!slow && cases[row, 2] == 1, trail.enabled, what + ": the stored state kept off the slow devices");
                // The target moves on: the follower stands the height offset above it each frame,
                // but not on the slow devices, where it stays where the scene put it.
                expected.transform.position = new Vector3(7.0f, -1.0f, 2.0f);
                Frames(1);
                Vector3 at = slow ? Vector3.zero : new Vector3(7.0f, -0.75f, 2.0f);
                Assert.Less(Vector3.Distance(at, follower.transform.position), 1e-4f, what + ": at " + follower.transform.position);
                follower.ShowEffect();
                Assert.AreEqual(!slow, trail.enabled, what + ": shown");
                follower.HideEffect();
                Assert.IsFalse(trail.enabled, what + ": hidden");
            }
            Object.DestroyImmediate(material);
        }

        [Test]
        public void Level01sCrashEffectStreaksBehindTheBodyFromTheCrashToTheReset()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(2);
            EffectFollower follower = GameObject.Find(RiderState.EffectObjectName).GetComponent<EffectFollower>();
            RiderState state = GameObject.Find(LevelObjectNames.Rider).GetComponent<RiderState>();
            Assert.AreEqual(EffectFollower.SecondTargetName, follower.target.name);
            Assert.IsInstanceOf<DistanceTrail>(follower.effect);
            Assert.IsFalse(follower.effect.enabled, "nothing shows before a crash");
            Assert.Less(Vector3.Distance(follower.target.transform.position, follower.transform.position), 1e-4f, "it stands on the body");
            state.StopRider();
            Assert.IsTrue(follower.effect.enabled, "shown by the crash");
            state.ResetState();
            Assert.IsFalse(follower.effect.enabled, "hidden by the reset");
        }
    }
}
