/*
 * SetUp routes the order dialogs to the fixture's onProperties, onPosition and onFitting members,
 * so a test changes an answer by reassigning one of them before it triggers the action; the
 * defaults return false, that is, cancel. File dialogs go through a runner that records each
 * request in fileDialogs and takes the next answer from fileAnswers. The main window is created
 * only after these hooks are set, and TearDown destroys it before putting back the standard
 * dialogs. writeDemoOrder and writePlainOrder write .zfo370 files into OrdersDir, and openOrder
 * queues such a path and runs the open command.
 */
#pragma once

// What the order window tests share: the demo installation with its catalog loaded, a main
// window, the order dialogs answered by the test, the file dialogs answered from a queue, and
// order files made for the test.

#include "GuiTestSupport.h"

#include "DemoOrder.h"
#include "catalog/CatalogSnapshot.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "engine/Construction.h"
#include "orders/Order.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/FileDialogs.h"
#include "ui/orders/OrderEditDocument.h"
#include "ui/orders/OrderForm.h"
#include "ui/orders/OrderWindowDialogs.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <deque>

namespace zxf::test {

class OrderFormFixture : public ::testing::Test
{
public:
    // Opened first in SetUp and closed last in TearDown.
    DemoInstallation demo;
    std::unique_ptr<TMainForm> mainForm;
    // Every file dialog request in order, including cancelled ones.
    QList<FileDialogRequest> fileDialogs;
    std::deque<QString> fileAnswers; // an empty answer cancels the dialog; '\n' between several files
    // Counts how often the order properties hook ran.
    int propertiesShown = 0;
    // What the order properties dialog does to the order; returns OK or Cancel.
    std::function<bool(TzxfOrder &, bool &)> onProperties = [](TzxfOrder &, bool &) { return false; };
    // Called for a position's properties; returning false cancels, as the default does.
    std::function<bool(TzxfOrder &, TzxfConstruction *)> onPosition = [](TzxfOrder &, TzxfConstruction *) {
        return false;
    };
    std::function<bool(TzxfConstruction *)> onFitting = [](TzxfConstruction *) { return false; };

    void SetUp() override
    {
        demo.open();
        LoadDesktopCatalog();
        RegisterOrderWindow();
        OrderDialogs().orderProperties = [this](QWidget *, TzxfOrder &order, bool &priceChanged) {
            ++propertiesShown;
            // Reset before each call, so the hook sees false unless it sets the flag itself.
            priceChanged = false;
            return onProperties(order, priceChanged);
        };
        OrderDialogs().positionProperties = [this](QWidget *, TzxfOrder &order, TzxfConstruction *position) {
            return onPosition(order, position);
        };
        OrderDialogs().fitting = [this](QWidget *, TzxfConstruction *position) { return onFitting(position); };
        SetFileDialogRunner([this](const FileDialogRequest &request) -> std::optional<FileDialogResult> {
            fileDialogs << request;
            // Running out of queued answers cancels the dialog instead of failing the test.
            if (fileAnswers.empty())
                return std::nullopt;
            const QString answer = fileAnswers.front();
            fileAnswers.pop_front();
            if (answer.isEmpty())
                return std::nullopt;
            // Several files come as one answer joined by newlines, and the request's filter index
            // is returned as the one chosen.
            return FileDialogResult{answer.split(QLatin1Char('\n')), request.filterIndex};
        });
        mainForm = std::make_unique<TMainForm>();
        mainForm->show();
        mainForm->activateWindow();
        // The keyboard tests need the window to be active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(mainForm.get()));
        QDir().mkpath(OrdersDir());
    }

    void TearDown() override
    {
        // Destroyed while the test hooks are still installed, so any dialog raised while its
        // windows close is still answered by the test.
        mainForm.reset();
        OrderDialogs() = OrderWindowDialogs::standard();
        SetFileDialogRunner({});
        demo.close();
    }

    // Valid only after LoadDesktopCatalog has run in SetUp.
    const CatalogSnapshot &catalog() const { return *CatalogSnapshot::current(); }

    // The demo order written into the orders folder under the given number.
    QString writeDemoOrder(const QString &number, const std::function<void(TzxfOrder &)> &change = {})
    {
        auto order = BuildDemoOrder(catalog());
        order->OrderNo = number;
        if (change)
            change(*order);
        const QString file = QDir(OrdersDir()).filePath(number + QStringLiteral(".zfo370"));
        order->WriteFile(file);
        return file;
    }

    // An order of plain rectangles numbered as given.
    QString writePlainOrder(const QString &number, const QStringList &posNos)
    {
        TzxfOrder order;
        order.OrderNo = number;
        for (const QString &posNo : posNos) {
            TzxfConstruction *position = order.AddPosition();
            position->PosNo = posNo;
            position->Name = QStringLiteral("Окно ") + posNo;
            position->Count = 1;
            // Count already includes the new position, so the widths run 610, 620 and so on, and
            // no two positions have the same shape.
            position->SetShape({600 + 10 * int(order.Count()), 900, 0, 0, 0, 0, 0}, 0);
        }
        const QString file = QDir(OrdersDir()).filePath(number + QStringLiteral(".zfo370"));
        order.WriteFile(file);
        return file;
    }

    // Null when there is no active child or it is not an order window, for example after a failed
    // open.
    TOrderForm *activeOrderForm() const { return dynamic_cast<TOrderForm *>(mainForm->activeChild()); }

    TOrderForm *openOrder(const QString &file)
    {
        // The open command's file dialog takes this answer from the queue.
        fileAnswers.push_back(file);
        mainForm->OpenDocuments(TMainForm::OrderFilter);
        return activeOrderForm();
    }

    TOrderForm *newOrder()
    {
        mainForm->NewOrder();
        // The start-up runs queued and posts the properties in turn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return activeOrderForm();
    }

    // Looked up by object name; null if the form has no such child.
    static QTableView *list(QWidget *form) { return form->findChild<QTableView *>(QStringLiteral("ListView")); }
    static QAction *item(QWidget *form, const char *name) { return form->findChild<QAction *>(QLatin1String(name)); }
    static QStringList posNos(const TzxfOrder &order)
    {
        QStringList numbers;
        for (int i = 0; i < order.Count(); ++i)
            numbers << order.Positions(i)->PosNo;
        return numbers;
    }
    // Presses a key in the window's list, as the user does with the list focused.
    static void press(QWidget *form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTableView *view = list(form);
        view->setFocus();
        QTest::keyClick(view, Qt::Key(key), modifiers);
    }
    static void clickRow(QWidget *form, int row, int column = 1)
    {
        QTableView *view = list(form);
        // visualRect is in viewport coordinates, so the click goes to the viewport at the cell's
        // centre.
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static QByteArray fileBytes(const QString &file)
    {
        QFile f(file);
        // An unreadable file and an empty file both give an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace zxf::test
