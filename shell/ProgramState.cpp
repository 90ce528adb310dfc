/*
 * Owns the single ProgramState; resetting assigns a default-constructed one.
 */
#include "shell/ProgramState.h"

namespace {
ProgramState g_state;
}

ProgramState& state() { return g_state; }
void resetStateForTests() { g_state = ProgramState{}; }
