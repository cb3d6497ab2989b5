// Outside Windows there is no host automation object: the default link is the one that
// connects to nothing.
#include "frame/seams.h"

HostLink& DefaultHostLink() { return NoHostLink(); }
