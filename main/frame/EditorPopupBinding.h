#pragma once
// The ladder editor's popup menus name their items after the main window's
// actions: each item is bound to the main window's action of its name, so it
// does what the menu item does, reads as it reads and is enabled when that
// one is.
class TFormLadderEdit;
class TQuillon;

// Binds the window's popup menus (filled when first opened) to the form's
// actions; once for each window.
void BindEditorPopups(TQuillon& form, TFormLadderEdit& window);
