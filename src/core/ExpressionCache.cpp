/*
 * Keeps one compiled Expression per formula text for the whole process. A reader-writer mutex lets
 * lookups run in parallel, while insertions exclude each other. A text that fails to compile is
 * stored as its error message, and unpack turns either kind of entry back into the Expression or
 * into the same Error.
 */
#include "core/ExpressionCache.h"

#include "core/Error.h"
#include "core/Expression.h"

#include <mutex>

namespace zxf {

ExpressionCache &ExpressionCache::shared()
{
    static ExpressionCache cache;
    return cache;
}

std::shared_ptr<const Expression> ExpressionCache::get(const QString &text)
{
    {
        const std::shared_lock lock(m_mutex);
        const auto found = m_entries.find(text);
        if (found != m_entries.end())
            return unpack(found->second);
    }
    // Compiled outside the lock; two threads meeting the same new text both compile it and
    // the first one stored wins, which is harmless.
    Entry entry = compile(text);
    {
        const std::unique_lock lock(m_mutex);
        // Another thread may have stored this text after the shared lock was released; that stored
        // entry is returned instead, so every caller receives one and the same Expression.
        const auto [found, inserted] = m_entries.try_emplace(text, entry);
        if (!inserted)
            return unpack(found->second);
        // With MaxEntries at 4096, inserting the 4097th text empties the map and keeps only that
        // text.
        if (m_entries.size() > MaxEntries) {
            m_entries.clear();
            m_entries.try_emplace(text, entry);
        }
    }
    return unpack(entry);
}

qsizetype ExpressionCache::size() const
{
    const std::shared_lock lock(m_mutex);
    return static_cast<qsizetype>(m_entries.size());
}

void ExpressionCache::clear()
{
    const std::unique_lock lock(m_mutex);
    m_entries.clear();
}

ExpressionCache::Entry ExpressionCache::compile(const QString &text)
{
    try {
        return Entry{std::make_shared<const Expression>(text), QString()};
    } catch (const Error &error) {
        // Only Error is caught; its message already carries the formula frame from the parser.
        return Entry{nullptr, error.message()};
    }
}

std::shared_ptr<const Expression> ExpressionCache::unpack(const Entry &entry)
{
    if (!entry.expression)
        throw Error(entry.error);
    return entry.expression;
}

} // namespace zxf
