using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrbelEngineInternal;

namespace OrbelEngine.Tests
{
    class WalkMarker { }

    class WalkHolder
    {
        public object held;
        public WalkHolder(object held) { this.held = held; }
    }

    class IntsAndEnumsOnly : WalkMarker
    {
        public int count = 1;
        public DayOfWeek day = DayOfWeek.Friday;
    }

    class WalkFlagged { }

    class FlaggedByTheEngine { }

    struct WalkSlot
    {
        public WalkMarker marker;
        public int index;
    }

    static class WalkStatics
    {
        public static WalkMarker first;
        public static object second;
        public static WalkSlot[] slots;
        public static IntsAndEnumsOnly plain;
        public static object flagged;
        public const string Constant = "never followed";

        public static void Clear()
        {
            first = null;
            second = null;
            slots = null;
            plain = null;
            flagged = null;
        }
    }

    [TestFixture]
    public class LivenessWalkTests
    {
        List<object> m_Reported;
        List<bool> m_Flagged;
        List<int> m_Batches;
        LivenessWalk m_Walk;

        [SetUp]
        public void NewWalk()
        {
            WalkStatics.Clear();
            m_Reported = new List<object>();
            m_Flagged = new List<bool>();
            m_Batches = new List<int>();
            m_Walk = new LivenessWalk(typeof(WalkMarker), 10, Collect);
        }

        [TearDown]
        public void ClearStatics()
        {
            WalkStatics.Clear();
        }

        void Collect(object[] entries, ulong flagged, int count)
        {
            m_Batches.Add(count);
            for (int i = 0; i < count; i++)
            {
                m_Reported.Add(entries[i]);
                m_Flagged.Add(((flagged >> i) & 1) != 0);
            }
        }

        void WalkStaticsOfThisAssembly()
        {
            m_Walk.FromStatics(new[] { typeof(LivenessWalkTests).Assembly });
        }

        int TimesReported(object o)
        {
            int times = 0;
            foreach (object reported in m_Reported)
                if (ReferenceEquals(reported, o))
                    times++;
            return times;
        }

        [Test]
        public void AnObjectHeldByTwoStaticsIsReportedOnceAndNeverAgain()
        {
            WalkMarker shared = new WalkMarker();
            WalkStatics.first = shared;
            WalkStatics.second = new WalkHolder(new WalkHolder(shared));
            WalkMarker unreferenced = new WalkMarker();
            WalkStaticsOfThisAssembly();
            Assert.AreEqual(1, TimesReported(shared));
            Assert.AreEqual(0, TimesReported(unreferenced), "nothing holds it");
            Assert.AreEqual(1, m_Reported.Count, "holders are no markers");

            m_Reported.Clear();
            m_Walk.FromRoot(WalkStatics.second);
            Assert.AreEqual(0, m_Reported.Count, "a second walk reaching only visited objects reports nothing");

            WalkMarker fresh = new WalkMarker();
            m_Walk.FromRoot(new WalkHolder(fresh));
            Assert.AreEqual(1, TimesReported(fresh));
            m_Reported.Clear();
            m_Walk.FromRoot(fresh);
            Assert.AreEqual(0, m_Reported.Count, "a root is not reported by its own walk");
        }

        [Test]
        public void ArraysOfStructuresAreFollowedElementByElementInBatchesOf64()
        {
            WalkStatics.slots = new WalkSlot[200];
            for (int i = 0; i < 200; i++)
                WalkStatics.slots[i] = new WalkSlot { marker = new WalkMarker(), index = i };
            WalkStatics.slots[7].marker = WalkStatics.slots[6].marker;
            WalkStaticsOfThisAssembly();
            Assert.AreEqual(199, m_Reported.Count);
            CollectionAssert.AreEqual(new[] { 64, 64, 64, 7 }, m_Batches);
            foreach (WalkSlot slot in WalkStatics.slots)
                Assert.AreEqual(1, TimesReported(slot.marker));
        }

        [Test]
        public void ObjectsWithoutReferencesAreReportedWhenTheyMatchAndFlaggedClassesAlways()
        {
            WalkStatics.plain = new IntsAndEnumsOnly();
            WalkFlagged flagged = new WalkFlagged();
            LivenessWalk.RegisterClass(flagged);
            WalkStatics.flagged = new WalkHolder(flagged);
            WalkStatics.second = new WalkHolder("a string is never reported");
            WalkStaticsOfThisAssembly();
            Assert.AreEqual(2, m_Reported.Count);
            int plain = m_Reported.IndexOf(WalkStatics.plain);
            int flaggedAt = m_Reported.IndexOf(flagged);
            Assert.IsTrue(plain >= 0 && !m_Flagged[plain], "a matching object without references is recorded");
            Assert.IsTrue(flaggedAt >= 0 && m_Flagged[flaggedAt], "a registered class is reported with its flag");
        }

        [Test]
        public void TheEnginesRegistrationFlagsTheClassOfTheObjectItIsGiven()
        {
            NativeResources.RegisterForAssetCollection(new FlaggedByTheEngine());
            FlaggedByTheEngine held = new FlaggedByTheEngine();
            WalkStatics.flagged = new WalkHolder(held);
            WalkStaticsOfThisAssembly();
            int at = m_Reported.IndexOf(held);
            Assert.IsTrue(at >= 0 && m_Flagged[at], "reported flagged though no marker");
        }

        [Test]
        public void ANullFilterReportsEveryReachedObject()
        {
            List<object> all = new List<object>();
            LivenessWalk walk = new LivenessWalk(null, 0, (entries, flagged, count) =>
            {
                for (int i = 0; i < count; i++)
                    all.Add(entries[i]);
            });
            WalkHolder inner = new WalkHolder(null);
            walk.FromRoot(new WalkHolder(new object[] { inner, 3, "text" }));
            Assert.AreEqual(3, all.Count, "the array, the holder and the boxed number");
            Assert.IsTrue(all.Contains(inner));
        }
    }
}
