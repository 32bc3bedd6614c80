/*
 * Takes a requested picture of the rendered frame on the main thread and hands it to a writer
 * thread that stores it as a PNG. A request only fills the pending globals;
 * CaptureRequestedScreenshot later reads the frame back, directly or through the supersized path,
 * and passes the image on. There is one writer thread, so starting a new write first waits for the
 * one before.
 */
#include "Camera/Screenshot.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Threads/Thread.h"
#include "GfxDevice/GfxDevice.h"
#include "Images/Image.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Textures/ImageCodecs.h"
#include "Textures/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// The pending request is plain data without a lock, so it must be touched from one thread only.
bool gPending = false;
std::string gPendingPath;
int gSuperSize = 0;

// One picture on its way to a file; the writer thread deletes it.
struct ScreenshotJob
{
    std::string path;
    Image* picture;
};

Thread gWriter;
// Set by the writer thread and read by the thread that joins it, hence atomic.
std::atomic<bool> gLastWriteFailed{false};

int ScreenshotWriterThreadMain(void* userData)
{
    // The thread owns the job and its picture from here and deletes both, whether or not the write
    // succeeded.
    ScreenshotJob* job = static_cast<ScreenshotJob*>(userData);
    // The file carries no alpha: the device reads RGBA, the picture is stored as RGB.
    job->picture->Reformat(job->picture->GetWidth(), job->picture->GetHeight(), kTexFormatRGB24, 0);
    if (!WriteImageToPNGFile(*job->picture, job->path))
    {
        gLastWriteFailed.store(true);
        ErrorString("Failed to store screen shot");
    }
    delete job->picture;
    delete job;
    return 0;
}

struct CameraRecord
{
    int instanceID;
    Rectf viewport;
};
struct TextureRecord
{
    int instanceID;
    float mipBias;
};

// Every camera projects as if the screen were shifted by (i / n - 0.5, j / n - 0.5) of a pixel.
void ShiftCameras(const std::vector<CameraRecord>& cameras, int i, int j, int n)
{
    for (const CameraRecord& record : cameras)
    {
        // Looked up by instance ID for each tile, since rendering can run code that destroys a
        // camera and a kept pointer would then dangle.
        Camera* camera = static_cast<Camera*>(FindObjectByInstanceID(record.instanceID));
        if (!camera)
            continue;
        // Starts again from the camera's own projection; otherwise the shifts of successive tiles
        // would add up.
        camera->ResetProjectionMatrix();
        const Rectf pixels = camera->GetPixelRect();
        // Clip space is 2 units wide, so one pixel is 2 / width. With n = 2 and a width of 800, i
        // = 0 gives -0.5 / 400 = -0.00125 and i = 1 gives 0.
        const float dx = (float(i) / float(n) - 0.5f) / (pixels.width / 2.0f);
        const float dy = (float(j) / float(n) - 0.5f) / (pixels.height / 2.0f);
        Matrix4x4f projection = camera->GetProjectionMatrix();
        // An orthographic w is 1, so the shift goes into the translation column. In perspective w
        // is -z, so adding dx to the z column moves the result by -dx after the divide, the same
        // way as here.
        if (camera->GetOrthographic())
        {
            projection.Get(0, 3) -= dx;
            projection.Get(1, 3) -= dy;
        }
        else
        {
            projection.Get(0, 2) += dx;
            projection.Get(1, 2) += dy;
        }
        camera->SetProjectionMatrix(projection);
    }
}

