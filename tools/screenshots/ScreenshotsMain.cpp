// Renders every window and dialog of the desktop program to PNG, filled from the demo
// installation, without a display: zorvex-screenshots DIR. Modal dialogs are run through
// their real Execute and grabbed once they are up, so what is drawn is what a clerk sees.

#include "DemoInstallation.h"
#include "DemoOrder.h"
#include "DemoRegistry.h"
#include "NewsWindowShots.h"

#include "config/Setup.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "ui/common/BtnDlg2.h"
#include "ui/common/MessageBoxes.h"
#include "ui/config/FirmInfoDlg.h"
#include "ui/shell/AboutDlg.h"
#include "ui/shell/ConfigListDlg.h"
#include "ui/shell/DesktopApplication.h"
#include "ui/shell/FTPSetupDlg.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/OptionsDlg.h"
#include "ui/shell/PresentationQRTDlg.h"
#include "ui/shell/SplashForm.h"
#include "ui/catalog/CatalogDlg.h"
#include "ui/catalog/CurrencyDlg.h"
#include "ui/catalog/GuiArticleChooser.h"
#include "ui/catalog/PriceGroupDlg.h"
#include "catalog/CatalogSnapshot.h"
#include "catalog/DM.h"
#include "engine/ArticleSelector.h"
#include "engine/Construction.h"
#include "catalog/CurrencyRates.h"
#include "catalog/PriceContext.h"
#include "config/InstallConfig.h"
#include "orders/Order.h"
#include "ui/common/DesktopFitting.h"
#include "ui/orders/ChangeFurnDlg.h"
#include "ui/orders/OrderForm.h"
#include "ui/orders/OrderPropDlg.h"
#include "ui/orders/SelectArticleDlg.h"
#include "ui/orders/SelectComplectDlg.h"
#include "ui/orders/SetFurnDlg.h"
#include "ui/orders/SimplePosPropDlg.h"
#include "ui/exports/WMExpTBMDlg.h"
#include "ui/exports/WMExpVBHDlg.h"
#include "ui/registry/OrderListForm.h"
#include "ui/reports/ReportDesignDlg.h"
#include "ui/reports/ReportListDlg.h"
#include "ui/reports/TemplateEdit.h"
#include "ui/catalog/CatalogReportData.h"
#include "reports/ReportTemplate.h"
#include "ui/reports/ReportPreviewDialog.h"
#include "ui/selections/OrderSelectionForm.h"
#include "ui/selections/SelectionPropDlg.h"
#include "reports/DM_Report.h"
#include "reports/ReportTemplateReader.h"
#include "orders/OrderRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QTimer>

