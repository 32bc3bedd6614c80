using System;
using System.Collections.Generic;
using System.Reflection;
using OrbelEngine;

// A deferred call that can be stored with a scene: a receiver and the name of one of its methods,
// with a source for each argument, or a function given at run time. The method is looked up on
// first use, up the receiver's class chain, public or not.
[Serializable]
public class UIEventCallback
{
    // One argument of a stored callback: a member of a source object, or the object itself.
    [Serializable]
    public class CallbackParameter
    {
        public OrbelEngine.Object source;
        public string memberName;
        [NonSerialized] public Type declaredType = typeof(void);
        [NonSerialized] PropertyInfo cachedProperty;
        [NonSerialized] FieldInfo cachedField;
        [NonSerialized] bool isResolved;

        public CallbackParameter() {}

        public CallbackParameter(OrbelEngine.Object source, string memberName)
        {
            this.source = source;
            this.memberName = memberName;
        }

        public object GetValue()
        {
            if (!isResolved && source != null && !string.IsNullOrEmpty(memberName))
            {
                Type type = source.GetType();
                cachedProperty = type.GetProperty(memberName);
                cachedField = cachedProperty == null ? type.GetField(memberName) : null;
                isResolved = true;
            }
            if (cachedProperty != null)
                return cachedProperty.GetValue(source, null);
            if (cachedField != null)
                return cachedField.GetValue(source);
            return source;
        }

        public Type GetValueType()
        {
            return source == null ? typeof(void) : source.GetType();
        }
    }

    const BindingFlags kInstanceMethods = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly;
    static readonly int constantHash = ToolkitTexts.CallbackHashText.GetHashCode();

    public MonoBehaviour receiver;
    public string receiverMethod;
    public CallbackParameter[] arguments;
    public bool removeAfterRun;

    [NonSerialized] UICallbackFn boundFunction;
    [NonSerialized] MethodInfo resolvedMethod;
    [NonSerialized] object[] argumentValues;
    [NonSerialized] bool isRawFunction;
    [NonSerialized] bool isResolved;

    public UIEventCallback() {}

    public UIEventCallback(UICallbackFn function)
    {
        Set(function);
    }

    public UIEventCallback(MonoBehaviour receiver, string methodName)
    {
        Set(receiver, methodName);
    }

    public MonoBehaviour GetReceiver() { return receiver; }

    public void SetReceiver(MonoBehaviour value)
    {
        receiver = value;
        DropBinding();
    }

    public string GetReceiverMethod() { return receiverMethod; }

    public void SetReceiverMethod(string value)
    {
        receiverMethod = value;
        DropBinding();
    }

    void DropBinding()
    {
        boundFunction = null;
        resolvedMethod = null;
        arguments = null;
        isRawFunction = false;
        isResolved = false;
    }

    public CallbackParameter[] GetArguments()
    {
        if (!isResolved)
            Resolve();
        return arguments;
    }

    public bool IsValid()
    {
        if (!isResolved)
            Resolve();
        if (isRawFunction && boundFunction != null)
            return true;
        return receiver != null && !string.IsNullOrEmpty(receiverMethod);
    }

    public bool IsEnabled()
    {
        if (!isResolved)
            Resolve();
        if (isRawFunction && boundFunction != null)
            return true;
        if (receiver == null)
            return false;
        return receiver.enabled;
    }

    public void Set(UICallbackFn function)
    {
        Clear();
        if (function == null || function.Method == null)
            return;
        MonoBehaviour owner = function.Target as MonoBehaviour;
        if (owner != null)
        {
            receiver = owner;
            receiverMethod = function.Method.Name;
            isRawFunction = false;
        }
        else
        {
            isRawFunction = true;
            boundFunction = function;
            receiverMethod = null;
        }
    }

    public void Set(MonoBehaviour receiver, string methodName)
    {
        Clear();
        this.receiver = receiver;
        receiverMethod = methodName;
    }

    public void Clear()
    {
        receiver = null;
        receiverMethod = null;
        arguments = null;
        boundFunction = null;
        resolvedMethod = null;
        argumentValues = null;
        isRawFunction = false;
        isResolved = false;
    }

    static MethodInfo FindMethod(Type type, string name)
    {
        for (; type != null; type = type.BaseType)
        {
            try
            {
                MethodInfo m = type.GetMethod(name, kInstanceMethods);
                if (m != null)
                    return m;
            }
            catch (Exception)
            {
                // An ambiguous or unreadable lookup counts as not found here; the base class is next.
            }
        }
        return null;
    }

