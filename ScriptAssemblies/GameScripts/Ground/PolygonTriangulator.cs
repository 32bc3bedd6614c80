using System.Collections.Generic;
using OrbelEngine;

// Ear clipping for simple polygons: the caps of the extruded ground. Outlines come from scene
// data, so a degenerate one (repeated, collinear or non-finite points, crossing edges) stops when
// no ear is found within twice the remaining corners' tries and keeps the triangles found so far.
public static class PolygonTriangulator
{
    // Ears thinner than this (twice their area) are never cut.
    public static float earTolerance;

    static PolygonTriangulator()
    {
        earTolerance = 1e-10f;
    }

    // Appends the triangles of the outline to the indices; counterClockwise tells the outline's
    // winding. False when it has fewer than 3 points or the clipping ran out of ears.
    public static bool Triangulate(List<Vector2> points, List<int> indices, ref bool counterClockwise)
    {
        counterClockwise = false;
        int n = points.Count;
        if (n < 3)
            return false;

        List<int> order = new List<int>(n);
        if (Area(points) > 0.0f)
        {
            counterClockwise = true;
            for (int i = 0; i < n; ++i)
                order.Add(i);
        }
        else
        {
            for (int i = n - 1; i >= 0; --i)
                order.Add(i);
        }

        int nv = n;
        int guard = 2 * nv;
        int v = nv - 1;
        while (nv > 2)
        {
            if (guard <= 0)
                return false;
            --guard;
            int u = v;
            if (u >= nv)
                u = 0;
            v = u + 1;
            if (v >= nv)
                v = 0;
            int w = v + 1;
            if (w >= nv)
                w = 0;
            if (Snip(points, u, v, w, nv, order))
            {
                indices.Add(order[w]);
                indices.Add(order[v]);
                indices.Add(order[u]);
                order.RemoveAt(v);
                --nv;
                guard = 2 * nv;
            }
        }
        return true;
    }

    // Half the shoelace sum over the closed outline: positive when it runs counter-clockwise.
    public static float Area(List<Vector2> points)
    {
        int n = points.Count;
        float sum = 0.0f;
        for (int p = n - 1, q = 0; q < n; p = q++)
            sum += points[p].x * points[q].y - points[q].x * points[p].y;
        return sum * 0.5f;
    }

    // Whether the corner (u, v, w) of the remaining outline is an ear: turning the outline's
    // way by more than the tolerance, with no other remaining point inside or on it. A
    // non-finite corner is no ear.
    public static bool Snip(List<Vector2> points, int u, int v, int w, int count, List<int> order)
    {
        Vector2 a = points[order[u]];
        Vector2 b = points[order[v]];
        Vector2 c = points[order[w]];
        float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (!(cross >= earTolerance))
            return false;
        for (int p = 0; p < count; ++p)
        {
            if (p == u || p == v || p == w)
                continue;
            if (InsideTriangle(a, b, c, points[order[p]]))
                return false;
        }
        return true;
    }

    // Points on an edge count as inside.
    public static bool InsideTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p)
    {
        Vector2 ea = c - b, eb = a - c, ec = b - a;
        Vector2 ap = p - a, bp = p - b, cp = p - c;
        return ea.x * bp.y - ea.y * bp.x >= 0.0f && eb.x * cp.y - eb.y * cp.x >= 0.0f && ec.x * ap.y - ec.y * ap.x >= 0.0f;
    }
}
