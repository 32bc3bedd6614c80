#pragma once
// Light handles for the embedded runtime's objects; the runtime's own headers stay inside the
// script host's .cpp files.

typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;
typedef struct _MonoArray MonoArray;
typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoClassField MonoClassField;
typedef struct _MonoImage MonoImage;
typedef struct _MonoDomain MonoDomain;
typedef struct _MonoType MonoType;

struct ScriptingMethod;

using ScriptingObjectPtr = MonoObject*;
using ScriptingStringPtr = MonoString*;
using ScriptingArrayPtr = MonoArray*;
using ScriptingExceptionPtr = MonoObject*;
using ScriptingClassPtr = MonoClass*;
using ScriptingMethodPtr = ScriptingMethod*;
using ScriptingFieldPtr = MonoClassField*;
using ScriptingTypePtr = MonoType*;
using ScriptingImagePtr = MonoImage*;
using ScriptingGCHandle = unsigned int;
