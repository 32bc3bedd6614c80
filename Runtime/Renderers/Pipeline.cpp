/*
 * Registers the Pipeline class, which has no behaviour of its own.
 */
#include "Renderers/Pipeline.h"

#include "ObjectModel/ClassRegistry.h"

ORBEL_IMPLEMENT_CLASS(Pipeline)
