// Only the script host and the bindings reach the runtime.
#include <mono/jit/jit.h>
