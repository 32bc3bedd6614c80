namespace OrbelEngine
{
    // What a camera clears before it draws: the sky (colour too when it has no sky material), a
    // solid colour, depth only, or nothing. Other values clear like SolidColor.
    public enum CameraClearFlags
    {
        Skybox = 1,
        SolidColor = 2,
        Depth = 3,
        Nothing = 4,
    }

    // How a camera lights its scene; UsePlayerSettings takes the player's choice.
    public enum RenderingPath
    {
        UsePlayerSettings = -1,
        VertexLit = 0,
        Forward = 1,
        DeferredLighting = 2,
    }

    // The textures a camera renders before its scene (bits).
    [System.Flags]
    public enum DepthTextureMode
    {
        None = 0,
        Depth = 1,
        DepthNormals = 2,
    }

    // How transparent objects are sorted: Default follows the camera's projection.
    public enum TransparencySortMode
    {
        Default = 0,
        Perspective = 1,
        Orthographic = 2,
    }

    // A camera renders the scene it sees: its settings, matrices, conversions between world,
    // screen and viewport points, and renders on demand.
    public partial class Camera : Behaviour
    {
        public Camera()
        {
        }

        // Older names of the same settings.
        public float fov
        {
            get { return fieldOfView; }
            set { fieldOfView = value; }
        }

        public float near
        {
            get { return nearClipPlane; }
            set { nearClipPlane = value; }
        }

        public float far
        {
            get { return farClipPlane; }
            set { farClipPlane = value; }
        }

        public bool IsOrthographic
        {
            get { return orthographic; }
            set { orthographic = value; }
        }

        public static Camera mainCamera
        {
            get { return main; }
        }

        public void SetTargetBuffers(RenderBuffer colorBuffer, RenderBuffer depthBuffer)
        {
            SetTargetBuffersImpl(ref colorBuffer, ref depthBuffer);
        }

        public void SetTargetBuffers(RenderBuffer[] colorBuffer, RenderBuffer depthBuffer)
        {
            SetTargetBuffersMRTImpl(colorBuffer, ref depthBuffer);
        }

        // Renders the camera's surroundings into the faces of a cube map, all six or those whose
        // bit is set in the mask (bit f for face f); false when it could not.
        public bool RenderToCubemap(Cubemap cubemap)
        {
            return Internal_RenderToCubemapTexture(cubemap, 63);
        }

        public bool RenderToCubemap(Cubemap cubemap, int faceMask)
        {
            return Internal_RenderToCubemapTexture(cubemap, faceMask);
        }

        public bool RenderToCubemap(RenderTexture cubemap)
        {
            return Internal_RenderToCubemapRT(cubemap, 63);
        }

        public bool RenderToCubemap(RenderTexture cubemap, int faceMask)
        {
            return Internal_RenderToCubemapRT(cubemap, faceMask);
        }

        public void ResetWorldToCameraMatrix()
        {
            INTERNAL_CALL_ResetWorldToCameraMatrix();
        }

        public void ResetProjectionMatrix()
        {
            INTERNAL_CALL_ResetProjectionMatrix();
        }

        public void ResetAspect()
        {
            INTERNAL_CALL_ResetAspect();
        }

        public void ResetReplacementShader()
        {
            INTERNAL_CALL_ResetReplacementShader();
        }

        public Vector3 WorldToScreenPoint(Vector3 position)
        {
            Vector3 result;
            INTERNAL_CALL_WorldToScreenPoint(ref position, out result);
            return result;
        }

        public Vector3 WorldToViewportPoint(Vector3 position)
        {
            Vector3 result;
            INTERNAL_CALL_WorldToViewportPoint(ref position, out result);
            return result;
        }

        public Vector3 ViewportToWorldPoint(Vector3 position)
        {
            Vector3 result;
            INTERNAL_CALL_ViewportToWorldPoint(ref position, out result);
            return result;
        }

        public Vector3 ScreenToWorldPoint(Vector3 position)
        {
            Vector3 result;
            INTERNAL_CALL_ScreenToWorldPoint(ref position, out result);
            return result;
        }

        public Vector3 ScreenToViewportPoint(Vector3 position)
        {
            Vector3 result;
            INTERNAL_CALL_ScreenToViewportPoint(ref position, out result);
            return result;
        }

        public Vector3 ViewportToScreenPoint(Vector3 position)
        {
            Vector3 result;
            INTERNAL_CALL_ViewportToScreenPoint(ref position, out result);
            return result;
        }

        public Ray ViewportPointToRay(Vector3 position)
        {
            Ray result;
            INTERNAL_CALL_ViewportPointToRay(ref position, out result);
            return result;
        }

        public Ray ScreenPointToRay(Vector3 position)
        {
            Ray result;
            INTERNAL_CALL_ScreenPointToRay(ref position, out result);
            return result;
        }

        public Matrix4x4 CalculateObliqueMatrix(Vector4 clipPlane)
        {
            Matrix4x4 result;
            INTERNAL_CALL_CalculateObliqueMatrix(ref clipPlane, out result);
            return result;
        }
    }
}
