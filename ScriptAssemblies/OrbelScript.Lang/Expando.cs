using System;
using System.Collections.Generic;
using Boo.Lang;
using Boo.Lang.Runtime;

namespace OrbelScript.Lang
{
    // The named values a script attached to one object. The object is held weakly, so its
    // attributes never keep it alive. The attribute table is not synchronised.
    public class Expando
    {
        readonly WeakReference m_Target;
        readonly Dictionary<string, object> m_Attributes = new Dictionary<string, object>();

        public Expando(object target)
        {
            m_Target = new WeakReference(target);
        }

        // Null once the object has been collected.
        public object Target
        {
            get { return m_Target.Target; }
        }

        // A name that holds no value fails with the dictionary's missing-key error.
        public object GetAttribute(string name)
        {
            return m_Attributes[name];
        }

        // A null value removes the name.
        public void SetAttribute(string name, object value)
        {
            if (value == null)
                m_Attributes.Remove(name);
            else
                m_Attributes[name] = value;
        }
    }

    public delegate bool ExpandoPredicate(Expando expando);

    // The call on an argument array that every callable of the language offers, for record tests.
    public sealed class ExpandoPredicateCall : ICallable
    {
        readonly ExpandoPredicate m_Predicate;

        public ExpandoPredicateCall(ExpandoPredicate predicate)
        {
            if (predicate == null)
                throw new ArgumentNullException("predicate");
            m_Predicate = predicate;
        }

        // Tests the first argument, coerced to a record; an empty array fails with the
        // index-out-of-range error, an argument that is no record with the invalid-cast error.
        public object Call(object[] args)
        {
            object argument = args[0];
            if (!(argument is Expando))
                argument = RuntimeServices.Coerce(argument, typeof(Expando));
            return m_Predicate((Expando)argument);
        }
    }

    // A library callable as the core library's predicate, for the list's search and removal.
    public sealed class ExpandoPredicateAdapter
    {
        readonly ExpandoPredicate m_Predicate;

        ExpandoPredicateAdapter(ExpandoPredicate predicate)
        {
            m_Predicate = predicate;
        }

        bool Invoke(Expando expando)
        {
            return m_Predicate(expando);
        }

        public static Predicate<Expando> Adapt(ExpandoPredicate predicate)
        {
            return new ExpandoPredicateAdapter(predicate).Invoke;
        }
    }

    // Every object's attributes, one record per object, found by reference identity. Every
    // operation holds the list's own lock, so the registry can be used from any thread; each
    // search first purges the records of collected objects.
    public static class ExpandoRegistry
    {
        static readonly List<Expando> s_Expandos;

        static ExpandoRegistry()
        {
            s_Expandos = new List<Expando>();
        }

        // The search for one object's record.
        sealed class TargetSearch
        {
            public object target;
        }

        sealed class SameTargetTest
        {
            public TargetSearch search;

            public bool IsSameTarget(Expando expando)
            {
                return ReferenceEquals(expando.Target, search.target);
            }
        }

        public static Expando FindExpando(object target)
        {
            TargetSearch search = new TargetSearch();
            search.target = target;
            lock (s_Expandos)
            {
                PurgeExpandos();
                SameTargetTest test = new SameTargetTest();
                test.search = search;
                return s_Expandos.Find(ExpandoPredicateAdapter.Adapt(new ExpandoPredicate(test.IsSameTarget)));
            }
        }

        public static Expando GetOrCreateExpando(object target)
        {
            lock (s_Expandos)
            {
                Expando expando = FindExpando(target);
                if (expando == null)
                {
                    expando = new Expando(target);
                    s_Expandos.Add(expando);
                }
                return expando;
            }
        }

        public static void PurgeExpandos()
        {
            lock (s_Expandos)
                s_Expandos.RemoveAll(ExpandoPredicateAdapter.Adapt(new ExpandoPredicate(IsDeadExpando)));
        }

        public static int ExpandoCount()
        {
            PurgeExpandos();
            return s_Expandos.Count;
        }

        public static bool IsDeadExpando(Expando expando)
        {
            return expando.Target == null;
        }

        // Null when the object has no attributes at all; a name it lacks fails.
        public static object GetExpandoProperty(object target, string name)
        {
            Expando expando = FindExpando(target);
            return expando == null ? null : expando.GetAttribute(name);
        }

        public static object SetExpandoProperty(object target, string name, object value)
        {
            GetOrCreateExpando(target).SetAttribute(name, value);
            return value;
        }
    }
}
