using System.Runtime.InteropServices;
using OrbelEngine;

// The game's way to the platform-services plugin: the store-review prompt and whether an
// application-scheme address can be opened. Each call reaches the plugin only on the handheld
// player platform; elsewhere nothing is asked and no address can be opened.
public static class PlatformServices
{
    [DllImport("__Internal")]
    static extern void _etceteraAskForReview(int launchesUntilPrompt, float daysUntilPrompt, string title, string message, string storeLink);
    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    static extern bool _etceteraApplicationCanOpenUrl(string url);

    // The platform the calls are made on; tests ask as another platform.
    internal static System.Func<RuntimePlatform> platformQuery = () => Application.platform;

    static bool OnPlugin { get { return platformQuery() == RuntimePlatform.IPhonePlayer; } }

    public static void AskForReview(int launchesUntilPrompt, float daysUntilPrompt, string title, string message, string storeLink)
    {
        if (OnPlugin)
            _etceteraAskForReview(launchesUntilPrompt, daysUntilPrompt, title, message, storeLink);
    }

    public static bool CanOpenUrl(string url)
    {
        return OnPlugin && _etceteraApplicationCanOpenUrl(url);
    }
}
