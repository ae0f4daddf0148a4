/*
 * Keeps one process-wide PriceContext behind a mutex: current returns a copy made under the lock,
 * and setCurrent replaces the whole context, so a reader never sees a half-written one.
 */
#include "catalog/PriceContext.h"

#include <mutex>

namespace zxf {

namespace {

std::mutex &currentMutex()
{
    static std::mutex mutex;
    return mutex;
}

PriceContext &currentContext()
{
    static PriceContext context;
    return context;
}

} // namespace

Money PriceContext::currentRate() const
{
    return Money::fromDouble(GetCurrencyRate(rates(), m_currency));
}

PriceContext PriceContext::current()
{
    std::lock_guard lock(currentMutex());
    return currentContext();
}

void PriceContext::setCurrent(PriceContext context)
{
    std::lock_guard lock(currentMutex());
    currentContext() = std::move(context);
}

} // namespace zxf
