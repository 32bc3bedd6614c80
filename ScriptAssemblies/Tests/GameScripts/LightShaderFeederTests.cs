using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The light feeder on scenes built in code and on Level01, stepped on the player loop. What it
    // writes is read back from the global property store; a write is seen by a marker value put
    // into the store beforehand and replaced only by a write.
    [TestFixture]
    public class LightShaderFeederTests : FreshRun
    {
        static readonly Color kMarker = new Color(-77.0f, 55.0f, -33.0f, 11.0f);
        const float kFloatMarker = -4242.0f;
        static readonly string[] kFloatNames = { LightShaderNames.ExtraFloat, LightShaderNames.PointLightRange };
        Color m_AmbientBefore;

        [SetUp]
        public void KeepAmbient()
        {
            m_AmbientBefore = RenderSettings.ambientLight;
        }

        [TearDown]
        public void RestoreAmbient()
        {
            RenderSettings.ambientLight = m_AmbientBefore;
        }

        static bool IsFloatName(string name)
        {
            return System.Array.IndexOf(kFloatNames, name) >= 0;
        }

        static void Mark()
        {
            foreach (string name in LightShaderNames.All)
            {
                if (IsFloatName(name))
                    Shader.SetGlobalFloat(name, kFloatMarker);
                else
                    Shader.SetGlobalColor(name, kMarker);
            }
        }

        static Color Global(string name)
        {
            Color value;
            NativeMaterials.GlobalVector(name, out value);
            return value;
        }

        // The names written since the last Mark, in the order of LightShaderNames.All.
        static string Written()
        {
            string written = "";
            foreach (string name in LightShaderNames.All)
            {
                bool changed = IsFloatName(name) ? NativeMaterials.GlobalFloat(name) != kFloatMarker : Global(name) != kMarker;
                if (changed)
                    written += (written.Length > 0 ? " " : "") + name;
            }
            return written;
        }

        static void AssertColor(float r, float g, float b, float a, Color actual, string what)
        {
            Assert.AreEqual(r, actual.r, 1e-4f, what + " r");
            Assert.AreEqual(g, actual.g, 1e-4f, what + " g");
            Assert.AreEqual(b, actual.b, 1e-4f, what + " b");
            Assert.AreEqual(a, actual.a, 1e-4f, what + " a");
        }

        // A main camera at the origin looking along +z: the ranking point lies at (0, 0, lookAhead).
        GameObject MainCamera()
        {
            GameObject camera = Make("Feeder Camera");
            camera.AddComponent<Camera>();
            camera.tag = "MainCamera";
            return camera;
        }

        Light MakeLight(string name, LightType type, LightRenderMode mode, Vector3 position)
        {
            GameObject o = Make(name);
            o.transform.position = position;
            Light light = o.AddComponent<Light>();
            light.type = type;
            light.renderMode = mode;
            return light;
        }

        LightShaderFeeder Feeder(System.Action<LightShaderFeeder> setup)
        {
            GameObject o = Make("Feeder");
            o.SetActive(false);
            LightShaderFeeder feeder = o.AddComponent<LightShaderFeeder>();
            if (setup != null)
                setup(feeder);
            o.SetActive(true);
            return feeder;
        }

        // Puts the listed lights in the list in the given order (a light enabled again goes to the
        // list's tail; the collection lists them in the order the scene lists them), then ranks
        // them in a frame.
        static void ListInOrder(Light[] lights)
        {
            foreach (Light light in lights)
            {
                light.gameObject.SetActive(false);
                light.gameObject.SetActive(true);
            }
            Frames(1);
        }

        [Test]
        public void TheFourNearestVertexLightsKeepTheirSlotsAndClampTheirColours()
        {
            MainCamera();
            float[] distances = { 1, 5, 2, 7, 3, 4 };
            Light[] lights = new Light[distances.Length];
            for (int i = 0; i < distances.Length; ++i)
            {
                lights[i] = MakeLight("Vertex " + i, LightType.Point, LightRenderMode.ForceVertex, new Vector3(0.0f, 0.0f, 1.0f + distances[i]));
                lights[i].color = new Color(1.0f, 0.5f, 0.25f, 1.0f);
                lights[i].intensity = 1.0f;
                lights[i].range = 10.0f + i;
            }
            // The third light is the bright one, its intensity held at the light's most, 8.
            lights[2].intensity = 10.0f;
            Feeder(null);
            Frames(1);
            ListInOrder(lights);
            // Placed in list order 1, 5, 2, 7; then 3 takes the slot of 7 and 4 that of 5.
            float[] expected = { 1, 4, 2, 3 };
            Assert.AreEqual(4, LightShaderFeeder.UsedSlots);
            for (int i = 0; i < 4; ++i)
                Assert.AreEqual(expected[i], LightShaderFeeder.Slot(i).distance, 1e-4f, "slot " + i);
            AssertColor(2, 5, 3, 4, Global(LightShaderNames.VertexLightsZ), "the slots' z");
            AssertColor(10, 15, 12, 14, Global(LightShaderNames.VertexLightsRange), "the slots' ranges");
            AssertColor(1, 1, 8, 1, Global(LightShaderNames.VertexLightsRed), "red");
            AssertColor(0.5f, 0.5f, 4, 0.5f, Global(LightShaderNames.VertexLightsGreen), "green");
            AssertColor(0.25f, 0.25f, 2, 0.25f, Global(LightShaderNames.VertexLightsBlue), "blue");
            Assert.IsNull(LightShaderFeeder.MainToggle, "force-vertex lights of a scene of six are no main light");

            // A vertex scale of 2 on intensity 8 gives 16, held at 8; two slots left give zeros.
            Clean();
            StartFresh();
            MainCamera();
            Light[] pair = new Light[2];
            for (int i = 0; i < 2; ++i)
            {
                pair[i] = MakeLight("Pair " + i, LightType.Point, LightRenderMode.ForceVertex, new Vector3(1.0f + i, 0.0f, 1.0f));
                pair[i].color = Color.white;
                pair[i].intensity = 8.0f;
            }
            MakeLight("Third", LightType.Directional, LightRenderMode.Auto, Vector3.zero);
            Feeder(f => f.vertexLightScale = 2.0f);
            Frames(1);
            ListInOrder(pair);
            Assert.AreEqual(2, LightShaderFeeder.UsedSlots);
            AssertColor(8, 8, 0, 0, Global(LightShaderNames.VertexLightsRed), "doubled, clamped, then the empty slots");
            AssertColor(1, 2, 0, 0, Global(LightShaderNames.VertexLightsX), "the slots' x");
        }

        [Test]
        public void LightsAreCollectedByModeAndByTheSceneSize()
        {
            // Each row: the render modes of the scene's lights (the last one a point light), whether
            // vertex lights are fed; then for each light whether it is listed as a vertex light,
            // and which light is the main and which the point toggle (-1 none).
            var cases = new[]
            {
                new { modes = new[] { LightRenderMode.Auto, LightRenderMode.ForceVertex, LightRenderMode.Auto }, feedVertex = false,
                      listed = new[] { false, true, false }, main = 0, point = 2 },
                new { modes = new[] { LightRenderMode.ForceVertex, LightRenderMode.Auto }, feedVertex = false,
                      listed = new[] { true, false }, main = 0, point = 1 },
                new { modes = new[] { LightRenderMode.ForceVertex, LightRenderMode.Auto }, feedVertex = true,
                      listed = new[] { true, false }, main = -1, point = 1 },
                new { modes = new[] { LightRenderMode.ForcePixel, LightRenderMode.ForceVertex }, feedVertex = false,
                      listed = new[] { false, true }, main = 0, point = 1 },
            };
            foreach (var c in cases)
            {
                StartAgain();
                MainCamera();
                string what = c.modes.Length + " lights, vertex feeding " + c.feedVertex;
                Light[] lights = new Light[c.modes.Length];
                for (int i = 0; i < lights.Length; ++i)
                    lights[i] = MakeLight("Light " + i, i == lights.Length - 1 ? LightType.Point : LightType.Directional, c.modes[i],
                                          new Vector3(i, 0.0f, 2.0f));
                bool feedVertex = c.feedVertex;
                Feeder(f => f.feedVertexLights = feedVertex);
                Frames(1);
                for (int i = 0; i < lights.Length; ++i)
                {
                    LightToggle toggle = lights[i].GetComponent<LightToggle>();
                    Assert.IsNotNull(toggle, what + ": light " + i + " has its toggle");
                    Assert.AreEqual(c.listed[i], toggle.listed, what + ": light " + i + " listed");
                    Assert.AreEqual(c.listed[i] ? LightToggle.KindVertex : i == lights.Length - 1 ? LightToggle.KindPoint : LightToggle.KindOrdinary,
                                    toggle.kind, what + ": light " + i + " kind");
                }
                Assert.AreSame(c.main < 0 ? null : lights[c.main].GetComponent<LightToggle>(), LightShaderFeeder.MainToggle, what + ": main");
                Assert.AreSame(lights[c.point].GetComponent<LightToggle>(), LightShaderFeeder.PointToggle, what + ": point");
            }

            // A lightmapped light gets no toggle; a toggle on an object without a light stays
            // unset and out of the list; with every switch off nothing is fed.
            StartAgain();
            MainCamera();
            Light baked = MakeLight("Baked", LightType.Directional, LightRenderMode.Auto, Vector3.zero);
            baked.alreadyLightmapped = true;
            LightToggle stray = Make("No Light").AddComponent<LightToggle>();
            Feeder(null);
            Frames(2);
            Assert.IsNull(baked.GetComponent<LightToggle>());
            Assert.IsNull(stray.light);
            Assert.IsFalse(stray.listed);
            Assert.IsTrue(LightShaderFeeder.Feeding);
            StartAgain();
            MainCamera();
            Light unfed = MakeLight("Unfed", LightType.Directional, LightRenderMode.Auto, Vector3.zero);
            Feeder(f => f.feedingSwitchA = false);
            Frames(1);
            Assert.IsFalse(LightShaderFeeder.Feeding);
            Assert.IsNull(unfed.GetComponent<LightToggle>());
        }

        [Test]
        public void ValuesAreWrittenOnlyWhenTheyChange()
        {
            MainCamera();
            RenderSettings.ambientLight = new Color(0.2f, 0.2f, 0.2f, 1.0f);
            Light sun = MakeLight("Sun", LightType.Directional, LightRenderMode.Auto, new Vector3(1.0f, 2.0f, 3.0f));
            sun.color = new Color(1.0f, 0.5f, 0.25f, 1.0f);
            sun.intensity = 0.8f;
            Light lamp = MakeLight("Lamp", LightType.Point, LightRenderMode.Auto, new Vector3(4.0f, 5.0f, 6.0f));
            lamp.range = 10.0f;
            lamp.intensity = 2.0f;
            lamp.color = Color.white;
            LightShaderFeeder feeder = Feeder(f => { f.mainLightScale = 2.0f; f.pushExtraFloat = true; f.extraFloat = 0.25f; });
            Mark();
            Frames(1);
            // k = 0.8 × 2; the forward axis +z gives (0, 0, -1, 1) over √2.
            AssertColor(1.6f, 0.8f, 0.4f, 1.6f, Global(LightShaderNames.MainLightColor), "main colour");
            AssertColor(1, 2, 3, 1, Global(LightShaderNames.MainLightPosition), "main position");
            AssertColor(0, 0, -0.70711f, 0.70711f, Global(LightShaderNames.MainLightDirection), "main direction");
            AssertColor(2, 2, 2, 2, Global(LightShaderNames.PointLightColor), "point colour");
            AssertColor(4, 5, 6, 1, Global(LightShaderNames.PointLightPosition), "point position");
            Assert.AreEqual(10.0f, NativeMaterials.GlobalFloat(LightShaderNames.PointLightRange));
            Assert.AreEqual(0.25f, NativeMaterials.GlobalFloat(LightShaderNames.ExtraFloat));
            AssertColor(0.1f, 0.1f, 0.1f, 0.5f, Global(LightShaderNames.Ambient), "ambient");
            AssertColor(0.1f, 0.1f, 0.1f, 0.5f, Global(LightShaderNames.AmbientSky), "ambient under its second name");
            Assert.AreEqual(kMarker, Global(LightShaderNames.ExtraColor), "the extra colour is not asked for");

            // Each row: a change, then the names written in the next frame.
            var cases = new[]
            {
                new { change = (System.Action)(() => { }), written = "" },
                new { change = (System.Action)(() => sun.transform.position += new Vector3(0.0005f, 0.0f, 0.0f)), written = "" },
                new { change = (System.Action)(() => sun.transform.position += new Vector3(0.01f, 0.0f, 0.0f)),
                      written = LightShaderNames.MainLightPosition },
                new { change = (System.Action)(() => feeder.extraFloat = 0.25f + 1e-6f), written = LightShaderNames.ExtraFloat },
                new { change = (System.Action)(() => feeder.extraFloat = float.NaN), written = "" },
                new { change = (System.Action)(() => lamp.range = 10.0001f), written = LightShaderNames.PointLightRange },
                new { change = (System.Action)(() => lamp.intensity = 2.0004f), written = "" },
                new { change = (System.Action)(() => RenderSettings.ambientLight = new Color(0.4f, 0.2f, 0.2f, 1.0f)),
                      written = LightShaderNames.Ambient + " " + LightShaderNames.AmbientSky },
                new { change = (System.Action)(() => sun.gameObject.SetActive(false)), written = LightShaderNames.MainLightColor },
            };
            foreach (var c in cases)
            {
                Mark();
                c.change();
                Frames(1);
                Assert.AreEqual(c.written, Written(), "after the change to " + c.written);
            }
            AssertColor(0, 0, 0, 0, Global(LightShaderNames.MainLightColor), "a disabled main light is black");
            Mark();
            Frames(2);
            Assert.AreEqual("", Written(), "and stays so, unwritten");
            RenderSettings.ambientLight = new Color(0.6f, 0.4f, 0.2f, 1.0f);
            Frames(1);
            AssertColor(0.3f, 0.2f, 0.1f, 0.5f, Global(LightShaderNames.AmbientSky), "a new ambient, scaled");
        }

        // The vertex-light list's length, walked at most 100 steps (a list that loops is longer).
        static int ListLength()
        {
            int length = 0;
            for (LightToggle t = LightShaderFeeder.ListHead; (object)t != null && length <= 100; t = t.next)
                ++length;
            return length;
        }

        [Test]
        public void EachVertexLightIsListedOnceAcrossCollections()
        {
            MainCamera();
            for (int i = 0; i < 3; ++i)
                MakeLight("Vertex " + i, LightType.Point, LightRenderMode.ForceVertex, new Vector3(i, 0.0f, 2.0f));
            LightShaderFeeder feeder = Feeder(null);
            Frames(1);
            Assert.AreEqual(3, ListLength(), "toggles added by the collection");
            feeder.enabled = false;
            feeder.enabled = true;
            Frames(1);
            Assert.AreEqual(3, ListLength(), "collected again with their toggles in place");
            Assert.AreEqual(3, LightShaderFeeder.UsedSlots);
        }

        [Test]
        public void LosingTheLastVertexLightBlacksTheSlotsAtOnce()
        {
            MainCamera();
            Light[] lights = new Light[3];
            for (int i = 0; i < 3; ++i)
            {
                lights[i] = MakeLight("Vertex " + i, LightType.Point, LightRenderMode.ForceVertex, new Vector3(i, 0.0f, 2.0f));
                lights[i].color = Color.white;
            }
            Feeder(null);
            Frames(1);
            AssertColor(1, 1, 1, 0, Global(LightShaderNames.VertexLightsRed), "three lit slots");
            lights[0].gameObject.SetActive(false);
            lights[2].gameObject.SetActive(false);
            Assert.AreSame(lights[1].GetComponent<LightToggle>(), LightShaderFeeder.ListHead, "the middle one is left");
            Frames(1);
            AssertColor(1, 0, 0, 0, Global(LightShaderNames.VertexLightsRed), "one lit slot");
            Mark();
            lights[1].gameObject.SetActive(false);
            Assert.IsNull(LightShaderFeeder.ListHead);
            Assert.AreEqual(LightShaderNames.VertexLightsRed + " " + LightShaderNames.VertexLightsGreen + " " + LightShaderNames.VertexLightsBlue,
                            Written(), "written before any frame");
            AssertColor(0, 0, 0, 0, Global(LightShaderNames.VertexLightsRed), "black");
            Mark();
            Frames(2);
            Assert.AreEqual("", Written(), "nothing more with an empty list");
            lights[1].gameObject.SetActive(true);
            Frames(1);
            AssertColor(1, 0, 0, 0, Global(LightShaderNames.VertexLightsRed), "back in its slot once enabled");
        }

        [Test]
        public void TheFeederSetsUpAndTicksThePooledTweens()
        {
            LightShaderFeeder feeder = Feeder(null);
            Assert.GreaterOrEqual(EchoTween.PoolId, 0, "the pool is made at start-up");
            int pool = EchoTween.PoolId;
            int before = EchoTween.FramesCounter;
            Frames(3);
            Assert.AreEqual(before + 3, EchoTween.FramesCounter, "one tick a frame");
            feeder.updatePoolSize = 0;
            Frames(2);
            Assert.AreEqual(before + 3, EchoTween.FramesCounter, "no tick with a pool size of 0");
            Feeder(null);
            Assert.AreEqual(pool, EchoTween.PoolId, "a second feeder finds the pool made");
        }

        [Test]
        public void TheGameShadersReadOnlyNamesTheFeederWrites()
        {
            // Every fed property the ground shader declares, in both of its programs, is one the
            // feeder writes; it reads the main light's colour and direction and the ambient.
            string source = NativeDrawing.GameShaderSource("Ground.shader");
            var read = new System.Collections.Generic.HashSet<string>();
            foreach (System.Text.RegularExpressions.Match m in System.Text.RegularExpressions.Regex.Matches(source, @"uniform \w+ vec4 (_Fed\w+);"))
            {
                read.Add(m.Groups[1].Value);
                CollectionAssert.Contains(LightShaderNames.All, m.Groups[1].Value);
            }
            CollectionAssert.AreEquivalent(new[] { LightShaderNames.MainLightColor, LightShaderNames.MainLightDirection, LightShaderNames.Ambient },
                                           read);
        }

        [Test]
        public void Level01FeedsItsMainLightToTheGroundShader()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(2);
            GameObject camera = GameObject.Find(LevelObjectNames.MainCamera);
            Assert.IsNotNull(camera.GetComponent<LightShaderFeeder>(), "the feeder rides on the main camera");
            Light sun = null;
            foreach (Object found in Object.FindObjectsOfType(typeof(Light)))
                if (((Light)found).type == LightType.Directional)
                    sun = (Light)found;
            Assert.IsNotNull(sun);
            Assert.AreSame(sun.GetComponent<LightToggle>(), LightShaderFeeder.MainToggle);
            float k = sun.intensity;
            AssertColor(sun.color.r * k, sun.color.g * k, sun.color.b * k, k, Global(LightShaderNames.MainLightColor), "the level's main light");
            Vector3 back = -sun.transform.forward;
            Vector4 direction = new Vector4(back.x, back.y, back.z, 1.0f) / Mathf.Sqrt(back.sqrMagnitude + 1.0f);
            AssertColor(direction.x, direction.y, direction.z, direction.w, Global(LightShaderNames.MainLightDirection), "its direction");
        }
    }
}
