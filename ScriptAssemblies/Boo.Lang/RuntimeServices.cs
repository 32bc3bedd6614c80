using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Runtime.ExceptionServices;

namespace Boo.Lang.Runtime
{
    // Late binding over reflection: calls, property access and conversions that compiled scripts
    // could not bind when they were compiled. Members are looked up by their exact name on the
    // target's runtime type (static members too when the target is a type object), then among the
    // static members of the registered extension types, whose first parameter takes the target.
    public static class RuntimeServices
    {
        const BindingFlags kMembers = BindingFlags.Public | BindingFlags.Instance | BindingFlags.Static |
                                      BindingFlags.FlattenHierarchy;
        const BindingFlags kStaticMembers = BindingFlags.Public | BindingFlags.Static | BindingFlags.FlattenHierarchy;

        static readonly object s_ExtensionLock = new object();
        // Replaced as a whole under the lock, so that readers never see a list being changed.
        static Type[] s_Extensions = new Type[0];

        // Makes the public static members of the type available to late-bound calls on the types
        // their first parameter takes. Registering a type twice has no further effect.
        public static void RegisterExtensions(Type type)
        {
            if (type == null)
                throw new ArgumentNullException("type");
            lock (s_ExtensionLock)
            {
                if (Array.IndexOf(s_Extensions, type) >= 0)
                    return;
                Type[] grown = new Type[s_Extensions.Length + 1];
                s_Extensions.CopyTo(grown, 0);
                grown[s_Extensions.Length] = type;
                s_Extensions = grown;
            }
        }

        static Type[] Extensions
        {
            get { lock (s_ExtensionLock) return s_Extensions; }
        }

        // The value as the type: itself when it already is one; what a coercible value makes of
        // itself; the result of a conversion operator of either type; otherwise the value
        // unchanged, so that the caller's cast reports the mismatch.
        public static object Coerce(object value, Type toType)
        {
            if (value == null || toType == null || toType.IsInstanceOfType(value))
                return value;
            ICoercible coercible = value as ICoercible;
            if (coercible != null)
                return coercible.Coerce(toType);
            MethodInfo conversion = FindConversion(value.GetType(), toType);
            if (conversion == null)
                return value;
            return Call(conversion, null, new object[] { value });
        }

        // The conversion operator from the value's type to the type, preferring an implicit one
        // and, among several, the one whose parameter is nearest to the value's type.
        static MethodInfo FindConversion(Type fromType, Type toType)
        {
            MethodInfo best = null;
            int bestRank = int.MaxValue;
            foreach (string name in new string[] { "op_Implicit", "op_Explicit" })
            {
                foreach (Type owner in new Type[] { fromType, toType })
                {
                    foreach (MethodInfo method in owner.GetMethods(kStaticMembers))
                    {
                        if (method.Name != name || !toType.IsAssignableFrom(method.ReturnType))
                            continue;
                        ParameterInfo[] parameters = method.GetParameters();
                        if (parameters.Length != 1 || !parameters[0].ParameterType.IsAssignableFrom(fromType))
                            continue;
                        Type parameter = parameters[0].ParameterType;
                        int rank = parameter == fromType ? 0 : parameter == typeof(object) ? 2 : 1;
                        if (rank < bestRank)
                        {
                            best = method;
                            bestRank = rank;
                        }
                    }
                }
                if (best != null)
                    return best;
            }
            return null;
        }

        // Calls the public method of that name that fits the arguments best.
        public static object Invoke(object target, string name, object[] args)
        {
            if (target == null)
                throw new NullReferenceException("Cannot call '" + name + "' on a null value.");
            if (args == null)
                args = new object[0];
            Type type = target.GetType();
            List<MethodBase> own = new List<MethodBase>();
            Type typeObject = target as Type;
            if (typeObject != null)
                AddMethods(own, typeObject.GetMethods(kStaticMembers), name);
            AddMethods(own, type.GetMethods(kMembers), name);
            object[] converted;
            MethodBase method = SelectMethod(own, args, 0, out converted);
            if (method != null)
                return Call(method, method.IsStatic ? null : target, converted);

