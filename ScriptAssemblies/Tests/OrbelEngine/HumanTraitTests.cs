using System;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    // The human skeleton model scripts see, against the model's published tables, and avatars
    // without a built constant.
    [TestFixture]
    public class HumanTraitTests
    {
        static readonly string[] kBodyMuscles =
        {
            "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right", "Chest Twist Left-Right",
            "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up", "Head Tilt Left-Right", "Head Turn Left-Right",
            "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up", "Right Eye In-Out", "Jaw Close", "Jaw Left-Right",
            "Left Upper Leg Front-Back", "Left Upper Leg In-Out", "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch",
            "Left Lower Leg Twist In-Out", "Left Foot Up-Down", "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back",
            "Right Upper Leg In-Out", "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out",
            "Right Foot Up-Down", "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back",
            "Left Arm Down-Up", "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch", "Left Forearm Twist In-Out",
            "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up", "Right Shoulder Front-Back", "Right Arm Down-Up",
            "Right Arm Front-Back", "Right Arm Twist In-Out", "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up",
            "Right Hand In-Out",
        };

        // name, required, muscle per axis (-1 none), default min and max per axis.
        struct Body
        {
            public string name;
            public bool required;
            public int[] muscles;
            public float[] min, max;
            public Body(string name, bool required, int[] muscles, float[] min, float[] max)
            {
                this.name = name; this.required = required; this.muscles = muscles; this.min = min; this.max = max;
            }
        }

        static float[] F(float x, float y, float z) { return new[] { x, y, z }; }
        static int[] M(int x, int y, int z) { return new[] { x, y, z }; }

        static readonly Body[] kBody =
        {
            new Body("Hips", true, M(-1, -1, -1), F(-40, -40, -40), F(40, 40, 40)),
            new Body("LeftUpperLeg", true, M(20, 19, 18), F(-60, -60, -90), F(60, 60, 50)),
            new Body("RightUpperLeg", true, M(28, 27, 26), F(-60, -60, -90), F(60, 60, 50)),
            new Body("LeftLowerLeg", true, M(22, -1, 21), F(-90, 0, -80), F(90, 0, 80)),
            new Body("RightLowerLeg", true, M(30, -1, 29), F(-90, 0, -80), F(90, 0, 80)),
            new Body("LeftFoot", true, M(-1, 24, 23), F(0, -30, -50), F(0, 30, 50)),
            new Body("RightFoot", true, M(-1, 32, 31), F(0, -30, -50), F(0, 30, 50)),
            new Body("Spine", true, M(2, 1, 0), F(-40, -40, -40), F(40, 40, 40)),
            new Body("Chest", false, M(5, 4, 3), F(-40, -40, -40), F(40, 40, 40)),
            new Body("Neck", false, M(8, 7, 6), F(-40, -40, -40), F(40, 40, 40)),
            new Body("Head", true, M(11, 10, 9), F(-40, -40, -40), F(40, 40, 40)),
            new Body("LeftShoulder", false, M(-1, 35, 34), F(0, -15, -15), F(0, 15, 30)),
            new Body("RightShoulder", false, M(-1, 44, 43), F(0, -15, -15), F(0, 15, 30)),
            new Body("LeftUpperArm", true, M(38, 37, 36), F(-90, -100, -60), F(90, 100, 100)),
            new Body("RightUpperArm", true, M(47, 46, 45), F(-90, -100, -60), F(90, 100, 100)),
            new Body("LeftLowerArm", true, M(40, -1, 39), F(-90, 0, -80), F(90, 0, 80)),
            new Body("RightLowerArm", true, M(49, -1, 48), F(-90, 0, -80), F(90, 0, 80)),
            new Body("LeftHand", true, M(-1, 42, 41), F(0, -40, -80), F(0, 40, 80)),
            new Body("RightHand", true, M(-1, 51, 50), F(0, -40, -80), F(0, 40, 80)),
            new Body("LeftToes", false, M(-1, -1, 25), F(0, 0, -50), F(0, 0, 50)),
            new Body("RightToes", false, M(-1, -1, 33), F(0, 0, -50), F(0, 0, 50)),
            new Body("LeftEye", false, M(-1, 13, 12), F(0, -20, -10), F(0, 20, 15)),
            new Body("RightEye", false, M(-1, 15, 14), F(0, -20, -10), F(0, 20, 15)),
            new Body("Jaw", false, M(-1, 17, 16), F(0, -10, -10), F(0, 10, 10)),
        };

        static readonly string[] kFingers = { "Thumb", "Index", "Middle", "Ring", "Little" };
        static readonly string[] kPhalanges = { "Proximal", "Intermediate", "Distal" };
        static readonly string[] kFingerMuscles = { "1 Stretched", "Spread", "2 Stretched", "3 Stretched" };
        // Per finger, per muscle k: the default max (the min is its negative).
        static readonly float[,] kFingerLimits =
        {
            { 20, 25, 35, 35 }, { 50, 20, 45, 45 }, { 50, 7.5f, 45, 45 }, { 50, 7.5f, 45, 45 }, { 50, 20, 45, 45 },
        };
        static readonly float[] kThumbMins = { -20, -25, -40, -40 };

        [Test]
        public void TheBodyTableAgreesEntryForEntry()
        {
            Assert.AreEqual(54, HumanTrait.BoneCount);
            Assert.AreEqual(92, HumanTrait.MuscleCount);
            Assert.AreEqual(15, HumanTrait.RequiredBoneCount);
            string[] bones = HumanTrait.BoneName;
            string[] muscles = HumanTrait.MuscleName;
            CollectionAssert.AreEqual(kBodyMuscles, new ArraySegment<string>(muscles, 0, 52));
            for (int b = 0; b < kBody.Length; ++b)
            {
                Body body = kBody[b];
                Assert.AreEqual(body.name, bones[b]);
                Assert.AreEqual(body.required, HumanTrait.RequiredBone(b), body.name);
                for (int axis = 0; axis < 3; ++axis)
                {
                    int muscle = body.muscles[axis];
                    Assert.AreEqual(muscle, HumanTrait.MuscleFromBone(b, axis), body.name + " axis " + axis);
                    if (muscle < 0)
                        continue;
                    Assert.AreEqual(b, HumanTrait.BoneFromMuscle(muscle), muscles[muscle]);
                    Assert.AreEqual(body.min[axis], HumanTrait.GetMuscleDefaultMin(muscle), muscles[muscle]);
                    Assert.AreEqual(body.max[axis], HumanTrait.GetMuscleDefaultMax(muscle), muscles[muscle]);
                }
            }
        }

        [Test]
        public void FingersFollowTheirNamingAndLimitRules()
        {
            string[] bones = HumanTrait.BoneName;
            string[] muscles = HumanTrait.MuscleName;
            for (int hand = 0; hand < 2; ++hand)
            {
                string side = hand == 0 ? "Left " : "Right ";
                int boneBase = hand == 0 ? 24 : 39, muscleBase = hand == 0 ? 52 : 72;
                for (int f = 0; f < 5; ++f)
                {
                    for (int p = 0; p < 3; ++p)
                    {
                        int bone = boneBase + 3 * f + p;
                        Assert.AreEqual(side + kFingers[f] + " " + kPhalanges[p], bones[bone]);
                        Assert.IsFalse(HumanTrait.RequiredBone(bone));
                        // Proximal: Spread on y, 1 Stretched on z; the others their stretch on z.
                        int[] expected = p == 0 ? M(-1, muscleBase + 4 * f + 1, muscleBase + 4 * f) : M(-1, -1, muscleBase + 4 * f + p + 1);
                        for (int axis = 0; axis < 3; ++axis)
                            Assert.AreEqual(expected[axis], HumanTrait.MuscleFromBone(bone, axis), bones[bone] + " axis " + axis);
                    }
                    for (int k = 0; k < 4; ++k)
                    {
                        int muscle = muscleBase + 4 * f + k;
                        Assert.AreEqual(side + kFingers[f] + " " + kFingerMuscles[k], muscles[muscle]);
                        Assert.AreEqual(boneBase + 3 * f + (k < 2 ? 0 : k - 1), HumanTrait.BoneFromMuscle(muscle), muscles[muscle]);
                        Assert.AreEqual(kFingerLimits[f, k], HumanTrait.GetMuscleDefaultMax(muscle), muscles[muscle]);
                        Assert.AreEqual(f == 0 ? kThumbMins[k] : -kFingerLimits[f, k], HumanTrait.GetMuscleDefaultMin(muscle), muscles[muscle]);
                    }
                }
            }
        }

        [Test]
        public void IndexesOutsideTheTablesGiveNeutralAnswers()
        {
            foreach (int bone in new[] { -1, 54 })
                Assert.AreEqual(-1, HumanTrait.MuscleFromBone(bone, 0));
            Assert.AreEqual(-1, HumanTrait.MuscleFromBone(7, 3));
            Assert.AreEqual(-1, HumanTrait.BoneFromMuscle(92));
            Assert.AreEqual(-1, HumanTrait.BoneFromMuscle(-1));
            Assert.IsFalse(HumanTrait.RequiredBone(-1));
            Assert.IsFalse(HumanTrait.RequiredBone(54));
            Assert.AreEqual(0f, HumanTrait.GetMuscleDefaultMin(-1));
            Assert.AreEqual(0f, HumanTrait.GetMuscleDefaultMax(92));
            // A new array each read.
            Assert.AreNotSame(HumanTrait.BoneName, HumanTrait.BoneName);
        }

        [Test]
        public void AnAvatarWithoutAConstantIsInvalidAndNeutral()
        {
            Avatar avatar = NativeAnimator.EmptyAvatar();
            try
            {
                Assert.IsFalse(avatar.isValid);
                Assert.IsFalse(avatar.isHuman);
                Assert.IsFalse(HumanTrait.HasCollider(avatar, 0));
                Assert.AreEqual(0f, avatar.GetAxisLength(1));
                Assert.AreEqual(Quaternion.identity, avatar.GetPreRotation(1));
                Assert.AreEqual(Quaternion.identity, avatar.GetPostRotation(1));
                Assert.AreEqual(new Vector3(1f, 1f, 1f), avatar.GetLimitSign(1));
                avatar.SetMuscleMinMax(18, -10f, 10f);
                avatar.SetParameter(0, 0.5f);
            }
            finally
            {
                Object.DestroyImmediate(avatar);
            }
            Assert.AreEqual("", Assert.Throws<NullReferenceException>(() => { bool v = avatar.isValid; }).Message);
            Assert.AreEqual("", Assert.Throws<NullReferenceException>(() => HumanTrait.HasCollider(null, 0)).Message);
            Assert.AreEqual("", Assert.Throws<NullReferenceException>(() => HumanTrait.HasCollider(avatar, 0)).Message);
        }
    }
}
