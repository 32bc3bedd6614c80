#pragma once
// The crash reporter: a handler of the fatal signals, set at start-up, writes one report of each
// crash (signal, address, time, process, the crashed thread's return addresses) encoded with
// protobuf-c into the report folder, using only calls that are safe inside a signal handler;
// then the signal takes its default course. Reports are listed, parsed, rendered and removed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The caches folder's "CrashReports".
std::string GetCrashReportFolder();

// Installs the handler writing into the folder (made when missing); false when it cannot be.
bool InstallCrashReporter(const std::string& folder);
bool InstallCrashReporter();
bool IsCrashReporterInstalled();

struct CrashReport
{
    bool hasTimestamp = false;
    uint64_t timestamp = 0; // seconds since 1970
    int signalNumber = 0;
    int signalCode = 0;
    uint64_t faultAddress = 0;
    int processId = 0;
    std::string processName;
    std::string osVersion;
    std::string machine;
    std::vector<uint64_t> frames;
};

// The stored bytes of a report (what the handler writes), and back; false for bytes that are
// not a report.
std::vector<uint8_t> EncodeCrashReport(const CrashReport& report);
bool DecodeCrashReport(const uint8_t* bytes, size_t length, CrashReport& report);
// The report as text (the text format 0).
std::string RenderCrashReport(const CrashReport& report);

// The files in the folder, in the order the system lists them; empty without the folder.
std::vector<std::string> GetCrashReportFileNames(const std::string& folder);
std::vector<std::string> GetCrashReportFileNames();
// Reads, parses and renders one report: its timestamp in whole seconds (0 without one) and its
// text. A report that cannot be read or parsed prints "CrashReporter: failed to init crash
// report\n" and leaves both outputs untouched. Names must be plain file names.
void GetCrashReportData(const std::string& folder, const std::string& name, double* time, std::string* text);
void GetCrashReportData(const std::string& name, double* time, std::string* text);
// Deletes the report; false when it does not exist or the name is not a plain file name.
bool RemoveCrashReport(const std::string& folder, const std::string& name);
bool RemoveCrashReport(const std::string& name);
