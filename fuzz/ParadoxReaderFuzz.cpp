// Feeds arbitrary bytes to the Paradox table reader as a table file. Besides crashes and memory
// errors, the fuzzer's time limit catches a table that keeps the reader or pxlib busy: whatever
// the layout check lets through must be read in a time bounded by the file's size.

#include "catalog/ParadoxReader.h"
#include "core/Error.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0; // a stream over no bytes cannot be made
    zxf::SourceFile source;
    source.file.reset(fmemopen(const_cast<std::uint8_t *>(data), size, "rb"));
    source.size = qint64(size);
    try {
        zxf::ParadoxReader reader(QStringLiteral("FUZZ.DB"), std::move(source));
        zxf::SourceRow row;
        while (reader.next(row)) {
        }
    } catch (const zxf::Error &) {
    }
    return 0;
}
