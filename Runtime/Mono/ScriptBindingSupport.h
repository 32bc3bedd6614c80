#pragma once
// What generated binding sources include: conversions, the raise family and the registry.
#include <string>

#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptBindingRegistry.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
