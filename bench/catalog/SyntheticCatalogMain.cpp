// zxf-synthetic-catalog FILE: writes the large synthetic catalog into a new catalog file.
#include "SyntheticCatalog.h"

#include "core/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The argument list includes the program name, so exactly one FILE must follow; a wrong count
    // exits with 2, and a failed write exits with 1.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zxf-synthetic-catalog FILE\n");
        return 2;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        // Default sizes, the same ones the catalog benchmark generates, so its probe codes exist
        // in this file.
        SyntheticCatalog(SyntheticCatalog::Sizes()).write(args.at(1));
        std::printf("%s written in %.1f s\n", qPrintable(args.at(1)), timer.elapsed() / 1000.0);
    } catch (const zxf::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