            List<MethodBase> extensions = new List<MethodBase>();
            foreach (Type extension in Extensions)
                AddMethods(extensions, extension.GetMethods(kStaticMembers), name);
            object[] withTarget = new object[args.Length + 1];
            withTarget[0] = target;
            args.CopyTo(withTarget, 1);
            method = SelectMethod(extensions, withTarget, 1, out converted);
            if (method != null)
                return Call(method, null, converted);
            throw new MissingMethodException(type.FullName, name);
        }

        // The value of the public property or field of that name, or of an extension property
        // (a static "get_" method taking the target).
        public static object GetProperty(object target, string name)
        {
            if (target == null)
                throw new NullReferenceException("Cannot read '" + name + "' of a null value.");
            Type typeObject = target as Type;
            if (typeObject != null)
            {
                object value;
                if (TryGetMember(typeObject, null, name, kStaticMembers, out value))
                    return value;
            }
            object found;
            if (TryGetMember(target.GetType(), target, name, kMembers, out found))
                return found;
            MethodBase getter = SelectExtension("get_" + name, new object[] { target });
            if (getter != null)
                return Call(getter, null, new object[] { target });
            throw new MissingMemberException(target.GetType().FullName, name);
        }

        // Stores the value in the public property or field of that name, or through an extension
        // property (a static "set_" method taking the target and the value); returns the value.
        public static object SetProperty(object target, string name, object value)
        {
            if (target == null)
                throw new NullReferenceException("Cannot set '" + name + "' of a null value.");
            Type typeObject = target as Type;
            if (typeObject != null && TrySetMember(typeObject, null, name, value, kStaticMembers))
                return value;
            if (TrySetMember(target.GetType(), target, name, value, kMembers))
                return value;
            object[] args = new object[] { target, value };
            MethodBase setter = SelectExtension("set_" + name, args);
            if (setter != null)
            {
                object[] converted;
                SelectMethod(new List<MethodBase> { setter }, args, 1, out converted);
                Call(setter, null, converted);
                return value;
            }
            throw new MissingMemberException(target.GetType().FullName, name);
        }

        // The value as something a loop can run over.
        public static IEnumerable GetEnumerable(object value)
        {
            if (value == null)
                throw new ArgumentNullException("value");
            IEnumerable enumerable = Coerce(value, typeof(IEnumerable)) as IEnumerable;
            if (enumerable == null)
                throw new RuntimeException("A value of type '" + value.GetType().FullName + "' cannot be enumerated.");
            return enumerable;
        }

        // A number used as an index: any integer or floating-point value that fits a 32-bit int.
        public static int UnboxInt32(object value)
        {
            if (value == null)
                throw new NullReferenceException("A null value is not an index.");
            if (value is int)
                return (int)value;
            if (!IsNumber(value.GetType()))
                throw new InvalidCastException("A value of type '" + value.GetType().FullName + "' is not an index.");
            return Convert.ToInt32(value, CultureInfo.InvariantCulture);
        }

        static bool TryGetMember(Type type, object target, string name, BindingFlags flags, out object value)
        {
            PropertyInfo property = FindProperty(type, name, flags);
            if (property != null && property.GetGetMethod() != null)
            {
                value = Call(property.GetGetMethod(), target, new object[0]);
                return true;
            }
            FieldInfo field = type.GetField(name, flags);
            if (field != null)
            {
                value = field.GetValue(target);
                return true;
            }
            value = null;
            return false;
        }

        static bool TrySetMember(Type type, object target, string name, object value, BindingFlags flags)
        {
            PropertyInfo property = FindProperty(type, name, flags);
            if (property != null && property.GetSetMethod() != null)
            {
                Call(property.GetSetMethod(), target, new object[] { ConvertArgument(value, property.PropertyType) });
                return true;
            }
            FieldInfo field = type.GetField(name, flags);
            if (field != null && !field.IsInitOnly && !field.IsLiteral)
            {
                field.SetValue(target, ConvertArgument(value, field.FieldType));
                return true;
            }
            return false;
        }

