using System;
using System.Collections;
using Boo.Lang;
using Boo.Lang.Runtime;

namespace OrbelScript.Lang
{
    // The texts of the library.
    static class LangTexts
    {
        public const string DefaultSeparator = ",";
        public const string NegativeLength = "An array's length cannot be negative.";
        public const string NotACollection = "The value is not a collection.";
        public const string NotEnumerable = "The value cannot be enumerated.";
        public const string ServicesDisabled = "The OrbelScript runtime services are not initialised.";
    }

    // A comparison written in the script language: negative, zero or positive as for ordering.
    public delegate int CompareCallable(object a, object b);

    // The call on an argument array that every callable of the language offers, for comparisons.
    public sealed class CompareCallableCall : ICallable
    {
        readonly CompareCallable m_Callable;

        public CompareCallableCall(CompareCallable callable)
        {
            if (callable == null)
                throw new ArgumentNullException("callable");
            m_Callable = callable;
        }

        // Compares the first two arguments; fewer than two fail with the index-out-of-range error.
        public object Call(object[] args)
        {
            return m_Callable(args[0], args[1]);
        }
    }

    // Sorts with a script comparison.
    public sealed class CallableComparer : IComparer
    {
        readonly CompareCallable m_Comparer;

        public CallableComparer(CompareCallable comparer)
        {
            m_Comparer = comparer;
        }

        public int Compare(object a, object b)
        {
            return m_Comparer(a, b);
        }
    }

    // The script language's growable array: objects in order, null allowed, growing on demand,
    // with the stack, queue, slicing, splicing, joining and sorting operations of the language.
    // Each operation has a lower-case name and a capitalised alias. Not synchronised.
    public class LangArray : CollectionBase, ICoercible
    {
        public LangArray()
        {
        }

        public LangArray(int length)
        {
            if (length < 0)
                throw new ArgumentException(LangTexts.NegativeLength, "length");
            GrowTo(length);
        }

        // A string is a single element; any other enumerable gives its items in order.
        public LangArray(IEnumerable collection)
        {
            if (collection == null)
                throw new ArgumentNullException("collection");
            AddItems(collection);
        }

        // One item that is enumerable, or that the runtime coerces to an enumerable, gives its
        // items; otherwise the items themselves are the elements.
        public LangArray(params object[] items)
        {
            if (items == null)
                throw new ArgumentNullException("items");
            if (items.Length == 1)
            {
                object item = items[0];
                object enumerable = item is IEnumerable ? item : RuntimeServices.Coerce(item, typeof(IEnumerable));
                if (enumerable is IEnumerable)
                {
                    foreach (object element in (IEnumerable)enumerable)
                        InnerList.Add(element);
                    return;
                }
            }
            InnerList.AddRange(items);
        }

        public static LangArray op_Implicit(IEnumerable value)
        {
            return value == null ? null : new LangArray(value);
        }

        // Only an enumerable converts; any other object fails with the null-argument error.
        public static LangArray op_Implicit(object value)
        {
            if (value == null)
                return null;
            IEnumerable enumerable = value as IEnumerable;
            if (enumerable == null)
                throw new ArgumentNullException("value", LangTexts.NotEnumerable);
            return new LangArray(enumerable);
        }

        void AddItems(IEnumerable collection)
        {
            if (collection is string)
            {
                InnerList.Add(collection);
                return;
            }
            foreach (object item in collection)
                InnerList.Add(item);
        }

        // Appends nulls until there are n elements; does nothing when there are already n.
        void GrowTo(int n)
        {
            while (InnerList.Count < n)
                InnerList.Add(null);
        }

        // Every value is accepted, null included.
        protected override void OnValidate(object value)
        {
        }

        public int length
        {
            get { return InnerList.Count; }
            set
            {
                GrowTo(value);
                if (value < InnerList.Count)
                    InnerList.RemoveRange(value, InnerList.Count - value);
            }
        }

        public int Length
        {
            get { return length; }
            set { length = value; }
        }

        public object this[int index]
        {
            get { return InnerList[index]; }
            set
            {
                GrowTo(checked(index + 1));
                InnerList[index] = value;
            }
        }

        public void AppendValue(object value)
        {
            InnerList.Add(value);
        }

        public int push(object value)
        {
            InnerList.Add(value);
            return InnerList.Count;
        }

