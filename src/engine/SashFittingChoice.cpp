/*
 * Decides whether a sash's fitting choice selects nothing at all.
 */
#include "SashFittingChoice.h"

namespace zxf {

bool SashFittingChoice::IsEmpty() const
{
    return HasNoComplects() && ExtraComplects.isEmpty();
}

} // namespace zxf
