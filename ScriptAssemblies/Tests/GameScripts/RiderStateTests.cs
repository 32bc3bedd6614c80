using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The rider state over boxes on the game's layers: the rider at the origin facing +x, its wheel
    // probes 1 either side at height 0.3 (their rays run at z -0.5), its sensor points 0.5 either
    // side at height 1 (their rays at z 0).
    [TestFixture]
    public class RiderStateTests : FreshGame
    {
        const int Platform = 9, Ground = 13, SlowGround = 18;

        RiderState MakeRider()
        {
            MakeStore();
            Make(RiderState.RearWheelProbeName).transform.position = new Vector3(-1f, 0.3f, 0f);
            Make(RiderState.FrontWheelProbeName).transform.position = new Vector3(1f, 0.3f, 0f);
            Make(RiderState.RearPointProbeName).transform.position = new Vector3(-0.5f, 1f, -0.25f);
            Make(RiderState.FrontPointProbeName).transform.position = new Vector3(0.5f, 1f, -0.25f);
            Make(RiderState.BodyObjectName);
            Make(RiderState.RiderFigureName);
            return Make("Rider").AddComponent<RiderState>();
        }

        void Box(Vector3 centre, Vector3 size, int layer)
        {
            GameObject box = Make("Box");
            box.transform.position = centre;
            box.layer = layer;
            box.AddComponent<BoxCollider>().size = size;
        }

        // Ground whose top is at 0 under the wheel at x (the wheel's low origin is 0.3 above it).
        void GroundUnderWheel(float x, int layer) { Box(new Vector3(x, -0.1f, -0.5f), new Vector3(0.6f, 0.2f, 1f), layer); }

        // A platform 0.05 under both sensor points.
        void PlatformUnderPoints() { Box(new Vector3(0f, 0.9f, 0f), new Vector3(1.2f, 0.1f, 1f), Platform); }

        [Test]
        public void AnAirborneWheelLandsOnlyOnGround()
        {
            // Each row: the layer under both wheels, whether they stay airborne, whether they are
            // marked on the platform layer, whether the rider is over layer 18.
            object[][] cases = {
                new object[] { Platform, true, true, false },
                new object[] { Ground, false, false, false },
                new object[] { SlowGround, false, false, true },
                new object[] { 0, true, false, false },
            };
            foreach (object[] c in cases)
            {
                Clean();
                StartFresh();
                RiderState state = MakeRider();
                GroundUnderWheel(-1f, (int)c[0]);
                GroundUnderWheel(1f, (int)c[0]);
                state.rearWheelAirborne = true;
                state.frontWheelAirborne = true;
                NativePlayer.Step(1);
                string label = "layer " + c[0];
                Assert.AreEqual(c[1], state.rearWheelAirborne, label);
                Assert.AreEqual(c[1], state.frontWheelAirborne, label);
                Assert.AreEqual(c[2], state.rearWheelOn9, label);
                Assert.AreEqual(c[3], state.overLayer18, label);
            }
        }

        [Test]
        public void AGroundedWheelStaysOnThePlatformLayer()
        {
            RiderState state = MakeRider();
            GroundUnderWheel(-1f, Platform);
            NativePlayer.Step(1);
            Assert.IsFalse(state.rearWheelAirborne, "a grounded wheel keeps ground within its rays");
            Assert.IsTrue(state.frontWheelAirborne, "nothing under the front wheel");
        }

        [Test]
        public void FlipsCountUpsideDownAndReArmPastTheirTurn()
        {
            RiderState state = MakeRider();
            NativePlayer.Step(1);
            // Each row: the roll in degrees, the spin about z, then whether a positive and a
            // negative flip are counted after it.
            object[][] steps = {
                new object[] { 140f, 1f, false, false },
                new object[] { 220f, 1f, false, false },
                new object[] { 180f, 0f, false, false },
                new object[] { 140.1f, 1f, true, false },
                new object[] { 219.9f, -1f, true, false },
                new object[] { 300f, 1f, true, false },
                new object[] { 180f, -1f, true, false },
                new object[] { 300.1f, 1f, false, false },
                new object[] { 200f, -1f, false, true },
                new object[] { 60f, 1f, false, true },
                new object[] { 180f, 1f, false, true },
                new object[] { 59.9f, 1f, false, false },
            };
            foreach (object[] s in steps)
            {
                state.WatchFlips((float)s[0], (float)s[1]);
                string label = "at " + s[0] + " degrees, spin " + s[1];
                Assert.AreEqual(s[2], state.flipPositive, label);
                Assert.AreEqual(s[3], state.flipNegative, label);
            }
        }

        [Test]
        public void ARefreshWatchesTheRidersRollAndFreezesOnceStopped()
        {
            RiderState state = MakeRider();
            Rigidbody body = state.gameObject.AddComponent<Rigidbody>();
            body.useGravity = false;
            NativePlayer.Step(1);
            // Half a degree inside the limits: a roll read back through a quaternion is not exact.
            state.transform.eulerAngles = new Vector3(0f, 0f, 140.5f);
            body.angularVelocity = new Vector3(0f, 0f, 1f);
            state.Refresh();
            Assert.IsTrue(state.flipPositive);
            state.StopRider();
            state.transform.eulerAngles = new Vector3(0f, 0f, 320f);
            state.Refresh();
            Assert.IsTrue(state.flipPositive, "a stopped rider changes nothing");
        }

        // Frames after which the wheelie is held, the rear wheel landing on the given layer.
        bool WheelieHeldAfter(int layer, int frames)
        {
            Clean();
            StartFresh();
            RiderState state = MakeRider();
            GroundUnderWheel(-1f, layer);
            state.rearWheelAirborne = true;
            state.frontWheelAirborne = true;
            state.riding = true;
            NativePlayer.Step(frames);
            return state.wheelieHeld;
        }

        [Test]
        public void AWheelieOverLayer18IsHeldSooner()
        {
            // 0.15 s over layer 18 alone, else 0.5 s (frames of 0.02 s).
            Assert.IsFalse(WheelieHeldAfter(SlowGround, 6));
            Assert.IsTrue(WheelieHeldAfter(SlowGround, 10));
            Assert.IsFalse(WheelieHeldAfter(Ground, 20));
            Assert.IsTrue(WheelieHeldAfter(Ground, 28));
        }

        bool BothContactHeldAfter(bool pairs, int frames)
        {
            Clean();
            StartFresh();
            if (pairs)
                PlayerPrefs.SetInt(GameKeys.PlatformRidingKey, 1);
            RiderState state = MakeRider();
            PlatformUnderPoints();
            NativePlayer.Step(frames);
            return state.bothContactHeld;
        }

        [Test]
        public void BothPointsOnThePlatformFromTheAirHoldAtOnce()
        {
            // 0.1 / 3 s without a layer pair open, 0.3 s with one.
            Assert.IsFalse(BothContactHeldAfter(false, 1));
            Assert.IsTrue(BothContactHeldAfter(false, 4));
            Assert.IsFalse(BothContactHeldAfter(true, 12));
            Assert.IsTrue(BothContactHeldAfter(true, 18));
        }

        [Test]
        public void AResetClearsTheFlagsAndClearsThePoints()
        {
            RiderState state = MakeRider();
            PlatformUnderPoints();
            NativePlayer.Step(3);
            Assert.IsFalse(state.rearPointClear);
            state.crashed = true;
            state.ResetState();
            Assert.IsTrue(state.rearPointClear && state.frontPointClear);
            Assert.IsFalse(state.crashed || state.bothContactHeld || state.fullyAirborne || state.wheelieHeld);
        }
    }
}
