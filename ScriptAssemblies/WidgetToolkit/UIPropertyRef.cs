using System;
using System.Globalization;
using System.Reflection;
using OrbelEngine;

// A named field or property of a component, stored with the scene and read or written at run time
// by reflection, with a few value conversions (to text; text to numbers; floats to ints).
[Serializable]
public class UIPropertyRef
{
    static readonly int constantHash = ToolkitTexts.PropertyRefHashText.GetHashCode();

    public Component targetComponent;
    public string memberName;

    [NonSerialized] FieldInfo cachedField;
    [NonSerialized] PropertyInfo cachedProperty;

    public UIPropertyRef() {}

    public UIPropertyRef(Component component, string memberName)
    {
        targetComponent = component;
        this.memberName = memberName;
    }

    public Component GetTargetComponent() { return targetComponent; }

    public void SetTargetComponent(Component value)
    {
        targetComponent = value;
        Reset();
    }

    public string GetMemberName() { return memberName; }

    public void SetMemberName(string value)
    {
        memberName = value;
        Reset();
    }

    public bool IsValid()
    {
        return targetComponent != null && !string.IsNullOrEmpty(memberName);
    }

    public bool IsEnabled()
    {
        if (targetComponent == null)
            return false;
        MonoBehaviour script = targetComponent as MonoBehaviour;
        return script == null || script.enabled;
    }

    public void Set(Component component, string member)
    {
        targetComponent = component;
        memberName = member;
    }

    public void Clear()
    {
        targetComponent = null;
        memberName = null;
    }

    public void Reset()
    {
        cachedField = null;
        cachedProperty = null;
    }

    // Looked up again at every use while nothing matches the name.
    void ResolveIfNeeded()
    {
        if (cachedField != null || cachedProperty != null || !IsValid())
            return;
        Type type = targetComponent.GetType();
        cachedField = type.GetField(memberName);
        cachedProperty = type.GetProperty(memberName);
    }

    public Type GetMemberType()
    {
        ResolveIfNeeded();
        if (cachedProperty != null)
            return cachedProperty.PropertyType;
        if (cachedField != null)
            return cachedField.FieldType;
        return typeof(void);
    }

    public object Get()
    {
        ResolveIfNeeded();
        if (cachedProperty != null)
            return cachedProperty.CanRead ? cachedProperty.GetValue(targetComponent, null) : null;
        if (cachedField != null)
            return cachedField.GetValue(targetComponent);
        return null;
    }

    public bool Set(object value)
    {
        ResolveIfNeeded();
        if (cachedField == null && cachedProperty == null)
            return false;
        Type memberType = GetMemberType();
        // Null goes into class-type members only; a value-type member keeps its value (writing
        // null there would store the type's default) and the conversion below reports it.
        if (value == null && !memberType.IsValueType)
        {
            try
            {
                if (cachedProperty != null)
                    cachedProperty.SetValue(targetComponent, null, null);
                else
                    cachedField.SetValue(targetComponent, null);
                return true;
            }
            catch (Exception)
            {
                return false;
            }
        }
        object converted = value;
        Type from = value != null ? value.GetType() : (memberType.IsValueType ? typeof(void) : memberType);
        if (!Convert(ref converted, from, memberType))
        {
            if (Application.isPlaying)
                Debug.LogError(string.Format(ToolkitTexts.PropertyConversionFailed,
                                             value != null ? value.GetType().ToString() : ToolkitTexts.PropertyNullText, memberType));
            return false;
        }
        if (cachedField != null)
        {
            cachedField.SetValue(targetComponent, converted);
            return true;
        }
        if (cachedProperty.CanWrite)
        {
            cachedProperty.SetValue(targetComponent, converted, null);
            return true;
        }
        return false;
    }

    public static bool CanConvert(Type from, Type to)
    {
        object none = null;
        return Convert(ref none, from, to);
    }

    public static bool CanConvertValue(object value, Type to)
    {
        if (value == null)
            return true;
        object copy = value;
        return Convert(ref copy, value.GetType(), to);
    }

    // Converts the value from one type to another in place; false when it cannot. Floats round to
    // the nearest int, halves to the even one.
    static bool Convert(ref object value, Type from, Type to)
    {
        if (to == null || from == null)
            return false;
        if (to.IsAssignableFrom(from))
            return true;
        if (to == typeof(string))
        {
            value = value != null ? value.ToString() : ToolkitTexts.PropertyNullText;
            return true;
        }
        if (value == null)
            return false;
        if (to == typeof(int))
        {
            if (from == typeof(string))
            {
                int parsed;
                if (!int.TryParse((string)value, NumberStyles.Integer, CultureInfo.InvariantCulture, out parsed))
                    return false;
                value = parsed;
                return true;
            }
            if (from == typeof(float))
            {
                value = Mathf.RoundToInt((float)value);
                return true;
            }
            return false;
        }
        if (to == typeof(float) && from == typeof(string))
        {
            float parsed;
            if (!float.TryParse((string)value, NumberStyles.Float, CultureInfo.InvariantCulture, out parsed))
                return false;
            value = parsed;
            return true;
        }
        return false;
    }

    public override bool Equals(object other)
    {
        if (other == null)
            return !IsValid();
        UIPropertyRef r = other as UIPropertyRef;
        return r != null && targetComponent == r.targetComponent && memberName == r.memberName;
    }

    public override int GetHashCode()
    {
        return constantHash;
    }

    public override string ToString()
    {
        return ToString(targetComponent, memberName);
    }

    public static string ToString(Component component, string member)
    {
        if (component == null)
            return null;
        return UIToolbox.UnqualifiedTypeName(component.GetType()) + ToolkitTexts.PropertyRefSeparator + (string.IsNullOrEmpty(member) ? ToolkitTexts.PropertyRefNoMember : member);
    }
}
