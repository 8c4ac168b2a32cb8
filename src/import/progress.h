#pragma once
#include <QString>

namespace ladora {

// What a long import or conversion tells its window, and how it learns that it should stop. The
// windows, tests and benchmarks each provide one; the work itself never touches a widget. Every call
// comes from the thread that started the work.
class WorkProgress
{
public:
    virtual ~WorkProgress() = default;
    virtual void setText(const QString& /*text*/) {}
    virtual void setProgress(int /*done*/, int /*total*/) {}
    // Called often: the place to let the windows repaint; true when the user asked to stop.
    virtual bool poll() { return false; }
};

} // namespace ladora
