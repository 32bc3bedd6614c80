#pragma once
// The component that gives a game object UI geometry on its nearest canvas: quads in the
// object's local space, a tint, a material and a texture. It draws nothing itself: it keeps up
// to two entries in the canvas's element list (a mask has a second, closing one) and writes its
// data into them whenever the data, its Transform or its canvas changes. Main thread only.

#include "UI/CanvasBatching.h"

#include "Scene/GameObject.h"

class Canvas;
class Material;
class Texture;

class UIRenderer : public Component
{
    ORBEL_CLASS(UIRenderer, Component, 222)
    UIRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~UIRenderer() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;

    // Copies the vertices (whole quads are drawn). A vertex that is not finite drops the
    // geometry with an error.
    void SetVertices(const UIVertex* vertices, int count);
    void SetColor(const ColorRGBA32& color);
    // A new material makes the renderer's two stencil copies of it (mask and unmask).
    void SetMaterial(Material* material, Texture* texture);
    // A mask opens a stencil region for the renderers below it; its canvas rebuilds its entries.
    void SetIsMask(bool isMask);
    // No vertices, white, no material or texture.
    void Clear();

    // Registers one entry (flags 0 plain, 1 mask, 2 the closing one) when the canvas is the
    // renderer's nearest; answers the nearest canvas.
    Canvas* AddToCanvas(Canvas& canvas, int flags);
    void OnTransformChanged(int flags);

    const ColorRGBA32& GetColor() const { return m_Color; }
    int GetVertexCount() const { return m_VertexCount; }
    const UIVertex* GetVertices() const { return m_Vertices; }
    int GetMaterialID() const { return m_Material; }
    int GetMaskMaterialID() const { return m_MaskMaterial; }
    int GetUnmaskMaterialID() const { return m_UnmaskMaterial; }
    int GetTextureID() const { return m_Texture; }
    bool IsMask() const { return m_IsMask; }
    const CanvasSlot& GetCanvasSlot() const { return m_CanvasSlot; }
    const CanvasSlot& GetUnmaskSlot() const { return m_UnmaskSlot; }

    static void InitializeClass();

private:
    enum Refresh
    {
        kRefreshMode = 1,
        kRefreshMaterial = 2,
        kRefreshColor = 4,
        kRefreshVertices = 8,
        kRefreshMatrix = 16,
        kRefreshBounds = 32,
        kRefreshRect = 64,
        kRefreshAll = 127
    };
    void RefreshEntries(unsigned what);
    void RefreshEntry(CanvasSlot& slot, int mode, unsigned what);
    void DestroyMaterialCopies();
    void ReleaseVertices();

    ColorRGBA32 m_Color;
    UIVertex* m_Vertices = nullptr;
    int m_VertexCount = 0;
    int m_Material = 0;
    int m_MaskMaterial = 0;
    int m_UnmaskMaterial = 0;
    int m_Texture = 0;
    bool m_IsMask = false;
    CanvasSlot m_CanvasSlot;
    CanvasSlot m_UnmaskSlot;
};

// The nearest canvas of a game object: on it or on an ancestor.
Canvas* FindNearestCanvas(GameObject& gameObject);

ORBEL_DECLARE_CLASS_ENTRY(UIRenderer);
