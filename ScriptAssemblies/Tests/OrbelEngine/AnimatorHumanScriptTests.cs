using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    // Avatars built from a hierarchy made here, the IK, look-at and target members of an animator
    // on one, and the recorder, as scripts reach them. The figure stands on the ground facing -z:
    // the fifteen required bones with a chest and a neck under a root "Figure".
    [TestFixture]
    public class AnimatorHumanScriptTests : MadeObjectsFixture
    {
        static readonly string[] s_Names = {
            "Figure", "Hips", "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot", "Spine",
            "Chest", "Neck", "Head", "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand",
        };
        static readonly int[] s_Parents = { -1, 0, 1, 2, 3, 1, 5, 6, 1, 8, 9, 10, 9, 12, 13, 9, 15, 16 };
        static readonly Vector3[] s_Positions = {
            new Vector3(0f, 0f, 0f), new Vector3(0f, 1f, 0f), new Vector3(0.1f, -0.05f, 0f), new Vector3(0f, -0.45f, 0f),
            new Vector3(0f, -0.42f, 0f), new Vector3(-0.1f, -0.05f, 0f), new Vector3(0f, -0.45f, 0f), new Vector3(0f, -0.42f, 0f),
            new Vector3(0f, 0.1f, 0f), new Vector3(0f, 0.2f, 0f), new Vector3(0f, 0.25f, 0f), new Vector3(0f, 0.1f, 0f),
            new Vector3(0.18f, 0.2f, 0f), new Vector3(0.3f, 0f, 0f), new Vector3(0.25f, 0f, 0f), new Vector3(-0.18f, 0.2f, 0f),
            new Vector3(-0.3f, 0f, 0f), new Vector3(-0.25f, 0f, 0f),
        };

        GameObject MakeFigure()
        {
            GameObject[] made = new GameObject[s_Names.Length];
            for (int i = 0; i < s_Names.Length; ++i)
            {
                made[i] = i == 0 ? Make(s_Names[i], Vector3.zero) : new GameObject(s_Names[i]);
                if (i > 0)
                    made[i].transform.parent = made[s_Parents[i]].transform;
                made[i].transform.localPosition = s_Positions[i];
            }
            return made[0];
        }

        // Every bone but the root as the human bone of its name with the default limits, every
        // bone a skeleton bone at its position.
        static HumanDescription Describe()
        {
            HumanDescription description = new HumanDescription();
            description.human = new HumanBone[s_Names.Length - 1];
            description.skeleton = new SkeletonBone[s_Names.Length];
            for (int i = 0; i < s_Names.Length; ++i)
            {
                if (i > 0)
                {
                    HumanBone bone = new HumanBone();
                    bone.boneName = s_Names[i];
                    bone.humanName = s_Names[i];
                    bone.limit.useDefaultValues = true;
                    description.human[i - 1] = bone;
                }
                SkeletonBone skeleton = new SkeletonBone();
                skeleton.name = s_Names[i];
                skeleton.position = s_Positions[i];
                skeleton.rotation = Quaternion.identity;
                skeleton.scale = Vector3.one;
                description.skeleton[i] = skeleton;
            }
            description.armTwist = 0.5f;
            description.foreArmTwist = 0.5f;
            description.upperLegTwist = 0.5f;
            description.legTwist = 0.5f;
            description.armStretch = 0.05f;
            description.legStretch = 0.05f;
            return description;
        }

        // An animator on a human figure playing the data builder's two-layer controller.
        Animator MakeHumanAnimator()
        {
            GameObject figure = MakeFigure();
            Avatar avatar = AvatarBuilder.BuildHumanAvatar(figure, Describe());
            Animator animator = figure.AddComponent<Animator>();
            animator.avatar = avatar;
            animator.runtimeAnimatorController = NativeAnimator.LayeredController();
            animator.Update(0f);
            return animator;
        }

        Animator MakeAnimator(bool withController)
        {
            Animator animator = Make("Animated", Vector3.zero).AddComponent<Animator>();
            if (withController)
            {
                animator.runtimeAnimatorController = NativeAnimator.LayeredController();
                animator.Update(0f);
            }
            return animator;
        }

        static List<string> Errors(Action action) { return AnimatorScriptTests.Errors(action); }

        static void ExpectNullReference(TestDelegate call, string what)
        {
            NullReferenceException e = Assert.Throws<NullReferenceException>(call, what);
            Assert.AreEqual("", e.Message, what);
        }

        static void AreClose(Vector3 expected, Vector3 actual, string what)
        {
            Assert.AreEqual(0f, (expected - actual).magnitude, 1e-5f, what + ": " + actual);
        }

        [Test]
        public void AHumanDescriptionOfTheFigureBuildsAValidHumanAvatar()
        {
            Avatar avatar = AvatarBuilder.BuildHumanAvatar(MakeFigure(), Describe());
            Assert.IsNotNull(avatar);
            Assert.IsTrue(avatar.isValid);
            Assert.IsTrue(avatar.isHuman);
            Avatar generic = AvatarBuilder.BuildGenericAvatar(MakeFigure(), "Hips");
            Assert.IsTrue(generic.isValid);
            Assert.IsFalse(generic.isHuman);
        }

        [Test]
        public void AnEmptyDescriptionLogsTheBuildersTextAndGivesAnInvalidAvatar()
        {
            GameObject empty = Make("Empty", Vector3.zero);
            Avatar avatar = null;
            List<string> errors = Errors(() => avatar = AvatarBuilder.BuildHumanAvatar(empty, new HumanDescription()));
            Assert.AreEqual(1, errors.Count, string.Join(" | ", errors.ToArray()));
            StringAssert.StartsWith("AvatarBuilder 'Empty': ", errors[0]);
            Assert.Greater(errors[0].Length, "AvatarBuilder 'Empty': ".Length, "a reason follows");
            Assert.IsNotNull(avatar, "an avatar comes back also when the build fails");
            Assert.IsFalse(avatar.isValid);
            Assert.IsFalse(avatar.isHuman);
        }

        [Test]
        public void AMissingRequiredBoneIsNamedAndOwnLimitsAreUsedWhenDefaultsAreNotAsked()
        {
            // The figure without its left hand mapped: the builder names the bone.
            HumanDescription description = Describe();
            List<HumanBone> human = new List<HumanBone>(description.human);
            human.RemoveAll(bone => bone.humanName == "LeftHand");
            description.human = human.ToArray();
            GameObject figure = MakeFigure();
            List<string> errors = Errors(() => AvatarBuilder.BuildHumanAvatar(figure, description));
            Assert.AreEqual(1, errors.Count);
            Assert.AreEqual("AvatarBuilder 'Figure': Required human bone 'LeftHand' not found", errors[0]);

        }

        [Test]
        public void ABoneUsesItsOwnLimitsUnlessItAsksForTheDefaults()
        {
            // The left upper leg (bone 1): defaults -60/-60/-90 to 60/60/50 degrees.
            HumanDescription description = Describe();
            int leg = Array.FindIndex(description.human, bone => bone.humanName == "LeftUpperLeg");
            HumanLimit limit = new HumanLimit();
            Assert.IsFalse(limit.useDefaultValues, "a new limit is the bone's own");
            limit.min = new Vector3(-10f, -20f, -30f);
            limit.max = new Vector3(10f, 20f, 30f);
            description.human[leg].limit = limit;
            float[] own = NativeAnimator.BoneLimits(AvatarBuilder.BuildHumanAvatar(MakeFigure(), description), 1);
            CollectionAssert.AreEqual(new[] { -10f, -20f, -30f, 10f, 20f, 30f }, own, new Tolerance());

            limit.useDefaultValues = true;
            Assert.IsTrue(limit.useDefaultValues);
            description.human[leg].limit = limit;
            float[] defaults = NativeAnimator.BoneLimits(AvatarBuilder.BuildHumanAvatar(MakeFigure(), description), 1);
            CollectionAssert.AreEqual(new[] { -60f, -60f, -90f, 60f, 60f, 50f }, defaults, new Tolerance());
        }

        // Floats within a thousandth of a degree.
        class Tolerance : System.Collections.IComparer
        {
            public int Compare(object a, object b) { return Math.Abs((float)a - (float)b) < 1e-3f ? 0 : 1; }
        }

        [Test]
        public void NullGameObjectsRaiseTheEmptyMessage()
        {
            ExpectNullReference(() => AvatarBuilder.BuildHumanAvatar(null, Describe()), "BuildHumanAvatar");
            ExpectNullReference(() => AvatarBuilder.BuildGenericAvatar(null, "Hips"), "BuildGenericAvatar");
            ExpectNullReference(() => AnimatorUtility.OptimizeTransformHierarchy(null, null), "OptimizeTransformHierarchy");
            ExpectNullReference(() => AnimatorUtility.DeoptimizeTransformHierarchy(null), "DeoptimizeTransformHierarchy");
        }

        // (overall, body, head, eyes, clamp as the call gives them; -1: left out) → the stored
        // clamp, body, head and eyes weights.
        [TestCase(0.6f, -1f, -1f, -1f, -1f, 0.5f, 0f, 0.6f, 0f, TestName = "one weight: head only, clamp 0.5")]
        [TestCase(0.5f, 0.4f, -1f, -1f, -1f, 0.5f, 0.2f, 0.5f, 0f, TestName = "with the body: head 1")]
        [TestCase(0.5f, 0.4f, 0.8f, -1f, -1f, 0.5f, 0.2f, 0.4f, 0f, TestName = "with the head: eyes 0")]
        [TestCase(0.5f, 0.4f, 0.8f, 0.6f, -1f, 0.5f, 0.2f, 0.4f, 0.3f, TestName = "with the eyes: clamp 0.5")]
        [TestCase(0.5f, 0.4f, 0.8f, 0.6f, 0.9f, 0.9f, 0.2f, 0.4f, 0.3f, TestName = "all five: the clamp is not scaled")]
        public void SetLookAtWeightScalesBodyHeadAndEyesByTheOverallWeight(float weight, float body, float head, float eyes, float clamp,
                                                                           float storedClamp, float storedBody, float storedHead,
                                                                           float storedEyes)
        {
            Animator animator = MakeHumanAnimator();
            Assert.IsTrue(animator.isHuman);
            if (body < 0f)
                animator.SetLookAtWeight(weight);
            else if (head < 0f)
                animator.SetLookAtWeight(weight, body);
            else if (eyes < 0f)
                animator.SetLookAtWeight(weight, body, head);
            else if (clamp < 0f)
                animator.SetLookAtWeight(weight, body, head, eyes);
            else
                animator.SetLookAtWeight(weight, body, head, eyes, clamp);
            float[] stored = NativeAnimator.LookAtWeights(animator);
            Assert.AreEqual(4, stored.Length, "a human animator holds a pose");
            Assert.AreEqual(storedClamp, stored[0], 1e-6f, "clamp");
            Assert.AreEqual(storedBody, stored[1], 1e-6f, "body");
            Assert.AreEqual(storedHead, stored[2], 1e-6f, "head");
            Assert.AreEqual(storedEyes, stored[3], 1e-6f, "eyes");
        }

        [Test]
        public void GoalsAndTargetsOutOfRangeGetTheRuntimesMessagesAndNeutralResults()
        {
            Animator animator = MakeHumanAnimator();
            AvatarIKGoal four = (AvatarIKGoal)4;
            Vector3 position = Vector3.one;
            Quaternion rotation = new Quaternion(1f, 2f, 3f, 4f);
            float weight = 1f;
            List<string> errors = Errors(() => position = animator.GetIKPosition(four));
            CollectionAssert.AreEqual(new[] { "Invalid Goal Index" }, errors);
            Assert.AreEqual(Vector3.zero, position);
            errors = Errors(() => rotation = animator.GetIKRotation(four));
            CollectionAssert.AreEqual(new[] { "Invalid Goal Index" }, errors);
            Assert.AreEqual(Quaternion.identity, rotation);
            errors = Errors(() => weight = animator.GetIKPositionWeight(four) + animator.GetIKRotationWeight((AvatarIKGoal)(-1)));
            CollectionAssert.AreEqual(new[] { "Invalid Goal Index", "Invalid Goal Index" }, errors);
            Assert.AreEqual(0f, weight);
            errors = Errors(() =>
            {
                animator.SetIKPosition(four, Vector3.one);
                animator.SetIKRotation(four, Quaternion.identity);
                animator.SetIKPositionWeight(four, 1f);
                animator.SetIKRotationWeight(four, 1f);
            });
            Assert.AreEqual(4, errors.Count);
            errors = Errors(() =>
            {
                animator.SetTarget(6, 0.5f);
                animator.MatchTarget(Vector3.zero, Quaternion.identity, -1, new MatchTargetWeightMask(Vector3.one, 0f), 0f);
            });
            CollectionAssert.AreEqual(new[] { "Invalid Target Index", "Invalid Target Index" }, errors);
            Assert.IsFalse(animator.isMatchingTarget);
        }

        [Test]
        public void GoalsBodyAndTargetMatchingOnAHumanAnimator()
        {
            Animator animator = MakeHumanAnimator();
            List<string> errors = Errors(() =>
            {
                animator.SetIKPosition(AvatarIKGoal.LeftHand, new Vector3(0.5f, 1.2f, -0.3f));
                animator.SetIKPositionWeight(AvatarIKGoal.LeftHand, 0.25f);
                animator.SetIKRotationWeight(AvatarIKGoal.RightFoot, 0.75f);
                animator.SetIKRotation(AvatarIKGoal.RightHand, Quaternion.Euler(0f, 90f, 0f));
                animator.bodyPosition = new Vector3(0f, 0.9f, 0.1f);
                animator.SetLookAtPosition(new Vector3(0f, 1.6f, -2f));
            });
            Assert.IsEmpty(errors);
            AreClose(new Vector3(0.5f, 1.2f, -0.3f), animator.GetIKPosition(AvatarIKGoal.LeftHand), "goal position");
            Assert.AreEqual(0.25f, animator.GetIKPositionWeight(AvatarIKGoal.LeftHand));
            Assert.AreEqual(0f, animator.GetIKPositionWeight(AvatarIKGoal.RightHand), "other goals untouched");
            Assert.AreEqual(0.75f, animator.GetIKRotationWeight(AvatarIKGoal.RightFoot));
            Assert.AreEqual(0f, Quaternion.Angle(Quaternion.Euler(0f, 90f, 0f), animator.GetIKRotation(AvatarIKGoal.RightHand)), 0.01f,
                            "goal rotation reads back as set");
            AreClose(new Vector3(0f, 0.9f, 0.1f), animator.bodyPosition, "body position");

            // The idle state loops: a match from 0 to the end of the cycle starts, and stops when
            // interrupted without completing.
            Assert.IsFalse(animator.isMatchingTarget);
            animator.MatchTarget(new Vector3(0f, 0f, 1f), Quaternion.identity, 0, new MatchTargetWeightMask(Vector3.one, 0f), 0f);
            Assert.IsTrue(animator.isMatchingTarget);
            errors = Errors(() => animator.SetTarget(1, 0.5f));
            CollectionAssert.AreEqual(new[] { "Calling Animator::SetTarget while already Matching Target does not have any effect" }, errors);
            animator.InterruptMatchTarget(false);
            Assert.IsFalse(animator.isMatchingTarget);
        }

        [Test]
        public void WithoutAHumanTheBodyAndGoalMembersAreNeutral()
        {
            Animator animator = MakeAnimator(true);
            List<string> errors = Errors(() =>
            {
                animator.SetIKPosition(AvatarIKGoal.LeftFoot, Vector3.one);
                animator.SetIKPositionWeight(AvatarIKGoal.LeftFoot, 1f);
                animator.bodyPosition = Vector3.one;
                animator.bodyRotation = Quaternion.Euler(0f, 45f, 0f);
                animator.SetLookAtWeight(1f);
            });
            Assert.IsEmpty(errors);
            Assert.AreEqual(Vector3.zero, animator.GetIKPosition(AvatarIKGoal.LeftFoot));
            Assert.AreEqual(0f, animator.GetIKPositionWeight(AvatarIKGoal.LeftFoot));
            Assert.AreEqual(Vector3.zero, animator.bodyPosition);
            Assert.AreEqual(Quaternion.identity, animator.bodyRotation);
            Assert.AreEqual(0, NativeAnimator.LookAtWeights(animator).Length);
            Assert.IsFalse(animator.isMatchingTarget);
            Assert.AreEqual(0f, animator.gravityWeight);
            Assert.IsFalse(animator.isOptimizable, "no avatar");
        }

        [Test]
        public void ANewAnimatorIsNotPlayingBack()
        {
            Assert.AreEqual(-1f, MakeAnimator(false).playbackTime);
            Animator animator = MakeAnimator(true);
            Assert.AreEqual(-1f, animator.playbackTime);
            animator.playbackTime = 0.5f;
            Assert.AreEqual(-1f, animator.playbackTime, "setting it outside playback does nothing");
        }

        [Test]
        public void ARecordingPlaysBackAtTheTimesItWasRecorded()
        {
            Animator animator = MakeAnimator(true);
            animator.StartRecording(0);
            for (int i = 0; i < 5; ++i)
                animator.Update(0.1f);
            animator.StopRecording();
            Assert.AreEqual(-1f, animator.playbackTime);
            // The first frame is at 0, each later one a step on.
            Assert.AreEqual(0f, animator.recorderStartTime, 1e-5f);
            Assert.AreEqual(0.4f, animator.recorderStopTime, 1e-5f);
            animator.recorderStartTime = 3f;
            animator.recorderStopTime = 3f;
            Assert.AreEqual(0f, animator.recorderStartTime, 1e-5f, "the recorder's times are read only");
            Assert.AreEqual(0.4f, animator.recorderStopTime, 1e-5f, "the recorder's times are read only");
            float recordedEnd = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;

            animator.StartPlayback();
            animator.StartRecording(0);
            Assert.AreEqual(0.4f, animator.recorderStopTime, 1e-5f, "no recording during playback");
            animator.playbackTime = 0.1f;
            Assert.AreEqual(0.1f, animator.playbackTime, 1e-6f);
            float early = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
            animator.playbackTime = 0.3f;
            Assert.AreEqual(0.3f, animator.playbackTime, 1e-6f);
            float late = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
            // Idle lasts 1 s: two recorded steps of 0.1 s apart, and the last frame as recorded.
            Assert.AreEqual(0.2f, late - early, 1e-4f, "the state's time of each recorded frame");
            animator.playbackTime = 0.4f;
            Assert.AreEqual(recordedEnd, animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1e-5f, "the last frame");
            animator.StopPlayback();
            Assert.AreEqual(-1f, animator.playbackTime);
        }

        [Test]
        public void ANullNameArrayOptimisesAsAnEmptyOneAndDeoptimisingRestoresTheBones()
        {
            Animator animator = MakeHumanAnimator();
            GameObject figure = animator.gameObject;
            Assert.IsNotNull(figure.transform.Find("Hips"));
            AnimatorUtility.OptimizeTransformHierarchy(figure, null);
            Assert.IsFalse(animator.hasTransformHierarchy);
            Assert.IsNull(figure.transform.Find("Hips"), "no transform is kept without components or names");
            AnimatorUtility.DeoptimizeTransformHierarchy(figure);
            Assert.IsTrue(animator.hasTransformHierarchy);
            Assert.IsNotNull(figure.transform.Find("Hips/Spine/Chest/Neck/Head"));

            AnimatorUtility.OptimizeTransformHierarchy(figure, new[] { "Head" });
            Assert.IsNotNull(figure.transform.Find("Head"), "an exposed bone stays, flattened under the root");
            Assert.IsNull(figure.transform.Find("Hips"));
        }

        [Test]
        public void StatsBonesAndTheDestroyedAnimator()
        {
            Animator animator = MakeHumanAnimator();
            Assert.IsTrue(animator.isOptimizable);
            Assert.IsNotEmpty(animator.GetStats());
            Assert.AreEqual("Not initialized", MakeAnimator(false).GetStats());
            Transform hand = animator.GetBoneTransform(17);
            Assert.IsNotNull(hand);
            Assert.AreEqual("LeftHand", hand.name);
            Assert.IsTrue(animator.IsBoneTransform(hand));
            Assert.IsFalse(animator.IsBoneTransform(null));
            Assert.IsNull(animator.GetBoneTransform(23), "the figure has no jaw");
            Assert.IsNull(animator.GetBoneTransform(54));
            animator.stabilizeFeet = true;
            Assert.IsTrue(animator.stabilizeFeet);
            animator.layersAffectMassCenter = true;
            Assert.IsTrue(animator.layersAffectMassCenter);
            animator.feetPivotActive = 0.5f;
            Assert.AreEqual(0.5f, animator.feetPivotActive);

            Animator gone = MakeAnimator(false);
            Object.DestroyImmediate(gone);
            ExpectNullReference(() => gone.SetLookAtWeight(1f), "SetLookAtWeight");
            ExpectNullReference(() => gone.GetIKPosition(AvatarIKGoal.LeftFoot), "GetIKPosition");
            ExpectNullReference(() => gone.StartPlayback(), "StartPlayback");
            ExpectNullReference(() => { float t = gone.playbackTime; }, "playbackTime");
            ExpectNullReference(() => gone.MatchTarget(Vector3.zero, Quaternion.identity, 0, new MatchTargetWeightMask(), 0f), "MatchTarget");
        }
    }
}
