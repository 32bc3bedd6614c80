using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Net;
using System.Net.Sockets;
using System.Reflection;
using System.Text;
using System.Threading;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngineInternal;

namespace OrbelEngine.Tests
{
    // An HTTP server of the test's own on 127.0.0.1: it answers each path with a fixed response
    // (a POST with its own body back) and keeps the requests it was sent.
    public sealed class LocalWebServer : IDisposable
    {
        readonly TcpListener m_Listener;
        readonly Thread m_Thread;
        readonly Dictionary<string, byte[]> m_Responses = new Dictionary<string, byte[]>();
        readonly List<string> m_Requests = new List<string>();
        volatile bool m_Stopping;

        public LocalWebServer()
        {
            m_Listener = new TcpListener(IPAddress.Loopback, 0);
            m_Listener.Start();
            m_Thread = new Thread(Serve);
            m_Thread.IsBackground = true;
            m_Thread.Start();
        }

        public string Url(string path)
        {
            return "http://127.0.0.1:" + ((IPEndPoint)m_Listener.LocalEndpoint).Port + path;
        }

        // headers: "Name: value" lines, each ending with "\r\n".
        public void Answer(string path, string headers, byte[] body)
        {
            byte[] head = Encoding.ASCII.GetBytes("HTTP/1.1 200 OK\r\nContent-Length: " + body.Length + "\r\n" + headers +
                                                  "Connection: close\r\n\r\n");
            byte[] whole = new byte[head.Length + body.Length];
            head.CopyTo(whole, 0);
            body.CopyTo(whole, head.Length);
            lock (m_Responses)
                m_Responses[path] = whole;
        }

        public string[] Requests
        {
            get { lock (m_Requests) return m_Requests.ToArray(); }
        }

        void Serve()
        {
            while (!m_Stopping)
            {
                TcpClient client;
                try
                {
                    client = m_Listener.AcceptTcpClient();
                }
                catch (SocketException)
                {
                    return;
                }
                catch (ObjectDisposedException)
                {
                    return;
                }
                using (client)
                using (NetworkStream stream = client.GetStream())
                {
                    string head = ReadHead(stream);
                    byte[] body = ReadBody(stream, head);
                    lock (m_Requests)
                        m_Requests.Add(head + Encoding.UTF8.GetString(body));
                    string[] requestLine = head.Split(' ');
                    byte[] response;
                    lock (m_Responses)
                        m_Responses.TryGetValue(requestLine.Length > 1 ? requestLine[1] : "", out response);
                    if (requestLine[0] == "POST")
                    {
                        Answer("/echo", "Content-Type: application/octet-stream\r\n", body);
                        lock (m_Responses)
                            response = m_Responses["/echo"];
                    }
                    if (response == null)
                        response = Encoding.ASCII.GetBytes("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    stream.Write(response, 0, response.Length);
                }
            }
        }

        static string ReadHead(Stream stream)
        {
            StringBuilder head = new StringBuilder();
            while (!head.ToString().EndsWith("\r\n\r\n"))
            {
                int b = stream.ReadByte();
                if (b < 0)
                    break;
                head.Append((char)b);
            }
            return head.ToString();
        }

        static byte[] ReadBody(Stream stream, string head)
        {
            int length = 0;
            foreach (string line in head.Split('\n'))
                if (line.StartsWith("Content-Length:", StringComparison.OrdinalIgnoreCase))
                    length = int.Parse(line.Substring(15).Trim());
            byte[] body = new byte[length];
            for (int read = 0; read < length;)
            {
                int n = stream.Read(body, read, length - read);
                if (n <= 0)
                    break;
                read += n;
            }
            return body;
        }

        public void Dispose()
        {
            m_Stopping = true;
            m_Listener.Stop();
            m_Thread.Join(2000);
        }
    }

    // Tests of downloads from a server of their own, started for each test.
    public abstract class LocalServerFixture
    {
        protected LocalWebServer m_Server;

        [SetUp]
        public void SetUp()
        {
            NativeWeb.Begin();
            m_Server = new LocalWebServer();
        }

        [TearDown]
        public void TearDown()
        {
            m_Server.Dispose();
            GC.Collect();
            GC.WaitForPendingFinalizers();
            MainThreadReleaseQueue.ReleaseQueued();
        }