        public int Push(object value)
        {
            return push(value);
        }

        public int push(object item, params object[] items)
        {
            if (items == null)
                throw new ArgumentNullException("items");
            InnerList.Add(item);
            InnerList.AddRange(items);
            return InnerList.Count;
        }

        public int Push(object item, params object[] items)
        {
            return push(item, items);
        }

        public int Add(object item, params object[] items)
        {
            return push(item, items);
        }

        public object pop()
        {
            int last = InnerList.Count - 1;
            object value = InnerList[last];
            InnerList.RemoveAt(last);
            return value;
        }

        public object Pop()
        {
            return pop();
        }

        public object shift()
        {
            object value = InnerList[0];
            InnerList.RemoveAt(0);
            return value;
        }

        public object Shift()
        {
            return shift();
        }

        // The result is item, then the further items, then the old elements.
        public int unshift(object item, params object[] items)
        {
            if (items == null)
                throw new ArgumentNullException("items");
            InnerList.InsertRange(0, items);
            InnerList.Insert(0, item);
            return InnerList.Count;
        }

        public int Unshift(object item, params object[] items)
        {
            return unshift(item, items);
        }

        public void splice(int index, int deleteCount, params object[] items)
        {
            if (items == null)
                throw new ArgumentNullException("items");
            if (deleteCount != 0)
                InnerList.RemoveRange(index, deleteCount);
            InnerList.InsertRange(index, items);
        }

        public void Splice(int index, int deleteCount, params object[] items)
        {
            splice(index, deleteCount, items);
        }

        // A new array: this one's elements, the collection's items, then the items of each further
        // value (a value that is not a collection must coerce to one).
        public LangArray concat(ICollection collection, params object[] values)
        {
            if (collection == null)
                throw new ArgumentNullException("collection");
            if (values == null)
                throw new ArgumentNullException("values");
            LangArray result = new LangArray();
            result.InnerList.AddRange(InnerList);
            result.InnerList.AddRange(collection);
            foreach (object value in values)
            {
                object items = value is ICollection ? value : RuntimeServices.Coerce(value, typeof(ICollection));
                if (!(items is ICollection))
                    throw new InvalidCastException(LangTexts.NotACollection);
                result.InnerList.AddRange((ICollection)items);
            }
            return result;
        }

        public LangArray Concat(ICollection collection, params object[] values)
        {
            return concat(collection, values);
        }

        // A negative index counts from the end.
        int NormaliseIndex(int index)
        {
            return index >= 0 ? index : checked(InnerList.Count + index);
        }

        public LangArray slice(int start, int end)
        {
            int from = NormaliseIndex(start), to = NormaliseIndex(end);
            LangArray result = new LangArray();
            result.InnerList.AddRange(InnerList.GetRange(from, to - from));
            return result;
        }

        public LangArray Slice(int start, int end)
        {
            return slice(start, end);
        }

        public LangArray slice(int start)
        {
            return slice(start, InnerList.Count);
        }

        public LangArray Slice(int start)
        {
            return slice(start);
        }

        public LangArray reverse()
        {
            InnerList.Reverse();
            return this;
        }

        public LangArray Reverse()
        {
            return reverse();
        }

        public LangArray sort()
        {
            InnerList.Sort();
            return this;
        }

        public LangArray Sort()
        {
            return sort();
        }

        public void sort(CompareCallable comparison)
        {
            InnerList.Sort(new CallableComparer(comparison));
        }

        public void Sort(CompareCallable comparison)
        {
            sort(comparison);
        }

        public string join(string separator)
        {
            return Builtins.join(InnerList, separator);
        }

        public string Join(string separator)
        {
            return join(separator);
        }

        public override string ToString()
        {
            return join(LangTexts.DefaultSeparator);
        }

        public string toString()
        {
            return ToString();
        }

        // Removes the first element equal to the value.
        public void remove(object value)
        {
            InnerList.Remove(value);
        }

        public void Remove(object value)
        {
            remove(value);
        }

        public Array ToTypedArray(Type elementType)
        {
            return InnerList.ToArray(elementType);
        }

        // An array type gets a typed copy of the elements; any other type this array itself.
        public virtual object Coerce(Type to)
        {
            if (to != null && to.IsArray)
                return ToTypedArray(to.GetElementType());
            return this;
        }
    }
}
