// Fuzz target for loading encoded images into a 2D texture: the input is the bytes a script or a
// download hands to LoadImage. Whatever it decodes to (the image, or the placeholder) is read
// back as 32-bit colours and encoded again.
#include "Textures/Texture2D.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/Object.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
void Setup()
{
    SetConsoleHook([](int, const char*, va_list) { return 0; });
    InitObjectRuntime();
    RegisterClass_Texture();
    RegisterClass_Texture2D();
    RunClassRegistrations();
    RunClassInitCallbacks();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (Setup(), true);
    (void)ready;
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    // The downloads' side limit keeps each input's memory bounded.
    if (!texture->LoadImage(data, size, false, false, 1024))
        std::abort();
    const int width = texture->GetDataWidth(), height = texture->GetDataHeight();
    if (width < 1 || height < 1 || width > 1024 || height > 1024)
        std::abort();
    std::vector<ColorRGBA32> pixels(size_t(width) * size_t(height));
    if (!texture->GetPixels32(0, pixels.data()))
        std::abort();
    std::vector<uint8_t> png;
    if (!texture->EncodeToPNG(png))
        std::abort();
    DeleteObjectNow(texture);
    return 0;
}
