using System;

namespace OrbelEngine
{
    // Raised by the engine API for refusals specific to the engine.
    [Serializable]
    public class OrbelException : Exception
    {
        public OrbelException() : base("An engine error occurred.") { }
        public OrbelException(string message) : base(message) { }
        public OrbelException(string message, Exception inner) : base(message, inner) { }
    }
}
