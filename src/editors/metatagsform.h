#pragma once
#include "support/metatags.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ladora {

// "Metatag Generator": the block of search-engine meta tags as form fields. With offerAutomatic the
// description and the keywords may be left to the generator. True when closed with "&Nehmen"; the
// block then holds the generated lines followed by the lines the dialog did not understand.
bool editMetaTags(QWidget* parent, const QString& caption, QString* block, bool offerAutomatic);

class TShopEditMetatagsForm : public QDialog
{
    Q_OBJECT
public:
    TShopEditMetatagsForm(QWidget* parent, const QString& caption, const QString& block, bool offerAutomatic);

    QString result() const { return m_model.result(); }
    const MetaTagModel& model() const { return m_model; }

    void OkBtnClick();
    void StandardBtnClick();
    void DiscardBtnClick();

    QLineEdit* DescriptionEdit = nullptr;
    QCheckBox* AutoDescriptionCheck = nullptr;
    QLineEdit* KeywordsEdit = nullptr;
    QCheckBox* AutoKeywordsCheck = nullptr;
    QLineEdit* AuthorEdit = nullptr;
    QLineEdit* PublisherEdit = nullptr;
    QLineEdit* CopyrightEdit = nullptr;
    QLineEdit* DateEdit = nullptr;
    QCheckBox* AutoDateCheck = nullptr;
    QLineEdit* ReplyToEdit = nullptr;
    QLineEdit* RevisitEdit = nullptr;
    QComboBox* LanguageCombo = nullptr;
    QComboBox* CharsetCombo = nullptr;
    QComboBox* RobotsCombo = nullptr;
    QComboBox* AudienceCombo = nullptr;
    QComboBox* PageTypeCombo = nullptr;
    QComboBox* PageTopicCombo = nullptr;
    QCheckBox* NoCacheCheck = nullptr;
    QToolButton* StandardBtn = nullptr;
    QToolButton* DiscardBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void showFields();
    void takeFields();
    void fieldChanged();
    void autoToggled(QCheckBox* box, bool on);

    MetaTagModel m_model;
    bool m_filling = false;
};

} // namespace ladora
