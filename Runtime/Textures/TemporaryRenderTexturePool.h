#pragma once

#include <cstdint>

class RenderTexture;

// Render textures handed out for short-lived use (camera depth and shadow buffers, image
// effects, grab passes, scripts). A released texture keeps its surfaces and waits in a free
// list for an identical request; free textures not reused for a while are destroyed. The pool
// knows its textures only by instance ID, so one destroyed elsewhere simply no longer resolves.
// Main thread only.
class TemporaryRenderTexturePool
{
public:
    enum Flags
    {
        kFlagCube = 1,             // dimension 4, else 2
        kFlagFromScript = 2,       // pooled by scripts: contents discarded on reuse
        kFlagDepthSurface = 4,     // the render texture's depth-surface flag
    };
    enum ReadWrite
    {
        kReadWriteDefault = 0,
        kReadWriteLinear = 1,
        kReadWriteSRGB = 2,
    };

    TemporaryRenderTexturePool();
    ~TemporaryRenderTexturePool();
    TemporaryRenderTexturePool(const TemporaryRenderTexturePool&) = delete;
    TemporaryRenderTexturePool& operator=(const TemporaryRenderTexturePool&) = delete;

    // A texture for the request, or null for an invalid one. Sizes below 1 take the current
    // camera's size (a negative n divides it by -n).
    RenderTexture* Get(int width, int height, int depthFormat, int colorFormat, uint32_t flags, int readWrite, int antiAliasing);
    // Gives a texture back; null does nothing, a texture the pool did not hand out is logged.
    void Release(RenderTexture* texture);
    // Ages the free list by one frame and destroys entries older than maxAge frames.
    void Collect(int maxAge);
    // Destroys every pooled texture, used or free.
    void ClearAll();

    int GetUsedCount() const;
    int GetFreeCount() const;

private:
    struct State;
    State* m_State;
};

// The pool made at engine start-up; null before and after.
TemporaryRenderTexturePool* GetTemporaryRenderTexturePoolPtr();
TemporaryRenderTexturePool& GetTemporaryRenderTexturePool();
// Made by the render-texture class's start-up and destroyed by its clean-up.
void CreateTemporaryRenderTexturePool();
void DestroyTemporaryRenderTexturePool();