        // A property of that name without index parameters (indexers share the name "Item").
        static PropertyInfo FindProperty(Type type, string name, BindingFlags flags)
        {
            foreach (PropertyInfo property in type.GetProperties(flags))
                if (property.Name == name && property.GetIndexParameters().Length == 0)
                    return property;
            return null;
        }

        static MethodBase SelectExtension(string name, object[] args)
        {
            List<MethodBase> candidates = new List<MethodBase>();
            foreach (Type extension in Extensions)
                AddMethods(candidates, extension.GetMethods(kStaticMembers), name);
            object[] converted;
            return SelectMethod(candidates, args, 1, out converted);
        }

        static void AddMethods(List<MethodBase> into, MethodInfo[] methods, string name)
        {
            foreach (MethodInfo method in methods)
                if (method.Name == name && !method.ContainsGenericParameters)
                    into.Add(method);
        }

        // The candidate whose parameters take the arguments at the least cost (exact types
        // before assignable ones, those before numeric and operator conversions), with the
        // arguments converted for it. The first `fixedCount` arguments (an extension's target)
        // must be assignable without conversion.
        static MethodBase SelectMethod(List<MethodBase> candidates, object[] args, int fixedCount, out object[] converted)
        {
            MethodBase best = null;
            int bestCost = int.MaxValue;
            converted = null;
            foreach (MethodBase method in candidates)
            {
                ParameterInfo[] parameters = method.GetParameters();
                if (parameters.Length != args.Length)
                    continue;
                int cost = 0;
                object[] values = new object[args.Length];
                for (int i = 0; i < args.Length && cost >= 0; ++i)
                {
                    int argumentCost = ArgumentCost(args[i], parameters[i].ParameterType);
                    if (argumentCost < 0 || (i < fixedCount && argumentCost > 1))
                    {
                        cost = -1;
                        break;
                    }
                    cost += argumentCost;
                    values[i] = argumentCost <= 1 ? args[i] : ConvertArgument(args[i], parameters[i].ParameterType);
                }
                if (cost >= 0 && cost < bestCost)
                {
                    best = method;
                    bestCost = cost;
                    converted = values;
                }
            }
            return best;
        }

        // 0 the exact type, 1 assignable (or null for a reference type), 2 a numeric or operator
        // conversion, -1 not at all.
        static int ArgumentCost(object value, Type parameter)
        {
            if (parameter.IsByRef)
                return -1;
            if (value == null)
                return !parameter.IsValueType || Nullable.GetUnderlyingType(parameter) != null ? 1 : -1;
            Type type = value.GetType();
            if (type == parameter)
                return 0;
            if (parameter.IsAssignableFrom(type))
                return 1;
            if (IsNumber(type) && IsNumber(parameter))
                return 2;
            return FindConversion(type, parameter) != null ? 2 : -1;
        }

        static object ConvertArgument(object value, Type parameter)
        {
            if (value == null || parameter.IsInstanceOfType(value))
                return value;
            if (IsNumber(value.GetType()) && IsNumber(parameter))
                return Convert.ChangeType(value, parameter, CultureInfo.InvariantCulture);
            return Coerce(value, parameter);
        }

        static bool IsNumber(Type type)
        {
            switch (Type.GetTypeCode(type))
            {
                case TypeCode.SByte: case TypeCode.Byte: case TypeCode.Int16: case TypeCode.UInt16:
                case TypeCode.Int32: case TypeCode.UInt32: case TypeCode.Int64: case TypeCode.UInt64:
                case TypeCode.Single: case TypeCode.Double: case TypeCode.Decimal:
                    return !type.IsEnum;
                default:
                    return false;
            }
        }

        // Calls through reflection and lets the called code's own exception reach the caller.
        static object Call(MethodBase method, object target, object[] args)
        {
            try
            {
                return method.Invoke(target, args);
            }
            catch (TargetInvocationException error)
            {
                ExceptionDispatchInfo.Capture(error.InnerException).Throw();
                throw;
            }
        }
    }
}
