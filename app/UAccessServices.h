// Hands the table windows of access/ what they use of the program: texts, software code, project file
// paths and the table-row routines.
#pragma once

void Install_Access_Services();
