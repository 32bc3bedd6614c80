using System;
using System.Collections;
using System.Collections.Generic;

namespace OrbelEngine
{
    // A growable array and the count of its elements in use. The text generator resizes one to the
    // number of records the native generator reports and lets it copy them straight into Storage;
    // to everyone else the list is read-only (the members that would change its length throw).
    // Elements past the count keep what they held: shrinking never clears or frees.
    public class BufferList<T> : IList<T>
    {
        const string kInvariantMessage = "BufferList count exceeds its capacity";

        T[] m_Storage;
        int m_Count;

        public BufferList(int capacity)
        {
            m_Storage = new T[capacity];
            m_Count = 0;
        }

        // The backing array itself; its length is the capacity.
        public T[] Storage { get { return m_Storage; } }
        public int Count { get { return m_Count; } }
        public int Capacity { get { return m_Storage.Length; } }
        public bool IsReadOnly { get { return true; } }

        public void SetCapacity(int n) { SetCapacity(n, true); }
        public void SetCapacityDiscarding(int n) { SetCapacity(n, false); }

        public void SetCapacity(int n, bool keep)
        {
            if (n == m_Storage.Length)
                return;
            T[] storage = new T[n];
            if (keep)
                Array.Copy(m_Storage, storage, Math.Min(m_Storage.Length, n));
            m_Storage = storage;
            m_Count = Math.Min(n, m_Count);
            CheckInvariant();
        }

        public void Reserve(int n) { Reserve(n, true); }
        public void ReserveDiscarding(int n) { Reserve(n, false); }

        // Doubles the capacity until it holds n; an empty list starts its doubling at 1 (doubling
        // zero would never end).
        public void Reserve(int n, bool keep)
        {
            if (m_Storage.Length > n)
                return;
            int capacity = Math.Max(m_Storage.Length, 1);
            while (capacity < n)
                capacity *= 2;
            SetCapacity(capacity, keep);
        }

        public void Resize(int n) { Resize(n, true); }
        public void ResizeDiscarding(int n) { Resize(n, false); }

        public void Resize(int n, bool keep)
        {
            Reserve(n, keep);
            m_Count = n;
        }

        public void TrimExcess()
        {
            if (m_Count < m_Storage.Length)
                SetCapacity(m_Count, true);
        }

        public void CopyFrom(IList<T> source)
        {
            int count = source.Count;
            Resize(count, true);
            for (int i = 0; i < count; ++i)
                m_Storage[i] = source[i];
            CheckInvariant();
        }

        public T this[int index]
        {
            get
            {
                CheckIndex(index);
                return m_Storage[index];
            }
            set
            {
                CheckIndex(index);
                m_Storage[index] = value;
            }
        }

        // Only positions below the count are found, though the whole storage is searched.
        public int IndexOf(T item)
        {
            int index = Array.IndexOf(m_Storage, item);
            return index < m_Count ? index : -1;
        }

        public bool Contains(T item)
        {
            return IndexOf(item) != -1;
        }

        // Positions index … count−1 of the destination from the same positions of the storage.
        public void CopyTo(T[] destination, int index)
        {
            if (destination.Length < m_Count)
                throw new IndexOutOfRangeException("BufferList.CopyTo: the destination holds " + destination.Length + " of " + m_Count + " elements");
            for (int i = index; i < m_Count; ++i)
                destination[i] = m_Storage[i];
        }

        // The count is read again before each step: a list that shrinks stops at its new count.
        public IEnumerator<T> GetEnumerator()
        {
            for (int i = 0; i < m_Count; ++i)
                yield return m_Storage[i];
        }

        IEnumerator IEnumerable.GetEnumerator()
        {
            return GetEnumerator();
        }

        public void Add(T item) { throw ReadOnly(); }
        public void Insert(int index, T item) { throw ReadOnly(); }
        public bool Remove(T item) { throw ReadOnly(); }
        public void RemoveAt(int index) { throw ReadOnly(); }
        public void Clear() { throw ReadOnly(); }

        static NotSupportedException ReadOnly()
        {
            return new NotSupportedException("BufferList is read-only through the list interface");
        }

        void CheckIndex(int index)
        {
            if (index < 0 || index >= m_Count)
                throw new IndexOutOfRangeException("BufferList index " + index + " is outside 0.." + (m_Count - 1));
        }

        void CheckInvariant()
        {
            if (m_Count > m_Storage.Length)
                throw new Exception(kInvariantMessage);
        }
    }
}
