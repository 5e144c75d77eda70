#pragma once
// The forms that live for the whole run, as the commands reach them: the one
// in its global form variable, made there first when start-up hasn't.
template <class Form>
Form& FormOf(Form*& var) {
  if (!var) var = new Form();
  return *var;
}
