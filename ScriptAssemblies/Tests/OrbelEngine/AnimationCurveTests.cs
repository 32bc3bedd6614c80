using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // A script whose fields clips animate.
    class AnimatedFields : MonoBehaviour
    {
        public float speed = 1;
        public Vector3 where = new Vector3(1, 2, 3);
    }

    // Curves, keys, clips and events as scripts build them, and a clip posing a hierarchy.
    [TestFixture]
    public class AnimationCurveTests
    {
        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }

        [Test]
        public void CurvesFromKeysSortThemAndReadThemBack()
        {
            AnimationCurve empty = new AnimationCurve();
            Assert.AreEqual(0, empty.length);
            Assert.AreEqual(WrapMode.ClampForever, empty.preWrapMode);
            Assert.AreEqual(WrapMode.ClampForever, empty.postWrapMode);

            AnimationCurve curve = new AnimationCurve(new Keyframe(2, 4), new Keyframe(0, 0), new Keyframe(1, 3));
            Keyframe[] keys = curve.keys;
            Assert.AreEqual(new[] { 0f, 1f, 2f }, Array.ConvertAll(keys, k => k.time));
            Assert.AreEqual(3f, curve[1].value);
            Assert.AreEqual(-1, curve.AddKey(1, 9), "a key already has that time");
            Assert.AreEqual(3, curve.length);
            Assert.AreEqual(1, curve.AddKey(0.5f, 2));
            // Its slopes: to (0, 0) 4, to (1, 3) 2; their mean.
            Assert.AreEqual(3f, curve[1].inSlope, 1e-5f);
            Assert.AreEqual(-1, curve.MoveKey(2, new Keyframe(2, 1)), "another key has that time");
            Assert.AreEqual(3f, curve[2].value, "the refused key stays");
            curve.keys = null;
            Assert.AreEqual(0, curve.length);

            curve.preWrapMode = WrapMode.Once;
            Assert.AreEqual(WrapMode.ClampForever, curve.preWrapMode);
            curve.postWrapMode = WrapMode.PingPong;
            Assert.AreEqual(WrapMode.PingPong, curve.postWrapMode);
        }

        [Test]
        public void TheFactoriesMakeLinesAndFlatEnds()
        {
            AnimationCurve line = AnimationCurve.Linear(0, 0, 2, 4);
            Keyframe[] keys = line.keys;
            Assert.AreEqual(new[] { 0f, 0f, 0f, 2f }, new[] { keys[0].time, keys[0].value, keys[0].inSlope, keys[0].outSlope });
            Assert.AreEqual(new[] { 2f, 4f, 2f, 0f }, new[] { keys[1].time, keys[1].value, keys[1].inSlope, keys[1].outSlope });
            Assert.AreEqual(1f, line.Evaluate(0.5f), 1e-5f);

            AnimationCurve ease = AnimationCurve.EaseInOut(0, 0, 1, 1);
            Assert.AreEqual(0.5f, ease.Evaluate(0.5f), 1e-5f);
            Assert.AreEqual(0f, ease[0].outSlope);
            Keyframe key = new Keyframe(1, 2);
            key.reservedMode = 5;
            Assert.AreEqual(0, key.reservedMode);
            Assert.AreEqual(0f, key.inSlope);
        }

        [Test]
        public void BadKeyIndicesNameTheMethod()
        {
            AnimationCurve curve = new AnimationCurve(new Keyframe(0, 1));
            string[] names = { "GetKey", "RemoveKey", "MoveKey", "SmoothTangents" };
            Action[] calls = {
                () => { Keyframe k = curve[-1]; }, () => curve.RemoveKey(1), () => curve.MoveKey(5, new Keyframe()),
                () => curve.SmoothTangents(-1, 0)
            };
            for (int i = 0; i < calls.Length; ++i)
            {
                IndexOutOfRangeException thrown = Assert.Throws<IndexOutOfRangeException>(() => calls[i]());
                Assert.AreEqual(names[i], thrown.Message);
            }
        }

        [Test]
        public void EventsMadeByScriptsOwnTheirRecord()
        {
            AnimationEvent made = new AnimationEvent();
            Assert.AreEqual(0f, made.time);
            Assert.AreEqual("", made.functionName);
            Assert.AreEqual("", made.data);
            Assert.IsNull(made.objectReferenceParameter);
            Assert.AreEqual(0, made.intParameter);
            made.stringParameter = "left";
            Assert.AreEqual("left", made.data);
            made.floatParameter = 40;
            Assert.AreEqual(40f, made.floatParameter);
        }

        [Test]
        public void ClipsAnimateAScriptsFieldsAndThePartsOfItsVectors()
        {
            // Curves name a script by its script asset.
            NativeScene.MakeScriptAsset(typeof(AnimatedFields));
            GameObject animated = new GameObject("Fields");
            try
            {
                AnimatedFields fields = (AnimatedFields)animated.AddComponent(typeof(AnimatedFields));
                AnimationClip clip = new AnimationClip();
                clip.SetCurve("", typeof(AnimatedFields), "speed", AnimationCurve.Linear(0, 0, 1, 4));
                clip.SetCurve("", typeof(AnimatedFields), "where.y", AnimationCurve.Linear(0, 0, 1, 10));
                animated.SampleAnimation(clip, 0.5f);
                Assert.AreEqual(2f, fields.speed, 1e-6f);
                Assert.AreEqual(new Vector3(1, 5, 3), fields.where);
            }
            finally
            {
                Object.DestroyImmediate(animated);
            }
        }

        // Without an animator only curves of two keys or more pose the object, each read within
        // its own keys: the clip's wrap mode has placed the time already.
        [Test]
        public void SamplingWithoutAnAnimatorWritesCurvesOfTwoKeysClampedToTheirKeys()
        {
            NativeScene.MakeScriptAsset(typeof(AnimatedFields));
            GameObject animated = new GameObject("Fields");
            GameObject child = new GameObject("Child");
            try
            {
                child.transform.parent = animated.transform;
                child.transform.localPosition = new Vector3(0, 7, 0);
                AnimatedFields fields = (AnimatedFields)animated.AddComponent(typeof(AnimatedFields));
                fields.speed = 9;
                AnimationClip clip = new AnimationClip();
                clip.SetCurve("Child", typeof(Transform), "localPosition.y", new AnimationCurve(new Keyframe(0, 3)));
                clip.SetCurve("", typeof(AnimatedFields), "speed", new AnimationCurve(new Keyframe(0, 5)));
                animated.SampleAnimation(clip, 0.5f);
                Assert.AreEqual(7f, child.transform.localPosition.y, "a one-key position curve leaves it");
                Assert.AreEqual(9f, fields.speed, "a one-key float curve leaves it");

                // A [0, 2] clip; the speed curve's keys span [0, 1] and it loops after them.
                AnimationClip looping = new AnimationClip();
                looping.SetCurve("", typeof(AnimatedFields), "where.x", AnimationCurve.Linear(0, 0, 2, 2));
                AnimationCurve speed = AnimationCurve.Linear(0, 0, 1, 4);
                speed.postWrapMode = WrapMode.Loop;
                looping.SetCurve("", typeof(AnimatedFields), "speed", speed);
                animated.SampleAnimation(looping, 1.5f);
                Assert.AreEqual(4f, fields.speed, 1e-6f);
                Assert.AreEqual(1.5f, fields.where.x, 1e-6f);
            }
            finally
            {
                Object.DestroyImmediate(animated);
            }
        }

        [Test]
        public void AScriptClipSetsCurvesAndPosesAHierarchy()
        {
            AnimationClip clip = new AnimationClip();
            Assert.AreEqual(60f, clip.frameRate);
            Assert.AreEqual(1f, clip.length, "a clip without keys spans one second");
            // 20 to 40 degrees about z in 0.3 s, as the rider's lean.
            float z20 = (float)Math.Sin(10 * Math.PI / 180), w20 = (float)Math.Cos(10 * Math.PI / 180);
            float z40 = (float)Math.Sin(20 * Math.PI / 180), w40 = (float)Math.Cos(20 * Math.PI / 180);
            clip.SetCurve("Body/Body Front Bone", typeof(Transform), "localRotation.z", AnimationCurve.Linear(0, z20, 0.3f, z40));
            clip.SetCurve("Body/Body Front Bone", typeof(Transform), "localRotation.w", AnimationCurve.Linear(0, w20, 0.3f, w40));
            Assert.AreEqual(0.3f, clip.length, 1e-6f);

            GameObject rider = new GameObject("Rider");
            GameObject body = new GameObject("Body");
            GameObject bone = new GameObject("Body Front Bone");
            try
            {
                body.transform.parent = rider.transform;
                bone.transform.parent = body.transform;
                rider.SampleAnimation(clip, 0.3f);
                Assert.AreEqual(40f, bone.transform.localEulerAngles.z, 0.01f);
                Assert.Throws<NullReferenceException>(() => rider.SampleAnimation(null, 0));
            }
            finally
            {
                Object.DestroyImmediate(rider);
            }

            MeshTestSupport.Logged logged = Log(() => clip.SetCurve("", typeof(Transform), "localPosition.w", AnimationCurve.Linear(0, 0, 1, 1)));
            Assert.AreEqual(new[] { "Can't assign curve because localPosition.w is not a valid Transform property." }, logged.errors);
            NullReferenceException thrown = Assert.Throws<NullReferenceException>(() => clip.SetCurve("", null, "x", null));
            Assert.AreEqual("(null)", thrown.Message);
            Assert.Throws<NullReferenceException>(() => clip.AddEvent(null));
            AnimationEvent step = new AnimationEvent();
            step.time = 0.5f;
            step.functionName = "Step";
            clip.AddEvent(step);
            Assert.AreEqual(0.5f, clip.stopTime, 1e-6f);
        }
    }
}
