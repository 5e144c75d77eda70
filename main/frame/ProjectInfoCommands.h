#pragma once
// The project-information command "专案信息" of the project menu.

class TQuillon;

// Makes the command and puts it at the head of the project menu; made once with the form.
void CreateProjectInfoCommands(TQuillon& form);
// Enabled while a project is open.
void UpdateProjectInfoCommands(TQuillon& form);
