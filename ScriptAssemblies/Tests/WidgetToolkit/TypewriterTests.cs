using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Labels of the glyph font revealed by a typewriter, frame by frame on the stepped clock.
    [TestFixture]
    public class TypewriterTests : TextFontScene
    {
        int m_Finished;
        TypewriterEffect m_SeenCurrent;

        // The clock's first frames of a scene are past.
        [SetUp]
        public void PassFirstFrames()
        {
            Step(0.02);
            Step(0.02);
        }

        TypewriterEffect MakeTypewriter(string text, int rate = 20)
        {
            GameObject go = MakeInPanel("Caption");
            UITextLabel label = go.AddComponent<UITextLabel>();
            label.pivot = UIPivot.TopLeft;
            label.width = 1000;
            label.height = 1000;
            label.SetToolkitFont(font);
            label.SetText(text);
            TypewriterEffect effect = go.AddComponent<TypewriterEffect>();
            effect.charsPerSecond = rate;
            m_Finished = 0;
            m_SeenCurrent = null;
            UIEventCallback.Add(effect.finishCallbacks, () => { ++m_Finished; m_SeenCurrent = TypewriterEffect.current; });
            return effect;
        }

        static string Shown(TypewriterEffect effect)
        {
            return effect.GetComponent<UITextLabel>().text;
        }

        static void Step(double seconds)
        {
            NativePlayer.StepFrameOf(seconds);
        }

        // Steps 10 ms frames until the whole text is shown and returns the clock's time at each
        // change of the shown text, relative to the first.
        static List<float> RevealTimes(TypewriterEffect effect, string full)
        {
            var times = new List<float>();
            string last = null;
            for (int i = 0; i < 2000 && last != full; ++i)
            {
                Step(0.01);
                string now = Shown(effect);
                if (now != last)
                    times.Add(UIRealTime.GetTime());
                last = now;
            }
            float first = times[0];
            return times.ConvertAll(t => t - first);
        }

        [Test]
        public void CharactersComeAtTheRateWithPausesAfterSentencesAndLineBreaks()
        {
            // Each row: text, sentence and line-break pause, the waits after each revealed
            // character (a due time missed by less than a frame is met at the next frame).
            var cases = new[]
            {
                new { text = "abcdabcdab", sentence = 0f, line = 0f,
                      waits = new[] { .05f, .05f, .05f, .05f, .05f, .05f, .05f, .05f, .05f } },
                // Only a sentence end followed by a space or nothing pauses, and of three dots
                // only the last.
                new { text = "a.b... c.", sentence = 0.5f, line = 0f,
                      waits = new[] { .05f, .05f, .05f, .05f, .05f, .55f, .05f, .05f } },
                new { text = "ab\nc", sentence = 0.5f, line = 0.3f, waits = new[] { .05f, .05f, .35f } },
            };
            foreach (var c in cases)
            {
                TypewriterEffect effect = MakeTypewriter(c.text);
                effect.sentencePause = c.sentence;
                effect.lineBreakPause = c.line;
                string full = effect.GetComponent<UITextLabel>().GetProcessedText();
                Assert.AreEqual(c.text, full);
                List<float> times = RevealTimes(effect, full);
                Assert.AreEqual(c.text.Length, times.Count, c.text + ": one character at a time");
                float due = 0;
                for (int i = 1; i < times.Count; ++i)
                {
                    due += c.waits[i - 1];
                    Assert.AreEqual(due, times[i], 0.0105, c.text + ": character " + i);
                }
                Assert.AreEqual(1, m_Finished, "finished in the frame of the last character");
                Assert.AreSame(effect, m_SeenCurrent);
                Assert.IsNull(TypewriterEffect.current);
                Assert.IsFalse(effect.IsActive());
                Step(0.01);
                Assert.AreEqual(1, m_Finished);
            }
        }

        [Test]
        public void ALongFrameRevealsEveryCharacterDueInIt()
        {
            TypewriterEffect effect = MakeTypewriter("abcdabcdab");
            Step(0.01);
            Assert.AreEqual("a", Shown(effect));
            Step(0.17);
            Assert.AreEqual("abcd", Shown(effect), "due at 0.05, 0.10 and 0.15");
        }

        [Test]
        public void MarkupIsSkippedWithTheNextCharacterAndUnclosedMarkupIsText()
        {
            // Each row: text, what the label shows after each update.
            var cases = new[]
            {
                new { text = "[FF0000]ab[-]c", steps = new[] { "[FF0000]a", "[FF0000]ab", "[FF0000]ab[-]c" } },
                new { text = "a[b]c", steps = new[] { "a", "a[b]c" } },
                new { text = "[ab", steps = new[] { "[", "[a", "[ab" } },
            };
            foreach (var c in cases)
            {
                TypewriterEffect effect = MakeTypewriter(c.text);
                foreach (string expected in c.steps)
                {
                    Step(0.05);
                    Assert.AreEqual(expected, Shown(effect), c.text);
                }
                Step(0.05);
                Assert.AreEqual(1, m_Finished, c.text);
            }
        }

        [Test]
        public void RatesOfZeroOrBelowAreRaisedToOneAtTheNextReveal()
        {
            foreach (int rate in new[] { 0, -5 })
            {
                TypewriterEffect effect = MakeTypewriter("ab", rate);
                Step(0.01);
                Assert.AreEqual(1, effect.charsPerSecond);
                Step(0.98);
                Assert.AreEqual("a", Shown(effect));
                Step(0.05);
                Assert.AreEqual("ab", Shown(effect), "a second after the first");
            }
        }

        [Test]
        public void CharactersFadeInAndTheRevealFinishesAfterTheLastFade()
        {
            foreach (bool reserve in new[] { false, true })
            {
                TypewriterEffect effect = MakeTypewriter("ab");
                effect.fadeInTime = 0.24f;
                effect.reserveFinalSize = reserve;
                Step(0.01);
                // Revealed at alpha 0 and fading; with the final size reserved the rest follows
                // fully transparent.
                StringAssert.IsMatch(reserve ? @"^\[[0-9A-F]{2}\]a\[00\]b$" : @"^\[[0-9A-F]{2}\]a$", Shown(effect));
                Assert.AreEqual(1, effect.fades.count);
                // 0.06 s on, b is due and a quarter of the way in (alpha 64 of 255).
                Step(0.06);
                StringAssert.IsMatch(reserve ? @"^\[[0-9A-F]{2}\]a\[40\]b\[00\]$" : @"^\[[0-9A-F]{2}\]a\[40\]b$", Shown(effect));
                Assert.AreEqual(2, effect.fades.count);
                int frames = 0;
                while (effect.fades.count > 0 && frames < 20)
                {
                    Assert.AreEqual(0, m_Finished, "not while a character fades");
                    Step(0.05);
                    ++frames;
                }
                Assert.AreEqual(reserve ? "ab[00]" : "ab", Shown(effect));
                Assert.AreEqual(0, m_Finished);
                Assert.GreaterOrEqual(frames, 3, "b fades for 0.24 s");
                Step(0.05);
                Assert.AreEqual(1, m_Finished, "the update after the last fade");
            }

            // A fade time below zero shows the characters at once.
            TypewriterEffect plain = MakeTypewriter("ab");
            plain.fadeInTime = -1;
            Step(0.05);
            Assert.AreEqual("a", Shown(plain));
            Assert.AreEqual(0, plain.fades.count);
        }

        [Test]
        public void FinishShowsEverythingButNotWhileARestartIsPending()
        {
            TypewriterEffect effect = MakeTypewriter("abcd");
            Step(0.01);
            effect.Finish();
            Assert.AreEqual("abcd", Shown(effect));
            Assert.AreEqual(1, m_Finished);
            Assert.IsFalse(effect.IsActive());
            effect.Finish();
            Assert.AreEqual(1, m_Finished, "only while active");

            TypewriterEffect pending = MakeTypewriter("abcd");
            Step(0.01);
            Step(0.05);
            Assert.AreEqual("ab", Shown(pending));
            pending.RestartReveal();
            pending.Finish();
            Assert.AreEqual(1, m_Finished);
            Assert.AreEqual("ab", Shown(pending), "the label is left as it was");
        }

        [Test]
        public void ARestartedRevealIsPacedFromItsFirstUpdate()
        {
            TypewriterEffect effect = MakeTypewriter("abcdabcd");
            Step(0.01);
            Step(0.05);
            Assert.AreEqual("ab", Shown(effect));
            effect.enabled = false;
            Step(2.0);
            effect.GetComponent<UITextLabel>().SetText("abcdabcd");
            effect.enabled = true;
            Step(0.01);
            Assert.AreEqual("a", Shown(effect), "the due time of the run before is not caught up with");
            Step(0.05);
            Assert.AreEqual("ab", Shown(effect));
        }
    }
}
