using System;
using System.IO;
using System.Text;

namespace OrbelEngine
{
    // Escapes bytes and strings for addresses (%XX, '+' for a space) and for quoted-printable text
    // (=XX, '_' for a space), and tells whether text is 7-bit clean.
    public static class WebTextCoder
    {
        static readonly byte UrlEscapeByte = 37;         // '%'
        static readonly byte UrlSpaceByte = 43;          // '+'
        static readonly byte QuotedEscapeByte = 61;      // '='
        static readonly byte QuotedSpaceByte = 95;       // '_'
        static readonly byte[] UpperDigits = Encoding.ASCII.GetBytes("0123456789ABCDEF");
        static readonly byte[] LowerDigits = Encoding.ASCII.GetBytes("0123456789abcdef");
        static readonly byte[] UrlForbidden = Encoding.ASCII.GetBytes("@&;:<>=?\"'/\\!#%+$,{}|^[]`");
        static readonly byte[] QuotedForbidden = Encoding.ASCII.GetBytes("=_?\"'%,!#$&*+/:;<>@[\\]^`{|}~");

        public static string UrlEscape(string text) { return UrlEscape(text, Encoding.UTF8); }
        public static string UrlEscape(string text, Encoding encoding)
        {
            return Encoding.ASCII.GetString(UrlEscape(encoding.GetBytes(text)));
        }
        public static byte[] UrlEscape(byte[] bytes)
        {
            return EscapeBytes(bytes, UrlEscapeByte, UrlSpaceByte, UrlForbidden, false);
        }

        public static string QuotedPrintableEncode(string text) { return QuotedPrintableEncode(text, Encoding.UTF8); }
        public static string QuotedPrintableEncode(string text, Encoding encoding)
        {
            return Encoding.ASCII.GetString(QuotedPrintableEncode(encoding.GetBytes(text)));
        }
        public static byte[] QuotedPrintableEncode(byte[] bytes)
        {
            return EscapeBytes(bytes, QuotedEscapeByte, QuotedSpaceByte, QuotedForbidden, true);
        }

        public static string UrlUnescape(string text) { return UrlUnescape(text, Encoding.UTF8); }
        public static string UrlUnescape(string text, Encoding encoding)
        {
            return encoding.GetString(UrlUnescape(Encoding.ASCII.GetBytes(text)));
        }
        public static byte[] UrlUnescape(byte[] bytes)
        {
            return UnescapeBytes(bytes, UrlEscapeByte, UrlSpaceByte);
        }

        public static string QuotedPrintableDecode(string text) { return QuotedPrintableDecode(text, Encoding.UTF8); }
        public static string QuotedPrintableDecode(string text, Encoding encoding)
        {
            return encoding.GetString(QuotedPrintableDecode(Encoding.ASCII.GetBytes(text)));
        }
        public static byte[] QuotedPrintableDecode(byte[] bytes)
        {
            return UnescapeBytes(bytes, QuotedEscapeByte, QuotedSpaceByte);
        }

        public static bool IsSevenBitClean(string text) { return IsSevenBitClean(text, Encoding.UTF8); }
        public static bool IsSevenBitClean(string text, Encoding encoding)
        {
            return IsSevenBitClean(encoding.GetBytes(text));
        }
        public static bool IsSevenBitClean(byte[] bytes)
        {
            foreach (byte b in bytes)
                if (b < 32 || b > 126)
                    return false;
            return true;
        }

        // The byte the two digit characters at offset and offset + 1 write; 63 ('?') when either is
        // not a hexadecimal digit.
        public static byte HexPairToByte(byte[] bytes, int offset)
        {
            int result = 0;
            for (int i = offset; i < offset + 2; ++i)
            {
                int c = bytes[i];
                int digit;
                if (c >= 48 && c <= 57)
                    digit = c - 48;
                else if (c >= 97 && c <= 102)
                    digit = c - 87;
                else if (c >= 65 && c <= 70)
                    digit = c - 55;
                else
                    return 63;
                result = result * 16 + digit;
            }
            return (byte)result;
        }

        public static byte[] ByteToHexPair(byte b, byte[] table)
        {
            return new byte[] { table[b >> 4], table[b & 15] };
        }

        static bool Contains(byte[] set, byte b)
        {
            return Array.IndexOf(set, b) >= 0;
        }

        static byte[] EscapeBytes(byte[] input, byte escape, byte space, byte[] forbidden, bool upperCase)
        {
            using (MemoryStream stream = new MemoryStream(input.Length * 2))
            {
                foreach (byte b in input)
                {
                    if (b == 32)
                        stream.WriteByte(space);
                    else if (b > 32 && b <= 126 && !Contains(forbidden, b))
                        stream.WriteByte(b);
                    else
                    {
                        stream.WriteByte(escape);
                        stream.Write(ByteToHexPair(b, upperCase ? UpperDigits : LowerDigits), 0, 2);
                    }
                }
                return stream.ToArray();
            }
        }

        static byte[] UnescapeBytes(byte[] input, byte escape, byte space)
        {
            using (MemoryStream stream = new MemoryStream(input.Length))
            {
                for (int i = 0; i < input.Length; ++i)
                {
                    byte b = input[i];
                    if (b == space)
                        stream.WriteByte(32);
                    else if (b == escape && i + 2 < input.Length)
                    {
                        stream.WriteByte(HexPairToByte(input, i + 1));
                        i += 2;
                    }
                    else
                        stream.WriteByte(b);
                }
                return stream.ToArray();
            }
        }
    }
}