        // Runs the main run loop's HTTP client until the download is done (a few seconds at most).
        protected static WWW Finish(WWW www)
        {
            for (int i = 0; i < 1000 && !www.isDone; ++i)
                NativeWeb.Pump(10);
            Assert.IsTrue(www.isDone, "the download ends");
            return www;
        }
    }

    [TestFixture]
    public class WWWTests : LocalServerFixture
    {

        [Test]
        public void ADownloadGivesItsBytesTextInTheServersCharsetAndItsHeaders()
        {
            byte[] latin1 = { 0x47, 0x72, 0xFC, 0xDF, 0x65 }; // "Grüße" in ISO-8859-1
            m_Server.Answer("/greeting", "Content-Type: text/plain; charset=ISO-8859-1\r\nX-Test: one\r\nX-Test: two\r\n", latin1);
            WWW www = new WWW(m_Server.Url("/greeting"));
            Assert.Throws<OrbelException>(() => { string early = www.responseText; }, "not done yet");
            Finish(www);
            Assert.IsNull(www.error);
            Assert.AreEqual(latin1, www.bytes);
            Assert.AreEqual(5, www.size);
            Assert.AreEqual("Gr\u00fc\u00dfe", www.responseText);
            Dictionary<string, string> headers = www.parsedResponseHeaders;
            Assert.AreEqual("text/plain; charset=ISO-8859-1", headers["CONTENT-TYPE"]);
            Assert.AreEqual("two", headers["X-TEST"], "a later line of the same name wins");
            Assert.AreEqual(m_Server.Url("/greeting"), www.url);
            Assert.AreEqual(1f, www.progress);
            string request = m_Server.Requests[0];
            StringAssert.StartsWith("GET /greeting ", request);
            StringAssert.Contains("\r\nX-Orbel-Version: 4.5.3p2\r\n", request);
        }

        [Test]
        public void TextFallsBackToUTF8UnlessACharsetTheLibraryKnowsIsNamed()
        {
            // Each row: the content type, the body's encoding, the text expected.
            object[][] cases = {
                new object[] { "text/plain; charset=x-no-such-charset", Encoding.UTF8, "h\u00e9llo" },
                new object[] { "text/plain", Encoding.UTF8, "h\u00e9llo" },
                new object[] { "text/plain; CHARSET = \"utf-16\"; format=flowed", Encoding.Unicode, "h\u00e9llo" },
                new object[] { "text/plain; charset='iso-8859-1'", Encoding.GetEncoding("iso-8859-1"), "h\u00e9llo" },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                string path = "/text" + i;
                m_Server.Answer(path, "Content-Type: " + cases[i][0] + "\r\n", ((Encoding)cases[i][1]).GetBytes((string)cases[i][2]));
                Assert.AreEqual(cases[i][2], Finish(new WWW(m_Server.Url(path))).responseText, (string)cases[i][0]);
            }
        }

        [Test]
        public void AFormIsPostedWithItsHeaders()
        {
            WebRequestForm form = new WebRequestForm();
            form.AddTextField("name", "a b&c");
            WWW www = Finish(new WWW(m_Server.Url("/post"), form));
            Assert.AreEqual("name=a+b%26c", Encoding.ASCII.GetString(www.bytes));
            string request = m_Server.Requests[0];
            StringAssert.StartsWith("POST /post ", request);
            StringAssert.Contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n", request);

            Hashtable headers = new Hashtable();
            headers["X-Extra"] = 42;
            WWW raw = Finish(new WWW(m_Server.Url("/post"), new byte[] { 1, 2, 3 }, headers));
            Assert.AreEqual(new byte[] { 1, 2, 3 }, raw.bytes);
            StringAssert.Contains("\r\nX-Extra: 42\r\n", m_Server.Requests[1]);
        }

        [Test]
        public void ImagesLoadIntoTexturesFromTheBytes()
        {
            Texture2D source = new Texture2D(2, 3, TextureFormat.RGBA32, false);
            source.SetPixel(1, 2, new Color(1f, 0f, 0f, 1f));
            source.Apply();
            m_Server.Answer("/image.png", "Content-Type: image/png\r\n", source.EncodeToPNG());
            WWW www = Finish(new WWW(m_Server.Url("/image.png")));
            Texture2D loaded = www.readableTexture;
            Assert.AreEqual(new[] { 2, 3 }, new[] { loaded.width, loaded.height });
            Assert.AreEqual(new Color(1f, 0f, 0f, 1f), loaded.GetPixel(1, 2));
            Texture2D into = new Texture2D(8, 8);
            www.LoadImageIntoTexture(into);
            Assert.AreEqual(new[] { 2, 3 }, new[] { into.width, into.height });

            // A download that has not ended gives the 8 x 8 placeholder of an empty load.
            Texture2D early = new WWW(m_Server.Url("/image.png")).readableTexture;
            Assert.AreEqual(new[] { 8, 8 }, new[] { early.width, early.height });
        }

