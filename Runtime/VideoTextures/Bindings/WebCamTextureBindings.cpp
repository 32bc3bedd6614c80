/*
 * Carries script calls to a WebCamTexture and turns its results into script values. Creation only
 * stores the requested settings; the capture is opened by a later Play. The camera list comes back
 * as two parallel lists, one of names and one of facing flags. Pixel reads go through the
 * texture's own checks, and a refused read comes back as a zero colour, an empty list or a null
 * array, depending on the call.
 */
#include "VideoTextures/Bindings/WebCamTextureBindings.h"

#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "ObjectModel/ClassRegistry.h"
#include "VideoTextures/WebCamTexture.h"

void ScriptWebCamTexture_Create(ScriptingObjectPtr self, const std::string& device, int requestedWidth, int requestedHeight,
                                int maxFramerate)
{
    if (WebCamTexture* texture = CreateEngineObjectForWrapper<WebCamTexture>(self))
    {
        // Set before any Play, because the capture is created from the values stored at that
        // moment.
        texture->SetRequestedFPS(float(maxFramerate));
        texture->SetRequestedWidth(requestedWidth);
        texture->SetRequestedHeight(requestedHeight);
        texture->SetDevice(device);
    }
}

void ScriptWebCamTexture_Play(WebCamTexture* self) { self->Play(); }
void ScriptWebCamTexture_Pause(WebCamTexture* self) { self->Pause(); }
void ScriptWebCamTexture_Stop(WebCamTexture* self) { self->Stop(); }
void ScriptWebCamTexture_MarkNonReadable(WebCamTexture* self) { self->SetVideoReadable(false); }

std::vector<std::string> ScriptWebCamTexture_DeviceNames()
{
    std::vector<std::string> names;
    for (const WebCamDeviceDescription& device : EnumerateWebCamDevices())
        names.push_back(device.name);
    return names;
}

std::vector<int> ScriptWebCamTexture_DeviceFlags()
{
    // Entry i belongs to entry i of the names, since both walk the same enumeration; a camera list
    // that changes between the two calls breaks the match.
    std::vector<int> flags;
    for (const WebCamDeviceDescription& device : EnumerateWebCamDevices())
        flags.push_back(device.frontFacing ? 1 : 0);
    return flags;
}

namespace
{
ColorRGBAf ToColor(const uint8_t* rgba)
{
    return ColorRGBAf{rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
}
} // namespace

ColorRGBAf ScriptWebCamTexture_GetPixel(WebCamTexture* self, int x, int y)
{
    // Needs no initial value: the texture zeroes all four bytes before its checks, so a refused
    // read gives transparent black.
    uint8_t rgba[4];
    self->GetPixel(x, y, rgba);
    return ToColor(rgba);
}

std::vector<ColorRGBAf> ScriptWebCamTexture_GetPixels(WebCamTexture* self, int x, int y, int blockWidth, int blockHeight)
{
    std::vector<ColorRGBAf> colors;
    if (blockWidth <= 0 || blockHeight <= 0)
        return colors;
    std::vector<uint8_t> rgba(size_t(blockWidth) * size_t(blockHeight) * 4);
    if (!self->GetPixels(x, y, blockWidth, blockHeight, rgba.data()))
        return colors;
    colors.reserve(size_t(blockWidth) * size_t(blockHeight));
    for (size_t i = 0; i < rgba.size(); i += 4)
        colors.push_back(ToColor(&rgba[i]));
    return colors;
}

ScriptingArrayPtr ScriptWebCamTexture_GetPixels32(WebCamTexture* self, ScriptingArrayPtr colors)
{
    if (!self->CanReadPixels() || !self->GetImageBuffer())
        return nullptr;
    // A given array's own length is passed on, so GetPixels32 can refuse one that does not match
    // the picture.
    const int count = colors ? ScriptingArrayLength(colors) : self->GetVideoWidth() * self->GetVideoHeight();
    if (!colors)
        colors = ScriptingArrayNew(GetScriptingHost().common.Class(kCommonColor32), count);
    if (!colors)
        return nullptr;
    // An empty array has no element 0 to take the address of.
    uint8_t* pixels = count > 0 ? static_cast<uint8_t*>(ScriptingArrayElementAddress(colors, 0, 4)) : nullptr;
    return self->GetPixels32(pixels, count) ? colors : nullptr;
}
