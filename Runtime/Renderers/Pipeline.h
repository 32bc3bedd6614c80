#pragma once

#include "Scene/GameObject.h"

// A component that adds nothing: old scene files that still carry one load and keep it.
class Pipeline : public Component
{
    ORBEL_CLASS(Pipeline, Component, 17)
    Pipeline(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Pipeline() override = default;
};

ORBEL_DECLARE_CLASS_ENTRY(Pipeline);
