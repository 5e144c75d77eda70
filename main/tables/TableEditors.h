#pragma once
// The editor form of each table kind, as the table list opens it.
#include <QDialog>
#include <cstdint>
#include <memory>

class TTableInf;

// Makes the kind's editor form with the table bound to it.
using TableEditorMaker = std::unique_ptr<QDialog> (*)(TTableInf& table);

// The editor of a kind; null for a code outside the nine kinds and for a kind
// whose editor is not part of the program yet (opening it counts as cancelled).
TableEditorMaker FindTableEditor(uint32_t code);
