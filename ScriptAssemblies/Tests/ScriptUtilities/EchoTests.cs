using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace ScriptUtilities.Tests
{
    // Materials know their shaders' properties on a device only.
    [TestFixture]
    [Category("Device")]
    public class EchoTests : UtilitiesScene
    {
        static Shader s_Panel, s_AllSlots;

        static string AllSlotsSource()
        {
            var properties = new System.Text.StringBuilder();
            foreach (string name in new[] { EchoShaderParameters.VectorSlot1, EchoShaderParameters.VectorSlot2, EchoShaderParameters.VectorSlot3,
                                            EchoShaderParameters.Offsets, EchoShaderParameters.Point0, EchoShaderParameters.Point1,
                                            EchoShaderParameters.Point2, EchoShaderParameters.Point3, EchoShaderParameters.VectorSlot9 })
                properties.Append(name + " (\"v\", Vector) = (0, 0, 0, 0) ");
            foreach (string name in new[] { EchoShaderParameters.FloatSlot1, EchoShaderParameters.FloatSlot2, EchoShaderParameters.FloatSlot3,
                                            EchoShaderParameters.FloatSlot4, EchoShaderParameters.FloatSlot5, EchoShaderParameters.FloatSlot6 })
                properties.Append(name + " (\"f\", Float) = 0 ");
            return "Shader \"Tests/EchoAllSlots\" { Properties { " + properties + "} SubShader { Pass { Color (1, 1, 1, 1) } } }";
        }

        // A quad set up as an echo object, drawn with the game's echo panel shader or with a
        // shader that has every slot's parameter.
        EchoGameObject MakeEcho(string name, bool allSlots = true)
        {
            if (s_Panel == null)
            {
                s_Panel = new Material(NativeDrawing.GameShaderSource("EchoPanel.shader")).shader;
                s_AllSlots = new Material(AllSlotsSource()).shader;
                Object.DontDestroyOnLoad(s_Panel);
                Object.DontDestroyOnLoad(s_AllSlots);
            }
            GameObject holder = Make(name);
            holder.AddComponent<MeshFilter>().mesh = Keep(RendererTestSupport.Quad(name));
            holder.AddComponent<MeshRenderer>().sharedMaterial = Keep(new Material(allSlots ? s_AllSlots : s_Panel));
            EchoGameObject echo = holder.AddComponent<EchoGameObject>();
            Assert.IsTrue(echo.IsSetUp, "an echo object sets itself up when it wakes");
            return echo;
        }

        static ShaderPropertyValue Slot(EchoGameObject echo, string name)
        {
            foreach (ShaderPropertyValue value in echo.propertyOverrides)
                if (value.name == name)
                    return value;
            Assert.Fail("no " + name);
            return null;
        }

        // One frame of the player loop, then the tweens' update as the game's frame callback runs it.
        static void TweenFrames(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                Frames(1);
                EchoTween.UpdateAll();
            }
        }

        [SetUp]
        public void StartPool()
        {
            EchoTween.InitPool(8, false);
        }

        [TearDown]
        public void EmptyPool()
        {
            EchoTween.StopAll();
            EchoTween.UpdateAll();
        }

        static int FreeTweens()
        {
            int count = 0;
            for (PooledNode node = PooledNode.FirstFree(EchoTween.PoolId); node != PooledNode.FreeEnd(EchoTween.PoolId); node = node.freeNext)
                ++count;
            return count;
        }

        [Test]
        public void ThePanelShaderDeclaresTheParametersItsEchoObjectDrives()
        {
            EchoGameObject echo = MakeEcho("Panel", false);
            var names = new List<string>();
            foreach (ShaderPropertyValue value in echo.propertyOverrides)
                names.Add(value.name);
            CollectionAssert.AreEquivalent(new[] { EchoShaderParameters.VectorSlot1, EchoShaderParameters.Offsets }, names,
                                           "only the parameters the material has get a slot");
            echo.SetFloatSlot1(3);
            echo.SetSlot9XY(1, 2);
            Assert.AreEqual(2, echo.propertyOverrides.Count, "setting a missing slot does nothing");
            Close(new Vector4(1, 1, 1, 1), Slot(echo, EchoShaderParameters.VectorSlot1).vectorValue, 1e-6f, "the material's value");
        }

        [Test]
        public void TextureOffsetsWrapOnceIntoTheUnitRange()
        {
            EchoGameObject echo = MakeEcho("Panel");
            Vector4 stored = echo.SetTextureOffsets(new Vector4(1.25f, -0.25f, 0.5f, 2.5f), false);
            Close(new Vector4(0.25f, 0.75f, 0.5f, 1.5f), stored, 1e-6f, "each value is wrapped once");
            Close(stored, echo.GetTextureOffsets(), 1e-6f, "stored in the offsets slot");
            echo.SetTextureOffsets(new Vector4(-0.5f, 1.75f, 9, 9), true);
            Close(new Vector4(0, 0, 0.5f, 0.75f), Slot(echo, EchoShaderParameters.VectorSlot9).vectorValue, 1e-6f,
                                "the alternative slot takes the first two");
            Close(stored, echo.GetTextureOffsets(), 1e-6f, "and the offsets slot keeps its values");

            EchoGameObject plain = Make("Bare").AddComponent<EchoGameObject>();
            Vector4 input = new Vector4(1.5f, -2, 3, 4);
            Close(input, plain.SetTextureOffsets(input, false), 1e-6f, "without an offsets slot the input comes back");
        }

        [Test]
        public void SetUpHappensOnceAndTheRegistryFindsObjectsByName()
        {
            EchoGameObject echo = MakeEcho("Registered Panel");
            Assert.IsFalse(echo.Setup(echo.gameObject, false, false, true, true), "a second set-up");
            Assert.AreSame(echo, EchoGameObject.Find("Registered Panel"));
            Assert.IsNull(EchoGameObject.Find("No Such Panel"));
            Assert.IsFalse(echo.Setup(null, false, false, true, true));

            GameObject parent = Make("Parent");
            GameObject child = Make("Child");
            child.transform.parent = parent.transform;
            EchoGameObject parentEcho;
            EchoGameObject childEcho;
            // The parent is configured to set up its children before either wakes.
            parent.SetActive(false);
            parentEcho = parent.AddComponent<EchoGameObject>();
            parentEcho.setupChildrenToo = true;
            childEcho = child.AddComponent<EchoGameObject>();
            Assert.IsFalse(childEcho.IsSetUp, "a child waits for the parent that sets it up");
            parent.SetActive(true);
            Assert.IsTrue(parentEcho.IsSetUp);
            Assert.IsTrue(childEcho.IsSetUp);
            Assert.AreEqual(1, parentEcho.ChildCount);
        }

        [Test]
        public void EasingModesGiveTheirCurvesHalfWay()
        {
            // mode, frequency, amplitude, phase, eased value at progress 0.5 (computed by hand)
            var cases = new[]
            {
                new { mode = 0, f = 1.0f, a = 1.0f, ph = 0.0f, eased = 0.5f },
                new { mode = 1, f = 0.25f, a = 1.0f, ph = 0.0f, eased = 0.70710678f },
                new { mode = 1, f = 0.0f, a = 0.8f, ph = 0.52359878f, eased = 0.4f },
                new { mode = 2, f = 1.0f, a = 1.0f, ph = 0.0f, eased = 0.25f },
                new { mode = 3, f = 1.0f, a = 1.0f, ph = 0.0f, eased = 0.125f },
                new { mode = 4, f = 1.0f, a = 1.0f, ph = 0.0f, eased = 0.91700404f },
                new { mode = 9, f = 1.0f, a = 1.0f, ph = 0.0f, eased = 0.5f },
            };
            foreach (var c in cases)
            {
                EchoGameObject echo = MakeEcho("Eased " + c.mode);
                EchoTween tween = EchoTween.LerpFloatSlot(echo, 10, 20, 1.0f);
                tween.SetEase(c.mode, c.f, c.a, c.ph);
                tween.elapsed = 0.5f - kFrame;
                TweenFrames(1);
                Assert.AreEqual(10 + 10 * c.eased, Slot(echo, EchoShaderParameters.FloatSlot1).floatValue, 1e-4f, "mode " + c.mode);
                EchoTween.Stop(tween);
                TweenFrames(1);
            }
        }

        [Test]
        public void AnEndlessScrollWrapsItsOffsetsUntilStoppedAndReportsTheStop()
        {
            EchoGameObject echo = MakeEcho("Scrolled");
            EchoTween tween = EchoTween.Scroll(echo, 0.5f, -0.5f, 2.0f, 0.0f, 0.0f);
            var completions = new List<bool>();
            tween.SetOnComplete(stopped => completions.Add(stopped));
            TweenFrames(10);
            Close(new Vector4(0.1f, 0.9f, 0.4f, 0), echo.GetTextureOffsets(), 1e-4f, "after 0.2 s");
            TweenFrames(50);
            // 1.2 s: 0.6, -0.6 and 2.4 wrapped into [0, 1).
            Close(new Vector4(0.6f, 0.4f, 0.4f, 0), echo.GetTextureOffsets(), 1e-4f, "after 1.2 s");
            Vector4 committed = echo.GetTextureOffsets();
            var block = new MaterialPropertyBlock();
            echo.CachedRenderer.GetPropertyBlock(block);
            Close(committed, block.GetVector(EchoShaderParameters.Offsets), 1e-6f, "committed to the renderer");
            CollectionAssert.IsEmpty(completions);
            int free = FreeTweens();
            EchoTween.Stop(tween);
            CollectionAssert.IsEmpty(completions, "a stop takes effect at the next update");
            TweenFrames(1);
            CollectionAssert.AreEqual(new[] { true }, completions);
            Assert.AreEqual(free + 1, FreeTweens(), "back in the pool");
            TweenFrames(3);
            CollectionAssert.AreEqual(new[] { true }, completions, "once");
        }

        [Test]
        public void TwoTweensOnOneObjectCommitItOnceAFrame()
        {
            EchoGameObject echo = MakeEcho("Shared");
            EchoGameObject other = MakeEcho("Other");
            EchoTween.LerpFloatSlot(echo, 0, 1, 1);
            EchoTween.LerpFloatSlot2(echo, 0, 1, 1);
            EchoTween.LerpFloatSlot(other, 0, 1, 1);
            int before = echo.commitCount, otherBefore = other.commitCount;
            TweenFrames(3);
            Assert.AreEqual(before + 3, echo.commitCount);
            Assert.AreEqual(otherBefore + 3, other.commitCount);
            Assert.Greater(Slot(echo, EchoShaderParameters.FloatSlot2).floatValue, 0.0f, "both tweens' values are in the commit");
        }

        [Test]
        public void CompletionDelayAndReleaseRestoreTheDefaults()
        {
            EchoGameObject echo = MakeEcho("Timed");
            EchoTween tween = EchoTween.LerpFloatSlot(echo, 0, 1, 0.09f);
            var calls = new List<string>();
            tween.SetOnComplete(stopped => calls.Add("complete " + stopped));
            tween.SetDelay(0.05f, () => calls.Add("start at " + tween.elapsed));
            tween.reportProgress = true;
            tween.SetOnUpdate((p, counter) => calls.Add("update"));
            TweenFrames(2);
            CollectionAssert.IsEmpty(calls, "still waiting");
            TweenFrames(1);
            CollectionAssert.AreEqual(new[] { "start at 0", "update" }, calls, "the start, and the tween advances in the same update");
            Assert.AreEqual(kFrame, tween.elapsed, 1e-6f);
            TweenFrames(4);
            CollectionAssert.AreEqual(new[] { "start at 0", "update", "update", "update", "update", "update", "complete False" }, calls);
            Assert.AreEqual(1.0f, Slot(echo, EchoShaderParameters.FloatSlot1).floatValue, 1e-6f);

            // The released tween calls none of its former owner's handlers when used again.
            Assert.IsFalse(tween.reportProgress);
            Assert.AreEqual(0.0f, tween.delay);
            calls.Clear();
            tween.onUpdate(0, 0);
            tween.onStart();
            tween.onComplete(false);
            CollectionAssert.IsEmpty(calls);
        }

        [Test]
        public void AZeroDurationTweenEasesByItsOwnProgress()
        {
            EchoGameObject first = MakeEcho("First"), second = MakeEcho("Second");
            EchoTween half = EchoTween.LerpFloatSlot(first, 0, 1, 1);
            half.elapsed = 0.5f - kFrame;
            EchoTween.LerpFloatSlot(second, 10, 20, 0);
            TweenFrames(1);
            Assert.AreEqual(0.5f, Slot(first, EchoShaderParameters.FloatSlot1).floatValue, 1e-4f);
            Assert.AreEqual(10.0f, Slot(second, EchoShaderParameters.FloatSlot1).floatValue, 1e-6f, "not the previous tween's eased 0.5");
        }

        [Test]
        public void LoopedOffsetLerpsRunTheirCountOrForever()
        {
            EchoGameObject twice = MakeEcho("Twice"), forever = MakeEcho("Forever");
            var ends = new List<string>();
            EchoTween.LerpOffsets(twice, Vector4.zero, new Vector4(0.5f, 0.5f, 0.5f, 0.5f), 2, 0.09f).SetOnComplete(s => ends.Add("twice"));
            EchoTween.LerpOffsets(forever, Vector4.zero, new Vector4(0.5f, 0.5f, 0.5f, 0.5f), 0, 0.09f).SetOnComplete(s => ends.Add("forever"));
            TweenFrames(5);
            CollectionAssert.IsEmpty(ends, "one run done");
            TweenFrames(5);
            CollectionAssert.AreEqual(new[] { "twice" }, ends);
            TweenFrames(50);
            CollectionAssert.AreEqual(new[] { "twice" }, ends);
        }

        [Test]
        public void MissingTargetsAndUnknownKindsDoNothing()
        {
            int free = FreeTweens();
            Assert.IsNull(EchoTween.Scroll(null, 1, 1, 1, 1, 0));
            Assert.IsNull(EchoTween.Shake(null, 1, 1));
            Assert.AreEqual(free, FreeTweens(), "nothing taken from the pool");

            EchoGameObject echo = MakeEcho("Odd");
            EchoTween odd = EchoTween.Scroll(echo, 1, 1, 1, 1, 0);
            odd.kind = 21;
            TweenFrames(3);
            Close(Vector4.zero, echo.GetTextureOffsets(), 1e-6f, "an unknown kind does nothing");
            Assert.AreEqual(free - 1, FreeTweens(), "and keeps running");

            EchoGameObject doomed = MakeEcho("Doomed");
            var ends = new List<bool>();
            EchoTween.Scroll(doomed, 1, 0, 0, 0, 0).SetOnComplete(s => ends.Add(s));
            Object.DestroyImmediate(doomed.gameObject);
            TweenFrames(1);
            CollectionAssert.AreEqual(new[] { false }, ends, "a tween whose object is gone ends");
        }

        [Test]
        public void AnEmptyPoolHandsOutNoTweenAndASecondInitialisationChangesNothing()
        {
            // Nothing running: the update has nothing to walk.
            AnEmptyPoolHandsOutNoTween();
        }

        void AnEmptyPoolHandsOutNoTween()
        {
            EchoTween.UpdateAll();
            int id = EchoTween.PoolId;
            EchoTween.InitPool(100, true);
            Assert.AreEqual(id, EchoTween.PoolId);
            EchoGameObject echo = MakeEcho("Busy");
            var taken = new List<EchoTween>();
            EchoTween tween;
            while ((tween = EchoTween.Scroll(echo, 0, 0, 0, 0, 0)) != null)
                taken.Add(tween);
            Assert.AreEqual(8, taken.Count, "the pool does not grow");
        }
    }
}
