// An engine module may not call GL itself.
#include <GLES3/gl3.h>
