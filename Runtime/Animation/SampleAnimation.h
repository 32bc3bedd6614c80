#pragma once

// Poses a game object's hierarchy with one clip at one time, outside any animation component
// (scripts' GameObject.SampleAnimation). Legacy clips are sampled here; animator clips go to the
// sampler the animator runtime installs (nothing happens while there is none).

class AnimationClip;
class GameObject;

void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);
// The clip's own transform and property curves at its wrapped time, whatever its kind (what
// an animator sampler falls back to when the animator declines a clip).
void SampleClipCurves(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);

typedef void (*AnimatorClipSampler)(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);
void SetAnimatorClipSampler(AnimatorClipSampler sampler);
