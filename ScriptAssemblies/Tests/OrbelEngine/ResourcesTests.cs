using System;
using System.IO;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngineInternal;

namespace OrbelEngine.Tests
{
    public class HeldSettings : ScriptableObject
    {
        public static int disabled;
        void OnDisable() { disabled++; }
    }

    // Holds a scriptable object only in a field the scene never stores.
    public class SettingsKeeper : MonoBehaviour
    {
        HeldSettings m_Held;
        public void Hold(HeldSettings settings) { m_Held = settings; }
        public HeldSettings Held { get { return m_Held; } }
    }

    [TestFixture]
    public class ResourcesTests
    {
        [TestFixtureSetUp]
        public void ScriptAssets()
        {
            NativeScene.MakeScriptAsset(typeof(HeldSettings));
            NativeScene.MakeScriptAsset(typeof(SettingsKeeper));
        }

        [TearDown]
        public void NoResources()
        {
            NativeResources.ClearResources();
        }

        static string Names(Object[] objects)
        {
            string[] names = new string[objects.Length];
            for (int i = 0; i < objects.Length; i++)
                names[i] = objects[i].name;
            return string.Join(",", names);
        }

        static Exception Raised(Action action)
        {
            try
            {
                action();
            }
            catch (Exception e)
            {
                return e;
            }
            return null;
        }

        // Runs frames until the background work is done, giving the worker a moment between
        // frames: however busy the machine, the answer does not depend on how fast frames run.
        // The minute's bound only ends a wait that would fail anyway.
        static bool StepFramesUntil(Func<bool> done)
        {
            System.Diagnostics.Stopwatch waited = System.Diagnostics.Stopwatch.StartNew();
            while (!done() && waited.Elapsed.TotalSeconds < 60)
            {
                NativePlayer.Step(1);
                System.Threading.Thread.Sleep(1);
            }
            return done();
        }

