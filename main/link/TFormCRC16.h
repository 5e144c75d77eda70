#pragma once
// TFormCRC16: the CRC-16 calculator of the tools menu. Hex bytes typed or
// loaded into the text give their count, their 8-bit sum and their CRC-16
// (as Modbus sends it: initial value 0xFFFF, low byte first).
#include <QDialog>
#include <array>
#include <cstdint>

#include "platform/AnsiString.h"

class QAction;
class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QToolBar;
class TStrings;

// What the calculator shows for a text's lines, whose bytes go to bytes (room
// for kMaxBytes; more are cut); a bad token makes length 0 and valid false.
struct TCrc16Summary {
  static constexpr int kMaxBytes = 4096;
  int Length = 0;
  uint8_t Sum = 0;
  uint16_t Crc = 0xFFFF;
  bool Valid = true;
};
TCrc16Summary Crc16Summary(TStrings& lines, uint8_t* bytes);

class TFormCRC16 : public QDialog {
 public:
  explicit TFormCRC16(QWidget* owner = nullptr);
  ~TFormCRC16() override;

  QPlainTextEdit* MemoCRC16;
  QToolBar* ToolBar1;
  QAction *TBNew, *TBOpen, *TBSave, *TBClose;
  std::array<QLabel*, 3> StatusBar1;
  QFileDialog *OpenDialog1, *SaveDialog1;
  // The bytes of the text and how many are valid.
  std::array<uint8_t, TCrc16Summary::kMaxBytes> Buffer{};
  int BufferLength = 0;

  void FormCreate();
  void FormDestroy();
  void FormActivate();
  void MemoCRC16Change();
  void TBNewClick();
  void TBOpenClick();
  void TBSaveClick();
  void TBCloseClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TFormCRC16* FormCRC16;
