/*
 * Gives each managed gradient wrapper one native gradient record, whose pointer sits in a slot
 * inside the wrapper. Creation fills the slot and clean-up empties it; the calls in between fetch
 * the record through one checked accessor and convert between the record's packed integers and the
 * floats scripts use. Key arrays coming in are first copied into fixed local buffers, so a
 * rejected array leaves the record as it was. Records are deleted on the main thread only:
 * clean-up elsewhere puts them in a mutex-guarded queue, which is emptied when the main thread
 * next creates a gradient or calls the release function directly.
 */
#include "Mono/ScriptGradientBindings.h"

#include "Foundation/Animation/Gradient.h"
#include "Foundation/Memory/Allocation.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingLog.h"
#include "Mono/SerializationCommands.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// Records of gradients finalised off the main thread, freed by the main thread.
std::mutex gQueueMutex;
std::vector<Gradient*> gQueuedRecords; // guarded by gQueueMutex

// Returns a reference to the pointer stored in the wrapper, so callers can assign through it as
// well as read it. The wrapper must not be null; GetRef and ScriptGradient_Cleanup test that
// first.
Gradient*& RecordSlot(ScriptingObjectPtr self)
{
    return *reinterpret_cast<Gradient**>(ScriptRecordPointerAddress(self));
}

// The wrapper's record, or null after raising the exception scripts get for a gradient without one.
Gradient* GetRef(ScriptingObjectPtr self)
{
    Gradient* record = self ? RecordSlot(self) : nullptr;
    // A null wrapper and a wrapper with an empty slot end up here alike. Null is still returned
    // after the raise, so every caller has to test the result before using it.
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    return record;
}

// Must use the same memory label as the ORBEL_NEW in ScriptGradient_Init.
void FreeRecord(Gradient* record)
{
    ORBEL_DELETE(record, kMemNewDelete);
}

// Copies a managed key array into at most 8 keys; false (after logging) for a null array or one
// with too many keys.
template <class Key>
bool ReadKeyArray(ScriptingArrayPtr array, Key (&keys)[Gradient::kMaxKeys], int& count, const char* kindName,
                  const char* nullMessage)
{
    if (array == nullptr)
    {
        ScriptingLog(nullMessage, kScriptingLogError);
        return false;
    }
    // The count is written before the limit is checked, so callers may use it only when the result
    // is true. Exactly kMaxKeys keys are accepted.
    count = ScriptingArrayLength(array);
    if (count > Gradient::kMaxKeys)
    {
        ScriptingLog("Max number of " + std::string(kindName) + " keys is " + std::to_string(int(Gradient::kMaxKeys)) +
                         " (given " + std::to_string(count) + ")",
                     kScriptingLogError);
        return false;
    }
    // An empty array has no element 0 whose address could be taken, so the copy is skipped and the
    // call succeeds with a count of 0. Otherwise the elements are copied as raw bytes, which
    // requires the managed key struct to have the same layout as Key. Buffer entries past the
    // count are not written.
    if (count)
        std::memcpy(keys, ScriptingArrayElementAddress(array, 0, sizeof(Key)), size_t(count) * sizeof(Key));
    return true;
}

bool ReadColorKeys(ScriptingArrayPtr array, Gradient::ColorKey (&keys)[Gradient::kMaxKeys], int& count)
{
    return ReadKeyArray(array, keys, count, "color", "SetKeys: Invalid input ColorKey array");
}

bool ReadAlphaKeys(ScriptingArrayPtr array, Gradient::AlphaKey (&keys)[Gradient::kMaxKeys], int& count)
{
    return ReadKeyArray(array, keys, count, "alpha", "SetKeys: Invalid input AlphaKey array");
}

// Maps 0..255 onto 0..1: 255 gives 1 and 51 gives 0.2.
float ByteToFloat(uint8_t value)
{
    return float(value) / 255.0f;
}

// Key times are stored as 16-bit fractions of the gradient's length: 65535 gives 1 and 13107 gives
// 0.2.
float TimeToFloat(uint16_t value)
{
    return float(value) / 65535.0f;
}
}

int ReleaseQueuedGradientRecords()
{
    std::vector<Gradient*> queued;
    {
        std::lock_guard<std::mutex> lock(gQueueMutex);
        // Swapping takes the whole queue in one short step, so the deletions below run without the
        // lock and a finaliser thread is not held up by them.
        queued.swap(gQueuedRecords);
    }
    for (Gradient* record : queued)
        FreeRecord(record);
    return int(queued.size());
}

void ScriptGradient_Init(ScriptingObjectPtr self)
{
    // Creation is where the queue is drained, which keeps it from growing while scripts keep
    // making gradients. On another thread the step is skipped, since records may only be freed on
    // the main thread.
    if (IsScriptingMainThread())
        ReleaseQueuedGradientRecords();
    RecordSlot(self) = ORBEL_NEW(Gradient, kMemNewDelete)();
}

