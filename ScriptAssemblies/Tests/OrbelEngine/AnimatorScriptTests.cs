using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using System.Text;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    // The animator as scripts drive it, on the data builder's two-layer controller "Layered":
    // "Base Layer" with "Idle" (1 s, looping, tag "Calm", default) and "Walk" (1 s), "Upper" with
    // "Wave"; the parameters Speed (float), Grounded (bool), Count (int), Jump (trigger) and Blend
    // (float, held at 0.75 by a curve of the idle clip).
    [TestFixture]
    public class AnimatorScriptTests : MadeObjectsFixture
    {
        Animator MakeAnimator(bool withController)
        {
            Animator animator = Make("Animated", Vector3.zero).AddComponent<Animator>();
            if (withController)
            {
                RuntimeAnimatorController controller = NativeAnimator.LayeredController();
                Assert.IsNotNull(controller, "the data builder's controller reads back");
                animator.runtimeAnimatorController = controller;
                animator.Update(0f);
            }
            return animator;
        }

        // The reflected CRC-32 of the polynomial 0x04C11DB7, bit by bit.
        static int Crc(byte[] bytes)
        {
            uint crc = 0xFFFFFFFFu;
            foreach (byte b in bytes)
            {
                crc ^= b;
                for (int k = 0; k < 8; ++k)
                    crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            }
            return unchecked((int)~crc);
        }

        // The warnings (or errors) an action logs.
        static List<string> Logged(Action action, bool warnings)
        {
            NativeLog.BeginCapture();
            try
            {
                action();
            }
            finally
            {
                NativeLog.EndCapture();
            }
            List<string> logged = new List<string>();
            int count = warnings ? NativeLog.WarningCount() : NativeLog.ErrorCount();
            for (int i = 0; i < count; ++i)
                logged.Add(warnings ? NativeLog.Warning(i) : NativeLog.Error(i));
            return logged;
        }

        static List<string> Warnings(Action action) { return Logged(action, true); }
        internal static List<string> Errors(Action action) { return Logged(action, false); }

        [Test]
        public void ANewAnimatorHasItsDefaults()
        {
            Animator animator = MakeAnimator(false);
            Assert.IsTrue(animator.applyRootMotion);
            Assert.AreEqual(1f, animator.speed);
            Assert.AreEqual(0, animator.updateMode);
            Assert.AreEqual(0, animator.cullingMode);
            Assert.IsTrue(animator.logWarnings);
            Assert.IsTrue(animator.fireEvents);
            Assert.IsTrue(animator.hasTransformHierarchy);
            Assert.IsFalse(animator.isHuman);
            Assert.IsNull(animator.runtimeAnimatorController);
            Assert.IsNull(animator.avatar);
            Assert.AreSame(animator.transform, animator.avatarRoot);
            Assert.AreSame(animator.gameObject, animator.gameObject.gameObject);

            animator.animatesPhysics = true;
            Assert.AreEqual(1, animator.updateMode);
            animator.updateMode = 2;
            Assert.IsFalse(animator.animatesPhysics);

            // Without a controller: no layers (layer 0 weighs 1), and every parameter call is
            // silent.
            Assert.AreEqual(0, animator.layerCount);
            Assert.AreEqual(1f, animator.GetLayerWeight(0));
            List<string> warnings = Warnings(() =>
            {
                Assert.AreEqual(0f, animator.GetFloat("Speed"));
                animator.SetInteger("Count", 2);
                Assert.IsFalse(animator.IsParameterControlledByCurve("Blend"));
            });
            CollectionAssert.IsEmpty(warnings);
        }

        [Test]
        public void NamesHashAsTheControllerDataDoes()
        {
            Assert.AreEqual(0, Animator.StringToHash(null));
            Assert.AreEqual(0, Animator.StringToHash(""));
            // The standard check value of the CRC.
            Assert.AreEqual(unchecked((int)0xCBF43926u), Animator.StringToHash("123456789"));
            Assert.AreEqual(Crc(Encoding.ASCII.GetBytes("Base Layer.Idle")), Animator.StringToHash("Base Layer.Idle"));
            // An ASCII name hashes every unit, U+0000 included; any other stops at the U+0000.
            Assert.AreEqual(Crc(new byte[] { 0x61, 0x00, 0x62 }), Animator.StringToHash("a\0b"));
            string longName = new string('a', 300) + "\0b";
            Assert.AreEqual(Crc(Encoding.ASCII.GetBytes(longName)), Animator.StringToHash(longName));
            Assert.AreEqual(Crc(new byte[] { 0xC3, 0xA9 }), Animator.StringToHash("\u00e9\0b"));
            Assert.AreEqual(Crc(Encoding.UTF8.GetBytes("\u00e9t\u00e9")), Animator.StringToHash("\u00e9t\u00e9"));
        }

        [Test]
        public void ANameAndItsHashSelectTheSameParameterAndState()
        {
            Animator animator = MakeAnimator(true);
            animator.SetFloat("Speed", 2.5f);
            Assert.AreEqual(2.5f, animator.GetFloat(Animator.StringToHash("Speed")));
            animator.SetInteger(Animator.StringToHash("Count"), 7);
            Assert.AreEqual(7, animator.GetInteger("Count"));
            animator.SetBool("Grounded", true);
            Assert.IsTrue(animator.GetBool(Animator.StringToHash("Grounded")));
            // A trigger is a bool; SetTrigger on a bool stores true.
            animator.SetBool("Jump", true);
            Assert.IsTrue(animator.GetBool("Jump"));
            animator.ResetTrigger(Animator.StringToHash("Jump"));
            Assert.IsFalse(animator.GetBool("Jump"));
            animator.SetBool("Grounded", false);
            animator.SetTrigger("Grounded");
            Assert.IsTrue(animator.GetBool("Grounded"));
            // Damped towards the target over the time step: 2.5 + 0.5 * (4.5 - 2.5) / (0.5 + 0.5).
            animator.SetFloat("Speed", 4.5f, 0.5f, 0.5f);
            Assert.AreEqual(3.5f, animator.GetFloat("Speed"), 1e-5f);

            animator.Play(Animator.StringToHash("Walk"));
            animator.Update(0f);
            AnimatorStateInfo walk = animator.GetCurrentAnimatorStateInfo(0);
            Assert.IsTrue(walk.MatchesName("Walk"));
            Assert.IsTrue(walk.MatchesName("Base Layer.Walk"));
            Assert.AreEqual(Animator.StringToHash("Base Layer.Walk"), walk.pathHash);
            Assert.IsFalse(walk.loop);
            animator.Play("Base Layer.Idle", 0);
            animator.Update(0f);
            AnimatorStateInfo idle = animator.GetCurrentAnimatorStateInfo(0);
            Assert.IsTrue(idle.MatchesName("Idle"));
            Assert.IsTrue(idle.MatchesTag("Calm"));
            Assert.IsTrue(idle.loop);
            Assert.AreEqual(1f, idle.length, 1e-4f);
            Assert.IsTrue(animator.GetCurrentAnimatorStateInfo(1).MatchesName("Wave"));
        }

        [Test]
        public void FailedParameterCallsReportTheirTexts()
        {
            Animator animator = MakeAnimator(true);
            int missing = Animator.StringToHash("Missing");
            animator.SetFloat("Speed", 1.5f);
            var cases = new[]
            {
                new { call = (Action)(() => animator.SetInteger("Speed", 3)), text = "Parameter type 'Speed' does not match." },
                new { call = (Action)(() => Assert.AreEqual(0f, animator.GetFloat("Missing"))), text = "Parameter 'Missing' does not exist." },
                new { call = (Action)(() => Assert.AreEqual(0f, animator.GetFloat(missing))), text = "Parameter 'Hash " + missing + "' does not exist." },
                new { call = (Action)(() => Assert.IsFalse(animator.GetBool(Animator.StringToHash("Speed")))),
                      text = "Parameter type 'Hash " + Animator.StringToHash("Speed") + "' does not match." },
                new { call = (Action)(() => Assert.AreEqual(0, animator.GetInteger(null))), text = "Parameter '' does not exist." },
                new { call = (Action)(() => animator.SetFloat("Blend", 0.1f)), text = "Parameter 'Blend' is controlled by a curve." },
                new { call = (Action)(() => Assert.IsFalse(animator.IsParameterControlledByCurve("Missing"))), text = "Parameter 'Missing' does not exist." },
            };
            foreach (var each in cases)
                CollectionAssert.AreEqual(new[] { each.text }, Warnings(each.call), each.text);
            Assert.AreEqual(1.5f, animator.GetFloat("Speed"), "a mismatched setter leaves the value");

            // A curve-driven parameter answers true unreported, and reads the curve's value.
            CollectionAssert.IsEmpty(Warnings(() =>
            {
                Assert.IsTrue(animator.IsParameterControlledByCurve("Blend"));
                Assert.IsTrue(animator.IsParameterControlledByCurve(Animator.StringToHash("Blend")));
                Assert.IsFalse(animator.IsParameterControlledByCurve("Speed"));
            }));
            animator.Update(0.1f);
            Assert.AreEqual(0.75f, animator.GetFloat("Blend"));

            animator.logWarnings = false;
            CollectionAssert.IsEmpty(Warnings(() => animator.GetFloat("Missing")));
        }

        [Test]
        public void PlayKeepsACurrentStateUnlessGivenATime()
        {
            Animator animator = MakeAnimator(true);
            animator.Update(0.5f);
            float before = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
            Assert.Greater(before, 0.3f);
            animator.Play("Idle");
            animator.Update(0.1f);
            Assert.Greater(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, before, "kept playing");
            animator.Play("Idle", -1, 0f);
            animator.Update(0.1f);
            Assert.Less(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, "restarted");
            // A finite time starts the state there.
            animator.Play("Idle", 0, 0.5f);
            animator.Update(0f);
            Assert.AreEqual(0.5f, animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1e-4f);
            // The runtime then finds no layer -1 either.
            CollectionAssert.AreEqual(new[] { "Animator.GotoState: State could not be found", "Invalid Layer Index" },
                                      Errors(() => animator.Play("Nowhere")));
        }

        static void AssertZero(AnimatorStateInfo info)
        {
            Assert.AreEqual(0, info.pathHash);
            Assert.AreEqual(0, info.tagHash);
            Assert.AreEqual(0f, info.normalizedTime);
            Assert.AreEqual(0f, info.length);
            Assert.IsFalse(info.loop);
            Assert.IsTrue(info.MatchesName(""), "the name hash is 0, the empty name's");
        }

        [Test]
        public void RecordsReadZeroOutsideATransition()
        {
            // Every field four bytes, as the engine writes them.
            Assert.AreEqual(24, Marshal.SizeOf(typeof(AnimatorStateInfo)));
            Assert.AreEqual(12, Marshal.SizeOf(typeof(AnimatorTransitionInfo)));
            Assert.AreEqual(8, Marshal.SizeOf(typeof(AnimationInfo)));
            Assert.AreEqual(16, Marshal.SizeOf(typeof(MatchTargetWeightMask)));
            Animator animator = MakeAnimator(true);
            Assert.IsFalse(animator.IsInTransition(0));
            AnimatorStateInfo next = animator.GetNextAnimatorStateInfo(0);
            Assert.AreEqual(0, next.pathHash);
            Assert.AreEqual(0f, next.length);
            AnimatorTransitionInfo transition = animator.GetAnimatorTransitionInfo(0);
            Assert.AreEqual(0, transition.nameHash);
            Assert.AreEqual(0, transition.userNameHash);
            Assert.AreEqual(0f, transition.normalizedTime);
            Assert.AreEqual(0, animator.GetNextAnimationClipState(0).Length);
            AnimationInfo[] clips = animator.GetCurrentAnimationClipState(0);
            Assert.AreEqual(1, clips.Length);
            Assert.AreEqual("LayeredIdle", clips[0].clip.name);
            Assert.AreEqual(1f, clips[0].weight, 1e-5f);

            // A cross-fade is a transition into the next state.
            animator.CrossFade("Walk", 0.5f);
            animator.Update(0.1f);
            Assert.IsTrue(animator.IsInTransition(0));
            Assert.IsTrue(animator.GetNextAnimatorStateInfo(0).MatchesName("Walk"));
            Assert.Greater(animator.GetAnimatorTransitionInfo(0).normalizedTime, 0f);
            AnimationInfo[] incoming = animator.GetNextAnimationClipState(0);
            Assert.AreEqual(1, incoming.Length);
            Assert.AreEqual("LayeredWalk", incoming[0].clip.name);
        }

        [Test]
        public void LayersAndTheirIndexes()
        {
            Animator animator = MakeAnimator(true);
            Assert.AreEqual(2, animator.layerCount);
            Assert.AreEqual("Base Layer", animator.GetLayerName(0));
            Assert.AreEqual("Upper", animator.GetLayerName(1));
            Assert.AreEqual(1f, animator.GetLayerWeight(0));
            Assert.AreEqual(0f, animator.GetLayerWeight(1));
            animator.SetLayerWeight(1, 0.5f);
            Assert.AreEqual(0.5f, animator.GetLayerWeight(1));

            var outside = new[]
            {
                (Action)(() => Assert.AreEqual(0f, animator.GetLayerWeight(5))),
                () => Assert.AreEqual("", animator.GetLayerName(-1)),
                () => AssertZero(animator.GetCurrentAnimatorStateInfo(2)),
                () => Assert.AreEqual(0, animator.GetCurrentAnimationClipState(5).Length),
                () => Assert.IsFalse(animator.IsInTransition(5)),
                () => animator.SetLayerWeight(2, 1f),
            };
            foreach (Action each in outside)
                CollectionAssert.AreEqual(new[] { "Invalid Layer Index" }, Errors(each));
        }

        [Test]
        public void ADestroyedAnimatorRaisesTheEmptyMessage()
        {
            Animator animator = MakeAnimator(true);
            Object.DestroyImmediate(animator);
            var calls = new[]
            {
                (Action)(() => animator.GetFloat("Speed")),
                () => animator.SetFloat(1, 2f),
                () => animator.GetBool("Grounded"),
                () => animator.Play("Idle"),
                () => animator.CrossFade(1, 0.1f),
                () => animator.GetCurrentAnimatorStateInfo(0),
                () => animator.GetLayerWeight(0),
                () => { int n = animator.layerCount; },
                () => { float s = animator.speed; },
                () => animator.Update(0f),
                () => { animator.logWarnings = false; },
            };
            foreach (Action each in calls)
            {
                NullReferenceException thrown = Assert.Throws<NullReferenceException>(() => each());
                Assert.AreEqual("", thrown.Message);
            }
            // IsControlled does not look at its animator.
            Assert.IsFalse(animator.IsControlled(null));
        }
    }
}
