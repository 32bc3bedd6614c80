#pragma once
// Base of the particle system's modules: whether the component runs the module. The component
// knows every module by its concrete type; the stored form of each starts with "enabled".
class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabledByDefault) : enabled(enabledByDefault) {}
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    template<class TransferFunction> void TransferBase(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }

    bool enabled;
};
