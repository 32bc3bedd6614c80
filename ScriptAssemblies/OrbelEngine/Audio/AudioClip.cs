using System;

namespace OrbelEngine
{
    // A sound asset. Scripts read its length and samples, write samples of clips kept whole in
    // memory, and make clips of their own that the audio kit fills through the two callbacks
    // (called on the kit's stream thread for a streamed clip).
    public sealed partial class AudioClip : Object
    {
        public delegate void PCMReaderCallback(float[] data);
        public delegate void PCMSetPositionCallback(int position);

        private PCMReaderCallback m_PCMReaderCallback = null;
        private PCMSetPositionCallback m_PCMSetPositionCallback = null;

        private event PCMReaderCallback m_PCMReaderCallbackEvent
        {
            add { m_PCMReaderCallback = (PCMReaderCallback)Delegate.Combine(m_PCMReaderCallback, value); }
            remove { m_PCMReaderCallback = (PCMReaderCallback)Delegate.Remove(m_PCMReaderCallback, value); }
        }

        private event PCMSetPositionCallback m_PCMSetPositionCallbackEvent
        {
            add { m_PCMSetPositionCallback = (PCMSetPositionCallback)Delegate.Combine(m_PCMSetPositionCallback, value); }
            remove { m_PCMSetPositionCallback = (PCMSetPositionCallback)Delegate.Remove(m_PCMSetPositionCallback, value); }
        }

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream)
        {
            return Create(name, lengthSamples, channels, frequency, _3D, stream, null, null);
        }

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream,
                                       PCMReaderCallback pcmreadercallback)
        {
            return Create(name, lengthSamples, channels, frequency, _3D, stream, pcmreadercallback, null);
        }

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream,
                                       PCMReaderCallback pcmreadercallback, PCMSetPositionCallback pcmsetpositioncallback)
        {
            if (name == null)
                throw new NullReferenceException();
            if (lengthSamples <= 0)
                throw new ArgumentException("Length of created clip must be larger than 0");
            if (channels <= 0)
                throw new ArgumentException("Number of channels in created clip must be greater than 0");
            if (frequency <= 0)
                throw new ArgumentException("Frequency in created clip must be greater than 0");
            AudioClip clip = Construct_Internal();
            if (pcmreadercallback != null)
                clip.m_PCMReaderCallbackEvent += pcmreadercallback;
            if (pcmsetpositioncallback != null)
                clip.m_PCMSetPositionCallbackEvent += pcmsetpositioncallback;
            clip.Init_Internal(name, lengthSamples, channels, frequency, _3D, stream);
            return clip;
        }

        private void InvokePCMReaderCallback_Internal(float[] data)
        {
            if (m_PCMReaderCallback != null)
                m_PCMReaderCallback(data);
        }

        private void InvokePCMSetPositionCallback_Internal(int position)
        {
            if (m_PCMSetPositionCallback != null)
                m_PCMSetPositionCallback(position);
        }
    }

    // The kind of sound data a clip is made from (the audio kit's numbers); 0 takes it from the
    // address's extension.
    public enum AudioType
    {
        UNKNOWN = 0,
        IT = 10,
        MOD = 12,
        MPEG = 13,
        OGGVORBIS = 14,
        S3M = 17,
        WAV = 20,
        XM = 21,
        AUDIOQUEUE = 24,
    }

    // Speaker set-ups in the audio kit's numbers.
    public enum AudioSpeakerMode
    {
        Raw = 0,
        Mono = 1,
        Stereo = 2,
        Quad = 3,
        Surround = 4,
        Mode5point1 = 5,
        Mode7point1 = 6,
        Prologic = 7,
    }
}
