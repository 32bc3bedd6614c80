#pragma once

struct SkinMeshInfo;
class JobScheduler;

// The CPU skinning of the mesh module, installed by it while it runs (the device cannot link
// that module). Both run for one mesh description at a time.
struct SkinningRoutines
{
    // Skins one mesh into output, the locked stream 0 of its vertex buffer (null: the
    // description's own output). Runs on a worker thread.
    void (*skinMesh)(const SkinMeshInfo& info, void* output);
    // Frees the description's scratch block, if any.
    void (*releaseSkinScratch)(const SkinMeshInfo& info);
};
void SetSkinningRoutines(const SkinningRoutines* routines);
// The scheduler skinning jobs run on; null (the default) is the process-wide one.
void SetSkinningJobScheduler(JobScheduler* scheduler);

// Scratch of the batches (kept between frames), freed with the device.
void ReleaseBatchingMemory();
