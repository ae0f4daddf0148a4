#pragma once

namespace zxf {

// The wait cursor of long operations. One cursor is remembered: a second call before
// RestoreCursor overwrites it (no nesting), as the program has always done.
void SetHourglass();
void SetSQLWaitCursor();
void RestoreCursor();

// The hourglass for one block, restored also when an error leaves it.
class HourglassCursor
{
public:
    HourglassCursor() { SetHourglass(); }
    ~HourglassCursor() { RestoreCursor(); }
    HourglassCursor(const HourglassCursor &) = delete;
    HourglassCursor &operator=(const HourglassCursor &) = delete;
};

} // namespace zxf
