using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;

namespace OrbelEngineInternal
{
    // Finds the managed objects that scripts still reach, for the collection of unused assets:
    // from the static fields of every loaded class (the core library's excepted) and from given
    // roots, it follows reference fields, embedded structures and array elements, visiting each
    // object once (by identity), and reports each newly reached object of the filter class, or of
    // a class registered with RegisterClass (flagged), in batches of 64. It runs on the main
    // thread between frames while no script runs; the walker allocates only its own lists.
    public sealed partial class LivenessWalk
    {
        public const int BatchSize = 64;

        // Receives one batch: entries [0, count), bit i of flagged set when entry i is of a
        // registered class.
        public delegate void ReportBatch(object[] entries, ulong flagged, int count);

        // Per class: the instance fields to follow, base classes included; null when none.
        sealed class Layout
        {
            public FieldInfo[] references;
            public FieldInfo[] embedded;
            public bool HasFields { get { return references != null || embedded != null; } }
        }

        sealed class IdentityComparer : IEqualityComparer<object>
        {
            public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
            public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
        }

        static readonly Dictionary<Type, Layout> s_Layouts = new Dictionary<Type, Layout>();
        static readonly HashSet<Type> s_FlaggedClasses = new HashSet<Type>();
        const BindingFlags kInstanceFields = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly;
        const BindingFlags kStaticFields = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly;

        readonly Type m_Filter;
        readonly ReportBatch m_Report;
        readonly HashSet<object> m_Visited;
        readonly List<object> m_VisitedList;
        readonly Stack<object> m_Work;
        readonly object[] m_Batch = new object[BatchSize];
        int m_FirstNew;

        // The expected count is raised to at least 1000; a null filter reports every object.
        public LivenessWalk(Type filter, int expectedCount, ReportBatch report)
        {
            if (expectedCount < 1000)
                expectedCount = 1000;
            m_Filter = filter;
            m_Report = report;
            m_Visited = new HashSet<object>(new IdentityComparer());
            m_VisitedList = new List<object>(expectedCount * 4);
            m_Work = new Stack<object>(expectedCount);
        }

        // Objects of the instance's class are always reported, flagged.
        public static void RegisterClass(object instance)
        {
            if (instance != null)
                s_FlaggedClasses.Add(instance.GetType());
        }

        // Walks from the static fields of every class of the script images, then reports: the
        // loaded assemblies outside the system's assembly cache (the core library and the other
        // class libraries are there).
        public void FromStatics()
        {
            List<Assembly> scripts = new List<Assembly>();
            foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
                if (!assembly.GlobalAssemblyCache)
                    scripts.Add(assembly);
            FromStatics(scripts.ToArray());
        }

        public void FromStatics(Assembly[] assemblies)
        {
            m_FirstNew = m_VisitedList.Count;
            m_Work.Clear();
            Assembly core = typeof(object).Assembly;
            foreach (Assembly assembly in assemblies)
            {
                if (assembly == core || assembly.IsDynamic)
                    continue;
                Type[] types;
                try
                {
                    types = assembly.GetTypes();
                }
                catch (ReflectionTypeLoadException e)
                {
                    types = e.Types;
                }
                foreach (Type type in types)
                    if (type != null && type != typeof(LivenessWalk) && !type.ContainsGenericParameters)
                        ScanStatics(type);
            }
            Drain();
            Report();
        }

        // Walks from one object, which is scanned but neither recorded nor reported itself.
        public void FromRoot(object root)
        {
            m_FirstNew = m_VisitedList.Count;
            m_Work.Clear();
            if (root != null)
                m_Work.Push(root);
            Drain();
            Report();
        }

        void ScanStatics(Type type)
        {
            FieldInfo[] fields;
            try
            {
                fields = type.GetFields(kStaticFields);
            }
            catch (Exception)
            {
                return;
            }
            foreach (FieldInfo field in fields)
            {
                if (!IsFollowed(field) || IsPerThreadOrContext(field))
                    continue;
                object value;
                try
                {
                    value = field.GetValue(null);
                }
                catch (Exception)
                {
                    // A class whose initialiser fails has no statics to walk.
                    return;
                }
                if (field.FieldType.IsValueType)
                    ScanEmbedded(value);
                else
                    AddObject(value);
            }
        }

        static bool IsPerThreadOrContext(FieldInfo field)
        {
            return field.IsDefined(typeof(ThreadStaticAttribute), false) || field.IsDefined(typeof(ContextStaticAttribute), false);
        }

        // Constants and strings are never followed; references are; structures that are not
        // enumerations are scanned in place; primitives, enumerations and pointers are skipped.
        static bool IsFollowed(FieldInfo field)
        {
            if (field.IsLiteral)
                return false;
            Type type = field.FieldType;
            if (type == typeof(string) || type.IsPointer || type.IsByRef)
                return false;
            if (!type.IsValueType)
                return true;
            return !type.IsEnum && !type.IsPrimitive && LayoutOf(type).HasFields;
        }

