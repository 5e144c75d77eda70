#pragma once
// Message boxes by string-table id: the text and caption are loaded with
// LoadStr (an id without a text gives an empty text), the box is modal over
// the active window, and the button pressed is returned as the Win32 result.
// Tests answer boxes through SetMsgBoxAnswer (MsgBoxHook.h).
#include "platform/AnsiString.h"

// Flags, as the Win32 MessageBox takes them: buttons (low 4 bits), icon
// (bits 4-7), default button (bits 8-11).
inline constexpr int MB_OK = 0x00;
inline constexpr int MB_OKCANCEL = 0x01;
inline constexpr int MB_ABORTRETRYIGNORE = 0x02;
inline constexpr int MB_YESNOCANCEL = 0x03;
inline constexpr int MB_YESNO = 0x04;
inline constexpr int MB_RETRYCANCEL = 0x05;
inline constexpr int MB_CANCELTRYCONTINUE = 0x06;
inline constexpr int MB_ICONSTOP = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONEXCLAMATION = 0x30;
inline constexpr int MB_ICONINFORMATION = 0x40;
inline constexpr int MB_DEFBUTTON2 = 0x100;
inline constexpr int MB_DEFBUTTON3 = 0x200;

// Results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// Shows the box and returns the button pressed (IDOK ...). A box closed
// without a button gives IDCANCEL when it has a Cancel button, IDOK when OK
// is its only button, else 0; 0 also when there is no QApplication. An
// unknown button type shows an OK box.
int MsgBox(int textId, int captionId, int flags);
// The same with a caption text (GBK) instead of a string-table caption.
int MsgBoxCaption(int textId, const AnsiString& caption, int flags);
// The same with a text of the caller's (GBK bytes, such as a string-table
// text filled in with Format) under a string-table caption.
int MsgBoxStr(const AnsiString& text, int captionId, int flags);
int ErrorBox(int textId, int captionId);        // stop icon, OK
int WarningBox(int textId, int captionId);      // exclamation icon, OK
int InformationBox(int textId, int captionId);  // information icon, OK
// The same with both the text and the caption given (GBK bytes).
int MsgBoxText(const AnsiString& text, const AnsiString& caption, int flags);