void ScriptGradient_Cleanup(ScriptingObjectPtr self)
{
    // Unlike the other calls, clean-up passes quietly over a null wrapper or an empty slot instead
    // of raising an exception.
    if (self == nullptr)
        return;
    Gradient* record = RecordSlot(self);
    if (record == nullptr)
        return;
    // The pointer is cleared so that a second clean-up frees nothing.
    RecordSlot(self) = nullptr;
    if (IsScriptingMainThread())
    {
        FreeRecord(record);
        return;
    }
    // The finaliser thread: the main thread frees the record at its next gradient call.
    std::lock_guard<std::mutex> lock(gQueueMutex);
    gQueuedRecords.push_back(record);
}

ColorRGBAf ScriptGradient_Evaluate(ScriptingObjectPtr self, float time)
{
    Gradient* record = GetRef(self);
    if (record == nullptr)
        return ColorRGBAf{};
    // Times outside the gradient take the colour at its nearer end: -0.5 is evaluated as 0 and 1.5
    // as 1.
    const float clamped = time < 0.0f ? 0.0f : (time > 1.0f ? 1.0f : time);
    const ColorRGBA32 color = record->Evaluate(clamped);
    return ColorRGBAf{ByteToFloat(color.r), ByteToFloat(color.g), ByteToFloat(color.b), ByteToFloat(color.a)};
}

ScriptingArrayPtr ScriptGradient_GetColorKeys(ScriptingObjectPtr self)
{
    Gradient* record = GetRef(self);
    if (record == nullptr)
        return nullptr;
    const int count = record->GetNumColorKeys();
    ScriptingArrayPtr array = ScriptingArrayNew(GetScriptingHost().common.Class(kCommonGradientColorKey), count);
    // Colour and alpha keys share m_Keys: entry i holds the RGB of colour key i and the alpha of
    // alpha key i. The two are separate keys with their own times, so RGB must be paired with
    // m_ColorTimes and alpha with m_AlphaTimes.
    for (int i = 0; i < count; ++i)
    {
        // The key's alpha is reported as 255, not 1: colour keys carry no alpha of their own.
        const Gradient::ColorKey key = {{ByteToFloat(record->m_Keys[i].r), ByteToFloat(record->m_Keys[i].g),
                                         ByteToFloat(record->m_Keys[i].b), 255.0f},
                                        TimeToFloat(record->m_ColorTimes[i])};
        std::memcpy(ScriptingArrayElementAddress(array, i, sizeof(key)), &key, sizeof(key));
    }
    return array;
}

ScriptingArrayPtr ScriptGradient_GetAlphaKeys(ScriptingObjectPtr self)
{
    Gradient* record = GetRef(self);
    if (record == nullptr)
        return nullptr;
    const int count = record->GetNumAlphaKeys();
    ScriptingArrayPtr array = ScriptingArrayNew(GetScriptingHost().common.Class(kCommonGradientAlphaKey), count);
    for (int i = 0; i < count; ++i)
    {
        const Gradient::AlphaKey key = {ByteToFloat(record->m_Keys[i].a), TimeToFloat(record->m_AlphaTimes[i])};
        std::memcpy(ScriptingArrayElementAddress(array, i, sizeof(key)), &key, sizeof(key));
    }
    return array;
}

void ScriptGradient_SetColorKeys(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    Gradient::ColorKey colorKeys[Gradient::kMaxKeys];
    int count = 0;
    // The array is checked before the wrapper, so a bad array is logged and ends the call without
    // the null-reference exception, even when the wrapper has no record.
    if (!ReadColorKeys(keys, colorKeys, count))
        return;
    if (Gradient* record = GetRef(self))
        record->SetColorKeys(colorKeys, count);
}

void ScriptGradient_SetAlphaKeys(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    Gradient::AlphaKey alphaKeys[Gradient::kMaxKeys];
    int count = 0;
    if (!ReadAlphaKeys(keys, alphaKeys, count))
        return;
    if (Gradient* record = GetRef(self))
        record->SetAlphaKeys(alphaKeys, count);
}

void ScriptGradient_SetKeys(ScriptingObjectPtr self, ScriptingArrayPtr colorKeys, ScriptingArrayPtr alphaKeys)
{
    Gradient::ColorKey colors[Gradient::kMaxKeys];
    Gradient::AlphaKey alphas[Gradient::kMaxKeys];
    int colorCount = 0, alphaCount = 0;
    // Both arrays are read before the record is touched, so a bad alpha array leaves the colour
    // keys unchanged too. When both are bad, only the colour array is logged.
    if (!ReadColorKeys(colorKeys, colors, colorCount) || !ReadAlphaKeys(alphaKeys, alphas, alphaCount))
        return;
    if (Gradient* record = GetRef(self))
        record->SetKeys(colors, colorCount, alphas, alphaCount);
}
