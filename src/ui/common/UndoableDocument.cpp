/*
 * Base of the undoable documents. Saved means the QUndoStack is clean and no converted read
 * happened since. changed is emitted on every stack index or clean change and by markSaved and
 * markUnsavedRead. replaceWith empties the stack, runs the read inside a reset of the list model,
 * then marks the result clean.
 */
#include "ui/common/UndoableDocument.h"

#include "ui/common/DocumentListModel.h"

#include <QUndoStack>

#include <numeric>

namespace zxf {

UndoableDocument::UndoableDocument(QObject *parent)
    : QObject(parent)
    , m_undoStack(new QUndoStack(this))
{
    connect(m_undoStack, &QUndoStack::indexChanged, this, &UndoableDocument::changed);
    connect(m_undoStack, &QUndoStack::cleanChanged, this, &UndoableDocument::changed);
}

UndoableDocument::~UndoableDocument()
{
    // The commands refer to the document and its list: they go first, telling no one.
    m_undoStack->disconnect(this);
    blockSignals(true);
    delete m_undoStack;
}

bool UndoableDocument::isSaved() const { return m_undoStack->isClean() && !m_unsavedRead; }

void UndoableDocument::markSaved()
{
    m_unsavedRead = false;
    m_undoStack->setClean();
    emit changed();
}

void UndoableDocument::markUnsavedRead()
{
    m_unsavedRead = true;
    emit changed();
}

void UndoableDocument::connectList(DocumentListModel *model,
                                   const std::function<void(int row, bool checked)> &setChecked,
                                   const std::function<void(int from, int to)> &move)
{
    connect(model, &DocumentListModel::checkEdited, this, setChecked);
    connect(model, &DocumentListModel::moveRequested, this, move);
}

bool UndoableDocument::replaceWith(DocumentListModel *model, const std::function<bool()> &read)
{
    // The stack is cleared before the read so that no command points at content the read replaces.
    // setClean afterwards makes the fresh content count as saved.
    m_undoStack->clear();
    m_unsavedRead = false;
    bool ok = false;
    model->resetWith([&] { ok = read(); });
    m_undoStack->setClean();
    emit headerChanged();
    emit changed();
    return ok;
}

void UndoableDocument::push(QUndoCommand *command) { m_undoStack->push(command); }

// Example with count 4, from 1, to 3: [0,1,2,3] loses index 1 to give [0,2,3], and inserting 1 at
// index 3 gives [0,2,3,1], so new row 3 holds old row 1.
std::vector<int> UndoableDocument::MovedOrder(int count, int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return {};
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, from);
    return order;
}

} // namespace zxf
