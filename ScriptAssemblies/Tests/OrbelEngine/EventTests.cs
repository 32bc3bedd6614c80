using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Events;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    // Listener targets: managed objects of an engine class, each writing what it was called with
    // into a shared journal.
    class ListenerBase : Object
    {
        public readonly List<string> journal;

        public ListenerBase(List<string> journal)
        {
            this.journal = journal;
        }

        void Hidden(int value) { journal.Add("hidden " + value); }
    }

    class Listener : ListenerBase
    {
        public readonly string label;

        public Listener(string name, List<string> journal) : base(journal)
        {
            label = name;
        }

        public void Plain() { journal.Add(label); }
        public void Number(int value) { journal.Add(label + " int " + value); }
        void Fraction(float value) { journal.Add(label + " float " + value); }
        public void Text(string value) { journal.Add(label + " string " + (value ?? "null")); }
        public void Thing(Object value) { journal.Add(label + " object " + (ReferenceEquals(value, null) ? "null" : value.name)); }
        public void Place(Transform value) { journal.Add(label + " transform " + (ReferenceEquals(value, null) ? "null" : value.name)); }
        public void Wide(long value) { journal.Add(label + " long " + value); }
        public void Four(int a, string b, float c, int d) { journal.Add(label + " four " + a + b + c + d); }
        public void FourLast(int a, string b, float c, long d) { journal.Add(label + " four long"); }
        public void Three(int a, int b, int c) { journal.Add(label + " three " + a + b + c); }
        public static void Static(int value) { }
    }

    [Serializable]
    class IntEvent : OrbelEvent<int> { }

    // A listener that notes its calls and, at the first, does what it was given to its event.
    class ActingListener : Listener
    {
        public IntEvent listensTo;
        public Action<IntEvent, ActingListener> atFirstCall;

        public ActingListener(string name, List<string> journal) : base(name, journal)
        {
        }

        public void Act(int value)
        {
            journal.Add(label + " " + value);
            Action<IntEvent, ActingListener> act = atFirstCall;
            atFirstCall = null;
            if (act != null)
                act(listensTo, this);
        }
    }

    [TestFixture]
    public class InvokableCallTests
    {
        static MethodInfo Method(string name)
        {
            return typeof(Listener).GetMethod(name, BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic);
        }

        [Test]
        public void ArgumentArraysAreCheckedBeforeTheListenerRuns()
        {
            var journal = new List<string>();
            var listener = new Listener("L", journal);
            var none = new DelegateInvokableCall(listener, Method("Plain"));
            none.Invoke(null);
            none.Invoke(new object[] {1, 2, 3});
            Assert.AreEqual(new[] {"L", "L"}, journal.ToArray(), "a call without arguments ignores the array");

            journal.Clear();
            var one = new DelegateInvokableCall<string>(listener, Method("Text"));
            foreach (object[] wrong in new[] {null, new object[0], new object[] {"a", "b"}})
                Assert.Throws<ArgumentException>(() => one.Invoke(wrong));
            var error = Assert.Throws<ArgumentException>(() => one.Invoke(new object[] {5}));
            StringAssert.Contains("System.Int32", error.Message);
            StringAssert.Contains("System.String", error.Message);
            one.Invoke(new object[] {null});
            var number = new DelegateInvokableCall<int>(listener, Method("Number"));
            number.Invoke(new object[] {null});
            Assert.AreEqual(new[] {"L string null", "L int 0"}, journal.ToArray(),
                            "only well-formed arrays reach the listener; null reaches a value parameter as 0");

            var four = new DelegateInvokableCall<int, string, float, int>(listener, Method("Four"));
            Assert.Throws<ArgumentException>(() => four.Invoke(new object[] {1, "x", 2f, "not an int"}));
            four.Invoke(new object[] {1, "x", 2f, 3});
            Assert.AreEqual("L four 1x23", journal[journal.Count - 1]);
        }

        [Test]
        public void ConstructionChecksTargetMethodAndSignature()
        {
            var listener = new Listener("L", new List<string>());
            var error = Assert.Throws<ArgumentNullException>(() => new DelegateInvokableCall<int>(null, null));
            Assert.AreEqual("target", error.ParamName, "the target is checked first");
            error = Assert.Throws<ArgumentNullException>(() => new DelegateInvokableCall<int>(listener, null));
            Assert.AreEqual("function", error.ParamName);
            Assert.Throws<ArgumentException>(() => new DelegateInvokableCall<int>(listener, Method("Text")));
            Assert.Throws<ArgumentException>(() => new DelegateInvokableCall(listener, Method("Number")));

            // An action bound to a static method has no target and is still called.
            s_StaticSeen = 0;
            new DelegateInvokableCall<int>(StaticListener).Invoke(new object[] {4});
            Assert.AreEqual(4, s_StaticSeen);
        }

        static int s_StaticSeen;

        static void StaticListener(int value)
        {
            s_StaticSeen = value;
        }

        [Test]
        public void ArgumentCallsPassTheirOwnArgument()
        {
            var journal = new List<string>();
            var listener = new Listener("L", journal);
            new ArgumentInvokableCall<int>(listener, Method("Number"), 7).Invoke(null);
            new ArgumentInvokableCall<float>(listener, Method("Fraction"), 1.5f).Invoke(new object[] {1, 2});
            new ArgumentInvokableCall<string>(listener, Method("Text"), "hi").Invoke(new object[] {3});
            Assert.AreEqual(new[] {"L int 7", "L float 1.5", "L string hi"}, journal.ToArray());
        }

        [Test]
        public void CollectionRunsPersistentCallsFirstAndRereadsItsCounts()
        {
            var order = new List<string>();
            var calls = new InvokableCallCollection();
            bool added = false;
            calls.AddRuntime(new DelegateInvokableCall(() => order.Add("R1")));
            calls.AddPersistent(new DelegateInvokableCall(() => order.Add("P1")));
            calls.AddRuntime(new DelegateInvokableCall(() =>
            {
                order.Add("R2");
                if (!added)
                    calls.AddRuntime(new DelegateInvokableCall(() => order.Add("added")));
                added = true;
            }));
            calls.AddPersistent(new DelegateInvokableCall(() => order.Add("P2")));
            calls.InvokeAll(null);
            Assert.AreEqual(new[] {"P1", "P2", "R1", "R2", "added"}, order.ToArray(),
                            "a call added during the pass runs in it");
            Assert.AreEqual(5, calls.Count);

            order.Clear();
            calls.AddRuntime(new DelegateInvokableCall(() => { throw new InvalidOperationException("stop"); }));
            calls.AddRuntime(new DelegateInvokableCall(() => order.Add("after")));
            Assert.Throws<InvalidOperationException>(() => calls.InvokeAll(null));
            Assert.IsFalse(order.Contains("after"), "a listener's exception ends the pass");

            calls.ClearRuntime();
            order.Clear();
            calls.InvokeAll(null);
            Assert.AreEqual(new[] {"P1", "P2"}, order.ToArray());
            calls.ClearPersistent();
            Assert.AreEqual(0, calls.Count);
        }

        [Test]
        public void RemoveRuntimeTakesEveryMatchingRuntimeCallOnly()
        {
            var journal = new List<string>();
            var a = new Listener("A", journal);
            var b = new Listener("B", journal);
            var calls = new InvokableCallCollection();
            calls.AddPersistent(new DelegateInvokableCall(a, Method("Plain")));
            calls.AddRuntime(new DelegateInvokableCall(a, Method("Plain")));
            calls.AddRuntime(new DelegateInvokableCall(b, Method("Plain")));
            calls.AddRuntime(new DelegateInvokableCall(a.Plain));
            calls.RemoveRuntime(a, Method("Plain"));
            calls.InvokeAll(null);
            Assert.AreEqual(new[] {"A", "B"}, journal.ToArray(), "the persistent call of A stays, B's runtime call too");
        }
    }

    [TestFixture]
    public class OrbelEventTests
    {
        List<string> journal;
        Listener first;
        Listener second;

        [SetUp]
        public void MakeListeners()
        {
            journal = new List<string>();
            first = new Listener("first", journal);
            second = new Listener("second", journal);
        }

        static PersistentCall Stored(Object target, string method, int mode, bool enabled = true)
        {
            var call = new PersistentCall();
            call.SetTarget(target, method);
            call.mode = (PersistentCallMode)mode;
            call.enabled = enabled;
            return call;
        }

        [Test]
        public void StoredListenersThatResolveRunBeforeRuntimeListeners()
        {
            var intEvent = new IntEvent();
            intEvent.persistentCalls.Append(Stored(first, "Number", 0));
            intEvent.persistentCalls.Append(Stored(second, "Number", 0, false));
            intEvent.persistentCalls.Append(Stored(second, "Number", 7));
            intEvent.AddListener(second.Number);
            intEvent.Subscribe(first.Number);
            intEvent.OnAfterDeserialize();
            intEvent.Invoke(3);
            Assert.AreEqual(new[] {"first int 3", "second int 3", "first int 3"}, journal.ToArray());

            // Each read of the stored listeners builds their calls from empty; runtime calls stay.
            journal.Clear();
            intEvent.OnAfterDeserialize();
            intEvent.RebuildPersistentCalls();
            intEvent.OnAfterDeserialize();
            intEvent.Invoke(4);
            Assert.AreEqual(new[] {"first int 4", "second int 4", "first int 4"}, journal.ToArray());

            journal.Clear();
            intEvent.DisablePersistentCall(0);
            intEvent.EnablePersistentCall(1);
            intEvent.EnablePersistentCall(9);
            intEvent.RemoveAllRuntimeCalls();
            intEvent.Invoke(5);
            Assert.AreEqual(new[] {"second int 5"}, journal.ToArray());
            Assert.AreEqual(typeof(IntEvent).AssemblyQualifiedName, intEvent.typeName);
        }

        [Test]
        public void EachModeFindsItsSignatureAndPassesItsArgument()
        {
            var transform = new GameObject("Where").transform;
            var cases = new[]
            {
                new {mode = 0, method = "Number", expected = "first int 11"},
                new {mode = 1, method = "Plain", expected = "first"},
                new {mode = 2, method = "Place", expected = "first transform Where"},
                new {mode = 3, method = "Number", expected = "first int 42"},
                new {mode = 4, method = "Fraction", expected = "first float 0.25"},
                new {mode = 5, method = "Text", expected = "first string words"},
                // Listeners with no fitting signature, modes outside 0-5, a missing method or target.
                new {mode = 3, method = "Text", expected = ""},
                new {mode = 3, method = "Wide", expected = ""},
                new {mode = 0, method = "Plain", expected = ""},
                new {mode = 6, method = "Number", expected = ""},
                new {mode = -1, method = "Plain", expected = ""},
                new {mode = 1, method = "Missing", expected = ""},
                new {mode = 1, method = "", expected = ""},
            };
            foreach (var c in cases)
            {
                journal.Clear();
                var intEvent = new IntEvent();
                PersistentCallList list = intEvent.persistentCalls;
                list.AppendNew();
                switch (c.mode)
                {
                case 2: list.SetObjectCall(0, first, transform, c.method); break;
                case 3: list.SetIntCall(0, first, 42, c.method); break;
                case 4: list.SetFloatCall(0, first, 0.25f, c.method); break;
                case 5: list.SetStringCall(0, first, "words", c.method); break;
                default: list.GetCall(0).SetTarget(first, c.method); list.GetCall(0).mode = (PersistentCallMode)c.mode; break;
                }
                list.AppendNew();
                list.SetNoArgumentCall(1, null, "Plain");
                intEvent.OnAfterDeserialize();
                intEvent.Invoke(11);
                Assert.AreEqual(c.expected, string.Join("|", journal.ToArray()), "mode " + c.mode + " " + c.method);
            }
            Assert.AreEqual("OrbelEngine.Transform, OrbelEngine", TypeAndAssembly(new PersistentCallArguments {objectArgument = transform}));
            Assert.AreEqual("", new PersistentCallArguments {objectArgument = null}.objectArgumentTypeName);
        }

        static string TypeAndAssembly(PersistentCallArguments arguments)
        {
            string[] parts = arguments.objectArgumentTypeName.Split(',');
            return parts[0] + "," + parts[1];
        }

        [Test]
        public void ObjectArgumentTypesResolveOnlyToLoadedEngineClasses()
        {
            var gameObject = new GameObject("Thing");
            string transformName = typeof(Transform).AssemblyQualifiedName;
            var cases = new[]
            {
                // The stored name, the listener, and what it receives.
                new {typeName = transformName, method = "Place", argument = (Object)gameObject.transform, expected = "first transform Thing"},
                new {typeName = transformName, method = "Place", argument = (Object)gameObject, expected = "first transform null"},
                new {typeName = "OrbelEngine.Transform", method = "Place", argument = (Object)gameObject.transform, expected = "first transform Thing"},
                new {typeName = "Gone.Type, Gone", method = "Thing", argument = (Object)gameObject, expected = "first object Thing"},
                new {typeName = "System.String, mscorlib", method = "Thing", argument = (Object)gameObject, expected = "first object Thing"},
                new {typeName = "OrbelEngine.Transform, SomeOtherAssembly", method = "Thing", argument = (Object)gameObject, expected = "first object Thing"},
                new {typeName = "System.Collections.Generic.List`1[[OrbelEngine.Transform, Elsewhere]], mscorlib", method = "Thing",
                     argument = (Object)gameObject, expected = "first object Thing"},
                new {typeName = "", method = "Thing", argument = (Object)null, expected = "first object null"},
            };
            int assemblies = AppDomain.CurrentDomain.GetAssemblies().Length;
            foreach (var c in cases)
            {
                journal.Clear();
                var intEvent = new IntEvent();
                intEvent.persistentCalls.AppendNew();
                intEvent.persistentCalls.SetObjectCall(0, first, c.argument, c.method);
                typeof(PersistentCallArguments)
                    .GetField("m_ObjectArgumentTypeName", BindingFlags.Instance | BindingFlags.NonPublic)
                    .SetValue(intEvent.persistentCalls.GetCall(0).arguments, c.typeName);
                intEvent.RebuildPersistentCalls();
                intEvent.Invoke(0);
                Assert.AreEqual(c.expected, string.Join("|", journal.ToArray()), c.typeName + " " + c.method);
            }
            Assert.AreEqual(assemblies, AppDomain.CurrentDomain.GetAssemblies().Length, "no assembly was loaded");
        }

        [Test]
        public void ListenerMethodsAreInstanceMethodsUpTheClassChain()
        {
            Assert.AreEqual("Hidden", BaseOrbelEvent.FindListenerMethod(first, "Hidden", new[] {typeof(int)}).Name);
            Assert.IsNull(BaseOrbelEvent.FindListenerMethod(first, "Static", new[] {typeof(int)}));
            Assert.IsNull(BaseOrbelEvent.FindListenerMethod(null, "Plain", Type.EmptyTypes));
            Assert.IsNull(BaseOrbelEvent.FindListenerMethod(first, "Number", new[] {typeof(string)}));

            var intEvent = new IntEvent();
            intEvent.persistentCalls.Append(Stored(first, "Hidden", 0));
            intEvent.OnAfterDeserialize();
            intEvent.Invoke(2);
            Assert.AreEqual(new[] {"hidden 2"}, journal.ToArray());

            // The exact lookup refuses a method that differs in one parameter's type.
            var four = new OrbelEvent<int, string, float, int>();
            Assert.AreEqual("Four", four.FindMethod("Four", first).Name);
            Assert.IsNull(new OrbelEvent<int, string, float, int>().FindMethod("FourLast", first));
            Assert.IsNull(new OrbelEvent<int, string, float, long>().FindMethod("Four", first));
            Assert.IsNull(new OrbelEvent<int>().FindMethod("Wide", first), "widening is not an exact match");
            Assert.IsNotNull(new OrbelEvent<int>().FindEventMethod("Wide", first), "the event lookup uses the default binder");
        }

        [Test]
        public void ListenersAddedTwiceAreRemovedTogether()
        {
            var intEvent = new OrbelEvent<int>();
            intEvent.AddListener(first.Number);
            intEvent.AddListener(second.Number);
            intEvent.Subscribe(first.Number);
            intEvent.RemoveListener(first.Number);
            intEvent.Invoke(1);
            Assert.AreEqual(new[] {"second int 1"}, journal.ToArray());
            intEvent.Subscribe(first.Number);
            intEvent.Subscribe(first.Number);
            intEvent.Unsubscribe(first.Number);
            journal.Clear();
            intEvent.Invoke(2);
            Assert.AreEqual(new[] {"second int 2"}, journal.ToArray());
        }

        [Test]
        public void EventsOfEachArityPassTheirArguments()
        {
            var none = new OrbelEvent();
            none.Invoke();
            none.AddListener(first.Plain);
            none.Invoke();
            new OrbelEvent<int, int>().Invoke(1, 2);
            var three = new OrbelEvent<int, int, int>();
            three.AddListener(second.Three);
            three.Invoke(1, 2, 3);
            var four = new OrbelEvent<int, string, float, int>();
            four.persistentCalls.Append(Stored(first, "Four", 0));
            four.OnAfterDeserialize();
            four.AddListener(second.Four);
            four.Invoke(4, "-", 0.5f, 6);
            Assert.AreEqual(new[] {"first", "second three 123", "first four 4-0.56", "second four 4-0.56"}, journal.ToArray());
            StringAssert.EndsWith(" " + typeof(OrbelEvent<int>).FullName, new OrbelEvent<int>().ToString());
        }

        [Test]
        public void ANestedInvokeOverwritesTheSharedArguments()
        {
            var intEvent = new OrbelEvent<int>();
            var seen = new List<int>();
            intEvent.AddListener(v =>
            {
                seen.Add(v);
                if (v == 1)
                    intEvent.Invoke(2);
            });
            intEvent.AddListener(v => seen.Add(v));
            intEvent.Invoke(1);
            Assert.AreEqual(new[] {1, 2, 2, 2}, seen.ToArray(), "the outer pass's later listeners see the inner argument");
        }

        // A call that reads the event's argument array itself, as a call of another type does.
        class ArrayReadingCall : BaseInvokableCall
        {
            readonly List<string> m_Seen;
            public ArrayReadingCall(List<string> seen) { m_Seen = seen; }
            public override void Invoke(object[] args) { m_Seen.Add("array " + args[0]); }
            public override bool Matches(object targetObj, System.Reflection.MethodInfo method) { return false; }
        }

        [Test]
        public void ListenersOfTheEventsTypeAndArrayReadersSeeTheSameLatestArgument()
        {
            var intEvent = new OrbelEvent<int>();
            var seen = new List<string>();
            intEvent.AddListener(v =>
            {
                seen.Add("first " + v);
                if (v == 1)
                    intEvent.Invoke(2);
            });
            intEvent.AddCall(new ArrayReadingCall(seen));
            intEvent.AddListener(v => seen.Add("last " + v));
            intEvent.Invoke(1);
            intEvent.Invoke(3);
            Assert.AreEqual(new[] {"first 1", "first 2", "array 2", "last 2", "array 2", "last 2", "first 3", "array 3", "last 3"},
                            seen.ToArray());
        }

        // Events of more arguments call listeners of their own type unboxed; a call added, removed or
        // given another delegate, during a pass or between passes, is called as it is now.
        [Test]
        public void TypedListenersOfEveryArityFollowChangesToTheCalls()
        {
            var seen = new List<string>();
            var pair = new OrbelEvent<int, string>();
            EventAction<int, string> original = (v, s) => seen.Add("a" + v + s);
            var changed = new DelegateInvokableCall<int, string>(original);
            pair.AddCall(changed);
            pair.AddCall(new ArrayReadingCall(seen));
            pair.AddListener((v, s) =>
            {
                seen.Add("b" + v + s);
                if (v != 1)
                    return;
                pair.AddListener((w, t) => seen.Add("added" + w + t));
                pair.Invoke(2, "y");
            });
            pair.Invoke(1, "x");
            Assert.AreEqual(new[] {"a1x", "array 1", "b1x", "a2y", "array 2", "b2y", "added2y", "added2y"}, seen.ToArray(),
                            "the call added in the pass runs in it and in the nested pass, each seeing the latest values");

            seen.Clear();
            EventAction<int, string> extra = (v, s) => seen.Add("c" + v + s);
            changed.Delegate -= original;
            changed.Delegate += extra;
            pair.Invoke(3, "z");
            changed.Delegate -= extra;
            pair.Invoke(4, "w");
            Assert.AreEqual(new[] {"c3z", "array 3", "b3z", "added3z", "array 4", "b4w", "added4w"}, seen.ToArray(),
                            "a call's delegate changed between invokes, then taken");

            seen.Clear();
            var four = new OrbelEvent<int, float, bool, string>();
            four.AddListener((a, b, c, d) =>
            {
                seen.Add("four " + a + b + c + d);
                four.RemoveAllRuntimeCalls();
            });
            four.AddListener((a, b, c, d) => seen.Add("removed before its turn"));
            four.Invoke(4, 0.5f, true, "w");
            four.Invoke(5, 0.5f, true, "w");
            Assert.AreEqual(new[] {"four 40.5Truew"}, seen.ToArray());
        }

        // A listener that changes the calls during a pass, a stored one or a run-time one: the pass
        // goes on after the listener's place in its list as the lists stand now, as a walk by index
        // over the stored calls, then the run-time ones, does.
        [Test]
        public void APassChangedByAListenerGoesOnFromItsPlace()
        {
            Action<IntEvent, ActingListener> none = null;
            Action<IntEvent, ActingListener> addRuntime = (e, self) => e.AddListener(v => journal.Add("D " + v));
            Action<IntEvent, ActingListener> appendStored = (e, self) =>
            {
                e.persistentCalls.Append(Stored(second, "Number", 0));
                e.RebuildPersistentCalls();
            };
            var cases = new[]
            {
                new {name = "a stored listener adds a run-time one", stored = addRuntime, runtime = none,
                     expected = new[] {"first int 1", "S 1", "A 1", "B 1", "C 1", "D 1"}},
                new {name = "the last stored listener appends one", stored = appendStored, runtime = none,
                     expected = new[] {"first int 1", "S 1", "second int 1", "A 1", "B 1", "C 1"}},
                new {name = "a run-time listener removes itself, the next takes its place", stored = none,
                     runtime = (Action<IntEvent, ActingListener>)((e, self) => e.RemoveListener(self.Act)),
                     expected = new[] {"first int 1", "S 1", "A 1", "C 1"}},
                new {name = "a run-time listener removes them all", stored = none,
                     runtime = (Action<IntEvent, ActingListener>)((e, self) => e.RemoveAllRuntimeCalls()),
                     expected = new[] {"first int 1", "S 1", "A 1"}},
                new {name = "a run-time listener appends a stored one, then invokes inside", stored = none,
                     runtime = (Action<IntEvent, ActingListener>)((e, self) => { appendStored(e, self); e.Invoke(2); }),
                     expected = new[] {"first int 1", "S 1", "A 1", "first int 2", "S 2", "second int 2", "A 2", "B 2", "C 2", "B 2", "C 2"}},
            };
            foreach (var c in cases)
            {
                journal.Clear();
                var intEvent = new IntEvent();
                var s = new ActingListener("S", journal) {listensTo = intEvent, atFirstCall = c.stored};
                var a = new ActingListener("A", journal) {listensTo = intEvent, atFirstCall = c.runtime};
                intEvent.persistentCalls.Append(Stored(first, "Number", 0));
                intEvent.persistentCalls.Append(Stored(s, "Act", 0));
                intEvent.OnAfterDeserialize();
                intEvent.AddListener(a.Act);
                intEvent.AddListener(v => journal.Add("B " + v));
                intEvent.AddListener(v => journal.Add("C " + v));
                intEvent.Invoke(1);
                Assert.AreEqual(c.expected, journal.ToArray(), c.name);
            }
        }

        [Test]
        public void StoredListenersAreListedEditedAndMatched()
        {
            var a = new GameObject("A");
            var b = new GameObject("B");
            var intEvent = new IntEvent();
            PersistentCallList list = intEvent.persistentCalls;
            for (int i = 0; i < 4; i++)
                list.AppendNew();
            list.SetEventCall(0, a, "Go");
            list.SetNoArgumentCall(1, b, "Go");
            list.SetIntCall(2, a, 3, "Go");
            list.SetStringCall(3, a, "x", "Other");
            Assert.AreEqual(4, intEvent.PersistentCount);
            Assert.AreSame(b, intEvent.PersistentTargetAt(1));
            Assert.AreEqual("Other", intEvent.PersistentMethodNameAt(3));
            Assert.AreEqual(PersistentCallMode.IntArgument, list.GetCall(2).mode);
            Assert.AreEqual(3, list.GetCall(2).arguments.intArgument);
            foreach (int index in new[] {-1, 4})
            {
                Assert.Throws<ArgumentOutOfRangeException>(() => intEvent.PersistentMethodNameAt(index));
                Assert.Throws<ArgumentOutOfRangeException>(() => intEvent.PersistentTargetAt(index));
                Assert.Throws<ArgumentOutOfRangeException>(() => list.GetCall(index));
            }

            list.ClearCall(1);
            Assert.IsNull((object)list.GetCall(1).target);
            Assert.AreEqual("", list.GetCall(1).methodName);
            Assert.AreEqual(PersistentCallMode.NoArgument, list.GetCall(1).mode, "clearing keeps the mode");
            list.RemoveMatching(a, "Go");
            Assert.AreEqual(2, list.Count);
            Assert.AreEqual("Other", list.GetCall(1).methodName);
            list.Clear();
            Assert.AreEqual(0, intEvent.PersistentCount);
        }
    }

    [TestFixture]
    public class ValueHolderTests
    {
        [Test]
        public void HoldersCompareByTheirValues()
        {
            var cases = new[]
            {
                new {a = new ValueHolder(null), b = (object)new ValueHolder(null), equal = true},
                new {a = new ValueHolder(null), b = (object)new ValueHolder(1), equal = false},
                new {a = new ValueHolder(null), b = (object)null, equal = false},
                new {a = new ValueHolder("same"), b = (object)new ValueHolder("sa" + "me".ToString()), equal = true},
                new {a = new ValueHolder(3), b = (object)new ValueHolder(3), equal = true},
                new {a = new ValueHolder(3), b = (object)3, equal = false},
                new {a = new ValueHolder(3), b = (object)new ValueHolder(4), equal = false},
            };
            foreach (var c in cases)
                Assert.AreEqual(c.equal, c.a.Equals(c.b), c.a.Value + " / " + c.b);
            Assert.AreEqual("text".GetHashCode(), new ValueHolder("text").GetHashCode());
            var empty = new ValueHolder(null);
            Assert.AreEqual(System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(empty), empty.GetHashCode());
            Assert.AreEqual(5, new ValueHolder(5).Value);
        }
    }
}
