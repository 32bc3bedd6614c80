using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // The animation component as scripts reach it: through the component and game object
    // getters, playing names it has no clip for, null names, and values that are not numbers.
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
    }
}