namespace {

// Output folder, set once in main before any shot is taken.
QDir g_out;
// Every file written, in order; main prints this list to stdout only after all shots succeed.
QStringList g_written;

// Saves the widget's current rendering as <name>.png in g_out. A failed write throws, and main
// then ends the run with exit code 1.
void save(QWidget *widget, const QString &name)
{
    // Polishing first applies style and palette to a widget that may never have been shown, such
    // as a menu that is grabbed without dropping down.
    widget->ensurePolished();
    const QString file = g_out.filePath(name + QStringLiteral(".png"));
    if (!widget->grab().save(file))
        throw zxf::Error(QStringLiteral("Не удалось записать %1").arg(file));
    g_written << file;
}

// One picture of an open dialog: its file name and what to change in the dialog before.
struct Shot
{
    QString name;
    // May be empty; the dialog is then grabbed as it opened.
    std::function<void(QWidget *)> prepare;
};

// Runs `show` (which opens a modal dialog and waits for it) and grabs the dialog once it is up,
// once per shot, then closes it.
void grabModal(const QList<Shot> &shots, const std::function<void()> &show)
{
    // The inner timer sets this while show() is still blocked inside the dialog's event loop, so
    // its reference to this local stays valid.
    bool grabbed = false;
    // The timer has to be started before show(), because show() returns only when the dialog
    // closes. It fires from inside the dialog's modal loop.
    auto *poll = new QTimer;
    // Polls every 20 ms; a visible active modal widget means the dialog is up. The shot list is
    // copied into the lambdas.
    QObject::connect(poll, &QTimer::timeout, poll, [&grabbed, poll, shots] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        // The 50 ms delay lets the dialog finish its first layout and paint. The single shot's
        // context is the dialog, so if the dialog goes away first the callback is dropped and
        // grabbed stays false.
        QTimer::singleShot(50, modal, [&grabbed, modal, shots] {
            for (const Shot &shot : shots) {
                if (shot.prepare) {
                    // prepare switches a page or moves a scroll bar; processing events lets the
                    // change repaint before the grab.
                    shot.prepare(modal);
                    QApplication::processEvents();
                }
                save(modal, shot.name);
            }
            grabbed = true;
            // Rejecting a QDialog ends its exec loop, which is what lets show() return; any other
            // modal widget is closed.
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
    });
    poll->start(20);
    show();
    // Deleting the timer stops polling in case show() returned without any modal widget appearing.
    delete poll;
    // If show() came back before the grab (the dialog never became the active modal widget, or
    // closed by itself), the run fails, naming the first shot.
    if (!grabbed)
        throw zxf::Error(QStringLiteral("Окно %1 не появилось").arg(shots.first().name));
}

void grabModal(const QString &name, const std::function<void()> &show)
{
    // A single shot with no preparation.
    grabModal(QList<Shot>{{name, {}}}, show);
}

// A shot of each page of the dialog's tab widget `tabs`, named <name>-<n>.
QList<Shot> pageShots(const QString &name, const char *tabs, int pages)
{
    // Shots are numbered from 1: "TOrderPropDlg" with 4 pages gives TOrderPropDlg-1 to -4, each
    // selecting tab index page. If no tab widget has the name tabs, the pages are not switched and
    // every shot shows the same page.
    QList<Shot> shots;
    for (int page = 0; page < pages; ++page)
        shots.append({QStringLiteral("%1-%2").arg(name).arg(page + 1), [tabs, page](QWidget *dialog) {
                          if (auto *widget = dialog->findChild<QTabWidget *>(QLatin1String(tabs)))
                              widget->setCurrentIndex(page);
                      }});
    return shots;
}

// The order windows on the demo order: the order window with each position selected, the
// order's and the positions' dialogs, the fitting dialog of the stulp pair with its pages and
// the dialogs it opens.
void grabOrderWindows(const QString &orderFile)
{
    zxf::RegisterOrderWindow();
    zxf::TMainForm main;
    main.resize(1280, 820);
    main.show();
    // The form is parented to main and is destroyed with it. The order must load before the form
    // is added, or the run fails.
    auto *form = new zxf::TOrderForm(&main);
    if (!form->LoadOrder(orderFile))
        throw zxf::Error(QStringLiteral("Демо-заказ не открылся: %1").arg(orderFile));
    main.addChild(form);
    // Maximizing the active subwindow makes the order fill the MDI area in every shot.
    if (auto *window = main.mdiArea()->activeSubWindow())
        window->showMaximized();
    auto *list = form->findChild<QTableView *>(QStringLiteral("ListView"));
    // Without a table named ListView, rows is 0 and no order-window shot is taken, with no error.
    const int rows = list ? list->model()->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        list->selectRow(row);
        QApplication::processEvents();
        // Row 0 is saved as TOrderForm and later rows by their 1-based number: row 1 gives
        // TOrderForm-2.
        save(&main, row == 0 ? QStringLiteral("TOrderForm") : QStringLiteral("TOrderForm-%1").arg(row + 1));
    }

    // A reference into the form's order. The dialogs below work on it in place, and it lives until
    // main is closed at the end.
    zxf::TzxfOrder &order = form->order();
    // Four pages of the tab widget PC. grabModal always rejects the dialog, and the changed flag
    // is never read.
    grabModal(pageShots(QStringLiteral("TOrderPropDlg"), "PC", 4), [&order] {
        bool changed = false;
        zxf::TOrderPropDlg().Execute(order, changed);
    });
    {
        // A new position built on the order and handed to the position dialog; it exists only in
        // this block.
        zxf::TzxfConstruction fresh(&order);
        QList<Shot> figures;
        // One shot per value of the FigScroll scroll bar, 0, 2, 4 and 7. Each file is named by
        // that value, not by a running count.
        for (int figure : {0, 2, 4, 7})
            figures.append({QStringLiteral("TSimplePosPropDlg-%1").arg(figure), [figure](QWidget *dialog) {
                                if (auto *scroll = dialog->findChild<QScrollBar *>(QStringLiteral("FigScroll")))
                                    scroll->setValue(figure);
                            }});
        grabModal(figures, [&order, &fresh] { zxf::TSimplePosPropDlg().Execute(order, &fresh); });
    }
    // The last position with two sashes is kept. With none, the fitting dialog and its four page
    // shots are skipped, with no error.
    zxf::TzxfConstruction *stulpPair = nullptr;
    for (int i = 0; i < order.Count(); ++i)
        if (order.Positions(i)->HasTwoSashes())
            stulpPair = order.Positions(i);
    if (stulpPair)
        grabModal(pageShots(QStringLiteral("TSetFurnDlg"), "PC", 4), [stulpPair] { zxf::TSetFurnDlg().Execute(stulpPair); });
    grabModal(QStringLiteral("TSelectComplectDlg"), [] {
        zxf::TSelectComplectDlg().Execute(*zxf::DM()->T_FrnComp, QStringLiteral("ID"), QString(), 0, 0, {},
                                          {QStringLiteral("Name")});
    });
    grabModal(QStringLiteral("TSelectArticleDlg"), [] {
        zxf::TSelectArticleDlg().Execute(*zxf::DM()->T_Catalog, QStringLiteral("ID"), QString(), 0, 0, {},
                                          {QStringLiteral("ID"), QStringLiteral("Name")}, QString(),
                                          QStringLiteral("ID"));
    });
    grabModal(QStringLiteral("TChangeFurnDlg"), [] {
        zxf::TChangeFurnDlg().Execute(QStringLiteral("AX-SHT-M"), 4, QStringLiteral("Отрезать по месту"), 630, 1);
    });
    // The report list on the demo order, and the demo order form in its preview, whole page.
    grabModal(QStringLiteral("TReportListDlg"), [&order] { zxf::TReportListDlg().Execute(order); });
    {
        // Report data is prepared from the order before the preview is built. It is released only
        // after the preview is hidden.
        zxf::TDM_Report data;
        data.PrepareReportData(order);
        // The template is order.xml in the report folder.
        const auto orderForm = zxf::ReportTemplateReader::readFile(QDir(zxf::ReportDir()).filePath(QStringLiteral("order.xml")));
        zxf::ReportPreviewDialog preview;
        preview.resize(900, 760);
        // If prepare fails, neither preview shot is written and no error is raised.
        if (preview.prepare(orderForm, &data)) {
            // The same preview is grabbed at two zoom modes; processing events between them lets
            // it lay out again.
            preview.setZoom(zxf::ReportPreviewDialog::ZoomMode::WholePage);
            QApplication::processEvents();
            save(&preview, QStringLiteral("ReportPreviewDialog"));
            preview.setZoom(zxf::ReportPreviewDialog::ZoomMode::FitWidth);
            QApplication::processEvents();
            save(&preview, QStringLiteral("ReportPreviewDialog-width"));
        }
        preview.hide();
        data.ReleaseReportData();
    }
    // The distributor export dialogs over the demo order, with the settings proposed the first time.
    grabModal(QStringLiteral("TWMExpTBMDlg"), [&order] { zxf::TWMExpTBMDlg().Execute(&order); });
    grabModal(QStringLiteral("TWMExpVorneDlg"), [&order] { zxf::TWMExpVorneDlg().Execute(&order); });
    grabModal(QStringLiteral("TWMExpVBHDlg"), [&order] { zxf::TWMExpVBHDlg().Execute(&order); });
    // Closes the MDI children while main and the order still exist.
    main.CloseAll();
}

// The registry window over a demo registry of a few dozen orders: the list, the details of
// the current order.
void grabRegistryWindow()
{
    // The registry uses the database behind the data module's order list and the configured
    // folders. It is filled with the default 36 demo orders.
    zxf::OrderRegistry registry(zxf::DM()->T_OrderList->database(), zxf::OrderRegistry::Folders::FromConfig());
    zxf::FillDemoRegistry(registry, zxf::OrdersDir());
    zxf::TMainForm main;
    main.resize(1280, 820);
    main.show();
    auto *form = new zxf::TOrderListForm(&main);
    main.addChild(form);
    if (auto *window = main.mdiArea()->activeSubWindow())
        window->showMaximized();
    QApplication::processEvents();
    save(&main, QStringLiteral("TOrderListForm"));
    if (auto *pages = form->findChild<QTabWidget *>(QStringLiteral("PageControl"))) {
        // Selects row 3 (the fourth order), column 1, then switches PageControl to its second
        // page. Without PageControl only the list shot is taken.
        form->grid()->setCurrentIndex(form->grid()->model()->index(3, 1));
        pages->setCurrentIndex(1);
        QApplication::processEvents();
        save(&main, QStringLiteral("TOrderListForm-2"));
    }
    main.CloseAll();
}

// The selection window on the demo selection (all positions of the demo order, the door left
// unchecked) and its properties dialog with both pages.
void grabSelectionWindows()
{
    zxf::RegisterSelectionWindow();
    // The demo selection is written to the selection folder and loaded back from the returned
    // path; a failed load throws.
    const QString file =
        zxf::SaveDemoSelection(*zxf::CatalogSnapshot::current(), zxf::OrdersDir(), zxf::SelectionDir());
    zxf::TMainForm main;
    main.resize(1280, 820);
    main.show();
    auto *form = new zxf::TOrderSelectionForm(&main);
    if (!form->LoadSelection(file))
        throw zxf::Error(QStringLiteral("Демо-выборка не открылась: %1").arg(file));
    main.addChild(form);
    if (auto *window = main.mdiArea()->activeSubWindow())
        window->showMaximized();
    QApplication::processEvents();
    save(&main, QStringLiteral("TOrderSelectionForm"));
    // Both pages of the tab widget PC in the properties dialog of the loaded selection.
    grabModal(pageShots(QStringLiteral("TSelectionPropDlg"), "PC", 2),
              [form] { zxf::TSelectionPropDlg().Execute(form->selection()); });
    main.CloseAll();
}

// The template editor of developer mode on the demo order form, as loaded and with a broken line,
// and the catalog print laid out by its template in the preview.
void grabReportWindows()
{
    {
        zxf::TReportDesignDlg editor;
        editor.resize(1200, 760);
        editor.show();
        editor.loadFromFile(QDir(zxf::ReportDir()).filePath(QStringLiteral("order.xml")));
        QApplication::processEvents();
        save(&editor, QStringLiteral("TReportDesignDlg"));
        if (auto *text = editor.findChild<zxf::TTemplateEdit *>(QStringLiteral("TemplateEdit"))) {
            // Inserts an unknown tag at the start of block 9 (0-based, so the tenth line) and
            // refreshes the preview, so the second shot shows the broken template.
            QTextCursor cursor(text->document()->findBlockByLineNumber(9));
            cursor.insertText(QStringLiteral("<tekst/>"));
            editor.refreshPreview();
            QApplication::processEvents();
            save(&editor, QStringLiteral("TReportDesignDlg-error"));
            // The document is marked unmodified again after the deliberate edit, before the editor
            // is hidden.
            text->document()->setModified(false);
        }
        editor.hide();
    }
    {
        // Catalog data from the catalog table, laid out by the catalog template. As with the order
        // preview, a failed prepare skips the shot without an error.
        zxf::CatalogReportData data(*zxf::DM()->T_Catalog);
        const auto catalogPrint = zxf::ReportTemplateReader::readFile(zxf::CatalogTemplateFile());
        zxf::ReportPreviewDialog preview;
        preview.resize(1100, 750);
        if (preview.prepare(catalogPrint, &data)) {
            QApplication::processEvents();
            save(&preview, QStringLiteral("ReportPreviewDialog-catalog"));
        }
        preview.hide();
    }
}

void grabMainWindow()
{
    zxf::TMainForm form;
    form.resize(1024, 700);
    form.show();
    QApplication::processEvents();
    save(&form, QStringLiteral("TMainForm"));
    // Each menu of the menu bar on its own, as it drops down.
    for (QAction *action : form.menuBar()->actions()) {
        QMenu *menu = action->menu();
        if (!menu)
            continue;
        menu->adjustSize();
        save(menu, QStringLiteral("TMainForm-") + menu->objectName());
    }
}

void grabAll()
{
    {
        // The splash lives only in this block, with a fixed status text and 40 percent progress.
        zxf::TSplashForm splash;
        splash.setStatus(QStringLiteral("Загрузка системы..."));
        splash.setProgress(40);
        splash.show();
        QApplication::processEvents();
        save(&splash, QStringLiteral("TSplashForm"));
    }
    grabModal(QStringLiteral("TConfigListDlg"), [] {
        zxf::TConfigListDlg dialog;
        // Two configuration names, with index 0 preselected.
        dialog.setConfigurations({QStringLiteral("Demo"), QStringLiteral("Сервер цеха")}, 0);
        dialog.exec();
    });
    grabMainWindow();
    grabModal(QStringLiteral("TOptionsDlg"), [] { zxf::TOptionsDlg().Execute(); });
    grabModal(QStringLiteral("TFTPSetupDlg"), [] { zxf::TFTPSetupDlg().Execute(); });
    grabModal(QStringLiteral("TAboutDlg"), [] { zxf::TAboutDlg().exec(); });
    grabModal(QStringLiteral("TPresentationQRTDlg"), [] { zxf::TPresentationQRTDlg().exec(); });
    grabModal(QStringLiteral("TFirmInfoDlg"), [] { zxf::ShowFirmDialog(); });
    grabModal(QStringLiteral("TBtnDlg2"), [] {
        zxf::TBtnDlg2(QStringLiteral("Заказ изменен. Сохранить изменения перед закрытием?"), QStringLiteral("Сохранить"),
                      QStringLiteral("Не сохранять"), QStringLiteral("Zorvex ФУРНИТУРА"))
            .Execute();
    });
    grabModal(QStringLiteral("MessageBox-Warning"),
              [] { zxf::ShowWarning(QStringLiteral("Пропишите корректно адрес электронной почты!")); });
    grabModal(QStringLiteral("MessageBox-Error"), [] {
        zxf::ShowError(QStringLiteral("Ошибка открытия файла [Catalog.DB]\r\n(нет такой таблицы)"));
    });
    {
        // The catalog window takes its size from the main window.
        zxf::TMainForm form;
        form.resize(1280, 900);
        form.show();
        grabModal(QStringLiteral("TCatalogDlg"), [] { zxf::TCatalogDlg(nullptr).exec(); });
    }
    grabModal(QStringLiteral("TPriceGroupDlg"), [] { zxf::TPriceGroupDlg().exec(); });
    grabModal(QStringLiteral("TCurrencyDlg"), [] {
        zxf::TCurrencyDlg dialog;
        dialog.setWindowTitle(QStringLiteral("Курсы валют на 14.12.2026"));
        dialog.exec();
    });
    // The order windows compute and price on the demo catalog in roubles.
    zxf::LoadDesktopCatalog();
    zxf::CurrencyRates rates;
    // Rates are read from the current catalog snapshot into a local, then copied into the price
    // context together with currency id 1.
    zxf::LoadCurrencyRates(*zxf::CatalogSnapshot::current(), rates);
    zxf::PriceContext::setCurrent(zxf::PriceContext(1, rates));
    grabRegistryWindow();
    grabReportWindows();
    grabSelectionWindows();
    // The demo order is saved to the orders folder, and its file path opens the order window.
    grabOrderWindows(zxf::SaveDemoOrder(*zxf::CatalogSnapshot::current(), zxf::OrdersDir()));

    grabModal(QStringLiteral("TDBLookup2Dlg"), [] {
        // The choice the engine offers for the demo handle: three colours of one element.
        const auto snapshot = zxf::CatalogSnapshot::load(zxf::DM()->T_FrnArt->database());
        std::vector<zxf::ArticleVariant> variants;
        for (const auto &row : snapshot->articlesOfElement(QStringLiteral("AX-RUCHKA")))
            variants.push_back({&row, snapshot.get()});
        zxf::TGuiArticleChooser().Choose(zxf::ArticleSelector::ChoiceCaption(), zxf::ArticleSelector::ChoiceText(),
                                         variants);
    });
    // The news shots reuse save. The lambda selects the two-argument grabModal overload, which a
    // plain function name could not pass.
    GrabNewsWindows(save, [](const QString &name, const std::function<void()> &show) { grabModal(name, show); });
}

} // namespace

int main(int argc, char **argv)
{
    // Declared first so it is destroyed last, after the application and the demo installation.
    zxf::OffscreenPrivateRun run;
    zxf::TDesktopApplication app(argc, argv);
    zxf::InitDesktopEnvironment();
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // Exactly one argument, the output folder, is accepted; anything else exits with code 2.
    if (args.size() != 2) {
        err << "usage: zorvex-screenshots DIR" << Qt::endl;
        return 2;
    }
    g_out = QDir(args.at(1));
    // mkpath(".") creates the folder with its parents, and succeeds if it already exists.
    if (!g_out.mkpath(QStringLiteral("."))) {
        err << "cannot create " << args.at(1) << Qt::endl;
        return 1;
    }
    // Any zxf::Error from opening the demo or from a shot ends the run with code 1 and no file
    // list. Files already written stay in the folder.
    try {
        zxf::DemoInstallation demo;
        demo.open();
        grabAll();
        demo.close();
    } catch (const zxf::Error &e) {
        err << e.message() << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    // Paths are printed one per line, in the order they were written, only after every shot
    // succeeded.
    for (const QString &file : std::as_const(g_written))
        out << file << Qt::endl;
    return 0;
}
