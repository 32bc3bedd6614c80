using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The game's content as its scripts meet it: the texts table, the clips its levels play.
    [TestFixture]
    public class GameArtContentTests : FreshRun
    {
        // Every text of the table: the single ones and each entry of the lists, by field name.
        static IEnumerable<KeyValuePair<string, string>> TableTexts()
        {
            foreach (FieldInfo field in typeof(LevelTexts).GetFields(BindingFlags.Public | BindingFlags.Static))
            {
                object value = field.GetValue(null);
                if (value is string)
                    yield return new KeyValuePair<string, string>(field.Name, (string)value);
                string[] list = value as string[];
                if (list == null)
                    continue;
                // The flip counts' first entry is the count of no flips, which shows nothing.
                int first = field.Name == "KindTwoCounts" || field.Name == "KindThreeCounts" ? 1 : 0;
                for (int i = first; i < list.Length; ++i)
                    yield return new KeyValuePair<string, string>(field.Name + "[" + i + "]", list[i]);
            }
        }

        [Test]
        public void TheTextsTableHoldsEveryTextOnceFilledIn()
        {
            Assert.AreEqual(21, LevelTexts.Success.Length, "success texts");
            Assert.AreEqual(32, LevelTexts.Crash.Length, "crash texts");
            Assert.AreEqual(8, LevelTexts.MilestoneTitles.Length, "a title a milestone");
            Assert.AreEqual(8, LevelTexts.MilestoneDetails.Length, "a detail a milestone");
            Assert.AreEqual(5, LevelTexts.TutorialIntro.Length, "a line a tutorial");
            Assert.AreEqual(3, LevelTexts.TierDone.Length, "a line a tier");
            int count = 0;
            foreach (KeyValuePair<string, string> text in TableTexts())
            {
                Assert.IsFalse(string.IsNullOrEmpty(text.Value), text.Key + " is empty");
                Assert.IsNotEmpty(text.Value.Trim(), text.Key + " is only spaces");
                ++count;
            }
            Assert.Greater(count, 21 + 32);
            // A run's success and crash texts are drawn at random: no text is twice as likely.
            foreach (string[] list in new[] { LevelTexts.Success, LevelTexts.Crash })
                Assert.AreEqual(list.Length, new HashSet<string>(list).Count, "each text once");

            // The scripts show the table's texts.
            Assert.AreEqual(LevelTexts.ImpactText, RiderPhysics.ImpactText);
            Assert.AreEqual(LevelTexts.HoldFailText, TutorialHints.HoldFailText);
            Assert.AreEqual(LevelTexts.TierLocked, LevelMenu.LockedText);
            Assert.AreEqual(LevelTexts.PanelLocked, GameCenterMenu.LockedText);
            Assert.AreEqual(LevelTexts.StarsToGo, MenuNames.PluralSuffix);
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(2);
            List<ProgressEntry> milestones = SaveData.instance.milestones;
            Assert.AreEqual(LevelTexts.MilestoneTitles.Length, milestones.Count);
            for (int i = 0; i < milestones.Count; ++i)
            {
                Assert.AreEqual(LevelTexts.MilestoneTitles[i], milestones[i].title);
                Assert.AreEqual(LevelTexts.MilestoneDetails[i], milestones[i].detail);
            }
        }

        // Source object (and the rider's sound script field), clip name, length in seconds, and
        // whether the source loops it.
        static readonly object[][] kLevelSounds =
        {
            new object[] { "crashSource", "RideCrash", 0.8f, false },
            new object[] { "rideSource", "RideEngine", 1.0f, true },
            new object[] { "platformSource", "RidePlatform", 1.0f, true },
            new object[] { "rollSource", "RideRoll", 2.0f, true },
            new object[] { "finishSource", "RideFinish", 0.9f, false },
            new object[] { "impactSource", "RideImpact", 0.25f, false },
            new object[] { "LevelAmbience", "RideAir", 2.0f, true },
            new object[] { "LevelFlow", "MenuMedal", 0.7f, false },
            new object[] { "LevelMenuPanel", "MenuMedal", 0.7f, false },
            new object[] { "TierMarker", "MenuClick", 0.05f, false },
        };

        static void AssertClip(AudioSource source, string clip, float seconds, bool loop, string what)
        {
            Assert.IsTrue(source != null, what + " has a source");
            Assert.IsTrue(source.clip != null, what + " has a clip");
            Assert.AreEqual(clip, source.clip.name, what);
            Assert.AreEqual(seconds, source.clip.length, 1e-3f, what + "'s length");
            Assert.AreEqual(22050, source.clip.frequency, what);
            Assert.AreEqual(1, source.clip.channels, what);
            Assert.AreEqual(loop, source.loop, what + " loops");
        }

        [Test]
        public void EachLevelPlaysTheRideSoundsAndItsWorldsMusic()
        {
            foreach (object[] level in new[] { new object[] { "Level01", 1 }, new object[] { "Level24", 3 }, new object[] { "Level50", 5 } })
            {
                string name = (string)level[0];
                LoadLevel(name);
                Frames(2);
                RideSound sounds = GameObject.Find(LevelObjectNames.Rider).GetComponent<RideSound>();
                foreach (object[] row in kLevelSounds)
                {
                    string source = (string)row[0];
                    FieldInfo field = typeof(RideSound).GetField(source);
                    AudioSource audio = field != null ? (AudioSource)field.GetValue(sounds) : GameObject.Find(source).GetComponent<AudioSource>();
                    AssertClip(audio, (string)row[1], (float)row[2], (bool)row[3], name + " " + source);
                }
                AssertClip(GameObject.Find("LevelMusic").GetComponent<AudioSource>(), "MusicWorld" + level[1], 8f, true, name + " music");
                StartAgain();
            }
        }

        [Test]
        public void TheMenusPlayTheMenuMusicAndClicks()
        {
            LoadLevel(MenuNames.MainMenuScene);
            Frames(2);
            AssertClip(MusicPlayer.instance.musicSource, "MusicMenu", 8f, true, "the menu music");
            AssertClip(GameObject.Find("MenuAmbience").GetComponent<AudioSource>(), "RideAir", 2f, true, "the menu ambience");
            UISoundTrigger close = GameObject.Find("CloseSound1").GetComponent<UISoundTrigger>();
            Assert.AreEqual("MenuClick", close.audioClip.name);
            LoadLevel(MenuNames.LevelListScene);
            Frames(2);
            AssertClip(GameObject.Find(MenuNames.PanelA).GetComponent<GameCenterMenu>().clickSound, "MenuClick", 0.05f, false, "the panel's click");
        }
    
        // Every sprite name the game's scripts set by name: the world buttons' filled pip, the
        // level cards' filled star, the HUD's mode icons and the tutorials' hint pictures.
        static List<string> ScriptSpriteNames()
        {
            List<string> names = new List<string> { "Bar Frame", "Bar Fill", MenuNames.FilledPip, LevelPanel.FilledStar,
                                                    TutorialController.FinalFallbackImage };
            names.AddRange(TutorialHints.HintImages);
            foreach (string field in new[] { "kControlIconNames", "kStateIconNames" })
                names.AddRange((string[])typeof(LevelFlowController).GetField(field, BindingFlags.NonPublic | BindingFlags.Static).GetValue(null));
            return names;
        }

        [Test]
        public void BothDeviceSizesAtlasesHoldEverySpriteTheScriptsName()
        {
            List<string> wanted = ScriptSpriteNames();
            LoadLevel(LevelObjectNames.FirstLevel);
            int[] sizes = { 0, 0 };
            string[] folders = { UiAtlasSelector.SmallDeviceFolder, UiAtlasSelector.OtherDeviceFolder };
            for (int i = 0; i < folders.Length; ++i)
            {
                UISpriteAtlas atlas = Resources.Load(folders[i] + "HUD Atlas", typeof(UISpriteAtlas)) as UISpriteAtlas;
                Assert.IsTrue(atlas != null, folders[i] + " has its atlas");
                List<string> names = atlas.GetSpriteNames();
                foreach (string name in wanted)
                    Assert.Contains(name, names, folders[i]);
                Texture texture = atlas.GetTexture();
                Assert.IsTrue(texture != null, folders[i] + "'s texture");
                Assert.AreEqual(texture.width, texture.height);
                sizes[i] = texture.width;
            }
            Assert.AreEqual(sizes[1], 2 * sizes[0], "the small devices' pictures are half the size");
        }

        // The view rectangle (x0, y0, x1, y1 in world units) of what a control shows and takes:
        // its drawn widgets and its enabled touch boxes; false when it has neither.
        static bool ShownRect(Transform control, out Vector4 rect)
        {
            rect = new Vector4(float.MaxValue, float.MaxValue, float.MinValue, float.MinValue);
            bool any = false;
            foreach (UIWidget widget in control.GetComponentsInChildren<UIWidget>())
            {
                if (!widget.enabled || !widget.IsVisible())
                    continue;
                foreach (Vector3 corner in widget.GetWorldRectCorners())
                    rect = Grown(rect, corner, corner);
                any = true;
            }
            foreach (Collider box in control.GetComponentsInChildren<Collider>())
            {
                if (!box.enabled)
                    continue;
                rect = Grown(rect, box.bounds.min, box.bounds.max);
                any = true;
            }
            return any;
        }

        static Vector4 Grown(Vector4 r, Vector3 min, Vector3 max)
        {
            return new Vector4(Mathf.Min(r.x, min.x), Mathf.Min(r.y, min.y), Mathf.Max(r.z, max.x), Mathf.Max(r.w, max.y));
        }

        // Each control of the ride's controls panel (each child of its two groups: a button's looks,
        // the stick with its arrows, a HUD control) shows what it is for or nothing: no HUD control
        // draws the bare frame, and no control's pictures or touch boxes reach into another's (a
        // tenth of a pixel's slack, the panel's pixel being a hundredth of a unit).
        [Test]
        public void EachRideControlShowsItsPictureOrNothingAndNoneOverlapsAnother()
        {
            foreach (string scene in new[] { LevelObjectNames.FirstLevel, "Level02", RideControls.TutorialScenes[0] })
            {
                LoadLevel(scene);
                Frames(3);
                List<string> names = new List<string>();
                List<Vector4> rects = new List<Vector4>();
                foreach (string group in new[] { RideControls.ControlGroupAName, RideControls.ControlGroupBName })
                    foreach (Transform control in GameObject.Find(group).transform)
                    {
                        Vector4 rect;
                        if (!ShownRect(control, out rect))
                            continue;
                        if (control.name.StartsWith("HudControl"))
                            foreach (UIAtlasSprite sprite in control.GetComponentsInChildren<UIAtlasSprite>())
                                if (sprite.enabled && sprite.IsVisible())
                                    Assert.AreNotEqual("Bar Frame", sprite.spriteName, scene + ": " + control.name + " draws a bare frame");
                        for (int i = 0; i < rects.Count; ++i)
                        {
                            Vector4 o = rects[i];
                            bool apart = Mathf.Min(rect.z, o.z) - Mathf.Max(rect.x, o.x) <= 0.001f ||
                                         Mathf.Min(rect.w, o.w) - Mathf.Max(rect.y, o.y) <= 0.001f;
                            Assert.IsTrue(apart, scene + ": " + control.name + " " + rect + " overlaps " + names[i] + " " + o);
                        }
                        names.Add(control.name);
                        rects.Add(rect);
                    }
                Assert.Greater(names.Count, 8, scene + ": the controls are there");
            }
        }

        // Level02's two pieces that the ride's keys move: W held walks the mover on at its speed and
        // drives the walker on (its dust shown while it rolls), and the frame its camera draws then
        // differs from the frame of a run without keys, the rider standing at the start in both.
        [Test, Category("Device")]
        public void LevelTwosKeyPiecesMoveWithTheRidesKeysAndChangeItsFrame()
        {
            Color32[][] frames = new Color32[2][];
            Vector3[] moverAt = new Vector3[2], walkerAt = new Vector3[2];
            for (int run = 0; run < 2; ++run)
            {
                LoadLevel("Level02");
                Frames(3);
                if (run == 1)
                    Assert.AreEqual("", NativeInput.Play("frame 2 key down w\nframe 62 key up w\n"));
                Vector3 mover = GameObject.Find("KeyMover").transform.position;
                Vector3 walker = GameObject.Find("KeyWalker").transform.position;
                Frames(50);
                if (run == 1)
                    Assert.IsTrue(GameObject.Find("KeyWalker").transform.Find("KeyWalkerDust").gameObject.activeSelf, "the dust while it rolls");
                moverAt[run] = GameObject.Find("KeyMover").transform.position - mover;
                walkerAt[run] = GameObject.Find("KeyWalker").transform.position - walker;
                frames[run] = RendererTestSupport.FrameOf(Camera.main, 240, 160);
            }
            Assert.AreEqual(Vector3.zero, moverAt[0], "no key, no walk");
            Assert.AreEqual(Vector3.zero, walkerAt[0], "no key, no drive");
            // W held from the second frame on: 1.5 units a second along +x for 48 or 49 of the 50
            // frames of 1/60 s (the key's first frame counted or not).
            Assert.That(moverAt[1].x, Is.InRange(1.5f * 48f / 60f - 1e-3f, 1.5f * 49f / 60f + 1e-3f), "walked " + moverAt[1]);
            Assert.That(Mathf.Abs(moverAt[1].z) + Mathf.Abs(moverAt[1].y), Is.LessThan(1e-3f));
            Assert.Greater(walkerAt[1].x, 0.5f, "driven on along +x " + walkerAt[1]);
            Assert.Greater(RendererTestSupport.Differing(frames[0], frames[1]), 20, "the frame shows them moved");
        }

        // The menus draw the atlas's art: each world button fills as many pips as its number and
        // has its bar; a level's panel shows the completion mark and a medal once earned, and the
        // list's entries and panels bar each level's earned marks.
        [Test]
        public void TheMenusShowPipsBarsAndMedalsFromTheAtlas()
        {
            LoadLevel(MenuNames.WorldSelectScene);
            Frames(2);
            for (int world = 1; world <= 5; ++world)
            {
                WorldSelectMenu button = GameObject.Find("World" + world).GetComponent<WorldSelectMenu>();
                UIAtlasSprite[] pips = { button.pip1, button.pip2, button.pip3, button.pip4, button.pip5 };
                for (int i = 0; i < pips.Length; ++i)
                {
                    Assert.IsTrue(pips[i] != null, "world " + world + " pip " + (i + 1));
                    Assert.AreEqual(i < world ? MenuNames.FilledPip : "Pip Empty", pips[i].spriteName, "world " + world + " pip " + (i + 1));
                }
                Assert.IsTrue(button.progressBar != null, "world " + world + "'s bar");
            }
            StartAgain();
            PlayerPrefs.SetInt(GameKeys.CompletionKey("Level01"), 1);
            PlayerPrefs.SetInt(GameKeys.GoalKey("Level01", 0, 1), 1);
            // The store comes with the main menu and lives on into the list.
            LoadLevel(MenuNames.MainMenuScene);
            Frames(1);
            LoadLevel(MenuNames.LevelListScene);
            Frames(3);
            GameCenterMenu panel = GameObject.Find(MenuNames.PanelA).GetComponent<GameCenterMenu>();
            Assert.AreEqual("Level01", panel.levelId);
            Assert.IsTrue(panel.completionSprite.enabled, "the completion mark");
            Assert.IsTrue(panel.medalSprite1.enabled, "the first goal's medal");
            Assert.IsFalse(panel.medalSprite2.enabled || panel.medalSprite3.enabled, "the medals not earned");
            Assert.AreEqual("Medal Bronze", panel.medalSprite1.spriteName);
            // Each entry of the list and each detail panel bars the level's earned marks, rising
            // to the earned tenth: two of ten for the completed level with one goal, none for a
            // level not ridden.
            Frames(40);
            Dictionary<string, LevelStartMenu> entries = new Dictionary<string, LevelStartMenu>();
            foreach (LevelStartMenu entry in Object.FindObjectsOfType(typeof(LevelStartMenu)))
                if (!string.IsNullOrEmpty(entry.levelId))
                    entries[entry.levelId] = entry;
            Assert.AreEqual(SceneNames.LevelsPerWorld, entries.Count, "one entry a level of the world");
            foreach (LevelStartMenu entry in entries.Values)
            {
                Assert.IsTrue(entry.progressBar != null, entry.levelId + "'s bar");
                Assert.AreEqual(entry.levelId == "Level01" ? 0.2f : 0f, entry.progressBar.GetValue(), 1e-4f, entry.levelId);
            }
            Assert.IsTrue(panel.progressBar != null, "the panel's bar");
            Assert.AreEqual(0.2f, panel.progressBar.GetValue(), 1e-4f);
            Assert.IsTrue(GameObject.Find(MenuNames.PanelB).GetComponent<GameCenterMenu>().progressBar != null, "the second panel's bar");
        }

        // The world select leads into the tutorials: its tutorials button names the first one as
        // the loading scene's target and opens it (the tutorials then lead from one to the next).
        [Test]
        public void TheWorldSelectsTutorialsButtonOpensTheFirstTutorial()
        {
            LoadLevel(MenuNames.MainMenuScene);
            Frames(1);
            LoadLevel(MenuNames.WorldSelectScene);
            Frames(2);
            GameObject button = GameObject.Find("Tutorials");
            Assert.IsTrue(button != null && button.GetComponent<Collider>() != null, "a button that takes taps");
            button.SendMessage("OnClicked");
            Assert.AreEqual("Tutorial1", SaveData.instance.targetScene, "the loading scene's target");
            // (The loading scene opens its target in its first frame.)
            for (int frame = 0; frame < 120 && Application.loadedLevelName != "Tutorial1"; ++frame)
            {
                Frames(1);
                FinishLevelLoads();
            }
            Assert.AreEqual("Tutorial1", Application.loadedLevelName);
        }

        // The message line's underlay in a level: stored off, so nothing shows before the first
        // message; a message switches it on while the ride controls show, and it fades in and out
        // with the line it lies in; with the controls hidden it stays off.
        [Test]
        public void TheMessageUnderlayShowsUnderAMessageWhileTheControlsShow()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(3);
            LevelFlowController flow = GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>();
            UITextureQuad underlay = flow.messageUnderlay;
            Assert.IsTrue(underlay != null, "the flow found the underlay");
            Assert.AreEqual("MessageUnderlay", underlay.GetMainTexture().name);
            Assert.AreEqual(flow.messageObject.transform, underlay.transform.parent, "within the message line");
            Assert.IsFalse(underlay.enabled, "off before any message");
            SaveData.instance.controlsFlag = false;
            flow.ShowMessage("hello", 0f);
            Frames(30);
            Assert.IsTrue(underlay.enabled, "on under the message");
            Assert.AreEqual(1f, underlay.ResolveAlpha(Time.frameCount), 1e-4f, "faded in with the line");
            Frames(120);
            Assert.IsFalse(flow.messageShowing);
            Assert.AreEqual(0f, underlay.ResolveAlpha(Time.frameCount), 1e-4f, "faded out with the line");
            underlay.enabled = false;
            SaveData.instance.controlsFlag = true;
            flow.ShowMessage("again", 0f);
            Frames(30);
            Assert.AreEqual("again", flow.messageLabel.text);
            Assert.IsFalse(underlay.enabled, "off while the controls are hidden");
        }

        // Every object below a transform, depth first, as "parent/child" paths.
        static List<string> Paths(Transform root, string prefix)
        {
            List<string> paths = new List<string>();
            for (int i = 0; i < root.childCount; ++i)
            {
                Transform child = root.GetChild(i);
                string path = prefix + "/" + child.name;
                paths.Add(path);
                paths.AddRange(Paths(child, path));
            }
            return paths;
        }

        // The rider is one prefab in the resources: the level's rider, part for part, with its
        // behaviours, and its stored references are its own parts.
        [Test]
        public void TheRiderIsOnePrefabAndEachLevelsRiderIsIt()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(1);
            GameObject prefab = Resources.Load(LevelObjectNames.Rider, typeof(GameObject)) as GameObject;
            Assert.IsTrue(prefab != null, "the rider prefab");
            foreach (System.Type script in new[] { typeof(RiderPhysics), typeof(RiderState), typeof(RideControls), typeof(RiderRig),
                                                   typeof(RiderAnimation), typeof(RideSound), typeof(TrailQualityGate) })
                Assert.IsTrue(prefab.GetComponent(script) != null, "the prefab has " + script.Name);
            foreach (string level in new[] { "Level01", "Level37" })
            {
                LoadLevel(level);
                Frames(1);
                GameObject rider = GameObject.Find(LevelObjectNames.Rider);
                CollectionAssert.AreEqual(Paths(prefab.transform, "Rider"), Paths(rider.transform, "Rider"), level);
                StartAgain();
            }
            RiderRig rig = prefab.GetComponent<RiderRig>();
            Assert.IsTrue(rig.ragdollRoot != null && rig.ragdollRoot.transform.parent == prefab.transform, "the rig's figure is the prefab's");
            RideSound sounds = prefab.GetComponent<RideSound>();
            Assert.IsTrue(sounds.crashSource != null && sounds.crashSource.transform.parent == prefab.transform, "its own sound source");
            Assert.AreEqual("RideCrash", sounds.crashSource.clip.name);
        }

        // The level list's leaderboard button opens the board the run's score goes to and the
        // level menu shows: one prefix before the level's scene for all three, and the catalogue
        // has that board.
        [Test]
        public void TheLevelListOpensTheLeaderboardTheScoreKeeperReportsTo()
        {
            BindingFlags statics = BindingFlags.NonPublic | BindingFlags.Static;
            string reported = (string)typeof(RunScoreKeeper).GetField("kLeaderboardPrefix", statics).GetValue(null);
            string shown = (string)typeof(LevelMenu).GetField("kLeaderboardPrefix", statics).GetValue(null);
            Assert.AreEqual(reported, shown);
            Assert.AreEqual(reported, GameCenterMenu.LeaderboardPrefix, "the level list's button");
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(1);
            LevelRecord record = SaveData.instance.GetLevelRecord("Level01");
            StringAssert.Contains("leaderboard\t" + GameCenterMenu.LeaderboardPrefix + record.sceneName + "\t",
                                  System.IO.File.ReadAllText(NativeSocial.DemoCatalogue()));
        }
    }
}
