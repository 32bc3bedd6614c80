// Fuzz target for the stored forms of meshes and textures: the input is one object's data as the
// binary writer stores it. It is read as a mesh, a 2D texture, a cube map and a volume texture;
// what each accepted is written again as it was read, and then put through the operations a
// script or renderer would run on a downloaded asset. No device is made, so nothing uploads.
#include "Meshes/Mesh.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"
#include "ObjectModel/ClassRegistry.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
std::vector<uint8_t> Write(Object& object)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(cache);
    transfer.Transfer(object, "Base");
    transfer.GetWriter().CompleteWriting();
    return bytes;
}

template<class T> T* Read(const std::vector<uint8_t>& bytes)
{
    T* object = static_cast<T*>(Object::CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MemoryCacheReader cache(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetReader().InitRead(cache, 0, bytes.size());
    transfer.Transfer(*object, "Base");
    return object;
}

void Setup()
{
    SetConsoleHook([](int, const char*, va_list) { return 0; });
    InitObjectRuntime();
    RegisterClass_Mesh();
    RegisterClass_Texture();
    RegisterClass_Texture2D();
    RegisterClass_Cubemap();
    RegisterClass_Texture3D();
    RunClassRegistrations();
    RunClassInitCallbacks();
}

void FuzzMesh(const std::vector<uint8_t>& input)
{
    Mesh* mesh = Read<Mesh>(input);

    // Compressed data is quantised again on each write (values truncate to their step), so there
    // only the layout must repeat.
    const std::vector<uint8_t> written = Write(*mesh);
    Mesh* again = Read<Mesh>(written);
    const std::vector<uint8_t> rewritten = Write(*again);
    if (mesh->GetMeshCompression() == 0 ? rewritten != written : rewritten.size() != written.size())
        std::abort();
    DeleteObjectNow(again);

    mesh->OnLoadedOrCreated(kDidLoadFromMainThread);
    MeshIndexList triangles;
    mesh->GetTriangles(triangles);
    for (uint32_t s = 0; s < mesh->GetSubMeshCount(); ++s)
    {
        mesh->GetIndices(triangles, s);
        mesh->GetSubMeshIndexPointer(s);
    }
    mesh->GetPrimitiveCount();
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->GetCachedBonesBounds();
    mesh->GetBoneWeights(2);
    mesh->GetBoneWeights(1);
    mesh->GetMaxBoneIndex();
    std::vector<Vector3f> positions(mesh->GetVertexCount());
    mesh->GetVertices(positions.data());
    std::vector<ColorRGBA32> colors(mesh->GetVertexCount());
    mesh->GetColors32(colors.data());
    mesh->GetVertexBufferData(kVertexChannelMaskAll);
    Mesh* copy = CreateObjectFromCode<Mesh>();
    copy->CopyTransformed(*mesh, Matrix4x4f().SetIdentity());
    DeleteObjectNow(copy);
    DeleteObjectNow(mesh);
}

// A texture read from the input is stored again byte for byte, whether it kept its pixels or was
// loaded without them.
template<class T> T* ReadTextureAndCheckItsRewrite(const std::vector<uint8_t>& input)
{
    T* texture = Read<T>(input);
    const std::vector<uint8_t> written = Write(*texture);
    T* again = Read<T>(written);
    if (Write(*again) != written)
        std::abort();
    DeleteObjectNow(again);
    texture->OnLoadedOrCreated(kDidLoadFromMainThread);
    return texture;
}

// What reads the pixels of a 2D texture or cube map: the CPU copies, the resampled and unscaled
// copies an upload makes, and the mip rebuild.
void ReadPixelsOf(Texture2D& texture)
{
    const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
    if (texture.GetRawImageData() == nullptr || width < 1 || height < 1)
        return;
    std::vector<ColorRGBA32> level0(size_t(width) * size_t(height));
    texture.GetPixels32(0, level0.data());
    texture.GetPixel(texture.GetImageCount() - 1, width - 1, height - 1);
    texture.GetPixelBilinear(0, 0.5f, 0.5f);
    std::vector<uint8_t> small(8 * 8 * 4);
    const ImageBuffer destination(8, 8, 8 * 4, kTexFormatRGBA32, small.data());
    texture.CopyToImage(destination, 0);
    // The device size of a device without non-power-of-two textures.
    const int paddedWidth = NextPowerOfTwoSide(width), paddedHeight = NextPowerOfTwoSide(height);
    std::vector<uint8_t> padded(size_t(paddedWidth) * size_t(paddedHeight) * 4);
    texture.CopyToImageUnscaled(ImageBuffer(paddedWidth, paddedHeight, paddedWidth * 4, kTexFormatRGBA32, padded.data()), 0);
    texture.RebuildMipMap();
}

void FuzzTextures(const std::vector<uint8_t>& input)
{
    Texture2D* texture = ReadTextureAndCheckItsRewrite<Texture2D>(input);
    ReadPixelsOf(*texture);
    DeleteObjectNow(texture);

    Cubemap* cube = ReadTextureAndCheckItsRewrite<Cubemap>(input);
    ReadPixelsOf(*cube);
    cube->SmoothEdges(2);
    DeleteObjectNow(cube);

    Texture3D* volume = ReadTextureAndCheckItsRewrite<Texture3D>(input);
    if (volume->GetImageData() != nullptr)
        for (int level = 0; level < volume->GetMipmapCount(); ++level)
        {
            const size_t texels = size_t(std::max(1, volume->GetDataWidth() >> level)) * size_t(std::max(1, volume->GetDataHeight() >> level)) *
                                  size_t(std::max(1, volume->GetDepth() >> level));
            std::vector<ColorRGBAf> colors(texels);
            volume->GetPixels(colors.data(), level);
        }
    volume->Apply(true);
    DeleteObjectNow(volume);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (Setup(), true);
    (void)ready;
    const std::vector<uint8_t> input(data, data + size);
    FuzzMesh(input);
    FuzzTextures(input);
    return 0;
}
