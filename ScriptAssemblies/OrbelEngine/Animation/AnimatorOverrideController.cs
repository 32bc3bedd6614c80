using System;

namespace OrbelEngine
{
    // One base clip and the clip that replaces it (null when none is stored).
    public sealed class ClipOverridePair
    {
        public AnimationClip originalClip;
        public AnimationClip overrideClip;
    }

    // Plays its base controller's state machines with some of the base's clips replaced. The
    // indexers read the clip that plays (the base clip when no override resolves; null for a
    // name the base does not play) and store an override.
    public sealed partial class AnimatorOverrideController : RuntimeAnimatorController
    {
        public AnimatorOverrideController()
        {
            Internal_CreateAnimationSet(this);
        }

        public AnimationClip this[string name]
        {
            get { return Internal_GetClipByName(name, true); }
            set { Internal_SetClipByName(name, value); }
        }

        public AnimationClip this[AnimationClip clip]
        {
            get { return Internal_GetClip(clip, true); }
            set { Internal_SetClip(clip, value); }
        }

        // The base's clips in its order with the overrides stored for them; assigning stores
        // each pair in order (a null array or element raises NullReferenceException).
        public ClipOverridePair[] clips
        {
            get
            {
                AnimationClip[] originals = GetOriginalClips();
                ClipOverridePair[] pairs = new ClipOverridePair[originals.Length];
                for (int i = 0; i < originals.Length; ++i)
                {
                    pairs[i] = new ClipOverridePair();
                    pairs[i].originalClip = originals[i];
                    pairs[i].overrideClip = Internal_GetClip(originals[i], false);
                }
                return pairs;
            }
            set
            {
                if (value == null)
                    throw new NullReferenceException();
                for (int i = 0; i < value.Length; ++i)
                {
                    if (value[i] == null)
                        throw new NullReferenceException();
                    Internal_SetClip(value[i].originalClip, value[i].overrideClip);
                }
            }
        }
    }
}
