using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // Each test starts on the player loop with the stepped clock, no input, fresh preferences in a
    // file of the tests' own and no store; what it made is destroyed after it.
    public class FreshGame
    {
        readonly List<GameObject> m_Made = new List<GameObject>();

        // One preferences file per test process, so two test runs at once never share progress.
        static readonly string s_PreferencesFile = System.IO.Path.Combine(System.IO.Path.GetTempPath(),
            "orbel-game-tests-" + System.Diagnostics.Process.GetCurrentProcess().Id + ".prefs");
        // And one persistent data folder: without one the path is empty, and what a test saves
        // there (the recorder's movie) would go to the file system's root.
        static readonly string s_DocumentsFolder = System.IO.Path.Combine(System.IO.Path.GetTempPath(),
            "orbel-game-tests-" + System.Diagnostics.Process.GetCurrentProcess().Id + "-documents");

        [SetUp]
        public void StartFresh()
        {
            NativePlayer.Begin();
            Assert.AreEqual("", NativeInput.Play(""));
            NativeApplication.UsePreferencesFile(s_PreferencesFile);
            NativeApplication.UseDocumentsFolder(s_DocumentsFolder);
            PlayerPrefs.DeleteAll();
            SaveData.instance = null;
        }

        [TearDown]
        public void Clean()
        {
            foreach (GameObject made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
            // A level a script asked for (the loading scene, the next level) lands now, not in a
            // later test; its objects go as a loaded level's do.
            FinishLevelLoads();
            if (m_LevelLoaded)
            {
                // Every object of the loaded level goes, roots first; the rider state's switched
                // layer pairs collide again.
                foreach (Object found in Object.FindObjectsOfType(typeof(Transform)))
                {
                    Transform transform = found as Transform;
                    if (transform != null && transform.parent == null)
                        Object.DestroyImmediate(transform.gameObject);
                }
                Physics.IgnoreLayerCollision(9, 16, false);
                Physics.IgnoreLayerCollision(9, 19, false);
                RunTrace.enabled = false;
                Time.timeScale = 1f;
                m_LevelLoaded = false;
            }
            SaveData.instance = null;
            PlayerPrefs.DeleteAll();
            NativeApplication.UsePreferencesFile(null);
            System.IO.File.Delete(s_PreferencesFile);
            NativeApplication.UseDocumentsFolder("");
            if (System.IO.Directory.Exists(s_DocumentsFolder))
                System.IO.Directory.Delete(s_DocumentsFolder, true);
            NativePlayer.End();
        }

        bool m_LevelLoaded;

        // Loads the game folder's level by name (LevelObjectNames.FirstLevel: "Level01") in place
        // of the scene; its objects go when the test ends.
        protected void LoadLevel(string name)
        {
            m_LevelLoaded = true;
            Assert.IsTrue(NativeGame.LoadLevel(name), name);
        }

        // Completes the level loads scripts asked for; true when one was pending (its objects go
        // when the test ends).
        protected bool FinishLevelLoads()
        {
            if (!NativeGame.FinishLevelLoads())
                return false;
            m_LevelLoaded = true;
            return true;
        }

        // A scene the test opened itself goes with the test too.
        protected void SceneOpened()
        {
            m_LevelLoaded = true;
        }

        protected GameObject Make(string name)
        {
            GameObject made = new GameObject(name);
            m_Made.Add(made);
            return made;
        }

        // A store whose catalogue puts level i into worlds[i] (world 1 where none is given).
        protected SaveData MakeStore(params int[] worlds)
        {
            SaveData store = Make("Save").AddComponent<SaveData>();
            for (int i = 0; i < worlds.Length; ++i)
                store.levelRecords[i].world = worlds[i];
            store.Initialise();
            return store;
        }
    }

    [TestFixture]
    public class SaveDataTests : FreshGame
    {
        [Test]
        public void WithoutPreferencesNothingIsEarned()
        {
            SaveData store = MakeStore();
            Assert.AreSame(store, SaveData.instance);
            Assert.AreEqual(0, store.CountEarnedPoints());
            Assert.AreEqual(30, store.PointsStillNeeded(GameKeys.RewardKeys[0]));
            Assert.AreEqual(500, store.PointsStillNeeded(GameKeys.RewardKeys[7]));
            Assert.AreEqual(0, store.PointsStillNeeded("no such reward"));
            Assert.AreEqual(new[] { false, false, false, false }, store.featureFlags);
        }

        [Test]
        public void UnlockingEverythingLeavesTheFirstLevelsCompletion()
        {
            SaveData store = MakeStore();
            store.UnlockEverything();
            Assert.AreEqual(499, store.CountEarnedPoints());
            Assert.AreEqual(0, PlayerPrefs.GetInt(GameKeys.CompletionKey(SaveData.LevelNames[0])));
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.GoalKey(SaveData.LevelNames[0], 2, 3)));
            Assert.AreEqual(-469, store.PointsStillNeeded(GameKeys.RewardKeys[0]), "passed milestones go negative");
            // Rewards 1 to 6 and the features are written; the last two rewards are not.
            for (int r = 0; r < 8; ++r)
                Assert.AreEqual(r < 6 ? 1 : 0, PlayerPrefs.GetInt(GameKeys.RewardKeys[r]), GameKeys.RewardKeys[r]);
            foreach (string key in GameKeys.FeatureKeys)
                Assert.AreEqual(1, PlayerPrefs.GetInt(key), key);
            Assert.AreEqual(new[] { true, true, true, true }, MakeSecondLoad().featureFlags, "read at the next start-up");
        }

        SaveData MakeSecondLoad()
        {
            SaveData.instance = null;
            return MakeStore();
        }

        [Test]
        public void OnlyAStoredOneIsEarned()
        {
            SaveData store = MakeStore();
            string level = SaveData.LevelNames[4];
            // Each row: the stored value of one completion key, the points it gives.
            int[,] cases = { { 1, 1 }, { 2, 0 }, { -1, 0 }, { 0, 0 }, { int.MaxValue, 0 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                PlayerPrefs.SetInt(GameKeys.CompletionKey(level), cases[i, 0]);
                Assert.AreEqual(cases[i, 1], store.CountEarnedPoints(), "stored " + cases[i, 0]);
            }
            PlayerPrefs.SetInt(GameKeys.GoalKey(level, 1, 2), 1);
            PlayerPrefs.SetInt(GameKeys.GoalKey("Level99", 1, 2), 1);
            Assert.AreEqual(1, store.CountEarnedPoints(), "a level outside the catalogue counts nothing");
        }

        [Test]
        public void WorldListsKeepTheCatalogueOrder()
        {
            SaveData store = MakeStore(5, 2, 5, 3, 0, 7, 4, 2);
            List<string> fifth = store.GetSlotValue(5);
            Assert.AreEqual(new[] { "Level01", "Level03" }, fifth.ToArray());
            // Each row: a world number asked for, the list it gives.
            object[][] cases = {
                new object[] { 0, fifth }, new object[] { 9, fifth }, new object[] { -3, fifth },
                new object[] { 2, new List<string> { "Level02", "Level08" } },
                new object[] { 3, new List<string> { "Level04" } },
                new object[] { 4, new List<string> { "Level07" } },
            };
            foreach (object[] c in cases)
                Assert.AreEqual(((List<string>)c[1]).ToArray(), store.GetSlotValue((int)c[0]).ToArray(), "world " + c[0]);
            Assert.AreEqual(42, store.GetSlotValue(1).Count, "the 42 levels of world 1; worlds 0 and 7 are in no list");
            store.selectedWorld = 4;
            Assert.AreEqual(new[] { "Level07" }, store.GetCurrentSlotValue().ToArray());
        }

        [Test]
        public void LevelsAreFoundByTheirNames()
        {
            SaveData store = MakeStore();
            store.levelRecords[2].listValue = 17;
            Assert.AreSame(store.levelRecords[2], store.GetLevelRecord("Level03"));
            Assert.IsNull(store.GetLevelRecord("Level51"));
            Assert.IsNull(store.GetLevelRecord(null));
            store.SetCurrentLevel("Level03");
            Assert.AreEqual(17, store.GetCurrentListValue());
            store.SetCurrentLevel("nowhere");
            Assert.IsNull(store.currentRecord);
        }

        [Test]
        public void AStoredCatalogueWithHolesStillHasFiftyLevels()
        {
            SaveData store = Make("Save").AddComponent<SaveData>();
            store.levelRecords = new LevelRecord[] { new LevelRecord(), null };
            store.Initialise();
            Assert.AreEqual(50, store.levelsByName.Count);
            store.UnlockEverything();
            Assert.AreEqual(499, store.CountEarnedPoints());
        }

        [Test]
        public void ASecondStoreDestroysItselfAtOnce()
        {
            SaveData first = MakeStore();
            first.selectedWorld = 3;
            first.targetScene = "Menu";
            GameObject later = Make("LaterSave");
            SaveData second = later.AddComponent<SaveData>();
            Assert.IsTrue(later == null, "the second store's object is gone at once");
            Assert.IsTrue(second == null);
            Assert.AreSame(first, SaveData.instance);
            Assert.AreEqual(3, SaveData.instance.selectedWorld);
            Assert.AreEqual("Menu", SaveData.instance.targetScene);
        }

        [Test]
        public void EveryMilestoneInItsOrder()
        {
            SaveData store = MakeStore();
            int[] points = { 30, 50, 80, 160, 220, 280, 400, 500 };
            Assert.AreEqual(points.Length, store.milestones.Count);
            for (int i = 0; i < points.Length; ++i)
            {
                Assert.AreEqual(points[i], store.milestones[i].pointsRequired);
                Assert.AreEqual(GameKeys.RewardKeys[i], store.milestones[i].unlockKey);
            }
            string shared = store.milestones[0].detail;
            Assert.AreEqual(new[] { shared, shared, shared, shared },
                            new[] { store.milestones[0].detail, store.milestones[1].detail, store.milestones[3].detail, store.milestones[4].detail });
        }
    }
}
