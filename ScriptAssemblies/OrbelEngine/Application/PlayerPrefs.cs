using System;

namespace OrbelEngine
{
    // A preference could not be stored.
    public sealed class PlayerPrefsException : Exception
    {
        public PlayerPrefsException(string error) : base(error)
        {
        }
    }

    // Small settings and progress kept across runs. Every '@' of a key reads as '_'; null keys and
    // values are empty texts.
    public sealed partial class PlayerPrefs
    {
        const string kCannotStore = "Could not store preference value";

        public static void SetInt(string key, int value)
        {
            if (!TrySetInt(key, value))
                throw new PlayerPrefsException(kCannotStore);
        }

        public static void SetFloat(string key, float value)
        {
            if (!TrySetFloat(key, value))
                throw new PlayerPrefsException(kCannotStore);
        }

        public static void SetString(string key, string value)
        {
            if (!TrySetSetString(key, value))
                throw new PlayerPrefsException(kCannotStore);
        }

        public static int GetInt(string key)
        {
            return GetInt(key, 0);
        }

        public static float GetFloat(string key)
        {
            return GetFloat(key, 0f);
        }

        public static string GetString(string key)
        {
            return GetString(key, "");
        }
    }
}
