// The Qt Widgets backend: real windows for the panels, built from the panel table.
#pragma once

// Creates the application object and installs the Qt backend for every ui operation. Numbers
// stay in the "C" numeric locale whatever the user's locale. Returns false, after saying why
// on stderr, when no display can be opened.
bool qt_backend_install(int& argc, char** argv);
