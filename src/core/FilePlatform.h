#pragma once

#include <QtGlobal>

// What files need of the system beyond Qt: one small place per system (FilePlatform.cpp).
namespace zxf::FilePlatform {

// Guards the mapped bytes of a file against another program cutting the file short while they
// are read: a page past the file's new end then reads as zeros instead of ending this program
// (SIGBUS). Returns the guard's number, or -1 when no guard can be set (every place taken, or
// no way on this system): the caller then reads the file instead of mapping it.
int guardMapping(const uchar *begin, qint64 size);
// True when some page of the guarded bytes had to be replaced by zeros.
bool mappingWasCut(int guard);
// Lifts the guard once the bytes are unmapped.
void releaseMapping(int guard);

// What tells whether an open file changed: its size and time of last write, from its handle.
struct FileStamp
{
    bool regular = false;
    qint64 size = -1;
    qint64 modified = 0; // nanoseconds

    bool operator==(const FileStamp &) const = default;
};
FileStamp stampOf(int handle);

// Has the system start putting the written bytes of the range on disk without waiting for
// them, so that a later flush of the whole file finds little left to do.
void startWriteback(int handle, qint64 offset, qint64 length);

} // namespace zxf::FilePlatform
