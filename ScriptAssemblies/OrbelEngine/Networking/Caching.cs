namespace OrbelEngine
{
    // One cache of the download cache's root as scripts see it: its name, the bytes its entries
    // use (the low 32 bits of the count) and the time it expires (seconds since 1970).
    public struct CacheIndex
    {
        public string name;
        public int bytesUsed;
        public int expires;
    }

    // The download cache that cached downloads (WWW.LoadCachedOrDownload) are kept in.
    public sealed partial class Caching
    {
        Caching() {}
    }
}
