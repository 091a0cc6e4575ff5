// UNBUILT: the world high-score submission; until it is built nothing is sent.
#include "records/submit_score.h"

namespace records {

void SubmitScore() {}

} // namespace records
