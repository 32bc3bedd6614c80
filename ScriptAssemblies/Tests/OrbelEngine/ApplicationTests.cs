using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // The generator as the engine's documentation describes it, written out here to compare with:
    // four state words, xorshift steps, 23-bit values and the float range formula.
    class ReferenceRandom
    {
        uint x, y, z, w;

        public ReferenceRandom(uint seed)
        {
            x = seed;
            y = x * 1812433253u + 1u;
            z = y * 1812433253u + 1u;
            w = z * 1812433253u + 1u;
        }

        public uint Next()
        {
            uint t = x ^ (x << 11);
            x = y;
            y = z;
            z = w;
            w = w ^ (w >> 19) ^ t ^ (t >> 8);
            return w;
        }

        public float Value() { return (Next() & 0x7FFFFF) * 1.1920930e-7f; }

        public float Range(float min, float max)
        {
            float t = Value();
            return t * min + (1f - t) * max;
        }

        public int Range(int min, int max)
        {
            if (min < max)
                return (int)((uint)min + Next() % ((uint)max - (uint)min));
            if (min > max)
                return (int)((uint)min - Next() % ((uint)min - (uint)max));
            return min;
        }
    }

    [TestFixture]
    public class RandomTests
    {
        [Test]
        public void TheSeedNamesTheFirstStateWord()
        {
            Random.seed = 12345;
            Assert.AreEqual(12345, Random.seed);
            float ignored = Random.value;
            Assert.AreEqual(unchecked((int)2003863422u), Random.seed, "the old second word, 12345 * 1812433253 + 1");
            Random.seed = 12345;
            Assert.AreEqual(5, Random.Range(5, 5));
            Assert.AreEqual(12345, Random.seed, "an empty range does not draw");
        }

        [Test]
        public void DrawsFollowTheGenerator()
        {
            ReferenceRandom reference = new ReferenceRandom(12345);
            Random.seed = 12345;
            for (int i = 0; i < 20; i++)
            {
                Assert.AreEqual(reference.Value(), Random.value, "value " + i);
                Assert.AreEqual(reference.Range(-3.5f, 8f), Random.Range(-3.5f, 8f), "float range " + i);
                Assert.AreEqual(reference.Range(-7, 100), Random.Range(-7, 100), "int range " + i);
                Assert.AreEqual(reference.Range(10, 0), Random.Range(10, 0), "reversed range " + i);
                Assert.AreEqual(reference.Range(int.MinValue, int.MaxValue), Random.Range(int.MinValue, int.MaxValue), "full range " + i);
            }
#pragma warning disable 618
            Random.seed = 99;
            float alias = Random.RandomRange(0f, 1f);
            Random.seed = 99;
            Assert.AreEqual(alias, Random.Range(0f, 1f));
#pragma warning restore 618
        }

        [Test]
        public void RangesKeepTheirEnds()
        {
            Random.seed = 7;
            for (int i = 0; i < 1000; i++)
            {
                Assert.AreEqual(0, Random.Range(0, 1));
                int reversed = Random.Range(10, 0);
                Assert.IsTrue(reversed >= 1 && reversed <= 10, reversed.ToString());
                Assert.AreNotEqual(int.MaxValue, Random.Range(int.MinValue, int.MaxValue));
            }
            // The same draw gives 1 - t for (0, 1) and t for (1, 0).
            Random.seed = 42;
            float up = Random.Range(0f, 1f);
            Random.seed = 42;
            float down = Random.Range(1f, 0f);
            Assert.AreEqual(1f, up + down, 1e-6f);
        }

        [Test]
        public void ShapesDrawInOrderAndRotationsKeepWPositive()
        {
            ReferenceRandom reference = new ReferenceRandom(5);
            Random.seed = 5;
            Vector3 onSphere = Random.onUnitSphere;
            Assert.AreEqual(reference.Range(-1f, 1f), onSphere.z, "z is the first draw");
            Assert.AreEqual(1f, onSphere.magnitude, 1e-5f);
            for (int i = 0; i < 1000; i++)
            {
                Assert.GreaterOrEqual(Random.rotation.w, 0f);
                Assert.GreaterOrEqual(Random.rotationUniform.w, 0f);
                Assert.LessOrEqual(Random.insideUnitSphere.magnitude, 1.00001f);
                Assert.LessOrEqual(Random.insideUnitCircle.magnitude, 1.00001f);
            }
        }
    }

    [TestFixture]
    public class TimeTests
    {
        List<string> m_Errors = new List<string>();

        void Record(string condition, string stackTrace, LogType type)
        {
            if (type == LogType.Error)
                m_Errors.Add(condition);
        }

        [SetUp] public void Listen() { m_Errors.Clear(); Application.RegisterLogCallback(Record); }
        [TearDown] public void StopListening() { Application.RegisterLogCallback(null); Time.timeScale = 1f; Time.fixedDeltaTime = 0.02f; }

        [TestCase(0f, 0.0001f)]
        [TestCase(100f, 10f)]
        [TestCase(0.05f, 0.05f)]
        public void FixedStepIsClamped(float set, float stored)
        {
            Time.fixedDeltaTime = set;
            Assert.AreEqual(stored, Time.fixedDeltaTime);
            Assert.GreaterOrEqual(Time.maximumDeltaTime, stored, "the maximum step is raised to it");
        }

        [Test]
        public void MaximumStepNeverGoesBelowTheFixedStep()
        {
            Time.fixedDeltaTime = 0.02f;
            Time.maximumDeltaTime = 0.001f;
            Assert.AreEqual(0.02f, Time.maximumDeltaTime);
            Time.maximumDeltaTime = 0.25f;
            Assert.AreEqual(0.25f, Time.maximumDeltaTime);
        }

        [TestCase(101f)]
        [TestCase(-1f)]
        [TestCase(float.NaN)]
        public void TimeScaleOutOfRangeIsRefusedAndKept(float scale)
        {
            Time.timeScale = 0.5f;
            Time.timeScale = scale;
            Assert.AreEqual(0.5f, Time.timeScale);
            CollectionAssert.AreEqual(new[] { "Time.timeScale is out of range. Needs to be between 0 and 100." }, m_Errors);
            Time.timeScale = 0f;
            Assert.AreEqual(0f, Time.timeScale, "0 pauses scaled time");
        }

        [Test]
        public void CaptureRateIsStoredAndShortSmoothDampsTakeTheFrameDelta()
        {
            Time.captureFramerate = -3;
            Assert.AreEqual(-3, Time.captureFramerate);
            Time.captureFramerate = 0;
            // The short forms take the frame's delta time and, without a maximum, an infinite speed.
            float delta = Time.deltaTime;
            Assert.Greater(delta, 0f);
            float full = 2f, shortForm = 2f;
            Assert.AreEqual(Mathf.SmoothDamp(1f, 10f, ref full, 0.3f, float.PositiveInfinity, delta),
                            Mathf.SmoothDamp(1f, 10f, ref shortForm, 0.3f));
            Assert.AreEqual(full, shortForm);
            Assert.AreEqual(Mathf.SmoothDampAngle(350f, 10f, ref full, 0.3f, 4f, delta), Mathf.SmoothDampAngle(350f, 10f, ref shortForm, 0.3f, 4f));
            Vector3 fullVelocity = new Vector3(1f, 0f, 0f), shortVelocity = fullVelocity;
            Assert.IsTrue(Vector3.SmoothDamp(Vector3.zero, Vector3.one, ref fullVelocity, 0.3f, 5f, delta)
                              .Equals(Vector3.SmoothDamp(Vector3.zero, Vector3.one, ref shortVelocity, 0.3f, 5f)));
            Assert.IsTrue(fullVelocity.Equals(shortVelocity));
            Assert.GreaterOrEqual(Time.realtimeSinceStartup, 0f);
        }
    }

    [TestFixture]
    public class PlayerPrefsTests
    {
        [TearDown] public void Clean() { NativeApplication.UsePreferencesFile(null); PlayerPrefs.DeleteAll(); }

        [Test]
        public void EachKindReadsBackAndDefaults()
        {
            PlayerPrefs.SetInt("score", 7);
            PlayerPrefs.SetFloat("volume", 0.25f);
            PlayerPrefs.SetString("name", "rider");
            Assert.AreEqual(7, PlayerPrefs.GetInt("score"));
            Assert.AreEqual(0.25f, PlayerPrefs.GetFloat("volume"));
            Assert.AreEqual("rider", PlayerPrefs.GetString("name"));
            Assert.AreEqual(0, PlayerPrefs.GetInt("name"), "another kind reads as the default");
            Assert.AreEqual("", PlayerPrefs.GetString("never set"));
            Assert.AreEqual(0, PlayerPrefs.GetInt("never set"));
            Assert.AreEqual(-1f, PlayerPrefs.GetFloat("never set", -1f));
            Assert.IsTrue(PlayerPrefs.HasKey("score"));
            PlayerPrefs.DeleteKey("score");
            Assert.IsFalse(PlayerPrefs.HasKey("score"));
            PlayerPrefs.Save();
        }

        [Test]
        public void AtSignsAndNullsFollowTheStoreRules()
        {
            PlayerPrefs.SetInt("best@level", 3);
            Assert.AreEqual(3, PlayerPrefs.GetInt("best_level"));
            PlayerPrefs.SetString(null, null);
            Assert.IsTrue(PlayerPrefs.HasKey(""));
            Assert.AreEqual("", PlayerPrefs.GetString(null, "default"), "a null value is stored empty");
        }

        // A surrogate without its other half reaches the engine as U+FFFD, in a key as in a value
        // and in a message, instead of raising in the call.
        [Test]
        public void ALoneSurrogateCrossesAsTheReplacementCharacter()
        {
            PlayerPrefs.SetString("name\uD800", "a\uDC00b");
            Assert.AreEqual("a\uFFFDb", PlayerPrefs.GetString("name\uFFFD"));
            Assert.AreEqual("a\uFFFDb", PlayerPrefs.GetString("name\uDBFF"), "every lone surrogate is the one U+FFFD");
            MeshTestSupport.Logged logged = MeshTestSupport.Log(() => Debug.LogError("x\uD83D"));
            CollectionAssert.AreEqual(new[] { "x\uFFFD" }, logged.errors);
        }

        [Test]
        public void AStoreThatCannotBeWrittenRaises()
        {
            // The store's folder would have to be made inside this test assembly's file.
            NativeApplication.UsePreferencesFile(typeof(PlayerPrefsTests).Assembly.Location + "/Preferences/tests.prefs");
            Assert.Throws<PlayerPrefsException>(() => PlayerPrefs.SetInt("lost", 1));
            Assert.Throws<PlayerPrefsException>(() => PlayerPrefs.SetFloat("lost", 1f));
            Assert.Throws<PlayerPrefsException>(() => PlayerPrefs.SetString("lost", "x"));
        }
    }

    [TestFixture]
    public class ApplicationTests
    {
        List<string> m_Entries = new List<string>();

        void Record(string condition, string stackTrace, LogType type)
        {
            lock (m_Entries)
                m_Entries.Add(type + ": " + condition);
        }

        [SetUp] public void Listen() { m_Entries.Clear(); Application.RegisterLogCallback(Record); }
        [TearDown] public void StopListening() { Application.RegisterLogCallback(null); }

        [Test]
        public void ThePlayerAnswersAsAHandheldPlayer()
        {
            Assert.IsTrue(Application.isPlaying);
            Assert.IsFalse(Application.isEditor);
            Assert.IsTrue(Application.isPlayer);
            Assert.IsFalse(Application.isWebPlayer);
            Assert.AreEqual(RuntimePlatform.IPhonePlayer, Application.platform);
            Assert.AreEqual("4.5.3p2", Application.orbelVersion);
            Assert.IsFalse(Application.webSecurityEnabled);
            Assert.AreEqual("", Application.webSecurityHostUrl);
            Assert.AreEqual(0, Application.streamedBytes);
            Assert.AreEqual(1f, Application.GetStreamProgressForLevel("any name"));
            Assert.AreEqual(0f, Application.GetStreamProgressForLevel(Application.levelCount));
            Assert.IsFalse(Application.CanStreamedLevelBeLoaded(Application.levelCount));
            Assert.AreEqual(NetworkReachability.NotReachable, Application.internetReachability);
        }

        [Test]
        public void AnUnknownLevelLogsTheBuildSettingsErrorAndGivesNull()
        {
            Assert.IsNull(Application.LoadLevelAsync("NoSuchLevel"));
            Assert.IsNull(Application.LoadLevelAdditiveAsync(12));
            Assert.AreEqual(2, m_Entries.Count);
            StringAssert.StartsWith("Error: Level 'NoSuchLevel' (-1) couldn't be loaded because it has not been added to the build settings.", m_Entries[0]);
            StringAssert.StartsWith("Error: Level '' (12) couldn't be loaded", m_Entries[1]);
        }

        [Test]
        public void ExternalCallsAreLoggedAsScriptText()
        {
            Application.ExternalEval("a()");
            Application.ExternalEval("b();");
            Application.ExternalEval("");
            Application.ExternalCall("f", 1, "x\"y\n", null, 2.5f, true, new[] { 1, 2 }, '"');
            CollectionAssert.AreEqual(new[] {
                "Log: External Call: a();", "Log: External Call: b();", "Log: External Call: ",
                "Log: External Call: f(1, \"x\\\"y\\n\", null, 2.5, True, [1, 2], \"\\\"\");" }, m_Entries);
        }

        // Paths leaving the documents folder and addresses other than web ones never reach the platform.
        [TestCase("../escape.png")]
        [TestCase("shots/../../escape.png")]
        [TestCase("/tmp/absolute.png")]
        [TestCase("")]
        public void ScreenshotNamesStayInTheDocumentsFolder(string name)
        {
            Application.CaptureScreenshot(name, 40);
            Assert.AreEqual(1, m_Entries.Count);
            StringAssert.StartsWith("Error: Failed to capture screen shot", m_Entries[0]);
        }

        [Test]
        public void OnlyWebAddressesAreOpened()
        {
            Application.OpenURL("file:///etc/passwd");
            Application.OpenURL("javascript:alert(1)");
            Application.OpenURL("https://example.org/");
            Assert.AreEqual(3, m_Entries.Count);
            StringAssert.StartsWith("Error: OpenURL opens only http and https addresses", m_Entries[0]);
            StringAssert.StartsWith("Error: OpenURL opens only http and https addresses", m_Entries[1]);
            StringAssert.StartsWith("Warning: OpenURL: this player opens no addresses; 'https://example.org/'", m_Entries[2]);
        }

        [Test]
        public void TheLogCallbackGetsEntriesWithTheirTypes()
        {
            Debug.Log("plain");
            Debug.LogWarning("careful");
            Debug.LogError("broken");
            Debug.LogException(new InvalidOperationException("thrown"));
            CollectionAssert.AreEqual(new[] { "Log: plain", "Warning: careful", "Error: broken", "Exception: InvalidOperationException: thrown" },
                                      m_Entries);

            // Entries of another thread arrive only with a threaded callback.
            m_Entries.Clear();
            NativeApplication.LogFromNativeThread("from a worker");
            Assert.IsEmpty(m_Entries);
            Application.RegisterLogCallbackThreaded(Record);
            NativeApplication.LogFromNativeThread("from a worker");
            CollectionAssert.AreEqual(new[] { "Log: from a worker" }, m_Entries);

            Application.RegisterLogCallback(null);
            m_Entries.Clear();
            Debug.Log("unheard");
            Assert.IsEmpty(m_Entries);
        }

        [Test]
        public void AHandleWithoutAnOperationRaisesGetRef()
        {
            AsyncOperation none = new AsyncOperation();
            bool done;
            NullReferenceException e = Assert.Throws<NullReferenceException>(() => done = none.isDone);
            Assert.AreEqual("GetRef", e.Message);
            Assert.Throws<NullReferenceException>(() => none.priority = 1);
        }
    }
}
