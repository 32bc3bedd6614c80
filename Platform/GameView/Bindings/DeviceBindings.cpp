// The script keyboard, Handheld, iPhone, the older device classes and Gizmos.
#include "GameView/Bindings/DeviceBindings.h"

#include "Input/Bindings/InputBindings.h"
#include "GfxDevice/GLES/ProgramBinaryCache.h"
#include "Foundation/Files/DirectoryUtilities.h"
#include "Images/Image.h"
#include "Video/FullScreenMovie.h"
#include "GfxDevice/ScreenManager.h"
#include "Mono/ScriptApplicationBindings.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingObjectToNative.h"
#include "ObjectModel/PlayerSettings.h"

#include <cstring>

namespace
{
// The native pointer kept in the script object. The functions below take null to mean that the
// object has no keyboard.
KeyboardHandle* Handle(ScriptingObjectPtr self)
{
    return ScriptingObjectGetNativeData<KeyboardHandle>(self);
}

// The script object owns the handle made here: it is freed by the next construction on the same
// object or by ScriptKeyboard_Destroy. The flags arrive as unsigned numbers and any value but 0
// counts as true, so 2 switches a flag on just as 1 does.
void Attach(ScriptingObjectPtr self, const std::string& text, const std::string& placeholder, unsigned type, unsigned autocorrection,
            unsigned multiline, unsigned secure, unsigned alert)
{
    // A second construction of one object replaces its keyboard handle.
    delete Handle(self);
    KeyboardHandle* handle = new KeyboardHandle(text.c_str(), int(type), autocorrection != 0, multiline != 0, secure != 0, alert != 0,
                                                placeholder.c_str());
    ScriptingObjectSetNativeDataPointer(self, handle);
}

// A null script string becomes an empty one, so the older constructor may leave out its text or
// placeholder.
std::string TextOf(ScriptingStringPtr text)
{
    return text ? ScriptingStringToStdString(text) : std::string();
}
} // namespace

// The texts come as separate parameters here, while the older constructor reads them from its
// argument block. With a null object or block nothing is attached.
void ScriptKeyboard_Construct(ScriptingObjectPtr self, KeyboardConstructorArguments* a, const std::string& text, const std::string& placeholder)
{
    if (self && a)
        Attach(self, text, placeholder, a->keyboardType, a->autocorrection, a->multiline, a->secure, a->alert);
}

void ScriptLegacyKeyboard_Construct(ScriptingObjectPtr self, LegacyKeyboardConstructorArguments* a)
{
    if (self && a)
        Attach(self, TextOf(a->text), TextOf(a->placeholder), a->keyboardType, a->autocorrection, a->multiline, a->secure, a->alert);
}

// Clearing the pointer after the delete makes a second call do nothing and keeps the other
// functions from reaching a freed handle.
void ScriptKeyboard_Destroy(ScriptingObjectPtr self)
{
    if (KeyboardHandle* handle = Handle(self))
    {
        delete handle;
        ScriptingObjectSetNativeDataPointer(self, nullptr);
    }
}

// The handle only decides whether there is an answer: the text itself comes from a call that is
// not told which handle asks. Two objects that both hold a handle therefore go through the same
// keyboard state. Without a handle the text is empty.
std::string ScriptKeyboard_GetText(ScriptingObjectPtr self)
{
    std::string text;
    if (Handle(self))
        KeyboardGetText(text);
    return text;
}

void ScriptKeyboard_SetText(ScriptingObjectPtr self, const std::string& text)
{
    if (Handle(self))
        KeyboardSetText(text.c_str());
}

// This and the two queries below answer false without a handle, so an object with no keyboard is
// neither active, done nor cancelled. A script that waits for "done" on such an object would wait
// for good.
bool ScriptKeyboard_GetActive(ScriptingObjectPtr self)
{
    return Handle(self) && KeyboardIsActive();
}

// Unlike the text and the state queries, this acts on the object's own handle.
void ScriptKeyboard_SetActive(ScriptingObjectPtr self, bool active)
{
    if (KeyboardHandle* handle = Handle(self))
        handle->SetActive(active);
}

bool ScriptKeyboard_GetDone(ScriptingObjectPtr self)
{
    return Handle(self) && KeyboardIsDone();
}

bool ScriptKeyboard_GetWasCanceled(ScriptingObjectPtr self)
{
    return Handle(self) && KeyboardWasCanceled();
}

