// The player's start-up registers the program's classes through this; the script-host
// benchmarks, which link the player through the script bindings, register their own classes.
#include "Player/PlayerStartup.h"

void RegisterAllClasses()
{
}
