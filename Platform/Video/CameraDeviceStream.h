#pragma once
// Inside the camera layer: a Video4Linux device streaming frames through libv4l2. The library's
// headers stay in CameraVideo4Linux.cpp.
#include "Video/CameraCapture.h"

#include <memory>
#include <string>

class CameraDeviceStream
{
public:
    virtual ~CameraDeviceStream() = default;
    // The size the driver settled on.
    virtual CameraFrameSize GetFrameSize() const = 0;
    // Waits up to timeoutMilliseconds for the next frame and converts it into `frame`: 1 a frame,
    // 0 none yet, -1 the device is gone.
    virtual int ReadFrame(CameraFrame& frame, int timeoutMilliseconds) = 0;
};

// Opens the device for BGR frames nearest the size, at the rate (0: the driver's); null when it
// cannot be opened or gives no BGR frames.
std::unique_ptr<CameraDeviceStream> OpenCameraDeviceStream(const std::string& path, CameraFrameSize size, float rate);
