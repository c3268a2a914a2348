// Once the engine has started in zh-CN, the dialogs Qt draws speak Chinese:
// the message boxes and the save dialog with its "Replace?" question.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include "engine_support.h"

namespace korvo::test {
namespace {

// The save dialog's button, as Qt draws it when the desktop has no dialog of
// its own.
QString SaveDialogButton(QDialogButtonBox::StandardButton which) {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  return dialog.findChild<QDialogButtonBox*>()->button(which)->text();
}

}  // namespace

TEST(QtTranslationsTest, DialogsSpeakTheLocale) {
  ASSERT_NE(StartEngine(), nullptr);
  EXPECT_EQ(QLocale().name().toStdString(), "zh_CN");

  QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Ok | QMessageBox::Cancel);
  const struct {
    const char* what;
    QString text;
    const char* expected;
  } texts[] = {
      {"message box OK", box.button(QMessageBox::Ok)->text(), "确定"},
      {"message box Cancel", box.button(QMessageBox::Cancel)->text(), "取消"},
      {"save dialog Save", SaveDialogButton(QDialogButtonBox::Save), "保存(&S)"},
      {"save dialog Cancel", SaveDialogButton(QDialogButtonBox::Cancel), "取消"},
      {"save dialog Replace?",
       QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg("a.bin"),
       "a.bin 已存在。\n您想要替换它吗？"},
  };
  for (const auto& text : texts) EXPECT_EQ(text.text.toStdString(), text.expected) << text.what;
}

}  // namespace korvo::test
