using System;

namespace OrbelEngine
{
    // Whether a message must find a receiver; the engine accepts the value and does not use it.
    public enum SendMessageOptions
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1,
    }

    // The shapes of CreatePrimitive.
    public enum PrimitiveType
    {
        Sphere = 0,
        Capsule = 1,
        Cylinder = 2,
        Cube = 3,
        Plane = 4,
        Quad = 5,
    }

    public partial class Component : Object
    {
        public Component()
        {
        }

        public Transform transform
        {
            get { return InternalGetTransform(); }
        }

        public GameObject gameObject
        {
            get { return InternalGetGameObject(); }
        }

        public T GetComponent<T>() where T : Component
        {
            return GetComponent(typeof(T)) as T;
        }

        public Component GetComponent(string type)
        {
            return gameObject.GetComponent(type);
        }

        public T[] GetComponents<T>() where T : Component
        {
            return (T[])GetComponentsWithCorrectReturnType(typeof(T));
        }

        public Component GetComponentInChildren(Type t)
        {
            return gameObject.GetComponentInChildren(t);
        }

        public T GetComponentInChildren<T>() where T : Component
        {
            return gameObject.GetComponentInChildren<T>();
        }

        public Component[] GetComponentsInChildren(Type t)
        {
            return GetComponentsInChildren(t, false);
        }

        public Component[] GetComponentsInChildren(Type t, bool includeInactive)
        {
            return gameObject.GetComponentsInChildren(t, includeInactive);
        }

        public T[] GetComponentsInChildren<T>(bool includeInactive) where T : Component
        {
            return gameObject.GetComponentsInChildren<T>(includeInactive);
        }

        public T[] GetComponentsInChildren<T>() where T : Component
        {
            return GetComponentsInChildren<T>(false);
        }

        public Component GetComponentInParent(Type t)
        {
            return gameObject.GetComponentInParent(t);
        }

        public T GetComponentInParent<T>() where T : Component
        {
            return gameObject.GetComponentInParent<T>();
        }

        public Component[] GetComponentsInParent(Type t)
        {
            return GetComponentsInParent(t, false);
        }

        public Component[] GetComponentsInParent(Type t, bool includeInactive)
        {
            return gameObject.GetComponentsInParent(t, includeInactive);
        }

        public T[] GetComponentsInParent<T>(bool includeInactive) where T : Component
        {
            return gameObject.GetComponentsInParent<T>(includeInactive);
        }

        public T[] GetComponentsInParent<T>() where T : Component
        {
            return GetComponentsInParent<T>(false);
        }

        public void SendMessageUpwards(string methodName, object value)
        {
            SendMessageUpwards(methodName, value, SendMessageOptions.RequireReceiver);
        }

        public void SendMessageUpwards(string methodName)
        {
            SendMessageUpwards(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void SendMessageUpwards(string methodName, SendMessageOptions options)
        {
            SendMessageUpwards(methodName, null, options);
        }

        public void SendMessage(string methodName, object value)
        {
            SendMessage(methodName, value, SendMessageOptions.RequireReceiver);
        }

        public void SendMessage(string methodName)
        {
            SendMessage(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void SendMessage(string methodName, SendMessageOptions options)
        {
            SendMessage(methodName, null, options);
        }

        public void BroadcastMessage(string methodName, object parameter)
        {
            BroadcastMessage(methodName, parameter, SendMessageOptions.RequireReceiver);
        }

        public void BroadcastMessage(string methodName)
        {
            BroadcastMessage(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void BroadcastMessage(string methodName, SendMessageOptions options)
        {
            BroadcastMessage(methodName, null, options);
        }
    }

    public partial class Behaviour : Component
    {
    }
}
