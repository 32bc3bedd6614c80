using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class StackTraceUtilityTests
    {
        [Test]
        public void RuntimeFramesBecomeClassMethodAndLocation()
        {
            string raw = "  at Game.Rider.Update () [0x0000c] in /project/Assets/Rider.cs:42 \n" +
                         "  at Game.Loop.Run (System.Int32 n) [0x00000] in <filename unknown>:0 \n";
            Assert.AreEqual("Game.Rider:Update () (at /project/Assets/Rider.cs:42)\nGame.Loop:Run (System.Int32 n)\n",
                            StackTraceUtilityAccess.Postprocess(raw));
        }

        [Test]
        public void BlankTextGivesEmptyTrace()
        {
            Assert.AreEqual("", StackTraceUtilityAccess.Postprocess("\n  \n"));
            Assert.AreEqual("", StackTraceUtilityAccess.Postprocess(null));
        }

        [Test]
        public void ExceptionTextNamesItsTypeAndInnerExceptions()
        {
            Exception thrown;
            try
            {
                try { throw new ArgumentException("inner text"); }
                catch (Exception inner) { throw new InvalidOperationException("outer text", inner); }
            }
            catch (Exception e) { thrown = e; }
            string message, trace;
            StackTraceUtilityAccess.Extract(thrown, out message, out trace);
            Assert.AreEqual("InvalidOperationException: outer text", message);
            StringAssert.Contains("Rethrow as ArgumentException: inner text", trace);
        }

        [Test]
        public void OrbelExceptionCarriesItsMessage()
        {
            Assert.AreEqual("refused", new OrbelException("refused").Message);
        }
    }

    // The helpers the engine calls are internal: reach them the way the engine does, by name.
    static class StackTraceUtilityAccess
    {
        static readonly Type Utility = typeof(StackTraceUtility);

        public static string Postprocess(string text)
        {
            return (string)Utility.GetMethod("PostprocessStacktrace",
                System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic)
                .Invoke(null, new object[] { text, true });
        }

        public static void Extract(Exception e, out string message, out string trace)
        {
            object[] args = { e, null, null };
            Utility.GetMethod("ExtractStringFromExceptionInternal",
                System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic).Invoke(null, args);
            message = (string)args[1];
            trace = (string)args[2];
        }
    }
}
