// Video4Linux cameras through libv4l2: the library converts whatever the driver gives (YUYV,
// MJPEG, …) to BGR, so one path serves every device.
#include "Video/CameraDeviceStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace
{
// ioctl through libv4l2, retried when a signal interrupts it.
int Control(int fd, unsigned long request, void* argument)
{
    int result;
    do
        result = v4l2_ioctl(fd, request, argument);
    while (result == -1 && errno == EINTR);
    return result;
}

bool IsCaptureDevice(const v4l2_capability& caps)
{
    // capabilities describes the whole physical device and device_caps this one node; the flag
    // says that device_caps is filled in. A camera with a second node for metadata would otherwise
    // be listed twice.
    const uint32_t flags = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    return (flags & V4L2_CAP_VIDEO_CAPTURE) != 0 && (flags & (V4L2_CAP_READWRITE | V4L2_CAP_STREAMING)) != 0;
}

std::vector<CameraFrameIntervalEnumeration> EnumerateIntervals(int fd, uint32_t width, uint32_t height)
{
    std::vector<CameraFrameIntervalEnumeration> intervals;
    // The driver ends the list by failing the ioctl for an index past the last entry; 64 bounds
    // the loop should it never fail.
    for (uint32_t i = 0; i < 64; ++i)
    {
        v4l2_frmivalenum interval = {};
        interval.index = i;
        interval.pixel_format = V4L2_PIX_FMT_BGR24;
        interval.width = width;
        interval.height = height;
        if (Control(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) != 0)
            break;
        CameraFrameIntervalEnumeration entry;
        if (interval.type == V4L2_FRMIVAL_TYPE_DISCRETE)
        {
            // An interval is the time per frame, so 1/30 means 30 frames a second; a discrete one
            // is stored as a range whose two ends are equal.
            entry.minNumerator = entry.maxNumerator = interval.discrete.numerator;
            entry.minDenominator = entry.maxDenominator = interval.discrete.denominator;
            intervals.push_back(entry);
            continue;
        }
        entry.minNumerator = interval.stepwise.min.numerator;
        entry.minDenominator = interval.stepwise.min.denominator;
        entry.maxNumerator = interval.stepwise.max.numerator;
        entry.maxDenominator = interval.stepwise.max.denominator;
        intervals.push_back(entry);
        break; // a stepwise range is the only entry
    }
    return intervals;
}

std::vector<CameraFrameSizeEnumeration> EnumerateSizes(int fd)
{
    std::vector<CameraFrameSizeEnumeration> sizes;
    for (uint32_t i = 0; i < 256; ++i)
    {
        v4l2_frmsizeenum size = {};
        size.index = i;
        size.pixel_format = V4L2_PIX_FMT_BGR24;
        if (Control(fd, VIDIOC_ENUM_FRAMESIZES, &size) != 0)
            break;
        CameraFrameSizeEnumeration entry;
        if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE)
        {
            // The cap of 1 << 30 (1073741824) fits in an int, so no driver value turns negative in
            // the conversion.
            entry.minWidth = entry.maxWidth = int(std::min<uint32_t>(size.discrete.width, 1u << 30));
            entry.minHeight = entry.maxHeight = int(std::min<uint32_t>(size.discrete.height, 1u << 30));
            entry.intervals = EnumerateIntervals(fd, size.discrete.width, size.discrete.height);
            sizes.push_back(entry);
            continue;
        }
        entry.minWidth = int(std::min<uint32_t>(size.stepwise.min_width, 1u << 30));
        entry.maxWidth = int(std::min<uint32_t>(size.stepwise.max_width, 1u << 30));
        // A step of 0 is raised to 1, so the entry never carries a zero step.
        entry.stepWidth = int(std::clamp<uint32_t>(size.stepwise.step_width, 1u, 1u << 30));
        entry.minHeight = int(std::min<uint32_t>(size.stepwise.min_height, 1u << 30));
        entry.maxHeight = int(std::min<uint32_t>(size.stepwise.max_height, 1u << 30));
        entry.stepHeight = int(std::clamp<uint32_t>(size.stepwise.step_height, 1u, 1u << 30));
        // The whole range shares one interval list, taken at its largest size.
        entry.intervals = EnumerateIntervals(fd, size.stepwise.max_width, size.stepwise.max_height);
        sizes.push_back(entry);
        break;
    }
    return sizes;
}

// The numbered video nodes of the directory, by number.
std::vector<std::pair<long, std::string>> VideoNodes(const char* directory)
{
    std::vector<std::pair<long, std::string>> nodes;
    DIR* dir = directory ? opendir(directory) : nullptr;
    if (!dir)
        return nodes;
    while (dirent* entry = readdir(dir))
    {
        const char* name = entry->d_name;
        if (std::strncmp(name, "video", 5) != 0 || !name[5])
            continue;
        char* end = nullptr;
        const long number = std::strtol(name + 5, &end, 10);
        // strtol() also takes leading blanks and a sign, hence the digit test: "video+1" is
        // refused by it and "video0x" by the leftover text, while "video10" gives 10.
        if (*end || number < 0 || name[5] < '0' || name[5] > '9')
            continue;
        nodes.push_back({number, std::string(directory) + "/" + name});
    }
    closedir(dir);
    // Pairs sort by number first, which puts video2 ahead of video10; sorting the names would
    // reverse them.
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

// Opens a character device node through libv4l2 (-1 for anything else).
int OpenNode(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode))
        return -1;
    // Non-blocking mode is what lets ReadFrame() get EAGAIN and wait with its own timeout instead
    // of hanging in the read.
    return v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

