#pragma once
// The project dialog (of Ctrl+N or of 专案 > 专案信息) answered as a user
// answers it: the name typed and, when given, a model chosen through "编辑"
// in the model choice, its series walked with the arrow keys and its points
// and type typed; then "确定".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <utility>

#include "frame/TFormProject.h"
#include "hardware/TFormSelModelIO.h"
#include "tvwin/BtnPanel.h"

namespace project_dialogs {

// A model as the model choice offers it: series, points and model type.
struct ModelChoice {
  const char* series;
  const char* points;
  const char* type;
};

inline const ModelChoice kVksMA{"Vks-", "20", "MA"}, kVksMC{"Vks-", "20", "MC"}, kJqz{"Jqz-", "20", "M"},
    kJq{"Jq-", "20", "M"};

// The result of the project dialog or of its model choice answered with that
// name and model; -1 for any other dialog.
inline int AnswerProjectDialog(QDialog& d, const char* name, const ModelChoice* model) {
  if (auto* choice = dynamic_cast<TFormSelModelIO*>(&d)) {
    QComboBox* series = choice->ComboBoxSeriesStr;
    series->setFocus();
    QTest::keyClick(series, Qt::Key_Home);
    for (int i = 0; i < series->count() && series->currentText() != model->series; ++i)
      QTest::keyClick(series, Qt::Key_Down);
    for (auto [box, text] : {std::pair{choice->ComboBoxPointsStr, model->points},
                             std::pair{choice->ComboBoxModelStr, model->type}}) {
      box->setFocus();
      box->lineEdit()->selectAll();
      QTest::keyClick(box, Qt::Key_Delete);
      QTest::keyClicks(box, text);
    }
    QTest::mouseClick(choice->BitBtnOK, Qt::LeftButton);
    EXPECT_FALSE(choice->isVisible())
        << "the model choice took " << model->series << model->points << model->type;
    return choice->result();
  }
  if (auto* project = dynamic_cast<TFormProject*>(&d)) {
    project->EditName->setFocus();
    project->EditName->selectAll();
    QTest::keyClicks(project->EditName, QString::fromUtf8(name));
    if (model) QTest::mouseClick(project->EditModelType, Qt::LeftButton);
    QTest::mouseClick(project->TvBtnPanel->OkButton(), Qt::LeftButton);
    return project->result();
  }
  return -1;
}

}  // namespace project_dialogs