        [Test]
        public void LoadTakesTheFirstEntryOfThePathThatMatchesInStoredOrder()
        {
            TextAsset notes = NativeResources.NewText("notes", "n");
            GameObject rider = new GameObject("rider");
            Rigidbody body = rider.AddComponent<Rigidbody>();
            TextAsset upper = NativeResources.NewText("upper", "u");
            NativeResources.SetResources(new[] { "props/pair", "props/pair", "Props/Upper" },
                                         new Object[] { notes, rider, upper });

            var cases = new[]
            {
                new { path = "PROPS/Pair", type = typeof(Object), expected = (Object)notes },
                new { path = "props/pair", type = typeof(GameObject), expected = (Object)rider },
                new { path = "props/pair", type = typeof(Rigidbody), expected = (Object)body },
                new { path = "props/pair", type = typeof(Transform), expected = (Object)rider.transform },
                new { path = "props/pair", type = typeof(Camera), expected = (Object)null },
                new { path = "props/upper", type = typeof(Object), expected = (Object)null },
                new { path = "props/none", type = typeof(Object), expected = (Object)null },
            };
            foreach (var c in cases)
                Assert.AreSame(c.expected, Resources.Load(c.path, c.type), c.path + " as " + c.type.Name);
            Assert.AreSame(body, Resources.Load<Rigidbody>("props/pair"));
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => Resources.Load("props/pair", null)));
            Object.DestroyImmediate(rider);
        }

        [Test]
        public void LoadAllTakesTheFolderAndWhatLiesBelowIt()
        {
            string[] paths = { "props", "props/a", "props/sub/b", "propsextra", "Props/C", "other/x" };
            Object[] assets = new Object[paths.Length];
            for (int i = 0; i < paths.Length; i++)
                assets[i] = NativeResources.NewText(paths[i].Replace('/', '.'), "");
            NativeResources.SetResources(paths, assets);

            // The manager's order is the byte order of the stored paths.
            var cases = new[]
            {
                new { folder = "PROPS", expected = "Props.C,props,props.a,props.sub.b" },
                new { folder = "props/", expected = "Props.C,props.a,props.sub.b" },
                new { folder = "props/sub", expected = "props.sub.b" },
                new { folder = "prop", expected = "" },
                new { folder = "", expected = "Props.C,other.x,props,props.a,props.sub.b,propsextra" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.expected, Names(Resources.LoadAll(c.folder)), "folder '" + c.folder + "'");
            TextAsset[] typed = Resources.LoadAll<TextAsset>("other");
            Assert.AreEqual(1, typed.Length);
            Assert.AreEqual(0, Resources.LoadAll("props", typeof(Rigidbody)).Length);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => Resources.LoadAll("props", null)));
            foreach (Object asset in assets)
                Resources.UnloadAsset(asset);
        }

        [Test]
        public void TheDataBuildersResourcesAreFoundByPathAndFolder()
        {
            // The builder stores the demo meshes under "meshes/<name>" in lower case.
            NativeResources.UseDemoDataResources();
            var loads = new[]
            {
                new { path = "Meshes/Box", type = typeof(Mesh), expected = "Box" },
                new { path = "MESHES/WHEEL", type = typeof(Object), expected = "Wheel" },
                new { path = "meshes/box", type = typeof(TextAsset), expected = (string)null },
                new { path = "meshes", type = typeof(Mesh), expected = (string)null },
            };
            foreach (var load in loads)
            {
                Object found = Resources.Load(load.path, load.type);
                Assert.AreEqual(load.expected, found == null ? null : found.name, load.path + " as " + load.type.Name);
            }
            var folders = new[]
            {
                new { folder = "Meshes", expected = "Billboard,Box,Ground,Rider Body,Walker Capsule,Wheel" },
                new { folder = "meshes/", expected = "Billboard,Box,Ground,Rider Body,Walker Capsule,Wheel" },
                new { folder = "meshes/ground", expected = "Ground" },
                new { folder = "mesh", expected = "" },
            };
            foreach (var c in folders)
                Assert.AreEqual(c.expected, Names(Resources.LoadAll(c.folder, typeof(Mesh))), "folder '" + c.folder + "'");
            Assert.AreEqual(6, Resources.LoadAll<Mesh>("").Length);
        }

        [Test]
        public void CursorRequestsReachTheCursorRecord()
        {
            Texture2D arrow = NativeResources.NewTexture("arrow");
            var requests = new[]
            {
                new { texture = arrow, hotspot = new Vector2(3, 4), explicitHotspot = true, id = arrow.GetInstanceID(), x = 3f, y = 4f },
                new { texture = arrow, hotspot = Vector2.zero, explicitHotspot = false, id = arrow.GetInstanceID(), x = 0f, y = 0f },
                new { texture = (Texture2D)null, hotspot = new Vector2(5, 6), explicitHotspot = true, id = 0, x = 0f, y = 0f },
            };
            foreach (var request in requests)
            {
                if (request.explicitHotspot)
                    Cursor.SetCursor(request.texture, request.hotspot, CursorMode.ForceSoftware);
                else
                    Cursor.SetCursor(request.texture, CursorMode.Auto);
                Assert.AreEqual(request.id, NativeResources.CursorTexture());
                Assert.AreEqual(request.x, NativeResources.CursorHotspotX());
                Assert.AreEqual(request.y, NativeResources.CursorHotspotY());
            }
            Object.DestroyImmediate(arrow);
        }

        [Test]
        public void OcclusionAreasKeepTheirBox()
        {
            GameObject room = new GameObject("room");
            OcclusionArea area = room.AddComponent<OcclusionArea>();
            Assert.AreEqual(Vector3.zero, area.center);
            Assert.AreEqual(Vector3.one, area.size);
            area.center = new Vector3(1, 2, 3);
            area.size = new Vector3(4, 5, 6);
            Assert.AreEqual(new Vector3(1, 2, 3), area.center);
            Assert.AreEqual(new Vector3(4, 5, 6), area.size);
            Object.DestroyImmediate(room);
        }

        [Test]
        public void OcclusionPortalsOpenAndCloseWithoutAGate()
        {
            // A portal the baked data does not name keeps its flag and touches no gate.
            GameObject door = new GameObject("door");
            OcclusionPortal portal = door.AddComponent<OcclusionPortal>();
            Assert.IsTrue(portal.open);
            portal.open = false;
            Assert.IsFalse(portal.open);
            door.SetActive(false);
            Assert.IsFalse(portal.open, "the flag stays as set on an inactive object");
            portal.open = true;
            Assert.IsTrue(portal.open);
            Object.DestroyImmediate(door);
        }

        [Test]
        public void AsynchronousResourceLoadsAnswerTheirPathsAsset()
        {
            TextAsset notes = NativeResources.NewText("notes", "n");
            NativeResources.SetResources(new[] { "notes" }, new Object[] { notes });
            ResourceRequest none = Resources.LoadAsync("nothing/here");
            Assert.IsTrue(none.isDone);
            Assert.IsNull(none.asset);
            ResourceRequest found = Resources.LoadAsync<TextAsset>("Notes");
            Assert.AreSame(notes, found.asset);
            Resources.UnloadAsset(notes);
        }

        [Test]
        public void BuiltinResourcesNeedATypeAndAName()
        {
            Exception empty = Raised(() => Resources.GetBuiltinResource(typeof(TextAsset), ""));
            Assert.IsInstanceOf<ArgumentException>(empty);
            Assert.AreEqual("Invalid path", empty.Message);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => Resources.GetBuiltinResource(null, "x")));
            Assert.IsNull(Resources.GetBuiltinResource<TextAsset>("No Such Resource.txt"));
            Assert.IsNull(Resources.LoadAssetAtPath("Assets/notes.txt", typeof(Object)));
        }

        [Test]
        public void UnloadAssetFreesAssetsButNotSceneObjects()
        {
            TextAsset notes = NativeResources.NewText("notes", "n");
            Resources.UnloadAsset(notes);
            Assert.IsTrue(notes == null, "the asset is gone");
            Resources.UnloadAsset(notes);
            Resources.UnloadAsset(null);

            GameObject rider = new GameObject("rider");
            NativeLog.BeginCapture();
            Resources.UnloadAsset(rider);
            Resources.UnloadAsset(rider.transform);
            NativeLog.EndCapture();
            Assert.AreEqual(2, NativeLog.ErrorCount());
            Assert.IsTrue(rider != null && rider.transform != null, "scene objects stay");
            Object.DestroyImmediate(rider);
        }

        static string DemoBundle(string name)
        {
            return Path.Combine(Path.Combine(NativeResources.DemoDataFolder(), "Raw"), name);
        }

        [Test]
        public void BundlesOpenedFromTheDemoFileAnswerTheirAssets()
        {
            const string readme = "Bundled with the demo data, stored plain.";
            Assert.IsNull(AssetBundle.CreateFromFile(DemoBundle("none.orbel3d")));
            Assert.IsNull(AssetBundle.CreateFromMemory(null));
            Assert.IsNull(AssetBundle.CreateFromMemoryImmediate(null));

            AssetBundle bundle = AssetBundle.CreateFromFile(DemoBundle("demo.orbel3d"));
            Assert.IsNotNull(bundle);
            Assert.IsTrue(bundle.Contains("Assets/README.txt"));
            Assert.IsFalse(bundle.Contains("assets/other.txt"));
            TextAsset text = (TextAsset)bundle.Load("assets/readme.txt", typeof(TextAsset));
            Assert.AreEqual(readme, text.text);
            Assert.AreSame(text, bundle.mainAsset);
            Assert.IsNull(bundle.Load("assets/readme.txt", typeof(Rigidbody)));
            Object[] all = bundle.LoadAll(typeof(TextAsset));
            Assert.AreEqual(1, all.Length);
            Assert.AreSame(text, all[0]);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => bundle.Load("assets/readme.txt", null)));
            AssetBundleRequest request = bundle.LoadAsync("assets/readme.txt", typeof(TextAsset));
            Assert.IsTrue(request.isDone, "a loaded asset is done at once");
            Assert.AreSame(text, request.asset);

            bundle.Unload(false);
            Assert.IsTrue(bundle == null, "the bundle is gone");
            Assert.AreEqual(readme, text.text, "Unload(false) keeps what was loaded");
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => bundle.Contains("x")));

            AssetBundle again = AssetBundle.CreateFromFile(DemoBundle("demo.orbel3d"));
            TextAsset second = (TextAsset)again.Load("assets/readme.txt");
            again.Unload(true);
            Assert.IsTrue(second == null, "Unload(true) frees what was loaded");
            Resources.UnloadAsset(text);
        }

        [Test]
        public void BundlesMadeFromBytesInTheBackgroundFinishOnThePlayerLoop()
        {
            byte[] bytes = File.ReadAllBytes(DemoBundle("demo-compressed.orbel3d"));
            NativePlayer.Begin();
            try
            {
                AssetBundle immediate = AssetBundle.CreateFromMemoryImmediate(bytes);
                Assert.IsNotNull(immediate);
                immediate.Unload(true);

                AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(bytes);
                Assert.IsTrue(StepFramesUntil(() => request.isDone));
                AssetBundle bundle = request.assetBundle;
                Assert.IsNotNull(bundle);
                Assert.AreEqual("Bundled with the demo data, compressed.", ((TextAsset)bundle.Load("assets/readme.txt")).text);
                bundle.Unload(true);
            }
            finally
            {
                NativePlayer.End();
            }
        }

        [Test]
        public void SystemInfoAnswersFromTheDeviceAndTheHost()
        {
            Assert.IsInstanceOf<ArgumentException>(Raised(() => SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)21)));
            Assert.IsInstanceOf<ArgumentException>(Raised(() => SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)(-1))));
            Assert.IsNull(Raised(() => SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.BGRA32)));
            if (NativeScreen.DeviceLevel() > 0)
            {
                Assert.IsNotEmpty(SystemInfo.graphicsDeviceName);
                Assert.IsNotEmpty(SystemInfo.graphicsDeviceVendor);
                Assert.GreaterOrEqual(SystemInfo.maxTextureSize, 2048);
                Assert.IsTrue(SystemInfo.supportsRenderTextures);
                Assert.IsTrue(SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.ARGB32));
            }
            else
            {
                Assert.IsFalse(SystemInfo.supportsRenderTextures);
                Assert.IsFalse(SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.ARGB32));
                Assert.AreEqual(0, SystemInfo.supportedRenderTargetCount);
            }
            Assert.AreEqual(Environment.ProcessorCount, SystemInfo.processorCount);
            Assert.Greater(SystemInfo.systemMemorySize, 0);
            Assert.AreEqual(-1, SystemInfo.graphicsPixelFillrate);
            Assert.AreEqual(DeviceType.Handheld, SystemInfo.deviceType);
            StringAssert.StartsWith("Linux ", SystemInfo.operatingSystem);
            // The installation's own identifier: 32 hexadecimal digits, never the machine's.
            string id = SystemInfo.deviceUniqueIdentifier;
            StringAssert.IsMatch("^[0-9a-f]{32}$", id.ToLowerInvariant().Replace("-", ""));
            if (File.Exists("/etc/machine-id"))
                Assert.AreNotEqual(File.ReadAllText("/etc/machine-id").Trim(), id.Replace("-", "").ToLowerInvariant());
        }

        [Test]
        public void TheProfilerIsAbsentAndSaysSo()
        {
            NativeLog.BeginCapture();
            Profiler.enabled = true;
            Profiler.logFile = "profile.log";
            NativeLog.EndCapture();
            Assert.AreEqual(2, NativeLog.ErrorCount());
            Assert.AreEqual("Profiler is not supported in this build", NativeLog.Error(0));
            Assert.IsFalse(Profiler.enabled);
            Assert.IsFalse(Profiler.supported);
            Assert.IsNull(Profiler.logFile);
            Profiler.BeginSample("sample");
            Profiler.EndSample();
            Exception refused = Raised(() => Reproduction.CaptureScreenshot());
            Assert.IsInstanceOf<OrbelException>(refused);
            Assert.AreEqual("This method only works with internal development builds.", refused.Message);
        }

        [Test]
        public void LayersAreMaskedByNameWithLayerZeroIncluded()
        {
            Assert.AreEqual(0, LayerMask.NameToLayer("Default"));
            string water = LayerMask.LayerToName(4);
            Assert.AreEqual(4, LayerMask.NameToLayer(water));
            Assert.AreEqual(1, LayerMask.GetMask("Default"));
            Assert.AreEqual(1 | 1 << 4, LayerMask.GetMask("Default", water));
            Assert.AreEqual(1 << 4, LayerMask.GetMask(water, "No Such Layer"));
            Assert.AreEqual(-1, LayerMask.NameToLayer("No Such Layer"));
            LayerMask mask = 5;
            Assert.AreEqual(5, (int)mask);
        }

        [Test]
        public void ScriptableObjectsAreMadeByTypeAndNameAndSetDirtyChecksThem()
        {
            HeldSettings byType = ScriptableObject.CreateInstance<HeldSettings>();
            ScriptableObject byName = ScriptableObject.CreateInstance("HeldSettings");
            Assert.IsInstanceOf<HeldSettings>(byName);
            byType.SetDirty();
            Object.DestroyImmediate(byType);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => byType.SetDirty()));
            Object.DestroyImmediate(byName);
        }

        [Test]
        public void CrashReportsAreListedOnceOldestFirstAndRemoved()
        {
            NativeResources.WriteCrashReport("crash-later.orbelcrash", 2000);
            NativeResources.WriteCrashReport("crash-earlier.orbelcrash", 1000);
            CrashReport[] reports = CrashReport.reports;
            Assert.AreEqual(2, reports.Length);
            DateTime epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
            Assert.AreEqual(epoch.AddSeconds(1000), reports[0].time);
            Assert.AreEqual(epoch.AddSeconds(2000), reports[1].time);
            Assert.AreSame(reports[1], CrashReport.lastReport);
            Assert.IsNotEmpty(reports[1].text);

            reports[1].Remove();
            Assert.AreEqual(1, CrashReport.reports.Length);
            CrashReport.RemoveAll();
            Assert.IsNull(CrashReport.lastReport);
            // The list is read once per run: a report written now is not seen.
            NativeResources.WriteCrashReport("crash-new.orbelcrash", 3000);
            Assert.AreEqual(0, CrashReport.reports.Length);
        }

        static HeldSettings s_Kept;

        [Test]
        public void UnloadUnusedAssetsFreesWhatNothingHoldsOnThePlayerLoop()
        {
            TextAsset dropped = NativeResources.NewText("dropped", "d");
            s_Kept = ScriptableObject.CreateInstance<HeldSettings>();
            NativePlayer.Begin();
            try
            {
                // The operation waits its turn on the loading thread: frames run until it is
                // done (the bound only ends a failing wait).
                AsyncOperation unload = Resources.UnloadUnusedAssets();
                Assert.IsTrue(StepFramesUntil(() => unload.isDone));
            }
            finally
            {
                NativePlayer.End();
            }
            Assert.IsTrue(dropped == null, "nothing held the text");
            Assert.IsTrue(s_Kept != null, "a static field holds the scriptable object");
            Object.DestroyImmediate(s_Kept);
            s_Kept = null;
        }

        [Test]
        public void AScriptObjectHeldOnlyByABehavioursFieldSurvivesUntilTheFieldIsCleared()
        {
            GameObject holder = new GameObject("Keeper");
            SettingsKeeper keeper = holder.AddComponent<SettingsKeeper>();
            keeper.Hold(ScriptableObject.CreateInstance<HeldSettings>());
            HeldSettings.disabled = 0;
            NativeResources.CollectUnusedAssets();
            Assert.IsTrue(keeper.Held != null, "held by the behaviour's field");
            Assert.AreEqual(0, HeldSettings.disabled);

            HeldSettings held = keeper.Held;
            keeper.Hold(null);
            NativeLog.BeginCapture();
            int unloaded = NativeResources.CollectUnusedAssets();
            string console = NativeLog.EndCapture();
            Assert.IsTrue(held == null, "collected once nothing holds it");
            Assert.AreEqual(1, HeldSettings.disabled, "disabled before it went");
            Assert.GreaterOrEqual(unloaded, 1);
            StringAssert.Contains("Unloading " + unloaded + " unused Assets", console);
            Object.DestroyImmediate(holder);
        }
    }
}
