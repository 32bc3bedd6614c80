using System.Runtime.InteropServices;

// The device's photo-library authorisation, as the platform answers it.
public static class PhotoLibrary
{
    public const int NotDetermined = 0;
    public const int Restricted = 1;
    public const int Denied = 2;
    public const int Authorised = 3;

    [DllImport("__Internal")] static extern int GetPhotoLibraryAuthorizationStatus();

    public static int AuthorizationStatus()
    {
        return GetPhotoLibraryAuthorizationStatus();
    }
}
