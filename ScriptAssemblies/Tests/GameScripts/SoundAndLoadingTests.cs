using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The loading scene's hand-off, the scene switch, the music player's fades, the scene's sound
    // toggle and the crashed body's impact sounds, on the stepped clock at 60 frames a second.
    [TestFixture]
    public class SoundAndLoadingTests : FreshRun
    {
        static AudioSource Source(GameObject holder, float volume)
        {
            AudioSource source = holder.AddComponent<AudioSource>();
            source.volume = volume;
            return source;
        }

        MusicPlayer MakeMusic(float volume)
        {
            MusicPlayer.instance = null;
            GameObject holder = Make("Music");
            MusicPlayer music = holder.AddComponent<MusicPlayer>();
            music.musicSource = Source(holder, volume);
            return music;
        }

        [TearDown]
        public void ForgetMusic()
        {
            if (MusicPlayer.instance != null)
                Object.DestroyImmediate(MusicPlayer.instance.gameObject);
            MusicPlayer.instance = null;
            AudioListener.volume = 1f;
        }

        [Test]
        public void TheLoadWaitsForTheMusicFadeAndStartsOnTheFrameAfterItClearsTheFlag()
        {
            SaveData store = MakeStore();
            store.targetScene = "Level01";
            MusicPlayer music = MakeMusic(0.446f);
            music.FadeOutMusic();
            Assert.IsTrue(store.musicFading);
            Assert.IsFalse(music.IsPlaying, "not playing from the start of the fade");
            Make("Loading").AddComponent<LoadingScreen>();
            int cleared = -1, loaded = -1;
            List<float> volumes = new List<float>();
            for (int frame = 1; frame <= 80 && loaded < 0; ++frame)
            {
                Frames(1);
                volumes.Add(music.musicSource.volume);
                if (cleared < 0 && !store.musicFading)
                    cleared = frame;
                if (store.targetScene == "")
                    loaded = frame;
                if (store.musicFading)
                    Assert.AreEqual("Level01", store.targetScene, "no load while the music fades, frame " + frame);
            }
            // 75 steps of 0.446 / 75: the first as the fade starts, the last on frame 74; the flag
            // clears on the frame after, and the waiting loading screen loads on its next turn.
            Assert.AreEqual(0.446f - 0.446f / 75f * 2f, volumes[0], 1e-5f);
            Assert.AreEqual(0f, volumes[73], 1e-4f);
            Assert.AreEqual(75, cleared);
            Assert.AreEqual(76, loaded, "the first check after the flag cleared");
            Frames(2);
            Assert.IsTrue(FinishLevelLoads() || Application.loadedLevelName == "Level01");
            Assert.AreEqual("Level01", Application.loadedLevelName);
        }

        [Test]
        public void WithoutAFadeTheTargetLoadsAtStartAndAnEmptyOrUnknownTargetGoesToTheDefaultScene()
        {
            object[][] cases = {
                new object[] { "Level02", "Level02", 0 },
                new object[] { "", SceneNames.Default, 0 },
                new object[] { "NoSuchScene", SceneNames.Default, 1 },
            };
            foreach (object[] c in cases)
            {
                StartAgain();
                SaveData store = MakeStore();
                store.targetScene = (string)c[0];
                NativeLog.BeginCapture();
                Make("Loading").AddComponent<LoadingScreen>();
                Frames(1);
                Assert.AreEqual("", store.targetScene, "the target is consumed: " + c[0]);
                Assert.IsTrue(FinishLevelLoads(), "a load was asked for: " + c[0]);
                string console = NativeLog.EndCapture();
                Assert.AreEqual((string)c[1], Application.loadedLevelName, "target \"" + c[0] + "\"");
                bool logged = console.Contains("LoadingScreen: no scene \"NoSuchScene\" in the build");
                Assert.AreEqual((int)c[2] == 1, logged, console);
            }
        }

        // A scene switch in the level of that name, on its rider.
        SceneSwitchTrigger SwitchIn(string level)
        {
            LoadLevel(level);
            Frames(3);
            SceneSwitchTrigger trigger = Make("Switch").AddComponent<SceneSwitchTrigger>();
            trigger.rider = GameObject.Find(LevelObjectNames.Rider).GetComponent<RiderState>();
            return trigger;
        }

        [Test]
        public void TheSceneSwitchWaitsForTheRiderAndLeadsEachSceneToItsNext()
        {
            SceneSwitchTrigger trigger = SwitchIn("Level01");
            SaveData store = SaveData.instance;
            RiderState rider = trigger.rider;
            store.targetScene = "";
            rider.riding = false;
            trigger.Switch();
            Frames(1);
            Assert.AreEqual("", store.targetScene, "not before the rider started");
            Assert.AreEqual("Level01", Application.loadedLevelName);

            // Scene A leads to the default scene through the loading scene.
            rider.riding = true;
            trigger.Switch();
            Assert.AreEqual(SceneNames.Default, store.targetScene);
            Assert.IsTrue(FinishLevelLoads());
            Assert.AreEqual(SceneNames.Loading, Application.loadedLevelName);
        }

        [Test]
        public void SceneBLeadsToSceneAWithTheFirstMenuPictureAndAnyOtherToSceneBForgettingTheListScroll()
        {
            SceneSwitchTrigger trigger = SwitchIn("Level02");
            SaveData store = SaveData.instance;
            trigger.rider.riding = true;
            store.menuPage = 3;
            store.currentLevelName = "Level02";
            trigger.Switch();
            Assert.AreEqual(SceneNames.LinkedA, store.targetScene);
            Assert.AreEqual(1, store.menuPage);
            Assert.AreEqual("", store.currentLevelName);
            Assert.IsTrue(FinishLevelLoads());

            // The loading scene is neither A nor B: the switch goes to B.
            Assert.AreEqual(SceneNames.Loading, Application.loadedLevelName);
            store.targetScene = "";
            store.panelPosition = new Vector3(1f, 2f, 3f);
            store.panelClipOffset = new Vector2(4f, 5f);
            store.panelItemPosition = new Vector3(6f, 7f, 8f);
            trigger = Make("Switch2").AddComponent<SceneSwitchTrigger>();
            trigger.rider = Make("Rider2").AddComponent<RiderState>();
            trigger.rider.riding = true;
            trigger.Switch();
            Assert.AreEqual(SceneNames.LinkedB, store.targetScene);
            Assert.AreEqual(Vector3.zero, store.panelPosition);
            Assert.AreEqual(Vector2.zero, store.panelClipOffset);
            Assert.AreEqual(Vector3.zero, store.panelItemPosition);
        }

        [Test]
        public void TheMenuMusicFadesInOverSeventyFiveFramesFromTwoSecondsIn()
        {
            MakeStore();
            MusicPlayer music = MakeMusic(1f);
            music.musicSource.clip = AudioClip.Create("Tune", 44100 * 4, 1, 44100, false, false);
            music.PlayMusic();
            Assert.IsTrue(music.IsPlaying);
            Assert.AreEqual(0.446f / 75f, music.musicSource.volume, 1e-6f, "the first step as it starts");
            Assert.AreEqual(2f, music.musicSource.time, 0.05f);
            Frames(74);
            Assert.AreEqual(0.446f, music.musicSource.volume, 1e-4f);
            Frames(5);
            Assert.AreEqual(0.446f, music.musicSource.volume, 1e-4f, "and stays there");
            music.StopMusic();
            Assert.IsFalse(music.IsPlaying);
            Assert.IsFalse(music.musicSource.isPlaying);
        }

        [Test]
        public void TheMenuMusicStartsInAMenuSceneOnlyWhenAllSoundIsOnAndItIsNotPlaying()
        {
            MakeStore();
            MusicPlayer music = MakeMusic(0f);
            // The test host's scene is no menu scene: nothing plays there whatever the mode.
            PlayerPrefs.SetInt(GameKeys.SoundAllKey, 1);
            music.PlayInMenuScenes();
            Assert.IsFalse(music.IsPlaying);
            // A second player is removed at once; the first stays the one.
            GameObject second = new GameObject("Music2");
            second.AddComponent<MusicPlayer>();
            Assert.IsTrue(second == null, "the duplicate is destroyed on wake");
            Assert.AreSame(music, MusicPlayer.instance);
        }

        [Test]
        public void EveryMenuSceneOfTheMusicIsASceneOfTheBuild()
        {
            // A name that is no scene would leave that menu without its music and ambience rule.
            Assert.AreEqual(3, SoundMode.MenuScenes.Length);
            foreach (string scene in SoundMode.MenuScenes)
                Assert.Contains(scene, SceneNames.BuildList, scene);
            CollectionAssert.Contains(SoundMode.MenuScenes, "LevelList", "the level list is a menu scene");
        }

        [Test]
        public void TheStoredModeDecidesWhichOfTheSceneSourcesPlay()
        {
            object[][] cases = {
                // key set to 1 (none = all on), music on, ambience on, listener volume
                new object[] { null, true, true, 1f },
                new object[] { GameKeys.SoundAllKey, true, true, 1f },
                new object[] { GameKeys.SoundEffectsOnlyKey, false, true, 1f },
                new object[] { GameKeys.SoundMuteKey, false, false, 0f },
            };
            foreach (object[] c in cases)
            {
                StartAgain();
                AudioListener.volume = 1f;
                if (c[0] != null)
                    PlayerPrefs.SetInt((string)c[0], 1);
                GameObject holder = Make("Sounds");
                SoundToggle toggle = holder.AddComponent<SoundToggle>();
                toggle.musicSource = Source(Make("Music"), 0.5f);
                toggle.ambienceSource = Source(Make("Ambience"), 0.3f);
                Frames(1);
                string what = c[0] == null ? "no flag" : (string)c[0];
                Assert.AreEqual((bool)c[1], toggle.musicSource.enabled, "music, " + what);
                Assert.AreEqual((bool)c[2], toggle.ambienceSource.enabled, "ambience, " + what);
                Assert.AreEqual((float)c[3], AudioListener.volume, "listener, " + what);
                Assert.AreEqual(0.5f, toggle.savedMusicVolume);
                Assert.AreEqual(0.3f, toggle.savedAmbienceVolume);
            }
        }

        [Test]
        public void InALevelTheAmbienceRisesAtHalfAVolumeASecondAndTheMusicStartsFiveSecondsIn()
        {
            // The first frames of a fresh clock are longer than the others.
            Frames(3);
            SoundToggle toggle = Make("Sounds").AddComponent<SoundToggle>();
            toggle.musicSource = Source(Make("Music"), 0.5f);
            toggle.ambienceSource = Source(Make("Ambience"), 0.3f);
            Frames(1);
            // The ambience rises by 1/120 a frame to the first value at or above 0.3 (36 steps,
            // 2 x 0.3 s), then stays; the music is left alone until 5 s after start, then rises
            // by 1/70 a second from 0.
            List<float> ambience = new List<float>();
            int musicFrame = -1;
            for (int frame = 1; frame <= 400; ++frame)
            {
                ambience.Add(toggle.ambienceSource.volume);
                if (musicFrame < 0 && toggle.musicSource.volume != 0.5f)
                    musicFrame = frame;
                Frames(1);
            }
            int steps = 0;
            for (int i = 1; i < ambience.Count; ++i)
                if (ambience[i] != ambience[i - 1])
                {
                    Assert.AreEqual(1f / 120f, ambience[i] - ambience[i - 1], 1e-5f, "frame " + i);
                    ++steps;
                }
            Assert.AreEqual(36f / 120f, ambience[ambience.Count - 1], 1e-4f);
            Assert.That(ambience[0] + steps / 120f, Is.EqualTo(36f / 120f).Within(1e-4f));
            Assert.That(musicFrame, Is.InRange(299, 302), "the music's first step about 300 frames after start");
            float rise = toggle.musicSource.volume;
            Frames(60);
            Assert.AreEqual(1f / 70f, toggle.musicSource.volume - rise, 1e-5f, "1/70 in a second");
            // StartAmbience on an enabled source restarts nothing.
            toggle.StartAmbience();
            Frames(1);
            Assert.AreEqual(0.3f, toggle.ambienceSource.volume, 1e-2f);
            toggle.StopAmbience();
            Assert.IsFalse(toggle.ambienceSource.enabled);
            toggle.StartAmbience();
            Frames(1);
            Assert.IsTrue(toggle.ambienceSource.enabled);
            Assert.That(toggle.ambienceSource.volume, Is.LessThanOrEqualTo(2f / 120f + 1e-5f), "a stopped ambience fades in again");
        }

        [Test]
        public void TheFadeOutTakesBothSourcesToSilenceInHalfASecond()
        {
            Frames(3);
            SoundToggle toggle = Make("Sounds").AddComponent<SoundToggle>();
            toggle.musicSource = Source(Make("Music"), 0.5f);
            toggle.ambienceSource = Source(Make("Ambience"), 0.3f);
            Frames(60);
            float ambience = toggle.ambienceSource.volume;
            Assert.AreEqual(0.3f, ambience, 1e-2f);
            toggle.FadeOutAll();
            Frames(1);
            // The factor falls by 2 x 1/60 a frame.
            for (int frame = 2; frame <= 10; ++frame)
            {
                float before = toggle.ambienceSource.volume;
                Frames(1);
                Assert.AreEqual(ambience * 2f / 60f, before - toggle.ambienceSource.volume, 1e-4f, "frame " + frame);
            }
            Frames(21);
            Assert.AreEqual(0f, toggle.ambienceSource.volume, 1e-4f, "silent within 0.5 s");
            Assert.AreEqual(0f, toggle.musicSource.volume, 1e-4f);
            Frames(400);
            Assert.AreEqual(0f, toggle.musicSource.volume, 1e-4f, "the stopped music fade-in never comes back");
        }

        [Test]
        public void ImpactsOfTheCrashedBodyPlayBySquaredSpeedUpToAQuarter()
        {
            GameObject rider = RiderByHand();
            RiderState state = rider.GetComponent<RiderState>();
            ImpactSound impact = GameObject.Find("RagdollHips").GetComponent<ImpactSound>();
            Assert.IsNotNull(impact, "Level01's ragdoll hips carry the impact sound");
            Assert.AreSame(state, impact.riderState);
            AudioSource source = GameObject.Find("ImpactSound").GetComponent<AudioSource>();
            source.volume = 0.7f;
            impact.OnImpact(new Vector3(3f, 0f, 0f));
            Assert.AreEqual(0.7f, source.volume, "no impact sound before a crash");
            Assert.IsFalse(source.isPlaying);
            state.crashed = true;
            object[][] cases = {
                new object[] { new Vector3(3f, 0f, 0f), 0.09f },
                new object[] { new Vector3(0f, -10f, 0f), 0.25f },
                new object[] { new Vector3(30f, 0f, 0f), 0.25f },
                new object[] { new Vector3(0f, 3f, 4f), 0.25f },
                new object[] { new Vector3(1f, 1f, 1f), 0.03f },
            };
            foreach (object[] c in cases)
            {
                impact.OnImpact((Vector3)c[0]);
                Assert.AreEqual((float)c[1], source.volume, 1e-6f, c[0].ToString());
                Assert.IsTrue(source.isPlaying, c[0].ToString());
            }
        }
    }
}
