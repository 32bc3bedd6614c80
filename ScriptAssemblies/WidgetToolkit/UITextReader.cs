using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using OrbelEngine;

// Reads lines, key = value pairs and comma-separated rows from a byte buffer, normally a text
// asset's bytes: the two formats of the localisation data.
public class UITextReader
{
    public byte[] bytes;
    public int position;

    // Every row read refills this one list; a caller copies what it keeps before the next row.
    public static BetterList<string> rowScratch = new BetterList<string>();

    public UITextReader(byte[] bytes)
    {
        this.bytes = bytes;
    }

    public UITextReader(TextAsset asset)
    {
        bytes = asset != null ? asset.bytes : null;
    }

    // The whole file in a new reader, or null when it cannot be read.
    public static UITextReader Open(string path)
    {
        FileStream stream;
        try
        {
            stream = File.OpenRead(path);
        }
        catch (Exception)
        {
            return null;
        }
        using (stream)
        {
            long length = stream.Seek(0, SeekOrigin.End);
            if (length > int.MaxValue)
                throw new OverflowException(path);
            stream.Seek(0, SeekOrigin.Begin);
            var buffer = new byte[length];
            int read = 0;
            while (read < buffer.Length)
            {
                int n = stream.Read(buffer, read, buffer.Length - read);
                if (n <= 0)
                    break;
                read += n;
            }
            return new UITextReader(buffer);
        }
    }

    public bool CanRead()
    {
        return bytes != null && position < bytes.Length;
    }

    // Invalid sequences decode as U+FFFD; a byte-order mark stays in the text.
    public static string DecodeUtf8(byte[] buffer, int start, int count)
    {
        return Encoding.UTF8.GetString(buffer, start, count);
    }

    public string ReadLine()
    {
        return ReadLine(true);
    }

    // The next line without its terminator (LF or CR). Skipping empty lines also passes over every
    // control byte before the line: a CR LF pair's LF and leading tabs.
    public string ReadLine(bool skipEmpty)
    {
        if (bytes == null)
            return null;
        int end = bytes.Length;
        if (skipEmpty)
            while (position < end && bytes[position] < 32)
                ++position;
        if (position >= end)
        {
            position = end;
            return null;
        }
        int from = position;
        int stop = from;
        while (stop < end && bytes[stop] != 10 && bytes[stop] != 13)
            ++stop;
        position = stop < end ? stop + 1 : end;
        return DecodeUtf8(bytes, from, stop - from);
    }

    // key = value lines up to the end; comments, and lines without a key and a value around their
    // first '=', are passed over. A later key replaces an earlier one.
    public Dictionary<string, string> ReadKeyValues()
    {
        var result = new Dictionary<string, string>();
        for (string line = ReadLine(); line != null; line = ReadLine())
        {
            if (line.StartsWith(ToolkitTexts.CommentMarker, StringComparison.Ordinal))
                continue;
            int eq = line.IndexOf('=');
            if (eq <= 0 || eq == line.Length - 1)
                continue;
            string key = line.Substring(0, eq).Trim();
            string value = line.Substring(eq + 1).Trim().Replace(ToolkitTexts.LineBreakEscape, ToolkitTexts.LineBreak);
            result[key] = value;
        }
        return result;
    }

    static string Unquote(string line, int from, int to)
    {
        return line.Substring(from, to - from).Replace("\"\"", "\"");
    }

    // The next comma-separated row, or null when none is left. Quoted cells may hold commas, doubled
    // quotation marks and line breaks; empty lines between rows are skipped. A row whose quoted cell
    // is still open at the end of the input is dropped with an error naming its first cell.
    public BetterList<string> ReadCsvRow()
    {
        rowScratch.Clear();
        string line = "";
        bool inQuotes = false;
        int start = 0;
        while (CanRead())
        {
            if (!inQuotes)
            {
                line = ReadLine(true);
                if (line == null)
                    return null;
                line = line.Replace(ToolkitTexts.LineBreakEscape, ToolkitTexts.LineBreak);
                start = 0;
            }
            else
            {
                string next = ReadLine(false);
                if (next == null)
                    break;
                line = line + ToolkitTexts.LineBreak + next.Replace(ToolkitTexts.LineBreakEscape, ToolkitTexts.LineBreak);
            }
            int n = line.Length;
            for (int i = start; i < n; ++i)
            {
                char c = line[i];
                if (c == ',')
                {
                    if (!inQuotes)
                    {
                        rowScratch.Add(line.Substring(start, i - start));
                        start = i + 1;
                    }
                }
                else if (c == '"')
                {
                    if (!inQuotes)
                    {
                        start = i + 1;
                        inQuotes = true;
                    }
                    else if (i + 1 >= n)
                    {
                        rowScratch.Add(Unquote(line, start, i));
                        return rowScratch;
                    }
                    else if (line[i + 1] == '"')
                        ++i;
                    else
                    {
                        rowScratch.Add(Unquote(line, start, i));
                        inQuotes = false;
                        if (line[i + 1] == ',')
                        {
                            ++i;
                            start = i + 1;
                        }
                    }
                }
            }
            if (start < n)
            {
                if (inQuotes)
                    continue;
                rowScratch.Add(line.Substring(start, n - start));
            }
            return rowScratch;
        }
        if (inQuotes)
        {
            string first = rowScratch.count > 0 ? rowScratch[0] : line.Substring(Math.Min(start, line.Length));
            Debug.LogError(ToolkitTexts.UnclosedQuotedCell + first);
            rowScratch.Clear();
        }
        return null;
    }
}
