using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Script classes whose attributes the engine asks about.
    [RequiredComponents(typeof(Transform))]
    class NeedsTransform : MonoBehaviour { }

    class PlainBase : MonoBehaviour { }

    [RequiredComponents(typeof(Transform))]
    class NeedsTransformTwoDown : PlainBase { }

    [RequiredComponents(typeof(Transform), typeof(Behaviour))]
    [SingleComponent]
    class RequiringBase : MonoBehaviour { }

    [RequiredComponents(typeof(Component))]
    [SingleComponent]
    [EditModeExecution]
    class RequiringDerived : RequiringBase { }

    class NothingRequired : PlainBase { }

    class ControlState { }
    class DerivedControlState : ControlState { }

    [TestFixture]
    public class ScriptSupportTests
    {
        static object CallInternal(string typeName, string method, params object[] args)
        {
            Type type = typeof(MonoBehaviour).Assembly.GetType("OrbelEngine." + typeName, true);
            MethodInfo info = type.GetMethod(method, BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic);
            try
            {
                return info.Invoke(null, args);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static Type[] Required(Type type)
        {
            return (Type[])CallInternal("AttributeHelperEngine", "GetRequiredComponents", type);
        }

        [Test]
        public void RequiredComponentsOfTheClassChain()
        {
            // Right below MonoBehaviour with one attribute: its three types as they are.
            Assert.AreEqual(new Type[] { typeof(Transform), null, null }, Required(typeof(NeedsTransform)));
            // Two levels down: only the types that are set.
            Assert.AreEqual(new Type[] { typeof(Transform) }, Required(typeof(NeedsTransformTwoDown)));
            // Derived classes first, then each attribute's types in order.
            Assert.AreEqual(new Type[] { typeof(Component), typeof(Transform), typeof(Behaviour) }, Required(typeof(RequiringDerived)));
            Assert.IsNull(Required(typeof(NothingRequired)), "no attribute anywhere: null, not an empty array");
            Assert.IsNull(Required(typeof(MonoBehaviour)));
        }

        [Test]
        public void SingleComponentAndEditModeAttributesOfTheClassChain()
        {
            Assert.AreEqual(typeof(RequiringBase),
                            CallInternal("AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion", typeof(RequiringDerived)),
                            "the most basic class that carries it");
            Assert.IsNull(CallInternal("AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion", typeof(NeedsTransform)));
            Assert.AreEqual(true, CallInternal("AttributeHelperEngine", "CheckIsEditorScript", typeof(RequiringDerived)));
            Assert.AreEqual(false, CallInternal("AttributeHelperEngine", "CheckIsEditorScript", typeof(RequiringBase)));
        }

        [Test]
        public void ControlStatesAreKeptPerIdentifierAndType()
        {
            object first = CallInternal("GUIControlStateCache", "GetOrCreateState", typeof(DerivedControlState), 7001);
            Assert.AreSame(first, CallInternal("GUIControlStateCache", "GetOrCreateState", typeof(DerivedControlState), 7001));
            Assert.AreSame(first, CallInternal("GUIControlStateCache", "FindState", typeof(ControlState), 7001), "a base type finds it");
            object replaced = CallInternal("GUIControlStateCache", "GetOrCreateState", typeof(ControlState), 7001);
            Assert.AreNotSame(first, replaced, "another exact type replaces the stored state");
            Assert.IsNull(CallInternal("GUIControlStateCache", "FindState", typeof(DerivedControlState), 7001));
            Assert.IsNull(CallInternal("GUIControlStateCache", "FindState", typeof(ControlState), 7002), "an identifier never stored");
        }

        [Test]
        public void AnExceptionChainIsLoggedAsOneErrorPerException()
        {
            Exception chain = new InvalidOperationException("outer", new ArgumentException("middle", new FormatException("inner")));
            NativeLog.BeginCapture();
            try
            {
                CallInternal("UnhandledExceptionHandler", "LogExceptionChain", "Unhandled exception: ", chain);
            }
            finally
            {
                NativeLog.EndCapture();
            }
            Assert.AreEqual(3, NativeLog.ErrorCount());
            StringAssert.StartsWith("Unhandled exception: System.InvalidOperationException: outer", NativeLog.Error(0));
            StringAssert.StartsWith("Inner exception: System.ArgumentException: middle", NativeLog.Error(1));
            StringAssert.StartsWith("Inner exception: System.FormatException: inner", NativeLog.Error(2));
        }

        [Test]
        public void ConsoleTextReachesTheEngineConsoleUnchanged()
        {
            TextWriter previous = Console.Out;
            NativeLog.BeginCapture();
            string printed;
            try
            {
                CallInternal("ScriptConsoleSetup", "Install");
                Console.Write("abc");
                Console.Write('\u00e9');
                Console.Out.Flush();
            }
            finally
            {
                printed = NativeLog.EndCapture();
                Console.SetOut(previous);
            }
            Assert.AreEqual("abc\u00e9", printed, "no line break of its own");
        }

        [Test]
        public void ValueTypesFormatThroughTheHelper()
        {
            Assert.AreEqual("(1.5, -2.0)", new Vector2(1.5f, -2f).ToString());
            Assert.AreEqual("x=3 y=four", CallInternal("StringFormatHelper", "Format", "x={0} y={1}", new object[] { 3, "four" }));
        }
    }
}
