// Sends the finished game's result to the world high-score page.
#pragma once

namespace records {

// Blocks until the submission has ended; reports its own failures, raises nothing.
void SubmitScore();

} // namespace records
