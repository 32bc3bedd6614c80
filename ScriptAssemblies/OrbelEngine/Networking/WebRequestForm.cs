using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace OrbelEngine
{
    // The fields of a web form and the headers and body that send them: name=value pairs
    // URL-encoded, or a multipart form body once a file field was added.
    public sealed class WebRequestForm
    {
        List<byte[]> formData;
        List<string> fieldNames;
        List<string> fileNames;
        List<string> types;
        byte[] boundary;
        bool containsFiles;

        static readonly byte[] PngSignature = { 137, 80, 78, 71, 13, 10, 26, 10 };
        static readonly byte[] CrLf = Encoding.UTF8.GetBytes("\r\n");
        static readonly byte[] Dashes = Encoding.UTF8.GetBytes("--");
        static readonly byte[] ContentTypeHeader = Encoding.UTF8.GetBytes("Content-Type: ");
        static readonly byte[] DispositionHeader = Encoding.UTF8.GetBytes("Content-disposition: form-data; name=\"");
        static readonly byte[] FileNameParameter = Encoding.UTF8.GetBytes("; filename=\"");
        static readonly byte[] QuoteClose = Encoding.UTF8.GetBytes("\"");
        static readonly byte[] PairSeparator = Encoding.UTF8.GetBytes("&");
        static readonly byte[] NameValueSeparator = Encoding.UTF8.GetBytes("=");

        public WebRequestForm()
        {
            formData = new List<byte[]>();
            fieldNames = new List<string>();
            fileNames = new List<string>();
            types = new List<string>();
            boundary = new byte[40];
            for (int i = 0; i < 40; ++i)
            {
                int r = Random.Range(48, 110);
                if (r > 57)
                    r += 7;
                if (r > 90)
                    r += 6;
                boundary[i] = (byte)r;
            }
        }

        public void AddTextField(string fieldName, string value)
        {
            AddTextField(fieldName, value, Encoding.UTF8);
        }

        public void AddTextField(string fieldName, string value, Encoding encoding)
        {
            fieldNames.Add(fieldName);
            fileNames.Add(null);
            formData.Add(encoding.GetBytes(value));
            types.Add("text/plain; charset=\"" + encoding.WebName + "\"");
        }

        public void AddTextField(string fieldName, int i)
        {
            AddTextField(fieldName, i.ToString());
        }

        public void AddFileField(string fieldName, byte[] contents)
        {
            AddFileField(fieldName, contents, null, null);
        }

        public void AddFileField(string fieldName, byte[] contents, string fileName)
        {
            AddFileField(fieldName, contents, fileName, null);
        }

        public void AddFileField(string fieldName, byte[] contents, string fileName, string mimeType)
        {
            containsFiles = true;
            bool png = IsPng(contents);
            if (fileName == null)
                fileName = fieldName + (png ? ".png" : ".dat");
            if (mimeType == null)
                mimeType = png ? "image/png" : "application/octet-stream";
            fieldNames.Add(fieldName);
            fileNames.Add(fileName);
            formData.Add(contents);
            types.Add(mimeType);
        }

        public Hashtable RequestHeaders
        {
            get
            {
                Hashtable headers = new Hashtable();
                if (containsFiles)
                    headers["Content-Type"] = "multipart/form-data; boundary=\"" + Encoding.UTF8.GetString(boundary, 0, boundary.Length) + "\"";
                else
                    headers["Content-Type"] = "application/x-www-form-urlencoded";
                return headers;
            }
        }

        public byte[] RequestBody
        {
            get
            {
                if (containsFiles)
                    return MultipartBody();
                using (MemoryStream stream = new MemoryStream(1024))
                {
                    for (int i = 0; i < formData.Count; ++i)
                    {
                        if (i > 0)
                            Write(stream, PairSeparator);
                        Write(stream, WebTextCoder.UrlEscape(Encoding.UTF8.GetBytes(fieldNames[i])));
                        Write(stream, NameValueSeparator);
                        Write(stream, WebTextCoder.UrlEscape(formData[i]));
                    }
                    return stream.ToArray();
                }
            }
        }

        byte[] MultipartBody()
        {
            using (MemoryStream stream = new MemoryStream(1024))
            {
                for (int i = 0; i < formData.Count; ++i)
                {
                    Write(stream, CrLf);
                    Write(stream, Dashes);
                    Write(stream, boundary);
                    Write(stream, CrLf);
                    Write(stream, ContentTypeHeader);
                    Write(stream, Encoding.UTF8.GetBytes(types[i]));
                    Write(stream, CrLf);
                    Write(stream, DispositionHeader);
                    Write(stream, Encoding.UTF8.GetBytes(HeaderName(fieldNames[i])));
                    Write(stream, QuoteClose);
                    if (fileNames[i] != null)
                    {
                        Write(stream, FileNameParameter);
                        Write(stream, Encoding.UTF8.GetBytes(HeaderName(fileNames[i])));
                        Write(stream, QuoteClose);
                    }
                    Write(stream, CrLf);
                    Write(stream, CrLf);
                    Write(stream, formData[i]);
                }
                Write(stream, CrLf);
                Write(stream, Dashes);
                Write(stream, boundary);
                Write(stream, Dashes);
                Write(stream, CrLf);
                return stream.ToArray();
            }
        }

        // Plain 7-bit names go as they are; others as an encoded word in UTF-8 and the Q encoding.
        static string HeaderName(string name)
        {
            if (WebTextCoder.IsSevenBitClean(name) && name.IndexOf("=?") < 0)
                return name;
            return "=?" + Encoding.UTF8.WebName + "?Q?" + WebTextCoder.QuotedPrintableEncode(name) + "?=";
        }

        static bool IsPng(byte[] contents)
        {
            if (contents == null || contents.Length <= 8)
                return false;
            for (int i = 0; i < 8; ++i)
                if (contents[i] != PngSignature[i])
                    return false;
            return true;
        }

        static void Write(MemoryStream stream, byte[] bytes)
        {
            stream.Write(bytes, 0, bytes.Length);
        }
    }
}
