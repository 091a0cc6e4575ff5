#pragma once

namespace records {

// Sends the last result to the world high-score page of the web service: asks for its version,
// then sends the coded result. An unreachable service is reported in a message box; nothing
// else reaches the player, and no error leaves it.
void SubmitScore();

} // namespace records
