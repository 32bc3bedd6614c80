using System;
using System.Text;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class WebFormTests
    {
        static string Text(byte[] bytes) { return Encoding.UTF8.GetString(bytes); }

        [Test]
        public void TextFieldsMakeAnEncodedBodyUntilAFileIsAdded()
        {
            WebRequestForm form = new WebRequestForm();
            form.AddTextField("a", 1);
            form.AddTextField("b", "2");
            Assert.AreEqual("a=1&b=2", Text(form.RequestBody));
            Assert.AreEqual("application/x-www-form-urlencoded", form.RequestHeaders["Content-Type"]);

            form.AddTextField("name with space", "x&y=z");
            Assert.AreEqual("a=1&b=2&name+with+space=x%26y%3dz", Text(form.RequestBody));

            form.AddFileField("shot", new byte[] { 1, 2, 3 });
            string type = (string)form.RequestHeaders["Content-Type"];
            StringAssert.StartsWith("multipart/form-data; boundary=\"", type);
            string boundary = type.Substring(type.IndexOf('"') + 1, 40);
            string body = Text(form.RequestBody);
            StringAssert.StartsWith("\r\n--" + boundary + "\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n", body);
            StringAssert.Contains("Content-disposition: form-data; name=\"shot\"; filename=\"shot.dat\"\r\n\r\n\x01\x02\x03", body);
            StringAssert.Contains("Content-Type: application/octet-stream\r\n", body);
            StringAssert.EndsWith("\r\n--" + boundary + "--\r\n", body);
            Assert.AreEqual(6, body.Split(new[] { "--" + boundary }, StringSplitOptions.None).Length);
        }

        [Test]
        public void FileDefaultsFollowThePngSignatureOfMoreThanEightBytes()
        {
            byte[] signature = { 137, 80, 78, 71, 13, 10, 26, 10 };
            byte[] png = new byte[9];
            Array.Copy(signature, png, 8);
            WebRequestForm form = new WebRequestForm();
            form.AddFileField("exact", signature);
            form.AddFileField("image", png);
            form.AddFileField("named", png, "ride.png", "image/x-own");
            string body = Encoding.GetEncoding("iso-8859-1").GetString(form.RequestBody);
            StringAssert.Contains("Content-Type: application/octet-stream\r\nContent-disposition: form-data; name=\"exact\"; filename=\"exact.dat\"", body);
            StringAssert.Contains("Content-Type: image/png\r\nContent-disposition: form-data; name=\"image\"; filename=\"image.png\"", body);
            StringAssert.Contains("Content-Type: image/x-own\r\nContent-disposition: form-data; name=\"named\"; filename=\"ride.png\"", body);
        }

        [Test]
        public void NamesThatAreNotPlainGoAsEncodedWords()
        {
            WebRequestForm form = new WebRequestForm();
            form.AddFileField("caf\u00e9 au lait", new byte[] { 0 });
            form.AddFileField("=?looks encoded", new byte[] { 0 }, "plain.txt");
            string body = Text(form.RequestBody);
            StringAssert.Contains("name=\"=?utf-8?Q?caf=C3=A9_au_lait?=\"", body);
            StringAssert.Contains("name=\"=?utf-8?Q?=3D=3Flooks_encoded?=\"; filename=\"plain.txt\"", body);
        }

        [Test]
        public void EveryFormDrawsItsOwnBoundaryOfLettersAndDigits()
        {
            string first = (string)NewMultipart().RequestHeaders["Content-Type"];
            string second = (string)NewMultipart().RequestHeaders["Content-Type"];
            Assert.AreNotEqual(first, second);
            string boundary = first.Substring(first.IndexOf('"') + 1, 40);
            foreach (char c in boundary)
                Assert.IsTrue(char.IsLetterOrDigit(c) && c < 128, "boundary character " + c);
        }

        static WebRequestForm NewMultipart()
        {
            WebRequestForm form = new WebRequestForm();
            form.AddFileField("f", new byte[] { 1 });
            return form;
        }

        [Test]
        public void UrlAndQuotedPrintableCoding()
        {
            Assert.AreEqual("a+b%2fc%2bd%c3%a9", WebTextCoder.UrlEscape("a b/c+d\u00e9"));
            Assert.AreEqual("a b/c+d\u00e9", WebTextCoder.UrlUnescape("a+b%2fc%2bd%c3%a9"));
            Assert.AreEqual("a_b=3D=C3=A9", WebTextCoder.QuotedPrintableEncode("a b=\u00e9"));
            Assert.AreEqual("a b=\u00e9", WebTextCoder.QuotedPrintableDecode("a_b=3D=C3=A9"));
            // Bytes outside 32..126 are escaped whatever the sets hold.
            Assert.AreEqual("%00%1f%7f%ff", Encoding.ASCII.GetString(WebTextCoder.UrlEscape(new byte[] { 0, 31, 127, 255 })));
            // An escape in one of the last two places stays; a pair of non-digits reads as '?'.
            Assert.AreEqual("ab%4", WebTextCoder.UrlUnescape("ab%4"));
            Assert.AreEqual("ab%", WebTextCoder.UrlUnescape("ab%"));
            Assert.AreEqual("a?b", WebTextCoder.UrlUnescape("a%zzb"));
            Assert.AreEqual(0xAB, WebTextCoder.HexPairToByte(Encoding.ASCII.GetBytes("aB"), 0));
            Assert.Throws<IndexOutOfRangeException>(() => WebTextCoder.HexPairToByte(new byte[] { 65 }, 0));
            Assert.IsTrue(WebTextCoder.IsSevenBitClean("plain text ~"));
            Assert.IsFalse(WebTextCoder.IsSevenBitClean("tab\there"));
            Assert.IsFalse(WebTextCoder.IsSevenBitClean("caf\u00e9"));
        }
    }
}
