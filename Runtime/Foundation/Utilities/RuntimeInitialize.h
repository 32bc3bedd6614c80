#pragma once

typedef void (*RuntimeCallback)();

// Adds an initialise/cleanup pair (either may be null) to the ordered table run at start-up
// and, in reverse, at exit. Registrations are made by static initialisers; at most 40 fit.
// Returns the registration object it was given.
void* RegisterRuntimeInitCallback(void* registration, RuntimeCallback initialize, RuntimeCallback cleanup, int order);

// Runs every initialise function, lowest order first (equal orders in no defined sequence).
void RuntimeInitialize();
// Runs every cleanup function from the last table entry to the first.
void RuntimeCleanup();

// Registers from a static initialiser:
//   static RegisterRuntimeInitializeAndCleanup s_Register(Initialize, Cleanup, 0);
class RegisterRuntimeInitializeAndCleanup
{
public:
    RegisterRuntimeInitializeAndCleanup(RuntimeCallback initialize, RuntimeCallback cleanup, int order = 0)
    {
        RegisterRuntimeInitCallback(this, initialize, cleanup, order);
    }
};
