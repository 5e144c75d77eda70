#pragma once
// The completion list of a file dialog's name field, kept to the field: it
// shows only while the field does. The dialog's file system model may finish
// reading a folder after the dialog has closed; Qt then completes into a
// list that comes up on its own where the field was, over the window below,
// before it has painted, and takes the next click to close itself.
class QFileDialog;

// Binds every completion list of dialog to its field; once per dialog is
// enough, more calls change nothing.
void KeepCompletionWithField(QFileDialog& dialog);
