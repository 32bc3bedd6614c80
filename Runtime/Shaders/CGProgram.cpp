/*
 * Registers the class and defines its otherwise empty destructor out of line.
 */
#include "Shaders/CGProgram.h"

#include "ObjectModel/ClassRegistry.h"

ORBEL_IMPLEMENT_CLASS(CGProgram)

CGProgram::~CGProgram() = default;
