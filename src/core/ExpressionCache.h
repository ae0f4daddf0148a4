#pragma once

#include <QString>
#include <memory>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>

namespace zxf {

class Expression;

// Formula text -> compiled formula, shared by all threads. The engine evaluates the same few
// hundred formulas over and over, so each is parsed once. A text that does not compile is
// remembered with its message and raises it again without being parsed again.
class ExpressionCache
{
public:
    // Beyond this many texts the cache starts afresh, so a stream of one-off formulas cannot
    // grow it without bound.
    static constexpr qsizetype MaxEntries = 4096;

    static ExpressionCache &shared();

    // The compiled form of text; raises zxf::Error when it does not compile.
    std::shared_ptr<const Expression> get(const QString &text);
    qsizetype size() const;
    void clear();

private:
    struct Entry
    {
        std::shared_ptr<const Expression> expression; // null when the text does not compile
        QString error;
    };

    // The standard library's string hash: several times faster than qHash on short texts here,
    // and the lookup is on the engine's hot path.
    struct TextHash
    {
        std::size_t operator()(const QString &text) const noexcept
        {
            return std::hash<std::u16string_view>{}(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), text.size()));
        }
    };

    static Entry compile(const QString &text);
    static std::shared_ptr<const Expression> unpack(const Entry &entry);

    mutable std::shared_mutex m_mutex;
    std::unordered_map<QString, Entry, TextHash> m_entries;
};

} // namespace zxf
