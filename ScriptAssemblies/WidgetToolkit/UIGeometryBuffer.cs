using OrbelEngine;

// One widget's geometry twice: as the widget made it, in its own pixels, and transformed into its
// panel's space for the batch. A widget that only moved is transformed again without a refill.
public class UIGeometryBuffer
{
    public BetterList<Vector3> vertexList = new BetterList<Vector3>();
    public BetterList<Vector2> uvList = new BetterList<Vector2>();
    public BetterList<Color32> colorList = new BetterList<Color32>();
    public BetterList<Vector3> panelVertexList = new BetterList<Vector3>();
    public Vector3 panelNormal;
    public Vector4 panelTangent;

    public bool HasGeometry()
    {
        return vertexList.count > 0;
    }

    public bool HasPanelCopy()
    {
        return panelVertexList != null && panelVertexList.count > 0 && panelVertexList.count == vertexList.count;
    }

    public void Clear()
    {
        vertexList.Clear();
        uvList.Clear();
        colorList.Clear();
        panelVertexList.Clear();
    }

    public void TransformToPanel(Matrix4x4 toPanel)
    {
        TransformToPanel(ref toPanel);
    }

    // The matrix entries the normal and tangent were last made from, and what they made: a
    // widget that only moved keeps them, and they are not made again.
    float n00, n01, n02, n10, n11, n12, n20, n21, n22;
    bool normalMade;
    Vector3 madeNormal;
    Vector4 madeTangent;

    // The same with the matrix read where the caller keeps it (no copy of it made); whether a
    // transformed vertex is not a number. Each vertex is transformed as MultiplyPoint3x4 does it.
    public bool TransformToPanel(ref Matrix4x4 toPanel)
    {
        panelVertexList.Clear();
        int n = vertexList.count;
        if (n == 0)
            return false;
        panelVertexList.Reserve(n);
        double a00 = toPanel.m00, a01 = toPanel.m01, a02 = toPanel.m02;
        double a10 = toPanel.m10, a11 = toPanel.m11, a12 = toPanel.m12;
        double a20 = toPanel.m20, a21 = toPanel.m21, a22 = toPanel.m22;
        float a03 = toPanel.m03, a13 = toPanel.m13, a23 = toPanel.m23;
        Vector3[] from = vertexList.items, to = panelVertexList.items;
        bool nan = false;
        for (int i = 0; i < n; ++i)
        {
            Vector3 v = from[i];
            float x = (float)(a00 * v.x + a01 * v.y + a02 * v.z + a03);
            float y = (float)(a10 * v.x + a11 * v.y + a12 * v.z + a13);
            float z = (float)(a20 * v.x + a21 * v.y + a22 * v.z + a23);
            nan |= float.IsNaN(x) || float.IsNaN(y) || float.IsNaN(z);
            to[i] = new Vector3(x, y, z);
        }
        panelVertexList.count = n;
        if (!normalMade || toPanel.m00 != n00 || toPanel.m01 != n01 || toPanel.m02 != n02 || toPanel.m10 != n10 ||
            toPanel.m11 != n11 || toPanel.m12 != n12 || toPanel.m20 != n20 || toPanel.m21 != n21 || toPanel.m22 != n22)
        {
            madeNormal = toPanel.MultiplyVector(new Vector3(0.0f, 0.0f, -1.0f)).normalized;
            Vector3 tangent = toPanel.MultiplyVector(new Vector3(1.0f, 0.0f, 0.0f)).normalized;
            madeTangent = new Vector4(tangent.x, tangent.y, tangent.z, -1.0f);
            n00 = toPanel.m00; n01 = toPanel.m01; n02 = toPanel.m02;
            n10 = toPanel.m10; n11 = toPanel.m11; n12 = toPanel.m12;
            n20 = toPanel.m20; n21 = toPanel.m21; n22 = toPanel.m22;
            normalMade = true;
        }
        panelNormal = madeNormal;
        panelTangent = madeTangent;
        return nan;
    }

    // Normals and tangents are both given or both null.
    public void AppendToBatch(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors,
                              BetterList<Vector3> normals, BetterList<Vector4> tangents)
    {
        int n = panelVertexList != null ? panelVertexList.count : 0;
        if (n == 0)
            return;
        if (uvList.count >= n && colorList.count >= n)
        {
            vertices.AddRange(panelVertexList.items, n);
            uvs.AddRange(uvList.items, n);
            colors.AddRange(colorList.items, n);
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                vertices.Add(panelVertexList.items[i]);
                uvs.Add(uvList.items[i]);
                colors.Add(colorList.items[i]);
            }
        }
        if (normals != null)
        {
            for (int i = 0; i < n; ++i)
            {
                normals.Add(panelNormal);
                tangents.Add(panelTangent);
            }
        }
    }
}
