using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using OrbelEngineInternal;

namespace OrbelEngine
{
    // A download request of scripts: made with an address (and a body and headers for a POST),
    // polled through isDone, progress and error, read as bytes, text, a texture or an asset
    // bundle, or yielded from a coroutine. The object holds one native request until it is
    // disposed or finalised; after DisposeRequest every call raises.
    public sealed partial class WWW
    {
        // The native request, and a reference on it (first field: the natives find it there).
        internal IntPtr m_Ptr;

        // The texts of this class.
        const string kNotDoneMessage = "The download has not finished yet: wait until isDone is true.";
        const string kStatusLinePrefix = "HTTP/";
        const string kStatusKey = "STATUS";
        const string kContentTypeKey = "CONTENT-TYPE";
        const string kCharsetParameter = "charset";

        // Texts are decoded and URL-encoded in UTF-8 unless something else is named.
        static Encoding DefaultEncoding
        {
            get { return Encoding.UTF8; }
        }

        public WWW(string url)
        {
            InitWWW(url, null, null);
        }

        public WWW(string url, WebRequestForm form)
        {
            InitWWW(url, form.RequestBody, FlattenHeaders(form.RequestHeaders));
        }

        public WWW(string url, byte[] postData)
        {
            InitWWW(url, postData, null);
        }

        public WWW(string url, byte[] postData, Hashtable headers)
        {
            InitWWW(url, postData, FlattenHeaders(headers));
        }

        public WWW(string url, byte[] postData, Dictionary<string, string> headers)
        {
            InitWWW(url, postData, FlattenHeaders(headers));
        }

        // The request goes with its object: the transfer is stopped.
        public void DisposeRequest()
        {
            DestroyWWW(true);
        }

        // The finaliser thread must not release main-thread objects (the request, its web stream,
        // the calls waiting for it): the main thread releases the request without cancelling it.
        ~WWW()
        {
            MainThreadReleaseQueue.Enqueue(() => DestroyWWW(false));
        }

        public static WWW LoadCachedOrDownload(string url, int version)
        {
            return LoadCachedOrDownload(url, version, 0);
        }

        // A cached download of an asset bundle: taken from the download cache when the address and
        // version are there, else downloaded into it; reached through assetBundle only.
        public static WWW LoadCachedOrDownload(string url, int version, uint crc)
        {
            return new WWW(url, version, crc);
        }

        public static Texture2D LoadTextureFromAddress(string url)
        {
            return new WWW(url).readableTexture;
        }

        public Texture2D readableTexture
        {
            get { return GetTexture(false); }
        }

        public Texture2D nonReadableTexture
        {
            get { return GetTexture(true); }
        }

        public AudioClip audio
        {
            get { return GetAudioClip(true); }
        }

        public AudioClip GetAudioClip(bool threeD)
        {
            return GetAudioClip(threeD, false);
        }

        public AudioClip GetAudioClip(bool threeD, bool stream)
        {
            return GetAudioClip(threeD, stream, AudioType.UNKNOWN);
        }

        // The response's header fields by upper-case name ("STATUS" for a status line).
        public Dictionary<string, string> parsedResponseHeaders
        {
            get
            {
                if (!isDone)
                    throw new OrbelException(kNotDoneMessage);
                return ParseResponseHeaders(responseHeadersString);
            }
        }

        // The downloaded bytes as text in the response's charset.
        public string responseText
        {
            get
            {
                if (!isDone)
                    throw new OrbelException(kNotDoneMessage);
                byte[] data = bytes;
                return GetResponseEncoding().GetString(data, 0, data.Length);
            }
        }

        public static string EncodeUrlText(string text)
        {
            return EncodeUrlText(text, DefaultEncoding);
        }

        public static string EncodeUrlText(string text, Encoding encoding)
        {
            if (text == null)
                return null;
            if (text.Length == 0)
                return "";
            return WebTextCoder.UrlEscape(text, encoding);
        }

        public static string DecodeUrlText(string text)
        {
            return DecodeUrlText(text, DefaultEncoding);
        }

        // A text with nothing to decode comes back as the same object.
        public static string DecodeUrlText(string text, Encoding encoding)
        {
            if (text == null)
                return null;
            if (text.IndexOf('%') < 0 && text.IndexOf('+') < 0)
                return text;
            return WebTextCoder.UrlUnescape(text, encoding);
        }

        // Key then value of each entry, as texts; a null value gives an empty text.
        static string[] FlattenHeaders(Hashtable headers)
        {
            if (headers == null)
                return null;
            string[] flat = new string[headers.Count * 2];
            int i = 0;
            foreach (DictionaryEntry entry in headers)
            {
                flat[i++] = entry.Key.ToString();
                flat[i++] = entry.Value == null ? "" : entry.Value.ToString();
            }
            return flat;
        }

        static string[] FlattenHeaders(Dictionary<string, string> headers)
        {
            if (headers == null)
                return null;
            string[] flat = new string[headers.Count * 2];
            int i = 0;
            foreach (KeyValuePair<string, string> entry in headers)
            {
                flat[i++] = entry.Key;
                flat[i++] = entry.Value ?? "";
            }
            return flat;
        }

        // One entry per header line: the name before the first ':', upper-cased, and the value
        // from two characters after it; a first line that is a status line under "STATUS"; lines
        // without ':' are skipped and a later line of the same name wins.
        static Dictionary<string, string> ParseResponseHeaders(string text)
        {
            if (text == null)
                throw new ArgumentException("The response headers are null.", "text");
            Dictionary<string, string> parsed = new Dictionary<string, string>();
            string[] lines = text.Split('\n');
            for (int i = 0; i < lines.Length; ++i)
            {
                string line = lines[i].TrimEnd('\r');
                if (i == 0 && line.StartsWith(kStatusLinePrefix, StringComparison.Ordinal))
                {
                    parsed[kStatusKey] = line;
                    continue;
                }
                int colon = line.IndexOf(':');
                if (colon < 0)
                    continue;
                string key = line.Substring(0, colon).ToUpperInvariant();
                parsed[key] = colon + 2 <= line.Length ? line.Substring(colon + 2) : "";
            }
            return parsed;
        }

        // The charset the content type names, UTF-8 when it names none the class library knows.
        Encoding GetResponseEncoding()
        {
            string contentType;
            if (!parsedResponseHeaders.TryGetValue(kContentTypeKey, out contentType))
                return DefaultEncoding;
            int at = contentType.IndexOf(kCharsetParameter, StringComparison.OrdinalIgnoreCase);
            if (at < 0)
                return DefaultEncoding;
            int equals = contentType.IndexOf('=', at + kCharsetParameter.Length);
            if (equals < 0)
                return DefaultEncoding;
            // The parameter ends at the next ';', before its white space and quotes are trimmed: a
            // quoted charset followed by more parameters is still found.
            string name = contentType.Substring(equals + 1);
            int semicolon = name.IndexOf(';');
            if (semicolon >= 0)
                name = name.Substring(0, semicolon);
            name = name.Trim().Trim('\'', '"').Trim();
            try
            {
                return Encoding.GetEncoding(name);
            }
            catch (Exception)
            {
                return DefaultEncoding;
            }
        }
    }
}
