using System;
using System.Collections;
using System.Collections.Generic;

// A fixed-capacity circular list: once full, each addition overwrites the oldest item. Logical
// index 0 is the oldest item, count - 1 the newest; index i lives at slot
// (head - count + i) mod capacity, where head is the slot after the newest item counted without
// wrapping.
public class RingBuffer<T> : ICollection<T>
{
    T[] items;
    int head;
    long version;
    readonly int capacity;
    int count;

    public RingBuffer(int capacity)
    {
        if (capacity < 1)
            throw new ArgumentOutOfRangeException("capacity", "a ring buffer holds at least one item");
        this.capacity = capacity;
        items = new T[capacity];
    }

    public int Count { get { return count; } }
    public int Capacity { get { return capacity; } }
    public bool IsReadOnly { get { return false; } }

    int SlotOf(int index)
    {
        return (head - count + index) % capacity;
    }

    void CheckIndex(int index, int limit)
    {
        if (index < 0 || index >= limit)
            throw new ArgumentOutOfRangeException("index", "index " + index + " is outside the buffer's " + count + " items");
    }

    public T this[int index]
    {
        get
        {
            CheckIndex(index, count);
            return items[SlotOf(index)];
        }
    }

    public void Add(T item)
    {
        items[head % capacity] = item;
        ++head;
        if (count < capacity)
            ++count;
        ++version;
    }

    // Later items move one place towards the newest end; when full, the newest falls off.
    public void Insert(int index, T item)
    {
        CheckIndex(index, count + 1);
        if (index == count)
        {
            Add(item);
            return;
        }
        if (count < capacity)
        {
            ++head;
            ++count;
        }
        for (int k = count - 1; k > index; --k)
            items[SlotOf(k)] = items[SlotOf(k - 1)];
        items[SlotOf(index)] = item;
        ++version;
    }

    public void RemoveAt(int index)
    {
        CheckIndex(index, count);
        for (int k = index; k < count - 1; ++k)
            items[SlotOf(k)] = items[SlotOf(k + 1)];
        items[SlotOf(count - 1)] = default(T);
        --head;
        --count;
        ++version;
    }

    public int IndexOf(T item)
    {
        EqualityComparer<T> equality = EqualityComparer<T>.Default;
        for (int i = 0; i < count; ++i)
            if (equality.Equals(items[SlotOf(i)], item))
                return i;
        return -1;
    }

    public bool Contains(T item)
    {
        return IndexOf(item) >= 0;
    }

    public bool Remove(T item)
    {
        int index = IndexOf(item);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }

    public void Clear()
    {
        Array.Clear(items, 0, capacity);
        head = 0;
        count = 0;
        ++version;
    }

    public void CopyTo(T[] array, int start)
    {
        for (int i = 0; i < count; ++i)
            array[start + i] = items[SlotOf(i)];
    }

    // Oldest to newest; a change to the buffer while enumerating ends the enumeration with an
    // invalid-operation failure.
    public IEnumerator<T> GetEnumerator()
    {
        long seen = version;
        for (int i = 0; i < count; ++i)
        {
            if (version != seen)
                throw new InvalidOperationException("the ring buffer changed while it was enumerated");
            yield return items[SlotOf(i)];
        }
    }

    IEnumerator IEnumerable.GetEnumerator()
    {
        return GetEnumerator();
    }
}
