#pragma once
// Natives of the scripts' download requests (OrbelEngine.WWW). The managed object's first field
// holds the request and one reference on it; every call on an object whose field is clear raises
// the null-reference exception "WWW class has already been disposed.". Main thread.
#include <string>
#include <vector>

#include "Foundation/Utilities/dynamic_array.h"
#include "Mono/ScriptingTypes.h"

class AssetBundle;
class Texture2D;

// Clears the field; cancels the transfer when asked; releases the request. Nothing for an object
// already disposed.
void ScriptWWW_Destroy(ScriptingObjectPtr self, bool cancel);
void ScriptWWW_Init(ScriptingObjectPtr self, const std::string& url, const dynamic_array<unsigned char>& body,
                    const std::vector<std::string>& headers);
void ScriptWWW_InitCached(ScriptingObjectPtr self, const std::string& url, int version, unsigned int crc);
std::string ScriptWWW_GetResponseHeaders(ScriptingObjectPtr self);
ScriptingArrayPtr ScriptWWW_GetBytes(ScriptingObjectPtr self);
int ScriptWWW_GetSize(ScriptingObjectPtr self);
ScriptingObjectPtr ScriptWWW_GetError(ScriptingObjectPtr self);
Texture2D* ScriptWWW_GetTexture(ScriptingObjectPtr self, bool markNonReadable);
ScriptingObjectPtr ScriptWWW_GetAudioClip(ScriptingObjectPtr self, bool threeD, bool stream, int audioType);
void ScriptWWW_LoadImageIntoTexture(ScriptingObjectPtr self, Texture2D* texture);
bool ScriptWWW_IsDone(ScriptingObjectPtr self);
std::string ScriptWWW_GetURL(const std::string& url);
float ScriptWWW_GetProgress(ScriptingObjectPtr self);
float ScriptWWW_GetUploadProgress(ScriptingObjectPtr self);
int ScriptWWW_GetBytesDownloaded(ScriptingObjectPtr self);
void ScriptWWW_LoadOrbelWeb(ScriptingObjectPtr self);
ScriptingObjectPtr ScriptWWW_GetOggVorbis(ScriptingObjectPtr self);
std::string ScriptWWW_GetURLOf(ScriptingObjectPtr self);
AssetBundle* ScriptWWW_GetAssetBundle(ScriptingObjectPtr self);
int ScriptWWW_GetThreadPriority(ScriptingObjectPtr self);
void ScriptWWW_SetThreadPriority(ScriptingObjectPtr self, int priority);
