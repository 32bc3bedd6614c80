using System;
using System.Collections.Generic;

// The toolkit's growable array. Its storage and count are public so that the per-frame rebuilds
// read and index them directly; clearing keeps the storage, so a list refilled every frame stops
// allocating once it has reached its working size.
public class BetterList<T>
{
    // Slots [0, count) hold the list; slots beyond may hold stale values.
    public T[] items;
    public int count;

    public delegate int BetterListCompare(T left, T right);

    public T this[int i]
    {
        get { return items[i]; }
        set { items[i] = value; }
    }

    public T GetAt(int i)
    {
        return items[i];
    }

    public void SetAt(int i, T value)
    {
        items[i] = value;
    }

    // Reads count and storage afresh at every step, so items appended during the walk are visited.
    public IEnumerator<T> GetEnumerator()
    {
        if (items == null)
            yield break;
        for (int i = 0; i < count; ++i)
            yield return items[i];
    }

    public IEnumerator<T> Enumerate()
    {
        return GetEnumerator();
    }

    void GrowStorage()
    {
        T[] grown = new T[items != null ? Math.Max(items.Length << 1, 32) : 32];
        if (items != null && count > 0)
            items.CopyTo(grown, 0);
        items = grown;
    }

    void TrimToCount()
    {
        if (count > 0)
        {
            if (count < items.Length)
            {
                T[] trimmed = new T[count];
                for (int i = 0; i < count; ++i)
                    trimmed[i] = items[i];
                items = trimmed;
            }
        }
        else
            items = null;
    }

    public void Clear()
    {
        count = 0;
    }

    public void ReleaseStorage()
    {
        count = 0;
        items = null;
    }

    public void Add(T item)
    {
        if (items == null || count == items.Length)
            GrowStorage();
        items[count++] = item;
    }

    // Room for `more` items after the count, the storage grown as adding them one by one grows it.
    public void Reserve(int more)
    {
        while (items == null || items.Length - count < more)
            GrowStorage();
    }

    // The storage length adding `count` items one by one to an empty list grows to.
    public static int StorageFor(int count)
    {
        int length = 32;
        while (length < count)
            length <<= 1;
        return length;
    }

    // The storage cut to `length` when it is longer and the items fit; they are kept.
    public void ShrinkStorage(int length)
    {
        if (items == null || items.Length <= length || count > length)
            return;
        T[] cut = new T[length];
        Array.Copy(items, cut, count);
        items = cut;
    }

    // The first `length` items of the array appended in one copy.
    public void AddRange(T[] source, int length)
    {
        Reserve(length);
        Array.Copy(source, 0, items, count, length);
        count += length;
    }

    public void Insert(int index, T item)
    {
        if (items == null || count == items.Length)
            GrowStorage();
        if (index > -1 && index < count)
        {
            for (int i = count; i > index; --i)
                items[i] = items[i - 1];
            items[index] = item;
            ++count;
        }
        else
            Add(item);
    }

    // A null item equals only null; other items use their own equality.
    static bool Same(T stored, T item)
    {
        if (stored == null)
            return item == null;
        return stored.Equals(item);
    }

    public bool Contains(T item)
    {
        return IndexOf(item) != -1;
    }

    public int IndexOf(T item)
    {
        if (items == null)
            return -1;
        for (int i = 0; i < count; ++i)
            if (Same(items[i], item))
                return i;
        return -1;
    }

    public bool Remove(T item)
    {
        int at = IndexOf(item);
        if (at < 0)
            return false;
        RemoveSlot(at);
        return true;
    }

    public void RemoveAt(int index)
    {
        if (items != null && index > -1 && index < count)
            RemoveSlot(index);
    }

    void RemoveSlot(int index)
    {
        --count;
        items[index] = default(T);
        for (int b = index; b < count; ++b)
            items[b] = items[b + 1];
        items[count] = default(T);
    }

    public T Pop()
    {
        if (items != null && count != 0)
        {
            T last = items[--count];
            items[count] = default(T);
            return last;
        }
        return default(T);
    }

    // Trims the storage to the count and hands it out itself, not a copy; null for an empty list.
    public T[] ToArray()
    {
        TrimToCount();
        return items;
    }

    // A stable exchange sort in place: only a strictly positive comparison swaps two items, and
    // each pass restarts just before the first swap of the previous one.
    public void Sort(BetterListCompare comparer)
    {
        int start = 0;
        int last = count - 1;
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (int i = start; i < last; ++i)
            {
                if (comparer(items[i], items[i + 1]) > 0)
                {
                    T swapped = items[i];
                    items[i] = items[i + 1];
                    items[i + 1] = swapped;
                    changed = true;
                }
                else if (!changed)
                    start = (i == 0) ? 0 : i - 1;
            }
        }
    }
}
