// The Qt backend: not built yet.
#include "ui/qt/qt_backend.h"

#include <QApplication>

bool qt_backend_install(int&, char**)
{
    return false;
}