// Owns the descriptor from construction on. Configure() must succeed before ReadFrame(), since it
// sets the size, the stride and the buffer that reading relies on.
class Video4LinuxStream final : public CameraDeviceStream
{
public:
    explicit Video4LinuxStream(int fd) : m_Fd(fd) {}
    ~Video4LinuxStream() override { v4l2_close(m_Fd); }

    bool Configure(CameraFrameSize size, float rate)
    {
        v4l2_format format = {};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = uint32_t(std::max(size.width, 1));
        format.fmt.pix.height = uint32_t(std::max(size.height, 1));
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
        format.fmt.pix.field = V4L2_FIELD_ANY;
        // VIDIOC_S_FMT may succeed and still change the request, so the format that came back is
        // checked as well.
        if (Control(m_Fd, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_BGR24)
            return false;
        if (format.fmt.pix.width < 1 || format.fmt.pix.height < 1 || format.fmt.pix.width > 8192 || format.fmt.pix.height > 8192)
            return false;
        // The driver's size counts from here, not the requested one; a request for 1000 x 700 may
        // come back as 960 x 720.
        m_Size = {int(format.fmt.pix.width), int(format.fmt.pix.height)};
        // Rows may be padded, and a bytesperline below the pixel bytes is overridden: a width of
        // 640 needs at least 1920, so 480 rows take a buffer of at least 921600 bytes.
        m_Stride = std::max<size_t>(format.fmt.pix.bytesperline, size_t(m_Size.width) * 3);
        m_Image.resize(std::max<size_t>(format.fmt.pix.sizeimage, m_Stride * size_t(m_Size.height)));
        // A rate below 1 leaves the driver's own interval in place.
        if (rate >= 1.0f)
        {
            // A rate the driver cannot set is no reason to refuse the camera.
            v4l2_streamparm parameters = {};
            parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            parameters.parm.capture.timeperframe.numerator = 1000;
            // Thousandths keep fractional rates: 29.5 becomes an interval of 1000/29500 s.
            parameters.parm.capture.timeperframe.denominator = uint32_t(rate * 1000.0f);
            Control(m_Fd, VIDIOC_S_PARM, &parameters);
        }
        return true;
    }

    CameraFrameSize GetFrameSize() const override { return m_Size; }

    // Answers 1 for a frame, 0 for none this time and -1 when the device is lost.
    int ReadFrame(CameraFrame& frame, int timeoutMilliseconds) override
    {
        // libv4l2 starts the stream at the first read; a non-blocking read that finds no frame
        // waits on the device for one.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            const ssize_t got = v4l2_read(m_Fd, m_Image.data(), m_Image.size());
            // The last row may come without its padding: 640 x 480 with a stride of 2048 needs
            // 2048 * 479 + 1920 = 982912 bytes, not 983040.
            if (got >= ssize_t(m_Stride * size_t(m_Size.height - 1) + size_t(m_Size.width) * 3))
            {
                CameraFrameFromBgr(m_Image.data(), m_Size.width, m_Size.height, m_Stride, frame);
                return 1;
            }
            if (got >= 0)
                return 0; // a short frame: dropped
            if (errno != EAGAIN && errno != EINTR)
                return -1; // ENODEV, EIO: the device went away
            // Waits at most once, so a call does not go far beyond one timeout; a second EAGAIN
            // ends the loop with 0.
            if (attempt == 0)
            {
                pollfd wait = {m_Fd, POLLIN, 0};
                const int ready = poll(&wait, 1, timeoutMilliseconds);
                if (ready == 0)
                    return 0;
                // An error flag alone means loss, but with POLLIN set there is still something to
                // read. A failed poll(), as by a signal, goes on to the second read.
                if (ready > 0 && (wait.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(wait.revents & POLLIN))
                    return -1;
            }
        }
        return 0;
    }

private:
    int m_Fd;
    CameraFrameSize m_Size;
    size_t m_Stride = 0;
    std::vector<uint8_t> m_Image;
};
} // namespace

std::vector<CameraDeviceInfo> FindVideo4LinuxCameras(const char* directory)
{
    std::vector<CameraDeviceInfo> cameras;
    for (const auto& node : VideoNodes(directory))
    {
        const int fd = OpenNode(node.second);
        if (fd < 0)
            continue;
        v4l2_capability caps = {};
        if (Control(fd, VIDIOC_QUERYCAP, &caps) == 0 && IsCaptureDevice(caps))
        {
            v4l2_format current = {};
            current.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            CameraFrameSize size = {640, 480};
            if (Control(fd, VIDIOC_G_FMT, &current) == 0 && current.fmt.pix.width > 0 && current.fmt.pix.height > 0)
                size = {int(std::min<uint32_t>(current.fmt.pix.width, 1u << 30)), int(std::min<uint32_t>(current.fmt.pix.height, 1u << 30))};
            // card is a fixed-size array, so the length is bounded by it rather than by a
            // terminator.
            const char* card = reinterpret_cast<const char*>(caps.card);
            const std::string name(card, strnlen(card, sizeof(caps.card)));
            cameras.push_back(CameraDeviceFromEnumeration(name.empty() ? node.second : name, node.second, EnumerateSizes(fd), size));
        }
        v4l2_close(fd);
    }
    return cameras;
}

std::unique_ptr<CameraDeviceStream> OpenCameraDeviceStream(const std::string& path, CameraFrameSize size, float rate)
{
    const int fd = OpenNode(path);
    if (fd < 0)
        return nullptr;
    // The stream takes over the descriptor here, so a failed Configure() closes it through the
    // destructor.
    std::unique_ptr<Video4LinuxStream> stream(new Video4LinuxStream(fd));
    if (!stream->Configure(size, rate))
        return nullptr;
    return stream;
}
