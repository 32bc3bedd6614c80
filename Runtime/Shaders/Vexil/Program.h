#pragma once

// The GPU programs of a pass: per program stage the compiled variants for the keyword sets
// the shader was written with, and the choice of the variant that fits the enabled keywords.

#include "Shaders/ShaderKeywords.h"
#include "Shaders/ThreadSharedObject.h"

#include "GfxDevice/GpuProgram.h"

#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>
#include <unordered_map>

class GpuProgram;
class GpuProgramParameters;
class ShaderErrors;
struct PropertyUsage;

namespace Vexil
{
struct ParserProgram;
struct ParserSubProgram;

// One compiled variant: its device program, its parameters (one block for every fog mode, or
// one per fog mode when the device patches fog into the program) and its vertex channels.
class SubProgram
{
public:
    SubProgram(GpuProgram* program, GpuProgramParameters* params, bool perFogModeParams, const VertexChannelBinding& channels);
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    GpuProgram* GetGpuProgram() const { return m_Program; }
    // The block the device uploads with in a fog mode (0 to 3): the fog variant's own block,
    // made on first use, else the shared one.
    GpuProgramParameters& GetParams(int fogMode);
    const VertexChannelBinding& GetChannels() const { return m_Channels; }
    // The device's implementation kind of the program (6 GLSL), -1 when unknown.
    int GetImplementationKind() const;

private:
    GpuProgram* m_Program;
    GpuProgramParameters* m_Params[4] = {};
    bool m_PerFogModeParams;
    uint8_t m_FogVariantTried = 0;   // bit per fog mode
    VertexChannelBinding m_Channels;
};

class Program : public ThreadSharedObject
{
public:
    Program(int programID, int slot);
    ~Program() override;

    // Takes the variant; without a device object (or an unsupported one) it is destroyed
    // instead and marks the program as failed, unless the device accepts every program.
    void AddSubProgram(SubProgram* subProgram, const ShaderKeywordSet& keywords, int rendererKind);

    // The variant that fits the requested keywords best: popcount(S & R) - 16 popcount(S & ~R)
    // over the variant's set S, the first on a tie; cached per requested set. The failure flag
    // is always false.
    SubProgram* SelectSubProgram(const ShaderKeywordSet& requested, bool& outFailed);
    // At least one variant or a program ID, and no variant failed.
    bool IsUsable() const;
    // Updates the shadow-variants flag; the mesh channels every variant reads.
    uint32_t GetFlags();
    bool HasShadowVariants() const { return m_HasShadowVariants; }

    int GetProgramID() const { return m_ProgramID; }
    int GetSlot() const { return m_Slot; }
    size_t GetSubProgramCount() const { return m_SubPrograms.size(); }
    SubProgram* GetSubProgram(size_t index) const { return m_SubPrograms[index]; }
    const ShaderKeywordSet& GetKeywords(size_t index) const { return m_KeywordSets[index]; }
    bool HasFailedSubProgram() const { return m_HasFailedSubProgram; }

private:
    dynamic_array<SubProgram*> m_SubPrograms{kMemShader};
    dynamic_array<ShaderKeywordSet> m_KeywordSets{kMemShader};
    std::unordered_map<uint64_t, SubProgram*> m_SelectionCache;
    int m_ProgramID;
    int m_Slot;
    bool m_HasSubPrograms = false;
    bool m_HasFailedSubProgram = false;
    bool m_HasShadowVariants = false;
};

// Compiles the variants meant for the current device (none without a device) and groups them
// by keyword set; variants with "SHADOWS_NATIVE" are left out unless the device has shadow
// samplers. Creation messages go to the message set; the names the programs read are added to
// the pass's usage. The program has a reference count of 1.
Program* BuildProgram(const ParserProgram& parsed, int slot, int programID, ShaderErrors& messages, PropertyUsage* passUsage);
}
