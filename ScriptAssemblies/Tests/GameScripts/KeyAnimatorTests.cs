using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The key-driven movers on the player loop's stepped clock (0.02 s a frame), their keys from
    // scripted input files, their animators on a controller of the bools they set.
    [TestFixture]
    public class KeyAnimatorTests : FreshGame
    {
        const float kStep = 0.02f;
        const string kTextured = "Shader \"Tests/ScrolledBody\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } " +
                                 "SubShader { Pass { Color (1, 1, 1, 1) } } }";

        Animator MakeAnimator(string name)
        {
            Animator animator = Make(name).AddComponent<Animator>();
            animator.runtimeAnimatorController = NativeAnimator.KeysController();
            Assert.IsNotNull(animator.runtimeAnimatorController, "the test controller reads back");
            return animator;
        }

        // Facing +x, W held for ten frames and Space for two of them.
        [Test]
        public void TheMoverWalksOnlyWhileWIsHeldAndTellsEachAnimatorItsKey()
        {
            Assert.AreEqual("", NativeInput.Play("frame 3 key down w\nframe 5 key down space\nframe 7 key up space\nframe 13 key up w\n"));
            GameObject mover = Make("Mover");
            mover.transform.rotation = Quaternion.Euler(0f, 90f, 0f);
            KeyAnimatorMover moving = mover.AddComponent<KeyAnimatorMover>();
            moving.animatorA = MakeAnimator("Legs");
            moving.animatorB = MakeAnimator("Arms");
            moving.speed = 5f;
            int walkingFrames = 0, jumpingFrames = 0;
            Vector3 last = mover.transform.position;
            for (int frame = 0; frame < 20; ++frame)
            {
                NativePlayer.Step(1);
                bool walking = moving.animatorA.GetBool(KeyAnimatorMover.MovingParameter);
                bool jumping = moving.animatorB.GetBool(KeyAnimatorMover.JumpingParameter);
                Assert.IsFalse(moving.animatorA.GetBool(KeyAnimatorMover.JumpingParameter), "A hears only W");
                Assert.IsFalse(moving.animatorB.GetBool(KeyAnimatorMover.MovingParameter), "B hears only Space");
                Vector3 step = mover.transform.position - last;
                last = mover.transform.position;
                // 5 units a second for one 0.02 s frame along +x, or standing still.
                Vector3 expected = walking ? new Vector3(0.1f, 0f, 0f) : Vector3.zero;
                Assert.That(Vector3.Distance(expected, step), Is.LessThan(1e-4f), "frame " + frame + ": " + step);
                walkingFrames += walking ? 1 : 0;
                jumpingFrames += jumping ? 1 : 0;
                Assert.IsTrue(walking || !jumping, "Space is held inside W's frames here");
            }
            Assert.AreEqual(10, walkingFrames);
            Assert.AreEqual(2, jumpingFrames);
        }

        KeyAnimatorWalker MakeWalker(string input, GameObject part)
        {
            Assert.AreEqual("", NativeInput.Play(input));
            GameObject body = Make("Walker");
            body.AddComponent<MeshFilter>();
            MeshRenderer renderer = body.AddComponent<MeshRenderer>();
            renderer.sharedMaterial = new Material(kTextured);
            KeyAnimatorWalker walker = body.AddComponent<KeyAnimatorWalker>();
            walker.bodyMaterialOwner = renderer;
            walker.animator = MakeAnimator("WalkerAnimator");
            walker.driveBehaviour = Make("Drive").AddComponent<StateIndicator>();
            walker.parts.Add(part);
            walker.textureScrollFactor = 1f;
            walker.throttleLimit = 2f;
            walker.steeringLimit = 3f;
            walker.throttleAcceleration = 10f;
            walker.steeringAcceleration = 25f;
            walker.throttleDecay = 1f;
            walker.steeringDecay = 5f;
            walker.isActive = true;
            return walker;
        }

        [Test]
        public void TheWalkersThrottleAndSteeringStayWithinTheirLimitsAndEaseBackToRest()
        {
            GameObject part = Make("Wheel");
            KeyAnimatorWalker walker = MakeWalker("frame 2 key down w\nframe 2 key down d\nframe 30 key up w\nframe 30 key up d\n", part);
            NativePlayer.Step(15);
            // Held long enough to reach its limit, then the frame's decay: 2 - 1 x 0.02, 3 - 5 x 0.02.
            Assert.AreEqual(2f - kStep, walker.throttle, 1e-4f);
            Assert.AreEqual(3f - 5f * kStep, walker.steering, 1e-4f);
            Assert.IsTrue(walker.animator.GetBool(KeyAnimatorWalker.ForwardParameter));
            Assert.IsFalse(walker.animator.GetBool(KeyAnimatorWalker.BackwardParameter));
            Assert.IsTrue(walker.animator.GetBool(KeyAnimatorWalker.ActiveParameter));
            Assert.IsTrue(walker.driveBehaviour.enabled);
            Assert.IsTrue(part.activeSelf, "its parts show while it moves");
            Assert.That(walker.transform.eulerAngles.y, Is.GreaterThan(10f), "D turns it about its up axis");
            Assert.That(walker.transform.position.magnitude, Is.GreaterThan(0.2f), "it moves along its forward axis");
            Assert.That(walker.bodyMaterialOwner.material.mainTextureOffset.y, Is.GreaterThan(0f), "its body's texture scrolls");
            // Let go: steering is gone in 3 / 5 s, the throttle in 2 / 1 s; then it stands still.
            NativePlayer.Step(120);
            Assert.AreEqual(0f, walker.throttle);
            Assert.AreEqual(0f, walker.steering);
            Assert.IsFalse(walker.animator.GetBool(KeyAnimatorWalker.ForwardParameter), "neither key: both bools off");
            Assert.IsFalse(part.activeSelf, "its parts go when it stands");
            Vector3 rest = walker.transform.position;
            NativePlayer.Step(2);
            Assert.AreEqual(rest, walker.transform.position);
        }

        [Test]
        public void SReversesDownToMinusTheLimitAndAnInactiveWalkerIgnoresTheKeysButCoasts()
        {
            KeyAnimatorWalker walker = MakeWalker("frame 2 key down s\n", Make("Wheel"));
            NativePlayer.Step(15);
            Assert.AreEqual(-2f + kStep, walker.throttle, 1e-4f);
            Assert.IsTrue(walker.animator.GetBool(KeyAnimatorWalker.BackwardParameter));
            walker.isActive = false;
            NativePlayer.Step(10);
            Assert.IsFalse(walker.animator.GetBool(KeyAnimatorWalker.ActiveParameter));
            Assert.IsFalse(walker.driveBehaviour.enabled, "inactive, its drive is off");
            // S is still held, yet only the decay acts: ten frames of 0.02.
            Assert.AreEqual(-2f + 11f * kStep, walker.throttle, 1e-4f);
        }

        [Test]
        public void TheClassWideOperationsSetAndClearAnIndicator()
        {
            StateIndicator indicator = Make("Busy").AddComponent<StateIndicator>();
            KeyAnimatorWalker.SetIndicator(indicator);
            Assert.IsTrue(indicator.on);
            KeyAnimatorWalker.ClearIndicator(indicator);
            Assert.IsFalse(indicator.on);
            KeyAnimatorWalker.SetIndicator(null);
        }
    }
}
