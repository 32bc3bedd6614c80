#pragma once

// A joint limit with a bounce and a softening spring: an angle in degrees for angular limits, a
// distance for linear ones. Scripts share the layout (OrbelEngine.SoftJointLimit).
struct SoftJointLimit
{
    float limit;
    float bounciness;
    float spring;
    float damper;

    static const char* GetTypeString() { return "SoftJointLimit"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit");
        transfer.Transfer(bounciness, "bounciness");
        transfer.Transfer(spring, "spring");
        transfer.Transfer(damper, "damper");
    }
};

static_assert(sizeof(SoftJointLimit) == 16, "SoftJointLimit is shared with scripts as raw bytes");
