using OrbelEngine;

// Immediate-mode quads for image effects: a full-frame quad in a camera's perspective at a
// distance, the one-texel border strips, and a rectangle of the target's 0..1 screen space.
public class EffectQuadDrawer : MonoBehaviour
{
    const int kQuads = 7;
    const string kNotice = "EffectQuadDrawer: nothing to do here; its drawing operations are static.";

    public virtual void Main()
    {
    }

    public virtual void LogNotice(object a, object b)
    {
        Debug.Log(kNotice);
    }

    public virtual void IdleCallback()
    {
    }

    // The quad filling the camera's view at the distance, drawn with the camera's projection.
    public static void DrawPerspectiveQuad(float distance, RenderTexture source, RenderTexture dest, Material material, Camera camera)
    {
        RenderTexture.active = dest;
        material.SetTexture(EffectProperties.MainTexture, source);
        GL.PushMatrix();
        GL.LoadIdentity();
        GL.LoadProjectionMatrix(camera.projectionMatrix);
        float h = camera.fieldOfView * 0.5f * 0.0174532924f;
        float cot = Mathf.Cos(h) / Mathf.Sin(h);
        float a = camera.aspect;
        float x1 = a / -cot * distance;
        float x2 = a / cot * distance;
        float y1 = 1.0f / -cot * distance;
        float y2 = 1.0f / cot * distance;
        DrawPasses(material, x1, x2, y1, y2, -distance);
        GL.PopMatrix();
    }

    public static void DrawBorderStrips(RenderTexture dest, Material material)
    {
        ImageEffectBase.DrawBorder(dest, material);
    }

    public static void DrawQuadRegion(float x1, float x2, float y1, float y2, RenderTexture source, RenderTexture dest, Material material)
    {
        RenderTexture.active = dest;
        material.SetTexture(EffectProperties.MainTexture, source);
        GL.PushMatrix();
        GL.LoadOrtho();
        DrawPasses(material, x1, x2, y1, y2, 0.1f);
        GL.PopMatrix();
    }

    static void DrawPasses(Material material, float x1, float x2, float y1, float y2, float z)
    {
        for (int i = 0; i < material.passCount; ++i)
        {
            material.SetPass(i);
            GL.Begin(kQuads);
            ImageEffectBase.FlippedQuad(x1, x2, y1, y2, z);
            GL.End();
        }
    }
}
