using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    // Override controllers over the data builder's controller "Layered", whose clips are, in
    // order, "LayeredIdle", "LayeredWalk" and "LayeredWave".
    [TestFixture]
    public class AnimatorOverrideControllerTests : MadeObjectsFixture
    {
        readonly List<Object> m_Assets = new List<Object>();

        [TearDown]
        public void DestroyTheAssets()
        {
            foreach (Object asset in m_Assets)
                Object.DestroyImmediate(asset);
            m_Assets.Clear();
        }

        T Asset<T>(T asset) where T : Object
        {
            m_Assets.Add(asset);
            return asset;
        }

        AnimationClip Clip(string name)
        {
            AnimationClip clip = Asset(new AnimationClip());
            clip.name = name;
            return clip;
        }

        AnimatorOverrideController OverLayered()
        {
            AnimatorOverrideController over = Asset(new AnimatorOverrideController());
            over.runtimeAnimatorController = NativeAnimator.LayeredController();
            return over;
        }


        [Test]
        public void OverridesAreStoredForBaseClipsOnly()
        {
            AnimatorOverrideController over = OverLayered();
            Assert.AreSame(NativeAnimator.LayeredController(), over.runtimeAnimatorController);
            AnimationClip custom = Clip("Custom");
            AnimationClip idle = over.clips[0].originalClip;
            Assert.AreEqual("LayeredIdle", idle.name);

            // A base clip without an entry reads null, not the base clip.
            Assert.IsNull(over["LayeredIdle"]);
            Assert.IsNull(over[idle]);
            // A name outside the base is not stored.
            over["Elsewhere"] = custom;
            Assert.IsNull(over["Elsewhere"]);
            over[Clip("Stranger")] = custom;
            CollectionAssert.AreEqual(new AnimationClip[] { null, null, null }, Array.ConvertAll(over.clips, pair => pair.overrideClip));

            over["LayeredWalk"] = custom;
            Assert.AreSame(custom, over["LayeredWalk"]);
            // Set, then cleared: the effective clip is the base's again, the stored one null.
            over["LayeredWalk"] = null;
            Assert.AreEqual("LayeredWalk", over["LayeredWalk"].name);
            ClipOverridePair[] pairs = over.clips;
            CollectionAssert.AreEqual(new[] { "LayeredIdle", "LayeredWalk", "LayeredWave" }, Array.ConvertAll(pairs, pair => pair.originalClip.name));
            Assert.IsNull(pairs[1].overrideClip);

            // The clips it registers with: the stored override (null for the cleared one), the base
            // clip where there is no entry.
            AnimationClip[] registered = (AnimationClip[])typeof(AnimatorOverrideController)
                .GetMethod("GetOverrideClips", BindingFlags.NonPublic | BindingFlags.Instance).Invoke(over, null);
            CollectionAssert.AreEqual(new AnimationClip[] { pairs[0].originalClip, null, pairs[2].originalClip }, registered);

            // Pairs go in by base clip, in order.
            pairs[2].overrideClip = custom;
            over.clips = pairs;
            Assert.AreSame(custom, over[pairs[2].originalClip]);
            Assert.Throws<NullReferenceException>(() => over.clips = null);
            Assert.Throws<NullReferenceException>(() => over.clips = new ClipOverridePair[] { null });
        }

        [Test]
        public void AnAnimatorPlaysTheEffectiveClips()
        {
            AnimatorOverrideController over = OverLayered();
            AnimationClip walk = over.clips[1].originalClip;
            over["LayeredIdle"] = walk;
            Animator animator = Make("Animated", Vector3.zero).AddComponent<Animator>();
            animator.runtimeAnimatorController = over;
            animator.Update(0f);
            Assert.AreEqual(2, animator.layerCount);
            Assert.AreEqual("Upper", animator.GetLayerName(1));
            Assert.IsTrue(animator.GetCurrentAnimatorStateInfo(0).MatchesName("Idle"));
            Assert.AreEqual("LayeredWalk", animator.GetCurrentAnimationClipState(0)[0].clip.name);

            // A new override rebuilds what the animator plays.
            over["LayeredIdle"] = null;
            animator.Update(0f);
            Assert.AreEqual("LayeredIdle", animator.GetCurrentAnimationClipState(0)[0].clip.name);
        }

        [Test]
        public void EntriesOutliveAMissingBase()
        {
            AnimatorOverrideController over = OverLayered();
            AnimationClip custom = Clip("Custom");
            over["LayeredWave"] = custom;
            RuntimeAnimatorController layered = over.runtimeAnimatorController;

            // An animator asks for the bindings while there is no base: none, and no layers.
            over.runtimeAnimatorController = null;
            Assert.AreEqual(0, over.clips.Length);
            Animator animator = Make("Animated", Vector3.zero).AddComponent<Animator>();
            animator.runtimeAnimatorController = over;
            animator.Update(0f);
            Assert.AreEqual(0, animator.layerCount);

            // The entries were kept.
            over.runtimeAnimatorController = layered;
            Assert.AreSame(custom, over["LayeredWave"]);
            animator.Update(0f);
            Assert.AreEqual(2, animator.layerCount);
        }

        [Test]
        public void ABaseChainBackToItselfIsRefused()
        {
            AnimatorOverrideController first = OverLayered();
            AnimatorOverrideController second = Asset(new AnimatorOverrideController());
            second.runtimeAnimatorController = first;
            Assert.AreSame(first, second.runtimeAnimatorController);
            // An override of an override reads through both.
            Assert.AreEqual("LayeredIdle", second.clips[0].originalClip.name);

            AnimatorOverrideController third = Asset(new AnimatorOverrideController());
            third.runtimeAnimatorController = second;
            foreach (AnimatorOverrideController loop in new[] { first, third })
            {
                RuntimeAnimatorController before = loop.runtimeAnimatorController;
                NativeLog.BeginCapture();
                loop.runtimeAnimatorController = loop == first ? (RuntimeAnimatorController)third : loop;
                NativeLog.EndCapture();
                Assert.AreEqual(1, NativeLog.ErrorCount());
                StringAssert.Contains("leads back to this override controller", NativeLog.Error(0));
                Assert.AreSame(before, loop.runtimeAnimatorController);
            }
            Assert.AreEqual("LayeredIdle", third.clips[0].originalClip.name);
        }

        [Test]
        public void ADestroyedOverrideControllerRaisesTheEmptyMessage()
        {
            AnimatorOverrideController over = OverLayered();
            Object.DestroyImmediate(over);
            var calls = new[]
            {
                (Action)(() => { AnimationClip c = over["LayeredIdle"]; }),
                () => over["LayeredIdle"] = null,
                () => { ClipOverridePair[] p = over.clips; },
                () => { RuntimeAnimatorController c = over.runtimeAnimatorController; },
            };
            foreach (Action each in calls)
                Assert.AreEqual("", Assert.Throws<NullReferenceException>(() => each()).Message);
        }
    }
}
