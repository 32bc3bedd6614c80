using System;
using System.Collections.Generic;
using System.Threading;
using NUnit.Framework;
using OrbelScript.Lang;

namespace OrbelScript.Lang.Tests
{
    [TestFixture]
    public class ExpandoTests
    {
        [Test]
        public void AttributesAreSetReadAndRemovedPerObject()
        {
            object target = new object(), other = new object();
            Assert.AreEqual(3, ExpandoRegistry.SetExpandoProperty(target, "hp", 3));
            Assert.AreEqual(3, ExpandoRegistry.GetExpandoProperty(target, "hp"));
            Assert.IsNull(ExpandoRegistry.GetExpandoProperty(other, "hp"), "an object without attributes reads null");
            Assert.Throws<KeyNotFoundException>(() => ExpandoRegistry.GetExpandoProperty(target, "mp"));

            ExpandoRegistry.SetExpandoProperty(target, "hp", 4);
            Assert.AreEqual(4, ExpandoRegistry.GetExpandoProperty(target, "hp"));
            ExpandoRegistry.SetExpandoProperty(target, "hp", null);
            Assert.Throws<KeyNotFoundException>(() => ExpandoRegistry.GetExpandoProperty(target, "hp"));
            Assert.IsNotNull(ExpandoRegistry.FindExpando(target), "removing a name keeps the record");
            Assert.AreSame(ExpandoRegistry.FindExpando(target), ExpandoRegistry.GetOrCreateExpando(target));
            Assert.IsNull(ExpandoRegistry.GetExpandoProperty(null, "hp"));
        }

        [Test]
        public void IdentityNotEqualityPicksTheRecord()
        {
            string first = new string(new char[] { 'a', 'b' }), second = new string(new char[] { 'a', 'b' });
            Assert.AreEqual(first, second);
            ExpandoRegistry.SetExpandoProperty(first, "name", "first");
            ExpandoRegistry.SetExpandoProperty(second, "name", "second");
            Assert.AreEqual("first", ExpandoRegistry.GetExpandoProperty(first, "name"));
            Assert.AreEqual("second", ExpandoRegistry.GetExpandoProperty(second, "name"));
            Assert.AreNotSame(ExpandoRegistry.FindExpando(first), ExpandoRegistry.FindExpando(second));
        }

        // Objects referenced only from a finished thread's stack are surely unreachable.
        [Test]
        public void RecordsOfCollectedObjectsArePurged()
        {
            object kept = new object();
            ExpandoRegistry.SetExpandoProperty(kept, "kept", true);
            Thread maker = new Thread(delegate()
            {
                for (int i = 0; i < 10; ++i)
                    ExpandoRegistry.SetExpandoProperty(new object(), "n", i);
            });
            maker.Start();
            maker.Join();
            int withGarbage = ExpandoRegistry.ExpandoCount();
            GC.Collect();
            GC.WaitForPendingFinalizers();
            GC.Collect();
            Assert.LessOrEqual(ExpandoRegistry.ExpandoCount(), withGarbage - 10);
            Assert.AreEqual(true, ExpandoRegistry.GetExpandoProperty(kept, "kept"));
            GC.KeepAlive(kept);
        }

        [Test]
        public void ThreadsAddRecordsWithoutLosingAny()
        {
            object[][] targets = new object[4][];
            Thread[] threads = new Thread[targets.Length];
            for (int t = 0; t < threads.Length; ++t)
            {
                object[] mine = targets[t] = new object[200];
                threads[t] = new Thread(delegate()
                {
                    for (int i = 0; i < mine.Length; ++i)
                        ExpandoRegistry.SetExpandoProperty(mine[i] = new object(), "i", i);
                });
            }
            foreach (Thread thread in threads)
                thread.Start();
            foreach (Thread thread in threads)
                thread.Join();
            foreach (object[] mine in targets)
                for (int i = 0; i < mine.Length; ++i)
                    Assert.AreEqual(i, ExpandoRegistry.GetExpandoProperty(mine[i], "i"));
        }

        [Test]
        public void PredicatesAreCallableWithAnArgumentArray()
        {
            Expando record = new Expando(this);
            Assert.AreSame(this, record.Target);
            ExpandoPredicateCall call = new ExpandoPredicateCall(delegate(Expando e) { return e.Target == this; });
            Assert.AreEqual(true, call.Call(new object[] { record }));
            Assert.AreEqual(false, call.Call(new object[] { new Expando(new object()) }));
            Assert.Throws<IndexOutOfRangeException>(() => call.Call(new object[0]));
            Assert.Throws<InvalidCastException>(() => call.Call(new object[] { "not a record" }));
            Assert.IsTrue(ExpandoPredicateAdapter.Adapt(delegate(Expando e) { return e == record; })(record));
        }
    }
}