        static Layout LayoutOf(Type type)
        {
            Layout layout;
            if (s_Layouts.TryGetValue(type, out layout))
                return layout;
            layout = new Layout();
            // Entered before its fields are looked at, so a structure that names itself through a
            // reference ends.
            s_Layouts[type] = layout;
            List<FieldInfo> references = null, embedded = null;
            for (Type t = type; t != null && t != typeof(object); t = t.BaseType)
            {
                foreach (FieldInfo field in t.GetFields(kInstanceFields))
                {
                    if (field.IsLiteral || field.IsStatic)
                        continue;
                    Type fieldType = field.FieldType;
                    if (fieldType == typeof(string) || fieldType.IsPointer || fieldType.IsByRef)
                        continue;
                    if (!fieldType.IsValueType)
                        (references ?? (references = new List<FieldInfo>())).Add(field);
                    else if (!fieldType.IsEnum && !fieldType.IsPrimitive && fieldType != type && LayoutOf(fieldType).HasFields)
                        (embedded ?? (embedded = new List<FieldInfo>())).Add(field);
                }
            }
            layout.references = references != null ? references.ToArray() : null;
            layout.embedded = embedded != null ? embedded.ToArray() : null;
            return layout;
        }

        int ReportTest(object o)
        {
            Type type = o.GetType();
            if (s_FlaggedClasses.Count > 0 && s_FlaggedClasses.Contains(type))
                return 2;
            return m_Filter == null || m_Filter.IsAssignableFrom(type) ? 1 : 0;
        }

        static bool HoldsReferences(object o)
        {
            Array array = o as Array;
            if (array != null)
                return ElementsFollowed(array.GetType().GetElementType());
            return LayoutOf(o.GetType()).HasFields;
        }

        static bool ElementsFollowed(Type element)
        {
            if (element == typeof(string) || element.IsPointer)
                return false;
            if (!element.IsValueType)
                return true;
            return !element.IsEnum && !element.IsPrimitive && LayoutOf(element).HasFields;
        }

        void AddObject(object o)
        {
            if (o == null || o is string || m_Visited.Contains(o))
                return;
            bool holdsReferences = HoldsReferences(o);
            if (!holdsReferences && ReportTest(o) == 0)
                return;
            m_Visited.Add(o);
            m_VisitedList.Add(o);
            if (holdsReferences)
                m_Work.Push(o);
        }

        void Drain()
        {
            while (m_Work.Count > 0)
                Scan(m_Work.Pop());
        }

        void Scan(object o)
        {
            Array array = o as Array;
            if (array == null)
            {
                ScanFields(o, LayoutOf(o.GetType()));
                return;
            }
            Type element = array.GetType().GetElementType();
            if (!ElementsFollowed(element))
                return;
            bool embedded = element.IsValueType;
            int visited = 0;
            foreach (object item in array)
            {
                if (embedded)
                    ScanEmbedded(item);
                else
                    AddObject(item);
                // Large arrays do not let the work list grow without bound.
                if (++visited % BatchSize == 0)
                    Drain();
            }
        }

        // A boxed copy of a structure: its fields are those of the structure in place.
        void ScanEmbedded(object boxed)
        {
            if (boxed != null)
                ScanFields(boxed, LayoutOf(boxed.GetType()));
        }

        void ScanFields(object o, Layout layout)
        {
            if (layout.references != null)
                foreach (FieldInfo field in layout.references)
                    AddObject(field.GetValue(o));
            if (layout.embedded != null)
                foreach (FieldInfo field in layout.embedded)
                    ScanEmbedded(field.GetValue(o));
        }

        void Report()
        {
            int count = 0;
            ulong flagged = 0;
            for (int i = m_FirstNew; i < m_VisitedList.Count; i++)
            {
                object o = m_VisitedList[i];
                int test = ReportTest(o);
                if (test == 0)
                    continue;
                if (test == 2)
                    flagged |= 1UL << count;
                m_Batch[count++] = o;
                if (count == BatchSize)
                {
                    m_Report(m_Batch, flagged, count);
                    count = 0;
                    flagged = 0;
                }
            }
            if (count > 0)
                m_Report(m_Batch, flagged, count);
            Array.Clear(m_Batch, 0, BatchSize);
            m_FirstNew = m_VisitedList.Count;
        }

        // ---- The engine's collection: one walk at a time, reported to the engine's marker.

        static LivenessWalk s_EngineWalk;

        static void BeginForEngine(int expectedCount)
        {
            s_EngineWalk = new LivenessWalk(typeof(OrbelEngine.Object), expectedCount, Internal_ReportBatch);
        }

        static void WalkStaticsForEngine()
        {
            if (s_EngineWalk != null)
                s_EngineWalk.FromStatics();
        }

        static void WalkRootForEngine(object root)
        {
            if (s_EngineWalk != null)
                s_EngineWalk.FromRoot(root);
        }

        static void EndForEngine()
        {
            s_EngineWalk = null;
        }
    }
}
