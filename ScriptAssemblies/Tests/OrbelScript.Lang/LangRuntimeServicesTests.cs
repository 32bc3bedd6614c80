using System;
using System.Collections;
using System.Collections.Generic;
using Boo.Lang.Runtime;
using NUnit.Framework;
using OrbelScript.Lang;

namespace OrbelScript.Lang.Tests
{
    struct Point
    {
        public int x;
    }

    class Holder
    {
        public Point Position { get; set; }
        public int count = 0;
    }

    // Indexed by text, so a write-back to it goes through its indexer rather than a list.
    class Table
    {
        public readonly Dictionary<string, object> values = new Dictionary<string, object>();
        public object this[string key]
        {
            get { return values[key]; }
            set { values[key] = value; }
        }
    }

    class Routines
    {
        public readonly List<object> started = new List<object>();
        public object StartCoroutine(IEnumerator routine) { started.Add(routine); return "started"; }
        public object StartCoroutine(string name) { return "by name"; }
    }

    class Walker : Routines
    {
        public IEnumerator Walk(int steps) { for (int i = 0; i < steps; ++i) yield return i; }
        public static IEnumerator Static() { yield break; }
        public int Number() { return 7; }
    }

    [TestFixture]
    public class LangRuntimeServicesTests
    {
        static List<object> RunLoop(object value, Func<object, object> replace)
        {
            List<object> seen = new List<object>();
            IEnumerator loop = LangRuntimeServices.GetEnumerator(value);
            while (loop.MoveNext())
            {
                seen.Add(loop.Current);
                if (replace != null)
                    LangRuntimeServices.SetEnumeratorCurrent(loop, replace(loop.Current));
            }
            return seen;
        }

        [Test]
        public void LoopsOverValueArraysAndLangArraysWriteBack()
        {
            int[] numbers = { 1, 2, 3 };
            Assert.IsInstanceOf<ListIndexEnumerator>(LangRuntimeServices.GetEnumerator(numbers));
            RunLoop(numbers, delegate(object v) { return (int)v * 10; });
            CollectionAssert.AreEqual(new int[] { 10, 20, 30 }, numbers);

            LangArray array = new LangArray(new object[] { 1, "two" });
            RunLoop(array, delegate(object v) { return "[" + v + "]"; });
            Assert.AreEqual("[1],[two]", array.ToString());

            // A list of objects is run by its own enumerator, on which the write-back does nothing.
            List<object> objects = new List<object> { "a", "b" };
            Assert.IsNotInstanceOf<ListIndexEnumerator>(LangRuntimeServices.GetEnumerator(objects));
            RunLoop(objects, delegate(object v) { return "x"; });
            CollectionAssert.AreEqual(new object[] { "a", "b" }, objects);
            string[] texts = { "a" };
            RunLoop(texts, delegate(object v) { return "x"; });
            Assert.AreEqual("a", texts[0], "an array of references is not written back");

            Assert.IsEmpty(RunLoop(null, null));
            Assert.Throws<ArgumentNullException>(() => LangRuntimeServices.SetEnumeratorCurrent(null, 1));
        }

        [Test]
        public void LoopsOverOtherValues()
        {
            IEnumerator walk = new Walker().Walk(2);
            Assert.AreSame(walk, LangRuntimeServices.GetEnumerator(walk));
            CollectionAssert.AreEqual(new object[] { 'h', 'i' }, RunLoop("hi", null));
            Assert.Throws<RuntimeException>(() => LangRuntimeServices.GetEnumerator(5));
            Assert.IsTrue(LangRuntimeServices.IsValueTypeArray(new Point[1]));
            Assert.IsFalse(LangRuntimeServices.IsValueTypeArray(new object[1]));
            Assert.IsFalse(LangRuntimeServices.IsValueTypeArray(5));
        }

        [Test]
        public void AnIndexLoopVisitsElementsAddedDuringIt()
        {
            ArrayList list = new ArrayList { 1, 2 };
            ListIndexEnumerator loop = new ListIndexEnumerator(list);
            List<object> seen = new List<object>();
            while (loop.MoveNext())
            {
                seen.Add(loop.Current);
                if (seen.Count == 1)
                    list.Add(3);
            }
            CollectionAssert.AreEqual(new object[] { 1, 2, 3 }, seen);
            loop.Reset();
            Assert.IsTrue(loop.MoveNext());
            Assert.AreEqual(1, loop.Current);
        }

