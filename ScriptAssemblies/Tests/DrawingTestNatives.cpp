/*
 * Gives drawing and compute tests direct access to the device's matrices and frames, the matrix
 * stacks, the shader sources on disk and the inside of compute shaders and buffers. Device calls
 * do nothing without a device, and the readers of shaders and textures answer 0 or an empty list
 * for null. DrawingTest_MakeComputeShader builds a small shader in memory, whose constants and
 * kernel slots the functions after it can read back.
 */
#include "DrawingTestNatives.h"

#include "Shaders/Bindings/ComputeBindings.h"

#include "Camera/RendererScene.h"
#include "Mono/ScriptingExceptions.h"
#include "ObjectModel/Object.h"
#include "Shaders/ComputeShader.h"
#include "Textures/Texture.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/MatrixStack.h"

#include <fstream>
#include <sstream>

void DrawingTest_DeviceProjectionMatrix(Matrix4x4f* matrix)
{
    // Without a device the caller's matrix keeps what it held, so it should be given a known value
    // beforehand.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->GetProjectionMatrix(*matrix);
}

void DrawingTest_SetDeviceProjectionMatrix(const Matrix4x4f* matrix)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->SetProjectionMatrix(*matrix);
}

int DrawingTest_MatrixStackDepth(int stack)
{
    switch (stack)
    {
    case 0: return GetViewMatrixStack().GetDepth();
    case 1: return GetWorldMatrixStack().GetDepth();
    // Any code other than 0 and 1 reads the projection stack.
    default: return GetProjectionMatrixStack().GetDepth();
    }
}

static std::string ReadDataBuilderShaderSource(const char* folder, const std::string& file)
{
    // Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an
    // empty text and no error, so a misspelt name shows only in the result.
    std::ifstream in(std::string(ORBEL_SHADER_SOURCES_DIR) + folder + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DrawingTest_BuiltinShaderSource(const std::string& file)
{
    return ReadDataBuilderShaderSource("/Builtin/", file);
}

std::string DrawingTest_ToolkitShaderSource(const std::string& file)
{
    return ReadDataBuilderShaderSource("/WidgetToolkit/", file);
}

std::string DrawingTest_ImageEffectShaderSource(const std::string& file)
{
    return ReadDataBuilderShaderSource("/ImageEffects/", file);
}

std::string DrawingTest_GameShaderSource(const std::string& file)
{
    return ReadDataBuilderShaderSource("/Game/", file);
}

void DrawingTest_ClearQueuedDraws()
{
    if (RendererScene* scene = GetRendererScenePtr())
        scene->ClearIntermediateRenderers();
}

void DrawingTest_BeginDeviceFrame()
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->BeginFrame();
}

void DrawingTest_EndDeviceFrame()
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->EndFrame();
}

int DrawingTest_ComputeBufferHandle(ScriptingObjectPtr buffer)
{
    const ComputeBuffer* native = GetScriptComputeBuffer(buffer);
    return native != nullptr ? int(native->GetHandle()) : 0;
}

long long DrawingTest_TransferBytes(ScriptingObjectPtr buffer, ScriptingObjectPtr data, int elementSize, bool upload)
{
    ComputeBuffer* native = GetScriptComputeBuffer(buffer);
    // A wrapper without a native buffer raises the script exception here, while
    // DrawingTest_ComputeBufferHandle answers 0 for the same case.
    if (native == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return 0;
    }
    return (long long)ScriptComputeBufferTransfer(*native, data, elementSize, upload);
}

namespace
{
ComputeShaderParam Param(const char* name, int offset)
{
    ComputeShaderParam param;
    param.name = FastPropertyName(name);
    param.offset = offset;
    return param;
}

ComputeShaderResource Resource(const char* name, int bindPoint)
{
    return {FastPropertyName(name), bindPoint};
}
} // namespace

ComputeShader* DrawingTest_MakeComputeShader()
{
    ComputeShader* shader = static_cast<ComputeShader*>(Object::CreateObjectOfClass(ComputeShader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ComputeShaderCB params;
    params.name = FastPropertyName("Params");
    params.byteSize = 32;
    // The 32 bytes are eight floats: x is float 0, v starts at float 4, and late is float 7, the
    // last, so anything wider than one float written there would pass the end. The name twice has
    // two entries, floats 1 and 2.
    params.params = {Param("x", 0), Param("v", 16), Param("late", 28), Param("twice", 4), Param("twice", 8)};
    shader->GetConstantBuffers() = {params};
    ComputeShaderKernel main;
    main.name = FastPropertyName("Main");
    // The kernel refers to the constant buffer by name, so this text has to stay equal to
    // params.name.
    main.cbs = {Resource("Params", 0)};
    main.textures = {Resource("tex", 0)};
    main.inBuffers = {Resource("data", 1)};
    // This kernel declares no resources, so it is the case in which the slot readers below find a
    // count of 0.
    ComputeShaderKernel other;
    other.name = FastPropertyName("Other");
    shader->GetKernels() = {main, other};
    // Runs the step that follows loading, which has to come after the buffers and kernels are
    // filled in.
    shader->OnLoadedOrCreated(0);
    return shader;
}

std::vector<float> DrawingTest_ConstantData(ComputeShader* shader)
{
    if (shader == nullptr)
        return {};
    const float* data = reinterpret_cast<const float*>(shader->GetConstantData());
    // The size is in bytes, so 32 bytes of constants come out as 8 values.
    return std::vector<float>(data, data + shader->GetTotalConstantSize() / sizeof(float));
}

int DrawingTest_ChangedConstantBuffers(ComputeShader* shader)
{
    // Answers the mask itself, not a number of buffers.
    return shader != nullptr ? int(shader->GetChangedMask()) : 0;
}

int DrawingTest_KernelTexture(ComputeShader* shader, int kernel)
{
    // The order of the tests matters: the kernel index is checked before GetKernelState uses it,
    // and the count before slot 0 is read.
    if (shader == nullptr || kernel < 0 || kernel >= shader->GetKernelCount() || shader->GetKernelState(kernel).textureCount == 0)
        return 0;
    return shader->GetKernelState(kernel).textures[0];
}

int DrawingTest_KernelBuffer(ComputeShader* shader, int kernel)
{
    if (shader == nullptr || kernel < 0 || kernel >= shader->GetKernelCount() || shader->GetKernelState(kernel).inBufferCount == 0)
        return 0;
    return int(shader->GetKernelState(kernel).inBuffers[0]);
}

int DrawingTest_TextureID(Texture* texture)
{
    return texture != nullptr ? texture->GetTextureID() : 0;
}

int DrawingTest_LiveComputeBufferCount()
{
    int count = 0;
    // Walks the engine's whole chain, so buffers made elsewhere count too; compare the numbers
    // before and after a step instead of expecting 0.
    for (const ComputeBuffer* buffer = GetFirstComputeBuffer(); buffer != nullptr; buffer = GetNextComputeBuffer(*buffer))
        ++count;
    return count;
}
