#pragma once

// A memory label names what an allocation is for; the memory manager routes each label to
// one of its allocators and keeps per-label counters. Labels are 0..kMemLabelCount-1.
using MemoryLabel = int;

enum : MemoryLabel
{
    kMemDefault = 0, kMemPermanent, kMemNewDelete, kMemMallocFree, kMemThread, kMemPVS,
    kMemManager, kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry,
    kMemParticles, kMemTexture, kMemShader, kMemTextureCache, kMemGfxDevice, kMemGfxThread,
    kMemAnimation, kMemAudio, kMemAudioData, kMemAudioProcessing, kMemFMOD, kMemFMODStream,
    kMemFMODSample, kMemFMODExtraDSP, kMemFont, kMemPhysics, kMemSerialization, kMemInput,
    kMemIO, kMemIO2, kMemThreadStack, kMemTextAsset, kMemGarbageCollector, kMemGLib,
    kMemGLibImage, kMemMono, kMemMonoCode, kMemBaseObject, kMemResource, kMemRenderer,
    kMemTransform, kMemFile, kMemTempOverflow, kMemNetwork, kMemWebCam, kMemProfiler,
    kMemMemoryProfiler, kMemMemoryProfilerString, kMemCulling, kMemSkinning, kMemTerrain, kMemShadow,
    kMemSTL, kMemString, kMemStaticString, kMemDynamicArray, kMemUTF16String, kMemUtility,
    kMemCurl, kMemPoolAlloc, kMemNavigation, kMemAssetServerCache, kMemTypeTree, kMemScriptManager,
    kMemSubstance, kMemSprites, kMemClusterRenderer, kMemEditorGui, kMemEditorUtility, kMemVersionControl,
    kMemUndoBuffer, kMemUndo, kMemAssetDatabase, kMemPreviewImage, kMemAssetImporter, kMemFBXImporter,
    kMemTempAlloc, kMemPS3VideoMemory, kMemPS3RingBuffers, kMemPS3RSXBuffers, kMemPS3DelayedRelease, kMemPSP2GXMBuffers,
    kMemPSP2GXMVertexData, kMemWinRTTLS,
    kMemLabelCount
};

// Entry i holds i once the memory manager has been requested; code running before that reads 0.
extern int MemoryLabelIDs[kMemLabelCount];
void InitMemoryLabelIDs();

// The label's name as used in reports ("Default", "TempAlloc", ...); "<invalid>" outside the range.
const char* GetMemoryLabelName(MemoryLabel label);

inline bool IsValidMemoryLabel(MemoryLabel label)
{
    return label >= 0 && label < kMemLabelCount;
}
