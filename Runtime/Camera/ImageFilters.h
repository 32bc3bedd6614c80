#pragma once

// Full-screen blits, and the chains of image filters that post-process a camera's image: the
// filters that run after the opaque geometry and those that run after the whole scene, the two
// scene textures the camera renders into while it has filters, and the pairing of surfaces a
// filter's output is bound with.

#include "Foundation/Memory/StlAllocator.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "ObjectModel/ModuleInterfaces.h"

#include <vector>

class Component;
class Material;
class RenderTexture;
class Texture;
struct Vector2f;

// One filter: the behaviour, its call, and whether it turns high-range colours into displayable
// ones and runs before the transparent geometry.
struct ImageFilter
{
    Component* component = nullptr;
    ImageFilterCallback callback = nullptr;
    bool transformsToLDR = false;
    bool afterOpaque = false;
};

class ImageFilters
{
public:
    typedef std::vector<ImageFilter, LabelledAllocator<ImageFilter, kMemRenderer>> FilterList;

    ImageFilters() = default;
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Inserted in the order of the components on their game object (equal positions in the
    // order added).
    void Add(const ImageFilter& filter);
    // Every entry of both lists with that component and call.
    void Remove(const Component* component, ImageFilterCallback callback);
    const FilterList& GetAfterOpaqueFilters() const { return m_AfterOpaque; }
    const FilterList& GetFinalFilters() const { return m_Final; }
    bool IsEmpty() const { return m_AfterOpaque.empty() && m_Final.empty(); }

    // Takes the two camera-sized scene textures when there are filters or the scene must go into
    // a texture (force): A with a depth buffer, B without one (and without high range when an
    // after-opaque filter leaves it).
    void Prepare(bool force, bool hdr, int antiAliasing);
    // Runs one chain into the destination (null for the back buffer); direct: the camera drew
    // into the back buffer and the chain reads a copy of it.
    void DoRender(RenderTexture* destination, bool force, bool afterOpaque, bool direct, bool hdr);
    // Gives both scene textures back to the pool.
    void ReleaseSceneTextures();

    RenderTexture* GetSceneTexture() const { return m_SceneTexture; }
    RenderTexture* GetSecondSceneTexture() const { return m_SecondSceneTexture; }
    // Where the scene continues after the after-opaque chain: scene texture A without such
    // filters, else B when final filters follow on an intermediate target or the scene is
    // forced into textures, else the destination.
    RenderTexture* GetTargetAfterOpaque(RenderTexture* destination, bool force, bool direct) const;
    // The texture the final chain reads.
    RenderTexture* GetFinalSource(bool force, bool direct) const;
    // The render texture active when the last chain began, then the one it ended in.
    RenderTexture* GetLastTarget() const { return m_LastTarget; }

private:
    FilterList m_AfterOpaque;
    FilterList m_Final;
    RenderTexture* m_SceneTexture = nullptr;
    RenderTexture* m_SecondSceneTexture = nullptr;
    RenderTexture* m_LastTarget = nullptr;
};

// The colour and depth surfaces a render texture is bound with (the back buffer's for null),
// its surfaces made when it has none. While a filter runs, the chain's final destination is
// paired with the depth surface of the chain's source when both have the same size and sample
// count, so that what is drawn after an after-opaque chain is depth-tested against the scene.
void GetRenderTextureSurfaces(RenderTexture* texture, RenderSurfaceHandle& outColor, RenderSurfaceHandle& outDepth);

// The material made once from "Hidden/BlitCopy"; null while that shader cannot be found.
Material* GetDefaultBlitMaterial();

// Draws the source over the destination (null: the back buffer) through every pass of the
// material (-1) or one pass, the destination bound first when asked; "Invalid pass number for
// Graphics.Blit" for a pass outside the material's.
void Blit(Texture* source, RenderTexture* destination, Material* material, int pass, bool setTarget);
// Blit with the default blit material.
void BlitTexture(Texture* source, RenderTexture* destination);
// Blit whose quad carries one texture coordinate set per offset (in source texels, up to 8).
void BlitMultiTap(Texture* source, RenderTexture* destination, Material* material, const Vector2f* offsets, int offsetCount);
// The unit quad at depth 0.1 under the current matrices, its v coordinates mirrored when asked.
void DrawFullscreenQuad(bool flip);

// Fills the image-filter slot of the script behaviours (the camera class installs it).
void InstallImageFilterRegistry();
void RemoveImageFilterRegistry();
