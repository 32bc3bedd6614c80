#pragma once

namespace motivo
{
namespace math
{
// Four floats as the animator runtime's vector unit holds them.
struct alignas(16) float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    float4() = default;
    float4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    static const char* GetTypeString() { return "float4"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

// Translation, rotation quaternion and scale; the w of t and s are carried and stored too.
// The default is the identity: t 0, q (0, 0, 0, 1), s 1 (w included).
struct xform
{
    float4 t{0.0f, 0.0f, 0.0f, 0.0f};
    float4 q{0.0f, 0.0f, 0.0f, 1.0f};
    float4 s{1.0f, 1.0f, 1.0f, 1.0f};

    static const char* GetTypeString() { return "xform"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};
} // namespace math
} // namespace motivo
