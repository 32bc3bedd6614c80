using System;
using System.Collections;
using OrbelEngine;

namespace MonoTests
{
    // Behaviours whose callback tables the script cache tests build.
    public class Rider : MonoBehaviour
    {
        public int updates;
        void Update() { updates++; }
        void LateUpdate() { }
        IEnumerator Start() { yield return null; }
        void OnCollisionEnter(object collision) { }
    }

    public class BadCallbacks : MonoBehaviour
    {
        IEnumerator Update() { yield return null; }
        void FixedUpdate(int step) { }
        void OnAudioFilterRead(float[] data) { }
        static void LateUpdate() { }
        void OnCollisionEnter(int wrong) { }
        void OnTriggerEnter(int a, int b) { }
    }

    public abstract class AbstractBehaviour : MonoBehaviour { }
    public interface IScriptLike { }
    public class GenericBehaviour<T> : MonoBehaviour { }
    public class PlainClass { public void Update() { } }
    public class Settings : ScriptableObject { }
    public class DerivedRider : Rider
    {
        void Update() { updates += 10; }
    }

    // Classes for the method registry tests.
    public class BaseWithUpdate { public void Update() { } }
    public class DerivedWithoutUpdate : BaseWithUpdate { }
    public class StaticFoo { public static int Foo() { return 7; } }
    public class OneParam { public void Take(int value) { } }

    // Methods invoked from native code.
    public class Calculator
    {
        public int offset;
        public Calculator() { offset = 100; }
        public static int Add(int a, int b) { return a + b; }
        public static string Join(string a, bool flag, float f) { return a + "|" + flag + "|" + f.ToString(System.Globalization.CultureInfo.InvariantCulture); }
        public int AddOffset(int value) { return value + offset; }
        public void Empty() { }
        public static void EmptyStatic() { }
        public bool IsPositive(int value) { return value > 0; }
        public Calculator Self() { return this; }
        public static void Throw(string message) { Nested(message); }
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.NoInlining)]
        static void Nested(string message) { throw new InvalidOperationException(message); }
        public void ThrowFromInstance() { throw new InvalidOperationException("instance failure"); }
    }

    public class OnlyIntConstructor
    {
        public static int constructed;
        public OnlyIntConstructor(int value) { constructed = value; }
    }

    public class ThrowingConstructor
    {
        public ThrowingConstructor() { throw new InvalidOperationException("constructor failure"); }
    }
}

namespace MonoTests
{
    // Handlers of engine messages, for the message rules of the script cache.
    public class MessageHandlers : OrbelEngine.MonoBehaviour
    {
        void OnNoParameter() { }
        void OnNoParameterButGiven(int value) { }
        void OnTwo(int a, int b) { }
        void OnEngineObject(OrbelEngine.Object target) { }
        void OnWrongEngineObject(Calculator target) { }
        void OnFlag(bool value) { }
        void OnAmount(float value) { }
        void OnCount(int value) { }
        void OnCountWrong(float value) { }
        void OnAnything(object value) { }
        void OnNotSent() { }
    }
}
