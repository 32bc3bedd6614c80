// Download requests of scripts over the engine's WWW requests. Coroutines that yield a managed
// WWW wait for its request through the hooks below, installed when the program starts.
#include "Loading/Bindings/WWWBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"
#include "Images/TextureFormat.h"
#include "Loading/AssetBundleLoading.h"
#include "Loading/WWW.h"
#include "Loading/WWWCached.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/Coroutine.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Foundation/Files/PathUtilities.h"
#include "Textures/ImageCodecs.h"
#include "Textures/ScreenReadPermission.h"
#include "Textures/Texture2D.h"

#include <cstring>

namespace
{
const char kDisposedMessage[] = "WWW class has already been disposed.";
const char kCachedDataMessage[] = "WWWCached data can only be accessed using the assetBundle property!";
const char kNoPolicyMessage[] = "No valid crossdomain policy available to allow access";

// Finds where the managed class keeps its native pointer by looking the field up by name on each
// call. ReadRequest and WriteRequest take a negative result to mean there is no such field and
// leave the object's memory alone.
int RequestFieldOffset()
{
    return ScriptingClassGetFieldOffset(GetScriptingHost().common.Class(kCommonWWW), "m_Ptr");
}

// Gives null for a null object, a field that is not found and a cleared field alike, without
// raising anything. Destroy, Adopt and the coroutine hook rely on that, since an empty field is a
// normal case for them.
WWW* ReadRequest(ScriptingObjectPtr self)
{
    const int offset = self != nullptr ? RequestFieldOffset() : -1;
    WWW* request = nullptr;
    // Zero is a valid offset, so only negative ones are skipped. The pointer is copied as bytes
    // because the managed object's memory has no C++ type to read it through.
    if (offset >= 0)
        std::memcpy(&request, reinterpret_cast<char*>(self) + offset, sizeof(request));
    return request;
}

// Overwrites the field without touching reference counts, so a caller must first have dealt with
// the request stored there. Unlike ReadRequest it does not test self, which must not be null.
void WriteRequest(ScriptingObjectPtr self, WWW* request)
{
    const int offset = RequestFieldOffset();
    if (offset >= 0)
        std::memcpy(reinterpret_cast<char*>(self) + offset, &request, sizeof(request));
}

// Raises the exception for a disposed object and then still returns null. Callers test the result
// as well, so they fall back to an empty value if the raise returns to them.
WWW* RequestOrThrow(ScriptingObjectPtr self)
{
    WWW* request = ReadRequest(self);
    if (request == nullptr)
        RaiseNullReferenceException("%s", kDisposedMessage);
    return request;
}

// A cached download's data is its bundle's: reading it otherwise is refused with the error.
bool RefuseCachedData(WWW& request)
{
    if (request.GetRequestType() != WWW::kCachedDownload)
        return false;
    // Logged as an error, not raised as an exception: callers go on to return null or leave their
    // texture as it was.
    ErrorString(kCachedDataMessage);
    return true;
}

// Stores the request in a new managed object's field, releasing one it held already.
void Adopt(ScriptingObjectPtr self, WWW* request)
{
    // The old request is released before its pointer is overwritten, or its reference would be
    // lost. The new one is not retained: the field takes over the reference it was created with.
    if (WWW* previous = ReadRequest(self))
        previous->Release();
    WriteRequest(self, request);
}

// Downloaded bytes over the network take the downloads' side limit; DXT textures compress them.
void LoadDownloadInto(Texture2D& texture, WWW& request, bool markNonReadable)
{
    const bool compress = texture.GetTextureFormat() == kTexFormatDXT1 || texture.GetTextureFormat() == kTexFormatDXT3 ||
                          texture.GetTextureFormat() == kTexFormatDXT5;
    texture.LoadImage(request.GetData(), request.GetSize(), compress, markNonReadable, GetDownloadedImageSideLimit());
}

// Pixels from a site whose policy does not allow them can be read back neither from the texture
// nor, from now on, from the screen.
void WithdrawReadsWithoutPolicy(Texture2D& texture, WWW& request)
{
    if (request.IsAccessAllowed())
        return;
    // The first call affects this texture alone, the second the screen reads of the whole program,
    // because the texture's pixels could be drawn and then read from there. Nothing here grants
    // that permission again.
    texture.SetIsReadable(false);
    SetScreenReadPermission(false);
}

void* DownloadOf(ScriptingObjectPtr download)
{
    return ReadRequest(download);
}

void CallWhenDownloadDone(void* download, CoroutineContinueFunc completion, Object* behaviour, void* userData,
                          CoroutineCleanupFunc cleanup)
{
    WWW::CallWhenDone(static_cast<WWW*>(download), completion, behaviour, userData, cleanup);
}

// The entries go by position: find the download, register a wait, poll the waits. The installer
// passes on this table's address, so it has to be a static object and not a local one.
const CoroutineDownloadHooks kDownloadHooks = {&DownloadOf, &CallWhenDownloadDone, &WWW::PollWhenDone};

struct InstallDownloadHooks
{
    InstallDownloadHooks() { SetCoroutineDownloadHooks(&kDownloadHooks); }
};
// Exists for its constructor's side effect during static initialization. Nothing refers to it by
// name, yet without it the hooks would not be installed.
const InstallDownloadHooks kInstallDownloadHooks;
} // namespace

