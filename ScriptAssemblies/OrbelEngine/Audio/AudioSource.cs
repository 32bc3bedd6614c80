namespace OrbelEngine
{
    // How a source's distance gain falls off: logarithmic, linear, or its own curve.
    public enum AudioRolloffMode
    {
        Logarithmic = 0,
        Linear = 1,
        Custom = 2,
    }

    // When sources and listeners send their velocity: chosen by the engine (a body among the
    // ancestors: each fixed step; else each frame), each fixed step or each frame.
    public enum AudioVelocityUpdateMode
    {
        Auto = 0,
        Fixed = 1,
        Dynamic = 2,
    }

    // The window of a spectrum read.
    public enum FFTWindow
    {
        Rectangular = 0,
        Triangle = 1,
        Hamming = 2,
        Hanning = 3,
        Blackman = 4,
        BlackmanHarris = 5,
    }

    // Plays clips at its game object's position: one main clip with Play and its delayed and
    // scheduled forms, and one-shots that play to their end on their own.
    public sealed partial class AudioSource : Behaviour
    {
        public void Play()
        {
            Play(0UL);
        }

        public void Pause()
        {
            INTERNAL_CALL_Pause(this);
        }

        public void PlayOneShot(AudioClip clip)
        {
            PlayOneShot(clip, 1.0F);
        }

        // A new object at the position plays the clip once and goes when it has played.
        public static void PlayClipAtPosition(AudioClip clip, Vector3 position)
        {
            PlayClipAtPosition(clip, position, 1.0F);
        }

        public static void PlayClipAtPosition(AudioClip clip, Vector3 position, float volume)
        {
            GameObject gameObject = new GameObject("One shot audio");
            gameObject.transform.position = position;
            AudioSource source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
            source.clip = clip;
            source.volume = volume;
            source.Play();
            // Game time stands still at time scale 0, so the object is then taken away once the
            // source has played instead of after the clip's length in game time.
            if (Time.timeScale > 0.0F)
                Destroy(gameObject, clip.length * Time.timeScale);
            else
                source.DestroyWhenFinished_Internal();
        }

        public float[] GetOutputData(int numSamples, int channel)
        {
            float[] samples = new float[numSamples];
            GetOutputDataHelper(samples, channel);
            return samples;
        }

        public void GetOutputData(float[] samples, int channel)
        {
            GetOutputDataHelper(samples, channel);
        }

        public float[] GetSpectrumData(int numSamples, int channel, FFTWindow window)
        {
            float[] samples = new float[numSamples];
            GetSpectrumDataHelper(samples, channel, window);
            return samples;
        }

        public void GetSpectrumData(float[] samples, int channel, FFTWindow window)
        {
            GetSpectrumDataHelper(samples, channel, window);
        }
    }
}
