#pragma once

#include <QIODevice>

namespace zxf::test {

// Stands between a writer and its real device and fails on demand: it passes the first
// `budget` bytes through and then refuses every write as a full disk would.
class FailingDevice final : public QIODevice
{
public:
    FailingDevice(QIODevice &target, qint64 budget) : m_target(target), m_budget(budget)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 allowed = std::min(size, m_budget);
        if (allowed <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 written = m_target.write(data, allowed);
        if (written > 0)
            m_budget -= written;
        return written;
    }

private:
    QIODevice &m_target;
    qint64 m_budget;
};

} // namespace zxf::test
