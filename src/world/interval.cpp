// The length of one tick, read from the form's timer.
#include "world/interval.h"

#include "services/main_form.h"

namespace world {

int32_t Interval() { return shell::MForm->MDXTimer.Interval; }

} // namespace world
