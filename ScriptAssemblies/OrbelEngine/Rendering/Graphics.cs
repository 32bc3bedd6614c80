namespace OrbelEngine
{
    // The records DrawMesh and DrawTexture hand to the engine, field for field.
    internal struct Internal_DrawMeshTRArguments
    {
        public int layer;
        public int submeshIndex;
        public Quaternion rotation;
        public Vector3 position;
        public int castShadows;
        public int receiveShadows;
    }

    internal struct Internal_DrawMeshMatrixArguments
    {
        public int layer;
        public int submeshIndex;
        public Matrix4x4 matrix;
        public int castShadows;
        public int receiveShadows;
    }

    internal struct Internal_DrawTextureArguments
    {
        public Rect screenRect;
        public Texture texture;
        public Rect sourceRect;
        public int leftBorder;
        public int rightBorder;
        public int topBorder;
        public int bottomBorder;
        public Color32 color;
        public Material mat;
    }

    // Queued and immediate mesh and texture drawing, blits and render targets.
    public partial class Graphics
    {
        // ---- meshes queued for this frame's cameras
        public static void DrawMesh(Mesh mesh, Vector3 position, Quaternion rotation, Material material, int layer)
        {
            DrawMesh(mesh, position, rotation, material, layer, null, 0, null);
        }

        public static void DrawMesh(Mesh mesh, Vector3 position, Quaternion rotation, Material material, int layer, Camera camera)
        {
            DrawMesh(mesh, position, rotation, material, layer, camera, 0, null);
        }

        public static void DrawMesh(Mesh mesh, Vector3 position, Quaternion rotation, Material material, int layer, Camera camera, int submeshIndex)
        {
            DrawMesh(mesh, position, rotation, material, layer, camera, submeshIndex, null);
        }

        public static void DrawMesh(Mesh mesh, Vector3 position, Quaternion rotation, Material material, int layer, Camera camera, int submeshIndex,
                                    MaterialPropertyBlock properties)
        {
            DrawMesh(mesh, position, rotation, material, layer, camera, submeshIndex, properties, true, true);
        }

        public static void DrawMesh(Mesh mesh, Vector3 position, Quaternion rotation, Material material, int layer, Camera camera, int submeshIndex,
                                    MaterialPropertyBlock properties, bool castShadows, bool receiveShadows)
        {
            var arguments = new Internal_DrawMeshTRArguments();
            arguments.position = position;
            arguments.rotation = rotation;
            arguments.layer = layer;
            arguments.submeshIndex = submeshIndex;
            arguments.castShadows = castShadows ? 1 : 0;
            arguments.receiveShadows = receiveShadows ? 1 : 0;
            Internal_DrawMeshTR(ref arguments, properties, material, mesh, camera);
        }

        public static void DrawMesh(Mesh mesh, Matrix4x4 matrix, Material material, int layer)
        {
            DrawMesh(mesh, matrix, material, layer, null, 0, null);
        }

        public static void DrawMesh(Mesh mesh, Matrix4x4 matrix, Material material, int layer, Camera camera)
        {
            DrawMesh(mesh, matrix, material, layer, camera, 0, null);
        }

        public static void DrawMesh(Mesh mesh, Matrix4x4 matrix, Material material, int layer, Camera camera, int submeshIndex)
        {
            DrawMesh(mesh, matrix, material, layer, camera, submeshIndex, null);
        }

        public static void DrawMesh(Mesh mesh, Matrix4x4 matrix, Material material, int layer, Camera camera, int submeshIndex,
                                    MaterialPropertyBlock properties)
        {
            DrawMesh(mesh, matrix, material, layer, camera, submeshIndex, properties, true, true);
        }

        public static void DrawMesh(Mesh mesh, Matrix4x4 matrix, Material material, int layer, Camera camera, int submeshIndex,
                                    MaterialPropertyBlock properties, bool castShadows, bool receiveShadows)
        {
            var arguments = new Internal_DrawMeshMatrixArguments();
            arguments.matrix = matrix;
            arguments.layer = layer;
            arguments.submeshIndex = submeshIndex;
            arguments.castShadows = castShadows ? 1 : 0;
            arguments.receiveShadows = receiveShadows ? 1 : 0;
            Internal_DrawMeshMatrix(ref arguments, properties, material, mesh, camera);
        }

        // ---- meshes drawn at once with the pass the last Material.SetPass set
        public static void DrawMeshNow(Mesh mesh, Vector3 position, Quaternion rotation)
        {
            Internal_DrawMeshNow1(mesh, position, rotation, -1);
        }

        public static void DrawMeshNow(Mesh mesh, Vector3 position, Quaternion rotation, int materialIndex)
        {
            Internal_DrawMeshNow1(mesh, position, rotation, materialIndex);
        }

        public static void DrawMeshNow(Mesh mesh, Matrix4x4 matrix)
        {
            Internal_DrawMeshNow2(mesh, matrix, -1);
        }

        public static void DrawMeshNow(Mesh mesh, Matrix4x4 matrix, int materialIndex)
        {
            Internal_DrawMeshNow2(mesh, matrix, materialIndex);
        }

        public static void DrawMesh(Mesh mesh, Vector3 position, Quaternion rotation)
        {
            Internal_DrawMeshNow1(mesh, position, rotation, -1);
        }

        public static void DrawMesh(Mesh mesh, Vector3 position, Quaternion rotation, int materialIndex)
        {
            Internal_DrawMeshNow1(mesh, position, rotation, materialIndex);
        }

        public static void DrawMesh(Mesh mesh, Matrix4x4 matrix)
        {
            Internal_DrawMeshNow2(mesh, matrix, -1);
        }

        public static void DrawMesh(Mesh mesh, Matrix4x4 matrix, int materialIndex)
        {
            Internal_DrawMeshNow2(mesh, matrix, materialIndex);
        }

        static void Internal_DrawMeshNow1(Mesh mesh, Vector3 position, Quaternion rotation, int materialIndex)
        {
            INTERNAL_CALL_Internal_DrawMeshNow1(mesh, ref position, ref rotation, materialIndex);
        }

        static void Internal_DrawMeshNow2(Mesh mesh, Matrix4x4 matrix, int materialIndex)
        {
            INTERNAL_CALL_Internal_DrawMeshNow2(mesh, ref matrix, materialIndex);
        }

        // ---- procedural draws
        public static void DrawProcedural(MeshTopology topology, int vertexCount)
        {
            DrawProcedural(topology, vertexCount, 1);
        }

        public static void DrawProceduralIndirect(MeshTopology topology, ComputeBuffer bufferWithArgs)
        {
            DrawProceduralIndirect(topology, bufferWithArgs, 0);
        }

        // ---- textures in GUI pixels
        public static void DrawTexture(Rect screenRect, Texture texture)
        {
            DrawTexture(screenRect, texture, null);
        }

        public static void DrawTexture(Rect screenRect, Texture texture, Material mat)
        {
            DrawTexture(screenRect, texture, 0, 0, 0, 0, mat);
        }

        public static void DrawTexture(Rect screenRect, Texture texture, int leftBorder, int rightBorder, int topBorder, int bottomBorder)
        {
            DrawTexture(screenRect, texture, leftBorder, rightBorder, topBorder, bottomBorder, null);
        }

        public static void DrawTexture(Rect screenRect, Texture texture, int leftBorder, int rightBorder, int topBorder, int bottomBorder, Material mat)
        {
            DrawTexture(screenRect, texture, new Rect(0, 0, 1, 1), leftBorder, rightBorder, topBorder, bottomBorder, mat);
        }

        public static void DrawTexture(Rect screenRect, Texture texture, Rect sourceRect, int leftBorder, int rightBorder, int topBorder,
                                       int bottomBorder)
        {
            DrawTexture(screenRect, texture, sourceRect, leftBorder, rightBorder, topBorder, bottomBorder, null);
        }

        public static void DrawTexture(Rect screenRect, Texture texture, Rect sourceRect, int leftBorder, int rightBorder, int topBorder,
                                       int bottomBorder, Material mat)
        {
            DrawTexture(screenRect, texture, sourceRect, leftBorder, rightBorder, topBorder, bottomBorder, new Color32(128, 128, 128, 128), mat);
        }

        public static void DrawTexture(Rect screenRect, Texture texture, Rect sourceRect, int leftBorder, int rightBorder, int topBorder,
                                       int bottomBorder, Color color)
        {
            DrawTexture(screenRect, texture, sourceRect, leftBorder, rightBorder, topBorder, bottomBorder, color, null);
        }

        public static void DrawTexture(Rect screenRect, Texture texture, Rect sourceRect, int leftBorder, int rightBorder, int topBorder,
                                       int bottomBorder, Color color, Material mat)
        {
            DrawTexture(screenRect, texture, sourceRect, leftBorder, rightBorder, topBorder, bottomBorder, (Color32)color, mat);
        }

        static void DrawTexture(Rect screenRect, Texture texture, Rect sourceRect, int leftBorder, int rightBorder, int topBorder, int bottomBorder,
                                Color32 color, Material mat)
        {
            var arguments = new Internal_DrawTextureArguments();
            arguments.screenRect = screenRect;
            arguments.texture = texture;
            arguments.sourceRect = sourceRect;
            arguments.leftBorder = leftBorder;
            arguments.rightBorder = rightBorder;
            arguments.topBorder = topBorder;
            arguments.bottomBorder = bottomBorder;
            arguments.color = color;
            arguments.mat = mat;
            DrawTexture(ref arguments);
        }

        // ---- blits
        public static void Blit(Texture source, RenderTexture dest, Material mat)
        {
            Blit(source, dest, mat, -1);
        }

        public static void Blit(Texture source, RenderTexture dest, Material mat, int pass)
        {
            Internal_BlitMaterial(source, dest, mat, pass, true);
        }

        public static void Blit(Texture source, Material mat)
        {
            Blit(source, mat, -1);
        }

        // Draws into whatever target is bound.
        public static void Blit(Texture source, Material mat, int pass)
        {
            Internal_BlitMaterial(source, null, mat, pass, false);
        }

        public static void BlitMultiTap(Texture source, RenderTexture dest, Material mat, params Vector2[] offsets)
        {
            Internal_BlitMultiTap(source, dest, mat, offsets);
        }

        // ---- render targets
        public static void SetRenderTarget(RenderTexture rt)
        {
            SetRenderTarget(rt, 0, -1);
        }

        public static void SetRenderTarget(RenderTexture rt, int mipLevel)
        {
            SetRenderTarget(rt, mipLevel, -1);
        }

        public static void SetRenderTarget(RenderTexture rt, int mipLevel, int face)
        {
            Internal_SetRT(rt, mipLevel, face);
        }

        public static void SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer)
        {
            Internal_SetRTBuffer(ref colorBuffer, ref depthBuffer);
        }

        public static void SetRenderTarget(RenderBuffer[] colorBuffers, RenderBuffer depthBuffer)
        {
            Internal_SetRTBuffers(colorBuffers, ref depthBuffer);
        }

        public static RenderBuffer activeColorBuffer
        {
            get
            {
                RenderBuffer buffer;
                GetActiveColorBuffer(out buffer);
                return buffer;
            }
        }

        public static RenderBuffer activeDepthBuffer
        {
            get
            {
                RenderBuffer buffer;
                GetActiveDepthBuffer(out buffer);
                return buffer;
            }
        }

        public static void SetRandomWriteTarget(int index, RenderTexture uav)
        {
            Internal_SetRandomWriteTargetRT(index, uav);
        }

        public static void SetRandomWriteTarget(int index, ComputeBuffer uav)
        {
            Internal_SetRandomWriteTargetBuffer(index, uav);
        }

        // ---- the device
        public static string deviceName { get { return SystemInfo.graphicsDeviceName; } }
        public static string deviceVendor { get { return SystemInfo.graphicsDeviceVendor; } }
        public static string deviceVersion { get { return SystemInfo.graphicsDeviceVersion; } }
        public static bool supportsVertexProgram { get { return SystemInfo.supportsVertexPrograms; } }
    }

    // Immediate-mode geometry with the script's own matrices and viewport.
    public partial class GL
    {
        public static void Vertex(Vector3 v) { INTERNAL_CALL_Vertex(ref v); }
        public static void Color(Color c) { INTERNAL_CALL_Color(ref c); }
        public static void TexCoord(Vector3 v) { INTERNAL_CALL_TexCoord(ref v); }
        public static void MultiTexCoord(int unit, Vector3 v) { INTERNAL_CALL_MultiTexCoord(unit, ref v); }

        public static void LoadPixelMatrix(float left, float right, float bottom, float top)
        {
            LoadPixelMatrixArgs(left, right, bottom, top);
        }

        public static void Viewport(Rect pixelRect) { INTERNAL_CALL_Viewport(ref pixelRect); }
        public static void LoadProjectionMatrix(Matrix4x4 mat) { INTERNAL_CALL_LoadProjectionMatrix(ref mat); }
        public static void MultMatrix(Matrix4x4 mat) { INTERNAL_CALL_MultMatrix(ref mat); }

        public static Matrix4x4 GetGPUProjectionMatrix(Matrix4x4 proj, bool renderIntoTexture)
        {
            Matrix4x4 result;
            INTERNAL_CALL_GetGPUProjectionMatrix(ref proj, renderIntoTexture, out result);
            return result;
        }

        public static void Clear(bool clearDepth, bool clearColor, Color backgroundColor)
        {
            Clear(clearDepth, clearColor, backgroundColor, 1.0f);
        }

        public static void Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth)
        {
            Internal_Clear(clearDepth, clearColor, backgroundColor, depth);
        }

        static void Internal_Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth)
        {
            INTERNAL_CALL_Internal_Clear(clearDepth, clearColor, ref backgroundColor, depth);
        }
    }

    // Frustum planes and bounds tests.
    public partial class GeometryUtility
    {
        // The camera's projection times its world-to-camera matrix.
        public static Plane[] CalculateFrustumPlanes(Camera camera)
        {
            return CalculateFrustumPlanes(camera.projectionMatrix * camera.worldToCameraMatrix);
        }

        // Left, right, bottom, top, near and far, normals inward and of unit length.
        public static Plane[] CalculateFrustumPlanes(Matrix4x4 worldToProjectionMatrix)
        {
            var planes = new Plane[6];
            Internal_ExtractPlanes(planes, worldToProjectionMatrix);
            return planes;
        }

        static void Internal_ExtractPlanes(Plane[] planes, Matrix4x4 worldToProjection)
        {
            INTERNAL_CALL_Internal_ExtractPlanes(planes, ref worldToProjection);
        }

        // False when the box lies wholly outside one of the planes.
        public static bool TestPlanesAABB(Plane[] planes, Bounds bounds)
        {
            return INTERNAL_CALL_TestPlanesAABB(planes, ref bounds);
        }
    }

    // Scene-view helpers; the player draws none of them.
    public partial class Gizmos
    {
    }
}
