using System.IO;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The rider physics on the game's Level01, loaded by name, in the real player loop at 60 frames
    // a second with one physics step a frame, fed by scripted input.
    [TestFixture]
    public class RiderPhysicsTests : FreshRun
    {
        RiderPhysics physics;
        RiderState state;
        RideControls controls;
        Rigidbody body;

        // Level01 with the input and the options given; its behaviours have started.
        void StartLevel(string input = "", bool assist = false)
        {
            Assert.AreEqual("", NativeInput.Play(input));
            if (assist)
                PlayerPrefs.SetInt(GameKeys.RiderAssistKey, 1);
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(1);
            GameObject rider = GameObject.Find(LevelObjectNames.Rider);
            physics = rider.GetComponent<RiderPhysics>();
            state = rider.GetComponent<RiderState>();
            controls = rider.GetComponent<RideControls>();
            body = rider.GetComponent<Rigidbody>();
        }

        // A rider mid-ride whose sensing the test sets by hand: the state and the controls no
        // longer update themselves, both wheels are down and both sensor points clear.
        void StartRidingByHand(bool assist = false)
        {
            StartLevel("", assist);
            state.enabled = false;
            controls.enabled = false;
            state.riding = true;
            state.launched = true;
            state.frontPointClear = true;
            state.rearPointClear = true;
            state.velocity = new Vector3(10f, 0f, 0f);
            state.previousVelocity = new Vector3(10f, 0f, 0f);
        }

        // One frame with the run's trace on; the trace lines it logged.
        // The texts of the trace's message lines, in order.
        static string[] Messages(string trace)
        {
            var texts = new System.Collections.Generic.List<string>();
            foreach (System.Text.RegularExpressions.Match m in System.Text.RegularExpressions.Regex.Matches(trace, "message \"([^\"]*)\""))
                texts.Add(m.Groups[1].Value);
            return texts.ToArray();
        }

        string TracedFrame()
        {
            RunTrace.enabled = true;
            NativeLog.BeginCapture();
            Frames(1);
            return NativeLog.EndCapture();
        }

        [Test]
        public void TheCrashPercentIsTheWholePartOfTheShareOf666()
        {
            // Each row: crashes so far, percent (n × 100 / 666 in whole numbers).
            int[][] cases = { new[] { 1, 0 }, new[] { 6, 0 }, new[] { 7, 1 }, new[] { 333, 50 }, new[] { 665, 99 }, new[] { 666, 100 } };
            foreach (int[] row in cases)
                Assert.AreEqual((float)row[1], RiderPhysics.CrashPercent(row[0]), "crash " + row[0]);
        }

        // How a crash cause is set up on a rider riding by hand, and whether it crashes.
        delegate void Cause(RiderState s);

        [Test]
        public void EachCrashCauseCrashesOnlyPastItsLimit()
        {
            object[][] cases = {
                new object[] { "figure turned, wheels down", (Cause)(s => s.figureTurned = true), false, true },
                new object[] { "figure turned, in the air", (Cause)(s => { s.figureTurned = true; s.frontWheelAirborne = s.rearWheelAirborne = true; }), false, false },
                new object[] { "trick on the ground", (Cause)(s => s.trickPlaying = true), false, true },
                new object[] { "trick in the air", (Cause)(s => { s.trickPlaying = true; s.frontWheelAirborne = s.rearWheelAirborne = true; }), false, false },
                new object[] { "figure turned over layer 9", (Cause)(s => { s.figureTurned = true; s.frontWheelAirborne = s.rearWheelAirborne = true; s.frontPointClear = false; }), false, true },
                new object[] { "figure turned over layer 9, assisted", (Cause)(s => { s.figureTurned = true; s.frontWheelAirborne = s.rearWheelAirborne = true; s.frontPointClear = false; }), true, false },
                new object[] { "trick over layer 9", (Cause)(s => { s.trickPlaying = true; s.frontWheelAirborne = s.rearWheelAirborne = true; s.rearPointClear = false; }), false, true },
                new object[] { "stopped, not yet crashed", (Cause)(s => s.stopped = true), false, true },
                new object[] { "stopped and crashed", (Cause)(s => { s.stopped = true; s.crashed = true; }), false, false },
                new object[] { "turned during the launch", (Cause)(s => { s.figureTurned = true; s.launchAnimating = true; }), false, false },
                new object[] { "turned over layer 18, assisted", (Cause)(s => { s.figureTurned = true; s.overLayer18 = true; }), true, false },
                new object[] { "turned over layer 18", (Cause)(s => { s.figureTurned = true; s.overLayer18 = true; }), false, true },
            };
            foreach (object[] row in cases)
            {
                string name = (string)row[0];
                StartRidingByHand((bool)row[2]);
                ((Cause)row[1])(state);
                Frames(1);
                bool crashes = (bool)row[3];
                Assert.AreEqual(crashes ? 1 : 0, PlayerPrefs.GetInt(GameKeys.CrashCountKey), name + ": the crash key");
                if (crashes)
                {
                    Assert.IsTrue(state.crashed, name);
                    Assert.Contains("achievement\t0\t" + RiderPhysics.CrashAchievement, GameCenterLines(), name);
                    Assert.IsTrue(state.stopped, name + ": the rider stops");
                    Assert.IsTrue(GameObject.Find(LevelObjectNames.LevelFlow).GetComponent<LevelFlowController>().panelOpen,
                                  name + ": the end of the run opens a panel");
                }
                StartAgain();
            }
        }

        [Test]
        public void AHardImpactCrashesPastASquaredSpeedDropOf700()
        {
            // Each row: the speed after a step from a squared speed of 900, the drop, whether it crashes.
            object[][] cases = { new object[] { new Vector3(10f, 10f, 0f), false }, new object[] { new Vector3(10f, 9.995f, 0f), true } };
            foreach (object[] row in cases)
            {
                StartRidingByHand();
                state.previousVelocity = new Vector3(20f, 20f, 10f);
                state.velocity = (Vector3)row[0];
                string trace = TracedFrame();
                bool crashes = (bool)row[1];
                Assert.AreEqual(crashes, state.crashed, "drop " + (900f - state.velocity.sqrMagnitude));
                // The impact's banner, alone: one banner per crash.
                Assert.AreEqual(crashes ? new[] { RiderPhysics.ImpactText } : new string[0], Messages(trace), trace);
                StartAgain();
            }
            // In assist mode no drop crashes.
            StartRidingByHand(true);
            state.previousVelocity = new Vector3(20f, 20f, 10f);
            state.velocity = Vector3.zero;
            Frames(1);
            Assert.IsFalse(state.crashed);
        }

        [Test]
        public void ABikeSlowerThanFiveForTwoAndAHalfSecondsStalls()
        {
            // At a squared speed of exactly 25 the stall watch does not start.
            StartRidingByHand();
            state.velocity = new Vector3(3f, 4f, 0f);
            Frames(1);
            Assert.IsFalse(physics.stallTimerRunning);
            // Just below it the watch starts; 2.5 s of game time later the rider crashes with the
            // stall text, once.
            state.velocity = new Vector3(3f, 3.99f, 0f);
            Frames(1);
            Assert.IsTrue(physics.stallTimerRunning);
            Frames(148);
            Assert.IsFalse(state.crashed, "before 2.5 s");
            string trace = "";
            for (int i = 0; i < 4 && !state.crashed; ++i)
                trace += TracedFrame();
            Assert.IsTrue(state.crashed);
            // The stall's banner is the crash's only one: no crash text picked at random joins it.
            RunTrace.enabled = true;
            NativeLog.BeginCapture();
            Frames(200);
            trace += NativeLog.EndCapture();
            Assert.AreEqual(new[] { RiderPhysics.StallText }, Messages(trace), trace);
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.CrashCountKey), "one crash");
        }

        [Test]
        public void ReachingASquaredSpeedOf25OrTheFinishStopsTheStallWatch()
        {
            // Each row: whether speed comes back (a squared speed of 25) or the finish comes (the
            // watch never starts once the level is finished, and one started before it ends).
            foreach (bool finish in new[] { false, true })
            {
                StartAgain();
                StartRidingByHand();
                state.velocity = new Vector3(1f, 0f, 0f);
                Frames(60);
                Assert.IsTrue(physics.stallTimerRunning);
                if (finish)
                    state.finished = true;
                else
                    state.velocity = new Vector3(0f, 5f, 0f);
                Frames(1);
                Assert.IsFalse(physics.stallTimerRunning, finish ? "finished" : "speed back");
                Frames(150);
                Assert.IsFalse(state.crashed);
                Assert.AreEqual(0, PlayerPrefs.GetInt(GameKeys.CrashCountKey));
            }
        }

        [Test]
        public void ACrashAfterStartingTheStallWatchIsCountedOnce()
        {
            StartRidingByHand();
            state.velocity = new Vector3(1f, 0f, 0f);
            Frames(10);
            Assert.IsTrue(physics.stallTimerRunning);
            state.trickPlaying = true;
            Frames(1);
            Assert.IsTrue(state.crashed);
            Frames(200);
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.CrashCountKey), "the stall watch stopped with the crash");
        }

        [Test]
        public void TheBailOutKeyCrashesARidingRider()
        {
            StartLevel("frame 5 key down b\nframe 6 key up b\n");
            state.enabled = false;
            state.riding = true;
            Frames(10);
            Assert.IsTrue(state.crashed);
        }

        [Test]
        public void ThePedalLaunchesTheRiderAfterItsLaunchAnimation()
        {
            StartLevel("frame 2 key down space\n");
            Assert.IsTrue(body.isKinematic, "the rider waits, kinematic");
            float startX = body.position.x;
            Frames(4);
            Assert.IsTrue(state.riding);
            Assert.IsTrue(state.launchAnimating);
            Assert.IsTrue(body.isKinematic, "released 0.36 s after the start");
            Frames(30);
            Assert.IsFalse(body.isKinematic);
            Assert.Greater(body.velocity.x, 3.6f, "the kick and the push");
            Frames(40);
            Assert.IsFalse(state.launchAnimating, "the ride-off clip has ended");
            Assert.IsTrue(state.launched);
            Assert.Greater(body.position.x, startX + 1f);
        }

        [Test]
        public void ARestartPutsTheCrashedRiderBackAtTheStart()
        {
            StartLevel("frame 2 key down space\nframe 90 key up space\n");
            Frames(90);
            Vector3 start = physics.startPosition;
            Assert.Greater(body.position.x, start.x + 1f);
            physics.Crash();
            Assert.IsTrue(state.crashed);
            Frames(10);
            // The failed end panel's retry asks the ride controls for the restart.
            controls.enabled = false;
            controls.restartRequested = true;
            Frames(2);
            Assert.IsFalse(state.riding);
            Assert.IsFalse(state.crashed);
            Assert.AreEqual(start.x, body.position.x, 1e-3f);
            Assert.IsTrue(body.isKinematic, "frozen a frame after the reset");
            Assert.IsTrue(physics.enabled && state.enabled);
        }

        // The level card's run count as it reads.
        static string CardCount()
        {
            return GameObject.Find("LevelCard").GetComponent<LevelPanel>().countLabel.text;
        }

        [Test]
        public void EveryRunStartedCountsTowardTheLevelsRunsKeptForTheNextVisit()
        {
            StartLevel("frame 2 key down space\nframe 90 key up space\nframe 110 key down space\n");
            Assert.AreEqual(LevelPanel.CountCaption + "0", CardCount());
            Frames(4);
            Assert.IsTrue(state.riding);
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.RunCountKey("Level01")), "the launch counts the run");
            Frames(86);
            physics.Crash();
            Frames(10);
            controls.enabled = false;
            controls.restartRequested = true;
            Frames(2);
            Assert.IsFalse(state.riding);
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameKeys.RunCountKey("Level01")), "a restart alone counts nothing");
            controls.enabled = true;
            Frames(20);
            Assert.IsTrue(state.riding, "the pedal held again starts the second run");
            Assert.AreEqual(2, PlayerPrefs.GetInt(GameKeys.RunCountKey("Level01")));
            // The level opened again shows both on its card.
            StartLevel();
            Assert.AreEqual(LevelPanel.CountCaption + "2", CardCount());
        }

        [Test]
        public void TheTakeoffBoostFiresOncePerAirborneStretch()
        {
            StartRidingByHand();
            Frames(1);
            // Both wheels leave the ground with the forward boost held.
            state.frontWheelAirborne = state.rearWheelAirborne = true;
            controls.boostForwardInput = true;
            Frames(1);
            Assert.IsTrue(state.boostUsed);
            state.boostUsed = true;
            Frames(5);
            Assert.IsTrue(state.boostUsed, "kept while in the air");
            state.frontWheelAirborne = false;
            Frames(1);
            Assert.IsTrue(state.boostUsed, "one wheel down is not the ground");
            state.rearWheelAirborne = false;
            Frames(1);
            Assert.IsFalse(state.boostUsed, "re-armed with both wheels down");
        }

        [Test]
        public void ALeanHeldOnTheGroundReachesItsClampAndDecaysInTheAir()
        {
            StartRidingByHand();
            // 0.85 a second on the ground reaches 1.4 in about 1.65 s: 3 s is past the clamp.
            controls.lean = 0.5f;
            Frames(180);
            Assert.AreEqual(1.4f, physics.airLean, 1e-6f);
            // In the air with no tilt the carried lean decays by 1.12 a physics step.
            state.frontWheelAirborne = state.rearWheelAirborne = true;
            controls.lean = 0f;
            float before = physics.airLean;
            int steps = 0;
            while (physics.airLean == before && steps++ < 10)
                Frames(1);
            Assert.AreEqual(1.4f / 1.12f, physics.airLean, 1e-5f);
            // Leaning the other way holds it at the other clamp.
            state.frontWheelAirborne = state.rearWheelAirborne = false;
            controls.lean = -0.5f;
            Frames(360);
            Assert.AreEqual(-1.4f, physics.airLean, 1e-6f);
        }

        [Test]
        public void OnlyTheValueOneSwitchesTheRiderAssistOn()
        {
            // Each row: the stored preference, assist mode; on, the four boost gains are raised.
            object[][] cases = { new object[] { 1, true }, new object[] { 0, false }, new object[] { 2, false }, new object[] { -1, false } };
            foreach (object[] row in cases)
            {
                PlayerPrefs.SetInt(GameKeys.RiderAssistKey, (int)row[0]);
                StartLevel();
                bool on = (bool)row[1];
                Assert.AreEqual(on, physics.assistMode, "value " + row[0]);
                Assert.AreEqual(on ? new[] { 3.5f, 4.0f, 1.3f, 1.3f } : new[] { 1f, 1f, 1f, 1f },
                                new[] { physics.forwardBoostGain, physics.upBoostGain, physics.downBoostGain, physics.backBoostGain }, "value " + row[0]);
                StartAgain();
            }
        }

        [Test]
        public void ABodyPartTouchingADeadlySurfaceSendsTheCrash()
        {
            // Each row: the surface touched, the assist option, the launch animation, whether it crashes.
            object[][] cases = {
                new object[] { LevelObjectNames.Ground, false, false, true },
                new object[] { LevelObjectNames.SlowGround, true, false, true },
                new object[] { LevelObjectNames.Platform, false, false, true },
                new object[] { LevelObjectNames.Platform, true, false, false },
                new object[] { LevelObjectNames.Ground, false, true, false },
            };
            foreach (object[] row in cases)
            {
                StartRidingByHand((bool)row[1]);
                state.launchAnimating = (bool)row[2];
                CrashContactRelay head = GameObject.Find(LevelObjectNames.RiderHead).GetComponent<CrashContactRelay>();
                head.OnBodyContact(GameObject.Find((string)row[0]).GetComponent<Collider>());
                Assert.AreEqual((bool)row[3], state.crashed, string.Join(", ", new[] { (string)row[0], row[1].ToString(), row[2].ToString() }));
                StartAgain();
            }
        }

        [Test]
        public void ALevelWithoutTheLevelFlowLogsStartsExceptionAndRunsOn()
        {
            Assert.AreEqual("", NativeInput.Play(""));
            LoadLevel(LevelObjectNames.FirstLevel);
            Object.DestroyImmediate(GameObject.Find(LevelObjectNames.LevelFlow));
            NativeLog.BeginCapture();
            Frames(3);
            string text = NativeLog.EndCapture();
            StringAssert.Contains("NullReferenceException", text);
            Assert.AreEqual(1, CountOf(text, "NullReferenceException"), text);
            StringAssert.Contains("RiderPhysics.Start", text);
            Assert.IsTrue(GameObject.Find(LevelObjectNames.Rider).GetComponent<Rigidbody>().isKinematic);
        }

        static int CountOf(string text, string part)
        {
            int count = 0;
            for (int at = text.IndexOf(part); at >= 0; at = text.IndexOf(part, at + 1))
                ++count;
            return count;
        }
    }
}
