using System;
using System.Collections.Generic;

namespace OrbelEngine
{
    // The state objects of immediate-mode GUI controls, one per control identifier.
    internal static class GUIControlStateCache
    {
        static readonly Dictionary<int, object> s_States = new Dictionary<int, object>();

        // The stored object when it is exactly of the type, else a new one that replaces it.
        internal static object GetOrCreateState(Type type, int controlID)
        {
            object state;
            if (s_States.TryGetValue(controlID, out state) && state.GetType() == type)
                return state;
            state = Activator.CreateInstance(type);
            s_States[controlID] = state;
            return state;
        }

        // The stored object when it is an instance of the type, else null (also for an identifier
        // under which nothing was ever stored).
        internal static object FindState(Type type, int controlID)
        {
            object state;
            if (!s_States.TryGetValue(controlID, out state))
                return null;
            return type.IsInstanceOfType(state) ? state : null;
        }
    }
}
