using System;
using System.Runtime.Serialization;

namespace OrbelEngine
{
    // The engine API's own exceptions. Each carries the result code of an invalid pointer, except
    // when deserialized (the stored code is kept).
    static class EngineExceptionDefaults
    {
        internal const int kResult = unchecked((int)0x80004003);
        internal const string kMessage = "An engine error occurred.";
    }

    // Raised by the engine API for refusals specific to the engine.
    [Serializable]
    public class OrbelException : SystemException
    {
        public OrbelException() : base(EngineExceptionDefaults.kMessage) { HResult = EngineExceptionDefaults.kResult; }
        public OrbelException(string message) : base(message) { HResult = EngineExceptionDefaults.kResult; }
        public OrbelException(string message, Exception inner) : base(message, inner) { HResult = EngineExceptionDefaults.kResult; }
        protected OrbelException(SerializationInfo info, StreamingContext context) : base(info, context) { }
    }

    // A script reached an engine object that has been destroyed.
    [Serializable]
    public class DestroyedObjectException : SystemException
    {
        public DestroyedObjectException() : base(EngineExceptionDefaults.kMessage) { HResult = EngineExceptionDefaults.kResult; }
        public DestroyedObjectException(string message) : base(message) { HResult = EngineExceptionDefaults.kResult; }
        public DestroyedObjectException(string message, Exception inner) : base(message, inner) { HResult = EngineExceptionDefaults.kResult; }
        protected DestroyedObjectException(SerializationInfo info, StreamingContext context) : base(info, context) { }
    }

    // A script reached a component its game object does not have.
    [Serializable]
    public class ComponentNotFoundException : SystemException
    {
        public ComponentNotFoundException() : base(EngineExceptionDefaults.kMessage) { HResult = EngineExceptionDefaults.kResult; }
        public ComponentNotFoundException(string message) : base(message) { HResult = EngineExceptionDefaults.kResult; }
        public ComponentNotFoundException(string message, Exception inner) : base(message, inner) { HResult = EngineExceptionDefaults.kResult; }
        protected ComponentNotFoundException(SerializationInfo info, StreamingContext context) : base(info, context) { }
    }

    // A script used a reference field that was never assigned.
    [Serializable]
    public class UnsetReferenceException : SystemException
    {
        public UnsetReferenceException() : base(EngineExceptionDefaults.kMessage) { HResult = EngineExceptionDefaults.kResult; }
        public UnsetReferenceException(string message) : base(message) { HResult = EngineExceptionDefaults.kResult; }
        public UnsetReferenceException(string message, Exception inner) : base(message, inner) { HResult = EngineExceptionDefaults.kResult; }
        protected UnsetReferenceException(SerializationInfo info, StreamingContext context) : base(info, context) { }
    }
}
