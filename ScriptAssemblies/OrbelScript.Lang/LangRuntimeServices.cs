using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using Boo.Lang.Runtime;

namespace OrbelScript.Lang
{
    // What scripts compiled from the language call for the calls, property accesses and loops
    // they could not bind when they were compiled: the late-bound runtime's services, with
    // attributes attached to objects for properties they lack, loops that can write back into
    // arrays of values, and write-back steps that store a changed value copy where it came from.
    public static class LangRuntimeServices
    {
        // A call on a subclass of the given type that answers an enumerator is started as a
        // coroutine through this method of the target.
        const string kStartRoutineMethod = "StartCoroutine";

        static IEnumerator s_EmptyEnumerator;
        static Type s_RoutineType;
        static Type s_GenericRoutineType;
        static bool s_Enabled;

        static LangRuntimeServices()
        {
            Initialize();
            RuntimeServices.RegisterExtensions(typeof(LangExtensions));
            s_Enabled = true;
        }

        public static void Initialize()
        {
            s_EmptyEnumerator = new object[0].GetEnumerator();
            s_RoutineType = typeof(IEnumerator);
            s_GenericRoutineType = typeof(IEnumerator<object>);
        }

        static void CheckEnabled()
        {
            if (!s_Enabled)
                throw new RuntimeException(LangTexts.ServicesDisabled);
        }

        // The named method's result; an enumerator answered by an instance method of a subclass
        // of `type` is handed to the target's coroutine start, whose result is returned instead.
        public static object InvokeMember(object target, string name, object[] args, Type type)
        {
            CheckEnabled();
            object result = RuntimeServices.Invoke(target, name, args);
            if (result == null)
                return result;
            Type resultType = result.GetType();
            if (resultType != s_RoutineType && !s_RoutineType.IsAssignableFrom(resultType) &&
                !s_GenericRoutineType.IsAssignableFrom(resultType))
                return result;
            if (type == null || !target.GetType().IsSubclassOf(type))
                return result;
            MethodInfo method = FindMethod(target.GetType(), name);
            if (method == null || method.IsStatic)
                return result;
            return RuntimeServices.Invoke(target, kStartRoutineMethod, new object[] { result });
        }

        static MethodInfo FindMethod(Type type, string name)
        {
            foreach (MethodInfo method in type.GetMethods(BindingFlags.Public | BindingFlags.Instance |
                                                          BindingFlags.Static | BindingFlags.FlattenHierarchy))
                if (method.Name == name)
                    return method;
            return null;
        }

        // A reference-type object's missing property reads its attached attribute instead.
        public static object GetProperty(object target, string name)
        {
            CheckEnabled();
            try
            {
                return RuntimeServices.GetProperty(target, name);
            }
            catch (MissingMemberException)
            {
                if (target.GetType().IsValueType)
                    throw;
                return ExpandoRegistry.GetExpandoProperty(target, name);
            }
        }

        // A reference-type object's missing property is stored as an attached attribute instead.
        public static object SetProperty(object target, string name, object value)
        {
            CheckEnabled();
            try
            {
                return RuntimeServices.SetProperty(target, name, value);
            }
            catch (MissingMemberException)
            {
                if (target.GetType().IsValueType)
                    throw;
                return ExpandoRegistry.SetExpandoProperty(target, name, value);
            }
        }

        public static Type GetTypeOf(object value)
        {
            return value == null ? null : value.GetType();
        }

        // The enumerator of a loop over the value. Arrays of values and the language's arrays are
        // run by index, so that the loop can replace the current element.
        public static IEnumerator GetEnumerator(object value)
        {
            if (value == null)
                return s_EmptyEnumerator;
            if (IsValueTypeArray(value) || value is LangArray)
            {
                object list = value is IList ? value : RuntimeServices.Coerce(value, typeof(IList));
                return new ListIndexEnumerator((IList)list);
            }
            IEnumerable enumerable = value as IEnumerable;
            if (enumerable != null)
                return enumerable.GetEnumerator();
            IEnumerator enumerator = value as IEnumerator;
            if (enumerator != null)
                return enumerator;
            return RuntimeServices.GetEnumerable(value).GetEnumerator();
        }

        // Replaces the current element of an enumerator that runs by index; others are unchanged.
        public static void SetEnumeratorCurrent(IEnumerator enumerator, object value)
        {
            if (enumerator == null)
                throw new ArgumentNullException("enumerator");
            ListIndexEnumerator byIndex = enumerator as ListIndexEnumerator;
            if (byIndex != null)
                byIndex.SetCurrent(value);
        }

        public static bool IsValueTypeArray(object value)
        {
            Array array = value as Array;
            return array != null && array.GetType().GetElementType().IsValueType;
        }

        // Applies the steps in order up to the first that does not apply.
        public static void RunWriteBacks(WriteBackStep[] steps)
        {
            foreach (WriteBackStep step in steps)
                if (!step.Apply())
                    return;
        }
    }

    // Runs over a list by index, reading the count at every step so that elements added during
    // the loop are visited too.
    public sealed class ListIndexEnumerator : IEnumerator
    {
        readonly IList m_List;
        int m_Index = -1;

        public ListIndexEnumerator(IList list)
        {
            m_List = list;
        }

        public void Reset()
        {
            m_Index = -1;
        }

        public bool MoveNext()
        {
            m_Index = checked(m_Index + 1);
            return m_Index < m_List.Count;
        }

        public object Current
        {
            get { return m_List[m_Index]; }
        }

        public void SetCurrent(object value)
        {
            m_List[m_Index] = value;
        }
    }

    // Stores a changed copy of a value back where it was read from.
    public abstract class WriteBackStep
    {
        protected readonly object m_Target;
        protected readonly object m_Value;

        protected WriteBackStep(object target, object value)
        {
            m_Target = target;
            m_Value = value;
        }

        // False, without storing, when the value is not a value copy (a reference needs no
        // write-back, and the steps after it neither).
        public abstract bool Apply();

        protected bool ValueIsBoxedValueType
        {
            get { return m_Value != null && m_Value.GetType().IsValueType; }
        }
    }

    public sealed class PropertyWriteBack : WriteBackStep
    {
        readonly string m_Name;

        public PropertyWriteBack(object target, string name, object value) : base(target, value)
        {
            m_Name = name;
        }

        public override bool Apply()
        {
            if (!ValueIsBoxedValueType)
                return false;
            RuntimeServices.SetProperty(m_Target, m_Name, m_Value);
            return true;
        }
    }

    public sealed class IndexWriteBack : WriteBackStep
    {
        // The indexer's setter, for targets that are not lists.
        const string kIndexSetter = "set_Item";

        readonly object m_Index;

        public IndexWriteBack(object target, object index, object value) : base(target, value)
        {
            m_Index = index;
        }

        public override bool Apply()
        {
            if (!ValueIsBoxedValueType)
                return false;
            IList list = m_Target as IList;
            if (list != null)
                list[RuntimeServices.UnboxInt32(m_Index)] = m_Value;
            else
                RuntimeServices.Invoke(m_Target, kIndexSetter, new object[] { m_Index, m_Value });
            return true;
        }
    }
}
