// about_text: not written yet.
#include "main/app.h"

const char* about_text()
{
    return "VELMORA";
}
