#pragma once

#include <QList>
#include <QUndoCommand>
#include <functional>
#include <vector>

namespace zxf {

class DocumentListModel;

// The undo commands the order and selection windows share. Each keeps row indexes and values
// only, never pointers to the document's elements.

// The check marks of some rows set to one value; undone to the marks they had.
class SetChecksCommand : public QUndoCommand
{
public:
    SetChecksCommand(DocumentListModel &model, QList<int> rows, bool checked);
    void redo() override;
    void undo() override;

private:
    DocumentListModel &m_model;
    QList<int> m_rows;
    QList<bool> m_before;
    bool m_checked;
};

// A new order of the rows: the element at from[i] goes to row i. The selected row follows its
// element.
class PermuteRowsCommand : public QUndoCommand
{
public:
    PermuteRowsCommand(DocumentListModel &model, std::vector<int> from, const QString &text);
    void redo() override;
    void undo() override;

private:
    DocumentListModel &m_model;
    std::vector<int> m_from;
    std::vector<int> m_back;
};

// A document's header (its properties) before and after a change; notify tells the window.
template <typename Header, typename Content> class ChangeHeaderCommand : public QUndoCommand
{
public:
    ChangeHeaderCommand(Content &content, std::function<void()> notify, Header before, Header after,
                        const QString &text)
        : QUndoCommand(text)
        , m_content(content)
        , m_notify(std::move(notify))
        , m_before(std::move(before))
        , m_after(std::move(after))
    {}
    void redo() override
    {
        m_after.applyTo(m_content);
        m_notify();
    }
    void undo() override
    {
        m_before.applyTo(m_content);
        m_notify();
    }

private:
    Content &m_content;
    std::function<void()> m_notify;
    Header m_before;
    Header m_after;
};

} // namespace zxf
