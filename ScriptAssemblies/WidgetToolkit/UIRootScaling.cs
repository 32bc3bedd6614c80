// How a screen root chooses its layout height.
public enum UIRootScaling
{
    ScreenHeight = 0,
    DesignHeight = 1,
    DesignHeightOnMobile = 2,
}
