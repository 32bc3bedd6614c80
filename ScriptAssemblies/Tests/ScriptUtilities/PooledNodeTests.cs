using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace ScriptUtilities.Tests
{
    // A node of a test pool that records its updates and may release itself while updated.
    public class ProbeNode : PooledNode
    {
        public readonly string name;
        public readonly List<string> log;
        public bool releaseWhenUpdated;

        public ProbeNode(int pool, string name, List<string> log)
        {
            this.name = name;
            this.log = log;
            AttachToPool(pool);
            AddToFreeList();
        }

        public override void UpdateNode()
        {
            log.Add(name);
            if (releaseWhenUpdated)
                Release();
        }
    }

    [TestFixture]
    public class PooledNodeTests
    {
        static void Walk(int pool)
        {
            PooledNode node = PooledNode.FirstActive(pool), end = PooledNode.ActiveEnd(pool);
            while (node != end)
            {
                node.UpdateNode();
                node = node.next;
            }
        }

        static int FreeCount(int pool)
        {
            int count = 0;
            for (PooledNode node = PooledNode.FirstFree(pool); node != PooledNode.FreeEnd(pool); node = node.freeNext)
                ++count;
            return count;
        }

        [Test]
        public void PoolsAreNumberedInRegistrationOrderAndStartEmpty()
        {
            int first = PooledNode.RegisterPool(), second = PooledNode.RegisterPool(), third = PooledNode.RegisterPool();
            Assert.GreaterOrEqual(first, 0);
            Assert.AreEqual(new[] { first + 1, first + 2 }, new[] { second, third });
            foreach (int pool in new[] { first, second, third })
            {
                Assert.AreSame(PooledNode.ActiveEnd(pool), PooledNode.FirstActive(pool));
                Assert.AreSame(PooledNode.FreeEnd(pool), PooledNode.FirstFree(pool));
            }
        }

        [Test]
        public void AnEmptyPoolHandsOutNothingUnlessItGrowsAndThenTheNodeItGrew()
        {
            int pool = PooledNode.RegisterPool();
            Assert.IsNull(PooledNode.Acquire(pool), "no growth");
            Assert.AreSame(PooledNode.FreeEnd(pool), PooledNode.FirstFree(pool));
            Assert.AreSame(PooledNode.ActiveEnd(pool), PooledNode.FirstActive(pool));

            var log = new List<string>();
            int grown = 0;
            ProbeNode made = null;
            PooledNode.SetGrowCallback(pool, () => { ++grown; made = new ProbeNode(pool, "grown", log); });
            PooledNode handed = PooledNode.Acquire(pool);
            Assert.AreEqual(1, grown);
            Assert.AreSame(made, handed);
            Assert.AreSame(made, PooledNode.FirstActive(pool));
            Assert.AreEqual(0, FreeCount(pool));
        }

        [Test]
        public void AGrowthThatAddsNoNodeHandsOutNothingAndKeepsTheLists()
        {
            int pool = PooledNode.RegisterPool();
            int calls = 0;
            PooledNode.SetGrowCallback(pool, () => ++calls);
            Assert.IsNull(PooledNode.Acquire(pool));
            Assert.AreEqual(1, calls);
            Assert.AreSame(PooledNode.FreeEnd(pool), PooledNode.FirstFree(pool), "the free end stays linked");
            Assert.AreSame(PooledNode.ActiveEnd(pool), PooledNode.FirstActive(pool), "the free end is not made active");
            var log = new List<string>();
            var node = new ProbeNode(pool, "late", log);
            Assert.AreSame(node, PooledNode.Acquire(pool), "the pool still works");
        }

        [Test]
        public void AWalkVisitsInAcquisitionOrderThroughAReleaseAndReleasedNodesComeBackInReleaseOrder()
        {
            int pool = PooledNode.RegisterPool();
            var log = new List<string>();
            foreach (string name in new[] { "A", "B", "C" })
                new ProbeNode(pool, name, log);
            var a = (ProbeNode)PooledNode.Acquire(pool);
            var b = (ProbeNode)PooledNode.Acquire(pool);
            var c = (ProbeNode)PooledNode.Acquire(pool);
            Assert.IsNull(PooledNode.Acquire(pool));
            b.releaseWhenUpdated = true;
            Walk(pool);
            CollectionAssert.AreEqual(new[] { "A", "B", "C" }, log);
            log.Clear();
            Walk(pool);
            CollectionAssert.AreEqual(new[] { "A", "C" }, log, "the released node is no longer active");

            b.releaseWhenUpdated = false;
            c.Release();
            a.Release();
            Assert.AreSame(b, PooledNode.Acquire(pool));
            Assert.AreSame(c, PooledNode.Acquire(pool));
            Assert.AreSame(a, PooledNode.Acquire(pool));
            log.Clear();
            Walk(pool);
            CollectionAssert.AreEqual(new[] { "B", "C", "A" }, log);
        }

        [Test]
        public void AnUnknownPoolIdIsAnIndexFailureThatLeavesThePoolsAsTheyWere()
        {
            int pool = PooledNode.RegisterPool();
            var log = new List<string>();
            var node = new ProbeNode(pool, "kept", log);
            int unknown = pool + 1000;
            Assert.Throws<ArgumentOutOfRangeException>(() => PooledNode.Acquire(unknown));
            Assert.Throws<ArgumentOutOfRangeException>(() => PooledNode.FirstActive(-1));
            Assert.Throws<ArgumentOutOfRangeException>(() => PooledNode.SetGrowCallback(unknown, () => { }));
            Assert.Throws<ArgumentOutOfRangeException>(() => new ProbeNode(unknown, "lost", log));
            Assert.AreSame(node, PooledNode.FirstFree(pool));
            Assert.AreEqual(1, FreeCount(pool));
        }
    }
}