void ScriptWWW_Destroy(ScriptingObjectPtr self, bool cancel)
{
    WWW* request = ReadRequest(self);
    if (request == nullptr)
        return;
    // The field is cleared before the request is touched, so a call that comes back to this object
    // meanwhile finds it disposed, and a second Destroy cannot release the reference twice.
    WriteRequest(self, nullptr);
    if (cancel)
        request->Cancel();
    // Comes last, since it may drop the final reference and Cancel needs a live request.
    request->Release();
}

void ScriptWWW_Init(ScriptingObjectPtr self, const std::string& url, const dynamic_array<unsigned char>& body,
                    const std::vector<std::string>& headers)
{
    WWW::HeaderMap map;
    // Names and values alternate in one flat list. A name left without a value is dropped: {"A",
    // "1", "B"} stores only A = 1, as the step at i = 2 fails 3 < 3. A repeated name keeps its
    // last value.
    for (size_t i = 0; i + 1 < headers.size(); i += 2)
        map[headers[i]] = headers[i + 1];
    // A request without a body is passed as null with length -1, not as a body of length 0.
    Adopt(self, WWW::Create(url, body.empty() ? nullptr : body.data(), body.empty() ? -1 : int(body.size()), map));
}

void ScriptWWW_InitCached(ScriptingObjectPtr self, const std::string& url, int version, unsigned int crc)
{
    Adopt(self, ORBEL_NEW(WWWCached, kMemNetwork)(url, version, crc));
}

std::string ScriptWWW_GetResponseHeaders(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    return request ? request->GetResponseHeaders() : std::string();
}

ScriptingArrayPtr ScriptWWW_GetBytes(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    if (request == nullptr || RefuseCachedData(*request))
        return nullptr;
    if (!request->IsAccessAllowed())
    {
        RaiseSecurityException("%s", kNoPolicyMessage);
        return nullptr;
    }
    // An unfinished or empty download gives an empty array, not null; null is left for disposed,
    // cached and disallowed requests. The copy is skipped at size 0, where the array has no
    // element 0 to take the address of.
    const bool done = request->IsDone();
    const uint8_t* data = done ? request->GetData() : nullptr;
    const int size = data ? int(request->GetSize()) : 0;
    ScriptingArrayPtr bytes = ScriptingArrayNew(GetScriptingHost().common.Class(kCommonByte), size);
    if (size > 0)
        std::memcpy(ScriptingArrayElementAddress(bytes, 0, 1), data, size_t(size));
    return bytes;
}

int ScriptWWW_GetSize(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    return request && request->IsDone() ? int(request->GetSize()) : 0;
}

ScriptingObjectPtr ScriptWWW_GetError(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    const char* error = request ? request->GetError() : nullptr;
    return error ? reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNew(error)) : nullptr;
}

