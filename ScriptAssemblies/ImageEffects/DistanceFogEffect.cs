using OrbelEngine;

// Fog from the camera's depth texture by distance and height: the script hands the shader the
// four corner rays of the view frustum (scaled to the far plane) and draws the full-screen quad
// itself, each corner vertex's z naming the row of its ray.
public class DistanceFogEffect : ImageEffectBase
{
    public Shader fogShader;
    public Material fogMaterial;
    public int fogPass = 0;
    public float cameraNear = 0.5f;
    public float cameraFar = 50.0f;
    public float cameraFov = 60.0f;
    public float cameraAspect = 1.333333f;
    public float fogStart = 200.0f;
    public float fogDensity = 1.0f;
    public float heightRange = 100.0f;
    public float fogHeight = 0.0f;
    public Color fogColor = new Color(0.5f, 0.5f, 0.5f, 1);

    const float kDegreesToRadians = 0.0174532924f;
    const float kLeastLength = 0.00001f;
    const int kQuads = 7;

    public override void Main()
    {
    }

    public override bool PrepareResources()
    {
        VerifySupport(true);
        fogMaterial = EnsureSupportedMaterial(fogShader, fogMaterial);
        return FinishPreparation();
    }

    public virtual void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Matrix4x4 corners = Matrix4x4.zero;
        if (!PrepareResources())
        {
            CopyUnchanged(source, destination);
            return;
        }
        Camera own = camera;
        cameraNear = own.nearClipPlane;
        cameraFar = own.farClipPlane;
        cameraFov = own.fieldOfView;
        cameraAspect = own.aspect;
        corners = Matrix4x4.identity;
        Transform view = own.transform;
        float t = Mathf.Tan(cameraFov * 0.5f * kDegreesToRadians);
        Vector3 toRight = view.right * cameraNear * t * cameraAspect;
        Vector3 toTop = view.up * cameraNear * t;
        Vector3 ahead = view.forward * cameraNear;
        Vector3 topLeft = ahead - toRight + toTop;
        float length = topLeft.magnitude * cameraFar / cameraNear;
        topLeft = Normalised(topLeft) * length;
        Vector3 topRight = Normalised(ahead + toRight + toTop) * length;
        Vector3 bottomRight = Normalised(ahead + toRight - toTop) * length;
        Vector3 bottomLeft = Normalised(ahead - toRight - toTop) * length;
        corners.SetRow(0, topLeft);
        corners.SetRow(1, topRight);
        corners.SetRow(2, bottomRight);
        corners.SetRow(3, bottomLeft);
        Vector3 position = view.position;
        fogMaterial.SetMatrix(EffectProperties.FrustumCorners, corners);
        fogMaterial.SetVector(EffectProperties.CameraPosition, new Vector4(position.x, position.y, position.z, 0));
        fogMaterial.SetVector(EffectProperties.FogStartParams, new Vector4(1.0f / fogStart, length - fogStart, 0, 0));
        fogMaterial.SetVector(EffectProperties.FogHeightParams, new Vector4(fogHeight, 1.0f / heightRange, 0, 0));
        fogMaterial.SetFloat(EffectProperties.FogDensityScale, fogDensity * 0.01f);
        fogMaterial.SetColor(EffectProperties.FogTint, fogColor);
        DrawFrustumQuad(source, destination, fogMaterial, fogPass);
    }

    // The unit vector along v, or zero when v is too short to have a direction.
    static Vector3 Normalised(Vector3 v)
    {
        float magnitude = v.magnitude;
        return magnitude > kLeastLength ? v / magnitude : Vector3.zero;
    }

    // The full-target quad, corner z values 3 (bottom left), 2, 1, 0 (top left) naming the rows of
    // the corner matrix.
    public static void DrawFrustumQuad(RenderTexture source, RenderTexture dest, Material material, int pass)
    {
        RenderTexture.active = dest;
        material.SetTexture(EffectProperties.MainTexture, source);
        GL.PushMatrix();
        GL.LoadOrtho();
        material.SetPass(pass);
        GL.Begin(kQuads);
        GL.MultiTexCoord2(0, 0.0f, 0.0f);
        GL.Vertex3(0.0f, 0.0f, 3.0f);
        GL.MultiTexCoord2(0, 1.0f, 0.0f);
        GL.Vertex3(1.0f, 0.0f, 2.0f);
        GL.MultiTexCoord2(0, 1.0f, 1.0f);
        GL.Vertex3(1.0f, 1.0f, 1.0f);
        GL.MultiTexCoord2(0, 0.0f, 1.0f);
        GL.Vertex3(0.0f, 1.0f, 0.0f);
        GL.End();
        GL.PopMatrix();
    }
}
