// Fuzz target for the mesh's stored form: the input is one mesh object's data as the binary
// writer stores it. It is read, checked, written again and put through the editing and geometry
// operations a script or renderer would run on a downloaded mesh.
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
std::vector<uint8_t> Write(Mesh& mesh)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(cache);
    transfer.Transfer(mesh, "Base");
    transfer.GetWriter().CompleteWriting();
    return bytes;
}

Mesh* Read(const std::vector<uint8_t>& bytes)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MemoryCacheReader cache(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetReader().InitRead(cache, 0, bytes.size());
    transfer.Transfer(*mesh, "Base");
    return mesh;
}

void Setup()
{
    SetConsoleHook([](int, const char*, va_list) { return 0; });
    InitObjectRuntime();
    RegisterClass_Mesh();
    RunClassRegistrations();
    RunClassInitCallbacks();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (Setup(), true);
    (void)ready;
    const std::vector<uint8_t> input(data, data + size);
    Mesh* mesh = Read(input);

    // What was accepted is stored again as it was read. Compressed data is quantised again on each
    // write (values truncate to their step), so there only the layout must repeat.
    const std::vector<uint8_t> written = Write(*mesh);
    Mesh* again = Read(written);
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
    return 0;
}