Texture2D* ScriptWWW_GetTexture(ScriptingObjectPtr self, bool markNonReadable)
{
    WWW* request = RequestOrThrow(self);
    if (request == nullptr || RefuseCachedData(*request))
        return nullptr;
    auto* texture = static_cast<Texture2D*>(Object::CreateObjectOfClass(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->OnLoadedOrCreated(kDidCreateFromCode);
    // A texture is returned even before the download is done; it is then loaded from no bytes at
    // all. Scripts that want the picture have to wait for the request first.
    if (request->IsDone())
        LoadDownloadInto(*texture, *request, markNonReadable);
    else
        texture->LoadImage(nullptr, 0, false, false);
    WithdrawReadsWithoutPolicy(*texture, *request);
    return texture;
}

ScriptingObjectPtr ScriptWWW_GetAudioClip(ScriptingObjectPtr self, bool threeD, bool stream, int audioType)
{
    WWW* request = RequestOrThrow(self);
    IAudio* audio = GetAudioInterface();
    if (request == nullptr || audio == nullptr)
        return nullptr;
    // The audio module receives the request itself and not its bytes, so there is no check here
    // that the download is done.
    return ObjectToScriptingObject(audio->CreateAudioClipFromDownload(request, threeD, stream, audioType));
}

void ScriptWWW_LoadImageIntoTexture(ScriptingObjectPtr self, Texture2D* texture)
{
    WWW* request = RequestOrThrow(self);
    if (request == nullptr || RefuseCachedData(*request) || texture == nullptr)
        return;
    // Before the download is done the image stays as it was, but the policy check below still runs
    // and can make the caller's texture unreadable.
    if (request->IsDone())
        LoadDownloadInto(*texture, *request, false);
    WithdrawReadsWithoutPolicy(*texture, *request);
}

bool ScriptWWW_IsDone(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    return request && request->IsDone();
}

std::string ScriptWWW_GetURL(const std::string& url)
{
    // There is no managed object to hold this request, so the function owns the reference and
    // releases it at the end, after the text has been copied out of the request's data.
    WWW* request = WWW::Create(url, nullptr, -1, WWW::HeaderMap());
    if (request == nullptr)
        return std::string();
    std::string text;
    if (!request->IsAccessAllowed())
        RaiseSecurityException("%s", kNoPolicyMessage);
    else if (request->IsDone() && request->GetData() != nullptr)
        text.assign(reinterpret_cast<const char*>(request->GetData()), request->GetSize());
    request->Release();
    return text;
}

float ScriptWWW_GetProgress(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    return request ? request->GetProgress() : 0.0f;
}

float ScriptWWW_GetUploadProgress(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    return request ? request->GetUploadProgress() : 0.0f;
}

int ScriptWWW_GetBytesDownloaded(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    // Counts what has arrived so far, so it can be above 0 while ScriptWWW_GetSize still gives 0
    // for an unfinished download.
    return request ? int(request->GetPartialSize()) : 0;
}

void ScriptWWW_LoadOrbelWeb(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    if (request == nullptr || !request->IsDone())
        return;
    if (!request->IsAccessAllowed())
    {
        RaiseSecurityException("%s", kNoPolicyMessage);
        return;
    }
    // Only writes a log line; nothing is loaded from the downloaded data.
    LogString(FormatString("Requested loading orbel web file %s. This will only be loaded in the web player.",
                           request->GetUrl().c_str())
                  .c_str());
}

// The finished download's bytes as Ogg Vorbis; an address naming another sound type gives none.
ScriptingObjectPtr ScriptWWW_GetOggVorbis(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    IAudio* audio = GetAudioInterface();
    if (request == nullptr || audio == nullptr || !request->IsDone() || request->GetData() == nullptr)
        return nullptr;
    if (audio->IsKnownNonVorbisType(GetPathExtension(request->GetUrl())))
        return nullptr;
    return ObjectToScriptingObject(audio->CreateAudioClipFromDownloadData(request));
}

std::string ScriptWWW_GetURLOf(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    return request ? request->GetUrl() : std::string();
}

AssetBundle* ScriptWWW_GetAssetBundle(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    if (request == nullptr)
        return nullptr;
    // The request type is what makes the downcast valid: a cached request has its own bundle,
    // while other requests have one made from their data.
    if (request->GetRequestType() == WWW::kCachedDownload)
        return static_cast<WWWCached*>(request)->GetAssetBundle();
    return GetAssetBundleFromWWW(*request);
}

int ScriptWWW_GetThreadPriority(ScriptingObjectPtr self)
{
    WWW* request = RequestOrThrow(self);
    return request ? request->GetThreadPriority() : 0;
}

void ScriptWWW_SetThreadPriority(ScriptingObjectPtr self, int priority)
{
    if (WWW* request = RequestOrThrow(self))
        request->SetThreadPriority(priority);
}
