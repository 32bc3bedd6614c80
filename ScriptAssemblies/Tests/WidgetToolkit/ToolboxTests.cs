using System.IO;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Answers calls by name: counts starts (declared privately on its base) and updates.
    public class CountingBase : MonoBehaviour
    {
        public int starts;
        void Start() { ++starts; }
    }

    public class CountingReceiver : CountingBase
    {
        public int updates;
        public object received;
        void Update() { ++updates; }
        void OnToolboxTest(object value) { received = value; }
    }

    // Creation, hierarchy paths, names, calls by name, layers and depth order of the toolbox.
    [TestFixture]
    public class ToolboxObjectTests : ToolkitScene
    {
        [Test]
        public void AWidgetMadeFromCodeTakesTheNextDepthAFullSizeAndTheParentsLayer()
        {
            GameObject parent = MakeInPanel("Parent");
            parent.layer = 5;
            MakeQuad("Three", parent, 3, null);
            MakeQuad("Seven", parent, 7, null);
            UIAtlasSprite made = UIToolbox.CreateAtlasSprite(parent, null, "none");
            Keep(made.gameObject);
            Assert.AreEqual(8, made.depth);
            Assert.AreEqual(100, made.width);
            Assert.AreEqual(100, made.height);
            Assert.AreEqual(5, made.gameObject.layer);
            Assert.AreEqual("AtlasSprite", made.gameObject.name);
            Assert.AreEqual(UIQuadDrawMode.Plain, made.drawMode, "no sprite data: plain");
            Assert.AreSame(parent.transform, made.transform.parent);

            GameObject loose = Keep(UIToolbox.CreateChild(null));
            Assert.IsNull(loose.transform.parent);
            Assert.AreEqual(0, loose.layer);
            Assert.AreEqual(0, UIToolbox.NextDepthFor(loose), "no widgets below");
        }

        [Test]
        public void PathsNamesAndLabelsAreBuiltFromTheHierarchyAndTypes()
        {
            GameObject root = Make("Root");
            GameObject leaf = Make("Leaf", Make("Mid", root));
            Assert.AreEqual("Root/Mid/Leaf", UIToolbox.HierarchyPath(leaf));
            Assert.AreEqual("Root", UIToolbox.HierarchyPath(root));
            Assert.AreEqual("", UIToolbox.HierarchyPath(null));

            Assert.AreEqual("BoxCollider", UIToolbox.ShortTypeName(typeof(BoxCollider)));
            Assert.AreEqual("AtlasSprite", UIToolbox.ShortTypeName(typeof(UIAtlasSprite)));
            Assert.AreEqual("Null", UIToolbox.ShortTypeName((OrbelEngine.Object)null));
            // A nested type's name holds '+', an array of them no '/': the whole name is kept.
            Assert.AreEqual("System.String/Go", UIToolbox.CallbackLabel("text", "Go"));
            Assert.AreEqual("System.String", UIToolbox.CallbackLabel("text", ""));
            Assert.AreEqual("<null>", UIToolbox.CallbackLabel(null, "Go"));
        }

        [Test]
        public void RandomInclusiveReachesBothEndsAndEqualEndsDrawNothing()
        {
            Random.seed = 42;
            float first = Random.value;
            Random.seed = 42;
            Assert.AreEqual(3, UIToolbox.RandomInclusive(3, 3));
            Assert.AreEqual(first, Random.value, "the generator was not consulted");
            bool low = false, high = false;
            for (int i = 0; i < 200; ++i)
            {
                int v = UIToolbox.RandomInclusive(4, 5);
                Assert.That(v, Is.InRange(4, 5));
                low |= v == 4;
                high |= v == 5;
            }
            Assert.IsTrue(low && high);
        }

        [Test]
        public void CallsByNameReachPrivateBaseMethodsAndSkipComponentsWithout()
        {
            GameObject root = Make("Root");
            CountingReceiver top = root.AddComponent<CountingReceiver>();
            CountingReceiver child = Make("Child", root).AddComponent<CountingReceiver>();
            UIToolbox.InvokeByNameRecursive<MonoBehaviour>(root, "Start");
            UIToolbox.InvokeByName<CountingReceiver>(child.gameObject, "Update");
            Assert.AreEqual(new[] { 1, 1, 0, 1 }, new[] { top.starts, child.starts, top.updates, child.updates });
            Assert.AreEqual(0, Log(() => UIToolbox.InvokeByName<MonoBehaviour>(root, "NoSuchMethod")).errors.Length);

            UIToolbox.BroadcastToAll("OnToolboxTest", "hello");
            Assert.AreEqual("hello", top.received);
            Assert.AreEqual("hello", child.received);
        }

        [Test]
        public void BuildingDrawCallsNowGivesThePanelItsBatchesInTheSameFrame()
        {
            UIPanel panel = MakePanel("Panel");
            MakeQuad("Quad", panel.gameObject, 0, MakeMaterial("Plain"));
            int before = UIDrawBatch.GetActiveBatches().count;
            UIToolbox.BuildDrawCallsNow(panel.gameObject);
            Assert.AreEqual(before + 1, UIDrawBatch.GetActiveBatches().count);
        }

        [Test]
        public void LayersAndActivationFollowTheirTrees()
        {
            GameObject top = Make("Top");
            GameObject a = Make("A", top), b = Make("B", top);
            GameObject deep = Make("Deep", a);
            UIToolbox.SetDescendantLayer(top.transform, 5);
            Assert.AreEqual(new[] { 0, 5, 5, 5 }, new[] { top.layer, a.layer, b.layer, deep.layer });
            UIToolbox.SetLayerRecursive(top, 6);
            Assert.AreEqual(new[] { 6, 6, 6, 6 }, new[] { top.layer, a.layer, b.layer, deep.layer });

            // Compatibility mode stops at a tree that has an active child already.
            top.SetActive(false);
            b.SetActive(false);
            UIToolbox.ActivateTree(top.transform, true);
            Assert.IsTrue(top.activeSelf);
            Assert.IsTrue(a.activeSelf);
            Assert.IsFalse(b.activeSelf, "left as it was");
        }
    }

    // Depth bookkeeping: next depth, shifts, bring to front, renumbering.
    [TestFixture]
    public class ToolboxDepthTests : ToolkitScene
    {
        [Test]
        public void CompactingRenumbersInDrawOrderKeepingSharedDepths()
        {
            GameObject parent = MakeInPanel("Parent");
            TestQuad a = MakeQuad("A", parent, 3, null), b = MakeQuad("B", parent, 3, null), c = MakeQuad("C", parent, 7, null);
            UIToolbox.CompactWidgetDepths();
            Assert.AreEqual(new[] { 0, 0, 1 }, new[] { a.depth, b.depth, c.depth });

            UIToolbox.BringToFront(a.gameObject);
            Assert.AreEqual(new[] { 2, 0, 1 }, new[] { a.depth, b.depth, c.depth });
            UIToolbox.SendToBack(c.gameObject);
            Assert.AreEqual(new[] { 2, 1, 0 }, new[] { a.depth, b.depth, c.depth });
        }

        [Test]
        public void ShiftingMovesPanelsOrWidgetsInactiveOnesIncluded()
        {
            Assert.AreEqual(0, UIToolbox.ShiftDepth(null, 5));
            UIPanel outer = MakePanel("Outer");
            UIPanel inner = Make("Inner", outer.gameObject).AddComponent<UIPanel>();
            outer.SetDrawDepth(1);
            inner.SetDrawDepth(4);
            inner.gameObject.SetActive(false);
            Assert.AreEqual(1, UIToolbox.ShiftDepth(outer.gameObject, 10));
            Assert.AreEqual(new[] { 11, 14 }, new[] { outer.drawDepth, inner.drawDepth });

            GameObject parent = MakeInPanel("Parent");
            TestQuad own = MakeQuad("Own", parent, 2, null);
            TestQuad hidden = MakeQuad("Hidden", own.gameObject, 5, null);
            hidden.gameObject.SetActive(false);
            Assert.AreEqual(2, UIToolbox.ShiftDepth(own.gameObject, -2));
            Assert.AreEqual(new[] { 0, 3 }, new[] { own.depth, hidden.depth });
            Assert.AreEqual(1, UIToolbox.NextDepthFor(own.gameObject), "inactive widgets are not counted");
        }

        [Test]
        public void TheNextDepthCanPassOverChildrenWithColliders()
        {
            GameObject parent = MakeInPanel("Parent");
            MakeQuad("Plain", parent, 2, null);
            MakeQuad("Button", parent, 9, null).gameObject.AddComponent<BoxCollider>();
            Assert.AreEqual(10, UIToolbox.NextDepthFor(parent));
            Assert.AreEqual(3, UIToolbox.NextDepthFor(parent, true));
        }
    }

    // The interface sound volume in the player preferences and files in the persistent data folder.
    [TestFixture]
    public class ToolboxFileTests : ToolkitScene
    {
        string m_Home;

        static string Persistent(string name)
        {
            return Path.Combine(Application.persistentDataPath, name);
        }

        // The persistent data folder is "Saves" in a folder of the test's own.
        [SetUp]
        public void MakeFolder()
        {
            m_Home = Path.Combine(Path.GetTempPath(), "toolbox-files-" + System.Diagnostics.Process.GetCurrentProcess().Id);
            NativeApplication.UseDocumentsFolder(Path.Combine(m_Home, "Saves"));
        }

        [TearDown]
        public void RemoveFolder()
        {
            NativeApplication.UseDocumentsFolder("");
            if (Directory.Exists(m_Home))
                Directory.Delete(m_Home, true);
        }

        [Test]
        public void AFileIsSavedReadSavedOverAndDeleted()
        {
            Assert.IsTrue(UIToolbox.HasFileAccess());
            Assert.IsTrue(UIToolbox.SaveFile("toolbox-save.bin", new byte[] { 1, 2, 3 }));
            CollectionAssert.AreEqual(new byte[] { 1, 2, 3 }, File.ReadAllBytes(Persistent("toolbox-save.bin")));
            Assert.IsTrue(UIToolbox.SaveFile("toolbox-save.bin", new byte[] { 9 }));
            CollectionAssert.AreEqual(new byte[] { 9 }, UIToolbox.LoadFile("toolbox-save.bin"));
            Assert.IsFalse(File.Exists(Persistent("toolbox-save.bin.saving")), "no temporary file left");
            Assert.IsTrue(UIToolbox.SaveFile("toolbox-save.bin", null));
            Assert.IsFalse(File.Exists(Persistent("toolbox-save.bin")));
            Assert.IsNull(UIToolbox.LoadFile("toolbox-save.bin"));
            Assert.IsTrue(UIToolbox.SaveFile("toolbox-save.bin", null), "deleting an absent file");
        }

        [Test]
        public void NamesReachingOutsideTheFolderAreRefused()
        {
            Assert.AreEqual(Path.Combine(m_Home, "Saves"), Application.persistentDataPath);
            string neighbour = Path.Combine(m_Home, "x");
            File.WriteAllBytes(neighbour, new byte[] { 7 });
            try
            {
                string x = "../x";
                foreach (string name in new[] { x, neighbour, "a/b", "a\\b", "..", "" })
                {
                    MeshTestSupport.Logged saved = Log(() => Assert.IsFalse(UIToolbox.SaveFile(name, new byte[] { 1 }), name));
                    Assert.AreEqual(1, saved.errors.Length, name);
                    Assert.IsNull(UIToolbox.LoadFile(name), name);
                    Assert.IsFalse(UIToolbox.SaveFile(name, null), name);
                }
                Assert.IsNull(UIToolbox.LoadFile(x));
                CollectionAssert.AreEqual(new byte[] { 7 }, File.ReadAllBytes(neighbour), "left untouched");
            }
            finally
            {
                File.Delete(neighbour);
            }
        }

        // A name holding a lone surrogate is refused, by the toolbox or by the file system, and
        // leaves no file behind; the engine logs the refusals with U+FFFD in the surrogate's place.
        [Test]
        public void NamesWithALoneSurrogateAreReportedAndLeaveNothing()
        {
            MeshTestSupport.Logged logged = Log(() => {
                Assert.IsFalse(UIToolbox.SaveFile("a/\uD800", new byte[] { 1 }));
                Assert.IsFalse(UIToolbox.SaveFile("x\uD800", new byte[] { 1 }));
                Assert.IsTrue(UIToolbox.SaveFile("x\uD800", null), "deleting an absent file");
            });
            Assert.AreEqual(2, logged.errors.Length, "the refused name and the file system's refusal");
            Assert.AreEqual(ToolkitTexts.RefusedFileName + "a/\uFFFD", logged.errors[0]);
            StringAssert.Contains("x\uFFFD", logged.errors[1]);
            string folder = Application.persistentDataPath;
            Assert.IsFalse(Directory.Exists(folder) && Directory.GetFiles(folder).Length > 0, "nothing left in the folder");
        }

        // A name holding NUL is refused like one leaving the folder; without a persistent folder
        // (it could not be made) every name is refused, not written at the root.
        [Test]
        public void NamesWithNULAndNamesWithoutAFolderAreRefused()
        {
            MeshTestSupport.Logged nul = Log(() => {
                Assert.IsFalse(UIToolbox.SaveFile("a\0b", new byte[] { 1 }));
                Assert.IsNull(UIToolbox.LoadFile("a\0b"));
            });
            Assert.AreEqual(2, nul.errors.Length);
            StringAssert.StartsWith(ToolkitTexts.RefusedFileName, nul.errors[0]);

            NativeApplication.UseDocumentsFolder("");
            Assert.AreEqual("", Application.persistentDataPath);
            string name = "toolbox-nowhere-" + System.Diagnostics.Process.GetCurrentProcess().Id;
            try
            {
                MeshTestSupport.Logged refused = Log(() => {
                    Assert.IsFalse(UIToolbox.SaveFile(name, new byte[] { 1 }));
                    Assert.IsFalse(UIToolbox.SaveFile(name, null));
                    Assert.IsNull(UIToolbox.LoadFile(name));
                });
                Assert.AreEqual(3, refused.errors.Length);
                foreach (string error in refused.errors)
                    StringAssert.StartsWith(ToolkitTexts.NoPersistentFolder, error);
                Assert.IsFalse(File.Exists("/" + name));
            }
            finally
            {
                if (File.Exists("/" + name))
                    File.Delete("/" + name);
            }
        }

        [Test]
        public void AFailedWriteReportsFalseAndKeepsTheOldContent()
        {
            Assert.IsTrue(UIToolbox.SaveFile("toolbox-kept.bin", new byte[] { 4, 5 }));
            // A folder where the save writes its temporary file makes the write fail, whoever runs.
            Directory.CreateDirectory(Persistent("toolbox-kept.bin.saving"));
            try
            {
                MeshTestSupport.Logged logged = Log(() => Assert.IsFalse(UIToolbox.SaveFile("toolbox-kept.bin", new byte[] { 6 })));
                Assert.AreEqual(1, logged.errors.Length);
                CollectionAssert.AreEqual(new byte[] { 4, 5 }, UIToolbox.LoadFile("toolbox-kept.bin"));
            }
            finally
            {
                Directory.Delete(Persistent("toolbox-kept.bin.saving"));
                File.Delete(Persistent("toolbox-kept.bin"));
            }
        }

        [Test]
        public void TheSoundVolumeIsKeptInThePlayerPreferences()
        {
            UIToolbox.SetSoundVolume(0.25f);
            Assert.AreEqual(0.25f, PlayerPrefs.GetFloat("Sound", 1.0f));
            Assert.AreEqual(0.25f, UIToolbox.GetSoundVolume());
            PlayerPrefs.SetFloat("Sound", 0.75f);
            UIToolbox.SetSoundVolume(0.25f);
            Assert.AreEqual(0.75f, PlayerPrefs.GetFloat("Sound", 1.0f), "the same value writes nothing");
            UIToolbox.SetSoundVolume(1.0f);
            PlayerPrefs.DeleteKey("Sound");
        }
    }

    // Whole-pixel rounding of trees.
    [TestFixture]
    public class ToolboxSnappingTests : ToolkitScene
    {
        [Test]
        public void VectorsRoundHalvesToEvenAndAnchoredObjectsKeepTheirPlace()
        {
            Assert.AreEqual(new Vector3(0, 2, -2), UIToolbox.RoundVector(new Vector3(0.5f, 1.5f, -2.5f)));
            Assert.AreEqual(new Vector3(1, -1, 3), UIToolbox.RoundVector(new Vector3(0.6f, -1.4f, 2.51f)));

            GameObject top = Make("Top");
            top.transform.localPosition = new Vector3(1.4f, 2.6f, 0);
            GameObject anchored = Make("Anchored", top);
            anchored.AddComponent<UIScreenAnchor>().enabled = false;
            anchored.transform.localPosition = new Vector3(0.3f, 0.3f, 0);
            GameObject root = Make("Root", anchored);
            root.AddComponent<UIScreenRoot>().enabled = false;
            root.transform.localScale = new Vector3(0.5f, 0.5f, 0.5f);
            GameObject below = Make("Below", root);
            below.transform.localScale = new Vector3(1.6f, 1.6f, 1.0f);
            UIToolbox.SnapTreeToPixels(top.transform);
            Assert.AreEqual(new Vector3(1, 3, 0), top.transform.localPosition);
            Assert.AreEqual(new Vector3(0.3f, 0.3f, 0), anchored.transform.localPosition);
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 0.5f), root.transform.localScale);
            Assert.AreEqual(new Vector3(2, 2, 1), below.transform.localScale, "the children of a skipped object still snap");
        }
    }
}
