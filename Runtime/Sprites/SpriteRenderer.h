#pragma once

#include "Renderers/Renderer.h"

#include "Foundation/Math/Color.h"

class Sprite;
struct BatchInstanceData;

// Draws one sprite on its game object, tinted, with the built-in sprite material. The sprite's
// texture goes into the renderer's own property block so that every sprite renderer can share
// that material; runs of sprite renderers in the render queue draw as batches of up to 2048
// indices through the device's dynamic batching.
class SpriteRenderer : public Renderer
{
    ORBEL_CLASS(SpriteRenderer, Renderer, 212)
    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SpriteRenderer() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;
    void ResetForOwner() override;

    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void UpdateMatrixAndBounds() override;
    void ComputeLocalBounds() override;

    void SetSprite(PPtr<Sprite> sprite);
    PPtr<Sprite> GetSprite() const { return m_Sprite; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    // Puts the sprite's texture and its texel size into the property block.
    void UpdateSpriteProperties();

    // Draws the run of sprite renderers in batches of at most 2048 indices.
    static void RenderBatch(const BatchInstanceData* entries, int count, const VertexChannelBinding& channels);
    // The default material found among the built-in resources when graphics started.
    static PPtr<Material> GetDefaultSpriteMaterial();

    static void InitializeClass();
    static void CleanupClass();

private:
    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color{1, 1, 1, 1};
};

// The tint as the bytes of a vertex colour, converted to linear in linear colour space.
ColorRGBA32 GetSpriteColor32(const ColorRGBAf& color);

ORBEL_DECLARE_CLASS_ENTRY(SpriteRenderer);
