#include "ui/common/PageKeys.h"

#include <QShortcut>
#include <QTabWidget>

namespace zxf {

namespace {

// The next page that can be shown, `step` 1 forwards and -1 backwards, round the end.
void turnPage(QTabWidget *pages, int step)
{
    const int count = pages->count();
    for (int i = 1; i < count; ++i) {
        const int page = ((pages->currentIndex() + step * i) % count + count) % count;
        if (pages->isTabEnabled(page) && pages->isTabVisible(page)) {
            pages->setCurrentIndex(page);
            return;
        }
    }
}

} // namespace

void AddPageKeys(QTabWidget *pages)
{
    for (const auto &[keys, step] : {std::pair{QKeySequence::NextChild, 1}, std::pair{QKeySequence::PreviousChild, -1}}) {
        auto *shortcut = new QShortcut(keys, pages);
        QObject::connect(shortcut, &QShortcut::activated, pages, [pages, step = step] { turnPage(pages, step); });
    }
}

} // namespace zxf
