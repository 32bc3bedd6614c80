#pragma once

#include "GfxDevice/GPUSkinningInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TFMethod;
struct TFShaderRecord;

// How the bone matrices reach the skinning shader.
enum TFMethodKind
{
    kTFMethodUniforms = 0,
    kTFMethodUniformBuffer = 1,
    kTFMethodTexture = 2,
};

// GPU skinning on the OpenGL ES 3.0 device: a generated vertex shader blends up to four bone
// matrices per vertex and writes the skinned position, normal and tangent into stream 0 of the
// destination vertex buffer by transform feedback, with rasterisation off. The source vertices
// and their influences live in a buffer of the info's own; bones reach the shader as uniforms,
// a uniform buffer or a float texture, whichever the bone count and the device limits allow.
// Render thread only.
class TransformFeedbackSkinningInfo : public GPUSkinningInfo
{
public:
    TransformFeedbackSkinningInfo();
    ~TransformFeedbackSkinningInfo() override;
    TransformFeedbackSkinningInfo(const TransformFeedbackSkinningInfo&) = delete;
    TransformFeedbackSkinningInfo& operator=(const TransformFeedbackSkinningInfo&) = delete;

    // The source vertices (stride bytes each: position, then normal and tangent as the channel
    // mask has them) and one influence record per vertex (a bone index, a two-bone or a
    // four-bone record). Packed and uploaded when the buffer had to be made or grown, or when
    // dirty. Bone indices at or past the pose's bone count (or negative) become 0, logged once.
    virtual void UpdateSourceData(const void* vertices, const void* influences, bool dirty);
    // The frame's bone matrices (column-major 4x4 each); the shader holds the count rounded up
    // to a multiple of 8.
    virtual void UpdateBonePoses(int boneCount, const float* matrices);
    // Queues this info's skinning; with runNow the whole queue runs in one pass. Answers the
    // jobs queued (those run, with runNow).
    virtual int Skin(bool runNow);

    int GetMaxBoneCount() const { return m_MaxBoneCount; }
    // The bone method in use, -1 before the first pose.
    int GetMethodKind() const;
    unsigned GetSourceBuffer() const { return m_SourceBuffer; }
    size_t GetSourceBufferSize() const { return m_SourceSize; }
    // The GL program of the shader in use, 0 when there is none.
    unsigned GetProgram() const;
    // The rows of the bone texture skinning reads (the texture method), else 0.
    int GetBoneTextureRows() const;

private:
    int InfluenceWords() const;
    int WordsPerVertex() const { return m_Stride / 4 + InfluenceWords(); }
    // Shader record and vertex array for the current layout and bone count.
    void PrepareShaderAndVertexArray();
    void DeleteVertexArray();
    // Indices in the uploaded data at or past the pose's bone count become 0.
    void ClampPackedBoneIndices();
    void ReportBadBoneIndex(int index);
    // The GL context is gone: its names are dropped without deleting them, so the next source
    // update makes the buffer again and the next pose chooses a method and shader afresh.
    void ForgetGLObjects();

    unsigned m_SourceBuffer = 0;
    size_t m_SourceSize = 0;
    TFMethod* m_Method = nullptr;
    int m_MaxBoneCount = 0;
    int m_PoseBoneCount = 0;
    int m_LargestPackedIndex = -1;
    bool m_ReportedBadIndex = false;
    unsigned m_VertexArray = 0;
    uint64_t m_VertexArrayKey = 0;   // the shader key and stride the vertex array was made for
    unsigned m_TransformFeedback = 0;
    TFShaderRecord* m_Shader = nullptr;
    int m_ShaderGeneration = -1;

    friend int RunTransformFeedbackSkinningQueue();
    friend void ForgetSkinningGLObjects();
};

// Runs every queued skinning job in shader order with rasterisation off, then empties the
// queue; answers the jobs run.
int RunTransformFeedbackSkinningQueue();
int GetQueuedSkinningJobCount();
// Deletes every cached skinning program and shader and the shared fragment shader (the
// device's release of its GL objects).
void ReleaseSkinningShaders();
// After the GL context was replaced: the cached shaders, the queue and every info's GL objects
// are forgotten without deleting their names (they belonged to the lost context and may now
// name other objects).
void ForgetSkinningGLObjects();
size_t GetSkinningShaderCount();
// The text of the generated vertex shader.
std::string GetSkinningVertexShaderText(uint32_t channelMask, int bonesPerVertex, int methodKind, int maxBoneCount);
