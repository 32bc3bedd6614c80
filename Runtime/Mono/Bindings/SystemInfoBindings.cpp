/*
 * Answers script queries about the host and its graphics abilities. Host facts come from the
 * device information functions and, for the processor's name, from the system's processor table.
 * Graphics answers combine the recorded capabilities with ScriptRenderTexturesAvailable, which
 * prefers an installed query over the recorded flag.
 */
#include "Mono/Bindings/SystemInfoBindings.h"

#include "Application/DeviceInfo.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Mono/ScriptingExceptions.h"
#include "PlatformInput/MotionSensors.h"

#include <fstream>

namespace
{
RenderTexturesEnabledQuery gRenderTexturesEnabled = nullptr;

// The "model name" line of the processor table, else the machine's architecture.
std::string ProcessorDescription()
{
    // If the file cannot be opened, the loop body never runs and the hardware model is returned.
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
    {
        // The 10 is the length of "model name"; a shorter line simply compares unequal.
        if (line.compare(0, 10, "model name") != 0)
            continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            break;
        // For "model name : Foo CPU" this skips the blank after the colon and gives "Foo CPU".
        // With nothing after the colon, the search ends and the hardware model is used.
        const size_t start = line.find_first_not_of(" \t", colon + 1);
        if (start != std::string::npos)
            return line.substr(start);
        break;
    }
    return GetHardwareModel();
}
} // namespace

const GraphicsCaps& ScriptGraphicsCaps()
{
    return gGraphicsCaps;
}

void SetScriptRenderTexturesEnabledQuery(RenderTexturesEnabledQuery query)
{
    // Passing null brings back the answer from the recorded capabilities.
    gRenderTexturesEnabled = query;
}

bool ScriptRenderTexturesAvailable()
{
    return gRenderTexturesEnabled ? gRenderTexturesEnabled() : gGraphicsCaps.hasRenderToTexture;
}

std::string ScriptSystemInfo_GetOperatingSystem()
{
    return GetSystemName() + " " + GetSystemVersion();
}

std::string ScriptSystemInfo_GetProcessorType()
{
    const std::string description = ProcessorDescription();
    return description.empty() ? std::string("UNKNOWN") : description;
}

int ScriptSystemInfo_GetProcessorCount()
{
    return GetProcessorCount();
}

int ScriptSystemInfo_GetSystemMemorySize()
{
    return int(QueryPhysicalMemoryMB());
}

bool ScriptSystemInfo_SupportsShadows()
{
    const int kDepthFormat = 1;
    return ScriptRenderTexturesAvailable() && gGraphicsCaps.supportsRenderTextureFormat[kDepthFormat] &&
           gGraphicsCaps.shaderLevel >= 20 && gGraphicsCaps.shadowsSupported;
}

bool ScriptSystemInfo_SupportsRenderTextureFormat(int format)
{
    // The range check must come before the table is indexed, since the format arrives straight
    // from a script.
    if (format < 0 || format >= GraphicsCaps::kRenderTextureFormatCount)
    {
        RaiseArgumentException("Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
        return false;
    }
    return ScriptRenderTexturesAvailable() && gGraphicsCaps.supportsRenderTextureFormat[format];
}

std::string ScriptSystemInfo_GetDeviceUniqueIdentifier()
{
    return GetDeviceUniqueIdentifier();
}

std::string ScriptSystemInfo_GetDeviceName()
{
    return GetDeviceName();
}

std::string ScriptSystemInfo_GetDeviceModel()
{
    return GetHardwareModel();
}

bool ScriptSystemInfo_SupportsGyroscope()
{
    return IsGyroAvailable();
}

bool ScriptSystemInfo_SupportsVibration()
{
    // The host has no vibration motor (requests are only counted).
    return false;
}
