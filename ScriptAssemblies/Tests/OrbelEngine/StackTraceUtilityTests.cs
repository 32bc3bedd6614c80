using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using NUnit.Framework;
using OrbelEngine;

namespace Riders
{
    // Stands for a game script: outside the engine's namespaces, built with debug symbols.
    public static class TraceScript
    {
        public static int throwLine, middleLine, whereLine;

        public static void Innermost()
        {
            throwLine = new StackFrame(0, true).GetFileLineNumber(); throw new ArgumentException("inner text");
        }

        public static void Middle()
        {
            try { Innermost(); }
            catch (Exception e) { middleLine = new StackFrame(0, true).GetFileLineNumber(); throw new InvalidOperationException("   ", e); }
        }

        public static Exception Outer()
        {
            try
            {
                try { Middle(); }
                catch (Exception e) { throw new OrbelException("outer text", e); }
            }
            catch (Exception e) { return e; }
            return null;
        }

        public static string Where(out int line)
        {
            line = new StackFrame(0, true).GetFileLineNumber(); return StackTraceUtility.ExtractStackTrace();
        }
    }

    public class SilentException : Exception
    {
        public override string Message { get { return null; } }
    }
}

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class StackTraceUtilityTests
    {
        const string kModule = " in <12b418a7818c4ca0893feeaaf67f1e7f>:0";

        [TearDown]
        public void ResetProjectFolder()
        {
            StackTraceUtilityAccess.SetProjectFolder("");
        }

        [Test]
        public void RuntimeFramesBecomeClassMethodAndLocation()
        {
            string parse = "  at System.Number.ThrowOverflowOrFormatException (System.Boolean overflow) [0x00020]" + kModule + " \n" +
                           "  at System.Int32.Parse (System.String s) [0x00019]" + kModule + " \n" +
                           "  at Riders.Board.Read () [0x00000] in /p/Assets/Board.cs:8 \n";
            var cases = new[]
            {
                new { raw = "  at Game.Rider.Update () [0x0000c] in /project/Assets/Rider.cs:42 \n  at Game.Loop.Run (System.Int32 n) [0x00000] in <filename unknown>:0 \n",
                      strip = true, folder = "", expected = "Game.Rider:Update () (at /project/Assets/Rider.cs:42)\nGame.Loop:Run (System.Int32 n)\n", what = "a file, no file" },
                new { raw = parse, strip = true, folder = "",
                      expected = "System.Int32:Parse\nRiders.Board:Read () (at /p/Assets/Board.cs:8)\n", what = "system frames stripped but the last before the script" },
                new { raw = parse, strip = false, folder = "",
                      expected = "System.Number:ThrowOverflowOrFormatException (System.Boolean overflow)\nSystem.Int32:Parse (System.String s)\nRiders.Board:Read () (at /p/Assets/Board.cs:8)\n", what = "system frames kept" },
                new { raw = parse, strip = true, folder = "/p/", expected = "System.Int32:Parse\nRiders.Board:Read () (at Assets/Board.cs:8)\n", what = "the project folder cut" },
                new { raw = "  at Riders.Board.Read () [0x00000] in C:\\p\\Assets\\Board.cs:8\n", strip = true, folder = "/q/",
                      expected = "Riders.Board:Read () (at C:/p/Assets/Board.cs:8)\n", what = "another folder kept, backslashes turned" },
                new { raw = "  at Riders.Board..ctor () [0x00000] in /p/B.cs:3\n  at (wrapper runtime-invoke) object.runtime_invoke_void (object,intptr,intptr,intptr) [0x00000] in <filename unknown>:0\n",
                      strip = true, folder = "", expected = "Riders.Board:.ctor () (at /p/B.cs:3)\n", what = "a constructor; wrapper frames dropped" },
                new { raw = "  at OrbelEngine.Debug.Log (System.Object message) [0x00000]" + kModule + "\n  at Riders.Board.Read () [0x00000] in /p/B.cs:3\n" +
                            "  at OrbelEngine.SetupCoroutine.InvokeMember (System.Object behaviour, System.String name, System.Object variable) [0x00000]" + kModule + "\n  at Riders.After () [0x0] in /p/A.cs:1\n",
                      strip = true, folder = "", expected = "Riders.Board:Read () (at /p/B.cs:3)\n", what = "log frames dropped, nothing below the coroutine entry" },
                new { raw = "  at Riders.A () [0x00000] in /p/A.cs:1 \n--- End of stack trace from previous location where exception was thrown ---\n  at System.Runtime.ExceptionServices.ExceptionDispatchInfo.Throw () [0x0000c]" + kModule,
                      strip = true, folder = "", expected = "Riders.A () (at /p/A.cs:1)\nSystem.Runtime.ExceptionServices.ExceptionDispatchInfo:Throw ()\n".Replace("Riders.A ()", "Riders:A ()"), what = "the rethrow boundary dropped; a system frame last keeps its arguments" },
                new { raw = "Some note\n\n   \r\n", strip = true, folder = "", expected = "Some note\n", what = "text that is no frame passes trimmed" },
                new { raw = "\n  \n\r\n", strip = true, folder = "", expected = "", what = "blank lines only" },
            };
            foreach (var c in cases)
            {
                StackTraceUtilityAccess.SetProjectFolder(c.folder);
                Assert.AreEqual(c.expected, StackTraceUtilityAccess.Postprocess(c.raw, c.strip), c.what);
            }
            Assert.AreEqual("", StackTraceUtilityAccess.Postprocess(null, true));
        }

        [Test]
        public void SystemFramesAreThoseOfTheRuntimeAndTheEngine()
        {
            var cases = new[]
            {
                new { line = "at System.Int32.Parse (System.String s)", system = true },
                new { line = "at Mono.Runtime.X ()", system = true },
                new { line = "at OrbelEngine.GUI.Button ()", system = true },
                new { line = "at OrbelEngineInternal.MainThreadReleaseQueue.ReleaseQueued ()", system = true },
                new { line = "at Riders.Board.Read ()", system = false },
                new { line = "at SystemRider.Read ()", system = false },
                new { line = "System.Int32.Parse", system = false },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.system, StackTraceUtilityAccess.IsSystem(c.line), c.line);
            Assert.Throws<InvalidCastException>(() => StackTraceUtilityAccess.IsSystem(12));
        }

        [Test]
        public void AnExceptionChainReadsFromTheInnermostOut()
        {
            Exception thrown = Riders.TraceScript.Outer();
            string message, trace;
            StackTraceUtilityAccess.Extract(thrown, out message, out trace);
            Assert.AreEqual("ArgumentException: inner text", message);
            string innermost = thrown.InnerException.InnerException.StackTrace;
            StringAssert.StartsWith(innermost + "\n", trace);
            int middle = trace.IndexOf("\nRethrow as InvalidOperationException\n", StringComparison.Ordinal);
            int outer = trace.IndexOf("\nRethrow as OrbelException: outer text\n", StringComparison.Ordinal);
            Assert.Greater(middle, 0, "a blank message leaves the type's name alone");
            Assert.Greater(outer, middle);
            StringAssert.Contains(thrown.StackTrace + "\n", trace.Substring(outer));
            Assert.AreEqual(message + "\n" + trace.Substring(0, trace.LastIndexOf("\nRethrow", StringComparison.Ordinal)),
                            StackTraceUtility.ExtractExceptionText(thrown).Substring(0, message.Length + 1 + trace.LastIndexOf("\nRethrow", StringComparison.Ordinal)));

            string file = new StackFrame(0, true).GetFileName();
            StackTraceUtilityAccess.SetProjectFolder(Path.GetDirectoryName(file) + "/");
            string[] lines = StackTraceUtilityAccess.Postprocess(trace, true).Split('\n');
            Assert.AreEqual("Riders.TraceScript:Innermost () (at " + Path.GetFileName(file) + ":" + Riders.TraceScript.throwLine + ")", lines[0]);
            Assert.AreEqual("Riders.TraceScript:Middle () (at " + Path.GetFileName(file) + ":" + (Riders.TraceScript.middleLine - 1) + ")", lines[1]);
            Assert.AreEqual("Rethrow as InvalidOperationException", lines[2]);
        }

        [Test]
        public void TheHostsLogEntryNamesTheScriptsFileAndLine()
        {
            Exception thrown = Riders.TraceScript.Outer();
            NativeLog.BeginCapture();
            string file;
            int line;
            try
            {
                Debug.LogException(thrown);
            }
            finally
            {
                NativeLog.EndCapture();
                file = NativeLog.ScriptEntryFile();
                line = NativeLog.ScriptEntryLine();
            }
            StringAssert.EndsWith("/" + Path.GetFileName(new StackFrame(0, true).GetFileName()), "/" + file);
            Assert.AreEqual(Riders.TraceScript.throwLine, line, "where the innermost exception was thrown");
        }

        [Test]
        public void ArgumentsThatAreNoExceptionsAreRefused()
        {
            string message, trace;
            var none = Assert.Throws<ArgumentException>(() => StackTraceUtilityAccess.ExtractUnwrapped(null, out message, out trace));
            var other = Assert.Throws<ArgumentException>(() => StackTraceUtilityAccess.ExtractUnwrapped("text", out message, out trace));
            Assert.AreNotEqual(none.Message, other.Message);
            StackTraceUtilityAccess.Extract(new Riders.SilentException(), out message, out trace);
            Assert.AreEqual("SilentException", message, "a null message");
            StringAssert.StartsWith("\n", trace, "an exception never thrown has no trace of its own");
        }

        [Test]
        public void TheCurrentStackIsFormattedFrameByFrame()
        {
            int line;
            string trace = Riders.TraceScript.Where(out line);
            string file = new StackFrame(0, true).GetFileName();
            string[] lines = trace.Split('\n');
            Assert.AreEqual("Riders.TraceScript:Where(Int32&) (at " + file + ":" + line + ")", lines[0], "the caller's frame first");
            StringAssert.StartsWith("OrbelEngine.Tests.StackTraceUtilityTests:TheCurrentStackIsFormattedFrameByFrame() (at " + file + ":", lines[1]);

            StackTraceUtilityAccess.SetProjectFolder(Path.GetDirectoryName(file) + "/");
            lines = Riders.TraceScript.Where(out line).Split('\n');
            Assert.AreEqual("Riders.TraceScript:Where(Int32&) (at " + Path.GetFileName(file) + ":" + line + ")", lines[0]);
        }

        [Test]
        public void EngineExceptionsCarryTheInvalidPointerResult()
        {
            var inner = new Exception("cause");
            Func<string, Exception, Exception>[] makers =
            {
                (m, i) => m == null ? new OrbelException() : i == null ? new OrbelException(m) : new OrbelException(m, i),
                (m, i) => m == null ? new DestroyedObjectException() : i == null ? new DestroyedObjectException(m) : new DestroyedObjectException(m, i),
                (m, i) => m == null ? new ComponentNotFoundException() : i == null ? new ComponentNotFoundException(m) : new ComponentNotFoundException(m, i),
                (m, i) => m == null ? new UnsetReferenceException() : i == null ? new UnsetReferenceException(m) : new UnsetReferenceException(m, i),
            };
            string defaultMessage = new OrbelException().Message;
            foreach (var make in makers)
            {
                Exception plain = make(null, null), named = make("refused", null), chained = make("refused", inner);
                string what = plain.GetType().Name;
                Assert.IsInstanceOf<SystemException>(plain, what);
                Assert.AreEqual(defaultMessage, plain.Message, what + ": one default message");
                Assert.AreEqual("refused", named.Message, what);
                Assert.AreSame(inner, chained.InnerException, what);
                foreach (Exception e in new[] { plain, named, chained })
                    Assert.AreEqual(-2147467261, e.HResult, what);

                // Deserialized, an exception keeps the result it was stored with.
                typeof(Exception).GetProperty("HResult").GetSetMethod(true).Invoke(plain, new object[] { 5 });
                var stream = new MemoryStream();
                new BinaryFormatter().Serialize(stream, plain);
                stream.Position = 0;
                var back = (Exception)new BinaryFormatter().Deserialize(stream);
                Assert.AreEqual(plain.GetType(), back.GetType(), what);
                Assert.AreEqual(5, back.HResult, what + ": the serialization constructor leaves the result to the base");
            }
        }
    }

    // The helpers the engine calls are internal: reach them the way the engine does, by name.
    static class StackTraceUtilityAccess
    {
        static readonly Type Utility = typeof(StackTraceUtility);
        const System.Reflection.BindingFlags kStatic = System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic;

        static object Call(string name, params object[] args)
        {
            try
            {
                return Utility.GetMethod(name, kStatic).Invoke(null, args);
            }
            catch (System.Reflection.TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        public static string Postprocess(string text, bool strip)
        {
            return (string)Call("PostprocessStacktrace", text, strip);
        }

        public static void SetProjectFolder(string folder)
        {
            Call("SetProjectFolder", folder);
        }

        public static bool IsSystem(object name)
        {
            return (bool)Call("IsSystemStacktraceType", name);
        }

        public static void Extract(Exception e, out string message, out string trace)
        {
            ExtractUnwrapped(e, out message, out trace);
        }

        public static void ExtractUnwrapped(object e, out string message, out string trace)
        {
            object[] args = { e, null, null };
            Call("ExtractStringFromExceptionInternal", args);
            message = (string)args[1];
            trace = (string)args[2];
        }
    }
}
