using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The level and menu scenes' small behaviours on objects of the tests' own, 1/60 s frames.
    [TestFixture]
    public class SceneBehaviourTests : FreshRun
    {
        [TearDown]
        public void MachineGenerationAndScreenAgain()
        {
            NativeApplication.OverrideDeviceGeneration(-1);
            NativeScreen.Reset();
            Time.timeScale = 1f;
        }

        // A counter of world 1 with its label and bar, on a store whose world 1 lists every level.
        CompletionCounter MakeCounter()
        {
            MakeStore();
            GameObject holder = Make("Counter");
            holder.SetActive(false);
            GameObject label = new GameObject(CompletionCounter.PercentLabelName);
            label.transform.parent = holder.transform;
            label.AddComponent<UITextLabel>();
            GameObject bar = new GameObject(CompletionCounter.ProgressBarName);
            bar.transform.parent = holder.transform;
            bar.AddComponent<UIValueBar>();
            CompletionCounter counter = holder.AddComponent<CompletionCounter>();
            counter.world = 1;
            return counter;
        }

        [Test]
        public void HalfTheMarksShow50AndFillTheBarTo048In25Frames()
        {
            CompletionCounter counter = MakeCounter();
            // Levels 1 to 6 of the world with all nine marks: 54 of 108. Marks other than 1, and
            // levels past the twelfth, count nothing.
            for (int level = 0; level < 6; ++level)
                for (int goal = 0; goal < 3; ++goal)
                    for (int tier = 1; tier <= 3; ++tier)
                        PlayerPrefs.SetInt(GameKeys.GoalKey(SaveData.LevelNames[level], goal, tier), 1);
            PlayerPrefs.SetInt(GameKeys.GoalKey(SaveData.LevelNames[7], 0, 1), 2);
            PlayerPrefs.SetInt(GameKeys.GoalKey(SaveData.LevelNames[12], 0, 1), 1);
            counter.gameObject.SetActive(true);
            Frames(1);
            Assert.AreEqual(54, counter.earnedMarks);
            Assert.AreEqual("50%", counter.percentLabel.text);
            // The bar is set to 0, 0.02, … 0.48, one value a frame, and stops there.
            var values = new System.Collections.Generic.List<float>();
            for (int frame = 0; frame < 40; ++frame)
            {
                float value = counter.progressBar.GetRawValue();
                if (values.Count == 0 || values[values.Count - 1] != value)
                    values.Add(value);
                Frames(1);
            }
            Assert.AreEqual(25, values.Count, string.Join(" ", values));
            Assert.AreEqual(0.48f, values[24], 1e-5f);
        }

        [Test]
        public void NoMarksShow0()
        {
            CompletionCounter counter = MakeCounter();
            counter.gameObject.SetActive(true);
            Frames(3);
            Assert.AreEqual("0%", counter.percentLabel.text);
            Assert.AreEqual(0f, counter.progressBar.GetRawValue());
        }

        [Test]
        public void TheRiderWearsTheChosenBodyAndAccentAndOtherChoicesKeepTheAuthoredLook()
        {
            // Each row: the stored body and accent keys (null: none stored), the body material and
            // mesh (by number; 0 the authored ones) and the accent material after the start.
            object[][] cases = {
                new object[] { null, null, 1, 1 }, new object[] { 6, 10, 6, 10 }, new object[] { 3, 0, 3, 1 },
                new object[] { 7, 11, 0, 0 }, new object[] { -1, -2, 0, 0 },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                if (i > 0)
                    StartAgain();
                object[] c = cases[i];
                if (c[0] != null)
                    PlayerPrefs.SetInt(GameKeys.BodyChoiceKey, (int)c[0]);
                if (c[1] != null)
                    PlayerPrefs.SetInt(GameKeys.AccentChoiceKey, (int)c[1]);
                LoadLevel(LevelObjectNames.FirstLevel);
                LevelSelection dress = GameObject.Find("RiderDress").GetComponent<LevelSelection>();
                dress.bodyObject = GameObject.Find("RiderBodySkin");
                dress.accentObject = GameObject.Find("RiderAccentSkin");
                SkinnedMeshRenderer body = dress.bodyObject.GetComponent<SkinnedMeshRenderer>();
                SkinnedMeshRenderer accent = dress.accentObject.GetComponent<SkinnedMeshRenderer>();
                Material authoredBody = body.sharedMaterial, authoredAccent = accent.sharedMaterial;
                Mesh authoredMesh = body.sharedMesh;
                Mesh[] meshes = new Mesh[6];
                for (int m = 0; m < 6; ++m)
                    meshes[m] = new Mesh { name = "body mesh " + (m + 1) };
                dress.bodyMeshes = meshes;
                dress.ApplySavedChoices();
                string what = "body " + c[0] + ", accent " + c[1];
                int bodyChoice = (int)c[2], accentChoice = (int)c[3];
                Assert.AreEqual(bodyChoice == 0 ? authoredBody.name : "RiderBody" + bodyChoice, body.sharedMaterial.name, what);
                Assert.AreSame(bodyChoice == 0 ? authoredMesh : meshes[bodyChoice - 1], body.sharedMesh, what);
                Assert.AreEqual(accentChoice == 0 ? authoredAccent.name : "RiderAccent" + accentChoice, accent.sharedMaterial.name, what);
                foreach (Mesh mesh in meshes)
                    Object.DestroyImmediate(mesh);
            }
        }

        [Test]
        public void StartUpRunsAt60AndTheLowEndAtSixTenthsOfTheScreen()
        {
            // Each row: the generation, the requested size (0 for none), full screen asked for.
            int[,] cases = { { 9, 576, 384 }, { 8, 576, 384 }, { 7, 0, 0 }, { 10, 0, 0 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                NativeScreen.Reset();
                NativeApplication.OverrideDeviceGeneration(cases[i, 0]);
                Application.targetFrameRate = 30;
                Make("Startup").AddComponent<StartupSettings>().Apply();
                Assert.AreEqual(60, Application.targetFrameRate, "generation " + cases[i, 0]);
                if (cases[i, 1] == 0)
                {
                    Assert.AreEqual(960, NativeScreen.RequestedWidth(), "generation " + cases[i, 0] + " keeps the screen");
                    Assert.AreEqual(-1, NativeScreen.FullscreenRequest());
                    continue;
                }
                Assert.AreEqual(cases[i, 1], NativeScreen.RequestedWidth(), "generation " + cases[i, 0]);
                Assert.AreEqual(cases[i, 2], NativeScreen.RequestedHeight(), "generation " + cases[i, 0]);
                Assert.AreEqual(1, NativeScreen.FullscreenRequest(), "generation " + cases[i, 0]);
            }
        }

        [Test]
        public void TheBackdropCrossFadesToTheScrolledSection()
        {
            GameObject a = Make(ScrollPageBackdrop.BackdropAName);
            GameObject b = Make(ScrollPageBackdrop.BackdropBName);
            UITextureQuad quadA = a.AddComponent<UITextureQuad>();
            UITextureQuad quadB = b.AddComponent<UITextureQuad>();
            UIPanelSpring spring = Make(ScrollPageBackdrop.ScrollPanelName).AddComponent<UIPanelSpring>();
            spring.enabled = false;
            GameObject holder = Make("Backdrop");
            holder.SetActive(false);
            ScrollPageBackdrop backdrop = holder.AddComponent<ScrollPageBackdrop>();
            Texture2D[] sections = { new Texture2D(2, 2), new Texture2D(2, 2), new Texture2D(2, 2), new Texture2D(2, 2) };
            backdrop.sectionTextures = sections;
            holder.SetActive(true);
            backdrop.Setup();

            // Each row: the spring's target x, the section shown after, the visible backdrop, the
            // quad given that section's picture (null: none changes).
            object[][] cases = {
                new object[] { -600f, 3, 2, quadB }, new object[] { -2000f, 3, 2, null }, new object[] { float.NaN, 3, 2, null },
                new object[] { -100f, 2, 1, quadA }, new object[] { 0f, 1, 2, quadB }, new object[] { -1699f, 4, 1, quadA },
                new object[] { -1150f, 4, 1, null },
            };
            foreach (object[] c in cases)
            {
                Texture beforeA = quadA.texture, beforeB = quadB.texture;
                spring.targetPosition = new Vector3((float)c[0], 0f, 0f);
                backdrop.UpdateBackdrop();
                string what = "target x " + c[0];
                Assert.AreEqual((int)c[1], backdrop.shownSection, what);
                Assert.AreEqual((int)c[2], backdrop.visibleBackdrop, what);
                UITextureQuad changed = (UITextureQuad)c[3];
                Assert.AreEqual(changed == quadA ? sections[(int)c[1] - 1] : beforeA, quadA.texture, what + ": A's picture");
                Assert.AreEqual(changed == quadB ? sections[(int)c[1] - 1] : beforeB, quadB.texture, what + ": B's picture");
                if (changed != null)
                {
                    AlphaTween tween = a.GetComponent<AlphaTween>();
                    Assert.AreEqual(changed == quadB ? 1f : 0f, tween.from, what);
                    Assert.AreEqual(changed == quadB ? 0f : 1f, tween.to, what);
                    Assert.AreEqual(0.5f, tween.duration, what);
                }
            }
        }

        [Test]
        public void ASceneButtonWithoutASceneStartsTheOneNamedLikeItself()
        {
            SaveData store = MakeStore();
            GameObject button = Make("Level07");
            SceneLoadButton load = button.AddComponent<SceneLoadButton>();
            UICamera.hoverTarget = button;
            NativeLog.BeginCapture();
            load.HandleClick();
            NativeLog.EndCapture();
            Assert.AreEqual("Level07", store.targetScene);
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.MenuStartedKey));

            store.targetScene = "";
            load.sceneName = "Level02";
            load.viaLoadingScene = false;
            NativeLog.BeginCapture();
            load.HandleClick();
            NativeLog.EndCapture();
            Assert.AreEqual("", store.targetScene, "loaded at once, the loading scene's target untouched");
            UICamera.hoverTarget = null;
        }

        [Test]
        public void OnlyTheEndPanelsTwoButtonNamesAct()
        {
            SaveData store = MakeStore();
            store.returnScene = "WorldOne";
            Time.timeScale = 0f;
            // Each row: the button's name, the target scene after a click, the time scale after.
            object[][] cases = {
                new object[] { "SomeButton", "", 0f },
                new object[] { ResumeAndLoadButton.LeaveButtonName, "WorldOne", 1f },
            };
            foreach (object[] c in cases)
            {
                ResumeAndLoadButton button = Make((string)c[0]).AddComponent<ResumeAndLoadButton>();
                NativeLog.BeginCapture();
                button.HandleClick();
                NativeLog.EndCapture();
                Assert.AreEqual((string)c[1], store.targetScene, (string)c[0]);
                Assert.AreEqual((float)c[2], Time.timeScale, (string)c[0]);
            }
        }
    }
}
