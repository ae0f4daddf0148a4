#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TCatalogDlg;
}

namespace zxf {

// "Справочник комплектующих": the articles of the catalog edited in place, with the currency
// and price group of the current article chosen from drop-down lists, and a printed list of
// the whole catalog. Rows are neither added nor deleted here. Every activation lays the window
// out over the main window again (see fitToMainWindow).
// The catalog print's template in the report folder.
QString CatalogTemplateFile();

class TCatalogDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TCatalogDlg(QWidget *parent = nullptr);
    ~TCatalogDlg() override;

    // Screen position 50, 50 and the main window's client size less 100 in each direction.
    void fitToMainWindow();
    // Catalogs of more rows print as the plain streamed list (see PreviewCatalogReport): the
    // report engine holds every laid-out page in memory.
    static constexpr int LargestTemplateCatalog = 20000;

    // The preview of the printed catalog (print, PDF, text exports): the report template
    // "catalog.xml" of the report folder on the rows as the grid shows them; the plain list
    // when the folder has no such template or the catalog is larger than
    // LargestTemplateCatalog.
    void PrintButClick();

protected:
    bool event(QEvent *event) override;

private:
    void setupGrid();

    std::unique_ptr<Ui::TCatalogDlg> m_ui;
};

} // namespace zxf
