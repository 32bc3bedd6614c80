#pragma once
// Textures whose pixels come from a moving picture: a CPU image buffer sized for the picture
// (with a spare row and column repeating its edge when the GPU texture is larger), the GPU
// texture (power-of-two sides where the GPU needs them) and a play state. Every video texture is
// on one list that the audio module's per-frame update, pause and stop walk. Main thread.
#include "Textures/Texture.h"

#include <cstdint>

// Where a picture of a given size goes: the GPU texture, the buffer uploaded each frame and the
// UV scale that shows the picture's part of the texture.
struct VideoTextureLayout
{
    int textureWidth = 16;
    int textureHeight = 16;
    int bufferWidth = 0;
    int bufferHeight = 0;
    float uvScaleX = 1.0f;
    float uvScaleY = 1.0f;
};
VideoTextureLayout ComputeVideoTextureLayout(int videoWidth, int videoHeight, bool nonPowerOfTwo);

class BaseVideoTexture : public Texture
{
public:
    BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    // --- the texture's operations
    int GetDimension() const override { return kTexDim2D; }
    bool CopyToImage(const ImageBuffer& destination, int imageIndex) const override;
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int GetMipmapCount() const override { return 1; }
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;
    int GetRuntimeMemorySize() const { return m_TextureWidth * m_TextureHeight * 4; }

    // --- the play state
    virtual void Update() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    virtual int GetVideoFormat() const { return 5; }
    // Whether the readable flag may change to the value (always, for the base).
    virtual bool CanSetVideoReadable(bool) { return true; }
    void SetVideoReadable(bool readable);
    bool IsReadable() const { return m_IsReadable; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }

    // --- the picture
    // Sizes the buffer and the GPU texture for a picture; false (logged) when the buffer's size
    // would overflow, leaving no buffer and no GPU texture.
    bool InitVideoMemory(int width, int height);
    void ReleaseVideoMemory();
    // Fills the spare row and column and uploads the buffer (readable textures).
    void UploadVideoImage();
    // The picture's first row in the buffer (its bottom row), null when there is none.
    uint32_t* GetImageBuffer() const { return m_ImageBuffer; }
    int GetBufferWidth() const { return m_BufferWidth; }
    int GetBufferHeight() const { return m_BufferHeight; }
    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    int GetVideoWidth() const { return m_VideoWidth; }
    int GetVideoHeight() const { return m_VideoHeight; }

    // The list every video texture is on.
    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    static void StopVideoTextures();

protected:
    void CreateVideoGfxTexture(bool upload);
    void SetDidUpdateThisFrame(bool updated) { m_DidUpdateThisFrame = updated; }

private:
    void DeleteGfxTexture();

    uint32_t* m_Allocation = nullptr; // a row before the image
    uint32_t* m_ImageBuffer = nullptr;
    int m_VideoWidth = 16;
    int m_VideoHeight = 16;
    int m_TextureWidth = 16;
    int m_TextureHeight = 16;
    int m_BufferWidth = 0;
    int m_BufferHeight = 0;
    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;
    bool m_IsReadable = true;
    bool m_HasGfxTexture = false;
};
