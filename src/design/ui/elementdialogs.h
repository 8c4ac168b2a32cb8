#pragma once
#include "design/ui/editdesignforms.h"

namespace ladora {

// The openers of the element property dialogs. Each shows its dialog modally with the element's
// caption as title on the variables it names and returns true when the user closed it with
// "&Nehmen", whether or not something changed; the caller then rebuilds the element's area.
bool editDesignFont(QWidget* owner, const QString& title, const QString& element);
bool editDesignHyperlink(QWidget* owner, const QString& title, const QString& hyperlinkName);
bool editDesignSize(QWidget* owner, const QString& title, const TEditDesignSizeForm::Request& request);
bool editDesignPosition(QWidget* owner, const QString& title, const TEditDesignPosForm::Request& request);
bool editDesignMenu(QWidget* owner, const QString& title);
bool editDesignRepeat(QWidget* owner, const QString& title, const QString& styleName);
bool editDesignAlign(QWidget* owner, const QString& title, const QString& alignName, bool vertical);
// The window designer's form: the alignment text in and out instead of a variable.
bool chooseDesignAlign(QWidget* owner, const QString& title, bool vertical, QString* alignment);
bool editDesignFrameCenter(QWidget* owner, const QString& title);
bool editDesignFrameMiddle(QWidget* owner, const QString& title);
bool editDesignBorder(QWidget* owner, const QString& title, const QString& borderName);
bool editDesignScrollbar(QWidget* owner, const QString& title, const QString& styleName);

} // namespace ladora
