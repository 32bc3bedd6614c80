/*
 * Writes a small binary report when a fatal signal arrives, and lists, decodes, renders and
 * deletes such reports later. InstallCrashReporter fills the global buffers first and then sets
 * the handler, which reads them to build a record, packs it into gEncoded and writes it to a new
 * file before the signal's default action ends the process. On the reading side a file goes
 * through DecodeCrashReport into a CrashReport and from there to text. Both sides share the record
 * layout and kFormatVersion.
 */
#include "CrashReporter/CrashReporter.h"

#include "Application/DeviceInfo.h"
#include "Foundation/Logging/LogAssert.h"

#include "CrashReport.pb-c.h"

#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

namespace
{
// Stamped on reports by the handler and by EncodeCrashReport. DecodeCrashReport accepts no other
// value, so raising it makes reports already on disk unreadable.
const uint32_t kFormatVersion = 1;
const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
// Sizes the handler's stack arrays. A deeper stack loses its outermost frames, since backtrace
// starts at the innermost.
const int kMaxFrames = 64;

// Everything the handler needs is made before any crash: the folder's path, the process facts
// and a buffer for the encoded report.
char gFolder[1024];
char gProcessName[256];
char gOsVersion[256];
char gMachine[64];
uint8_t gEncoded[8192];
bool gInstalled = false;

// Appends decimal digits without the C library's formatting (not safe in a handler).
char* AppendNumber(char* out, uint64_t value)
{
    // The largest 64-bit value has 20 digits. They come out lowest first, so 120 is stored as 0,
    // 2, 1 and copied backwards; the do loop gives 0 its one digit.
    char digits[24];
    int count = 0;
    do
    {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// Stops at end and writes no terminating zero; the returned position is where the next piece goes.
char* AppendText(char* out, const char* text, const char* end)
{
    while (*text && out < end)
        *out++ = *text++;
    return out;
}

void HandleFatalSignal(int signalNumber, siginfo_t* info, void*)
{
    void* frames[kMaxFrames];
    // The handler's own frame is among the addresses, which are stored raw, without symbol names.
    const int frameCount = backtrace(frames, kMaxFrames);
    uint64_t addresses[kMaxFrames];
    for (int i = 0; i < frameCount; ++i)
        addresses[i] = uint64_t(reinterpret_cast<uintptr_t>(frames[i]));

    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    CrashReportRecord record = CRASH_REPORT_RECORD__INIT;
    record.format_version = kFormatVersion;
    record.has_timestamp = 1;
    record.timestamp = uint64_t(now.tv_sec);
    record.signal_number = signalNumber;
    record.has_signal_code = 1;
    record.signal_code = info ? info->si_code : 0;
    record.has_fault_address = info != nullptr;
    record.fault_address = info ? uint64_t(reinterpret_cast<uintptr_t>(info->si_addr)) : 0;
    record.has_process_id = 1;
    record.process_id = int32_t(getpid());
    // The record borrows the global buffers and the local address array, so it must be packed
    // before this function returns.
    record.process_name = gProcessName;
    record.os_version = gOsVersion;
    record.machine = gMachine;
    record.n_frames = size_t(frameCount > 0 ? frameCount : 0);
    record.frames = addresses;
    const size_t size = crash_report_record__get_packed_size(&record);
    // A report too large for the buffer is dropped, but the process still ends by its signal.
    if (size <= sizeof(gEncoded))
    {
        crash_report_record__pack(&record, gEncoded);
        // "<folder>/crash-<seconds>-<pid>.orbelcrash"
        char path[sizeof(gFolder) + 64];
        // One byte is kept back for the final zero. AppendNumber checks no limit and relies on the
        // 64 spare bytes: 7 for the prefix, at most 20 for the seconds, 1 for the dash, at most 20
        // for the process id and 11 for the extension make 59.
        char* end = path + sizeof(path) - 1;
        char* out = AppendText(path, gFolder, end);
        out = AppendText(out, "/crash-", end);
        out = AppendNumber(out, uint64_t(now.tv_sec));
        out = AppendText(out, "-", end);
        out = AppendNumber(out, uint64_t(getpid()));
        out = AppendText(out, ".orbelcrash", end);
        *out = 0;
        // O_EXCL keeps an existing report: if the same second and process id already have a file,
        // the open fails and nothing is written. The mode lets the owner alone read it.
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0)
        {
            size_t written = 0;
            // A write may take fewer bytes than asked for, so the loop goes on from the count
            // written so far.
            while (written < size)
            {
                const ssize_t n = write(fd, gEncoded + written, size - written);
                if (n <= 0 && errno != EINTR)
                    break;
                if (n > 0)
                    written += size_t(n);
            }
            close(fd);
        }
    }
    // The default action follows: the process ends as the signal would have ended it.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    // The signal is blocked while its handler runs, so the raise below takes effect once the
    // handler returns, and by then the default action is in place.
    sigaction(signalNumber, &fallback, nullptr);
    raise(signalNumber);
}

// Longer text is cut to size - 1 characters, and the result ends in a zero.
void CopyInto(char* buffer, size_t size, const std::string& text)
{
    std::snprintf(buffer, size, "%s", text.c_str());
}

// Keeps a name inside the report folder: no separator and no dot entries. An embedded zero is
// refused because the C file calls would stop reading the name there.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Covers the same signals as kFatalSignals, so a signal added there needs a case here to show its
// name in the text.
const char* SignalName(int number)
{
    switch (number)
    {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    default: return "signal";
    }
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}
} // namespace

std::string GetCrashReportFolder()
{
    return JoinFolder(GetCachesFolderPath(), "CrashReports");
}

bool InstallCrashReporter(const std::string& folder)
{
    // The longest accepted path is 1023 characters, which with its terminating zero fills gFolder
    // without being cut.
    if (folder.empty() || folder.size() >= sizeof(gFolder))
        return false;
    // The result is ignored because the folder may already exist; the stat that follows decides.
    // One level is created, so the parent must be there.
    mkdir(folder.c_str(), 0700);
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // The buffers are filled before the handlers are set, because a signal may arrive right after
    // that. A later call with another folder redirects new reports.
    CopyInto(gFolder, sizeof(gFolder), folder);
    char name[256] = {};
    std::ifstream comm("/proc/self/comm");
    // If the file cannot be read, name stays empty and the report carries an empty process name.
    comm.getline(name, sizeof(name));
    CopyInto(gProcessName, sizeof(gProcessName), name);
    utsname names = {};
    uname(&names);
    CopyInto(gOsVersion, sizeof(gOsVersion), std::string(names.sysname) + " " + names.release);
    CopyInto(gMachine, sizeof(gMachine), names.machine);
    // The first backtrace loads the unwinder, which must not happen inside the handler.
    void* warm[2];
    backtrace(warm, 2);
    struct sigaction action = {};
    action.sa_sigaction = &HandleFatalSignal;
    // SA_SIGINFO passes the signal code and fault address to the handler. SA_RESETHAND restores
    // the default action on entry, so the same signal does not start the handler twice.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kFatalSignals)
        sigaction(signalNumber, &action, nullptr);
    gInstalled = true;
    return true;
}

bool InstallCrashReporter()
{
    const std::string caches = GetCachesFolderPath();
    // The report folder lies inside the caches folder, and the call below creates just the last
    // level.
    mkdir(caches.c_str(), 0700);
    return InstallCrashReporter(GetCrashReportFolder());
}

bool IsCrashReporterInstalled()
{
    return gInstalled;
}

std::vector<uint8_t> EncodeCrashReport(const CrashReport& report)
{
    CrashReportRecord record = CRASH_REPORT_RECORD__INIT;
    record.format_version = kFormatVersion;
    record.has_timestamp = report.hasTimestamp;
    record.timestamp = report.timestamp;
    record.signal_number = report.signalNumber;
    record.has_signal_code = 1;
    record.signal_code = report.signalCode;
    record.has_fault_address = 1;
    record.fault_address = report.faultAddress;
    record.has_process_id = 1;
    record.process_id = report.processId;
    // The casts only satisfy the generated struct's types: packing reads the strings, which belong
    // to the report and must outlive the call.
    record.process_name = const_cast<char*>(report.processName.c_str());
    record.os_version = const_cast<char*>(report.osVersion.c_str());
    record.machine = const_cast<char*>(report.machine.c_str());
    // A copy, because the record wants a pointer to mutable addresses and the report is const.
    std::vector<uint64_t> frames = report.frames;
    record.n_frames = frames.size();
    record.frames = frames.data();
    // The size has to come from the same finished record, since pack writes that many bytes
    // without checking the buffer.
    std::vector<uint8_t> bytes(crash_report_record__get_packed_size(&record));
    crash_report_record__pack(&record, bytes.data());
    return bytes;
}

// False for bytes that do not parse or that carry another format version; report then keeps its
// previous content.
bool DecodeCrashReport(const uint8_t* bytes, size_t length, CrashReport& report)
{
    CrashReportRecord* record = crash_report_record__unpack(nullptr, length, bytes);
    if (record == nullptr)
        return false;
    const bool known = record->format_version == kFormatVersion;
    if (known)
    {
        // Clears whatever the caller's object held, so no old frames or strings survive.
        report = CrashReport();
        report.hasTimestamp = record->has_timestamp;
        report.timestamp = record->timestamp;
        report.signalNumber = record->signal_number;
        report.signalCode = record->signal_code;
        report.faultAddress = record->fault_address;
        report.processId = record->process_id;
        report.processName = record->process_name ? record->process_name : "";
        report.osVersion = record->os_version ? record->os_version : "";
        report.machine = record->machine ? record->machine : "";
        report.frames.assign(record->frames, record->frames + record->n_frames);
    }
    // Reached for a known and an unknown version alike, since unpack allocated the record in both
    // cases. The strings and frames were copied out above.
    crash_report_record__free_unpacked(record, nullptr);
    return known;
}

std::string RenderCrashReport(const CrashReport& report)
{
    char line[256];
    std::string text;
    std::snprintf(line, sizeof(line), "Process:         %s [%d]\n", report.processName.c_str(), report.processId);
    text += line;
    std::snprintf(line, sizeof(line), "OS Version:      %s (%s)\n", report.osVersion.c_str(), report.machine.c_str());
    text += line;
    // A report without a timestamp has no date line at all. The time is given in UTC: 86400 prints
    // as 1970-01-02 00:00:00 +0000.
    if (report.hasTimestamp)
    {
        const time_t seconds = time_t(report.timestamp);
        tm utc = {};
        gmtime_r(&seconds, &utc);
        char date[64];
        std::strftime(date, sizeof(date), "%Y-%m-%d %H:%M:%S +0000", &utc);
        text += std::string("Date/Time:       ") + date + "\n";
    }
    std::snprintf(line, sizeof(line), "Exception Type:  %s (%d), code %d\n", SignalName(report.signalNumber), report.signalNumber,
                  report.signalCode);
    text += line;
    std::snprintf(line, sizeof(line), "Exception Address: 0x%016llx\n", static_cast<unsigned long long>(report.faultAddress));
    text += line;
    text += "\nThread 0 Crashed:\n";
    for (size_t i = 0; i < report.frames.size(); ++i)
    {
        // The index is padded to four columns and the address to sixteen hex digits, so 0x4010
        // prints as 0x0000000000004010.
        std::snprintf(line, sizeof(line), "%-4zu 0x%016llx\n", i, static_cast<unsigned long long>(report.frames[i]));
        text += line;
    }
    return text;
}

// A folder that cannot be opened gives an empty list, the same as an empty one. Names come in
// directory order, unsorted and not filtered by extension.
std::vector<std::string> GetCrashReportFileNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return names;
    while (dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(directory);
    return names;
}

std::vector<std::string> GetCrashReportFileNames()
{
    return GetCrashReportFileNames(GetCrashReportFolder());
}

// On failure a line is logged and neither time nor text is written, so the caller has to set both
// beforehand to recognize it.
void GetCrashReportData(const std::string& folder, const std::string& name, double* time, std::string* text)
{
    CrashReport report;
    bool parsed = false;
    if (IsPlainFileName(name))
    {
        std::ifstream file(JoinFolder(folder, name), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A file that did not open has its fail bit set and is not decoded.
        parsed = file.good() || file.eof() ? DecodeCrashReport(bytes.data(), bytes.size(), report) : false;
    }
    if (!parsed)
    {
        ConsolePrintf("CrashReporter: failed to init crash report\n");
        return;
    }
    *text = RenderCrashReport(report);
    *time = report.hasTimestamp ? double(report.timestamp) : 0.0;
}

void GetCrashReportData(const std::string& name, double* time, std::string* text)
{
    GetCrashReportData(GetCrashReportFolder(), name, time, text);
}

// The name check comes first, so a name with a path in it deletes nothing. False also covers a
// file that is not there.
bool RemoveCrashReport(const std::string& folder, const std::string& name)
{
    return IsPlainFileName(name) && unlink(JoinFolder(folder, name).c_str()) == 0;
}

bool RemoveCrashReport(const std::string& name)
{
    return RemoveCrashReport(GetCrashReportFolder(), name);
}
