#pragma once
// The help viewer "control": on this platform the desktop's opener shows the
// help pages (a compiled help file "name.chm" is the folder "name" of HTML
// pages beside it). It counts as installed when "xdg-open" is on the search
// path; HtmlHelp takes the viewer's commands and opens the page a path or
// context leads to through QDesktopServices.
#include <cstdint>
#include <string>

class QWidget;

// Non-zero while the control is loaded.
extern intptr_t HHCtrlHandle;
// When true the control is loaded as the help kit starts.
extern bool AutoLoadAPI;

// The opener's path; empty when there is none.
std::string GetPathToHHCtrlOCX();
// Loads the control when it is not loaded and the opener exists.
void LoadHtmlHelp();
void UnloadHtmlHelp();
// A viewer command (HH_DISPLAY_TOPIC, HH_HELP_CONTEXT with the context as
// data, HH_CLOSE_ALL, HH_INITIALIZE, HH_UNINITIALIZE). Shows return non-zero
// when a page was opened; HH_INITIALIZE returns a cookie. Nothing happens
// while the control is not loaded.
intptr_t HtmlHelp(QWidget* caller, const std::string& path, int command, intptr_t data);
