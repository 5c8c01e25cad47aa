// The keyboard dispatcher: every key reaches its command, with the one-key menus and prompts.
#pragma once

namespace vantro {

struct Program;

// Takes at most one key (a queued key in PendingInput first) and runs its command.
void KeyboardDispatch(Program& p);

}  // namespace vantro
