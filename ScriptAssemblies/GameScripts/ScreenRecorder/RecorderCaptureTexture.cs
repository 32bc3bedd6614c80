using OrbelEngine;

// Owner of the recorder's render texture: screen-sized, 24-bit depth, made on the GPU at once.
public class RecorderCaptureTexture : ScriptableObject
{
    public RenderTexture texture;
    public int filterMode = 1;

    public void SetFilterMode(int mode)
    {
        filterMode = mode;
        if (texture == null)
            MakeTexture();
    }

    void MakeTexture()
    {
        texture = new RenderTexture(Screen.width, Screen.height, 24, RenderTextureFormat.Default);
        texture.useMipMap = false;
        texture.isPowerOfTwo = false;
        texture.isCubemap = false;
        texture.filterMode = (FilterMode)filterMode;
        texture.Create();
    }

    public int GetNativeTextureID()
    {
        return texture != null ? texture.GetNativeTextureID() : -1;
    }

    public void ReleaseTexture()
    {
        if (texture == null)
            return;
        texture.Release();
        Object.DestroyImmediate(texture);
        texture = null;
    }

    public void DrawToScreen()
    {
        if (texture != null)
            Graphics.Blit(texture, (RenderTexture)null);
    }

    void OnDestroy()
    {
        ReleaseTexture();
    }
}
