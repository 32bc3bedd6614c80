using System;
using System.Collections;

namespace OrbelEngine
{
    public enum WrapMode
    {
        Default = 0,
        Once = 1,
        Clamp = 1,
        Loop = 2,
        PingPong = 4,
        ClampForever = 8,
    }

    public enum PlayMode
    {
        StopSameLayer = 0,
        StopAll = 4,
    }

    public enum QueueMode
    {
        CompleteOthers = 0,
        PlayNow = 2,
    }

    public enum AnimationBlendMode
    {
        Blend = 0,
        Additive = 1,
    }

    public enum AnimationCullingType
    {
        AlwaysAnimate = 0,
        BasedOnRenderers = 1,
    }

    // The base of animation assets.
    public class Motion : Object
    {
    }

    // An animation asset.
    public sealed partial class AnimationClip : Motion
    {
    }

    // Plays legacy animation clips on its game object and the objects below it. The overloads
    // without a fade length fade over 0.3 s; Blend without a weight blends to 1. Its states are
    // found by name (the indexer) or walked with foreach.
    public sealed partial class Animation : Behaviour, IEnumerable
    {
        const float kDefaultFade = 0.3f;

        public Animation()
        {
        }

        public void Stop(string name)
        {
            Internal_StopByName(name);
        }

        public void Rewind(string name)
        {
            Internal_RewindByName(name);
        }

        public bool Play()
        {
            return PlayDefaultAnimation(PlayMode.StopSameLayer);
        }

        public bool Play(PlayMode mode)
        {
            return PlayDefaultAnimation(mode);
        }

        public bool Play(string animation, PlayMode mode = PlayMode.StopSameLayer)
        {
            return Internal_Play(animation, mode);
        }

        public void CrossFade(string animation, float fadeLength = kDefaultFade, PlayMode mode = PlayMode.StopSameLayer)
        {
            Internal_CrossFade(animation, fadeLength, mode);
        }

        public void Blend(string animation, float targetWeight = 1.0f, float fadeLength = kDefaultFade)
        {
            Internal_Blend(animation, targetWeight, fadeLength);
        }

        public AnimationState CrossFadeQueued(string animation, float fadeLength = kDefaultFade,
                                              QueueMode queue = QueueMode.CompleteOthers, PlayMode mode = PlayMode.StopSameLayer)
        {
            return Internal_CrossFadeQueued(animation, fadeLength, queue, mode);
        }

        public AnimationState PlayQueued(string animation, QueueMode queue = QueueMode.CompleteOthers,
                                         PlayMode mode = PlayMode.StopSameLayer)
        {
            return Internal_CrossFadeQueued(animation, 0.0f, queue, mode);
        }

        public AnimationState this[string name]
        {
            get { return GetState(name); }
        }

        // The clip of the state with that name, or null.
        public AnimationClip GetClip(string name)
        {
            AnimationState state = GetState(name);
            return state ? state.clip : null;
        }

        public IEnumerator GetEnumerator()
        {
            return new AnimationStateEnumerator(this);
        }

        public void AddClip(AnimationClip clip, string newName)
        {
            Internal_AddClip(clip, newName, Int32.MinValue, Int32.MaxValue, false);
        }

        public void AddClip(AnimationClip clip, string newName, int firstFrame, int lastFrame, bool addLoopFrame = false)
        {
            Internal_AddClip(clip, newName, firstFrame, lastFrame, addLoopFrame);
        }

        public void RemoveClip(AnimationClip clip)
        {
            Internal_RemoveClip(clip);
        }

        public void RemoveClip(string clipName)
        {
            Internal_RemoveClipByName(clipName);
        }
    }
}
