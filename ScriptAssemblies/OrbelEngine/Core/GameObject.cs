using System;

namespace OrbelEngine
{
    // A scene node: a named list of components placed by its Transform.
    public sealed partial class GameObject : Object
    {
        public GameObject(string name)
        {
            Internal_CreateGameObject(this, name);
        }

        public GameObject()
        {
            Internal_CreateGameObject(this, null);
        }

        // The game object itself, as components answer theirs.
        public GameObject gameObject { get { return this; } }

        // Each listed component is added in order; a failing one does not stop the others.
        public GameObject(string name, params Type[] components)
        {
            Internal_CreateGameObject(this, name);
            for (int i = 0; i < components.Length; ++i)
                AddComponent(components[i]);
        }

        public T GetComponent<T>() where T : Component
        {
            return GetComponent(typeof(T)) as T;
        }

        public Component GetComponent(string type)
        {
            return GetComponentByName(type);
        }

        // An inactive game object's own components are skipped; its children are still searched.
        public Component GetComponentInChildren(Type type)
        {
            if (activeInHierarchy)
            {
                Component found = GetComponent(type);
                if (found != null)
                    return found;
            }
            Transform t = transform;
            if (t != null)
            {
                foreach (Transform child in t)
                {
                    Component found = child.gameObject.GetComponentInChildren(type);
                    if (found != null)
                        return found;
                }
            }
            return null;
        }

        public T GetComponentInChildren<T>() where T : Component
        {
            return GetComponentInChildren(typeof(T)) as T;
        }

        public Component GetComponentInParent(Type type)
        {
            if (activeInHierarchy)
            {
                Component found = GetComponent(type);
                if (found != null)
                    return found;
            }
            Transform parent = transform.parent;
            while (parent != null)
            {
                if (parent.gameObject.activeInHierarchy)
                {
                    Component found = parent.gameObject.GetComponent(type);
                    if (found != null)
                        return found;
                }
                parent = parent.parent;
            }
            return null;
        }

        public T GetComponentInParent<T>() where T : Component
        {
            return GetComponentInParent(typeof(T)) as T;
        }

        public Component[] GetComponents(Type type)
        {
            return GetComponentsInternal(type, false, false, true, false);
        }

        public T[] GetComponents<T>() where T : Component
        {
            return (T[])GetComponentsInternal(typeof(T), true, false, true, false);
        }

        public Component[] GetComponentsInChildren(Type type)
        {
            return GetComponentsInChildren(type, false);
        }

        public Component[] GetComponentsInChildren(Type type, bool includeInactive)
        {
            return GetComponentsInternal(type, false, true, includeInactive, false);
        }

        public T[] GetComponentsInChildren<T>(bool includeInactive) where T : Component
        {
            return (T[])GetComponentsInternal(typeof(T), true, true, includeInactive, false);
        }

        public T[] GetComponentsInChildren<T>() where T : Component
        {
            return GetComponentsInChildren<T>(false);
        }

        public Component[] GetComponentsInParent(Type type)
        {
            return GetComponentsInParent(type, false);
        }

        public Component[] GetComponentsInParent(Type type, bool includeInactive)
        {
            return GetComponentsInternal(type, false, true, includeInactive, true);
        }

        public T[] GetComponentsInParent<T>(bool includeInactive) where T : Component
        {
            return (T[])GetComponentsInternal(typeof(T), true, true, includeInactive, true);
        }

        public T[] GetComponentsInParent<T>() where T : Component
        {
            return GetComponentsInParent<T>(false);
        }

        public static GameObject FindWithTag(string tag)
        {
            return FindGameObjectWithTag(tag);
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

        public Component AddComponent(Type componentType)
        {
            return Internal_AddComponentWithType(componentType);
        }

        public T AddComponent<T>() where T : Component
        {
            return AddComponent(typeof(T)) as T;
        }
    }
}