        [Test]
        public void MissingPropertiesOfReferenceObjectsAreAttributes()
        {
            Holder holder = new Holder();
            Assert.AreEqual(5, LangRuntimeServices.SetProperty(holder, "count", 5));
            Assert.AreEqual(5, holder.count, "a real member is set, not an attribute");
            Assert.AreEqual(5, LangRuntimeServices.GetProperty(holder, "count"));
            Assert.AreEqual("fast", LangRuntimeServices.SetProperty(holder, "speed", "fast"));
            Assert.AreEqual("fast", LangRuntimeServices.GetProperty(holder, "speed"));
            Assert.AreEqual("fast", ExpandoRegistry.GetExpandoProperty(holder, "speed"));
            Assert.IsNull(LangRuntimeServices.GetProperty(new Holder(), "speed"));

            Point point = new Point();
            Assert.Throws<MissingMemberException>(() => LangRuntimeServices.GetProperty(point, "speed"));
            Assert.Throws<MissingMemberException>(() => LangRuntimeServices.SetProperty(point, "speed", 1));
            Assert.Throws<NullReferenceException>(() => LangRuntimeServices.GetProperty(null, "speed"));
            Assert.Throws<NullReferenceException>(() => LangRuntimeServices.InvokeMember(null, "Walk", new object[0], null));
        }

        [Test]
        public void TheLanguagesExtensionsAreFoundByLateBinding()
        {
            Assert.AreEqual(3, LangRuntimeServices.GetProperty("abc", "length"));
            Assert.AreEqual(2, LangRuntimeServices.GetProperty(new Point[2], "length"));
            Assert.AreEqual(3, LangRuntimeServices.GetProperty("abc", "Length"), "the type's own member");
        }

        [Test]
        public void EnumeratorsOfInstanceMethodsStartAsCoroutines()
        {
            Walker walker = new Walker();
            Assert.AreEqual("started", LangRuntimeServices.InvokeMember(walker, "Walk", new object[] { 2 }, typeof(Routines)));
            Assert.AreEqual(1, walker.started.Count);
            Assert.IsInstanceOf<IEnumerator>(walker.started[0]);

            // Not a subclass of the given type, a static method, a result that is no enumerator:
            // the result itself.
            Assert.IsInstanceOf<IEnumerator>(LangRuntimeServices.InvokeMember(walker, "Walk", new object[] { 2 }, typeof(Walker)));
            Assert.IsInstanceOf<IEnumerator>(LangRuntimeServices.InvokeMember(walker, "Static", new object[0], typeof(Routines)));
            Assert.AreEqual(7, LangRuntimeServices.InvokeMember(walker, "Number", new object[0], typeof(Routines)));
            Assert.AreEqual(1, walker.started.Count);
        }

        [Test]
        public void WriteBacksStopAtTheFirstReferenceValue()
        {
            Holder holder = new Holder();
            int[] numbers = { 0, 0 };
            Table table = new Table();
            LangRuntimeServices.RunWriteBacks(new WriteBackStep[] {
                new PropertyWriteBack(holder, "Position", new Point { x = 4 }),
                new IndexWriteBack(numbers, 1L, 9),
                new IndexWriteBack(table, "key", 2),
            });
            Assert.AreEqual(4, holder.Position.x);
            CollectionAssert.AreEqual(new int[] { 0, 9 }, numbers);
            Assert.AreEqual(2, table["key"]);

            int[] untouched = { 0 };
            LangRuntimeServices.RunWriteBacks(new WriteBackStep[] {
                new IndexWriteBack(untouched, 0, 1),
                new PropertyWriteBack(holder, "Position", "a reference"),
                new IndexWriteBack(untouched, 0, 2),
            });
            Assert.AreEqual(1, untouched[0], "the chain stops at the reference value");
            Assert.IsFalse(new IndexWriteBack(untouched, 0, null).Apply());
        }

        [Test]
        public void TypeOfAValue()
        {
            Assert.AreEqual(typeof(int), LangRuntimeServices.GetTypeOf(1));
            Assert.IsNull(LangRuntimeServices.GetTypeOf(null));
        }
    }
}
