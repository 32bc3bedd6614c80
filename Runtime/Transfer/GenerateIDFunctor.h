#pragma once
#include <cstdint>

// Visitor of object references run by the reference remap transfer.
class GenerateIDFunctor
{
public:
    virtual int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() {}
};
