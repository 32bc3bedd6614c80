using System;
using System.Collections.Generic;

// One glyph of a bitmap font: its rectangle in the glyph sheet (pixels, y down), where it is drawn
// relative to the pen, how far the pen then moves, the texture channel(s) it lives in and its
// kerning pairs (previous character code, adjustment), stored flat.
[Serializable]
public class BMGlyph
{
    public int code;
    public int x;
    public int y;
    public int width;
    public int height;
    public int drawOffsetX;
    public int drawOffsetY;
    public int xAdvance;
    public int channelMask;
    public List<int> kerningPairs;

    // A stored list of odd length has a lone tail, which names no adjustment and is skipped.
    public int KerningAfter(int previous)
    {
        if (kerningPairs == null || previous == 0)
            return 0;
        for (int i = 0; i + 1 < kerningPairs.Count; i += 2)
            if (kerningPairs[i] == previous)
                return kerningPairs[i + 1];
        return 0;
    }

    public void SetKerningAfter(int previous, int amount)
    {
        if (kerningPairs == null)
            kerningPairs = new List<int>();
        for (int i = 0; i + 1 < kerningPairs.Count; i += 2)
        {
            if (kerningPairs[i] == previous)
            {
                kerningPairs[i + 1] = amount;
                return;
            }
        }
        // A lone tail would pair the new code with the old tail: it goes first.
        if ((kerningPairs.Count & 1) != 0)
            kerningPairs.RemoveAt(kerningPairs.Count - 1);
        kerningPairs.Add(previous);
        kerningPairs.Add(amount);
    }

    // The right and bottom tests use the edges as they were on entry.
    public void ClipTo(int xMin, int yMin, int xMax, int yMax)
    {
        int right = x + width;
        int bottom = y + height;
        if (x < xMin)
        {
            int d = xMin - x;
            x = xMin;
            width -= d;
            drawOffsetX += d;
        }
        if (y < yMin)
        {
            int d = yMin - y;
            y = yMin;
            height -= d;
            drawOffsetY += d;
        }
        if (right > xMax)
            width -= right - xMax;
        if (bottom > yMax)
            height -= bottom - yMax;
    }
}
