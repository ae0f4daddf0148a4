#include "reports/ReportDataProvider.h"
