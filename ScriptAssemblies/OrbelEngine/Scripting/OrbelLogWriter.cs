using System;
using System.IO;
using System.Text;

namespace OrbelEngine
{
    // The core library's console output, written into the engine's console: what scripts print
    // with Console.Write reaches the engine's log output unchanged (no line break of its own).
    public sealed partial class OrbelLogWriter : TextWriter
    {
        public OrbelLogWriter() { }

        public static void Init()
        {
            Console.SetOut(new OrbelLogWriter());
        }

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        public override void Write(char value)
        {
            WriteStringToOrbelLog(value.ToString());
        }

        public override void Write(string s)
        {
            WriteStringToOrbelLog(s);
        }
    }
}
