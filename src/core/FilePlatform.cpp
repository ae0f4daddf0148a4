/*
 * Lets reads of mapped file bytes survive another program cutting the file short, by keeping a
 * process-wide SIGBUS handler and a fixed table of 64 guarded address ranges. guardMapping
 * installs the handler on first use, claims a free slot and records a range; on a fault inside a
 * recorded range the handler maps a read-only page of zeros over the faulting page and flags the
 * slot. mappingWasCut reads that flag, and releaseMapping frees the slot after unmapping. A fault
 * outside every range goes to whatever SIGBUS action was there before. The file also reads file
 * stamps with fstat and, on Linux, starts early writeback; on other systems each call does nothing
 * or reports failure.
 */
#include "core/FilePlatform.h"

#ifdef Q_OS_UNIX

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zxf::FilePlatform {

namespace {

// Guarded ranges, read by the signal handler: lock-free atomics only.
struct Slot
{
    // The slot is claimed with an atomic exchange, so two threads never get the same one. A begin
    // of 0 tells the handler the slot guards nothing.
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};
// An atomic that is not lock-free could take a lock inside the signal handler while the
// interrupted thread holds it.
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

std::array<Slot, 64> slots;
struct sigaction previousAction;
std::uintptr_t pageSize = 4096;

// Maps a page of zeros over the page of a guarded range that the address lies in.
bool coverWithZeros(const void *address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (Slot &slot : slots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= slot.end.load(std::memory_order_acquire))
            continue;
        // pageSize is a power of two, so masking rounds down to the page start: with 4096, address
        // 0x12345 gives 0x12000. MAP_FIXED replaces just that one page of the mapping.
        void *page = reinterpret_cast<void *>(at & ~(pageSize - 1));
        if (mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            return false;
        slot.cut.store(true, std::memory_order_release);
        return true;
    }
    return false;
}

// errno is saved because mmap in the handler may change it under the interrupted code.
void onBusError(int signal, siginfo_t *info, void *context)
{
    const int savedErrno = errno;
    const bool covered = coverWithZeros(info->si_addr);
    errno = savedErrno;
    if (covered)
        return; // the read that faulted is done again and finds the zeros
    // Chains to the previous action in the form it was installed with: three-argument when
    // SA_SIGINFO was set, otherwise one-argument.
    if (previousAction.sa_flags & SA_SIGINFO) {
        previousAction.sa_sigaction(signal, info, context);
    } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
    } else {
        // Nobody else handles it: end as without this handler (the signal is delivered
        // again once this handler returns).
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
        raise(signal);
    }
}

bool installHandler()
{
    // The static is initialised once and thread-safely. The page size is set before the handler
    // exists, so the handler never sees the 4096 placeholder replaced midway.
    static const bool installed = [] {
        pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
        if (sigaction(SIGBUS, nullptr, &previousAction) != 0)
            return false;
        struct sigaction action = {};
        action.sa_sigaction = onBusError;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO;
        return sigaction(SIGBUS, &action, nullptr) == 0;
    }();
    return installed;
}

} // namespace

int guardMapping(const uchar *begin, qint64 size)
{
    if (!installHandler())
        return -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot &slot = slots[i];
        if (slot.taken.exchange(true, std::memory_order_acq_rel))
            continue;
        slot.cut.store(false, std::memory_order_relaxed);
        // End is stored before begin, and the handler loads begin first. Once it sees the new
        // begin, release/acquire ordering makes the new end visible too.
        slot.end.store(reinterpret_cast<std::uintptr_t>(begin) + std::uintptr_t(size), std::memory_order_release);
        slot.begin.store(reinterpret_cast<std::uintptr_t>(begin), std::memory_order_release);
        return int(i);
    }
    return -1;
}

bool mappingWasCut(int guard)
{
    // guard must be a number returned by guardMapping and not yet released.
    return slots[std::size_t(guard)].cut.load(std::memory_order_acquire);
}

void releaseMapping(int guard)
{
    Slot &slot = slots[std::size_t(guard)];
    // Begin is cleared first, so the handler stops matching the range before the slot can be
    // claimed again.
    slot.begin.store(0, std::memory_order_release);
    slot.end.store(0, std::memory_order_release);
    slot.taken.store(false, std::memory_order_release);
}

FileStamp stampOf(int handle)
{
    struct stat status = {};
    if (fstat(handle, &status) != 0)
        return {};
    // The modification time is joined into nanoseconds: 2 s and 5 ns give 2000000005. When fstat
    // fails, the default stamp (not regular, size -1) is returned.
    return {S_ISREG(status.st_mode), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

void startWriteback(int handle, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    // SYNC_FILE_RANGE_WRITE only starts writing the dirty pages and does not wait; the result is
    // ignored.
    sync_file_range(handle, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(handle) Q_UNUSED(offset) Q_UNUSED(length)
#endif
}

} // namespace zxf::FilePlatform

#else

// Elsewhere files are read, not mapped, and written without early writeback, until this has
// its own form there.
namespace zxf::FilePlatform {

// Returning -1 makes the caller read the file instead of mapping it.
int guardMapping(const uchar *, qint64)
{
    return -1;
}

bool mappingWasCut(int)
{
    return false;
}

void releaseMapping(int) {}

FileStamp stampOf(int)
{
    return {};
}

void startWriteback(int, qint64, qint64) {}

} // namespace zxf::FilePlatform

#endif