    void Resolve()
    {
        isResolved = true;
        if (isRawFunction)
            return;
        if (boundFunction != null && boundFunction.Target == (object)receiver && boundFunction.Method.Name == receiverMethod)
            return;
        if (receiver == null || string.IsNullOrEmpty(receiverMethod))
            return;
        Type type = receiver.GetType();
        resolvedMethod = FindMethod(type, receiverMethod);
        if (resolvedMethod == null)
        {
            Debug.LogError(string.Format(ToolkitTexts.CallbackMethodMissing, receiverMethod, type), receiver);
            return;
        }
        if (resolvedMethod.ReturnType != typeof(void))
        {
            Debug.LogError(string.Format(ToolkitTexts.CallbackMethodHasResult, type, receiverMethod), receiver);
            resolvedMethod = null;
            return;
        }
        ParameterInfo[] parameters = resolvedMethod.GetParameters();
        if (parameters.Length == 0)
        {
            boundFunction = (UICallbackFn)Delegate.CreateDelegate(typeof(UICallbackFn), receiver, resolvedMethod);
            argumentValues = null;
            arguments = null;
            return;
        }
        boundFunction = null;
        if (arguments == null || arguments.Length != parameters.Length)
        {
            arguments = new CallbackParameter[parameters.Length];
            for (int i = 0; i < arguments.Length; ++i)
                arguments[i] = new CallbackParameter();
        }
        for (int i = 0; i < arguments.Length; ++i)
            arguments[i].declaredType = parameters[i].ParameterType;
    }

    public bool Execute()
    {
        if (!isResolved)
            Resolve();
        if (boundFunction == null && resolvedMethod == null)
            return false;
        int count = arguments != null ? arguments.Length : 0;
        try
        {
            if (boundFunction != null)
                boundFunction();
            else if (count == 0)
                resolvedMethod.Invoke(receiver, null);
            else
            {
                if (argumentValues == null || argumentValues.Length != count)
                    argumentValues = new object[count];
                for (int i = 0; i < count; ++i)
                    argumentValues[i] = arguments[i].GetValue();
                resolvedMethod.Invoke(receiver, argumentValues);
            }
        }
        catch (Exception e)
        {
            Exception cause = e is TargetInvocationException && e.InnerException != null ? e.InnerException : e;
            string owner = receiver != null ? receiver.GetType().ToString() : "";
            Debug.LogError(string.Format(ToolkitTexts.CallbackFailed, owner, receiverMethod, cause.Message,
                                         resolvedMethod != null ? ParameterTypes(resolvedMethod) : ToolkitTexts.CallbackEmptyList,
                                         ArgumentTypes()));
        }
        if (argumentValues != null)
            for (int i = 0; i < argumentValues.Length; ++i)
                argumentValues[i] = null;
        return true;
    }

    static string JoinTypes(List<string> names)
    {
        return names.Count == 0 ? ToolkitTexts.CallbackEmptyList : string.Join(ToolkitTexts.CallbackListSeparator, names.ToArray());
    }

    static string ParameterTypes(MethodInfo method)
    {
        var names = new List<string>();
        foreach (ParameterInfo p in method.GetParameters())
            names.Add(p.ParameterType.ToString());
        return JoinTypes(names);
    }

    string ArgumentTypes()
    {
        var names = new List<string>();
        if (arguments != null)
            foreach (CallbackParameter a in arguments)
                names.Add(a.GetValueType().ToString());
        return JoinTypes(names);
    }

    public override bool Equals(object other)
    {
        if (other == null)
            return !IsValid();
        UICallbackFn fn = other as UICallbackFn;
        if (fn != null)
        {
            if (fn.Equals(boundFunction))
                return true;
            MonoBehaviour owner = fn.Target as MonoBehaviour;
            return receiver == owner && receiverMethod == fn.Method.Name;
        }
        UIEventCallback callback = other as UIEventCallback;
        if (callback != null)
            return receiver == callback.receiver && receiverMethod == callback.receiverMethod;
        return false;
    }

    public override int GetHashCode()
    {
        return constantHash;
    }

    public override string ToString()
    {
        if (receiver != null)
        {
            return UIToolbox.UnqualifiedTypeName(receiver.GetType()) + ToolkitTexts.CallbackSeparator +
                   (string.IsNullOrEmpty(receiverMethod) ? ToolkitTexts.CallbackNoMethod : receiverMethod);
        }
        return isRawFunction ? ToolkitTexts.CallbackRawFunction : null;
    }

    // --- Lists -----------------------------------------------------------------------------------

