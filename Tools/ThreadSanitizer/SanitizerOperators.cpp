// The memory manager asks for the engine's global operators to be linked; under the thread
// sanitizer the sanitizer's own operators stand in for them.
void LinkGlobalOperators() {}
