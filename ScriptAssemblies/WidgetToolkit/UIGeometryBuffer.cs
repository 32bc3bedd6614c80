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

    // The same with the matrix read where the caller keeps it (no copy of it made).
    public void TransformToPanel(ref Matrix4x4 toPanel)
    {
        panelVertexList.Clear();
        if (vertexList.count == 0)
            return;
        for (int i = 0; i < vertexList.count; ++i)
            panelVertexList.Add(toPanel.MultiplyPoint3x4(vertexList.items[i]));
        panelNormal = toPanel.MultiplyVector(new Vector3(0.0f, 0.0f, -1.0f)).normalized;
        Vector3 tangent = toPanel.MultiplyVector(new Vector3(1.0f, 0.0f, 0.0f)).normalized;
        panelTangent = new Vector4(tangent.x, tangent.y, tangent.z, -1.0f);
    }

    // Normals and tangents are both given or both null.
    public void AppendToBatch(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors,
                              BetterList<Vector3> normals, BetterList<Vector4> tangents)
    {
        if (panelVertexList == null || panelVertexList.count == 0)
            return;
        for (int i = 0; i < panelVertexList.count; ++i)
        {
            vertices.Add(panelVertexList.items[i]);
            uvs.Add(uvList.items[i]);
            colors.Add(colorList.items[i]);
            if (normals != null)
            {
                normals.Add(panelNormal);
                tangents.Add(panelTangent);
            }
        }
    }
}