// Needs no script object. The rectangle starts at zero so that no field is undefined if the call
// leaves one unwritten.
Rectf ScriptKeyboard_GetArea()
{
    Rectf r = {0, 0, 0, 0};
    KeyboardGetArea(&r.x, &r.y, &r.width, &r.height);
    return r;
}

// Without player settings the answer is true, and the setter below drops its value, so a false set
// then is not read back.
bool ScriptHandheld_GetUse32BitDisplayBuffer()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return !settings || settings->use32BitDisplayBuffer;
}

void ScriptHandheld_SetUse32BitDisplayBuffer(bool value)
{
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->use32BitDisplayBuffer = value;
}

void ScriptHandheld_SetActivityIndicatorStyle(int style)
{
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->iosShowActivityIndicatorOnLoading = style;
}

// -1 means there are no player settings. The setter stores any number unchecked, so a stored -1
// looks the same.
int ScriptHandheld_GetActivityIndicatorStyle()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->iosShowActivityIndicatorOnLoading : -1;
}

void ScriptHandheld_ClearShaderCache()
{
    ClearProgramBinaryCache();
}

// The older touch is a type of its own, filled field by field; a field added to it must be copied
// here too. The index is passed on unchecked.
LegacyTouch ScriptLegacyInput_GetTouch(int index)
{
    const Touch t = ScriptInput_GetTouch(index);
    LegacyTouch out;
    out.fingerId = t.fingerId;
    out.position = t.position;
    out.deltaPosition = t.deltaPosition;
    out.deltaTime = t.deltaTime;
    out.tapCount = t.tapCount;
    out.phase = t.phase;
    return out;
}

AccelerationEvent ScriptLegacyInput_GetAccelerationEvent(int index)
{
    return ScriptInput_GetAccelerationEvent(index);
}

LocationInfo ScriptLegacyInput_GetLastLocation()
{
    return ScriptLocation_GetLastData(nullptr);
}

// Reads the orientation the screen manager holds, while the setter below only files a request, so
// the two need not agree.
int ScriptLegacySettings_GetScreenOrientation()
{
    return GetScreenManager().GetScreenOrientation();
}

void ScriptLegacySettings_SetScreenOrientation(int orientation)
{
    GetScreenManager().SetRequestedOrientation(orientation);
}

// Only orientation 1 counts as vertical: 2 answers false just as 3 does. The setter below requests
// 1 or 3 and no other value.
bool ScriptLegacySettings_GetVerticalOrientation()
{
    return GetScreenManager().GetScreenOrientation() == 1;
}

void ScriptLegacySettings_SetVerticalOrientation(bool vertical)
{
    GetScreenManager().SetRequestedOrientation(vertical ? 1 : 3);
}

int ScriptLegacySettings_GetInternetReachability()
{
    return ScriptApplication_GetInternetReachability();
}

// Accuracy and distance are set before the start, so the service begins with the values asked for.
void ScriptLegacySettings_StartLocationServiceUpdates(float accuracy, float distance)
{
    SetLocationDesiredAccuracy(accuracy);
    SetLocationDistanceFilter(distance);
    StartLocationService();
}

// A constant: no gizmo colour is stored here, and the matrix below is likewise a fresh identity on
// each call.
ColorRGBAf ScriptGizmos_GetColor()
{
    const ColorRGBAf white = {1, 1, 1, 1};
    return white;
}

Matrix4x4f ScriptGizmos_GetMatrix()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// The colour is read without a check, so it must not be null; this holds for
// ScriptLegacyUtils_PlayMovie too, which passes its pointer straight on.
bool ScriptHandheld_PlayFullScreenMovie(const std::string& path, const ColorRGBAf* colour, int controlMode, int scalingMode)
{
    const ColorRGBA32 bytes = {FloatToByteChannel(colour->r), FloatToByteChannel(colour->g), FloatToByteChannel(colour->b),
                               FloatToByteChannel(colour->a)};
    return PlayFullScreenMovie(path, bytes, controlMode, scalingMode);
}

// Drops the result, so a script calling this older form cannot tell whether the movie played.
void ScriptLegacyUtils_PlayMovie(const std::string& pathOrURL, const ColorRGBAf* colour, int controlMode, int scalingMode)
{
    ScriptHandheld_PlayFullScreenMovie(pathOrURL, colour, controlMode, scalingMode);
}

void ScriptIPhone_SetNoBackupFlag(const std::string& path)
{
    SetNoBackupAttribute(path);
}