    // Runs every callback in order. A callback may edit the list while it runs: the entry at the
    // index is looked at again when it changed, and one-shot entries are removed after running.
    public static void RunAll(List<UIEventCallback> list)
    {
        if (list == null)
            return;
        int i = 0;
        while (i < list.Count)
        {
            UIEventCallback callback = list[i];
            if (callback == null)
            {
                ++i;
                continue;
            }
            callback.Execute();
            if (i >= list.Count)
                break;
            if (list[i] != callback)
                continue;
            if (callback.removeAfterRun)
            {
                list.RemoveAt(i);
                continue;
            }
            ++i;
        }
    }

    // A change report: the list when it holds a usable callback, else the message of older data
    // to its receiver (none required).
    public static void RunOrSendMessage(List<UIEventCallback> list, GameObject target, string message, object argument)
    {
        if (AnyValid(list))
            RunAll(list);
        else if (target != null && !string.IsNullOrEmpty(message))
            target.SendMessage(message, argument, SendMessageOptions.DontRequireReceiver);
    }

    // A trigger's end: its finish callbacks, then the message of older data, which is sent once
    // (the receiver is dropped after it).
    public static void RunFinishReport(List<UIEventCallback> list, ref GameObject target, string message)
    {
        RunAll(list);
        if (target != null && !string.IsNullOrEmpty(message))
            target.SendMessage(message, SendMessageOptions.DontRequireReceiver);
        target = null;
    }

    // Data that has both finish callbacks and the older message pair reports through the
    // callbacks only: the pair is dropped.
    public static void DropSupersededMessage(List<UIEventCallback> list, ref GameObject target, ref string message)
    {
        if (target != null && AnyValid(list))
        {
            target = null;
            message = null;
        }
    }

    public static bool AnyValid(List<UIEventCallback> list)
    {
        if (list == null)
            return false;
        for (int i = 0; i < list.Count; ++i)
            if (list[i] != null && list[i].IsValid())
                return true;
        return false;
    }

    public static UIEventCallback Set(List<UIEventCallback> list, UICallbackFn function)
    {
        if (list == null)
            return null;
        var callback = new UIEventCallback(function);
        list.Clear();
        list.Add(callback);
        return callback;
    }

    public static void Set(List<UIEventCallback> list, UIEventCallback callback)
    {
        if (list == null)
            return;
        list.Clear();
        list.Add(callback);
    }

    public static UIEventCallback Add(List<UIEventCallback> list, UICallbackFn function)
    {
        return Add(list, function, false);
    }

    public static UIEventCallback Add(List<UIEventCallback> list, UICallbackFn function, bool removeAfterRun)
    {
        if (list == null)
        {
            Debug.LogWarning(ToolkitTexts.CallbackListMissing);
            return null;
        }
        int count = list.Count;
        for (int i = 0; i < count; ++i)
            if (list[i] != null && list[i].Equals(function))
                return list[i];
        var callback = new UIEventCallback(function);
        callback.removeAfterRun = removeAfterRun;
        list.Add(callback);
        return callback;
    }

    public static void Add(List<UIEventCallback> list, UIEventCallback callback)
    {
        Add(list, callback, callback.removeAfterRun);
    }

    public static void Add(List<UIEventCallback> list, UIEventCallback callback, bool removeAfterRun)
    {
        if (callback.isRawFunction || callback.receiver == null || string.IsNullOrEmpty(callback.receiverMethod))
        {
            Add(list, callback.boundFunction, removeAfterRun);
            return;
        }
        if (list == null)
        {
            Debug.LogWarning(ToolkitTexts.CallbackListMissing);
            return;
        }
        for (int i = 0; i < list.Count; ++i)
            if (list[i] != null && list[i].Equals(callback))
                return;
        var copy = new UIEventCallback(callback.receiver, callback.receiverMethod);
        copy.removeAfterRun = removeAfterRun;
        if (callback.arguments != null && callback.arguments.Length > 0)
            copy.arguments = (CallbackParameter[])callback.arguments.Clone();
        list.Add(copy);
    }

    public static bool Remove(List<UIEventCallback> list, UICallbackFn function)
    {
        return RemoveFirst(list, function);
    }

    public static bool Remove(List<UIEventCallback> list, UIEventCallback callback)
    {
        return RemoveFirst(list, callback);
    }

    static bool RemoveFirst(List<UIEventCallback> list, object match)
    {
        if (list == null)
            return false;
        for (int i = 0; i < list.Count; ++i)
        {
            if (list[i] != null && list[i].Equals(match))
            {
                list.RemoveAt(i);
                return true;
            }
        }
        return false;
    }
}
