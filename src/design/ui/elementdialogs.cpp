/*
 * Opens each element property form modally. Every function builds its form on the stack with owner
 * as parent, runs it through exec and reports whether it was accepted. The form is destroyed on
 * return, so only the variables it wrote, or for chooseDesignAlign the text handed back, outlive
 * it.
 */
#include "design/ui/elementdialogs.h"

#include "design/ui/editdesignlink.h"

namespace ladora {

namespace {

bool run(TEditDesignBaseForm& form)
{
    // Only QDialog::Accepted counts; rejecting or closing the window gives false.
    return form.exec() == QDialog::Accepted;
}

} // namespace

bool editDesignFont(QWidget* owner, const QString& title, const QString& element)
{
    TEditDesignFontForm form(owner, title, element);
    return run(form);
}

bool editDesignHyperlink(QWidget* owner, const QString& title, const QString& hyperlinkName)
{
    TEditDesignHyperlinkForm form(owner, title, hyperlinkName);
    return run(form);
}

bool editDesignSize(QWidget* owner, const QString& title, const TEditDesignSizeForm::Request& request)
{
    TEditDesignSizeForm form(owner, title, request);
    return run(form);
}

bool editDesignPosition(QWidget* owner, const QString& title, const TEditDesignPosForm::Request& request)
{
    TEditDesignPosForm form(owner, title, request);
    return run(form);
}

bool editDesignMenu(QWidget* owner, const QString& title)
{
    TEditDesignMenuForm form(owner, title);
    return run(form);
}

bool editDesignRepeat(QWidget* owner, const QString& title, const QString& styleName)
{
    TEditDesignRepeatForm form(owner, title, styleName);
    return run(form);
}

bool editDesignAlign(QWidget* owner, const QString& title, const QString& alignName, bool vertical)
{
    // The constructor takes vertical before the name, the reverse of this function's own parameter
    // order.
    TEditDesignAlignForm form(owner, title, vertical, alignName);
    return run(form);
}

bool chooseDesignAlign(QWidget* owner, const QString& title, bool vertical, QString* alignment)
{
    // An empty name makes the form work on text alone. alignment must not be null, and on cancel
    // it is left unchanged.
    TEditDesignAlignForm form(owner, title, vertical, QString());
    form.setAlignment(*alignment);
    if (!run(form))
        return false;
    *alignment = form.alignment();
    return true;
}

bool editDesignFrameCenter(QWidget* owner, const QString& title)
{
    // The Center form is the horizontal frame form, the Middle form the vertical one.
    TEditDesignFrameCenterForm form(owner, title);
    return run(form);
}

bool editDesignFrameMiddle(QWidget* owner, const QString& title)
{
    TEditDesignFrameMiddleForm form(owner, title);
    return run(form);
}

bool editDesignBorder(QWidget* owner, const QString& title, const QString& borderName)
{
    TEditDesignBorderStyleForm form(owner, title, borderName);
    return run(form);
}

bool editDesignScrollbar(QWidget* owner, const QString& title, const QString& styleName)
{
    TEditDesignScrollbarForm form(owner, title, styleName);
    return run(form);
}

} // namespace ladora
