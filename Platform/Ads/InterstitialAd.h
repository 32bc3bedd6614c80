#pragma once
// A full-screen advertisement presented over the game. Its ad object loads on a later turn of the
// run loop; showing it pauses the player until the advertisement is closed or unloaded, after
// which a new ad object is made (auto-reload) or none is kept until a reload.

class PlatformError;

class OrbelInterstitialAd
{
public:
    explicit OrbelInterstitialAd(bool autoReload);
    ~OrbelInterstitialAd();
    OrbelInterstitialAd(const OrbelInterstitialAd&) = delete;
    OrbelInterstitialAd& operator=(const OrbelInterstitialAd&) = delete;

    // Presents a loaded advertisement and pauses the player. Without an ad object, or before it
    // loaded, nothing could ever close it: it is refused with a warning and nothing is paused.
    bool show();
    void unloadAD();
    void reloadAD();

    bool hasAdObject() const { return m_AdSerial != 0; }
    bool isLoaded() const { return m_Loaded; }
    bool isShowing() const { return m_Showing; }
    bool autoReload() const { return m_AutoReload; }
    unsigned serial() const { return m_Serial; }

    // The ad object's delegate callbacks (adSerial names the ad object they come from; a
    // callback of an ad object already replaced is dropped).
    void interstitialAdDidLoad(unsigned adSerial);
    void interstitialAdDidFail(unsigned adSerial, const PlatformError& error);
    void interstitialAdDidUnload(unsigned adSerial);
    void interstitialAdActionDidFinish(unsigned adSerial);
    unsigned currentAdSerial() const { return m_AdSerial; }

private:
    void makeAdObject();
    // The advertisement went away: the player resumes when it was showing.
    void adWentAway();

    unsigned m_Serial = 0;
    unsigned m_AdSerial = 0; // 0: no ad object
    bool m_Loaded = false;
    bool m_Showing = false;
    bool m_AutoReload = false;
};

bool IsAnyInterstitialAdShowing();
OrbelInterstitialAd* GetNewestInterstitialAd();
bool IsLiveInterstitialAd(const OrbelInterstitialAd* ad);
