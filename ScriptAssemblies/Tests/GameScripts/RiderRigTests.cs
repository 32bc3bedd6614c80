using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The rider rig, the scene's physics set-up, the rider's timed sequences and the slow-motion
    // zone on the game's Level01, loaded by name, at 60 frames a second with one physics step a
    // frame.
    [TestFixture]
    public class RiderRigTests : FreshGame
    {
        const double kFrame = 1.0 / 60.0;
        float m_FixedStepBefore;
        GameObject rider;
        RiderPhysics physics;
        RiderState state;
        RiderRig rig;
        Rigidbody body;

        [SetUp]
        public void UseOneStepAFrame()
        {
            m_FixedStepBefore = Time.fixedDeltaTime;
            Time.fixedDeltaTime = (float)kFrame;
        }

        [TearDown]
        public void RestoreStep()
        {
            Time.fixedDeltaTime = m_FixedStepBefore;
        }

        void StartAgain()
        {
            RestoreStep();
            Clean();
            StartFresh();
            UseOneStepAFrame();
        }

        static void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                NativePlayer.StepFrameOf(kFrame);
        }

        void StartLevel()
        {
            Assert.AreEqual("", NativeInput.Play(""));
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(2);
            rider = GameObject.Find(LevelObjectNames.Rider);
            physics = rider.GetComponent<RiderPhysics>();
            state = rider.GetComponent<RiderState>();
            rig = rider.GetComponent<RiderRig>();
            body = rider.GetComponent<Rigidbody>();
        }

        // Row `index` of a table of cases on a fresh Level01 (the first row on the test's own).
        void StartRow(int index)
        {
            if (index > 0)
                StartAgain();
            StartLevel();
        }

        static object Call(object target, string method, params object[] arguments)
        {
            MethodInfo info = target.GetType().GetMethod(method, BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public);
            Assert.IsNotNull(info, method);
            return info.Invoke(target, arguments);
        }

        // Every transform under the two pose roots with its local pose, and the rider's pose.
        Dictionary<Transform, Vector3[]> Poses()
        {
            var poses = new Dictionary<Transform, Vector3[]>();
            foreach (GameObject root in new[] { rig.ragdollRoot, rig.extraPoseRoot })
                foreach (Transform t in root.GetComponentsInChildren<Transform>())
                    poses[t] = new[] { t.localPosition, t.localEulerAngles };
            poses[rider.transform] = new[] { rider.transform.position, rider.transform.eulerAngles };
            return poses;
        }

        static void AssertClose(Vector3 expected, Vector3 actual, string what)
        {
            Assert.Less((expected - actual).magnitude, 1e-3f, what + ": " + expected + " vs " + actual);
        }

        static bool KeptEnabled(string name)
        {
            return name == RiderRig.GuardBoxName || name == RiderRig.AlwaysCollidingA || name == RiderRig.AlwaysCollidingB ||
                   name == RiderRig.KeptBoxName || name == RiderRig.KeptSphereName;
        }

        void AssertRiding(string when)
        {
            Assert.AreEqual(2f, body.mass, when + ": mass");
            Assert.AreEqual(12f, body.angularDrag, when + ": angular drag");
            Assert.AreEqual(0.1f, body.drag, 1e-6f, when + ": drag");
            Assert.AreEqual(56, (int)rig.riderBody.rigidbody.constraints, when + ": rider constraints");
            Assert.IsFalse(state.crashed, when);
            foreach (Collider collider in rig.ragdollRoot.GetComponentsInChildren<Collider>())
                Assert.AreEqual(KeptEnabled(collider.gameObject.name), collider.enabled, when + ": collider of " + collider.gameObject.name);
            foreach (Rigidbody bone in rig.ragdollRoot.GetComponentsInChildren<Rigidbody>())
            {
                Assert.IsTrue(bone.isKinematic, when + ": " + bone.gameObject.name + " kinematic");
                Assert.AreEqual(bone.gameObject.name == RiderRig.AlwaysCollidingB, bone.detectCollisions, when + ": " + bone.gameObject.name + " detects collisions");
            }
            foreach (string wheel in new[] { RiderRig.ContactPartAName, RiderRig.ContactPartBName })
                Assert.AreEqual("Ride Grip", GameObject.Find(wheel).collider.sharedMaterial.name, when + ": " + wheel);
            Assert.AreEqual(GameObject.Find(RiderRig.AttachParentName).transform, GameObject.Find(RiderRig.DetachablePartName).transform.parent, when);
            Assert.IsNull(rig.tinyColliderHost.GetComponent<BoxCollider>(), when + ": tiny collider");
        }

        [Test]
        public void ACrashReleasesTheRagdollAndTheResetPutsEveryPoseBack()
        {
            StartLevel();
            AssertRiding("at the start");
            Dictionary<Transform, Vector3[]> start = Poses();
            GameObject crate = GameObject.Find(RiderRig.ResetterHolderName);
            Vector3 crateStart = crate.transform.position;

            // The crash's two steps: the release makes the bike heavy and sluggish; the tumble
            // then sets the rider's body, which in this game is the bike's, spinning free.
            rig.ReleaseRagdoll(1);
            Assert.AreEqual(40f, body.mass, "crashed mass");
            Assert.AreEqual(100f, body.angularDrag, "crashed angular drag");
            Assert.AreEqual(0.1f, body.drag, 1e-6f, "crashed drag");
            Assert.AreSame(body, rig.riderBody.rigidbody, "the rider's body is the bike's");
            rig.TumbleBody();
            Assert.IsTrue(state.crashed);
            Assert.AreEqual(2f, body.mass, "tumbling body's mass");
            Assert.AreEqual(0.01f, body.angularDrag, 1e-6f);
            Assert.AreEqual(0.1f, body.drag, 1e-6f, "crashed drag");
            Assert.AreEqual(0, (int)body.constraints);
            foreach (Collider collider in rig.ragdollRoot.GetComponentsInChildren<Collider>())
                Assert.AreEqual(collider.gameObject.name != RiderRig.GuardBoxName, collider.enabled, "crashed: collider of " + collider.gameObject.name);
            foreach (Rigidbody bone in rig.ragdollRoot.GetComponentsInChildren<Rigidbody>())
            {
                bool kept = bone.gameObject.name == RiderRig.AlwaysCollidingB;
                Assert.AreEqual(kept, bone.isKinematic, bone.gameObject.name + " kinematic after the crash");
                Assert.IsTrue(bone.detectCollisions, bone.gameObject.name);
            }
            Assert.IsNull(GameObject.Find(RiderRig.DetachablePartName).transform.parent);
            Assert.AreEqual(new Vector3(0.01f, 0.01f, 0.01f), rig.tinyColliderHost.GetComponent<BoxCollider>().size);

            // The ragdoll falls apart and knocks about; the crate is pushed away.
            crate.rigidbody.velocity = new Vector3(0f, 6f, 3f);
            crate.rigidbody.angularVelocity = new Vector3(2f, 1f, 0f);
            Frames(40);
            Assert.Greater((crate.transform.position - crateStart).magnitude, 0.5f, "the crate moved");

            physics.ResetRider();
            // Where the level puts it, as its resetter saw it at start.
            AssertClose(new Vector3(-4f, 0.4f, 0f), crate.rigidbody.position, "crate position");
            AssertClose(Vector3.zero, crate.rigidbody.velocity, "crate velocity");
            foreach (KeyValuePair<Transform, Vector3[]> entry in start)
            {
                if (entry.Key == rider.transform)
                    continue;
                AssertClose(entry.Value[0], entry.Key.localPosition, entry.Key.name + " position");
                AssertClose(entry.Value[1], entry.Key.localEulerAngles, entry.Key.name + " rotation");
            }
            // Back where the level puts it (the set-up's pose, not wherever the first frames left it).
            AssertClose(new Vector3(0f, 0.75f, 0f), rider.transform.position, "rider position");
            AssertClose(Vector3.zero, rider.transform.eulerAngles, "rider rotation");
            Frames(1);
            AssertRiding("after the reset");
            // Restoring twice changes nothing.
            rig.RestoreRig();
            AssertRiding("restored again");
        }

        // The rider pedalled off for a second, moving along the ride when it crashes.
        void StartRiding()
        {
            StartLevel();
            Assert.AreEqual("", NativeInput.Play("frame 2 key down space\n"));
            Frames(60);
            Assert.IsFalse(body.isKinematic, "riding");
            Assert.Greater(body.velocity.x, 1f, "moving along the ride");
        }

        // The bike's speed along the ride from its positions before and after one frame's step.
        float SpeedOverOneStep()
        {
            float before = rider.transform.position.x;
            Frames(1);
            return (rider.transform.position.x - before) / (float)kFrame;
        }

        [Test]
        public void EveryCrashFreesTheRagdollWithTheBikesVelocity()
        {
            // Two runs of the level, the second after a reset: each crashes at speed. The speed
            // comes from the bike's positions over its last step, not from its velocity; every
            // freed part starts with the bike's velocity and spin, and a few frames later the hips
            // have moved on along the ride.
            for (int run = 0; run < 2; ++run)
            {
                string when = "run " + run;
                if (run == 0)
                    StartRiding();
                else
                {
                    physics.ResetRider();
                    Frames(2);
                    Assert.AreEqual("", NativeInput.Play("frame 2 key down space\n"));
                    Frames(60);
                }
                float speed = SpeedOverOneStep();
                Assert.Greater(speed, 1f, when + ": moving along the ride");
                Vector3 velocity = body.velocity;
                Vector3 spin = body.angularVelocity;
                physics.Crash();
                int freed = 0;
                foreach (Rigidbody part in rig.ragdollBodies)
                {
                    if (part.isKinematic)
                        continue;
                    ++freed;
                    Assert.AreEqual(speed, part.velocity.x, 0.05f * speed, when + ": " + part.name);
                    AssertClose(velocity, part.velocity, when + ": " + part.name + " velocity");
                    AssertClose(spin, part.angularVelocity, when + ": " + part.name + " spin");
                }
                Assert.AreEqual(6, freed, when + ": the ragdoll's parts but the seat");
                Transform hips = GameObject.Find("RagdollHips").transform;
                float hipsBefore = hips.position.x;
                Frames(6);
                Assert.Greater(hips.position.x - hipsBefore, speed * 6f * (float)kFrame * 0.5f, when + ": the hips carry on");
            }
        }

        [Test]
        public void ThePushOffSendsTheBikeBack()
        {
            // The same moving crash twice, the second with the push-off. The pushed body and the
            // rider's body are both the bike's here (2 after the crash's tumble): one step later
            // it has lost (2000 - 200) / 2 / 60 = 15 along the ride against the crash without it,
            // less the few tenths of the wheels' friction, which turns round with the sliding
            // once the bike goes backwards.
            float[] speed = new float[2];
            for (int row = 0; row < 2; ++row)
            {
                if (row > 0)
                    StartAgain();
                StartRiding();
                physics.Crash();
                if (row == 1)
                {
                    rig.PushOff();
                    Assert.AreEqual(2f, body.mass, "the rider's body's mass");
                    Assert.AreEqual(0.01f, body.angularDrag, 1e-6f);
                }
                Frames(1);
                speed[row] = body.velocity.x;
            }
            Assert.AreEqual(-1800f / 2f / 60f, speed[1] - speed[0], 0.5f, "the bike pushed back");
        }

        [Test]
        public void TheCrashModeChoosesTheWheelsMaterial()
        {
            // Each row: the mode, the wheels' material after the release.
            object[][] cases = { new object[] { 1, "Crash Slide" }, new object[] { 2, "Crash Stop" },
                                 new object[] { 0, "Ride Grip" }, new object[] { 3, "Ride Grip" } };
            for (int index = 0; index < cases.Length; ++index)
            {
                object[] row = cases[index];
                StartRow(index);
                rig.ReleaseRagdoll((int)row[0]);
                foreach (string wheel in new[] { RiderRig.ContactPartAName, RiderRig.ContactPartBName })
                {
                    PhysicMaterial material = GameObject.Find(wheel).collider.sharedMaterial;
                    Assert.IsNotNull(material, "mode " + row[0] + ", " + wheel);
                    Assert.AreEqual((string)row[1], material.name, "mode " + row[0] + ", " + wheel);
                }
            }
        }

        [Test]
        public void PhysicsSetupFixesTheSceneAndFreezesTheVehicleOnTheSecondFrame()
        {
            Physics.bounceThreshold = 2f;
            Physics.solverIterationCount = 6;
            Assert.AreEqual("", NativeInput.Play(""));
            LoadLevel(LevelObjectNames.FirstLevel);
            Frames(1);
            AssertClose(new Vector3(0f, -13f, 0f), Physics.gravity, "gravity");
            Assert.AreEqual(10f, Physics.bounceThreshold);
            Assert.AreEqual(1, Physics.solverIterationCount);
            Rigidbody vehicle = GameObject.Find(LevelObjectNames.Rider).rigidbody;
            AssertClose(new Vector3(1f, 1f, 1f), vehicle.inertiaTensor, "inertia");
            // Released by hand after the first frame: the set-up's next-frame step freezes it.
            vehicle.isKinematic = false;
            Frames(1);
            Assert.IsTrue(vehicle.isKinematic, "kinematic from the second frame");
        }

        [Test]
        public void TheTimedSequencesWaitTheirTime()
        {
            // Airborne confirmation: set 0.02 s after it starts (not after one 1/60 s frame).
            StartLevel();
            state.enabled = false;
            state.StartCoroutine("AirborneRoutine", 0.02f);
            Frames(1);
            Assert.IsFalse(state.fullyAirborne, "airborne after one frame");
            Frames(1);
            Assert.IsTrue(state.fullyAirborne, "airborne after two frames");

            // Hold timers: starting the second cancels the first.
            StartAgain();
            StartLevel();
            state.enabled = false;
            Call(state, "StartRear", 0.2f);
            Frames(3);
            Call(state, "StartFront", 0.2f);
            Frames(20);
            Assert.IsFalse(state.rearContactHeld, "cancelled hold");
            Assert.IsTrue(state.frontContactHeld, "the hold that replaced it");
        }

        [Test]
        public void TheStallCrashComesAtItsTimeoutUnlessSpeedCameBack()
        {
            // Each row: frame at which speed comes back (-1 never), crashed after 146 and after 154 frames.
            object[][] cases = { new object[] { -1, false, true }, new object[] { 60, false, false } };
            for (int index = 0; index < cases.Length; ++index)
            {
                object[] row = cases[index];
                StartRow(index);
                state.enabled = false;
                rider.GetComponent<RideControls>().enabled = false;
                state.riding = true;
                state.launched = true;
                state.velocity = new Vector3(1f, 0f, 0f);
                state.previousVelocity = state.velocity;
                int back = (int)row[0];
                for (int frame = 1; frame <= 154; ++frame)
                {
                    if (frame == back)
                        state.velocity = state.previousVelocity = new Vector3(6f, 0f, 0f);
                    Frames(1);
                    if (frame == 146)
                        Assert.AreEqual((bool)row[1], state.crashed, "row " + back + " at 146 frames");
                }
                Assert.AreEqual((bool)row[2], state.crashed, "row " + back + " at 154 frames");
            }
        }

        [Test]
        public void TheLaunchChangesTheSpeedBy3Point6WhateverTheStep()
        {
            float[] steps = { 1f / 50f, 1f / 60f };
            for (int index = 0; index < steps.Length; ++index)
            {
                float step = steps[index];
                StartRow(index);
                Time.fixedDeltaTime = step;
                state.enabled = false;
                rider.GetComponent<RideControls>().enabled = false;
                state.riding = true;
                state.frontWheelAirborne = state.rearWheelAirborne = true;
                body.isKinematic = false;
                body.drag = 0f;
                body.position = new Vector3(0f, 20f, 0f);
                body.velocity = Vector3.zero;
                Call(physics, "Launch");
                physics.CancelInvoke("LaunchPush");
                NativePlayer.StepFrameOf(step);
                Assert.AreEqual(3.6f, body.velocity.x, 0.01f, "step " + step);
            }
        }

        [Test]
        public void TheSlowMotionRampsEndWhenAPauseIntervenes()
        {
            StartLevel();
            CoroutineRunner zone = GameObject.Find("SlowMotionZone").GetComponent<CoroutineRunner>();
            zone.OnZoneEnter(null);
            Frames(60);
            Assert.AreEqual(0.5f, Time.timeScale, 1e-6f, "slowed down");
            zone.OnZoneExit(null);
            Frames(200);
            Assert.AreEqual(1f, Time.timeScale, "sped up");

            // Each row: the ramp, then a pause (scale 0) meanwhile; the pause holds, and the ramp
            // no longer writes once the game resumes by hand.
            foreach (bool slowing in new[] { true, false })
            {
                Time.timeScale = slowing ? 1f : 0.5f;
                if (slowing)
                    zone.OnZoneEnter(null);
                else
                    zone.OnZoneExit(null);
                Frames(3);
                Time.timeScale = 0f;
                Frames(5);
                Assert.AreEqual(0f, Time.timeScale, "paused while " + (slowing ? "slowing" : "speeding up"));
                Time.timeScale = 0.8f;
                Frames(5);
                Assert.AreEqual(0.8f, Time.timeScale, "resumed while " + (slowing ? "slowing" : "speeding up"));
            }
        }
    }
}
