#pragma once
// Native side of OrbelEngine.Animation. Names arrive as text (null is the empty name); times,
// weights and fade lengths that are not finite numbers are logged and the call does nothing.
#include <string>

class Animation;
class AnimationClip;

void ScriptAnimation_Stop(Animation* self);
void ScriptAnimation_StopByName(Animation* self, const std::string& name);
void ScriptAnimation_Rewind(Animation* self);
void ScriptAnimation_RewindByName(Animation* self, const std::string& name);
void ScriptAnimation_Sample(Animation* self);
bool ScriptAnimation_IsPlaying(Animation* self, const std::string& name);
bool ScriptAnimation_PlayDefaultAnimation(Animation* self, int mode);
bool ScriptAnimation_Play(Animation* self, const std::string& name, int mode);
void ScriptAnimation_CrossFade(Animation* self, const std::string& name, float fadeLength, int mode);
void ScriptAnimation_Blend(Animation* self, const std::string& name, float targetWeight, float fadeLength);
void ScriptAnimation_SyncLayer(Animation* self, int layer);
int ScriptAnimation_GetClipCount(Animation* self);
void ScriptAnimation_AddClip(Animation* self, AnimationClip* clip, const std::string& name, int firstFrame, int lastFrame,
                             bool addLoopFrame);
void ScriptAnimation_RemoveClip(Animation* self, AnimationClip* clip);
void ScriptAnimation_RemoveClipByName(Animation* self, const std::string& name);

// False (after the message naming the value) when a script's value is not a finite number.
bool CheckScriptAnimationValue(float value, const char* what);
