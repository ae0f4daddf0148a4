/*
 * Posts a copy of the current request record carrying the event, then stores that copy back as
 * current with the event cleared.
 */
#include "signalis/ViewEvent.h"

#include "signalis/DtoJson.h"

namespace zxf {

void PostViewEvent(ISignalis &signalis, TTypeOfRequestEvent event)
{
    const std::shared_ptr<const TRequestDTO> current = signalis.GetRequestDTO();
    if (!current)
        return;
    TRequestDTO request = *current;
    request.current_event = event;
    // The text is written while the event is set, so only the posted copy carries it.
    signalis.ExecutePostAsync_AppDTO(QString(), WriteRequestForm(request), {0, 0}, nullptr);
    request.current_event = TTypeOfRequestEvent::teNone;
    signalis.SetRequestDTO(std::make_shared<const TRequestDTO>(std::move(request)));
}

} // namespace zxf
