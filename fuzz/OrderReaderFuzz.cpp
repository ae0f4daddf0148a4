// Feeds arbitrary bytes to the order and selection file readers. Besides crashes, leaks and
// memory errors it checks that whatever the readers accept is written back in a form that
// reads back to the very same file.

#include "orders/Order.h"
#include "orders/OrderSelection.h"
#include "orders/VersionPolicy.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

template <class Model>
void checkRoundTrip(const QByteArray &input)
{
    zxf::FixedVersionPolicy convert(true);
    Model first;
    if (!first.LoadFromBytes(input, convert).ok())
        return;
    const QByteArray written = first.SaveToBytes();
    Model second;
    const zxf::FileLoadResult reread = second.LoadFromBytes(written, convert);
    if (!reread.ok()) {
        std::fprintf(stderr, "written file does not read back: %s\n", reread.message.toUtf8().constData());
        std::abort();
    }
    if (second.SaveToBytes() != written) {
        std::fprintf(stderr, "written file reads back different\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    checkRoundTrip<zxf::TzxfOrder>(input);
    checkRoundTrip<zxf::TzxfOrderSelection>(input);
    return 0;
}
