// zorvex-demo-documents: writes the demo order and the demo selection into the folders of the
// preselected configuration (scripts/render-reports prints the demo templates on them).
#include "DemoOrder.h"

#include "catalog/CatalogSnapshot.h"
#include "catalog/NamedDatabase.h"
#include "config/InstallConfig.h"
#include "core/Error.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace zxf;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const bool chosen = CheckConfiguration(PreselectedConfigChooser());
        DeleteTempFolder(CurrentInstallConfig().TempDir);
        if (!chosen)
            throw Error(QStringLiteral("no configuration is preselected"));
        const auto catalog =
            CatalogSnapshot::load(NamedDatabase::open(NamedDatabaseId::Catalog, CatalogDir(), NamedDatabase::Missing::Fail));
        const QString selection = SaveDemoSelection(*catalog, OrdersDir(), SelectionDir());
        out << SaveDemoOrder(*catalog, OrdersDir()) << '\n' << selection << '\n';
        return 0;
    } catch (const Error &e) {
        err << e.message() << '\n';
        return 1;
    }
}
