#include <mono/jit/jit.h>
