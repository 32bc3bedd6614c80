#pragma once

#include "Renderers/Renderer.h"

class InteractiveCloth;
class VBO;

// Draws the InteractiveCloth of its game object from one dynamic vertex buffer, refilled only when
// the cloth has new results, a shader asks for channels the buffer lacks or the buffer lost its
// contents. The cloth is simulated in world space, so the renderer draws with the identity matrix.
// It can hold the cloth asleep while no camera sees it. Main thread only.
class ClothRenderer : public Renderer
{
    ORBEL_CLASS(ClothRenderer, Renderer, 161)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    ClothRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ClothRenderer() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void UpdateMatrixAndBounds() override;
    void NotifyBecameVisible() override;
    void NotifyBecameInvisible() override;

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    uint32_t GetBufferChannels() const { return m_BufferChannels; }
    uint32_t GetMissingChannels() const { return m_MissingChannels; }
    int GetUploadCount() const { return m_Uploads; }
    const AABB& GetClothBounds() const { return m_ClothBounds; }

    // The cloth's new results taken up (torn vertices, split layout) and the bounds that follow.
    void UpdateFromCloth();
    void UpdateBounds();
    // The buffer refilled with the requested channels the cloth has.
    void UpdateVertexBuffer(uint32_t requested);

private:
    InteractiveCloth* GetCloth();

    VBO* m_VBO = nullptr;
    uint32_t m_BufferChannels = 0;
    uint32_t m_MissingChannels = 0;
    AABB m_ClothBounds = {};
    bool m_PauseWhenNotVisible = true;
    bool m_PausedByInvisibility = false;
    bool m_ClothBoundsDirty = true;
    int m_Uploads = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(ClothRenderer);
