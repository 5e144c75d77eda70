#pragma once
// The forms that live for the whole run, made by WinMain in this order after
// the main form. A form joins by filling its row with the pair below.
#include <cstddef>

class QWidget;

struct TStartupForm {
  const char* Name;
  void (*Create)();  // makes the form into its global variable; null: not built
  void (*Free)();    // frees it and clears the variable
};

// Create and Free of a form class kept in the global variable var.
template <class Form, Form** var>
void CreateStartupForm() {
  *var = new Form();
}
template <class Form, Form** var>
void FreeStartupForm() {
  delete *var;
  *var = nullptr;
}

inline constexpr size_t kStartupFormCount = 64;
extern const TStartupForm kStartupForms[kStartupFormCount];
