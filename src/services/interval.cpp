// The length of one tick, read from the form's timer.
#include "services/interval.h"

#include "services/main_form.h"

namespace shell {

int32_t Interval() { return MForm->MDXTimer.Interval; }

} // namespace shell
