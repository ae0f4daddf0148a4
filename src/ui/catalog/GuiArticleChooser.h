#pragma once

#include "engine/ArticleChooser.h"

class QWidget;

namespace zxf {

// The program's choice among several article variants of an element: the choice window over
// the variants' rows of "FrnArt.DB" (code and catalog name). The variant on the current row
// when the window closes is taken, confirmed or not.
class TGuiArticleChooser : public ArticleChooser
{
public:
    explicit TGuiArticleChooser(QWidget *parent = nullptr) : m_parent(parent) {}
    int Choose(const QString &caption, const QString &text, std::span<const ArticleVariant> variants) override;

private:
    QWidget *m_parent;
};

// The chooser the order windows put into their fitting context (one for the run).
ArticleChooser *GuiArticleChooser();

} // namespace zxf