        [Test]
        public void EveryCallAfterDisposeRequestRaises()
        {
            m_Server.Answer("/x", "", new byte[] { 7 });
            WWW www = Finish(new WWW(m_Server.Url("/x")));
            www.DisposeRequest();
            www.DisposeRequest(); // a second dispose does nothing
            TestDelegate[] calls = {
                () => { bool b = www.isDone; }, () => { byte[] b = www.bytes; }, () => { string s = www.error; },
                () => { string s = www.url; }, () => { float f = www.progress; }, () => { string s = www.responseText; },
                () => { Texture2D t = www.readableTexture; }, () => { AssetBundle a = www.assetBundle; },
                () => { www.threadPriority = ThreadPriority.Low; },
            };
            foreach (TestDelegate call in calls)
                Assert.AreEqual("WWW class has already been disposed.", Assert.Throws<NullReferenceException>(call).Message);
        }

        [Test]
        public void BytesBeforeTheEndAreEmptyAndACachedDownloadHasNone()
        {
            m_Server.Answer("/later", "", new byte[] { 1 });
            WWW www = new WWW(m_Server.Url("/later"));
            Assert.AreEqual(0, www.bytes.Length, "an empty array, not none");
            Assert.AreEqual(0, www.size);
            Finish(www);

            NativeWeb.BeginCache();
            try
            {
                NativeLog.BeginCapture();
                WWW cached = WWW.LoadCachedOrDownload(m_Server.Url("/bundle.orbel3d"), 1);
                Assert.IsNull(cached.bytes);
                NativeLog.EndCapture();
                Assert.AreEqual("WWWCached data can only be accessed using the assetBundle property!", NativeLog.Error(0));
                cached.DisposeRequest();
            }
            finally
            {
                NativeWeb.EndCache();
            }
        }

