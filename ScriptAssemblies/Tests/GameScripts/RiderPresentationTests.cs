using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The rider's animation, the ride's sounds and the follow camera on Level01 at 60 frames a
    // second: the rider's physics, state and controls are switched off and the tests set the rider
    // state's flags by hand; a behaviour under test is switched off too where the test calls its
    // per-frame steps itself.
    [TestFixture]
    public class RiderPresentationTests : FreshRun
    {
        const float kFrameTime = 1f / 60f;
        GameObject rider;
        RiderState state;
        RiderAnimation riderAnimation;
        RideSound sound;
        FollowCamera followCamera;
        Rigidbody body;
        Animation figure;

        [TearDown]
        public void MachineGenerationAgain()
        {
            NativeApplication.OverrideDeviceGeneration(-1);
        }

        void StartLevel()
        {
            LoadLevel(LevelObjectNames.FirstLevel);
            // The first frames after the load are longer than the others.
            Frames(3);
            rider = GameObject.Find(LevelObjectNames.Rider);
            state = rider.GetComponent<RiderState>();
            riderAnimation = rider.GetComponent<RiderAnimation>();
            sound = rider.GetComponent<RideSound>();
            body = rider.GetComponent<Rigidbody>();
            followCamera = GameObject.Find(LevelObjectNames.MainCamera).GetComponent<FollowCamera>();
            figure = GameObject.Find(RiderState.RiderFigureName).GetComponent<Animation>();
            rider.GetComponent<RiderPhysics>().enabled = false;
            rider.GetComponent<RideControls>().enabled = false;
            state.enabled = false;
            state.riding = true;
            state.launched = true;
            state.launchAnimating = false;
            state.frontWheelAirborne = state.rearWheelAirborne = false;
            state.frontPointClear = state.rearPointClear = true;
        }

        void StartRow(int index)
        {
            if (index > 0)
                StartAgain();
            StartLevel();
        }

        // The bike set free above the ground, without gravity, at this velocity.
        void Moving(Vector3 velocity)
        {
            body.isKinematic = false;
            body.useGravity = false;
            rider.transform.position += new Vector3(0f, 3f, 0f);
            body.velocity = velocity;
        }

        float LeanFrame { get { return figure[LevelObjectNames.LeanClip].normalizedTime * 62f; } }

        [Test]
        public void TheLeanStripFollowsTheFiguresRollAndTheTilt()
        {
            // Each row: the figure's roll (degrees), the tilt, a held wheelie, the pose frame reached.
            object[][] cases = {
                new object[] { 60f, 0f, false, 61f },       // 62 before the cap
                new object[] { 180f, 0f, false, 31f },
                new object[] { 300f, 0f, false, 0f },
                new object[] { 359f, 0f, false, 30.49f },
                new object[] { 300f, -1f, false, -20f },    // no lower cap
                new object[] { 60f, -1f, false, 42f },
                new object[] { 45f, 0f, true, 17f },        // wheelie: 2 + 45 / 3
                new object[] { 300f, 0f, true, 1f },
                new object[] { 10f, 0f, true, 2f },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                StartRow(i);
                object[] c = cases[i];
                GameObject.Find(RiderState.RiderFigureName).transform.eulerAngles = new Vector3(0f, 0f, (float)c[0]);
                rider.GetComponent<RideControls>().lean = (float)c[1];
                state.wheelieHeld = (bool)c[2];
                Frames(240);
                Assert.AreEqual((float)c[3], LeanFrame, 0.05f, "roll " + c[0] + ", tilt " + c[1] + ", wheelie " + c[2]);
            }
        }

        [Test]
        public void OutsideTheSpinBandTheLeanRelaxesTowardsFrame15()
        {
            // Each row: the bike's spin about z, whether the lean mapping (upright: frame 31 at roll
            // 0) is taken rather than the relax towards frame 15 at 2.2 x the frame time.
            object[][] cases = {
                new object[] { -3.5f, false }, new object[] { -3.49f, true }, new object[] { 5f, false },
                new object[] { 4.99f, true }, new object[] { 0f, true },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                StartRow(i);
                riderAnimation.enabled = false;
                GameObject.Find(RiderState.RiderFigureName).transform.eulerAngles = Vector3.zero;
                Moving(Vector3.zero);
                AnimationState lean = figure[LevelObjectNames.LeanClip];
                lean.normalizedTime = 0.25f;
                body.angularVelocity = new Vector3(0f, 0f, (float)cases[i][0]);
                riderAnimation.UpdatePose();
                float expected = (bool)cases[i][1] ? 0.25f + (0.5f - 0.25f) * 15f * kFrameTime
                                                   : 0.25f + (15f / 62f - 0.25f) * 2.2f * kFrameTime;
                Assert.AreEqual(expected, lean.normalizedTime, 1e-5f, "spin " + cases[i][0]);
            }
        }

        [Test]
        public void TheWheelsSpinByTheRunningAngleAndStandStillWhilePaused()
        {
            StartLevel();
            riderAnimation.enabled = false;
            state.frontWheelAirborne = state.rearWheelAirborne = true;
            riderAnimation.wheelAngle = 359f;
            riderAnimation.wheelStep = 2f;
            Quaternion before = riderAnimation.wheelA.transform.localRotation;
            riderAnimation.UpdateBody();
            Assert.AreEqual(1f, riderAnimation.wheelAngle, 1e-4f, "361 wraps to 1");
            Assert.AreEqual(1f, Quaternion.Angle(before, riderAnimation.wheelA.transform.localRotation), 0.01f, "turned by the running angle");
            riderAnimation.UpdateBody();
            Assert.AreEqual(3f, riderAnimation.wheelAngle, 1e-4f, "in the air the step stays");

            // On the ground the step is the forward speed in the bike's axes x 1.2.
            state.frontWheelAirborne = false;
            Moving(new Vector3(5f, 0f, 0f));
            riderAnimation.UpdateBody();
            Assert.AreEqual(6f, riderAnimation.wheelStep, 1e-3f);
            Assert.AreEqual(9f, riderAnimation.wheelAngle, 1e-3f);

            SaveData.instance.paused = true;
            Quaternion paused = riderAnimation.wheelB.transform.localRotation;
            riderAnimation.UpdateBody();
            Assert.AreEqual(9f, riderAnimation.wheelAngle, 1e-3f, "paused");
            Assert.AreEqual(0f, Quaternion.Angle(paused, riderAnimation.wheelB.transform.localRotation), 1e-3f);
            SaveData.instance.paused = false;
        }

        [Test]
        public void WheelsStayStillOnGenerations8And9()
        {
            int[] generations = { 7, 8, 9, 10, 11 };
            for (int i = 0; i < generations.Length; ++i)
            {
                StartRow(i);
                NativeApplication.OverrideDeviceGeneration(generations[i]);
                riderAnimation.wheelsEnabled = true;
                riderAnimation.Setup();
                Assert.AreEqual(generations[i] != 8 && generations[i] != 9, riderAnimation.wheelsEnabled, "generation " + generations[i]);
            }
        }

        float Yaw { get { return rider.transform.eulerAngles.y; } }

        [Test]
        public void APlatformTurnsTheBike5DegreesAndTheRecentreBringsItBackOnItsSide()
        {
            // Each row: the platform flag's side, the yaw after the turn, the side's lowest and
            // highest yaw while recentring.
            object[][] cases = { new object[] { 1, 355f, 300f, 360f }, new object[] { 2, 5f, 0f, 5.01f } };
            for (int i = 0; i < cases.Length; ++i)
            {
                StartRow(i);
                int side = (int)cases[i][0];
                if (side == 1)
                    state.rearPlatformConfirmed = true;
                else
                    state.frontPlatformConfirmed = true;
                Frames(14);
                Assert.AreEqual((float)cases[i][1], Yaw, 0.01f, "side " + side + " turned");
                // A window that stays in use keeps the turn: no second turn starts.
                for (int f = 0; f < 20; ++f)
                {
                    Frames(1);
                    Assert.AreEqual((float)cases[i][1], Yaw, 0.01f, "side " + side + " kept, frame " + f);
                }
                state.rearPlatformConfirmed = state.frontPlatformConfirmed = false;
                for (int f = 0; f < 20; ++f)
                {
                    Frames(1);
                    float yaw = Yaw < 0.001f ? (side == 1 ? 360f : 0f) : Yaw;
                    Assert.GreaterOrEqual(yaw, (float)cases[i][2], "side " + side + " recentring, frame " + f);
                    Assert.LessOrEqual(yaw, (float)cases[i][3], "side " + side + " recentring, frame " + f);
                }
                Frames(5);
                float end = Yaw > 180f ? Yaw - 360f : Yaw;
                Assert.AreEqual(0f, end, 0.01f, "side " + side + " straight again");
            }
        }

        [Test]
        public void TheLaunchRunsIntoTheRideOffAndAResetStopsIt()
        {
            StartLevel();
            state.launched = false;
            // Launch 0.76 s at 1.9: the ride-off (0.5 s) starts 0.7 x 0.4 s later and the rider
            // counts as launched 0.9 x 0.5 s after that: 0.73 s in all.
            riderAnimation.PlayLaunch();
            Assert.IsTrue(state.launchAnimating);
            Frames(42);
            Assert.IsFalse(state.launched, "0.70 s");
            Frames(4);
            Assert.IsTrue(state.launched, "0.77 s");
            Assert.IsFalse(state.launchAnimating);

            // A reset during the launch: the ride-off never follows.
            state.launched = false;
            riderAnimation.PlayLaunch();
            Frames(10);
            riderAnimation.ResetAnimation();
            Assert.IsFalse(state.launchAnimating);
            Assert.IsTrue(figure.IsPlaying(LevelObjectNames.IdleClip), "back to the base clip");
            Frames(90);
            Assert.IsFalse(state.launched, "after the reset");

            // The ride-off on its own only when no launch animation runs.
            state.launchAnimating = true;
            riderAnimation.PlayRideOff();
            Frames(60);
            Assert.IsFalse(state.launched, "the ride-off did not start");
        }

        [Test]
        public void TheFinishPoseBlendsInOnceAWheelIsDown()
        {
            StartLevel();
            state.finished = true;
            state.frontWheelAirborne = state.rearWheelAirborne = true;
            Frames(2);
            Assert.IsFalse(riderAnimation.finishPosePlayed, "in the air");
            state.rearWheelAirborne = false;
            Frames(2);
            Assert.IsFalse(riderAnimation.finishPosePlayed, "the front wheel in the air");
            state.frontWheelAirborne = false;
            Frames(2);
            Assert.IsTrue(riderAnimation.finishPosePlayed);
            AnimationState finish = figure[LevelObjectNames.FinishClip];
            Assert.AreEqual(2, finish.layer);
            Assert.AreEqual(2f, finish.speed);
        }

        [Test]
        public void TheRideAndRollSoundsFollowTheSpeedAndFadeInTheAir()
        {
            StartLevel();
            sound.enabled = false;
            Moving(new Vector3(36f, 0f, 48f));
            sound.UpdateSounds();
            Assert.IsTrue(sound.rideSource.isPlaying);
            Assert.AreEqual(0.5f, sound.rideSource.volume, 1e-4f, "ride at speed 60");
            Assert.AreEqual(0.15f, sound.rollSource.volume, 1e-4f, "roll at speed 60");

            // In the air the ride volume falls by 0.007 a frame, down to 0.002 or less; the roll
            // volume by 0.0007 a frame once the rear wheel is up.
            state.frontWheelAirborne = state.rearWheelAirborne = true;
            for (int frame = 1; frame <= 10; ++frame)
            {
                sound.UpdateSounds();
                Assert.AreEqual(0.5f - 0.007f * frame, sound.rideSource.volume, 1e-4f, "ride, air frame " + frame);
                Assert.AreEqual(0.15f - 0.0007f * frame, sound.rollSource.volume, 1e-4f, "roll, air frame " + frame);
            }
            for (int frame = 0; frame < 100; ++frame)
                sound.UpdateSounds();
            float low = sound.rideSource.volume;
            Assert.LessOrEqual(low, 0.002f);
            sound.UpdateSounds();
            Assert.AreEqual(low, sound.rideSource.volume, "stopped falling");

            // Stopped: silent, and the crash sound plays once.
            state.frontWheelAirborne = state.rearWheelAirborne = false;
            state.stopped = true;
            sound.UpdateSounds();
            Assert.AreEqual(0f, sound.rideSource.volume);
            Assert.IsTrue(sound.crashPlayed);
            Assert.IsTrue(sound.crashSource.isPlaying);
        }

        [Test]
        public void APauseHoldsTheSoundingSourcesAndTheImpactStillPlays()
        {
            StartLevel();
            sound.enabled = false;
            Moving(new Vector3(12f, 0f, 0f));
            sound.UpdateSounds();
            Assert.IsTrue(sound.rideSource.isPlaying);
            SaveData.instance.paused = true;
            sound.UpdateSounds();
            Assert.IsFalse(sound.rideSource.isPlaying, "paused at volume 0.1");
            SaveData.instance.paused = false;
            sound.UpdateSounds();
            Assert.IsTrue(sound.rideSource.isPlaying, "resumed");

            // A silent source is not paused.
            body.velocity = Vector3.zero;
            sound.UpdateSounds();
            Assert.AreEqual(0f, sound.rideSource.volume);
            SaveData.instance.paused = true;
            sound.UpdateSounds();
            Assert.IsTrue(sound.rideSource.isPlaying, "silent, not paused");

            sound.PlayImpact(0.25f);
            Assert.AreEqual(0.25f, sound.impactSource.volume, 1e-6f);
            Assert.IsTrue(sound.impactSource.isPlaying, "the impact plays while paused");
            SaveData.instance.paused = false;
        }

        [Test]
        public void ThePlatformSoundStartsOnTouchAndTakesItsVolumeAFrameLater()
        {
            StartLevel();
            sound.enabled = false;
            sound.platformSource.volume = 0f;
            state.frontPointClear = false;
            sound.UpdatePlatformSound();
            Assert.IsTrue(sound.platformSource.isPlaying);
            Assert.AreEqual(0f, sound.platformSource.volume, "its volume follows in a later frame");
            sound.UpdatePlatformSound();
            Assert.AreEqual(0.0425f, sound.platformSource.volume, 1e-6f);
            state.frontPointClear = true;
            sound.UpdatePlatformSound();
            Assert.AreEqual(0f, sound.platformSource.volume);
        }

        Vector3 CameraPosition { get { return followCamera.transform.position; } }

        // The rider placed where the camera sees it at this height of its view (0 bottom, 1 top).
        void RiderAtViewHeight(float height)
        {
            Camera camera = followCamera.GetComponent<Camera>();
            float depth = camera.WorldToViewportPoint(rider.transform.position).z;
            rider.transform.position = camera.ViewportToWorldPoint(new Vector3(0.5f, height, depth));
            Assert.AreEqual(height, camera.WorldToViewportPoint(rider.transform.position).y, 1e-4f);
        }

        [Test]
        public void TheCameraKeepsTheRiderInItsBand()
        {
            // Each row: the rider's view height, the camera's rise in one frame.
            float[,] cases = { { 0.66f, 0f }, { 0.8f, 0.28f }, { 0.5f, -0.05f }, { 0.72f, 0f }, { 0.6f, 0f } };
            StartLevel();
            followCamera.enabled = false;
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                RiderAtViewHeight(cases[i, 0]);
                float y = CameraPosition.y;
                followCamera.UpdateCamera();
                Assert.AreEqual(cases[i, 1], CameraPosition.y - y, 1e-3f, "view height " + cases[i, 0]);
            }
        }

        [Test]
        public void ASteadySpeedOf20SettlesTheAverageAt24()
        {
            StartLevel();
            followCamera.enabled = false;
            Moving(new Vector3(0f, 20f, 0f));
            // Two samples of 24.2 (17 + 3 x 2.4) a frame, each counted as 24: half the ring after
            // 50 frames (the other half holds the pre-roll's standstill), all of it once both of
            // the 101st frame's samples are in.
            for (int frame = 0; frame < 50; ++frame)
                followCamera.UpdateCamera();
            Assert.AreEqual(followCamera.offsetZ - 12f / 1.2f, CameraPosition.z, 0.01f, "half the ring");
            for (int frame = 0; frame < 51; ++frame)
                followCamera.UpdateCamera();
            Assert.AreEqual(rider.transform.position.x - 2.88f + followCamera.offsetX, CameraPosition.x, 1e-3f);
            Assert.AreEqual(followCamera.offsetZ - 20f, CameraPosition.z, 1e-3f);
            for (int frame = 0; frame < 300; ++frame)
                followCamera.UpdateCamera();
            Assert.AreEqual(followCamera.offsetZ - 20f, CameraPosition.z, 1e-3f, "the ring wraps");
        }

        [Test]
        public void ACrashFixesTheDepthOnceAndTheCameraEasesTowardsTheBody()
        {
            StartLevel();
            followCamera.enabled = false;
            state.stopped = true;
            Vector3 before = CameraPosition;
            followCamera.UpdateCamera();
            Assert.IsTrue(followCamera.followModeStarted);
            Assert.AreEqual(before.z - 10f, followCamera.crashDepth, 1e-4f);
            Vector3 bodyAt = GameObject.Find(RiderState.BodyObjectName).transform.position;
            Vector3 goal = new Vector3(bodyAt.x + followCamera.offsetX, bodyAt.y + 5f * followCamera.offsetY, before.z - 10f);
            AssertClose(before + (goal - before) * (0.4f * kFrameTime), CameraPosition, "eased");
            followCamera.UpdateCamera();
            Assert.AreEqual(before.z - 10f, followCamera.crashDepth, 1e-4f, "taken once");
        }

        [Test]
        public void SnappingBackDuringTheFinishSweepLetsTheNextFinishTakeANewGoal()
        {
            StartLevel();
            followCamera.enabled = false;
            Vector3 start = followCamera.startPosition;
            state.finished = true;
            Vector3 before = CameraPosition;
            followCamera.UpdateCamera();
            AssertClose(before + new Vector3(50f, 20f, 10f), followCamera.finishGoal, "goal");
            for (int frame = 0; frame < 30; ++frame)
                followCamera.UpdateCamera();
            followCamera.SnapToTarget();
            AssertClose(start, CameraPosition, "back at the start");
            AssertClose(followCamera.startEuler, followCamera.transform.eulerAngles, "start angles");
            Assert.IsFalse(followCamera.followModeStarted);
            Assert.AreEqual(new float[FollowCamera.kSampleCount], followCamera.speedSamples);
            followCamera.UpdateCamera();
            AssertClose(start + new Vector3(50f, 20f, 10f), followCamera.finishGoal, "a new goal");
        }

        [Test]
        public void TheSimpleCameraKeepsItsOffsetsAndCorrectsOnlyTheHeight()
        {
            StartLevel();
            followCamera.enabled = false;
            SimpleFollowCamera simple = followCamera.gameObject.AddComponent<SimpleFollowCamera>();
            simple.enabled = false;
            simple.target = rider;
            simple.Setup();
            Vector3 start = CameraPosition;
            Assert.AreEqual(start.x - rider.transform.position.x, simple.offsetX, 1e-4f);
            // Each row: the rider's view height, the camera's rise; also while paused.
            float[,] cases = { { 0.3f, -0.1f }, { 0.8f, 0.1f }, { 0.5f, 0f }, { 0.4f, 0f }, { 0.7f, 0f } };
            SaveData.instance.paused = true;
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                RiderAtViewHeight(cases[i, 0]);
                float y = CameraPosition.y;
                simple.UpdateCamera();
                string what = "view height " + cases[i, 0];
                Assert.AreEqual(cases[i, 1], CameraPosition.y - y, 1e-3f, what);
                Assert.AreEqual(rider.transform.position.x + simple.offsetX, CameraPosition.x, 1e-3f, what);
                Assert.AreEqual(simple.offsetZ, CameraPosition.z, 1e-4f, what + ": the depth is the offset itself");
            }
            SaveData.instance.paused = false;
            simple.ResetPosition();
            AssertClose(start, CameraPosition, "reset");
        }

        // The rider's dust watches the main camera: it emits while the camera is nearer than its
        // reach (32 units), as at the start where the camera follows the rider, and stops beyond it.
        [Test]
        public void TheDustEmitsWhileTheMainCameraIsNear()
        {
            StartLevel();
            GameObject dust = GameObject.Find("RiderDust");
            EmissionByDistance emission = dust.GetComponent<EmissionByDistance>();
            ParticleSystem particles = dust.GetComponent<ParticleSystem>();
            Transform camera = followCamera.transform;
            Assert.AreSame(camera, emission.observer);
            Assert.AreEqual(32f, emission.emitDistance);
            Assert.IsTrue(particles.enableEmission, "at the start");
            followCamera.enabled = false;
            // Each row: the camera's distance behind the dust, emitting.
            object[][] cases = { new object[] { 40f, false }, new object[] { 31f, true }, new object[] { 33f, false } };
            foreach (object[] row in cases)
            {
                camera.position = dust.transform.position - new Vector3(0f, 0f, (float)row[0]);
                emission.UpdateEmission();
                Assert.AreEqual((bool)row[1], particles.enableEmission, "camera " + row[0] + " away");
            }
        }

        // The rider's torso and head hear the level as trigger contacts (their crash relays), so
        // neither pushes against what it touches: the body a box, the head a sphere.
        [Test]
        public void TheRidersTorsoAndHeadAreTriggers()
        {
            StartLevel();
            Assert.IsTrue(GameObject.Find("RiderTorso").GetComponent<BoxCollider>().isTrigger, "torso");
            Assert.IsTrue(GameObject.Find("RiderHead").GetComponent<SphereCollider>().isTrigger, "head");
        }

        static void AssertClose(Vector3 expected, Vector3 actual, string what)
        {
            Assert.Less((expected - actual).magnitude, 1e-3f, what + ": " + expected + " vs " + actual);
        }
    }
}
