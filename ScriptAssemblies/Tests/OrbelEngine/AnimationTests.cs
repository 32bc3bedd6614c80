using System;
using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Records what an event callback could do with the event it was lent.
    class LentEventReceiver : MonoBehaviour
    {
        public int calls;
        public AnimationEvent kept;
        public float floatParameter;
        public string functionName;
        public AnimationState firingState;
        public string refusedChange;

        public void Hit(AnimationEvent lent)
        {
            ++calls;
            kept = lent;
            floatParameter = lent.floatParameter;
            functionName = lent.functionName;
            firingState = lent.animationState;
            try
            {
                lent.floatParameter = 1;
            }
            catch (OrbelException e)
            {
                refusedChange = e.Message;
            }
        }
    }

    // The animation component as scripts reach it: through the component and game object
    // getters, playing names it has no clip for, null names, and values that are not numbers;
    // its states by name, by index and by enumeration.
    [TestFixture]
    public class AnimationTests
    {
        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }

        GameObject m_Made;

        [TearDown]
        public void DestroyWhatWasMade()
        {
            if (m_Made != null)
                Object.DestroyImmediate(m_Made);
            m_Made = null;
        }

        Animation MakeAnimation()
        {
            m_Made = new GameObject("Animated");
            return m_Made.AddComponent<Animation>();
        }

        [Test]
        public void TheGettersFindTheComponentOrNothing()
        {
            Animation animation = MakeAnimation();
            Assert.AreSame(animation, m_Made.animation);
            Assert.AreSame(animation, m_Made.transform.animation);
            GameObject plain = new GameObject("Plain");
            try
            {
                Assert.IsNull(plain.animation);
            }
            finally
            {
                Object.DestroyImmediate(plain);
            }
        }

        [Test]
        public void UnknownAndNullNamesLogAndPlayNothing()
        {
            Animation animation = MakeAnimation();
            bool played = false;
            MeshTestSupport.Logged logged = Log(() => played = animation.Play("Lean"));
            Assert.IsTrue(played);
            Assert.AreEqual(1, logged.errors.Length);
            StringAssert.StartsWith("The animation state Lean could not be played because it couldn't be found!", logged.errors[0]);
            logged = Log(() => animation.CrossFade(null));
            Assert.AreEqual(1, logged.errors.Length);
            StringAssert.StartsWith("The animation state  could not be played", logged.errors[0]);
            Assert.IsFalse(animation.isPlaying);
            Assert.IsFalse(animation.IsPlaying(null));
        }

        [Test]
        public void ValuesThatAreNotNumbersAreLoggedAndIgnored()
        {
            Animation animation = MakeAnimation();
            MeshTestSupport.Logged logged = Log(() => animation.Blend("Lean", float.NaN));
            Assert.AreEqual(1, logged.errors.Length);
            StringAssert.Contains("must be a finite number", logged.errors[0]);
            logged = Log(() => animation.CrossFade("Lean", float.PositiveInfinity));
            Assert.AreEqual(1, logged.errors.Length);
            StringAssert.Contains("must be a finite number", logged.errors[0]);
        }

        [Test]
        public void SettingsReadBackAndCullingTypesAboveOneAreOne()
        {
            Animation animation = MakeAnimation();
            Assert.IsTrue(animation.playAutomatically);
            animation.wrapMode = WrapMode.Loop;
            Assert.AreEqual(WrapMode.Loop, animation.wrapMode);
            animation.cullingType = (AnimationCullingType)3;
            Assert.AreEqual(AnimationCullingType.BasedOnRenderers, animation.cullingType);
            Assert.IsTrue(animation.animateOnlyIfVisible);
            animation.animateOnlyIfVisible = false;
            Assert.AreEqual(AnimationCullingType.AlwaysAnimate, animation.cullingType);
            Assert.AreEqual(0, animation.GetClipCount());
        }

        // A clip of 0.3 s turning the root about z, as the rider's lean.
        static AnimationClip MakeClip()
        {
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localRotation.z", AnimationCurve.Linear(0, 0, 0.3f, 0.5f));
            clip.SetCurve("", typeof(Transform), "localRotation.w", AnimationCurve.Linear(0, 1, 0.3f, 0.8660254f));
            return clip;
        }

        [Test]
        public void EachStateHasOneWrapperThatIsNullOnceItsClipIsRemoved()
        {
            Animation animation = MakeAnimation();
            AnimationClip clip = MakeClip();
            clip.name = "Lean";
            animation.AddClip(clip, "Lean");
            animation.AddClip(clip, "Lean Copy");
            AnimationState state = animation["Lean"];
            Assert.IsTrue(state);
            Assert.AreSame(state, animation["Lean"]);
            List<object> walked = new List<object>();
            foreach (object each in animation)
                walked.Add(each);
            Assert.AreEqual(2, walked.Count);
            Assert.AreSame(state, walked[0]);
            Assert.AreSame(clip, state.clip);
            Assert.AreSame(clip, animation.GetClip("Lean"));
            // A clip added under another name is a renamed copy.
            AnimationClip copy = animation.GetClip("Lean Copy");
            Assert.AreNotSame(clip, copy);
            Assert.AreEqual("Lean Copy", copy.name);
            Assert.IsNull(animation["Idle"]);
            Assert.IsNull(animation.GetClip("Idle"));

            animation.RemoveClip("Lean");
            Assert.IsTrue(state == null);
            Assert.IsFalse(state);
            Assert.IsTrue(state.Equals(new AnimationState()), "disconnected wrappers are all equal to null and to each other");
            NullReferenceException thrown = Assert.Throws<NullReferenceException>(() => { float unused = state.speed; });
            Assert.AreEqual("GetRef", thrown.Message);
            Assert.IsNull(animation["Lean"]);
        }

        [Test]
        public void StatesReadAndChangeTheirPlayback()
        {
            Animation animation = MakeAnimation();
            animation.AddClip(MakeClip(), "Lean");
            AnimationState state = animation["Lean"];
            Assert.AreEqual(0.3f, state.length, 1e-6f);
            state.normalizedTime = 0.5f;
            Assert.AreEqual(0.15f, state.time, 1e-6f);
            state.time = 0.06f;
            Assert.AreEqual(0.2f, state.normalizedTime, 1e-6f);
            state.speed = 2;
            Assert.AreEqual(2f / 0.3f, state.normalizedSpeed, 1e-4f);
            state.normalizedSpeed = 0.5f;
            Assert.AreEqual(0.15f, state.speed, 1e-6f);
            state.weight = 0.25f;
            state.layer = 3;
            state.wrapMode = WrapMode.PingPong;
            state.blendMode = AnimationBlendMode.Additive;
            state.enabled = true;
            Assert.AreEqual(new object[] {0.25f, 3, WrapMode.PingPong, AnimationBlendMode.Additive, true},
                            new object[] {state.weight, state.layer, state.wrapMode, state.blendMode, state.enabled});
            Assert.IsTrue(animation.IsPlaying("Lean"));

            MeshTestSupport.Logged logged = Log(() => { state.speed = float.NaN; state.time = float.PositiveInfinity; state.weight = float.NaN; });
            Assert.AreEqual(3, logged.errors.Length);
            Assert.AreEqual(new object[] {0.15f, 0.25f}, new object[] {state.speed, state.weight});
            Assert.AreEqual(0.06f, state.time, 1e-6f);

            // A renamed state is found by its new name only.
            state.name = "Lean Left";
            Assert.AreSame(state, animation["Lean Left"]);
            Assert.IsNull(animation["Lean"]);
            Assert.IsTrue(animation.IsPlaying("Lean Left"));
            state.name = null;
            Assert.AreEqual("", state.name);
            Assert.AreSame(state, animation[null]);

            state.AddMixingTransform(m_Made.transform);
            Assert.Throws<NullReferenceException>(() => state.AddMixingTransform(null));
            Assert.Throws<NullReferenceException>(() => state.RemoveMixingTransform(null));
        }

        [Test]
        public void EnumerationStepsOverTheStatesAndIndicesOutsideThemRaise()
        {
            Animation animation = MakeAnimation();
            IEnumerator states = animation.GetEnumerator();
            OrbelException outside = Assert.Throws<OrbelException>(() => { object unused = states.Current; });
            Assert.AreEqual("Animation State out of bounds!", outside.Message);
            Assert.IsFalse(states.MoveNext());

            animation.AddClip(MakeClip(), "Lean");
            animation.AddClip(MakeClip(), "Idle");
            states.Reset();
            List<string> names = new List<string>();
            while (states.MoveNext())
                names.Add(((AnimationState)states.Current).name);
            Assert.AreEqual(new[] {"Lean", "Idle"}, names.ToArray());
            Assert.Throws<OrbelException>(() => { object unused = states.Current; });
        }

        [Test]
        public void QueuedStatesAreWrappersOfTheirCopies()
        {
            Animation animation = MakeAnimation();
            animation.AddClip(MakeClip(), "Lean");
            animation.Play("Lean");
            AnimationState queued = animation.PlayQueued("Lean");
            Assert.IsTrue(queued);
            Assert.AreNotSame(animation["Lean"], queued);
            Assert.AreEqual("Lean - Queued Clone", queued.name);
            Assert.IsNull(animation.CrossFadeQueued("Walk"));
            Assert.IsFalse(new AnimationState());
        }

        [Test]
        public void TheLocalBoundsAreAlwaysEmpty()
        {
            Animation animation = MakeAnimation();
            animation.localBounds = new Bounds(new Vector3(1, 2, 3), new Vector3(4, 4, 4));
            Assert.AreEqual(Vector3.zero, animation.localBounds.center);
            Assert.AreEqual(Vector3.zero, animation.localBounds.size);
        }

        [Test]
        public void ACallbackIsLentTheFiredEventForItsDurationOnly()
        {
            NativeScene.MakeScriptAsset(typeof(LentEventReceiver));
            Animation animation = MakeAnimation();
            animation.cullingType = AnimationCullingType.AlwaysAnimate;
            LentEventReceiver receiver = (LentEventReceiver)m_Made.AddComponent(typeof(LentEventReceiver));
            AnimationClip clip = MakeClip();
            clip.name = "Lean";
            AnimationEvent hit = new AnimationEvent();
            hit.time = 0.1f;
            hit.functionName = "Hit";
            hit.floatParameter = 3;
            clip.AddEvent(hit);
            animation.AddClip(clip, "Lean");
            NativePlayer.Begin();
            try
            {
                animation.Play("Lean");
                NativePlayer.Step(10);
            }
            finally
            {
                NativePlayer.End();
            }
            Assert.AreEqual(1, receiver.calls);
            Assert.AreEqual(3f, receiver.floatParameter);
            Assert.AreEqual("Hit", receiver.functionName);
            Assert.AreSame(animation["Lean"], receiver.firingState);
            Assert.AreEqual("AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data",
                            receiver.refusedChange);
            NullReferenceException late = Assert.Throws<NullReferenceException>(() => { float unused = receiver.kept.floatParameter; });
            Assert.AreEqual("Animation Event is out of scope", late.Message);
            Assert.AreEqual(3f, hit.floatParameter, "the script's own event keeps its record");
            Assert.IsNull(hit.animationState);
        }

        [Test]
        public void CrossFadeAndBlendFadeOverAThirdOfASecondByDefault()
        {
            Animation animation = MakeAnimation();
            animation.cullingType = AnimationCullingType.AlwaysAnimate;
            animation.wrapMode = WrapMode.Loop;
            animation.AddClip(MakeClip(), "Lean");
            animation.AddClip(MakeClip(), "Idle");
            NativePlayer.Begin();
            try
            {
                animation.CrossFade("Lean");
                animation.Blend("Idle");
                NativePlayer.Step(5);
            }
            finally
            {
                NativePlayer.End();
            }
            // Both started at weight 0 and have played as long as they have faded.
            foreach (AnimationState state in animation)
            {
                Assert.Greater(state.time, 0f, state.name);
                Assert.AreEqual(state.time / 0.3f, state.weight, 1e-4f, state.name);
            }
        }
    }
}
