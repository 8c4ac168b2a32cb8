#pragma once
#include <QString>

namespace ladora {

// What a generation run tells the outside world, and how it learns that it should stop. The progress
// window, the unattended start, tests and benchmarks each provide one; the run never touches a widget.
class RunObserver
{
public:
    virtual ~RunObserver() = default;

    virtual void setCaption(const QString& /*caption*/) {}
    virtual void setLabels(const QString& /*categoryLabel*/, const QString& /*productLabel*/) {}
    // The current step or category (the window's KategorieEdit), as plain text.
    virtual void setCategoryText(const QString& /*text*/) {}
    // The current product, picture or link (ProduktEdit), as plain text.
    virtual void setProductText(const QString& /*text*/) {}
    virtual void setProgressRange(int /*maximum*/) {}
    virtual void setProgress(int /*value*/) {}
    // Called after every step, tree node, product and pool picture: the place to let the window
    // repaint and to answer whether the user asked to stop.
    virtual bool poll() { return false; }
};

} // namespace ladora
