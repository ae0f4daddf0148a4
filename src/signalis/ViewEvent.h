#pragma once

#include "signalis/ISignalis.h"
#include "signalis/NotifyEnums.h"

namespace zxf {

// Tells the service that the user has seen the news, the personal messages or the update
// offer: the instance's current request record is posted with that event to the default
// endpoint, on a worker thread and without a handler; afterwards the current record carries
// no event. Nothing happens while there is no current request record. A failed post is not
// reported (the instance logs it when logging is on).
void PostViewEvent(ISignalis &signalis, TTypeOfRequestEvent event);

} // namespace zxf
