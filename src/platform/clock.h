#pragma once

#include <QDateTime>

/// The program's clock: the real time, or in tests a fixed time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;

    static const Clock& instance();
    /// Replaces the clock; nullptr restores the real one. The caller keeps ownership.
    static void setInstance(const Clock* clock);
    static QDate today() { return instance().now().date(); }
};

/// A clock that stands still at the time it is set to.
class MockClock : public Clock {
public:
    explicit MockClock(const QDateTime& at) : m_now(at) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& at) { m_now = at; }

private:
    QDateTime m_now;
};
