using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // Counts the trick zone's reports that reach it from a child.
    public class TrickReportCounter : MonoBehaviour
    {
        public int reports;
        void ReportTrickZone() { ++reports; }
    }

    // The game's menu scenes as the data builder writes them, and the menu scripts on objects of
    // the tests' own; fresh preferences, 1/60 s frames.
    [TestFixture]
    public class MenuTests : FreshRun
    {
        static readonly Color Orange = new Color(1f, 2f / 3f, 0f, 1f);

        [TearDown]
        public void TimeAgain()
        {
            Time.timeScale = 1f;
        }

        static T Found<T>(string name) where T : Component
        {
            GameObject found = GameObject.Find(name);
            Assert.IsNotNull(found, name);
            return found.GetComponent<T>();
        }

        MainMenuController LoadMenu()
        {
            LoadLevel(MenuNames.MainMenuScene);
            // Past the buttons' 0.2 s tint.
            Frames(20);
            return Found<MainMenuController>("MainMenu");
        }

        static void AssertColour(Color expected, Color actual, string what)
        {
            Assert.AreEqual(expected.r, actual.r, 1e-4f, what);
            Assert.AreEqual(expected.g, actual.g, 1e-4f, what);
            Assert.AreEqual(expected.b, actual.b, 1e-4f, what);
        }

        [Test]
        public void AFirstStartShowsTheWorldButtonAllAudioBothOptionsOffAndTheHint()
        {
            MainMenuController menu = LoadMenu();
            Assert.IsTrue(menu.worldMode);
            AssertColour(Orange, menu.worldModeTint.GetDefaultColor(), "world button");
            Assert.AreEqual(1, PlayerPrefs.GetInt(MainMenuController.AudioAllKey));
            Assert.AreEqual(0, PlayerPrefs.GetInt(MainMenuController.AudioMuteKey));
            Assert.AreEqual(1f, AudioListener.volume);
            foreach (string name in new[] { "OptionXOn", "OptionXOff", "OptionYOn", "OptionYOff" })
                Assert.IsFalse(Found<UIClickButton>(name).IsEnabled(), name);
            Assert.AreEqual(0, PlayerPrefs.GetInt(MainMenuController.OptionXKey));
            Assert.IsTrue(menu.hintActive);
            AssertColour(Orange, Found<UIWidget>("HintButton").GetColor(), "hint button");
            Assert.AreEqual(1, menu.selectedWorld);
            Assert.AreEqual(1, menu.selectedLevel);
        }

        [Test]
        public void TheStepperWrapsInBothModesAndStoresItsChoice()
        {
            MainMenuController menu = LoadMenu();
            // Each row: world mode, the value before, the direction (1 back, 2 forward), after.
            object[][] cases = {
                new object[] { true, 6, 2, 1 }, new object[] { true, 1, 1, 6 }, new object[] { true, 3, 2, 4 },
                new object[] { true, 3, 1, 2 }, new object[] { false, 10, 2, 1 }, new object[] { false, 1, 1, 10 },
                new object[] { false, 5, 2, 6 },
            };
            foreach (object[] c in cases)
            {
                bool world = (bool)c[0];
                if (world)
                    menu.SelectWorldMode();
                else
                    menu.SelectLevelMode();
                if (world)
                    menu.selectedWorld = (int)c[1];
                else
                    menu.selectedLevel = (int)c[1];
                menu.StepSelection((int)c[2]);
                string what = (world ? "world " : "level ") + c[1] + " direction " + c[2];
                Assert.AreEqual((int)c[3], world ? menu.selectedWorld : menu.selectedLevel, what);
                Assert.AreEqual((int)c[3], PlayerPrefs.GetInt(world ? MainMenuController.SelectedWorldKey : MainMenuController.SelectedLevelKey), what);
            }
            // The level stepper's choice dresses the rider: accent 1..10.
            Assert.AreEqual(6, Found<LevelSelection>("RiderDress").accentChoice);
        }

        [Test]
        public void SelectingTheModeThatIsOnChangesNoColour()
        {
            MainMenuController menu = LoadMenu();
            Color world = menu.worldModeTint.GetDefaultColor(), level = menu.levelModeTint.GetDefaultColor();
            menu.SelectWorldMode();
            Assert.AreEqual(world, menu.worldModeTint.GetDefaultColor());
            Assert.AreEqual(level, menu.levelModeTint.GetDefaultColor());
            menu.SelectLevelMode();
            AssertColour(Orange, menu.levelModeTint.GetDefaultColor(), "level button");
            AssertColour(Color.white, menu.worldModeTint.GetDefaultColor(), "world button");
        }

        [Test]
        public void TheAudioModesStoreOneKeyAndSetTheVolumes()
        {
            MainMenuController menu = LoadMenu();
            // Each row: the operation, the three keys after, the volume, music playing.
            object[][] cases = {
                new object[] { "SetAudioMute", 0, 0, 1, 0f, false }, new object[] { "SetAudioEffectsOnly", 0, 1, 0, 1f, false },
                new object[] { "SetAudioAll", 1, 0, 0, 1f, true }, new object[] { "SetAudioMute", 0, 0, 1, 0f, false },
                new object[] { "SetAudioAll", 1, 0, 0, 1f, true },
            };
            foreach (object[] c in cases)
            {
                menu.SendMessage((string)c[0]);
                string what = (string)c[0];
                Assert.AreEqual((int)c[1], PlayerPrefs.GetInt(MainMenuController.AudioAllKey), what);
                Assert.AreEqual((int)c[2], PlayerPrefs.GetInt(MainMenuController.AudioEffectsKey), what);
                Assert.AreEqual((int)c[3], PlayerPrefs.GetInt(MainMenuController.AudioMuteKey), what);
                Assert.AreEqual((float)c[4], AudioListener.volume, what);
                Assert.AreEqual((float)c[4], UIToolbox.GetSoundVolume(), what);
            }
        }

        [Test]
        public void StoredModesAndOptionsApplyAtStartAndOtherValuesFallBack()
        {
            // Each row: all-on, effects-only and mute keys stored; the mode keys after the start.
            object[][] cases = {
                new object[] { 0, 1, 0, 0, 1, 0 }, new object[] { 0, 0, 1, 0, 0, 1 }, new object[] { 0, 1, 1, 0, 1, 0 },
                new object[] { 2, 2, 2, 1, 0, 0 }, new object[] { 0, 0, 0, 1, 0, 0 },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                if (i > 0)
                    StartAgain();
                object[] c = cases[i];
                PlayerPrefs.SetInt(MainMenuController.AudioAllKey, (int)c[0]);
                PlayerPrefs.SetInt(MainMenuController.AudioEffectsKey, (int)c[1]);
                PlayerPrefs.SetInt(MainMenuController.AudioMuteKey, (int)c[2]);
                // Option X unlocked and on; option Y on but not unlocked.
                PlayerPrefs.SetInt(MainMenuController.OptionXAvailableKey, 1);
                PlayerPrefs.SetInt(MainMenuController.OptionXKey, 1);
                PlayerPrefs.SetInt(MainMenuController.OptionYKey, 1);
                LoadMenu();
                string what = "row " + i;
                Assert.AreEqual((int)c[3], PlayerPrefs.GetInt(MainMenuController.AudioAllKey), what);
                Assert.AreEqual((int)c[4], PlayerPrefs.GetInt(MainMenuController.AudioEffectsKey), what);
                Assert.AreEqual((int)c[5], PlayerPrefs.GetInt(MainMenuController.AudioMuteKey), what);
                Assert.AreEqual(1, PlayerPrefs.GetInt(MainMenuController.OptionXKey), what);
                Assert.IsTrue(Found<UIClickButton>("OptionXOn").IsEnabled(), what);
                AssertColour(Orange, Found<UIWidget>("OptionXOn").GetColor(), what);
                Assert.AreEqual(0, PlayerPrefs.GetInt(MainMenuController.OptionYKey), what + ": a locked option is stored off");
            }
        }

        [Test]
        public void TheHintClearsOnPageTwoOnceAndAnEarlierRunsHintIsLeftAlone()
        {
            MainMenuController menu = LoadMenu();
            menu.OpenPage2();
            Assert.AreEqual(1, PlayerPrefs.GetInt(MainMenuController.HintSeenKey));
            Assert.IsFalse(menu.hintActive);
            Frames(40);
            AssertColour(Color.white, Found<UIWidget>("HintButton").GetColor(), "hint cleared after 0.5 s");

            StartAgain();
            PlayerPrefs.SetInt(MainMenuController.HintSeenKey, 1);
            menu = LoadMenu();
            Assert.IsFalse(menu.hintActive);
            PlayerPrefs.SetInt(MainMenuController.HintSeenKey, 7);
            menu.OpenPage2();
            Assert.AreEqual(7, PlayerPrefs.GetInt(MainMenuController.HintSeenKey), "the key is not touched");
        }

        // Page 2 holds nothing but its close button, so nothing on the main menu invites a tap that
        // opens it: no word on its hint button, no touch box there, no click that sends its opening.
        [Test]
        public void NothingOnTheMainMenuInvitesATapOnTheEmptyPageTwo()
        {
            LoadMenu();
            GameObject hint = GameObject.Find(MainMenuController.HintButtonName);
            Assert.IsNull(hint.GetComponent<Collider>(), "the hint button has no touch box");
            foreach (UITextLabel label in Object.FindObjectsOfType(typeof(UITextLabel)))
                Assert.AreNotEqual("New!", label.GetText(), label.name);
            Assert.AreEqual("", hint.GetComponent<UITextLabel>().GetText());
            foreach (UIButtonSendMessage click in Object.FindObjectsOfType(typeof(UIButtonSendMessage)))
                Assert.AreNotEqual("OpenPage2", click.messageName, click.name);
            Assert.AreEqual(0, Object.FindObjectsOfType(typeof(MenuPanelButton6)).Length, "no page button opens page 2");
        }

        // A world button of the tests' own with its info label and bar.
        WorldSelectMenu MakeWorld(int number)
        {
            GameObject button = Make("World" + number);
            button.SetActive(false);
            button.AddComponent<BoxCollider>();
            GameObject info = new GameObject(MenuNames.InfoLabel);
            info.transform.parent = button.transform;
            info.AddComponent<UITextLabel>();
            GameObject bar = new GameObject(MenuNames.ProgressBar);
            bar.transform.parent = button.transform;
            bar.AddComponent<UIValueBar>();
            WorldSelectMenu world = button.AddComponent<WorldSelectMenu>();
            world.worldNumber = number;
            return world;
        }

        static void Earn(string level, int flags)
        {
            if (flags > 0)
                PlayerPrefs.SetInt(GameKeys.CompletionKey(level), 1);
            for (int i = 1; i < flags; ++i)
                PlayerPrefs.SetInt(GameKeys.GoalKey(level, (i - 1) % 3, 1 + (i - 1) / 3), 1);
        }

        [Test]
        public void ALockedWorldTellsTheStarsStillNeededAndTakesNoTaps()
        {
            // Each row: flags earned over the catalogue (world 2 opens at 30), the text.
            object[][] cases = {
                new object[] { 29, "1 star to go" }, new object[] { 30, "0 stars to go" }, new object[] { 28, "2 stars to go" },
                new object[] { 40, "-10 stars to go" },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                if (i > 0)
                    StartAgain();
                MakeStore();
                int flags = (int)cases[i][0];
                for (int level = 0; flags > 0; ++level, flags -= 10)
                    Earn(SaveData.LevelNames[level], System.Math.Min(flags, 10));
                WorldSelectMenu world = MakeWorld(2);
                float authored = world.transform.Find(MenuNames.ProgressBar).GetComponent<UIValueBar>().GetRawValue();
                world.gameObject.SetActive(true);
                Frames(120);
                Assert.AreEqual((string)cases[i][1], world.infoLabel.text);
                Assert.IsFalse(world.buttonCollider.enabled);
                Assert.AreEqual(authored, world.progressBar.GetRawValue(), "no bar animation");
            }
        }

        [Test]
        public void AnOpenWorldFillsItsBarAndPercentToItsShare()
        {
            // World 3 with four levels, six flags earned: 0.15.
            foreach (float timeScale in new[] { 1f })
            {
                MakeStore(1, 3, 3, 3, 3);
                PlayerPrefs.SetInt(WorldSelectMenu.UnlockKey(3), 1);
                Earn(SaveData.LevelNames[1], 4);
                Earn(SaveData.LevelNames[3], 2);
                WorldSelectMenu world = MakeWorld(3);
                world.transform.Find(MenuNames.InfoLabel).GetComponent<UITextLabel>().text = "authored";
                world.gameObject.SetActive(true);
                Frames(150);
                Assert.AreEqual("15%", world.infoLabel.text, "time scale " + timeScale);
                Assert.AreEqual(0.15f, world.progressBar.GetRawValue(), 1e-5f, "time scale " + timeScale);
                Assert.IsTrue(world.buttonCollider.enabled);
            }
            // No flag: an empty bar at once and the label as authored; world 7 is always open.
            StartAgain();
            MakeStore();
            WorldSelectMenu other = MakeWorld(7);
            other.transform.Find(MenuNames.InfoLabel).GetComponent<UITextLabel>().text = "authored";
            other.gameObject.SetActive(true);
            Frames(150);
            Assert.AreEqual("authored", other.infoLabel.text);
            Assert.AreEqual(0f, other.progressBar.GetRawValue());
        }

        [Test]
        public void AnEntrysBarRisesToItsShareEvenWhileTimeStandsStill()
        {
            // Each row: the time scale, the flags earned, the frames, the bar after.
            object[][] cases = {
                new object[] { 1f, 5, 10, 0.2f }, new object[] { 1f, 5, 40, 0.5f }, new object[] { 0f, 5, 40, 0.5f },
                new object[] { 1f, 0, 1, 0f }, new object[] { 1f, 10, 60, 1f },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                if (i > 0)
                    StartAgain();
                object[] c = cases[i];
                Earn("Level05", (int)c[1]);
                GameObject holder = Make("Entry");
                holder.SetActive(false);
                GameObject bar = new GameObject(MenuNames.ProgressBar);
                bar.transform.parent = holder.transform;
                bar.AddComponent<UIValueBar>();
                LevelStartMenu entry = holder.AddComponent<LevelStartMenu>();
                entry.levelId = "Level05";
                Frames(2);
                Time.timeScale = (float)c[0];
                holder.SetActive(true);
                Frames((int)c[2]);
                Assert.AreEqual((float)c[3], entry.progressBar.GetRawValue(), 0.021f, "row " + i);
                Time.timeScale = 1f;
            }
        }

        [Test]
        public void TappingAWorldHandsTheLevelListToTheLoadingScreen()
        {
            SaveData store = MakeStore();
            WorldSelectMenu world = MakeWorld(1);
            world.gameObject.SetActive(true);
            Frames(1);
            world.OpenWorld();
            Assert.AreEqual(MenuNames.LevelListScene, store.targetScene);
            Assert.AreEqual(1, store.selectedWorld);
            Frames(3);
            Assert.AreEqual(MenuNames.LevelListScene, Application.loadedLevelName, "through the loading scene");
        }

        // The level list on a store whose Level01 has its title and goals as the game's has.
        ItemListBuilder LoadList(SaveData store)
        {
            LevelRecord record = store.GetLevelRecord("Level01");
            record.title = "Level 1";
            record.sceneName = "Level01";
            record.comboGoalText = new[] { "Flip and spin", "Barhop twice", "Any three tricks" };
            record.firstGoal = new[] { 1500, 4000, 8000 };
            record.secondGoal = new[] { 3000, 8000, 15000 };
            LoadLevel(MenuNames.LevelListScene);
            Frames(3);
            return Found<ItemListBuilder>(MenuNames.ListBuilder);
        }

        [Test]
        public void TheListSelectsByTapSlidesThePanelsInTurnAndStartsOnTheSecondTap()
        {
            SaveData store = MakeStore();
            ItemListBuilder list = LoadList(store);
            Assert.AreEqual(50, list.levelList.Count, "world 1 lists every level of the catalogue");
            Assert.AreEqual("Level01", list.SelectedLevel, "the first level at first");
            Assert.AreEqual("Level 1", list.panelA.nameLabel.text);

            // Further down: the outgoing panel goes left, the incoming one comes from the right;
            // back up the reverse. The first selection comes in on the first panel (the initial
            // selection left the turn at it), then the panels alternate.
            list.Select("Level03");
            Assert.AreEqual(2, list.nextPanel);
            Assert.IsTrue(list.leftAnchor == list.panelB.GetComponent<TransformTween>().to);
            Assert.IsTrue(list.rightAnchor == list.panelA.GetComponent<TransformTween>().from);
            Assert.AreEqual("Level03", list.panelA.levelId);
            list.Select("Level02");
            Assert.AreEqual(1, list.nextPanel);
            Assert.IsTrue(list.rightAnchor == list.panelA.GetComponent<TransformTween>().to);
            Assert.IsTrue(list.leftAnchor == list.panelB.GetComponent<TransformTween>().from);
            Assert.AreEqual("Level02", list.panelB.levelId);

            // Level01's entry: the first tap selects it, the second starts it.
            LevelStartMenu entry = null;
            foreach (LevelStartMenu e in Object.FindObjectsOfType(typeof(LevelStartMenu)))
                if (e.levelId == "Level01")
                    entry = e;
            entry.OnTap();
            Assert.AreEqual("Level01", list.SelectedLevel);
            Assert.AreEqual("", store.targetScene, "the first tap only selects");
            entry.OnTap();
            Assert.AreEqual("Level01", store.targetScene);
            Assert.AreEqual("Level01", store.currentLevelId);
            Assert.AreEqual("Level01", store.currentLevelName);
            Assert.AreEqual(MenuNames.LevelListScene, store.returnScene);
            Assert.AreSame(store.GetLevelRecord("Level01"), store.currentRecord);
            Frames(4);
            Assert.AreEqual("Level01", Application.loadedLevelName);
        }

        [Test]
        public void AfterALevelTheListOpensOnItAndAnEmptyWorldSelectsNothing()
        {
            SaveData store = MakeStore();
            store.currentLevelName = "Level02";
            store.currentLevelId = "Level02";
            ItemListBuilder list = LoadList(store);
            Assert.AreEqual("Level02", list.SelectedLevel);
            Assert.AreEqual("Level02", list.panelA.levelId);

            StartAgain();
            // World 4 has no level in this catalogue.
            store = MakeStore();
            store.selectedWorld = 4;
            NativeLog.BeginCapture();
            list = LoadList(store);
            string log = NativeLog.EndCapture();
            Assert.AreEqual(0, list.levelList.Count);
            Assert.AreEqual("", list.SelectedLevel);
            Assert.IsFalse(log.Contains("Exception"), log);
        }

        [Test]
        public void ThePanelShowsItsModesGoalsAndPlaceholders()
        {
            SaveData store = MakeStore();
            ItemListBuilder list = LoadList(store);
            GameCenterMenu panel = list.panelA;
            // Each row: the stored unlocked mode, the mode shown.
            object[][] modes = { new object[] { 99, 3 }, new object[] { 2, 2 }, new object[] { 0, 1 }, new object[] { 1, 1 } };
            foreach (object[] m in modes)
            {
                PlayerPrefs.SetInt(GameKeys.TierKey("Level01"), (int)m[0]);
                panel.ShowLevel("Level01");
                Assert.AreEqual((int)m[1], panel.mode, "stored " + m[0]);
            }
            // Mode 1 of Level01: the second number first (3000 points), then the first (1500).
            Assert.AreEqual("Score 3000 points", panel.firstValueLabel.text);
            Assert.AreEqual("Get a 1500 combo", panel.secondValueLabel.text);
            Assert.AreEqual("Get a flip and spin", panel.wordLabel.text);
            // Mode 3 while only mode 1 is open: placeholders, the marker tweening to tab 3 in 0.7 s,
            // the medals of mode 3.
            PlayerPrefs.SetInt(GameKeys.GoalKey("Level01", 1, 3), 1);
            panel.SetMode(3);
            Assert.AreEqual(GameCenterMenu.CaptionText, panel.captionLabel.text);
            foreach (UITextLabel label in new[] { panel.firstValueLabel, panel.secondValueLabel, panel.wordLabel })
                Assert.AreEqual(GameCenterMenu.LockedText, label.text);
            TransformTween marker = panel.modeMarker.GetComponent<TransformTween>();
            Assert.AreEqual(0.7f, marker.duration, 1e-6f);
            Assert.IsTrue(panel.modeTab3.transform == marker.to);
        }

        [Test]
        public void TheDetailPanelsTabsPickTheirModeByName()
        {
            SaveData store = MakeStore();
            GameCenterMenu panel = LoadList(store).panelA;
            panel.ShowLevel("Level01");
            Assert.AreEqual(1, panel.mode);
            // The scene's tabs, each over its tab's place; a tab of another name does nothing.
            for (int mode = 3; mode >= 1; --mode)
            {
                GameCenterMenuButton1 tab = panel.transform.Find(MenuButtonNames.PageNames[mode - 1]).GetComponent<GameCenterMenuButton1>();
                Assert.AreSame(panel, tab.panel, "tab " + mode);
                tab.OnTap();
                Assert.AreEqual(mode, panel.mode, "tab " + mode);
            }
            GameCenterMenuButton1 other = panel.transform.Find(MenuButtonNames.PageNames[1]).GetComponent<GameCenterMenuButton1>();
            other.name = "NoSuchTab";
            other.OnTap();
            Assert.AreEqual(1, panel.mode, "no mode of that name");
        }

        [Test]
        public void TheDetailPanelShowsItsLevelsBoardAllTime()
        {
            // The test host's local player is signed in.
            SaveData store = MakeStore();
            GameCenterMenu panel = LoadList(store).panelA;
            panel.ShowLevel("Level01");
            NativeLog.BeginCapture();
            panel.ShowLeaderboard();
            string log = NativeLog.EndCapture();
            StringAssert.Contains("the leaderboard " + GameCenterMenu.LeaderboardPrefix + "Level01 is shown (time scope 2)", log);
        }

        [Test]
        public void TheWordsArticleFollowsItsFirstLetterAndAnEmptyWordShowsThePrefix()
        {
            object[][] cases = {
                new object[] { "Flip and spin", "Get a flip and spin" }, new object[] { "Any three tricks", "Get an any three tricks" },
                new object[] { "apple", "Get a apple" }, new object[] { "", "Get a " }, new object[] { null, "Get a " },
            };
            foreach (object[] c in cases)
                Assert.AreEqual((string)c[1], GameCenterMenu.WordText((string)c[0]), (string)c[0] ?? "null");
        }

        [Test]
        public void TheTweenStarterPlaysOnceUntilItHasPlayedBack()
        {
            GameObject holder = Make("Notice");
            GameObject child = new GameObject(TweenStarter.TweenChildName);
            child.transform.parent = holder.transform;
            ScaleTween tween = child.AddComponent<ScaleTween>();
            tween.enabled = false;
            TweenStarter starter = holder.AddComponent<TweenStarter>();
            Frames(1);
            starter.PlayOnce();
            Assert.IsTrue(starter.playing);
            Frames(60);
            tween.enabled = false;
            starter.PlayOnce();
            Assert.IsFalse(tween.enabled, "a second call within 2.6 s does nothing");
            Frames(100);
            Assert.IsFalse(starter.playing, "idle again after 2.6 s");
            starter.PlayOnce();
            Assert.IsTrue(tween.enabled);
        }

        // A level card of the tests' own for Level01 (two goal pages' worth of record), with its
        // labels, marker, page references, five stars and bar; and the list panel it restores.
        LevelPanel MakeCard(SaveData store, int stars)
        {
            LevelRecord record = store.GetLevelRecord("Level01");
            record.title = "Level 1";
            record.sceneName = "Level01";
            record.comboGoalText = new[] { "Flip", "Spin", "Hop" };
            record.firstGoal = new[] { 100, 200, 300 };
            record.secondGoal = new[] { 1000, 2000, 3000 };
            record.stars = stars;
            GameObject list = Make(LevelPanel.ListPanelName);
            list.AddComponent<UIPanel>();
            list.AddComponent<UIScrollArea>();
            list.transform.localPosition = new Vector3(12f, 40f, 0f);
            GameObject card = Make("Card");
            card.SetActive(false);
            System.Action<string> child = name => new GameObject(name).transform.parent = card.transform;
            foreach (string name in new[] { LevelPanel.TitleName, LevelPanel.HeadingName, LevelPanel.ValueAName, LevelPanel.ValueBName,
                                            LevelPanel.TextName, LevelPanel.CountName })
            {
                child(name);
                card.transform.Find(name).gameObject.AddComponent<UITextLabel>();
            }
            foreach (string name in LevelPanel.StarNames)
            {
                child(name);
                card.transform.Find(name).gameObject.AddComponent<UIAtlasSprite>().spriteName = "Star Empty";
            }
            child(LevelPanel.MarkerName);
            foreach (string name in LevelPanel.PageReferenceNames)
                child(name);
            child(LevelPanel.CompletionBarName);
            card.transform.Find(LevelPanel.CompletionBarName).gameObject.AddComponent<UIValueBar>();
            LevelPanel panel = card.AddComponent<LevelPanel>();
            return panel;
        }

        [Test]
        public void TheCardOpensOnItsHighestPageAndShowsLockedPagesAsLocked()
        {
            // Each row: the stored unlocked pages, the page it opens on.
            object[][] cases = { new object[] { 0, 1 }, new object[] { 99, 3 }, new object[] { 2, 2 }, new object[] { 1, 1 } };
            for (int i = 0; i < cases.Length; ++i)
            {
                if (i > 0)
                    StartAgain();
                SaveData store = MakeStore();
                PlayerPrefs.SetInt(GameKeys.TierKey("Level01"), (int)cases[i][0]);
                LevelPanel card = MakeCard(store, 1);
                card.gameObject.SetActive(true);
                Frames(1);
                Assert.AreEqual((int)cases[i][1], card.page, "stored " + cases[i][0]);
            }
            // Two pages open: page 2 shows its record, page 3 the locked text, and the marker still
            // moves (over 0.7 s).
            LevelPanel shown = Object.FindObjectOfType(typeof(LevelPanel)) as LevelPanel;
            PlayerPrefs.SetInt(GameKeys.TierKey("Level01"), 2);
            shown.ReadUnlockedPages();
            shown.SetPage(2);
            Assert.AreEqual("Combo of 200 points", shown.valueALabel.text);
            Assert.AreEqual("Score 2000 points", shown.valueBLabel.text);
            Assert.AreEqual("Score Spin", shown.textLabel.text);
            shown.SetPage(3);
            Assert.AreEqual(LevelPanel.HeadingText, shown.headingLabel.text);
            foreach (UITextLabel label in new[] { shown.valueALabel, shown.valueBLabel, shown.textLabel })
                Assert.AreEqual(LevelPanel.LockedText, label.text);
            TransformTween marker = shown.pageMarker.GetComponent<TransformTween>();
            Assert.AreEqual(0.7f, marker.duration, 1e-6f);
            Assert.IsTrue(shown.pageReference3.transform == marker.to);
        }

        [Test]
        public void StarsFillByTheRecordAndTheBarClimbsToTheEarnedShare()
        {
            // Each row: the record's stars, the filled stars (0 or above 5 leave them as authored).
            object[][] cases = { new object[] { 3, 3 }, new object[] { 0, 0 }, new object[] { 6, 0 }, new object[] { 5, 5 } };
            for (int i = 0; i < cases.Length; ++i)
            {
                if (i > 0)
                    StartAgain();
                LevelPanel card = MakeCard(MakeStore(), (int)cases[i][0]);
                card.gameObject.SetActive(true);
                Frames(1);
                int filled = 0;
                foreach (UIAtlasSprite star in card.stars)
                    if (star.spriteName == LevelPanel.FilledStar)
                        ++filled;
                Assert.AreEqual((int)cases[i][1], filled, "stars " + cases[i][0]);
            }
            // Five of ten flags: after the 0.2 s wait the bar climbs by 0.02 a frame to 0.5.
            StartAgain();
            Earn("Level01", 5);
            LevelPanel five = MakeCard(MakeStore(), 1);
            five.gameObject.SetActive(true);
            Frames(14);
            var values = new System.Collections.Generic.List<float>();
            for (int frame = 0; frame < 40; ++frame)
            {
                float value = five.completionBar.GetRawValue();
                if (value > 0f && (values.Count == 0 || values[values.Count - 1] != value))
                    values.Add(value);
                Frames(1);
            }
            Assert.AreEqual(25, values.Count, string.Join(" ", values));
            Assert.AreEqual(0.5f, values[24], 0.001f);
        }

        [Test]
        public void PlayHandsTheLevelOnAndTheListComesBackWhereItWas()
        {
            SaveData store = MakeStore();
            LevelPanel card = MakeCard(store, 1);
            card.gameObject.SetActive(true);
            Frames(1);
            Assert.AreEqual(new Vector3(12f, 40f, 0f), store.panelPosition, "the list's first place is kept");
            // Scrolled: the clip offset moves the panel, then it stands at 300.
            card.listPanel.SetClipOffset(new Vector2(0f, -260f));
            card.listPanel.transform.localPosition = new Vector3(12f, 300f, 0f);
            card.Play();
            Assert.AreEqual("Level01", store.targetScene);
            Assert.AreSame(store.GetLevelRecord("Level01"), store.currentRecord);
            Assert.AreEqual(new Vector3(12f, 300f, 0f), store.panelPosition);
            // Back at the list (a list at its first place again), the card puts it where it was (a
            // stored place counts where its x is not 0; this list stands at x 12).
            card.listPanel.SetClipOffset(Vector2.zero);
            card.listPanel.transform.localPosition = new Vector3(12f, 40f, 0f);
            card.RestoreList();
            Assert.AreEqual(new Vector3(12f, 300f, 0f), card.listPanel.transform.localPosition);
            Assert.AreEqual(new Vector2(0f, -260f), card.listPanel.clipOffset);
        }

        [Test]
        public void TheNextLevelButtonIsOffOnlyOnTheListsLastLevel()
        {
            // Each row: the catalogue's worlds (world 1's list), the current level, the button on.
            object[][] cases = {
                new object[] { new[] { 1, 1, 1, 2 }, "Level03", false }, new object[] { new[] { 1, 1, 1, 2 }, "Level02", true },
                new object[] { new[] { 2, 2, 2, 2 }, "Level01", true },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                if (i > 0)
                    StartAgain();
                int[] worlds = (int[])cases[i][0];
                // The levels past those given are in world 5, so world 1 lists only the given ones.
                int[] all = new int[SaveData.LevelCount];
                for (int l = 0; l < all.Length; ++l)
                    all[l] = l < worlds.Length ? worlds[l] : 5;
                SaveData store = MakeStore(all);
                store.selectedWorld = 1;
                store.currentLevelId = (string)cases[i][1];
                GameObject button = Make(MenuButtonNames.NextLevelName);
                button.SetActive(false);
                button.AddComponent<BoxCollider>();
                UIClickButton click = button.AddComponent<UIClickButton>();
                button.AddComponent<ControlsRelay1>();
                button.SetActive(true);
                Frames(1);
                Assert.AreEqual((bool)cases[i][2], click.IsEnabled(), "row " + i);
            }
        }

        [Test]
        public void TheLevelsButtonsHandTheirTapsToTheFlowAndTheControls()
        {
            // A tutorial scene: a level with a hint panel.
            LoadLevel(RideControls.TutorialScenes[4]);
            Frames(3);
            GameObject flowObject = GameObject.Find(LevelObjectNames.LevelFlow);
            LevelFlowController flow = flowObject.GetComponent<LevelFlowController>();
            RideControls controls = GameObject.Find(LevelObjectNames.Rider).GetComponent<RideControls>();

            // The restart button on the level flow's object restarts the run in place at the
            // frame's end.
            LevelFlowButton1 restart = flowObject.AddComponent<LevelFlowButton1>();
            Frames(1);
            Assert.AreSame(flow, restart.flow);
            flow.riderState.finished = true;
            restart.OnTap();
            Frames(1);
            Assert.IsFalse(flow.riderState.finished, "the run restarted");

            // The info panel's close button, found by the flow's name.
            LevelFlowButton2 close = Make("InfoClose").AddComponent<LevelFlowButton2>();
            Frames(1);
            NativeLog.BeginCapture();
            close.OnTap();
            string log = NativeLog.EndCapture();
            StringAssert.Contains("the info panel closes", log);

            // The hint button closes the hint in continue mode (the panel slides up off the
            // screen) and otherwise retries the run without a word to the rider.
            ControlsButtonHandler hint = Make("HintButton").AddComponent<ControlsButtonHandler>();
            Frames(1);
            Assert.IsTrue(hint.continueMode, "continue mode at start");
            Assert.AreSame(controls, hint.controls);
            Assert.IsFalse(controls.restartRequested);
            hint.OnTap();
            PositionTween slide = flow.hintTween as PositionTween;
            Assert.IsNotNull(slide, "the hint panel slides");
            Assert.AreEqual(new Vector3(0f, 800f, 0f), slide.to);
            Assert.IsFalse(controls.restartRequested, "no retry in continue mode");
            hint.continueMode = false;
            flow.hintTween = null;
            hint.OnTap();
            Assert.IsTrue(controls.restartRequested, "the run is retried");
            Assert.IsNull(flow.hintTween, "the hint stays");
        }

        [Test]
        public void EachLevelsPauseMenuHoldsTheLevelsOwnCard()
        {
            string[] levels = { LevelObjectNames.FirstLevel, "Level02" };
            for (int i = 0; i < levels.Length; ++i)
            {
                string level = levels[i];
                if (i > 0)
                    StartAgain();
                LoadLevel(level);
                // Past the card's 0.2 s refresh.
                Frames(30);
                GameObject cardObject = GameObject.Find("LevelCard");
                Assert.IsNotNull(cardObject, level);
                LevelPanel card = cardObject.GetComponent<LevelPanel>();
                Assert.AreEqual(level, card.levelName);
                Assert.IsNotNull(card.record, level + ": its record");
                Assert.AreEqual(card.record.title, card.titleLabel.GetText(), level);
                Assert.AreEqual(LevelPanel.HeadingText, card.headingLabel.GetText(), level);
                Assert.AreEqual(LevelPanel.CountCaption + "0", card.countLabel.GetText(), level);
                Assert.AreEqual(1, card.page, level + ": fresh preferences open page 1");
                Assert.IsNotNull(card.pageMarker, level);
                Assert.IsNotNull(card.completionBar, level);
                Assert.IsFalse(card.levelBadge.enabled, level + ": no badge earned");
                for (int s = 0; s < 5; ++s)
                    Assert.AreEqual(s < card.record.stars ? LevelPanel.FilledStar : "Bar Frame", card.stars[s].spriteName, level + " star " + (s + 1));
                // Hidden with the level menu's panel until the pause menu shows it.
                UIPanel menuPanel = GameObject.Find(LevelObjectNames.LevelMenuPanel).GetComponent<UIPanel>();
                Assert.AreSame(menuPanel, card.titleLabel.panel, level + ": drawn by the level menu's panel");
                Assert.IsFalse(menuPanel.enabled, level);
                // A page button of the card picks its page: page 3 is locked on fresh preferences.
                card.transform.Find(LevelPanelPageButton.PageButtonNames[2]).GetComponent<LevelPanelPageButton>().OnClick();
                Assert.AreEqual(3, card.page, level);
                Assert.AreEqual(LevelPanel.LockedText, card.valueALabel.GetText(), level);
                // Its ride button does nothing while the level menu is away; with the pause menu's
                // level menu up it plays the level again, through the loading scene after the fade.
                card.transform.Find("CardRide").SendMessage("OnClicked");
                Assert.AreEqual("", SaveData.instance.targetScene, level + ": no menu, no load");
                GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>().ShowPauseMenuWithLevels();
                card.transform.Find("CardRide").SendMessage("OnClicked");
                Assert.AreEqual(card.record.sceneName, SaveData.instance.targetScene, level);
                bool asked = false;
                for (int frame = 0; frame < 100 && !asked; ++frame)
                {
                    Frames(1);
                    asked = NativeGame.FinishLevelLoads();
                }
                Assert.IsTrue(asked, level + ": the loading scene is asked for");
            }
        }

        [Test]
        public void TheTrickZoneReportsOnlyARunningRidersTricksOnLayer9WithBothOptionsOff()
        {
            // Each row: down, started, the other collider's layer, spinning, in a trick, option Y,
            // option X (1: on at the zone's start), whether the report goes up.
            object[][] cases =
            {
                new object[] { false, true, 9, true, false, 0, 0, true, "spinning" },
                new object[] { false, true, 9, false, true, 0, 0, true, "in a trick" },
                new object[] { true, true, 9, true, false, 0, 0, false, "down" },
                new object[] { false, false, 9, true, false, 0, 0, false, "not started" },
                new object[] { false, true, 8, true, false, 0, 0, false, "layer 8" },
                new object[] { false, true, 9, false, false, 0, 0, false, "neither spinning nor in a trick" },
                new object[] { false, true, 9, true, false, 1, 0, false, "option Y on" },
                new object[] { false, true, 9, true, false, 0, 1, false, "option X on" },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                object[] c = cases[i];
                string what = (string)c[8];
                if (i > 0)
                    StartAgain();
                PlayerPrefs.SetInt(MainMenuController.OptionYKey, (int)c[5]);
                PlayerPrefs.SetInt(MainMenuController.OptionXKey, (int)c[6]);
                // The state's flags as set here: its own updates are off.
                RiderState state = Make(LevelObjectNames.Rider).AddComponent<RiderState>();
                state.enabled = false;
                state.stopped = (bool)c[0];
                state.launched = (bool)c[1];
                state.followRiderYaw = (bool)c[3];
                state.trickPlaying = (bool)c[4];
                TrickReportCounter counter = Make("Receiver").AddComponent<TrickReportCounter>();
                GameObject zone = Make("Zone");
                zone.transform.parent = counter.transform;
                MenuHandler6 handler = zone.AddComponent<MenuHandler6>();
                Frames(1);
                Assert.AreSame(state, handler.state, what);
                // The options count as they were at the zone's start.
                PlayerPrefs.DeleteAll();
                GameObject other = Make("Other");
                other.layer = (int)c[2];
                handler.OnTriggerContact(other.AddComponent<BoxCollider>());
                Assert.AreEqual((bool)c[7] ? 1 : 0, counter.reports, what);
            }
        }

        [Test]
        public void TheDelayedStarterEnablesItsTweenTheFrameAfterItsStart()
        {
            GameObject o = Make("Delayed");
            o.SetActive(false);
            ScaleTween tween = o.AddComponent<ScaleTween>();
            tween.enabled = false;
            o.AddComponent<MenuHandler2>();
            o.SetActive(true);
            Frames(1);
            Assert.IsFalse(tween.enabled, "the frame it starts in");
            Frames(1);
            Assert.IsTrue(tween.enabled, "the next frame");
        }

        [Test]
        public void TheLinksOpenTheirAddressesTheAppsTheirWebPagesAndTheStartAsksForAReview()
        {
            NativeLog.BeginCapture();
            MainMenuController menu = LoadMenu();
            string start = NativeLog.EndCapture();
            StringAssert.Contains("Review prompt requested: after 10 launches and 5 days", start);
            // Each link and the address it opens; the apps cannot be opened here, so their web
            // pages open.
            var links = new[]
            {
                new { open = (System.Action)menu.OpenLink1, address = "https://orbel.example/rider" },
                new { open = (System.Action)menu.OpenLink2, address = "https://orbel.example/rider/news" },
                new { open = (System.Action)menu.OpenLink3, address = "https://orbel.example/rider/help" },
                new { open = (System.Action)menu.OpenLink4, address = "https://orbel.example/rider/credits" },
                new { open = (System.Action)menu.OpenLink5, address = "https://orbel.example/rider/privacy" },
                new { open = (System.Action)menu.OpenAppLink1, address = "https://social.orbel.example/rider" },
                new { open = (System.Action)menu.OpenAppLink2, address = "https://video.orbel.example/rider" },
            };
            foreach (var link in links)
            {
                NativeLog.BeginCapture();
                link.open();
                string log = NativeLog.EndCapture();
                // The address whole (the host opens none and names it in quotes).
                StringAssert.IsMatch(System.Text.RegularExpressions.Regex.Escape(link.address) + "['\\s]", log + "\n", link.address);
            }
        }

        [Test]
        public void AChoiceButtonShowsItsBadgeForExactlyOneAndAnyTapLoads()
        {
            // The game's scenes known to the loader, however the tests before ran.
            LoadLevel(MenuNames.MainMenuScene);
            StartAgain();
            // Each row: the preference of the button's name (null: none), the badge shown after start.
            object[][] cases = { new object[] { 1, true }, new object[] { 0, false }, new object[] { 2, false }, new object[] { null, false } };
            for (int i = 0; i < cases.Length; ++i)
            {
                if (i > 0)
                    StartAgain();
                if (cases[i][0] != null)
                    PlayerPrefs.SetInt("Choice2", (int)cases[i][0]);
                GameObject button = Make("Choice2");
                button.SetActive(false);
                GameObject badge = new GameObject(MenuButtonNames.BadgeChild);
                badge.transform.parent = button.transform;
                badge.AddComponent<UIAtlasSprite>().enabled = false;
                MusicButton2 choice = button.AddComponent<MusicButton2>();
                button.SetActive(true);
                Frames(1);
                Assert.AreEqual((bool)cases[i][1], choice.badge.enabled, "row " + i);
            }
            // A name among the choices sets its scene; another leaves the target and still loads.
            SaveData store = MakeStore();
            GameObject named = Make("Choice2");
            named.AddComponent<MusicButton2>().OnTap();
            Assert.AreEqual("Level02", store.targetScene);
            SceneOpened();
            Frames(3);
            StartAgain();
            store = MakeStore();
            store.targetScene = "Kept";
            Make("NoSuchChoice").AddComponent<MusicButton2>().OnTap();
            SceneOpened();
            Assert.AreEqual("Kept", store.targetScene, "the target stays");
            Assert.IsTrue(NativeGame.FinishLevelLoads(), "the loading scene is asked for");
        }

        [Test]
        public void ThePagesSlideInWithTheirCloseButtonsAndOutOnceLetGo()
        {
            MainMenuController menu = LoadMenu();
            // Every slide as stored: switched off until played, its curve (fast at first, clamped
            // beyond its keys), then the tween's and the slide's own fields.
            var slides = new[] { menu.mainPanelTween, menu.startObjectSlide, menu.page1PartA, menu.page1PartB, menu.page1PartC,
                                 menu.page2Panel, menu.page3Panel, menu.page2Detail, menu.page3Detail, menu.page3SubPanel, menu.markerTween };
            foreach (TransformTween slide in slides)
            {
                Assert.IsNotNull(slide);
                string what = slide.name;
                if (slide != menu.mainPanelTween && slide != menu.startObjectSlide)
                    Assert.IsFalse(slide.enabled, what + " still until played");
                Keyframe[] keys = slide.animationCurve.keys;
                Assert.AreEqual(2, keys.Length, what);
                Assert.AreEqual(new[] { 0f, 0f, 0f, 2f }, new[] { keys[0].time, keys[0].value, keys[0].inSlope, keys[0].outSlope }, what);
                Assert.AreEqual(new[] { 1f, 1f, 0f, 0f }, new[] { keys[1].time, keys[1].value, keys[1].inSlope, keys[1].outSlope }, what);
                Assert.AreEqual(WrapMode.ClampForever, slide.animationCurve.preWrapMode, what);
                Assert.AreEqual(WrapMode.ClampForever, slide.animationCurve.postWrapMode, what);
                Assert.AreEqual(0, slide.finishCallbacks.Count, what);
                Assert.AreEqual(TweenBase.Style.Once, slide.style, what);
                Assert.IsTrue(slide.useUnscaledTime, what);
                Assert.AreEqual(0, slide.playGroup, what);
                Assert.IsNotNull(slide.from, what);
                Assert.AreEqual(slide.name + " Out", slide.from.name);
                if (slide != menu.markerTween)
                    Assert.AreEqual(slide.name + " In", slide.to.name);
                Assert.IsFalse(slide.reparentOnFinish, what);
            }
            ScaleTween grow = menu.startObjectTween as ScaleTween;
            Assert.IsNotNull(grow, "the start object grows in");
            Assert.AreEqual(0.5f, grow.duration);
            Assert.AreEqual(new Vector3(0.0001f, 0.0001f, 0.0001f), grow.from);
            Assert.AreEqual(Vector3.one, grow.to);

            // Page 2 opens: it slides down into the controls camera's view with its close
            // button, which a tap then lets go of; the page slides back up.
            GameObject page = menu.page2Panel.gameObject;
            GameObject closeButton = page.transform.Find("CloseButton5").gameObject;
            Assert.AreEqual(60f, closeButton.transform.position.y, 1e-4f, "waiting above the view");
            menu.OpenPage2();
            Frames(60);
            // In the upper right corner of the view: 270 layout pixels (2.7 units) above the
            // closers' panel at 50.
            Assert.AreEqual(52.7f, closeButton.transform.position.y, 1e-4f, "in the view");
            // The button's centre, 4.2 units right of and 2.7 above the view's centre (100 pixels
            // a unit): pixel (900, 50) of the 960 x 640 window.
            NativeCameras.SetWindowSize(960, 640);
            try
            {
                Assert.AreEqual("", NativeInput.Play("frame 1 touch 0 began 450 25\nframe 4 touch 0 ended 450 25\n"));
                Frames(3);
                Assert.IsTrue(closeButton.GetComponent<TouchControlVariantE>().pressed, "the close button is touched");
                Assert.AreEqual(52.7f, closeButton.transform.position.y, 1e-4f, "nothing closes while it is held");
                Frames(60);
                Assert.AreEqual(60f, closeButton.transform.position.y, 1e-4f, "page 2 closed and slid back up");
            }
            finally
            {
                NativeCameras.SetWindowSize(-1, -1);
            }
        }

        [Test]
        public void APageCloseButtonClosesItsPageAndSoundsOnTheFrameItIsLetGo()
        {
            // Each row: the button, the object whose sound it plays, the page detail closing with
            // the 0.2 s delay (null: the first page, which has none).
            object[][] cases =
            {
                new object[] { typeof(MenuPanelButton1), MenuButtonNames.CloseSound1, null },
                new object[] { typeof(MenuPanelButton3), MenuButtonNames.CloseSound2, "page3" },
                new object[] { typeof(MenuPanelButton5), MenuButtonNames.CloseSound2, "page2" },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                string row = "row " + i;
                if (i > 0)
                    StartAgain();
                MainMenuController menu = LoadMenu();
                menu.mainPanelTween = Make("MainPanelTween").AddComponent<TransformTween>();
                menu.page2Detail = Make("Page2Detail").AddComponent<TransformTween>();
                menu.page3Detail = Make("Page3Detail").AddComponent<TransformTween>();
                menu.mainPanelTween.delay = menu.page2Detail.delay = menu.page3Detail.delay = 0f;
                // The test's own sound objects stand in for the scene's.
                foreach (string sound in new[] { MenuButtonNames.CloseSound1, MenuButtonNames.CloseSound2 })
                    Object.DestroyImmediate(GameObject.Find(sound));
                // An interface sound plays on the listener's object at its trigger's pitch: the
                // pitch found there tells which of the two triggers sounded.
                string other = (string)cases[i][1] == MenuButtonNames.CloseSound1 ? MenuButtonNames.CloseSound2 : MenuButtonNames.CloseSound1;
                UISoundTrigger own = Make((string)cases[i][1]).AddComponent<UISoundTrigger>();
                own.audioClip = AudioTestSupport.FullScaleClip("close");
                own.pitch = 1.25f;
                UISoundTrigger wrong = Make(other).AddComponent<UISoundTrigger>();
                wrong.audioClip = AudioTestSupport.FullScaleClip("other");
                wrong.pitch = 0.75f;
                AudioListener listener = UIToolbox.FindAllOfType<AudioListener>()[0];
                if (listener.GetComponent<AudioSource>() != null)
                    listener.GetComponent<AudioSource>().pitch = 1f;

                TestButton watched = Make("Back").AddComponent<TestButton>();
                GameObject holder = Make("CloseButton");
                holder.SetActive(false);
                MenuPanelCloser closer = (MenuPanelCloser)holder.AddComponent((System.Type)cases[i][0]);
                closer.watchedButton = watched;
                holder.SetActive(true);
                watched.Press();
                Frames(2);
                Assert.AreSame(own, closer.closeSound, row + ": the sound object found");
                Assert.AreEqual(0f, menu.mainPanelTween.delay, row + ": a held button closes nothing");
                AudioSource played = listener.GetComponent<AudioSource>();
                Assert.IsTrue(played == null || played.pitch == 1f, row + ": no sound while held");

                watched.Release();
                Frames(1);
                watched.Settle();
                Assert.AreEqual(0.2f, menu.mainPanelTween.delay, 1e-6f, row + ": the main panel comes back");
                Assert.AreEqual((string)cases[i][2] == "page2" ? 0.2f : 0f, menu.page2Detail.delay, 1e-6f, row + ": page 2's detail");
                Assert.AreEqual((string)cases[i][2] == "page3" ? 0.2f : 0f, menu.page3Detail.delay, 1e-6f, row + ": page 3's detail");
                played = listener.GetComponent<AudioSource>();
                Assert.IsNotNull(played, row + ": a close sound plays");
                Assert.AreEqual(1.25f, played.pitch, row + ": its own close sound");
            }
        }
    }
}