Image* CaptureSuperSized(GfxDevice& device, RenderManager& manager, int x, int y, int w, int h, int n)
{
    Image* picture = new Image(w * n, h * n, kTexFormatRGBA32);
    Image tile(w, h, kTexFormatRGBA32);

    std::vector<CameraRecord> cameras;
    for (Camera* camera : manager.GetAllCameras())
        cameras.push_back({camera->GetInstanceID(), camera->GetNormalizedViewportRect()});
    // Textures as sharp in the big picture as in the frame: mip levels n times finer.
    std::vector<TextureRecord> textures;
    std::vector<Object*> live;
    Object::CollectDerivedObjects(Texture::kClassID, live, false);
    // For n = 4 this is 1 + 2 = 3 mip levels.
    const float biasShift = 1.0f + std::log2(float(n));
    for (Object* object : live)
    {
        Texture& texture = *static_cast<Texture*>(object);
        textures.push_back({texture.GetInstanceID(), texture.GetMipMapBias()});
        if (texture.HasMipMap())
            texture.GetSettingsForWrite().m_MipBias -= biasShift;
        texture.ApplySettings();
    }
    int anisoMinimum = 0, anisoMaximum = 0;
    Texture::GetAnisoLimits(anisoMinimum, anisoMaximum);
    Texture::SetAnisoLimits(16, 16);

    bool read = true;
    for (int j = 0; j < n && read; ++j)
        for (int i = 0; i < n && read; ++i)
        {
            ShiftCameras(cameras, i, j, n);
            manager.RenderCameras();
            // A failed read ends both loops, but the settings changed above are still put back
            // before null is returned.
            read = device.CaptureScreenshot(x, y, w, h, tile.GetImageData());
            const int bytes = 4;
            for (int r = 0; r < h && read; ++r)
            {
                const uint8_t* source = tile.GetRowPtr(r);
                // Tile (i, j) fills every n-th pixel from column i and row j. With n = 2, i = 1
                // and j = 0, tile pixel (3, 5) lands in column 7, row 10.
                uint8_t* destination = picture->GetRowPtr(r * n + j);
                for (int c = 0; c < w; ++c)
                    std::memcpy(destination + (c * n + i) * bytes, source + c * bytes, bytes);
            }
        }

    Texture::SetAnisoLimits(anisoMinimum, anisoMaximum);
    // Textures are also found again by ID, as the renders in between may have destroyed some.
    for (const TextureRecord& record : textures)
        if (Texture* texture = static_cast<Texture*>(FindObjectByInstanceID(record.instanceID)))
        {
            texture->GetSettingsForWrite().m_MipBias = record.mipBias;
            texture->ApplySettings();
        }
    for (const CameraRecord& record : cameras)
        if (Camera* camera = static_cast<Camera*>(FindObjectByInstanceID(record.instanceID)))
        {
            camera->SetNormalizedViewportRect(record.viewport);
            camera->ResetProjectionMatrix();
        }
    if (!read)
    {
        delete picture;
        return nullptr;
    }
    return picture;
}

class ScreenshotQueue : public IScreenshotQueue
{
public:
    void QueueScreenshot(const std::string& path, int superSize) override { RequestScreenshot(path, superSize); }
};
ScreenshotQueue gQueue;
} // namespace

void RequestScreenshot(const std::string& path, int superSize)
{
    gPending = true;
    gPendingPath = path;
    // Values 0 and 1 both lead to the plain read-back; the tiled path starts at 2.
    gSuperSize = std::clamp(superSize, 0, int(kMaxScreenshotSuperSize));
}

bool IsScreenshotRequested()
{
    return gPending;
}

int GetScreenshotSuperSize()
{
    return gSuperSize;
}

Image* CaptureScreenImage(int superSize)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    RenderManager* manager = GetRenderManagerPtr();
    if (!device || !manager)
        return nullptr;
    const Rectf& window = manager->GetWindowRect();
    const int x = int(window.x), y = int(window.y), w = int(window.width), h = int(window.height);
    if (w <= 0 || h <= 0)
        return nullptr;
    if (superSize >= 2)
        return CaptureSuperSized(*device, *manager, x, y, w, h, superSize);
    Image* picture = new Image(w, h, kTexFormatRGBA32);
    if (!device->CaptureScreenshot(x, y, w, h, picture->GetImageData()))
    {
        delete picture;
        return nullptr;
    }
    return picture;
}

void CaptureRequestedScreenshot()
{
    if (!gPending)
        return;
    if (Image* picture = CaptureScreenImage(gSuperSize))
        StartScreenshotWriter(gPendingPath, picture);
    else
        ErrorString("Failed to capture screen shot");
    // Cleared only after the writer was started, because the path is passed by reference and the
    // job makes its own copy.
    gPending = false;
    gPendingPath.clear();
}

void StartScreenshotWriter(const std::string& path, Image* picture)
{
    // The join must come before the flag is reset: a writer still running could set it again, and
    // its failure would be blamed on the new picture.
    FinishScreenshotWriter();
    gLastWriteFailed.store(false);
    gWriter.Start(&ScreenshotWriterThreadMain, new ScreenshotJob{path, picture});
}

bool FinishScreenshotWriter()
{
    // Joined even when it has ended already: that releases the thread.
    gWriter.Join();
    return !gLastWriteFailed.load();
}

void InstallScreenshotQueue()
{
    SetScreenshotQueue(&gQueue);
}

void UninstallScreenshotQueue()
{
    // Clears the slot only while it still holds this queue, so a queue installed by someone else
    // stays.
    if (GetScreenshotQueue() == &gQueue)
        SetScreenshotQueue(nullptr);
}
