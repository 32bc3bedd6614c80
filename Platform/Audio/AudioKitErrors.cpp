/*
 * Turns a result code into a fixed English sentence by using the code as an index into one
 * constant table. The order of the table is therefore its key: an entry inserted or removed in the
 * middle would shift the text of each code after it. Codes without wording of their own share a
 * few general texts that recur in steps of eight; 5, 13 and 21, for example, all give the network
 * text. Different codes can thus return equal text, and a caller that has to tell them apart must
 * compare the codes themselves.
 */
#include "Audio/AudioKit.h"

namespace AudioKit
{
namespace
{
// One text per result code; the codes the kit answers have texts of their own.
const char* const kResultTexts[kResultTableSize] = {
    "No errors.", // 0
    "The output device is not available.", // 1
    "A channel group operation failed.", // 2
    "A DSP operation failed.", // 3
    "No free channel: every channel is busy with a sound at least as important.", // 4
    "A network read failed.", // 5
    "The sound's header is damaged.", // 6
    "The kit failed in a way it does not name more closely.", // 7
    "The call was made with an unsupported combination of settings.", // 8
    "The output device is not available.", // 9
    "A channel group operation failed.", // 10
    "A DSP operation failed.", // 11
    "A stream could not be read.", // 12
    "A network read failed.", // 13
    "The sound's header is damaged.", // 14
    "The kit failed in a way it does not name more closely.", // 15
    "The call was made with an unsupported combination of settings.", // 16
    "The file holds no sound the kit can read, or the region asked for lies outside it.", // 17
    "A channel group operation failed.", // 18
    "A DSP operation failed.", // 19
    "The file could not seek to the position asked for.", // 20
    "A network read failed.", // 21
    "The end of the file was reached while data was still being read.", // 22
    "The file was not found.", // 23
    "The call was made with an unsupported combination of settings.", // 24
    "The sound's data is in a format the kit does not read.", // 25
    "A channel group operation failed.", // 26
    "A DSP operation failed.", // 27
    "A stream could not be read.", // 28
    "A network read failed.", // 29
    "The sound's header is damaged.", // 30
    "The kit failed in a way it does not name more closely.", // 31
    "This call can only be made before the system is started.", // 32
    "The output device is not available.", // 33
    "A channel group operation failed.", // 34
    "A DSP operation failed.", // 35
    "The handle is not valid: the channel ended or was taken by another sound.", // 36
    "A value passed to the call is not valid.", // 37
    "The sound's header is damaged.", // 38
    "The kit failed in a way it does not name more closely.", // 39
    "The call was made with an unsupported combination of settings.", // 40
    "The output device is not available.", // 41
    "A channel group operation failed.", // 42
    "Not enough memory for the operation.", // 43
    "A stream could not be read.", // 44
    "A network read failed.", // 45
    "The sound's header is damaged.", // 46
    "The kit failed in a way it does not name more closely.", // 47
    "The operation needs a software sound.", // 48
    "The output device is not available.", // 49
    "A channel group operation failed.", // 50
    "A DSP operation failed.", // 51
    "A stream could not be read.", // 52
    "A network read failed.", // 53
    "The data is not ready yet: not enough of it has arrived.", // 54
    "The kit failed in a way it does not name more closely.", // 55
    "The call was made with an unsupported combination of settings.", // 56
    "The output device is not available.", // 57
    "A channel group operation failed.", // 58
    "A DSP operation failed.", // 59
    "A stream could not be read.", // 60
    "A network read failed.", // 61
    "The output could not make its buffer.", // 62
    "The output could not be started.", // 63
    "The call was made with an unsupported combination of settings.", // 64
    "The output device is not available.", // 65
    "A channel group operation failed.", // 66
    "A DSP operation failed.", // 67
    "A stream could not be read.", // 68
    "A network read failed.", // 69
    "The sound's header is damaged.", // 70
    "The kit failed in a way it does not name more closely.", // 71
    "The call was made with an unsupported combination of settings.", // 72
    "The output device is not available.", // 73
    "A channel group operation failed.", // 74
    "A DSP operation failed.", // 75
    "A stream could not be read.", // 76
    "A network read failed.", // 77
    "The sound's header is damaged.", // 78
    "The kit failed in a way it does not name more closely.", // 79
    "The call was made with an unsupported combination of settings.", // 80
    "The output device is not available.", // 81
    "The system is not started: call init first.", // 82
    "The operation is not supported for this sound or setting.", // 83
    "A stream could not be read.", // 84
    "A network read failed.", // 85
    "The sound's header is damaged.", // 86
    "The kit failed in a way it does not name more closely.", // 87
    "The call was made with an unsupported combination of settings.", // 88
    "The output device is not available.", // 89
    "A channel group operation failed.", // 90
    "A DSP operation failed.", // 91
    "A stream could not be read.", // 92
    "A network read failed.", // 93
    "The sound's header is damaged.", // 94
    "The kit failed in a way it does not name more closely.", // 95
};
} // namespace

// The returned pointer refers to a string literal, which lives as long as the program: callers may
// keep it but must not free it or write to it. The lookup reads constant data only and allocates
// nothing, so it needs no lock and can still report a failure when memory has run out. Code 23,
// for instance, gives the text for a file that was not found.
const char* GetErrorText(Result result)
{
    // Both ends are tested because the value indexes the array directly: a negative code would
    // read before the table, and kResultTableSize itself is already one past the last entry. Such
    // codes get a general text, so the caller receives a printable string for them too.
    if (result < 0 || result >= kResultTableSize)
        return "Unknown error.";
    // The array has exactly kResultTableSize elements. A list with more texts than that does not
    // compile, but one with fewer compiles and leaves null pointers at the end, which this line
    // would hand out, so the table and the constant must change together.
    return kResultTexts[result];
}
} // namespace AudioKit