        static object CallPrivate(string name, params object[] arguments)
        {
            Type[] types = new Type[arguments.Length];
            for (int i = 0; i < arguments.Length; ++i)
                types[i] = arguments[i] == null ? typeof(string) : arguments[i].GetType();
            MethodInfo method = typeof(WWW).GetMethod(name, BindingFlags.NonPublic | BindingFlags.Static, null, types, null);
            try
            {
                return method.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        [Test]
        public void HeaderTablesFlattenIntoNameValueTexts()
        {
            Hashtable three = new Hashtable();
            three["A"] = 1;
            three["B"] = null;
            three["C"] = "c";
            string[] flat = (string[])CallPrivate("FlattenHeaders", three);
            Assert.AreEqual(6, flat.Length);
            for (int i = 0; i < 6; i += 2)
                Assert.AreEqual(flat[i] == "A" ? "1" : flat[i] == "B" ? "" : "c", flat[i + 1], flat[i]);
            Assert.AreEqual(0, ((string[])CallPrivate("FlattenHeaders", new Hashtable())).Length);
            Dictionary<string, string> dictionary = new Dictionary<string, string>();
            dictionary["X"] = null;
            Assert.AreEqual(new[] { "X", "" }, CallPrivate("FlattenHeaders", dictionary));
        }

        [Test]
        public void ResponseHeadersParseLineByLine()
        {
            Dictionary<string, string> parsed = (Dictionary<string, string>)CallPrivate(
                "ParseResponseHeaders", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nno colon here\r\nx-a:b\r\nX-A: later\r\nEmpty:\r\n");
            Assert.AreEqual("HTTP/1.1 200 OK", parsed["STATUS"]);
            Assert.AreEqual("text/html", parsed["CONTENT-TYPE"]);
            Assert.AreEqual("later", parsed["X-A"]);
            Assert.AreEqual("", parsed["EMPTY"]);
            Assert.AreEqual(4, parsed.Count);
            Assert.Throws<ArgumentException>(() => CallPrivate("ParseResponseHeaders", new object[] { null }));
        }

        [Test]
        public void UrlTextCodesLeaveNothingToCodeAlone()
        {
            Assert.IsNull(WWW.EncodeUrlText(null));
            Assert.AreEqual("", WWW.EncodeUrlText(""));
            Assert.AreEqual("a+b%26c%c3%a9", WWW.EncodeUrlText("a b&c\u00e9"));
            Assert.AreEqual("%e9", WWW.EncodeUrlText("\u00e9", Encoding.GetEncoding("iso-8859-1")));
            Assert.IsNull(WWW.DecodeUrlText(null));
            string plain = new string(new[] { 'p', 'l', 'a', 'i', 'n' });
            Assert.AreSame(plain, WWW.DecodeUrlText(plain));
            Assert.AreEqual("a b&c\u00e9", WWW.DecodeUrlText("a+b%26c%C3%A9"));
        }
    }

    [TestFixture]
    public class CachingTests
    {
        [SetUp]
        public void SetUp() { NativeWeb.BeginCache(); }

        [TearDown]
        public void TearDown() { NativeWeb.EndCache(); }

        [Test]
        public void TheExpirationDelayStopsAtOneHundredFiftyDays()
        {
            NativeLog.BeginCapture();
            Caching.expirationDelay = 20000000;
            NativeLog.EndCapture();
            Assert.AreEqual(12960000, Caching.expirationDelay);
            Assert.AreEqual("Cache expiration may not be higher then 12960000", NativeLog.Error(0));
            Caching.expirationDelay = 3600;
            Assert.AreEqual(3600, Caching.expirationDelay);
        }

        [Test]
        public void TheIndexListsEachCacheWithItsBytes()
        {
            NativeWeb.MakeCacheEntry("Alpha", "0123456789abcdef", 5000);
            NativeWeb.WaitForCacheIndex();
            CacheIndex[] index = Caching.index;
            Assert.AreEqual(1, index.Length);
            Assert.AreEqual("Alpha", index[0].name);
            Assert.GreaterOrEqual(index[0].bytesUsed, 5000, "the member and the information files");
            Assert.Greater(index[0].expires, 0);
        }

        [Test]
        public void ACacheOfTwoGibibytesOrMoreReadsAsTheLargestInt()
        {
            var cases = new[]
            {
                new { bytes = (1L << 31) - 1000, bytesUsed = -1 },
                new { bytes = 1L << 31, bytesUsed = int.MaxValue },
                new { bytes = (1L << 32) + 5000, bytesUsed = int.MaxValue },
            };
            foreach (var c in cases)
            {
                NativeWeb.EndCache();
                NativeWeb.BeginCache();
                Assert.IsNotEmpty(NativeWeb.MakeSparseCacheEntry("Big", "entry", c.bytes), "a sparse file of " + c.bytes);
                NativeWeb.WaitForCacheIndex();
                CacheIndex[] index = Caching.index;
                Assert.AreEqual(1, index.Length);
                if (c.bytesUsed == -1)
                {
                    // Below 2 GiB the count is exact: the data and the small information files.
                    Assert.GreaterOrEqual(index[0].bytesUsed, (int)c.bytes);
                    Assert.Less((long)index[0].bytesUsed, c.bytes + 1000);
                }
                else
                    Assert.AreEqual(c.bytesUsed, index[0].bytesUsed, c.bytes + " bytes");
            }
        }

        [Test]
        public void VersionsAreNeitherLookedUpNorDeletedAndOnlyNamedCachesAreCleaned()
        {
            Assert.IsFalse(Caching.DeleteFromCache("http://x/a.orbel3d"));
            Assert.AreEqual(-1, Caching.GetVersionFromCache("http://x/a.orbel3d"));
            Assert.IsFalse(Caching.IsVersionCached("http://x/a.orbel3d", 1));
            NativeLog.BeginCapture();
            Assert.IsFalse(Caching.CleanNamedCache(""), "the empty name would be the whole cache");
            Assert.IsFalse(Caching.CleanNamedCache("../Alpha"));
            NativeLog.EndCapture();
            NativeWeb.MakeCacheEntry("Beta", "entry", 10);
            Assert.IsTrue(Caching.CleanNamedCache("Beta"));
        }
    }
}
