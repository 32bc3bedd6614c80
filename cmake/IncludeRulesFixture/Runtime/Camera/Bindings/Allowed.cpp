#include <mono/metadata/object.h>
